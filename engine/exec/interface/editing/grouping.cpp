/*
 * Makes groups from controls that lie on one card, dissolves them, puts them on cards or takes
 * them off, and starts and stops their editing. Both ways of grouping check all the controls
 * before moving the first, so a refused command leaves the card as it was. They then share one
 * routine that takes the controls from the card and its stack and hands them to a group. Placing,
 * removing and editing rest on the group's owner and stack.
 */
#include "engine/exec/interface/editing/grouping.h"

#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError PlaceBadCard{386};
constexpr VxExecError EditingCantModify{569};
constexpr VxExecError GroupingSharedGroup{723};
constexpr VxExecError GroupingDifferentOwners{782};
constexpr VxExecError GroupingNotOnCard{796};
} // namespace VxExecErrors

namespace {

// The caller owns the result, which is a new copy of the template group when no ungrouped one is
// waiting.
std::unique_ptr<VxGroup> takeEmptyGroup()
{
    if (std::unique_ptr<VxGroup> group = VxStack::takeUngroupedGroup())
        return group;
    return std::make_unique<VxGroup>(*Vxtemplategroup, false);
}

// Callers pass the front of their list as the first object and check it first, so a null one is
// refused here before its owner is read. Asking for a card as owner also rules out controls nested
// in a group.
VxExecError checkGroupable(VxObject* control, const VxObject* first)
{
    if (control == nullptr || control->getOwner() == nullptr || !control->getOwner()->isCard())
        return VxExecErrors::GroupingNotOnCard;
    if (const VxGroup* group = VxAsGroup(control); group && group->isShared())
        return VxExecErrors::GroupingSharedGroup;
    return control->getOwner() == first->getOwner() ? VxExecError::None : VxExecErrors::GroupingDifferentOwners;
}

VxHandleOf<VxControl> groupOnCard(VxCard& card, const VxHeldObjects& controls)
{
    const VxObjectPin pin(card);
    std::vector<std::unique_ptr<VxControl>> children;
    for (const VxHeldObject& held : controls) {
        // One that is named twice is no longer on the card the second time.
        auto* control = static_cast<VxControl*>(held.object.get());
        // The card drops its reference first, then the stack gives up ownership. A control that
        // either step fails to yield is left out of the group.
        if (control && card.removeReference(*control, true)) {
            if (std::unique_ptr<VxControl> child = card.takeFromStack(*control))
                children.push_back(std::move(child));
        }
    }
    // The children keep the order of the list, which for a selection is the order of the layers.
    return VxGroup::adoptControls(takeEmptyGroup(), std::move(children), card);
}

} // namespace

void VxInterfaceExecGroupControls(VxExecutionContext& context, const VxHeldObjects& controls)
{
    if (controls.empty())
        return;
    const VxObject* first = controls.front().object.get();
    for (const VxHeldObject& held : controls) {
        if (const VxExecError error = checkGroupable(held.object.get(), first); error != VxExecError::None)
            return context.throwError(error);
    }
    // The cast holds because checkGroupable has found the owner to be a card.
    groupOnCard(static_cast<VxCard&>(*first->getOwner()), controls);
}

void VxInterfaceExecGroupSelection(VxExecutionContext& context)
{
    const std::vector<VxObject*> selected = Vxselected.getObjectsByLayer();
    // Only the first object is asked. A selection that starts with something other than a control
    // is ignored without an error.
    if (selected.empty() || !selected.front()->isControl())
        return;
    VxHeldObjects controls;
    for (VxObject* object : selected) {
        if (const VxExecError error = checkGroupable(object, selected.front()); error != VxExecError::None)
            return context.throwError(error);
        controls.emplace_back(VxObjectPart{object, 0});
    }
    // The card is read now, while the first object still has it as owner, and the controls are
    // already in handles when the selection is cleared.
    VxCard& card = static_cast<VxCard&>(*selected.front()->getOwner());
    Vxselected.clear(false);
    const VxHandleOf<VxControl> group = groupOnCard(card, controls);
    // The handle may come back empty, and then nothing is selected.
    if (group) {
        const VxObjectPin pin(*group.get());
        Vxselected.add(*group.get(), true);
    }
}

void VxInterfaceExecUngroupObject(VxExecutionContext&, VxGroup& group)
{
    group.getStack()->ungroup(group);
}

// The first object of the selection is the group that goes.
void VxInterfaceExecUngroupSelection(VxExecutionContext& context)
{
    if (Vxtopstack == nullptr)
        return;
    VxGroup* group = VxAsGroup(Vxselected.getFirst());
    if (group == nullptr)
        return context.throwError(VxExecErrors::UngroupNeedsGroup);
    const VxObjectPin pin(*group);
    VxInterfaceExecUngroupObject(context, *group);
}

void VxInterfaceExecPlaceGroupOnCard(VxExecutionContext& context, VxGroup& group, VxCard& card)
{
    VxObject* owner = group.getOwner();
    // A group inside another group cannot be placed, nor can one without an owner.
    if (owner == nullptr || owner->isGroup())
        return context.throwError(VxExecErrors::PlaceNeedsGroup);
    // The card must be of the group's own stack and must not show the group yet, so placing it
    // twice is an error.
    if (card.getOwner() != group.getStack() || card.hasControlId(group.getId()))
        return context.throwError(VxExecErrors::PlaceBadCard);

    if (group.changeFlag(VxGroupFlags::Shared, true))
        group.setBackground(true);
    // Adding the group to the card can change its owner. The one read at the top is what gets put
    // back below.
    card.newControl(group);
    // A group that is on show goes on answering for the card that shows it.
    if (group.isOpen() && !card.isOpen())
        group.setOwner(owner);
}

void VxInterfaceExecRemoveGroupFromCard(VxExecutionContext& context, VxGroup& group, VxCard& card)
{
    if (VxAsGroup(group.getOwner()))
        return context.throwError(VxExecErrors::GroupCantBeShared);
    // The group becomes shared even if the card is of another stack and nothing is removed.
    group.setFlag(VxGroupFlags::Shared, true);
    // In another stack, the group's id would stand for some other control.
    if (card.getOwner() == group.getStack())
        card.removeReference(group, true);
}

void VxInterfaceExecStartEditingGroup(VxExecutionContext& context, VxGroup& group)
{
    if (group.getStack()->getCantModify())
        return context.throwError(VxExecErrors::EditingCantModify);
    // A group without an owner is passed over silently, while a locked stack is an error.
    if (group.getOwner())
        group.getStack()->startEditingGroup(group);
}

void VxInterfaceExecStopEditingGroup(VxExecutionContext&, VxGroup& group)
{
    // The group only leads to its stack. Whichever background is being edited there is closed,
    // even if it is another one.
    group.getStack()->stopEditingBackground();
}

void VxInterfaceExecStopEditingDefaultStack(VxExecutionContext&)
{
    Vxdefaultstack->stopEditingBackground();
}
