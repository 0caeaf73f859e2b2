// The names and ids by which scripts know objects.

#include "engine/core/property_id.h"
#include "engine/core/util/c_strings.h"
#include "engine/core/util/value_helpers.h"
#include "engine/objects/control.h"
#include "engine/objects/control_names.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <charconv>
#include <string>
#include <string_view>

// These words go into the names that scripts read and into the matching of references, so changing
// one changes both.
const char* VxObjectTypeGetString(VxObjectType type)
{
    switch (type) {
    case VxObjectType::Stack: return "stack";
    case VxObjectType::AudioClip: return "audioclip";
    case VxObjectType::VideoClip: return "videoclip";
    case VxObjectType::Card: return "card";
    case VxObjectType::Group: return "group";
    case VxObjectType::Button: return "button";
    case VxObjectType::Scrollbar: return "scrollbar";
    case VxObjectType::Player: return "player";
    case VxObjectType::Image: return "image";
    case VxObjectType::Graphic: return "graphic";
    case VxObjectType::Eps: return "EPS";
    case VxObjectType::ColorPalette: return "colorPalette";
    case VxObjectType::Widget: return "widget";
    case VxObjectType::Field: return "field";
    // Types without a word of their own share the general one.
    default: return "control";
    }
}

namespace {

// With hcAddressing, a control's type says which layer it is in.
std::string qualifiedType(const VxObject& object)
{
    std::string type = object.getTypeString();
    const VxStack* stack = object.getStack();
    // Groups, objects that are not controls, and controls without a stack keep the plain type even
    // when hcAddressing is on.
    if (!object.isControl() || object.isGroup() || stack == nullptr || !stack->getHcAddressing())
        return type;
    // A field inside a group becomes "bkgnd field", and one directly on a card "card field".
    return (object.getOwner() && object.getOwner()->isGroup() ? "bkgnd " : "card ") + type;
}

VxOwnedString byId(const std::string& type, const VxObject& object)
{
    return VxStringFormatted("%s id %u", type.c_str(), object.getId());
}

VxOwnedString byName(const std::string& type, VxStringRef name)
{
    return VxStringFormatted("%s \"%@\"", type.c_str(), name);
}

// Long forms are written into one string, the object first and each owner after it: field id 7 of card id 3 of ...
bool appendByName(VxStringRef text, std::string_view type, VxStringRef name)
{
    // The appends stop at the first failure, and the false travels up to longForm, which then
    // drops the whole text.
    return VxStringAppendNative(text, type) && VxStringAppendNative(text, " \"") && VxStringAppend(text, name) &&
           VxStringAppendNativeChar(text, '"');
}

bool appendById(VxStringRef text, std::string_view type, const VxObject& object)
{
    // A 32-bit id has at most ten digits, so the buffer has room and the conversion cannot run out
    // of it.
    char digits[16];
    const auto printed = std::to_chars(digits, digits + sizeof digits, object.getId());
    return VxStringAppendNative(text, type) && VxStringAppendNative(text, " id ") &&
           VxStringAppendNativeChars(text, digits, static_cast<uint32_t>(printed.ptr - digits));
}

// A stack has no id that would find it, so both of its long forms use names.
bool appendLongFormOfStack(VxStringRef text, const VxStack& stack)
{
    // A file name wins over the stack's own name and ends the form, even for a stack that has a
    // main stack.
    if (!VxStringIsEmpty(stack.getFileName()))
        return appendByName(text, "stack", stack.getFileName());
    if (stack.isUnnamed())
        return true;
    if (!appendByName(text, "stack", VxNameGetString(stack.getName())))
        return false;
    // A substack goes on with its main stack, as in stack "Tools" of stack "Main". The recursion
    // ends at the first stack that has a file name or is not a substack.
    return !stack.isSubstack() ||
           (VxStringAppendNative(text, " of ") && appendLongFormOfStack(text, stack.getMainStack()));
}

bool appendLongForm(VxStringRef text, const VxObject& object, bool withNames)
{
    const VxObject* owner = object.getOwner();
    // A stack with neither owner nor file falls through to the template form below, as other
    // ownerless objects do.
    if (object.isStack() && (owner || !VxStringIsEmpty(static_cast<const VxStack&>(object).getFileName())))
        return appendLongFormOfStack(text, static_cast<const VxStack&>(object));
    // Without an owner the object is named as a template, with the first letter of its type
    // raised: a button gives "the templateButton".
    if (owner == nullptr) {
        const char* type = object.getTypeString();
        return VxStringAppendNative(text, "the template") && VxStringAppendNativeChar(text, VxCharToUpper(type[0])) &&
               VxStringAppendNative(text, type + 1);
    }

    // The flag is passed on to the owners, so one unnamed object turns the rest of the chain to
    // ids. An unnamed field 7 on a card named Main reads "field id 7 of card id 3", not "of card
    // "Main"". Stacks keep to names regardless.
    withNames = withNames && !object.isUnnamed();
    // A group that belongs to the stack itself is called a background, while one owned by a card
    // or another group stays a "group".
    const std::string type = object.isGroup() && owner->isStack() ? "bkgnd" : qualifiedType(object);
    const bool own =
        withNames ? appendByName(text, type, VxNameGetString(object.getName())) : appendById(text, type, object);
    return own && VxStringAppendNative(text, " of ") && appendLongForm(text, *owner, withNames);
}

VxOwnedString longForm(const VxObject& object, bool withNames)
{
    VxOwnedString text;
    // A half-written form is never returned: a failure at any step gives the empty string.
    if (!VxStringCreateMutable(0, text.out()) || !appendLongForm(text, object, withNames) ||
        !VxStringMakeImmutable(text))
        return VxRetained(kVxEmptyString);
    return text;
}

} // namespace

void VxObject::setNameFromCString(const char* nativeText)
{
    VxOwnedName name;
    // When the name cannot be made, the object keeps the one it has.
    if (VxNameCreateWithCString(nativeText, name.out()))
        replaceName(std::move(name));
}

VxOwnedName VxObject::replaceName(VxOwnedName name)
{
    VxOwnedName before = std::exchange(m_name, std::move(name));
    // Only controls are entered in VxControlNames. The old name is handed over because m_name
    // already holds the new one, and an unchanged name is not reported.
    if (isControl() && m_name != before)
        VxControlNames::rename(static_cast<VxControl&>(*this), before);
    return before;
}

bool VxObject::hasName(VxNameRef name) const
{
    return VxNameIsEqualToCaseless(m_name, name);
}

bool VxObject::isUnnamed() const
{
    return VxNameIsEmpty(m_name);
}

VxOwnedString VxObject::getNameForm(VxNameForm form) const
{
    // Name and ShortName of an unnamed object leave the switch and end in the id form, so a script
    // still gets something that tells objects apart, such as "button id 12". ShortId is the bare
    // number.
    switch (form) {
    case VxNameForm::Name:
        if (!isUnnamed())
            return byName(qualifiedType(*this), VxNameGetString(m_name));
        break;
    case VxNameForm::ShortName:
        if (!isUnnamed())
            return VxRetained(VxNameGetString(m_name));
        break;
    case VxNameForm::LongName: return longForm(*this, true);
    case VxNameForm::LongId: return longForm(*this, false);
    case VxNameForm::ShortId: return VxStringFormatted("%u", m_id);
    case VxNameForm::AbbreviatedId: break;
    }
    return byId(qualifiedType(*this), *this);
}

VxOwnedString VxObject::getNameProperty(VxPropertyId which) const
{
    switch (which) {
    case VxPropertyId::ShortName: return getNameForm(VxNameForm::ShortName);
    case VxPropertyId::LongName: return getNameForm(VxNameForm::LongName);
    case VxPropertyId::Id:
    case VxPropertyId::ShortId: return getNameForm(VxNameForm::ShortId);
    case VxPropertyId::AbbreviatedId: return getNameForm(VxNameForm::AbbreviatedId);
    case VxPropertyId::LongId: return getNameForm(VxNameForm::LongId);
    // Any property not listed above is answered with the type and quoted name.
    default: return getNameForm(VxNameForm::Name);
    }
}

bool VxLookupNameMatches(VxNameRef reference, const VxObject& object)
{
    return VxUtilNameMatchesObjectReference(reference, object.getTypeString(), object.getName());
}
