/*
 * Keeps the list of selected objects and moves, copies, deletes and cuts them as a group. The
 * members are handles, which become empty when their object is deleted, so the readers skip empty
 * ones, and the first live member is the primary object that leads a move. Changes go through add
 * and remove, which keep the list and the objects' own selected state in step and can announce the
 * change to scripts. Since such handlers may delete objects or change the list, methods pin what
 * they still need or look it up again. A move runs from beginMove through moveTo to endMove, which
 * records it for undo.
 */
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/current_controls.h"

#include "engine/core/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"

#include <algorithm>

// Initialized at compile time, so the list can be used before dynamic initialization has run.
constinit VxSelectionList Vxselected;

namespace {

void announce(VxObject* object)
{
    if (object)
        object->sendMessage(VxNames::SelectedObjectChanged);
}

// Gives null for null and for anything but a control, so callers can chain it without a check of
// their own.
VxControl* asControl(VxObject* object)
{
    return object && object->isControl() ? static_cast<VxControl*>(object) : nullptr;
}

} // namespace

VxObject* VxSelectionList::getFirst() const
{
    for (const VxObjectHandle& member : m_members) {
        if (member)
            return member.get();
    }
    return nullptr;
}

bool VxSelectionList::contains(const VxObject& object) const
{
    return std::ranges::any_of(m_members, [&](const VxObjectHandle& member) { return member == &object; });
}

// The pointers are good only until something deletes an object. Callers that delete or send
// messages meanwhile copy them into handles first.
std::vector<VxObject*> VxSelectionList::getObjects() const
{
    std::vector<VxObject*> objects;
    for (const VxObjectHandle& member : m_members) {
        if (member)
            objects.push_back(member.get());
    }
    return objects;
}

// Puts controls in the order of their layers, lowest first: A on layer 5 and B on layer 2 come out
// as B, A. If the first object is no control, the list keeps its own order.
std::vector<VxObject*> VxSelectionList::getObjectsByLayer() const
{
    std::vector<VxObject*> objects = getObjects();
    if (objects.empty() || !objects.front()->isControl())
        return objects;
    VxCard* card = objects.front()->getCard();
    std::vector<std::pair<uint32_t, VxObject*>> layered;
    layered.reserve(objects.size());
    // Layers are looked up once, before sorting. Without a card all get 0, and the stable sort
    // then leaves the order alone.
    for (VxObject* object : objects)
        layered.emplace_back(object->isControl() && card ? card->getLayerOf(static_cast<VxControl&>(*object)) : 0,
                             object);
    std::ranges::stable_sort(layered, {}, &std::pair<uint32_t, VxObject*>::first);
    std::ranges::transform(layered, objects.begin(), &std::pair<uint32_t, VxObject*>::second);
    return objects;
}

// Writes one long id per line, without a line end after the last. An empty selection gives an
// empty string and true; after a failure the string may be half filled.
bool VxSelectionList::getSelectedObjects(VxOwnedString& ids) const
{
    if (!VxStringMutableCopy(kVxEmptyString, ids.out()))
        return false;
    bool isFirst = true;
    for (VxObject* object : getObjects()) {
        const VxOwnedString id = object->getLongId();
        if (!id || (!std::exchange(isFirst, false) && !VxStringAppendChar(ids, u'\n')) || !VxStringAppend(ids, id))
            return false;
    }
    return true;
}

// Membership

void VxSelectionList::forgetMember(size_t index, bool deselect)
{
    // The member leaves the list before deselect() runs, so code called from there already finds
    // it gone. The handle turns null if the object is deleted.
    const VxObjectHandle member = std::move(m_members[index]);
    m_members.erase(m_members.begin() + static_cast<ptrdiff_t>(index));
    if (deselect && member)
        member->deselect();
}

// Works from the back and overwrites last each time, so what it returns is the live member nearest
// the front, the primary object. It is null if there was none or if it has been deleted since.
VxObject* VxSelectionList::clearMembers()
{
    VxObjectHandle last;
    while (!m_members.empty()) {
        if (m_members.back())
            last = m_members.back();
        forgetMember(m_members.size() - 1, true);
    }
    return last.get();
}

// A locked list ignores this. Otherwise the undo steps go too, and the former primary object gets
// the message.
void VxSelectionList::clear(bool sendMessage)
{
    if (m_locked)
        return;
    VxObject* last = clearMembers();
    Vxundos.clear();
    if (sendMessage)
        announce(last);
}

// Drops the handles only: the objects are not told, no message is sent, the undo steps stay, and a
// lock does not prevent it.
void VxSelectionList::clearSilently()
{
    m_members.clear();
}

void VxSelectionList::add(VxObject& object, bool sendMessage)
{
    if (contains(object))
        return;
    const VxObject* first = getFirst();
    // Several objects can be selected together only if they are controls of one stack; otherwise
    // the new object replaces the old ones. While the list is locked the clear does nothing.
    if (first && (!first->isControl() || !object.isControl() || first->getStack() != object.getStack()))
        clear(false);
    // The active field's own class is not needed to reach it.
    if (auto* field = static_cast<VxControl*>(Vxactivefield.VxObjectHandle::get()))
        field->clearTextSelection(true);
    m_members.emplace_back(&object);
    object.select();
    if (sendMessage)
        announce(&object);
}

// The message goes out while the object is still a member, so its handler can see it in the
// selection.
void VxSelectionList::remove(VxObject& object, bool sendMessage)
{
    const auto found = std::ranges::find_if(m_members, [&](const VxObjectHandle& member) { return member == &object; });
    if (found == m_members.end())
        return;
    // The handler may delete the object, whose address is still compared afterwards.
    const VxObjectPin pin(object);
    if (sendMessage)
        announce(&object);
    // The handler may have changed the list.
    const auto again = std::ranges::find_if(m_members, [&](const VxObjectHandle& member) { return member == &object; });
    if (again != m_members.end())
        forgetMember(static_cast<size_t>(again - m_members.begin()), true);
}

// With a locked list the old members stay and the object is only added. If it was a member
// already, add returns at once and no message is sent.
void VxSelectionList::selectOnly(VxObject& object)
{
    const VxObjectPin pin(object);
    if (!m_locked) {
        clearMembers();
        Vxundos.clear();
    }
    add(object, true);
}

void VxSelectionList::makePrimary(VxObject& object)
{
    const auto found = std::ranges::find_if(m_members, [&](const VxObjectHandle& member) { return member == &object; });
    // Moves the object to the front and shifts those before it by one: A, B, C with C as primary
    // becomes C, A, B.
    if (found != m_members.end())
        std::rotate(m_members.begin(), found, found + 1);
}

// Moving

void VxSelectionList::beginMove(int16_t x, int16_t y, bool duplicate)
{
    if (isEmpty())
        return;
    m_startX = m_currentX = x;
    m_startY = m_currentY = y;
    // The copies are not made yet, so a click without a drag leaves no duplicates behind.
    m_duplicateOnMove = duplicate;
}

// The first control is snapped to the grid and the others follow by the same offset, which keeps
// their distances. Say it is at x 100 and the pointer goes from 50 to 57: left is 107. If the grid
// makes that 110, dx is 10.
void VxSelectionList::moveTo(int16_t x, int16_t y)
{
    VxControl* first = asControl(getFirst());
    if (first == nullptr)
        return;
    const VxRectangle& rect = first->getRect();
    int16_t left = static_cast<int16_t>(rect.x + x - m_currentX);
    int16_t top = static_cast<int16_t>(rect.y + y - m_currentY);
    VxUtilSnapToGrid(left);
    VxUtilSnapToGrid(top);
    const int32_t dx = left - rect.x;
    const int32_t dy = top - rect.y;
    if (m_duplicateOnMove && (dx != 0 || dy != 0)) {
        m_duplicateOnMove = false;
        // The copies are now the selection and the originals stay where they were. The copy takes
        // over mouse focus and the pressed state, so that the drag goes on with it.
        const VxObjectPin pin(*first);
        if (VxControl* copy = duplicate(*first)) {
            copy->setFlag(VxObjectFlags::LockLocation, false);
            copy->getOwner()->takeMouseFocus(*copy);
            copy->setState(VxObjectState::Moving | VxObjectState::MousePressed, true);
            first->setState(VxObjectState::Moving | VxObjectState::MousePressed, false);
        }
        // Starts over with the copies. The flag is already off, so this happens once per drag.
        return moveTo(x, y);
    }
    // Advances by the distance really moved, not to the pointer. In the example above it becomes
    // 60, so a pointer still at 57 gives 107 again, which snaps to 110 and moves nothing.
    m_currentX = static_cast<int16_t>(m_currentX + dx);
    m_currentY = static_cast<int16_t>(m_currentY + dy);
    if (dx == 0 && dy == 0)
        return;
    for (VxObject* object : getObjects()) {
        VxControl* control = asControl(object);
        if (control == nullptr || !control->canResize())
            continue;
        const VxObjectPin pin(*control);
        control->layerSetRect(VxUtilRectOffset(control->getRect(), dx, dy), false);
        control->resizeParentGroup();
    }
}

// Records one step with the whole offset for each member: from (10, 10) to (30, 10) that is (20,
// 0). Start then becomes the current point, so a second call returns false.
bool VxSelectionList::endMove()
{
    if (isEmpty() || (m_currentX == m_startX && m_currentY == m_startY))
        return false;
    Vxundos.clear();
    const VxPoint offset = VxUtilMakePoint(m_currentX - m_startX, m_currentY - m_startY);
    for (VxObject* object : getObjects())
        (void)Vxundos.push(*object, {.kind = VxUndoKind::Move, .offset = offset});
    m_startX = m_currentX;
    m_startY = m_currentY;
    return true;
}

// Copies the selected controls from the lowest layer up and selects the copies instead. One
// message is sent, to the copy of the primary object. Null means that this object has no copy,
// though others may have one.
VxControl* VxSelectionList::duplicate(VxObject& primary)
{
    std::vector<VxHandleOf<VxControl>> originals;
    for (VxObject* object : getObjectsByLayer()) {
        if (VxControl* control = asControl(object))
            originals.emplace_back(control);
    }
    clear(false);
    VxHandleOf<VxControl> primaryCopy;
    for (const VxHandleOf<VxControl>& original : originals) {
        if (!original)
            continue;
        const VxHandleOf<VxControl> copy = original->cloneAndAttach(VxPlacement::None, false);
        if (!copy)
            continue;
        if (original == &primary)
            primaryCopy = copy;
        add(*copy.get(), false);
    }
    announce(primaryCopy.get());
    return primaryCopy.get();
}

// Deletes the selected controls so that it can be undone; other objects are merely deselected.
// True means that something was selected, not that all of it was deleted.
bool VxSelectionList::deleteSelected()
{
    Vxundos.clear();
    const std::vector<VxObject*> objects = getObjects();
    if (objects.empty())
        return false;
    const VxHandleOf<VxStack> stack = objects.front()->getStack();
    std::vector<VxObjectHandle> handles(objects.begin(), objects.end());
    for (const VxObjectHandle& handle : handles) {
        VxObject* object = handle.get();
        if (object == nullptr)
            continue;
        const VxObjectPin pin(*object);
        VxControl* control = asControl(object);
        const VxCard* card = control ? control->getCard() : nullptr;
        // Read before deletion, when the control still has its place on the card. The undo step
        // needs it.
        const uint32_t layer = card ? const_cast<VxCard*>(card)->getLayerOf(*control) : 0;
        remove(*object, false);
        if (control && control->deleteObject())
            (void)Vxundos.push(*control, {.kind = VxUndoKind::Deleted, .layer = layer});
    }
    // The objects are gone, so their stack gets the message, or nobody if the stack has gone as
    // well.
    announce(stack.get());
    return true;
}

// Unlike deleteSelected, this takes stacks too and records no undo step, because the objects are
// really destroyed.
bool VxSelectionList::cutSelected()
{
    const std::vector<VxObject*> objects = getObjects();
    if (objects.empty())
        return false;
    const VxHandleOf<VxStack> stack = objects.front()->getStack();
    const std::vector<VxObjectHandle> handles(objects.begin(), objects.end());
    for (const VxObjectHandle& handle : handles) {
        VxObject* object = handle.get();
        if (object == nullptr)
            continue;
        const VxObjectPin pin(*object);
        remove(*object, false);
        // An object that refuses deletion stays, but is no longer selected.
        if (!object->deleteObject())
            continue;
        if (auto* removed = dynamic_cast<VxStack*>(object))
            Vxstacks.remove(*removed);
        // Until it is destroyed, an earlier step could still move or resize the object that is gone.
        Vxundos.removeStepsOf(*object);
        object->scheduleDeletion();
    }
    announce(stack.get());
    return true;
}

// An object that is no control has no layer to redraw, so its whole stack is redrawn.
void VxSelectionList::redraw()
{
    for (VxObject* object : getObjects()) {
        if (VxControl* control = asControl(object))
            control->layerRedrawAll();
        else if (VxStack* stack = object->getStack())
            stack->redrawAll();
    }
}
