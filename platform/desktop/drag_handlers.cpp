// The engine's side of a drag over one of its windows. The answers are the window system's actions.

#include "engine/objects/dispatcher.h"
#include "platform/backend.h"
#include "platform/desktop/engine_handlers.h"

namespace {

uint32_t platformActionOf(VxDragAction action)
{
    switch (action) {
    case VxDragAction::Move: return VxDragActions::Move;
    case VxDragAction::Copy: return VxDragActions::Copy;
    case VxDragAction::Link: return VxDragActions::Link;
    default: return 0;
    }
}

} // namespace

uint32_t VxEngineHandleDragEnter(VxPlatformWindow& window)
{
    Vxdispatcher->dragEnter(&window);
    return platformActionOf(Vxdragaction);
}

uint32_t VxEngineHandleDragMove(VxPlatformWindow& window, VxPoint point)
{
    return platformActionOf(Vxdispatcher->dragMove(&window, point));
}

void VxEngineHandleDragLeave(VxPlatformWindow& window)
{
    Vxdispatcher->dragLeave(&window);
}

uint32_t VxEngineHandleDragDrop(VxPlatformWindow&)
{
    return platformActionOf(Vxdispatcher->dragDrop());
}
