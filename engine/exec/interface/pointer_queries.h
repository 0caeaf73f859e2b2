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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalCapsLockKey>{"Interface.CapsLockKey",
                                                                            VxExecArityOf(&VxInterfaceEvalCapsLockKey)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalClickField>{"Interface.ClickField",
                                                                           VxExecArityOf(&VxInterfaceEvalClickField)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalClickH>{"Interface.ClickH",
                                                                       VxExecArityOf(&VxInterfaceEvalClickH)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalClickLoc>{"Interface.ClickLoc",
                                                                         VxExecArityOf(&VxInterfaceEvalClickLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalClickStack>{"Interface.ClickStack",
                                                                           VxExecArityOf(&VxInterfaceEvalClickStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalClickV>{"Interface.ClickV",
                                                                       VxExecArityOf(&VxInterfaceEvalClickV)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalColorNames>{"Interface.ColorNames",
                                                                           VxExecArityOf(&VxInterfaceEvalColorNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalCommandKey>{"Interface.CommandKey",
                                                                           VxExecArityOf(&VxInterfaceEvalCommandKey)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalControlKey>{"Interface.ControlKey",
                                                                           VxExecArityOf(&VxInterfaceEvalControlKey)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalFocusedObject>{
    "Interface.FocusedObject", VxExecArityOf(&VxInterfaceEvalFocusedObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalFoundField>{"Interface.FoundField",
                                                                           VxExecArityOf(&VxInterfaceEvalFoundField)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouse>{"Interface.Mouse",
                                                                      VxExecArityOf(&VxInterfaceEvalMouse)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseClick>{"Interface.MouseClick",
                                                                           VxExecArityOf(&VxInterfaceEvalMouseClick)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseControl>{
    "Interface.MouseControl", VxExecArityOf(&VxInterfaceEvalMouseControl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseH>{"Interface.MouseH",
                                                                       VxExecArityOf(&VxInterfaceEvalMouseH)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseLoc>{"Interface.MouseLoc",
                                                                         VxExecArityOf(&VxInterfaceEvalMouseLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseStack>{"Interface.MouseStack",
                                                                           VxExecArityOf(&VxInterfaceEvalMouseStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseV>{"Interface.MouseV",
                                                                       VxExecArityOf(&VxInterfaceEvalMouseV)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMovingControls>{
    "Interface.MovingControls", VxExecArityOf(&VxInterfaceEvalMovingControls)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalOptionKey>{"Interface.OptionKey",
                                                                          VxExecArityOf(&VxInterfaceEvalOptionKey)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalScreenColors>{
    "Interface.ScreenColors", VxExecArityOf(&VxInterfaceEvalScreenColors)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalScreenDepth>{"Interface.ScreenDepth",
                                                                            VxExecArityOf(&VxInterfaceEvalScreenDepth)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalScreenLoc>{"Interface.ScreenLoc",
                                                                          VxExecArityOf(&VxInterfaceEvalScreenLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalScreenName>{"Interface.ScreenName",
                                                                           VxExecArityOf(&VxInterfaceEvalScreenName)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalScreenRect>{"Interface.ScreenRect",
                                                                           VxExecArityOf(&VxInterfaceEvalScreenRect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalSelectedField>{
    "Interface.SelectedField", VxExecArityOf(&VxInterfaceEvalSelectedField)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalSelectedImage>{
    "Interface.SelectedImage", VxExecArityOf(&VxInterfaceEvalSelectedImage)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalSelectedObject>{
    "Interface.SelectedObject", VxExecArityOf(&VxInterfaceEvalSelectedObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalShiftKey>{"Interface.ShiftKey",
                                                                         VxExecArityOf(&VxInterfaceEvalShiftKey)};
