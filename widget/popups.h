// Widgets and menus that a module shows in a window of their own, waiting until they close. Popups nest.

#pragma once

#include <span>

#include "engine/core/util/geometry.h"
#include "foundation/value.h"
#include "vm/builtin_function.h"

// The location is in card coordinates of the stack under the mouse. Gives the result that the popped-up widget left,
// null unless it left one; false, with an error pending, when the popup could not open.
[[nodiscard]] bool VxWidgetPopupAtLocation(VxNameRef kind, VxPoint location, VxArrayRef properties,
                                           VxOwnedValue& result);

extern const std::span<const VxBuiltinFunction> kVxWidgetPopupFunctions;
