// Drag and drop, and pasting, as far as they go through the dispatcher.

#include "engine/kernel/global_names.h"
#include "engine/kernel/input_state.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"

void VxStackDispatcher::resetDrag()
{
    Vxallowabledragactions = static_cast<uint32_t>(VxDragAction::Copy);
    Vxdragaction = VxDragAction::None;
    // TODO(#12): forget the drag image and its offset, and clear the drag board.
}

void VxStackDispatcher::dragStart(VxPlatformWindow* window)
{
    VxStack* stack = findStackForWindow(window);
    if (stack == nullptr || m_isDragSource)
        return;
    const VxObjectPin pin(*stack);
    m_dragEndSent = false;
    stack->startDrag();
    // TODO(#12): when "dragStart" has filled the drag board, become the drag source, take the mouse from the source
    // object, run the platform's drag and finish it for the source. Clear the board in either case.
    Vxdragsource.reset();
    Vxdragtarget.reset();
    m_isDragSource = false;
}

void VxStackDispatcher::dragEnter(VxPlatformWindow* window)
{
    const VxHandleOf<VxStack> stack = findStackForWindow(window);
    m_isDragTarget = true;
    m_lastDragMove.reset();
    // TODO(#12): the drag board takes the platform's data.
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
    const std::pair move(point, Vxmodifierstate);
    if (std::exchange(m_lastDragMove, move) != move) {
        const VxObjectPin pin(*stack);
        stack->mouseMove(point.x, point.y);
    }
    return Vxdragaction;
}

void VxStackDispatcher::dragLeave(VxPlatformWindow* window)
{
    if (VxStack* stack = findStackForWindow(window); stack && stack == Vxmousestack) {
        const VxObjectPin pin(*stack);
        stack->mouseLeave();
        Vxmousestack = nullptr;
    }
    // TODO(#12): release the drag board.
    m_isDragTarget = false;
}

VxDragAction VxStackDispatcher::dragDrop()
{
    if (Vxdragaction != VxDragAction::None)
        finishDrag(false);
    Vxmousestack = nullptr;
    // TODO(#12): clear the drag board.
    m_isDragTarget = false;
    return Vxdragaction;
}

// TODO(#12): when no handler takes the messages, fields move or copy the dragged text themselves.
void VxStackDispatcher::finishDrag(bool sourceOnly)
{
    const bool isDropped = Vxdragtarget && Vxdragaction != VxDragAction::None;
    if (isDropped && sourceOnly)
        return;
    if (isDropped)
        Vxdragtarget->sendMessage(VxNames::DragDrop);
    if (Vxdragsource && !std::exchange(m_dragEndSent, true))
        Vxdragsource->sendMessage(VxNames::DragEnd);
}

bool VxStackDispatcher::pasteClipboard(VxObject*& pasted, bool)
{
    // TODO(#12): paste text, an image or objects from the clipboard.
    pasted = nullptr;
    return false;
}
