// The properties that say who an object is and where it sits, and its script.

#include "engine/core/error_list.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError IdInUse{257};
constexpr VxExecError ScriptIsRunning{360};
constexpr VxExecError IdWhileEditingBackground{710};
} // namespace VxExecErrors

namespace {

template<VxNameForm form>
VxOwnedString getNameForm(const VxObject& object)
{
    return object.getNameForm(form);
}

template<VxNameForm form>
VxOwnedString getOwnerName(const VxObject& object)
{
    return object.getOwner() ? object.getOwner()->getNameForm(form) : nullptr;
}

// Carries a new id to whatever refers to the object by the old one.
void renumberReferences(VxStack& stack, VxObject& object, uint32_t id)
{
    if (object.isCard()) {
        for (VxControl& control : stack.getControls())
            control.renumberCardData(object.getId(), id);
    } else if (object.isControl() && !object.getOwner()->isGroup()) {
        for (VxCard& card : stack.getCards())
            card.renameReference(object.getId(), id);
    }
}

void setAltId(VxObject& object, uint32_t id)
{
    object.setAltId(static_cast<uint16_t>(id));
}

uint32_t getNumber(VxExecutionContext& context, VxObject& object, uint32_t part)
{
    if (!object.isControl())
        return object.getStack()->countObjects(object.getType(), &object);
    VxCard* card = object.getOwner() ? object.getCard(part) : nullptr;
    if (card == nullptr) {
        if (object.getOwner())
            context.throwError(VxExecErrors::ChunkNoCard);
        return 0;
    }
    VxControlFilter filter = VxControlFilter::None;
    if (object.getStack()->getHcAddressing())
        filter = static_cast<VxControl&>(object).isCardControlByAddressing() ? VxControlFilter::Card
                                                                             : VxControlFilter::Background;
    uint32_t number = 0;
    card->countObjects(object.getType(), filter, &object, number);
    return number;
}

void setScript(VxExecutionContext& context, VxObject& object, VxStringRef text)
{
    if (object.isRunningHandler())
        return context.throwError(VxExecErrors::ScriptIsRunning);

    const bool isEnded = VxStringIsEmpty(text) || VxStringGetCharAtIndex(text, VxStringGetLength(text) - 1) == '\n';
    VxOwnedString script;
    if (!(isEnded ? VxStringCopy(text, script.out()) : VxStringCreateWithStrings(script.out(), text, kVxLineEndString)))
        return context.setError();
    object.replaceScriptText(script);
    if (VxStringIsEmpty(script))
        object.discardHandlerList();

    // A script with errors is stored all the same. They go to the result rather than to "scriptParsingError".
    Vxparseerrors.clear();
    const bool parsed = object.parseScript(false, true);
    if (!parsed)
        context.setTheResultToValue(Vxparseerrors.copyAsString());
    else if (!VxStringIsEmpty(script))
        context.setTheResultToEmpty();
    Vxparseerrors.clear();
}

using enum VxNameForm;

constexpr VxPropertyInfo kRows[] = {
    property<&VxObject::getId, &VxObject::SetId>(VxPropertyId::Id),
    property<&VxObject::getId, &VxObject::SetId>(VxPropertyId::ShortId),
    property<&getNameForm<AbbreviatedId>>(VxPropertyId::AbbreviatedId),
    property<&getNameForm<LongId>>(VxPropertyId::LongId),
    property<&getNameForm<Name>, &VxObject::SetName>(VxPropertyId::Name),
    property<&getNameForm<Name>>(VxPropertyId::AbbreviatedName),
    property<&getNameForm<ShortName>>(VxPropertyId::ShortName),
    property<&getNameForm<LongName>>(VxPropertyId::LongName),
    property<&getOwnerName<Name>>(VxPropertyId::Owner),
    property<&getOwnerName<Name>>(VxPropertyId::AbbreviatedOwner),
    property<&getOwnerName<ShortName>>(VxPropertyId::ShortOwner),
    property<&getOwnerName<LongName>>(VxPropertyId::LongOwner),
    property<&VxObject::getAltId, &setAltId>(VxPropertyId::AltId),
    property<&getNumber>(VxPropertyId::Number),
    property<&VxObject::getScript, &setScript>(VxPropertyId::Script),
};

const VxPropertyRegistration kRegistration(Vxobjectproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Identity, kRows);

void VxObject::SetId(VxValueContext& context, uint32_t id)
{
    const uint32_t oldId = getId();
    if (id == 0 || id == oldId || getOwner() == nullptr)
        return;
    VxStack& stack = *getStack();
    if (stack.isEditingBackground())
        return context.throwError(VxExecErrors::IdWhileEditingBackground);
    if (id > stack.getId())
        stack.setId(id);
    else if (stack.getControlById(VxObjectType::Control, id) || stack.findCardById(id))
        return context.throwErrorWithNumber(VxExecErrors::IdInUse, id);

    renumberReferences(stack, *this, id);
    stack.removeFromIdTable(*this);
    setId(id);
    if (!isStack())
        stack.addToIdTable(*this);
    sendMessageWithNumbers(VxNames::IdChanged, {oldId, id});
}

void VxObject::SetName(VxValueContext& context, VxStringRef text)
{
    VxOwnedString oneLine;
    VxOwnedName name;
    if (!VxStringMutableCopy(text, oneLine.out()) ||
        !VxStringFindAndReplaceChar(oneLine, '\n', '_', VxStringOptions::Exact) || !VxNameCreate(oneLine, name.out()))
        return context.setError();

    if (name != m_name) {
        const VxOwnedName oldName = replaceName(VxRetained(name.get()));
        sendMessageWithValues(VxNames::NameChanged, {oldName, name});
    }
    redrawIfOpen();
}
