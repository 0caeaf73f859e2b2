// The properties of a group, and what a group adds to the setters that all objects share.

#include "engine/core/error_list.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/containers/container_rows.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxExecErrors {
// Implements the properties of groups: the hilited button, the frame and label, scrolling, and the
// sharing of a group between cards. Most setters change a flag or field on the group, then bring
// the layout, scrollbars or screen into line with it. The scrolling rows are written once as a
// template and registered for each axis. The sharing setters check where the group sits and which
// cards hold it before they touch its flags. The group's own SetDisabled, which passes the state
// down to its children, comes last.
constexpr VxExecError GroupMustStayShared{722};
} // namespace VxExecErrors

namespace {

// Buttons

// Hilites the buttons that are chosen, by themselves or by their number, and unhilites the others.
template<typename Choose>
void hiliteButtons(VxGroup& group, uint32_t part, Choose isChosen)
{
    // Only buttons advance the number, so in a group of field, button, button the buttons are 1
    // and 2. Children of other types keep their hilite, and buttons inside nested groups are not
    // reached.
    int32_t number = 0;
    for (VxControl& child : group.getControls()) {
        if (child.getType() == VxObjectType::Button)
            child.setHiliteOnCard(part, isChosen(child, ++number));
    }
}

int32_t getHilitedButton(VxGroup& group, uint32_t part)
{
    const VxControl* hilited = group.getHilitedButton(part);
    int32_t number = 0;
    for (const VxControl& child : group.getControls()) {
        number += child.getType() == VxObjectType::Button ? 1 : 0;
        // Counts as hiliteButtons does, so the number read here selects the same button when it is
        // set again. Without a hilited button no child matches and the result is 0.
        if (&child == hilited)
            return number;
    }
    return 0;
}

// A number that no button has, such as 0 or 5 in a group of three buttons, unhilites them all.
void setHilitedButton(VxGroup& group, uint32_t part, int16_t wanted)
{
    hiliteButtons(group, part, [&](const VxControl&, int32_t number) { return number == wanted; });
}

uint32_t getHilitedButtonId(VxGroup& group, uint32_t part)
{
    const VxControl* hilited = group.getHilitedButton(part);
    return hilited ? hilited->getId() : 0;
}

// Setting 0, which the getter gives when nothing is hilited, also clears the hilites unless a
// button has that id.
void setHilitedButtonId(VxGroup& group, uint32_t part, uint32_t id)
{
    hiliteButtons(group, part, [&](const VxControl& button, int32_t) { return button.getId() == id; });
}

VxStringRef getHilitedButtonName(VxGroup& group, uint32_t part)
{
    const VxControl* hilited = group.getHilitedButton(part);
    return hilited ? VxNameGetString(hilited->getName()) : kVxEmptyString;
}

// Case is ignored, and every button with a matching name is hilited, not just the first.
void setHilitedButtonName(VxGroup& group, uint32_t part, VxStringRef name)
{
    hiliteButtons(group, part, [&](const VxControl& button, int32_t) {
        return VxStringIsEqualTo(VxNameGetString(button.getName()), name, VxStringOptions::Caseless);
    });
}

void setRadioBehavior(VxGroup& group, uint32_t part, bool on)
{
    VxSetFlagAndRedraw<VxGroupFlags::RadioBehavior>(group, on);
    // Switching radio behavior on brings tab-group behavior with it; switching it off leaves that
    // flag as it is.
    if (on)
        group.setFlag(VxGroupFlags::TabGroupBehavior, true);
    // Run whether the behavior goes on or off, for the child with the keyboard focus and then the
    // one under the mouse focus.
    group.applyRadioBehavior(part, group.getKeyboardFocusChild());
    group.applyRadioBehavior(part, group.getMouseFocusChild());
}

// The frame

void setShowName(VxGroup& group, bool show)
{
    if (!group.changeFlag(VxGroupFlags::ShowName, show))
        return;
    // The name takes part in the group's bounds, so the layer is marked and the bounds computed
    // before the redraw. An unchanged flag has already returned above and costs none of this.
    group.layer().needsRecomputing = true;
    group.computeBounds(false);
    group.redrawIfOpen();
}

VxOwnedData getUnicodeLabel(VxExecutionContext& context, const VxGroup& group)
{
    return VxInterfaceEncodeUnicode(context, group.getLabel());
}

void setUnicodeLabel(VxExecutionContext& context, VxGroup& group, VxDataRef data)
{
    // If the data cannot be decoded, the old label stays.
    if (VxOwnedString label; VxInterfaceDecodeUnicode(context, data, label))
        group.setLabel(label);
}

std::optional<VxRectangle> getBoundingRect(const VxGroup& group)
{
    // Without the fixed flag there is no rectangle to report, and the property has no value even
    // though the group has a formatted rectangle.
    return group.getFlag(VxGroupFlags::FixedBoundingRect) ? std::optional(group.getFormattedRect()) : std::nullopt;
}

VxPoint getBackSize(const VxGroup& group)
{
    // A size carried in a point: x is the width and y the height.
    return VxUtilMakePoint(group.getRect().width, group.getRect().height);
}

// Scrolling

template<VxScrollAxis axis>
struct Scrolling {
    static constexpr bool kIsHorizontal = axis == VxScrollAxis::Horizontal;
    // The axis is a template argument, so flag, offset and property ids are settled at compile
    // time and the two directions cannot be mixed up.
    static constexpr uint32_t kUnboundedFlag =
        kIsHorizontal ? VxGroupFlags::UnboundedHorizontalScroll : VxGroupFlags::UnboundedVerticalScroll;

    static int32_t getOffset(const VxGroup& group)
    {
        return kIsHorizontal ? group.scrolling().horizontalOffset : group.scrolling().verticalOffset;
    }

    static void setOffset(VxExecutionContext& context, VxGroup& group, int32_t offset)
    {
        // The group is used again after the scroll, so it stays pinned until the content origin is
        // aligned.
        const VxObjectPin pin(group);
        // A scroll that reports failure puts the context in error and leaves the origin unaligned.
        if (!group.scrollFromScript(axis, getOffset(group), offset))
            return context.setError();
        group.alignContentOrigin();
    }

    static void setUnbounded(VxGroup& group, bool unbounded)
    {
        VxSetFlagAndRedraw<kUnboundedFlag>(group, unbounded);
        // Once the limits apply again, an open group is run through scrollAlong; a closed one only
        // has its flag changed.
        if (!unbounded && group.isOpen())
            group.scrollAlong(axis, 0, true);
    }

    static void setScrollbar(VxGroup& group, bool shown)
    {
        if (!group.changeFlag(VxEmbeddedScrollbars::flagOf(axis), shown))
            return;
        const VxObjectPin pin(group);
        // The flag must already be changed, since the scrollbars are brought into line with it
        // here. The origin is aligned after that and the redraw comes last.
        group.scrollbars().followFlag(group, axis);
        group.alignContentOrigin();
        group.redrawIfOpen();
    }

    static constexpr VxPropertyInfo kRows[] = {
        property<&getOffset, &setOffset>(kIsHorizontal ? VxPropertyId::HScroll : VxPropertyId::VScroll),
        property<&VxGetFlag<kUnboundedFlag>, &setUnbounded>(kIsHorizontal ? VxPropertyId::UnboundedHScroll
                                                                          : VxPropertyId::UnboundedVScroll),
        property<&VxGetFlag<VxEmbeddedScrollbars::flagOf(axis)>, &setScrollbar>(
            kIsHorizontal ? VxPropertyId::HScrollbar : VxPropertyId::VScrollbar),
    };
};

int32_t getScrollbarWidth(VxGroup& group)
{
    // The width is stored unsigned and read back as signed, so -1, kept as 65535, comes back as
    // -1.
    return static_cast<int16_t>(group.scrollbars().width);
}

void setScrollbarWidth(VxGroup& group, int16_t width)
{
    group.scrollbars().width = static_cast<uint16_t>(width);
    group.layoutScrollbars();
    group.redrawIfOpen();
}

// Backgrounds

std::vector<VxCard*> getCardsOf(const VxGroup& group)
{
    std::vector<VxCard*> cards;
    // Goes through every card of the stack, so the cost grows with the stack, and the cards come
    // in stack order. The pointers are borrowed from the stack.
    for (VxCard& card : group.getStack()->getCards()) {
        if (card.hasControlId(group.getId()))
            cards.push_back(&card);
    }
    return cards;
}

std::vector<VxOwnedString> getCardNames(const VxGroup& group)
{
    std::vector<VxOwnedString> names;
    for (const VxCard* card : getCardsOf(group))
        names.push_back(card->getNameForm(VxNameForm::ShortName));
    return names;
}

std::vector<uint32_t> getCardIds(const VxGroup& group)
{
    std::vector<uint32_t> ids;
    for (const VxCard* card : getCardsOf(group))
        ids.push_back(card->getId());
    return ids;
}

// Refuses a group inside another group, and an owned group while its stack is editing a
// background. The result is also false if the context was already in error on entry.
bool ensureShareable(VxExecutionContext& context, const VxGroup& group)
{
    if (VxAsGroup(group.getOwner()) || (group.getOwner() && group.getStack()->isEditingBackground()))
        context.throwError(VxExecErrors::GroupCantBeShared);
    return !context.hasError();
}

void setBackgroundBehavior(VxExecutionContext& context, VxGroup& group, bool on)
{
    if (on && !ensureShareable(context, group))
        return;
    group.setBackground(on);
    // A background is also shared. Turning the behavior off clears only the background state, so
    // the group stays shared.
    if (on)
        group.setFlag(VxGroupFlags::Shared, true);
}

bool getSharedBehavior(const VxGroup& group)
{
    // The flag alone is not enough: a shared group that now sits inside another group reads as
    // false.
    return group.isShared() && (group.getOwner() == nullptr || group.getOwner()->isCard());
}

void setSharedBehavior(VxExecutionContext& context, VxGroup& group, bool on)
{
    // A shared group can stop being shared only when exactly one card holds it. With three cards,
    // or with none, the error is thrown and the flag stays.
    if (!on && group.isShared() && getCardsOf(group).size() != 1)
        context.throwError(VxExecErrors::GroupMustStayShared);
    else if (!on || ensureShareable(context, group))
        group.setFlag(VxGroupFlags::Shared, on);
}

bool getSelectGroupedControls(const VxGroup& group)
{
    return !group.getFlag(VxGroupFlags::ChildrenNotSelectable);
}

void setSelectGroupedControls(VxGroup& group, bool on)
{
    // The flag is stored in the opposite sense to the property, so both accessors negate it.
    group.setFlag(VxGroupFlags::ChildrenNotSelectable, !on);
}

using enum VxPropertyId;

// The rows without a setter, CardNames and CardIds, are read only; their vectors are written one
// element to a line.
constexpr VxPropertyInfo kRows[] = {
    flagProperty<VxGroupFlags::CantDelete>(CantDelete),
    flagProperty<VxGroupFlags::DontSearch>(DontSearch),
    flagProperty<VxGroupFlags::TabGroupBehavior>(TabGroupBehavior),
    property<&VxGetFlag<VxGroupFlags::RadioBehavior>, &setRadioBehavior>(RadioBehavior),
    property<&getHilitedButton, &setHilitedButton>(HilitedButton),
    property<&getHilitedButtonId, &setHilitedButtonId>(HilitedButtonId),
    property<&getHilitedButtonName, &setHilitedButtonName>(HilitedButtonName),
    property<&VxGetFlag<VxGroupFlags::ShowName>, &setShowName>(ShowName),
    property<&VxGroup::getLabel, &VxGroup::setLabel>(Label),
    property<&getUnicodeLabel, &setUnicodeLabel>(UnicodeLabel),
    property<&getBoundingRect, &VxGroup::setBoundingRect>(BoundingRect),
    property<&getBackSize, &VxGroup::setBackSize>(BackSize),
    property<&VxGroup::getLockUpdates, &VxGroup::setLockUpdates>(LockUpdates),
    property<&VxGroup::getClipsToRect, &VxGroup::setClipsToRect>(ClipsToRect),
    property<&getScrollbarWidth, &setScrollbarWidth>(ScrollbarWidth),
    property<&VxGroup::isBackground, &setBackgroundBehavior>(BackgroundBehavior),
    property<&getSharedBehavior, &setSharedBehavior>(SharedBehavior),
    property<&getSelectGroupedControls, &setSelectGroupedControls>(SelectGroupedControls),
    property<&getCardNames>(CardNames, kVxLines),
    property<&getCardIds>(CardIds, kVxLines),
};

const VxPropertyRegistration kRegistration(Vxgroupproperties, kRows);
const VxPropertyRegistration kAsContainer(Vxgroupproperties, VxContainerRows<VxGroup>::kRows);
const VxPropertyRegistration kAcross(Vxgroupproperties, Scrolling<VxScrollAxis::Horizontal>::kRows);
const VxPropertyRegistration kDown(Vxgroupproperties, Scrolling<VxScrollAxis::Vertical>::kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Group, kRows, VxContainerRows<VxGroup>::kRows, Scrolling<VxScrollAxis::Horizontal>::kRows,
                      Scrolling<VxScrollAxis::Vertical>::kRows);

void VxGroup::SetDisabled(uint32_t part, bool disabled)
{
    // A group already in the wanted state stops here, and its children are not visited.
    if (!changeFlag(VxObjectFlags::Disabled, disabled))
        return;
    const VxObjectPin pin(*this);
    const VxScreenLock screenLock;
    const VxErrorLock quiet;
    // Works on a snapshot of handles because disabling a child may alter the list of children; a
    // handle whose child has gone by then tests false and is skipped.
    for (const VxHandleOf<VxControl>& child : m_children.snapshot()) {
        if (child)
            child->SetDisabled(part, disabled);
    }
    // The scrollbars are not among the children, so they take the group's flags separately, after
    // the flag has changed.
    m_scrollbars.copyFlags(*this);
    redrawIfOpen();
}
