// Drag and drop, and pasting, as far as they go through the dispatcher.

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/pasteboard.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"
#include "platform/clipboard/clipboard.h"

namespace {

// The actions are bit masks: one shared bit is enough, so an action that combines Copy and Move
// counts as Move here.
bool has(VxDragAction action, VxDragAction wanted)
{
    return (static_cast<uint32_t>(action) & static_cast<uint32_t>(wanted)) != 0;
}

// The drag board's text, as paragraphs of the field that takes them.
std::unique_ptr<VxParagraphList> draggedParagraphs(VxField& field)
{
    // Null tells dropInto that there is nothing to insert, so an image or an empty board leaves
    // the field as it is.
    VxClipboard& board = Vxdragboard();
    if (board.isEmpty() || !board.hasTextOrConvertible())
        return nullptr;
    return board.copyAsParagraphs(field);
}

// Inserts the drag board's text at the index.
void dropInto(VxField& field, uint32_t index)
{
    // Fetched before the selection is touched, so that a board without text does not move the
    // insertion point.
    std::unique_ptr<VxParagraphList> paragraphs = draggedParagraphs(field);
    if (!paragraphs)
        return;
    const VxScreenLock lock;
    // Changing the selection and pasting both work on the field, which must last until the second
    // is done.
    const VxObjectPin pin(field);
    (void)field.setSelection({index, index}, true, false);
    (void)field.pasteParagraphs(std::move(paragraphs));
}

} // namespace

// Puts the drag settings back to their starting values, with copying as the one allowed action.
// The dispatcher's own flags are left alone; dragStart, dragEnter, dragLeave and dragDrop keep
// those.
void VxStackDispatcher::resetDrag()
{
    Vxallowabledragactions = static_cast<uint32_t>(VxDragAction::Copy);
    Vxdragaction = VxDragAction::None;
    Vxdragimage = 0;
    Vxdragimageoffset = {};
    Vxdropfield = {};
    Vxdragboard().clear();
}

// Runs the whole drag inside one call. startDrag decides whether there is one: it goes ahead only
// if the board then holds something and Vxdragsource is set. While doDragDrop runs, a drop on one
// of our own windows comes in through dragDrop, so part of the ending may be done by the time it
// returns.
void VxStackDispatcher::dragStart(VxPlatformWindow* window)
{
    VxStack* stack = findStackForWindow(window);
    // m_isDragSource stays true until the last line, so a second start during a drag is ignored.
    if (stack == nullptr || m_isDragSource)
        return;
    const VxObjectPin pin(*stack);
    // Cleared before the drag, because both dragDrop and the finishDrag below may end it, and the
    // flag tells the second that the source has heard of the end.
    m_dragEndSent = false;
    stack->startDrag();
    VxClipboard& board = Vxdragboard();
    // A handle of its own, since messages sent during the drag may destroy the source or change
    // Vxdragsource.
    const VxObjectHandle source = Vxdragsource;
    if (!board.isEmpty() && source) {
        m_isDragSource = true;
        // Zero means that no drag image was chosen. A number is looked up from the source, so the
        // source must still exist here.
        VxControl* picture = Vxdragimage != 0 ? source->resolveImageById(Vxdragimage) : nullptr;
        // The drag has the mouse now: the press on the source is over, and the mouse leaves its window.
        if (auto* control = dynamic_cast<VxControl*>(source.get())) {
            control->setState(VxObjectState::MousePressed, false);
            if (VxCard* card = control->getCard())
                card->focus().mousePressed = false;
        }
        // The handle is tested again after the changes to the control and its card.
        if (VxStack* owner = source ? source->getStack() : nullptr) {
            const VxObjectPin held(*owner);
            owner->resetCursor(true);
            owner->mouseLeave();
        }
        (void)board.pushUpdates(true);
        const VxPoint offset = Vxdragimageoffset;
        // A control that is not an image gives null, and then no offset is passed either.
        auto* image = dynamic_cast<VxImage*>(picture);
        // The platform's answer replaces the action that was set during the drag. finishDrag reads
        // it next: Move with no target of ours means that another program took the text.
        Vxdragaction = static_cast<VxDragAction>(
            Vxscreen->doDragDrop(window, Vxallowabledragactions, image, image ? &offset : nullptr));
        // Must come before the board is cleared and Vxdragsource is reset, as it still needs the
        // source to send dragEnd.
        finishDrag(true);
        board.clear();
        (void)board.pushUpdates(true);
    } else {
        board.clear();
    }
    // Reached without a drag too, so that a field which had begun a text drag does not stay in
    // that state.
    if (VxField* field = VxField::from(Vxdragsource.get()))
        field->endTextDrag();
    Vxdragsource.reset();
    Vxdragtarget.reset();
    Vxdropfield = {};
    m_isDragSource = false;
}

// The stack left behind gets its mouseLeave before Vxmousestack changes. The new stack is held by
// a handle, because that message can run scripts; if they destroy it, Vxmousestack becomes null.
void VxStackDispatcher::dragEnter(VxPlatformWindow* window)
{
    const VxHandleOf<VxStack> stack = findStackForWindow(window);
    m_isDragTarget = true;
    // Forgets the last move of an earlier drag, so that the first dragMove reaches the stack even
    // at the same point.
    m_lastDragMove.reset();
    (void)Vxdragboard().pullUpdates();
    if (Vxmousestack && stack != Vxmousestack)
        Vxmousestack->mouseLeave();
    Vxmousestack = stack.get();
}

// The platform repeats itself while the mouse rests.
VxDragAction VxStackDispatcher::dragMove(VxPlatformWindow* window, VxPoint point)
{
    VxStack* stack = findStackForWindow(window);
    if (stack == nullptr)
        return VxDragAction::None;
    point = stack->windowToStack(point);
    // The modifier keys are part of the comparison: pressing one while the mouse rests at 10,20
    // makes a new move, so scripts can change the action.
    const std::pair move(point, Vxmodifierstate);
    // Stores the new move and compares the old one. An empty optional differs from every move, so
    // the first one passes.
    if (std::exchange(m_lastDragMove, move) != move) {
        const VxObjectPin pin(*stack);
        Vxmousex = point.x;
        Vxmousey = point.y;
        stack->mouseMove(point.x, point.y);
    }
    // A repeated move gets the action that stands since the last mouseMove.
    return Vxdragaction;
}

void VxStackDispatcher::dragLeave(VxPlatformWindow* window)
{
    // A stack that is no longer Vxmousestack has had its mouseLeave from dragEnter, so a late
    // leave event does not send another or clear the newer stack.
    if (VxStack* stack = findStackForWindow(window); stack && stack == Vxmousestack) {
        const VxObjectPin pin(*stack);
        stack->mouseLeave();
        Vxmousestack = nullptr;
    }
    Vxdragboard().releaseExternalContents();
    m_isDragTarget = false;
}

VxDragAction VxStackDispatcher::dragDrop()
{
    // Copied before finishDrag, whose messages may change Vxdragaction; the platform is told the
    // action in force at the drop.
    const VxDragAction action = Vxdragaction;
    if (action != VxDragAction::None)
        finishDrag(false);
    Vxmousestack = nullptr;
    // In a drag of our own, dragStart still has work to do after this returns, and clears the
    // board itself.
    if (!m_isDragSource)
        Vxdragboard().clear();
    m_isDragTarget = false;
    return action;
}

// Called with false when something is dropped on our windows, and with true once the platform's
// drag is over. The second call does at most step 1. In each case a message goes first, and the
// engine moves or pastes text itself only if the status is not Normal, that is, if no handler
// dealt with it.
void VxStackDispatcher::finishDrag(bool sourceOnly)
{
    VxField* sourceField = VxField::from(Vxdragsource.get());
    // Taken before any message, since a handler may change the field's selection or end its drag.
    const std::optional<VxIndexRange> dragged = sourceField ? sourceField->getDraggedRange() : std::nullopt;

    // Step 1: nothing was dropped on one of the engine's objects.
    if (!m_dragEndSent && Vxdragsource && (!Vxdragtarget || Vxdragaction == VxDragAction::None)) {
        // Set before sending, so that a call made from within the handler does not send dragEnd
        // again.
        m_dragEndSent = true;
        const VxObjectHandle source = Vxdragsource;
        const VxExecStatus status = source->sendMessage(VxNames::DragEnd);
        // Moved to another program: the text leaves the field that it came from.
        if (VxField* field = VxField::from(source.get())) {
            if (dragged && status != VxExecStatus::Normal && Vxdragaction == VxDragAction::Move && !Vxdragtarget) {
                const VxScreenLock lock;
                (void)field->deleteRangeForMove(*dragged);
            }
            field->endTextDrag();
        }
        return;
    }
    if (sourceOnly)
        return;

    VxField* target = VxField::from(Vxdragtarget.get());
    // A field that refuses dropped text still gets the dragDrop message below, but nothing is
    // pasted into it.
    if (target && !target->acceptsDroppedText())
        target = nullptr;
    Vxdropfield = {target, target ? target->getDropIndex() : 0};
    // Kept apart from Vxdropfield, which handlers may change, so that the text lands where it was
    // dropped.
    const uint32_t index = Vxdropfield.index;

    // Within the field that the text came from.
    if (dragged && target && target == sourceField) {
        const VxObjectHandle field = target;
        const VxExecStatus status = target->sendMessage(VxNames::DragDrop);
        // Text dropped strictly inside itself stays put: with 5 to 10 dragged, a drop at 7 ends
        // here, while one at 5 or 10 goes on.
        if (index > dragged->start && index < dragged->end) {
            m_dragEndSent = true;
            if (field)
                field->sendMessage(VxNames::DragEnd);
            if (VxField* still = VxField::from(field.get()))
                still->endTextDrag();
            return;
        }
        VxField* still = VxField::from(field.get());
        if (still && status != VxExecStatus::Normal) {
            const VxScreenLock lock;
            // Moving inside one field is a single step, because pasting first would shift the
            // dragged range: five characters pasted at 2 push 5 to 10 up to 10 to 15. Any other
            // action inserts a copy.
            if (has(Vxdragaction, VxDragAction::Move))
                still->moveText(*dragged, index);
            else
                dropInto(*still, index);
        }
        m_dragEndSent = true;
        if (field)
            field->sendMessage(VxNames::DragEnd);
        if (VxField* after = VxField::from(field.get()))
            after->endTextDrag();
        return;
    }

    // Anything but Normal lets the engine paste, so a drop without a receiver counts as unhandled.
    VxExecStatus dropStatus = VxExecStatus::Error;
    if (const VxObjectHandle receiver = Vxdragtarget)
        dropStatus = receiver->sendMessage(VxNames::DragDrop);
    if (VxField* field = VxField::from(Vxdropfield.field.get())) {
        if (dropStatus != VxExecStatus::Normal)
            dropInto(*field, index);
        field->endTextDrag();
    }

    if (const VxObjectHandle source = Vxdragsource) {
        m_dragEndSent = true;
        const VxExecStatus status = source->sendMessage(VxNames::DragEnd);
        VxField* field = VxField::from(source.get());
        // The copy is already in the other field, so a move is completed by removing the original.
        // The action is read only now, after the handlers have run.
        if (field && dragged && status != VxExecStatus::Normal && Vxdragaction == VxDragAction::Move) {
            const VxScreenLock lock;
            (void)field->deleteRangeForMove(*dragged);
        }
        if (VxField* still = VxField::from(source.get()))
            still->endTextDrag();
    }
}

// Tries the active field, then the edited image, then the default stack. A field that does not
// take the paste lets the next be tried, but an image that cannot be read ends the attempt.
bool VxStackDispatcher::pasteClipboard(VxObject*& pasted, bool forced)
{
    pasted = nullptr;
    if (VxField* field = Vxactivefield.get()) {
        const VxObjectPin pin(*field);
        const VxScreenLock lock;
        if (field->pasteClipboard())
            return true;
    }
    VxClipboard& clipboard = Vxclipboard();
    if (VxImage* edited = Vxeditingimage.get(); edited && clipboard.hasImage()) {
        VxOwnedData data;
        if (!clipboard.copyAsImage(data))
            return false;
        const VxObjectPin pin(*edited);
        auto temporary = std::make_unique<VxImage>(*Vxtemplateimage);
        temporary->SetText(data);
        edited->pasteImage(*temporary);
        // Queued instead of destroyed here, so that code still running above does not lose it.
        VxDeletionPoolQueue(std::move(temporary));
        return true;
    }
    if (Vxdefaultstack == nullptr || (!forced && Vxdefaultstack->getEffectiveTool(*Vxdefaultstack) != VxTool::Pointer))
        return false;

    std::vector<std::unique_ptr<VxObject>> objects;
    if (!clipboard.lock()) {
        (void)clipboard.unlock();
        return false;
    }
    VxOwnedData data;
    // Objects win over an image when the clipboard has both.
    if (clipboard.hasObjects() && clipboard.copyAsObjects(data)) {
        objects = VxUnpickleObjects(data, *Vxdefaultstack);
    } else if (clipboard.hasImage() && clipboard.copyAsImage(data)) {
        auto image = std::make_unique<VxImage>(*Vxtemplateimage);
        image->SetText(data);
        objects.push_back(std::move(image));
    }
    (void)clipboard.unlock();
    if (objects.empty())
        return false;

    Vxselected.clear(false);
    Vxselected.setLocked(true);
    for (std::unique_ptr<VxObject>& made : objects) {
        VxObject& object = *made;
        const VxObjectHandle handle = &object;
        // Only the ownership moves, so the reference stays good. The object has no owner while it
        // pastes itself, and the pool keeps it alive meanwhile.
        VxObjectSetAside(std::move(made));
        object.paste();
        // The handle is null if pasting destroyed the object; the reference must not be used then.
        if (!handle)
            continue;
        // What found no place is set aside still.
        if (object.getOwner() != nullptr) {
            (void)object.resolveParentScript();
            pasted = &object;
        } else {
            object.scheduleDeletion();
        }
    }
    Vxselected.setLocked(false);
    // True even if none of the objects found a place, in which case pasted is still null.
    return true;
}
