// The engine's side of a drag over one of its windows. The answers are the window system's actions.

#include "engine/objects/dispatcher.h"
#include "platform/backend.h"
#include "platform/desktop/drag_actions.h"
#include "platform/desktop/engine_handlers.h"

namespace {

uint32_t platformActionOf(VxDragAction action)
{
    return VxPlatformDragActionsOf(static_cast<uint32_t>(action));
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
