// Arcs of an ellipse at any rotation, as cubic curves. Angles are radians, and the arithmetic is in single precision:
// modules can print the resulting points.

#pragma once

#include "graphics/kit/outline.h"

constexpr float kVxGFullTurn = 6.2831855f;

struct VxGEllipse {
    VxGPoint center;
    VxGSize radii;
    float rotation = 0;
};

// How the outline gets to the start of an arc.
enum class VxGLeadIn { None, Move, Line };

// One curve, for a sweep of at most a quarter turn.
void VxGPathAppendArcPiece(VxGOutline& outline, const VxGEllipse& ellipse, float start, float sweep, VxGLeadIn leadIn);
// As many pieces as it takes, for one turn at most. A sweep that is 0 or not finite adds nothing.
void VxGPathAppendArc(VxGOutline& outline, const VxGEllipse& ellipse, float start, float sweep, VxGLeadIn leadIn);
