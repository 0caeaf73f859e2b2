// What follows from the engine being a standalone runtime, as against a development environment or a server.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <optional>

class VxPlatformWindow;
class VxStack;

// "command line", "helper application" or "standalone application".
VxNameRef VxModeGetEnvironment();

// The application's main stack cannot be saved. A refusal leaves its reason in the result.
[[nodiscard]] bool VxModeCheckSaveStack(const VxStack& stack);

// The window that owns the page-setup and printer dialogs, if there is one.
VxPlatformWindow* VxModeGetDialogParentWindow();

// Places the input method's window at a point, or else at the stack's window.
void VxModeSetInputMethodPosition(VxStack& stack, std::optional<VxPoint> point);
