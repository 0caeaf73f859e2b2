// Where the window of a menu or a drawer goes, in relation to the rectangle that it belongs to.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/placement.h"
#include "engine/objects/stack/stack_types.h"

// The edge is RightOf, AlignTop for the top or Middle for the bottom; any other value means the left.
VxRectangle VxPlaceDrawer(VxRectangle drawer, const VxRectangle& parent, VxPlacement edge);

// Below the reference, or above it when it only fits there.
VxRectangle VxPlacePulldown(VxRectangle menu, const VxRectangle& reference, const VxRectangle& workArea);

// Moves, shortens or flips a menu that has been placed, so that it keeps a margin to the edges of the work area.
VxRectangle VxFitMenuOnScreen(VxRectangle menu, VxStackMode mode, const VxRectangle& reference,
                              const VxRectangle& workArea);
