// The desktop device's mouse and keyboard.

#include "engine/core/engine_state.h"
#include "engine/core/input_state.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "platform/desktop/desktop_device.h"
#include "platform/input/backend_link.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_tracking.h"
#include "platform/windows/platform_window.h"

namespace {

VxPlatformWindow* windowOfActiveField()
{
    const VxObject* field = Vxactivefield.VxObjectHandle::get();
    return field ? field->getStackWindow() : nullptr;
}

// Kinds without a case of their own give 0, an empty mask, so a flush for them names no events.
uint32_t flushKindsOf(VxEventKind kind)
{
    switch (kind) {
    case VxEventKind::All: return VxFlushKinds::All;
    case VxEventKind::MouseDown: return VxFlushKinds::MouseDown;
    case VxEventKind::MouseUp: return VxFlushKinds::MouseUp;
    case VxEventKind::KeyDown: return VxFlushKinds::KeyDown;
    case VxEventKind::KeyUp: return VxFlushKinds::KeyUp;
    default: return 0;
    }
}

} // namespace

// An abort already noted in Vxabortscript answers first and leaves a waiting key press untaken.
// Otherwise the press is used up here, whether or not it is allowed to abort.
bool VxDesktopScreenDevice::pollAbortKey()
{
    if (Vxabortscript)
        return true;
    if (!m_abortKey || !m_abortKey->takePress())
        return false;
    if (Vxallowinterrupts && !(Vxdefaultstack && Vxdefaultstack->getFlag(VxStackFlags::CantAbort)))
        return true;
    // With interrupts disallowed, or a default stack that has CantAbort, the press is only
    // recorded in Vxinterrupt and the answer stays false.
    Vxinterrupt = true;
    return false;
}

VxPoint VxDesktopScreenDevice::getMousePosition()
{
    return VxPointFrom(Vxbackend->getPointer().position);
}

void VxDesktopScreenDevice::setMousePosition(VxPoint screenPoint)
{
    Vxbackend->warpPointer({screenPoint.x, screenPoint.y});
}

void VxDesktopScreenDevice::grabPointer(VxPlatformWindow* window)
{
    if (window)
        VxPlatformGrabPointer(*window);
}

void VxDesktopScreenDevice::ungrabPointer()
{
    VxPlatformUngrabPointer();
}

bool VxDesktopScreenDevice::getMouseButtonState(uint16_t button)
{
    // Button 0 asks about any button. The others count from 1: for button 3 and a mask of 4, 4 >>
    // 2 & 1 gives 1. The bound is tested first because shifting a 32-bit value by 32 or more is
    // undefined, so button 33 answers false.
    const uint32_t buttons = Vxbackend->getPointer().buttons;
    return button == 0 ? buttons != 0
                       : button <= std::numeric_limits<uint32_t>::digits && (buttons >> (button - 1) & 1);
}

bool VxDesktopScreenDevice::getMouseClick(uint16_t button)
{
    VxPlatformPollEvents();
    const std::optional<VxBackendPoint> click = Vxinputqueue.takeClick(button);
    if (!click)
        return false;
    // The queued click is a screen position. It becomes a window position when Vxmousestack has a
    // window, and is stored unmapped otherwise.
    const VxPlatformWindow* window = Vxmousestack ? Vxmousestack->getWindow() : nullptr;
    const VxPoint point = VxPointFrom(*click);
    setClickLoc({Vxmousestack, window ? window->mapPointFromScreenToWindow(point) : point});
    return true;
}

bool VxDesktopScreenDevice::hasMouseReleaseWaiting(uint16_t button)
{
    VxPlatformPollEvents();
    return Vxinputqueue.hasRelease(button);
}

bool VxDesktopScreenDevice::lastClickWasDouble()
{
    return VxPlatformLastClickWasDouble();
}

uint16_t VxDesktopScreenDevice::queryModifiers()
{
    // While a click is in progress the stored state answers in place of the live one.
    return isClickInProgress ? Vxmodifierstate : VxPlatformMapModifierFlags(Vxbackend->getPointer().modifiers);
}

std::vector<uint32_t> VxDesktopScreenDevice::listKeysDown()
{
    return Vxbackend->getKeysDown();
}

void VxDesktopScreenDevice::flushEvents(VxEventKind kind)
{
    VxPlatformPollEvents();
    Vxinputqueue.flush(flushKindsOf(kind));
}

void VxDesktopScreenDevice::resetTextInput(VxPlatformWindow*)
{
    // The window passed in is ignored: the one holding the active field is reset, and with no
    // active field nothing happens.
    if (VxPlatformWindow* window = windowOfActiveField())
        window->resetTextInput();
}

void VxDesktopScreenDevice::setTextInputActive(bool isActive)
{
    if (VxPlatformWindow* window = windowOfActiveField())
        window->configureTextInput(isActive);
}
