// The settings of the paint tools, beyond the plain ones of core/settings/paint.h.

#pragma once

#include "engine/exec/method_info.h"

#include <memory>

class VxPattern;

// While one is held, the tool paints with it instead of its colour.
extern std::shared_ptr<VxPattern> Vxloadedpenpattern;
extern std::shared_ptr<VxPattern> Vxloadedbrushpattern;

// "Reset paint". Its settings are not those that the engine starts with.
void VxGraphicsExecResetPaint();

// It needs no context, and its arity is written out.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsExecResetPaint>{"Graphics.ResetPaint", 0};
