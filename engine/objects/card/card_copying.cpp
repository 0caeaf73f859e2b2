// Cloning and pasting cards.

#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"

namespace {

// Makes new cards out of existing ones and hands them to the stack that is the default at the
// time. A full copy first becomes a detached card that owns its controls; these then move into the
// stack, the card gets its id, and the card data goes into the controls under that id. A copy with
// backgrounds shares the controls by reference instead. Pasting makes no copy: it moves the card
// itself, after renumbering it. In each route the stack takes the card last, when its content is
// complete.
VxHandleOf<VxCard> addToStack(std::unique_ptr<VxCard> card, VxStack& stack)
{
    VxHandleOf<VxCard> handle = card.get();
    stack.addCard(std::move(card));
    return handle;
}

} // namespace

VxCardDataList VxCard::copyCardData()
{
    VxCardDataList data;
    // Each record gets an object of its own, so a change to the copy's data does not reach this
    // card's.
    for (const auto& record : m_savedCardData)
        data.push_back(std::make_shared<VxCardData>(*record));
    // A card without saved records has its data in its controls, filed there under the card's id.
    if (data.empty()) {
        for (VxControl* control : getControls())
            control->takeCardData(m_id, true, data);
    }
    return data;
}

std::unique_ptr<VxCard> VxCard::cloneDetached()
{
    auto copy = std::make_unique<VxCard>(*this);
    copy->setOwner(Vxdefaultstack);
    copy->setState(VxCardState::OwnsControls, true);
    copy->m_savedCardData = copyCardData();
    // The references are built anew below, in the order of the controls, because most of them must
    // name a clone.
    copy->m_references = {};
    for (VxControl* control : getControls()) {
        // A shared group stays shared only within the default stack: there the copy refers to the
        // same group. From another stack it is cloned like any other control.
        if (const VxGroup* group = VxAsGroup(control); !group || !group->isShared() || getStack() != Vxdefaultstack) {
            control = &copy->m_ownedControls.append(control->cloneWithIds());
            control->setOwner(copy.get());
        }
        copy->m_references.append(VxObjectRef(*control));
    }
    return copy;
}

// The shared groups that the card does not own are in the stack already.
void VxCard::moveControlsInto(VxStack& stack, bool keepIds)
{
    // Taken before the controls are given away. Moving their owning pointers leaves the controls
    // where they are, so the list stays usable for the references below.
    const std::vector<VxControl*> controls = getControls();
    setOwner(&stack);
    setState(VxCardState::OwnsControls, false);
    for (std::unique_ptr<VxControl>& owned : m_ownedControls.takeAll()) {
        if (!keepIds)
            owned->forgetIds();
        owned->setOwner(&stack);
        owned->assignMissingIds();
        stack.appendControl(std::move(owned)).setOwner(this);
    }
    // References go by id, and the loop may have changed the ids, so they are made again only now.
    m_references = {};
    for (VxControl* control : controls)
        m_references.append(VxObjectRef(*control));
}

VxHandleOf<VxCard> VxCard::clone(bool copyControls)
{
    const VxObjectPin pin(*this);
    VxStack& stack = *Vxdefaultstack;
    VxCard& source = getStack()->getRealCard(*this);
    stack.stopEditingBackground();
    return addToStack(copyControls ? source.copyWithControls(stack) : source.copyWithBackgrounds(stack), stack);
}

std::unique_ptr<VxCard> VxCard::copyWithBackgrounds(VxStack& stack)
{
    // Dead references must go before the copy takes the list over.
    purgeReferences();
    auto copy = std::make_unique<VxCard>(*this);
    if (VxCard* current = stack.getCurrentCard()) {
        for (const VxHandleOf<VxGroup>& background : current->getBackgroundsNotOn(copy.get()))
            copy->m_references.append(VxObjectRef(*background.get()));
    }
    return copy;
}

bool VxCard::hasFreeIds(VxStack& stack)
{
    // An id is free if it is not above the stack's own and no object there has it: with a stack id
    // of 1050, an unused 1040 passes and 1060 fails.
    VxEachObjectVisitor isFree(
        [&](const VxObject& object) { return object.getId() <= stack.getId() && !stack.lookupId(object.getId()); });
    for (VxControl& control : m_ownedControls) {
        if (!control.visit(VxVisitStyle::Recursive, 0, isFree))
            return false;
    }
    // An id of 0 means that an earlier copy has already taken this card's id.
    return m_id != 0 && isFree.onObject(*this);
}

// The content is in place before any handler sees the card.
std::unique_ptr<VxCard> VxCard::copyWithControls(VxStack& stack)
{
    const VxDefaultStackScope scope(&stack);
    std::unique_ptr<VxCard> copy = cloneDetached();
    // The first copy of a deleted card takes its place, ids and all.
    const bool inheritsIds = getState(VxCardState::OwnsControls) && getOwner() == &stack && hasFreeIds(stack);
    copy->moveControlsInto(stack, inheritsIds);
    // Taking the id leaves 0 behind, so a second copy of the same card fails hasFreeIds and gets a
    // new id.
    copy->setId(inheritsIds ? std::exchange(m_id, 0) : stack.newObjectId());

    // The data waits in the copy until its id is final, since the controls file it under that id.
    VxCardDataList data = std::exchange(copy->m_savedCardData, {});
    for (VxControl* control : copy->getControls()) {
        if (getStack() != &stack)
            control->trimCardData(*getStack());
        control->putCardData(data, copy->getId());
    }
    return copy;
}

void VxCard::paste()
{
    VxStack& stack = *Vxdefaultstack;
    if (stack.getCantModify())
        return;
    std::unique_ptr<VxCard> self = VxObjectTakeBack(*this);
    if (!self)
        return;
    setId(stack.newObjectId());
    // The data is filed under card id 0 until now. It has to be renumbered after setId, which
    // supplies the new id, and before moveControlsInto, which takes the controls out of
    // m_ownedControls.
    for (VxControl& control : m_ownedControls)
        control.renumberCardData(0, m_id);
    moveControlsInto(stack, false);
    stack.addCard(std::move(self));
}
