// What the mouse, the last click, the modifier keys, the selection and the moving objects are now.

#pragma once

#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>
#include <optional>

class VxExecutionContext;

void VxInterfaceEvalClickH(VxExecutionContext& context, int32_t& x);
void VxInterfaceEvalClickV(VxExecutionContext& context, int32_t& y);
void VxInterfaceEvalClickLoc(VxExecutionContext& context, VxOwnedString& location);
void VxInterfaceEvalClickStack(VxExecutionContext& context, VxOwnedString& name);

// In the coordinates of the default stack.
void VxInterfaceEvalMouseH(VxExecutionContext& context, int32_t& x);
void VxInterfaceEvalMouseV(VxExecutionContext& context, int32_t& y);
void VxInterfaceEvalMouseLoc(VxExecutionContext& context, VxOwnedString& location);
void VxInterfaceEvalMouseStack(VxExecutionContext& context, VxOwnedString& name);
void VxInterfaceEvalMouseControl(VxExecutionContext& context, VxOwnedString& control);
// "down" or "up". Button 0 stands for the first.
void VxInterfaceEvalMouse(VxExecutionContext& context, std::optional<uint32_t> button, VxOwnedString& state);
void VxInterfaceEvalMouseClick(VxExecutionContext& context, bool& clicked);

void VxInterfaceEvalShiftKey(VxExecutionContext& context, VxOwnedString& state);
void VxInterfaceEvalCommandKey(VxExecutionContext& context, VxOwnedString& state);
void VxInterfaceEvalOptionKey(VxExecutionContext& context, VxOwnedString& state);
void VxInterfaceEvalControlKey(VxExecutionContext& context, VxOwnedString& state);
void VxInterfaceEvalCapsLockKey(VxExecutionContext& context, VxOwnedString& state);

// Left, top, right and bottom of the first display, or with `plural` of each display on a line of its own. The working
// rectangle leaves out what the desktop keeps for itself.
void VxInterfaceEvalScreenRect(VxExecutionContext& context, bool working, bool plural, bool effective,
                               VxOwnedString& rects);
void VxInterfaceEvalScreenLoc(VxExecutionContext& context, VxOwnedString& location);
void VxInterfaceEvalScreenDepth(VxExecutionContext& context, uint32_t& depth);
void VxInterfaceEvalScreenColors(VxExecutionContext& context, double& colors);
void VxInterfaceEvalScreenName(VxExecutionContext& context, VxOwnedString& name);

// "field 3" or "image 2", as the object's number among its kind; "card field 3" in a stack with HyperCard addressing.
void VxInterfaceEvalClickField(VxExecutionContext& context, VxOwnedString& field);
void VxInterfaceEvalSelectedField(VxExecutionContext& context, VxOwnedString& field);
void VxInterfaceEvalFoundField(VxExecutionContext& context, VxOwnedString& field);
// Every colour name that the engine knows, one a line.
void VxInterfaceEvalColorNames(VxExecutionContext& context, VxOwnedString& names);
void VxInterfaceEvalSelectedImage(VxExecutionContext& context, VxOwnedString& image);

void VxInterfaceEvalSelectedObject(VxExecutionContext& context, VxOwnedString& ids);
void VxInterfaceEvalFocusedObject(VxExecutionContext& context, VxOwnedString& id);
void VxInterfaceEvalMovingControls(VxExecutionContext& context, VxOwnedString& ids);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceEvalCapsLockKey, "Interface.CapsLockKey");
VX_EXEC_METHOD(VxInterfaceEvalClickField, "Interface.ClickField");
VX_EXEC_METHOD(VxInterfaceEvalClickH, "Interface.ClickH");
VX_EXEC_METHOD(VxInterfaceEvalClickLoc, "Interface.ClickLoc");
VX_EXEC_METHOD(VxInterfaceEvalClickStack, "Interface.ClickStack");
VX_EXEC_METHOD(VxInterfaceEvalClickV, "Interface.ClickV");
VX_EXEC_METHOD(VxInterfaceEvalColorNames, "Interface.ColorNames");
VX_EXEC_METHOD(VxInterfaceEvalCommandKey, "Interface.CommandKey");
VX_EXEC_METHOD(VxInterfaceEvalControlKey, "Interface.ControlKey");
VX_EXEC_METHOD(VxInterfaceEvalFocusedObject, "Interface.FocusedObject");
VX_EXEC_METHOD(VxInterfaceEvalFoundField, "Interface.FoundField");
VX_EXEC_METHOD(VxInterfaceEvalMouse, "Interface.Mouse");
VX_EXEC_METHOD(VxInterfaceEvalMouseClick, "Interface.MouseClick");
VX_EXEC_METHOD(VxInterfaceEvalMouseControl, "Interface.MouseControl");
VX_EXEC_METHOD(VxInterfaceEvalMouseH, "Interface.MouseH");
VX_EXEC_METHOD(VxInterfaceEvalMouseLoc, "Interface.MouseLoc");
VX_EXEC_METHOD(VxInterfaceEvalMouseStack, "Interface.MouseStack");
VX_EXEC_METHOD(VxInterfaceEvalMouseV, "Interface.MouseV");
VX_EXEC_METHOD(VxInterfaceEvalMovingControls, "Interface.MovingControls");
VX_EXEC_METHOD(VxInterfaceEvalOptionKey, "Interface.OptionKey");
VX_EXEC_METHOD(VxInterfaceEvalScreenColors, "Interface.ScreenColors");
VX_EXEC_METHOD(VxInterfaceEvalScreenDepth, "Interface.ScreenDepth");
VX_EXEC_METHOD(VxInterfaceEvalScreenLoc, "Interface.ScreenLoc");
VX_EXEC_METHOD(VxInterfaceEvalScreenName, "Interface.ScreenName");
VX_EXEC_METHOD(VxInterfaceEvalScreenRect, "Interface.ScreenRect");
VX_EXEC_METHOD(VxInterfaceEvalSelectedField, "Interface.SelectedField");
VX_EXEC_METHOD(VxInterfaceEvalSelectedImage, "Interface.SelectedImage");
VX_EXEC_METHOD(VxInterfaceEvalSelectedObject, "Interface.SelectedObject");
VX_EXEC_METHOD(VxInterfaceEvalShiftKey, "Interface.ShiftKey");
