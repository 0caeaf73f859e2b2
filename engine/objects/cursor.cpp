/*
 * Records whether the engine is busy and has a stack reset its cursor to match.
 */
#include "engine/objects/cursor.h"

#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

namespace {

void showBusy(bool isBusy, VxStack* stack, bool force)
{
    // A request made while locked is dropped, not postponed: the busy flag keeps its old value
    // after unlocking.
    if (Vxlockcursor)
        return;
    Vxbusycursor = isBusy;
    VxCursorRefresh(stack, force);
}

} // namespace

void VxCursorRefresh(VxStack* stack, bool force)
{
    if (!stack)
        stack = Vxmousestack ? Vxmousestack : Vxdefaultstack;
    if (stack)
        stack->resetCursor(force);
}

void VxCursorSetBusy(VxStack* stack, bool force)
{
    showBusy(true, stack, force);
}

void VxCursorClearBusy(VxStack* stack, bool force)
{
    showBusy(false, stack, force);
}
