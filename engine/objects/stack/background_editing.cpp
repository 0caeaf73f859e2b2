// Taking groups apart: for a while, to edit their controls on a card of their own, or for good.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/tool_id.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <cstdio>

namespace {

// The emptied group of the latest ungroup(), kept until another one replaces it or
// takeUngroupedGroup() hands it out.
std::unique_ptr<VxGroup> lastUngrouped;
// The stack may be destroyed while the group waits.
VxHandleOf<VxStack> lastUngroupedStack;

// The returned owner is dropped at once, so the group dies in this stage and not with the static
// variables.
const VxShutdownStep dropUngrouped{VxShutdownStage::Objects, [] { VxStack::takeUngroupedGroup(); }};

bool isOnAnyCard(const VxStack& stack, const VxControl& control)
{
    for (const VxCard& card : stack.getCards()) {
        if (card.hasControlId(control.getId()))
            return true;
    }
    return false;
}

} // namespace

// The temporary card stands for the card it was made from; any other card is its own real card.
VxCard& VxStack::getRealCard(VxCard& card) const
{
    return &card == m_editing.card.get() ? *m_editing.realCard : card;
}

void VxStack::showInPlace(VxCard& card)
{
    m_currentCard = &card;
    card.open();
    updateCardRect();
    redrawAll();
    markTitle();
}

void VxStack::startEditingGroup(VxGroup& group)
{
    // Asked twice, because handlers run by the steps in between may close the stack. The handle to
    // the group is tested again for the same reason.
    const auto canStart = [&] { return isOpen() && m_currentCard->isOpen() && !getState(VxStackState::Closing); };
    if (!canStart() || group.getStack() != this)
        return;
    const VxObjectPin pin(*this);
    const VxHandleOf<VxGroup> wanted = &group;
    if (isEditingBackground()) {
        stopEditingBackground();
    } else {
        Vxselected.clear(true);
        focusOut();
    }
    if (!wanted || !canStart() || isEditingBackground())
        return;

    VxCard& realCard = *m_currentCard;
    realCard.close();
    Vxscreen->cancelMessageObject(realCard);

    auto card = std::make_unique<VxCard>();
    card->setOwner(this);
    // With the id of the real card, code that goes by card id treats the two alike.
    card->setId(realCard.getId());
    card->replaceScriptText(VxSTR("This is not the card script, and all changes to this script\n"
                                  "will be discarded when you stop editing this background."));
    // The children move from the group into the stack's own list, and the temporary card gets a
    // reference to each.
    for (std::unique_ptr<VxControl>& control : group.takeControls())
        card->newControl(appendControl(std::move(control)));
    m_editing = {&group, &realCard, std::move(card)};
    showInPlace(*m_editing.card);
}

// A shared group that was placed on the temporary card stays with the cards that have it.
void VxStack::returnControlsToEditedGroup()
{
    std::vector<std::unique_ptr<VxControl>> controls;
    for (VxControl* control : m_editing.card->getControls()) {
        m_editing.card->removeReference(*control, true);
        // Controls that are not groups go back without further test. The temporary card is not
        // among the stack's cards, so isOnAnyCard sees only the lasting ones.
        if (!control->isGroup() || !(control->isSelfOrInside(*m_editing.group) || isOnAnyCard(*this, *control)))
            controls.push_back(removeControl(*control));
    }
    m_editing.group->setControls(std::move(controls));
    m_editing.group->computeBounds(false);
    addToIdTable(*m_editing.group);
}

void VxStack::stopEditingBackground()
{
    if (!isEditingBackground())
        return;
    const VxObjectPin pin(*this);
    Vxselected.clear(true);
    if (isEditingBackground())
        m_editing.card->focusOut();
    // A handler of those two may have stopped the editing already.
    if (!isEditingBackground())
        return;

    m_editing.card->close();
    returnControlsToEditedGroup();
    // Emptying m_editing first ends the editing for whatever runs next, while `ended` still owns
    // the temporary card.
    BackgroundEditing ended = std::exchange(m_editing, {});
    const VxHandleOf<VxGroup> group = ended.group;
    // The qualified call runs VxObject's own version and no override. The card then waits in the
    // pool instead of being destroyed here.
    ended.card->VxObject::deleteObject();
    VxDeletionPoolQueue(std::move(ended.card));
    showInPlace(*ended.realCard);

    focusIn();
    if (group && getEffectiveTool(*group.get()) == VxTool::Pointer)
        Vxselected.add(*group.get(), true);
}

void VxStack::ungroup(VxGroup& group)
{
    const VxObjectPin pin(group);
    Vxselected.clear(true);
    VxCard& card = ensureCurrentCard();
    const std::optional<size_t> place = m_controls.indexOf(&group);
    // The group must stand directly in the stack's list and on the current card, and must not be
    // the one being edited.
    if (!place || &group == m_editing.group || !card.hasControlId(group.getId()))
        return;

    // The layer has to be read while the card still refers to the group.
    group.rememberLayer(card.getLayerOf(group));
    card.removeReference(group, true);
    std::unique_ptr<VxControl> shell = card.takeFromStack(group);
    std::vector<VxHandleOf<VxControl>> freed;
    for (std::unique_ptr<VxControl>& child : group.takeControls()) {
        // An id that is taken already would clash in the id table, so the child gets a new one
        // before it is entered.
        if (lookupId(child->getId())) {
            std::fprintf(stderr, "ERROR: found duplicate id %d\n", static_cast<int32_t>(child->getId()));
            child->setId(newObjectId());
        }
        // The children take the group's place in their order: for a group at index 3 they land at
        // 3, 4, 5 and so on.
        VxControl& control = m_controls.insert(*place + freed.size(), std::move(child));
        addToIdTable(control);
        card.newControl(control);
        freed.emplace_back(&control);
    }

    // There is room for one group only. This has to come before the new one is stored, since it
    // empties both variables.
    if (std::unique_ptr<VxGroup> earlier = takeUngroupedGroup())
        VxDeletionPoolQueue(std::move(earlier));
    group.VxObject::deleteObject();
    Vxscreen->cancelMessageObject(group);
    lastUngrouped.reset(static_cast<VxGroup*>(shell.release()));
    lastUngroupedStack = this;

    redrawAll();
    for (const VxHandleOf<VxControl>& control : freed) {
        if (control)
            Vxselected.add(*control.get(), true);
    }
}

std::unique_ptr<VxGroup> VxStack::takeUngroupedGroup()
{
    // The handle gives null once the stack is gone, so the group does not keep a pointer to a
    // destroyed owner.
    if (lastUngrouped)
        lastUngrouped->setOwner(lastUngroupedStack.get());
    lastUngroupedStack.reset();
    return std::move(lastUngrouped);
}

void VxStack::compact()
{
    visitStackAndSubstacks([](VxStack& stack) {
        // Editing ends first, so that the controls are back in their group when the card data is
        // purged.
        stack.stopEditingBackground();
        for (VxControl& control : stack.m_controls)
            control.purgeCardData();
        return true;
    });
}
