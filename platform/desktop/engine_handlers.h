// What the engine does when something has happened on the desktop. Each acts at once, on the window's stack; a window
// that no stack owns is ignored. The caller keeps the window alive. Keys and text are in key_handlers.h.

#pragma once

#include "engine/core/util/geometry.h"
#include "graphics/handles.h"

#include <vector>

class VxPlatformSurface;
class VxPlatformWindow;

struct VxWindowSize {
    uint16_t width, height;
};

void VxEngineHandleApplicationSuspend();
void VxEngineHandleApplicationResume();
void VxEngineHandleScreenParametersChanged();

void VxEngineHandleWindowCloseRequest(VxPlatformWindow& window);
// The window could not be shown as a sheet.
void VxEngineHandleWindowCancel(VxPlatformWindow& window);
void VxEngineHandleWindowPopupCancel(VxPlatformWindow& window);
// Whether a press in the window goes to the button whose menu is open there, rather than cancelling the popups.
bool VxEngineHandlesPressWithMenuOpen(VxPlatformWindow& window);
void VxEngineHandleWindowReshape(VxPlatformWindow& window);
VxWindowSize VxEngineHandleWindowConstrain(VxPlatformWindow& window, VxWindowSize size);
void VxEngineHandleWindowRedraw(VxPlatformWindow& window, VxPlatformSurface& surface, VxGRegionRef region);
void VxEngineHandleWindowIconify(VxPlatformWindow& window);
void VxEngineHandleWindowUniconify(VxPlatformWindow& window);
void VxEngineHandleWindowFocus(VxPlatformWindow& window);
void VxEngineHandleWindowUnfocus(VxPlatformWindow& window);
// The native view of the control with this id has taken the keyboard; for 0, the window's own content has.
void VxEngineHandleViewFocusSwitched(VxPlatformWindow& window, uint32_t viewId);

// Buttons count from 0, and so do the clicks of a sequence. Points are in the window.
void VxEngineHandleModifiersChanged(uint16_t modifiers);
void VxEngineHandleMouseEnter(VxPlatformWindow& window);
void VxEngineHandleMouseLeave(VxPlatformWindow& window);
void VxEngineHandleMouseMove(VxPlatformWindow& window, VxPoint point);
void VxEngineHandleMouseDown(VxPlatformWindow& window, uint32_t button, uint32_t count);
void VxEngineHandleMouseUp(VxPlatformWindow& window, uint32_t button, uint32_t count);
// Released outside the window.
void VxEngineHandleMouseRelease(VxPlatformWindow& window, uint32_t button, bool silently);
void VxEngineHandleMouseDrag(VxPlatformWindow& window);
// Each step is -1, 0 or 1.
void VxEngineHandleMouseScroll(VxPlatformWindow& window, int32_t horizontal, int32_t vertical);

// The user began to go through the menus of the bar, at the menu of this item; or chose the item at the end of the
// path of positions, from the bar down.
void VxEngineHandleMenubarOpened(uint32_t index);
void VxEngineHandleMenubarChosen(const std::vector<uint32_t>& path);

// A drag over a window, from this program or another. Each answers what a drop would do, as VxDragActions bits.
uint32_t VxEngineHandleDragEnter(VxPlatformWindow& window);
uint32_t VxEngineHandleDragMove(VxPlatformWindow& window, VxPoint point);
void VxEngineHandleDragLeave(VxPlatformWindow& window);
// None when the drop was refused.
uint32_t VxEngineHandleDragDrop(VxPlatformWindow& window);
// Players report through platform/media/player_callbacks.h.
// Sounds report their end through platform/media/platform_sound.h.
