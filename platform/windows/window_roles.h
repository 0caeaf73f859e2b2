// How windows bear on each other: dialogs and sheets shut others out, popups close at a click elsewhere, palettes hide
// with the application, and the backdrop stays behind everything.

#pragma once

#include "engine/core/util/geometry.h"

class VxPlatformWindow;

// Sessions nest. One that ends before those inside it keeps its window on the screen until they have ended too.
void VxPlatformBeginModalSession(VxPlatformWindow& window);
void VxPlatformEndModalSession(VxPlatformWindow& window);
bool VxPlatformHasModalSession(const VxPlatformWindow& window);

// False when the parent has a sheet already.
[[nodiscard]] bool VxPlatformBeginSheet(VxPlatformWindow& sheet, VxPlatformWindow& parent);
void VxPlatformEndSheet(VxPlatformWindow& sheet);

// The window that a dialog or a sheet stays above.
VxPlatformWindow* VxPlatformGetOwnerWindow(const VxPlatformWindow& window);
// The window itself, or the dialog or sheet that shuts it out.
VxPlatformWindow& VxPlatformGetInputWindow(VxPlatformWindow& window);

// The window whose content shows at a point of the screen.
VxPlatformWindow* VxPlatformGetWindowAtPoint(VxPoint point);
VxPlatformWindow* VxPlatformGetWindowWithId(uint32_t number);

// Answers whether there were any.
bool VxPlatformCancelPopups();

// Palettes stay when no other window would be left by which to come back to the application.
void VxPlatformHidePalettes(bool hide);
bool VxPlatformPalettesAreHidden();

// Null for none.
void VxPlatformSetBackdropWindow(VxPlatformWindow* window);
void VxPlatformSyncBackdrop();

// Lets go of every window that has a role.
void VxPlatformForgetWindowRoles();
