// Acting as the user would: clicking, dragging and typing into the default stack, moving objects along paths,
// beeping, moving the focus and letting a control follow the mouse.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/function_id.h"
#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>
#include <span>

class VxControl;
class VxExecutionContext;
class VxObject;

namespace VxExecErrors {
constexpr VxExecError ClickButtonNumber{99};
constexpr VxExecError DragButtonNumber{172};
constexpr VxExecError FocusNoControl{213};
} // namespace VxExecErrors

// The button numbers count from 1. Locations are in the coordinates of the default stack.
void VxInterfaceExecClickCmd(VxExecutionContext& context, uint32_t button, VxPoint location, uint16_t modifiers);
void VxInterfaceExecDrag(VxExecutionContext& context, uint32_t button, VxPoint start, VxPoint end, uint16_t modifiers);
void VxInterfaceExecType(VxExecutionContext& context, VxStringRef text, uint16_t modifiers);

// The unit is Ticks, Seconds or Milliseconds. Without dispatching, a waited move lets no event through meanwhile.
void VxInterfaceExecMoveObjectBetween(VxExecutionContext& context, VxObject& object, VxPoint start, VxPoint end,
                                      double duration, VxFunctionId unit, bool wait, bool dispatch);
// A single point is where the centre goes, or with `relative` how far it goes.
void VxInterfaceExecMoveObjectAlong(VxExecutionContext& context, VxObject& object, std::span<const VxPoint> points,
                                    bool relative, double duration, VxFunctionId unit, bool wait, bool dispatch);
void VxInterfaceExecStopMovingObject(VxExecutionContext& context, VxObject& object);

void VxInterfaceExecBeep(VxExecutionContext& context, uint32_t count);
void VxInterfaceExecFocusOn(VxExecutionContext& context, VxObject& object);
void VxInterfaceExecFocusOnNothing(VxExecutionContext& context);
void VxInterfaceExecGrab(VxExecutionContext& context, VxControl& control);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecBeep, "Interface.Beep");
VX_EXEC_METHOD(VxInterfaceExecClickCmd, "Interface.ClickCmd");
VX_EXEC_METHOD(VxInterfaceExecDrag, "Interface.Drag");
VX_EXEC_METHOD(VxInterfaceExecFocusOn, "Interface.FocusOn");
VX_EXEC_METHOD(VxInterfaceExecFocusOnNothing, "Interface.FocusOnNothing");
VX_EXEC_METHOD(VxInterfaceExecGrab, "Interface.Grab");
VX_EXEC_METHOD(VxInterfaceExecMoveObjectAlong, "Interface.MoveObjectAlong");
VX_EXEC_METHOD(VxInterfaceExecMoveObjectBetween, "Interface.MoveObjectBetween");
VX_EXEC_METHOD(VxInterfaceExecStopMovingObject, "Interface.StopMovingObject");
VX_EXEC_METHOD(VxInterfaceExecType, "Interface.Type");
