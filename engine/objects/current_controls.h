// Where the user is working: the stacks that have the mouse, the last click and the keyboard, the control under the
// mouse, and the controls that hold the selection and the painting.
//
// The dispatcher owns this state and forgets it with the objects. A stack pointer here never names a destroyed stack,
// since its destructor clears it; the handles read null once their objects are deleted. The engine's names of the
// single values are references into it.

#pragma once

#include "engine/objects/object_handle.h"

class VxControl;
class VxField;
class VxImage;
class VxStack;

struct VxFocusState {
    VxStack* mouseStack = nullptr;
    VxStack* clickStack = nullptr;
    VxStack* focusedStack = nullptr;
    VxHandleOf<VxControl> mouseControl;
    VxHandleOf<VxField> activeField; // Has the keyboard focus, and the selection.
    VxHandleOf<VxField> clickField;
    VxHandleOf<VxField> foundField;
    VxHandleOf<VxImage> editingImage;
};

inline constinit VxFocusState Vxfocus;

inline constexpr VxStack*& Vxmousestack = Vxfocus.mouseStack;
inline constexpr VxStack*& Vxclickstack = Vxfocus.clickStack;
inline constexpr VxStack*& Vxfocusedstack = Vxfocus.focusedStack;
inline constexpr VxHandleOf<VxControl>& Vxmousecontrol = Vxfocus.mouseControl;
inline constexpr VxHandleOf<VxField>& Vxactivefield = Vxfocus.activeField;
inline constexpr VxHandleOf<VxField>& Vxclickfield = Vxfocus.clickField;
inline constexpr VxHandleOf<VxField>& Vxfoundfield = Vxfocus.foundField;
inline constexpr VxHandleOf<VxImage>& Vxeditingimage = Vxfocus.editingImage;
