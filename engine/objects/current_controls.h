// The controls that the user is working with, or last did.

#pragma once

#include "engine/objects/object_handle.h"

class VxField;
class VxImage;

inline VxHandleOf<VxField> Vxactivefield; // Has the keyboard focus, and the selection.
inline VxHandleOf<VxField> Vxclickfield;
inline VxHandleOf<VxField> Vxfoundfield;
inline VxHandleOf<VxImage> Vxeditingimage;
