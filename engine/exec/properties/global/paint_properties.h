// The settings of the paint tools, beyond the plain ones of core/settings/paint.h and the patterns that
// images/image_state.h holds.

#pragma once

#include "engine/exec/method_info.h"

// "Reset paint". Its settings are not those that the engine starts with.
void VxGraphicsExecResetPaint();

// It needs no context, and its arity is written out.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsExecResetPaint>{"Graphics.ResetPaint", 0};
