#include "engine/core/defined_above/screen_device.h"

#include "engine/controls/button/button.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/util/color_text.h"
#include "engine/drawing/defined_above/print_service.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/backend.h"
#include "platform/object_moves.h"
#include "platform/pending_messages.h"
#include "platform/print_service.h"
#include "platform/runloop_actions.h"

#include <algorithm>

std::unique_ptr<VxScreenDevice> Vxscreen;

namespace {

VxWindowLocation locationIn(VxStack* stack, VxPoint point)
{
    return {stack, stack ? stack->stackToWindow(point) : point};
}

VxPoint stackPointOf(VxWindowLocation location)
{
    return location.stack ? location.stack->windowToStack(location.point) : location.point;
}

int64_t overlapArea(const VxRectangle& first, const VxRectangle& second)
{
    const VxRectangle overlap = VxUtilRectIntersect(first, second);
    return int64_t{overlap.width} * overlap.height;
}

int64_t squaredDistanceOfCentres(const VxRectangle& first, const VxRectangle& second)
{
    const int64_t dx = (first.x + first.width / 2) - (second.x + second.width / 2);
    const int64_t dy = (first.y + first.height / 2) - (second.y + second.height / 2);
    return dx * dx + dy * dy;
}

} // namespace

VxScreenDevice::VxScreenDevice()
    : m_pendingMessages(std::make_unique<VxPendingMessageQueue>()),
      m_runloopActions(std::make_unique<VxRunloopActions>()),
      m_moves(std::make_unique<VxObjectMoves>())
{}

VxScreenDevice::~VxScreenDevice() = default;

bool VxScreenDevice::getLockMoves() const
{
    return m_moves->isLocked();
}

void VxScreenDevice::setLockMoves(bool locked)
{
    // Every message sets it back, and the clock matters only when it changes.
    if (locked != m_moves->isLocked())
        m_moves->setLocked(locked, VxSystemGetCurrentTime());
}

VxNameRef VxScreenDevice::getDisplayName() const
{
    return kVxEmptyName;
}

VxNameRef VxScreenDevice::getVendorName() const
{
    return kVxEmptyName;
}

std::span<const VxDisplay> VxScreenDevice::getDisplays()
{
    if (m_displays.empty())
        refreshDisplays();
    return m_displays;
}

const VxDisplay* VxScreenDevice::getNearestDisplay(const VxRectangle& rect)
{
    const auto displays = getDisplays();
    const auto remoteness = [&](const VxDisplay& display) {
        const int64_t overlap = overlapArea(rect, display.workArea);
        return overlap > 0 ? -overlap : squaredDistanceOfCentres(rect, display.workArea);
    };
    return displays.empty() ? nullptr : &*std::ranges::min_element(displays, {}, remoteness);
}

float VxScreenDevice::getMaxPixelScale()
{
    const auto displays = getDisplays();
    return displays.empty() ? 1 : std::ranges::max(displays, {}, &VxDisplay::pixelScale).pixelScale;
}

bool VxScreenDevice::refreshDisplays()
{
    const std::vector<VxDisplay> earlier = std::exchange(m_displays, fetchDisplays());
    return m_displays != earlier;
}

bool VxScreenDevice::getWindowRect(VxPlatformWindow*, VxRectangle& rect)
{
    rect = {0, 0, 32, 32};
    return true;
}

void VxScreenDevice::updateMenubar()
{
    if (!Vxdefaultmenubar)
        Vxdefaultmenubar = Vxmenubar;
    VxGroup* menubar = Vxmenubar ? Vxmenubar.get() : Vxdefaultmenubar.get();
    if (menubar == nullptr)
        return;
    for (VxControl& control : menubar->getControls()) {
        if (VxButton* button = VxButton::from(&control))
            button->prepareMenu(true);
    }
}

VxWindowLocation VxScreenDevice::getMouseLoc()
{
    return locationIn(Vxmousestack, {Vxmousex, Vxmousey});
}

void VxScreenDevice::setMouseLoc(VxWindowLocation location)
{
    const VxPoint point = stackPointOf(location);
    Vxmousestack = location.stack;
    Vxmousex = point.x;
    Vxmousey = point.y;
}

VxWindowLocation VxScreenDevice::getClickLoc()
{
    return locationIn(Vxclickstack, {Vxclickx, Vxclicky});
}

void VxScreenDevice::setClickLoc(VxWindowLocation location)
{
    const VxPoint point = stackPointOf(location);
    Vxclickstack = location.stack;
    Vxclickx = point.x;
    Vxclicky = point.y;
}

bool VxScreenDevice::setBeepSound(VxStringRef sound)
{
    const bool isInternal = VxStringIsEqualToCString(sound, "internal", VxStringOptions::Caseless);
    if (!isInternal && !VxStringIsEqualToCString(sound, "system", VxStringOptions::Caseless))
        return false;
    m_usesInternalBeep = isInternal;
    return true;
}

VxNameRef VxScreenDevice::getBeepSound() const
{
    return m_usesInternalBeep ? VxNames::Internal : VxNames::System;
}

bool VxScreenDevice::parseColor(VxStringRef text, VxColor& color) const
{
    return VxColorParse(text, color);
}

std::unique_ptr<VxViewPeer> VxScreenDevice::adoptNativeView(void*)
{
    return nullptr;
}

std::unique_ptr<VxPrinter> VxScreenDevice::createPrinter()
{
    return VxPrinterCreateSystem();
}

std::vector<VxOwnedString> VxScreenDevice::listPrinters()
{
    std::vector<VxOwnedString> names;
    for (const std::string& name : VxPrintServiceListPrinters())
        names.push_back(VxStringFromUTF8(name));
    return names;
}
