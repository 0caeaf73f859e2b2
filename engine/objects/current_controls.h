// Where the user is working: the stacks that have the mouse, the last click and the keyboard, the control under the
// mouse, the controls that hold the selection and the painting, and the caret.
//
// The dispatcher owns this state and forgets it with the objects. A stack pointer here never names a destroyed stack,
// since its destructor clears it; the handles read null once their objects are deleted. The engine's names of the
// single values are references into it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/util/geometry.h"

class VxControl;
class VxField;
class VxImage;
class VxStack;

// The one caret of the engine, in window coordinates: the upper and the lower part of a caret that is split where
// directions meet, or the frame around the focused line of a list.
struct VxCaretState {
    VxHandleOf<VxField> field;
    bool visible = false;
    VxRectangle rects[2]{};
    int32_t goalX = 0; // What moves up and down aim at, from the paragraph's origin.
};

struct VxFocusState {
    VxStack* mouseStack = nullptr;
    VxStack* clickStack = nullptr;
    VxStack* focusedStack = nullptr;
    VxHandleOf<VxControl> mouseControl;
    VxHandleOf<VxField> activeField; // Has the keyboard focus, and the selection.
    VxHandleOf<VxField> clickField;
    VxHandleOf<VxField> foundField;
    VxHandleOf<VxImage> editingImage;
    VxCaretState caret;
};

extern VxFocusState Vxfocus; // Defined in the file of this stem, which alone registers its destructor.

inline constexpr VxStack*& Vxmousestack = Vxfocus.mouseStack;
inline constexpr VxStack*& Vxclickstack = Vxfocus.clickStack;
inline constexpr VxStack*& Vxfocusedstack = Vxfocus.focusedStack;
inline constexpr VxHandleOf<VxControl>& Vxmousecontrol = Vxfocus.mouseControl;
inline constexpr VxHandleOf<VxField>& Vxactivefield = Vxfocus.activeField;
inline constexpr VxHandleOf<VxField>& Vxclickfield = Vxfocus.clickField;
inline constexpr VxHandleOf<VxField>& Vxfoundfield = Vxfocus.foundField;
inline constexpr VxHandleOf<VxImage>& Vxeditingimage = Vxfocus.editingImage;
inline constexpr VxCaretState& Vxcaret = Vxfocus.caret;
