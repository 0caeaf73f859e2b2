// The properties of a stack as a document: its file, what it holds, what may be done to it, and the look of its links.

#include "engine/core/settings/appearance.h"
#include "engine/exec/context.h"
#include "engine/exec/externals/external.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/group.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/link_attributes.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

namespace {

using Context = VxExecutionContext;

// Stacks once reported the bytes that they took and wasted.
constexpr uint32_t kReportedSize = 10000;

// A getter that takes no object and gives its template argument, in that argument's own type:
// constant<0> yields an int and constant<true> a bool, which settles how the row's value is typed.
template<auto Value>
decltype(Value) constant()
{
    return Value;
}

VxStringRef getNothing()
{
    return kVxEmptyString;
}

// Gives a row a setter that does nothing. Without one, storing would be refused as an error; with
// it, the store succeeds and the property still reads true.
void ignoreSwitch(bool) {}

// What the stack's plug-in libraries offer; nothing before they are loaded.
VxOwnedString getExternalPackages(const VxStack& stack)
{
    const VxExternalHandlerList* list = stack.getExternalHandlers();
    // The caller receives a string that it owns, so the shared empty constant is retained before
    // it is returned.
    return list ? list->listExternals() : VxRetained(kVxEmptyString);
}

template<VxExternalHandlerType type>
VxOwnedString getExternalHandlers(const VxStack& stack)
{
    const VxExternalHandlerList* list = stack.getExternalHandlers();
    return list ? list->listHandlers(type) : VxRetained(kVxEmptyString);
}

VxStringRef getEffectiveFileName(const VxStack& stack)
{
    // A substack reports the file of its main stack here, while the plain row reports the stack's
    // own file name.
    return stack.getMainStack().getFileName();
}

const char* getCharset(const VxStack& stack)
{
    return stack.getState(VxStackState::ForeignCharset) ? "ISO" : "MacOS";
}

VxNameRef getMenubar(const VxStack& stack)
{
    return stack.windowSettings().menubar;
}

bool getEditMenus(const VxStack& stack)
{
    return stack.getState(VxStackState::EditMenus);
}

// Cards and groups

template<VxNameForm form>
std::vector<VxOwnedString> getCards(VxStack& stack)
{
    // Called for its effect before the cards are walked; the card it returns is not used. It is
    // also why the stack cannot be const here.
    stack.ensureCurrentCard();
    std::vector<VxOwnedString> lines;
    for (const VxCard& card : stack.getCards())
        lines.push_back(card.getNameForm(form));
    return lines;
}

// The test is a member function given as a template argument, so one body serves backgrounds and
// shared groups, by id and by name.
template<bool (VxGroup::*isListed)() const, VxNameForm form>
std::vector<VxOwnedString> getGroups(const VxStack& stack)
{
    std::vector<VxOwnedString> lines;
    for (VxControl& control : stack.getControls()) {
        // VxAsGroup gives null for a control that is not a group, so the pointer is tested before
        // the member function is called through it.
        if (const VxGroup* group = VxAsGroup(&control); group && (group->*isListed)())
            lines.push_back(group->getNameForm(form));
    }
    return lines;
}

template<VxNameForm form>
VxOwnedString getRecentCards(const VxStack& stack)
{
    // The recent cards are kept in one list outside the stack, so the stack is passed along to say
    // whose cards are wanted.
    return Vxrecentcards.copyNames(&stack, form);
}

VxOwnedString getCurrentCard(VxStack& stack)
{
    // Reading goes through ensureCurrentCard, not a plain getter, and so takes a stack that it may
    // change.
    return stack.ensureCurrentCard().getNameForm(VxNameForm::ShortName);
}

void setCurrentCard(VxStack& stack, VxNameRef name)
{
    // A name that matches no card leaves the current card as it is and sets no error.
    if (VxCard* card = stack.getCardByName(name))
        stack.setCard(*card);
}

void setEditBackground(Context& context, VxStack& stack, bool edit)
{
    // A closed stack is an error in both directions, even when editing is being turned off.
    if (!stack.isOpen())
        return context.setError();
    // Keeps hold of the stack until markTitle has run, as starting or stopping the editing comes
    // before it.
    const VxObjectPin pin(stack);
    if (!edit) {
        stack.stopEditingBackground();
    } else if (!stack.isEditingBackground()) {
        // The card's first group, or else the stack's first background.
        VxGroup* group = VxAsGroup(stack.ensureCurrentCard().getObjectByNumber(1, VxObjectType::Group));
        // If the card has no group and the stack has no background, nothing is started and no
        // error is set.
        if (group == nullptr)
            group = stack.getBackgroundByNumber(1);
        if (group)
            stack.startEditingGroup(*group);
    }
    // Reached on each path through an open stack, including those where the editing state did not
    // change.
    stack.markTitle();
}

// Links. A stack has all four settings of its own, or none: emptying one of them gives up the others too.

template<auto Field>
auto getEffectiveLinkSetting(VxStack& stack)
{
    // Gives the field from the settings in force, whether they are the stack's own or not. The
    // other link accessors build on the same lookup.
    return VxStackGetLinkAttributes(stack).*Field;
}

template<auto Field>
auto getLinkSetting(VxStack& stack)
{
    // The stack's own set decides whether there is a value; the value itself then comes from the
    // settings in force. So all four plain properties are absent together or present together.
    return stack.linkAttributes() ? std::optional(getEffectiveLinkSetting<Field>(stack)) : std::nullopt;
}

// The parameter has the type that the getter returns, an optional of the field, so both accessors
// of a row agree and an absent value can be stored.
template<auto Field>
void setLinkSetting(VxStack& stack, decltype(getLinkSetting<Field>(stack)) value)
{
    // The first setting takes a copy of all four in force and then changes one. Setting LinkColor
    // on a stack without its own settings therefore also fixes its hilite colour, visited colour
    // and underline at their present values.
    if (value)
        stack.linkAttributes().emplace(VxStackGetLinkAttributes(stack)).*Field = *value;
    else
        stack.linkAttributes().reset();
    // The flag has to follow the presence of the set, so it is updated in the same call in both
    // cases.
    stack.setFlag(VxStackFlags::HasLinkAttributes, value.has_value());
    stack.redrawAll();
}

// The type arguments are optional: the colours pass a named colour type, and the underline passes
// none, leaving the row to go by the field's own type.
template<auto Field, typename... Type>
constexpr VxPropertyInfo linkRow(VxPropertyId id, const Type&... type)
{
    return property<&getLinkSetting<Field>, &setLinkSetting<Field>>(id, type...).plain();
}

template<auto Field, typename... Type>
constexpr VxPropertyInfo effectiveLinkRow(VxPropertyId id, const Type&... type)
{
    return property<&getEffectiveLinkSetting<Field>>(id, type...).effective();
}

using enum VxPropertyId;
using Links = VxLinkAttributes;
constexpr VxNameForm kIds = VxNameForm::ShortId;
constexpr VxNameForm kNames = VxNameForm::ShortName;

// The rows with kVxLines have getters that return one string for each line. The recent cards come
// as one finished string and so need no such type. The effective rows have no setter: the own
// value is changed through the plain row.
constexpr VxPropertyInfo kRows[] = {
    property<&VxStack::getFileName, &VxStack::SetFileName>(Filename).plain(),
    property<&getEffectiveFileName>(Filename).effective(),
    property<&VxStack::getStackFilesAsString, &VxStack::setStackFiles>(StackFiles),
    property<&VxStack::isScriptOnly, &VxStack::setScriptOnly>(ScriptOnly),
    property<&getCharset>(Charset),
    property<&getMenubar, &VxStack::SetMenubar>(Menubar),
    property<&getEditMenus, &VxStack::SetEditMenus>(EditMenus),

    flagProperty<VxStackFlags::CantAbort>(CantAbort),
    flagProperty<VxStackFlags::CantDelete>(CantDelete),
    flagProperty<VxStackFlags::DynamicPaths>(DynamicPaths),
    flagProperty<VxStackFlags::HcAddressing>(HcAddressing),
    property<&VxStack::getCantModify, &VxStack::SetCantModify>(CantModify),
    property<&VxStack::getHcStack>(HcStack),

    property<&getCards<kIds>>(CardIds, kVxLines),
    property<&getCards<kNames>>(CardNames, kVxLines),
    property<&getGroups<&VxGroup::isBackground, kIds>>(BackgroundIds, kVxLines),
    property<&getGroups<&VxGroup::isBackground, kNames>>(BackgroundNames, kVxLines),
    property<&getGroups<&VxGroup::isShared, kIds>>(SharedGroupIds, kVxLines),
    property<&getGroups<&VxGroup::isShared, kNames>>(SharedGroupNames, kVxLines),
    property<&getRecentCards<VxNameForm::LongId>>(RecentCards),
    property<&getRecentCards<kNames>>(RecentNames),
    property<&getCurrentCard, &setCurrentCard>(CurrentCard),
    property<&VxStack::isEditingBackground, &setEditBackground>(EditBackground),

    linkRow<&Links::color>(LinkColor, kVxNamedColorType),
    linkRow<&Links::hiliteColor>(LinkHiliteColor, kVxNamedColorType),
    linkRow<&Links::visitedColor>(LinkVisitedColor, kVxNamedColorType),
    linkRow<&Links::underline>(UnderlineLinks),
    effectiveLinkRow<&Links::color>(LinkColor, kVxNamedColorType),
    effectiveLinkRow<&Links::hiliteColor>(LinkHiliteColor, kVxNamedColorType),
    effectiveLinkRow<&Links::visitedColor>(LinkVisitedColor, kVxNamedColorType),
    effectiveLinkRow<&Links::underline>(UnderlineLinks),

    property<&VxStack::getExternals, &VxStack::setExternals>(Externals),
    property<&getExternalPackages>(ExternalPackages),
    property<&getExternalHandlers<VxExternalHandlerType::Command>>(ExternalCommands),
    property<&getExternalHandlers<VxExternalHandlerType::Function>>(ExternalFunctions),

    // The same for every stack.
    property<&constant<0>>(Layer),
    property<&constant<kReportedSize>>(Size),
    property<&constant<0>>(FreeSize),
    property<&constant<true>, &ignoreSwitch>(SaveCompressed),
    property<&constant<true>, &ignoreSwitch>(StackAlwaysTrue),
    property<&getNothing>(Password),
    property<&constant<true>>(Passkey),
};

// Enters the rows in the table that VxStack::getPropertyTable returns, the same one that the
// window decorations register in.
const VxPropertyRegistration kRegistration(Vxstackproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(StackDocument, kRows);
