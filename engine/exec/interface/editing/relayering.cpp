// Moving a control among the layers of a card, into groups and out of them.

#include "engine/core/input_state.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/editing/grouping.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError RelayerNeedsContainer{767};
constexpr VxExecError RelayerSourceIsNoControl{770};
constexpr VxExecError RelayerAcrossCards{771};
constexpr VxExecError RelayerTargetIsNoControl{774};
constexpr VxExecError RelayerIntoItself{775};
constexpr VxExecError RelayerObjectGone{776};
} // namespace VxExecErrors

namespace {

// Directly below a child of the owner, or without one on top.
struct LayerPlace {
    VxObject* owner;
    VxControl* before;
};

// Null when that card does not show the object.
VxCard* cardShowing(VxObjectPart seen)
{
    // A card stands for itself. The casts below need a control, which is why types are checked
    // before this is called.
    if (seen.object->isCard())
        return static_cast<VxCard*>(seen.object);
    VxCard* card = seen.object->getCard(seen.part);
    // The card lists only what lies directly on it, so a control within groups is looked up by the
    // id of its outermost group.
    const VxControl& outermost = static_cast<VxControl*>(seen.object)->getOutermostControl();
    return card && card->hasControlId(outermost.getId()) ? card : nullptr;
}

// A control outside any group is answered with the card given, not with its stored owner, because
// a shared group may have another card as owner.
VxObject& ownerOn(VxCard& card, const VxObject& control)
{
    return VxAsGroup(control.getOwner()) ? *control.getOwner() : card;
}

// The lowest layer comes first, which findPlace relies on.
std::vector<VxControl*> childrenOf(VxObject& owner)
{
    if (owner.isCard())
        return static_cast<VxCard&>(owner).getControls();
    std::vector<VxControl*> children;
    for (VxControl& child : static_cast<VxGroup&>(owner).getControls())
        children.push_back(&child);
    return children;
}

// With children A, B and C from the bottom up, Before B gives B, After B gives C, After C gives
// null for the top, and Back on their owner gives A.
LayerPlace findPlace(VxCard& card, VxRelayerPosition position, VxObject& target)
{
    if (position == VxRelayerPosition::Front)
        return {&target, nullptr};
    // For Back the target is itself the owner. For Before and After it is a sibling, and its owner
    // is wanted.
    VxObject& owner = position == VxRelayerPosition::Back ? target : ownerOn(card, target);
    if (position == VxRelayerPosition::Before)
        return {&owner, static_cast<VxControl*>(&target)};

    const std::vector<VxControl*> children = childrenOf(owner);
    auto above = children.begin();
    // For Back the iterator stays at the lowest child. The step past the target stops at the end,
    // so a topmost target gives null.
    if (position == VxRelayerPosition::After)
        above = std::ranges::next(std::ranges::find(children, &target), 1, children.end());
    return {&owner, above != children.end() ? *above : nullptr};
}

// The card lets go of the mouse and the keyboard meanwhile. False when a handler of that has taken something away.
bool moveToOtherOwner(VxCard& card, VxControl& control, LayerPlace place)
{
    // Letting go of the mouse and keyboard runs handlers that may delete any of these, so handles
    // are taken first.
    const VxObjectHandle heldControl = &control, heldOwner = place.owner, heldBefore = place.before;
    const bool hadMouse = card.getState(VxObjectState::MousePressed);
    const bool hadKeyboard = card.getState(VxObjectState::KeyboardFocus);
    if (hadMouse)
        card.mouseLeave();
    if (hadKeyboard)
        card.focusOut();

    std::unique_ptr<VxControl> taken;
    // The owner must still exist, and the sibling, if one was given, must still exist and still
    // lie in that owner. The handles are tested before the pointers are followed.
    const bool placeIsLeft =
        heldOwner && (!place.before || (heldBefore && &ownerOn(card, *place.before) == place.owner));
    // The caller has made the same test, but a handler may since have moved the owner into the
    // control.
    if (heldControl && placeIsLeft && !control.isSelfOrInside(*place.owner)) {
        VxObject& oldOwner = ownerOn(card, control);
        // The old owner drops its focus references while the control is still its child.
        if (VxGroup* group = VxAsGroup(&oldOwner))
            group->clearFocusReferences(control);
        else
            card.clearFocusReferences(control);
        taken = oldOwner.removeChild(control);
    }
    const bool moved = taken != nullptr;
    if (moved) {
        place.owner->insertChild(std::move(taken), place.before);
        control.layerChanged();
    }

    // What was let go is given back whether or not the control moved, with the mouse at its
    // present position.
    if (hadKeyboard)
        card.focusIn();
    if (hadMouse)
        card.mouseMove(Vxmousex, Vxmousey);
    return moved;
}

// Front and Back take a container as target, Before and After a control. A group will do for
// either.
VxExecError checkTypes(VxRelayerPosition position, const VxObject& control, const VxObject& target)
{
    if (!control.isControl())
        return VxExecErrors::RelayerSourceIsNoControl;
    if (position == VxRelayerPosition::Front || position == VxRelayerPosition::Back)
        return target.isCard() || target.isGroup() ? VxExecError::None : VxExecErrors::RelayerNeedsContainer;
    return target.isControl() ? VxExecError::None : VxExecErrors::RelayerTargetIsNoControl;
}

} // namespace

void VxInterfaceExecRelayerRelativeToControl(VxExecutionContext& context, VxRelayerPosition position,
                                             VxObjectPart source, VxObjectPart target)
{
    if (const VxExecError error = checkTypes(position, *source.object, *target.object); error != VxExecError::None)
        return context.throwError(error);
    VxCard* card = cardShowing(source);
    // A target that is not on show gives null, which also differs from the source's card.
    if (card == nullptr || card != cardShowing(target))
        return context.throwError(VxExecErrors::RelayerAcrossCards);
    auto& control = static_cast<VxControl&>(*source.object);
    const LayerPlace place = findPlace(*card, position, *target.object);
    // A group cannot go into itself or into a group within it.
    if (control.isSelfOrInside(*place.owner))
        return context.throwError(VxExecErrors::RelayerIntoItself);

    const VxObjectPin pin(*card);
    // Under the same owner only the order changes, so nothing is taken out and the card keeps the
    // mouse and keyboard.
    if (place.owner == &ownerOn(*card, control)) {
        place.owner->relayerChild(control, place.before);
        control.layerChanged();
        if (card->isOpen())
            card->followMouseOver(control);
    } else if (!moveToOtherOwner(*card, control, place)) {
        context.throwError(VxExecErrors::RelayerObjectGone);
    }
}

void VxInterfaceExecRelayer(VxExecutionContext& context, VxRelayerPosition position, VxObjectPart control,
                            uint32_t layer)
{
    VxCard* card = control.object->getCard(control.part);
    // The target is given the control's part, so that both are looked up on the same card. A
    // number without a control is an error.
    if (VxControl* target = card ? card->getControlByNumber(layer) : nullptr)
        VxInterfaceExecRelayerRelativeToControl(context, position, control, {target, control.part});
    else
        context.throwError(VxExecErrors::RelayerNoTarget);
}

void VxInterfaceExecRelayerRelativeToOwner(VxExecutionContext& context, VxRelayerPosition position,
                                           VxObjectPart control)
{
    // The target is the group around the control, or the card if there is none, so Front and Back
    // move it within its present owner.
    if (VxCard* card = control.object->getCard(control.part))
        VxInterfaceExecRelayerRelativeToControl(context, position, control,
                                                {&ownerOn(*card, *control.object), control.part});
    else
        context.throwError(VxExecErrors::RelayerNoTarget);
}
