// The desktop device's life, displays and cursors.

#include "platform/desktop/desktop_device.h"

#include "engine/controls/image/image.h"
#include "engine/controls/image/image_cursors.h"
#include "engine/core/invocation.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/desktop/backdrop.h"
#include "platform/input/backend_link.h"
#include "platform/input/mouse_tracking.h"
#include "platform/loadable_module.h"
#include "platform/script_environment.h"
#include "platform/windows/cursor.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_roles.h"

#include <algorithm>

namespace {

// Serves when the back end reports a caret blink interval of zero.
constexpr uint16_t kDefaultBlinkInterval = 567;
// Packed pixel value, unpacked by VxColorFromPixel, and used only when the back end reports no
// selection colour.
constexpr uint32_t kDefaultSelectionColor = 0xB5D5FF;
constexpr uint32_t kLargestCursorSide = 256;

// Zero counts as "not reported" and yields the fallback. Larger values stop at 65535 instead of
// wrapping: 70000 gives 65535, where a bare cast would give 4464.
uint16_t millisecondsOr(uint32_t milliseconds, uint16_t fallback)
{
    return milliseconds == 0 ? fallback : static_cast<uint16_t>(std::min<uint32_t>(milliseconds, UINT16_MAX));
}

} // namespace

std::unique_ptr<VxScreenDevice> VxDesktopCreateScreenDevice(std::string& reason)
{
    auto* create = VxLoadableModuleOpen<VxBackendFactory>("gtk", "VxBackendCreate", reason);
    if (create == nullptr) {
        // The loader's own text is kept behind the prefix, so the order of this concatenation
        // matters.
        reason = "can't load the user interface: " + reason;
        return nullptr;
    }
    // The string has to outlive the call below, which gets a pointer into it. An unset or empty
    // name is passed on as null.
    const std::string display = Vxdisplayname ? VxStringConvertToUTF8(Vxdisplayname) : "";
    std::unique_ptr<VxBackend> backend(create(&Vxinputqueue, display.empty() ? nullptr : display.c_str()));
    if (!backend) {
        reason = "can't open the display (-u runs without one)";
        return nullptr;
    }
    return std::make_unique<VxDesktopScreenDevice>(std::move(backend));
}

VxDesktopScreenDevice::VxDesktopScreenDevice(std::unique_ptr<VxBackend> backend)
{
    // The back end lives in a global, not in the device, so it must be in place before the calls
    // below and before open(), which reads its settings.
    Vxbackend = std::move(backend);
    // Stacks that are closed realise their windows on the way of a message only where there is a back end.
    VxNoteMessagePathChange();
    enableAbortKey();
}

VxDesktopScreenDevice::~VxDesktopScreenDevice()
{
    // The members would otherwise be destroyed only after this body, when the back end is already
    // gone. Closing first drops the abort key watcher and takes the bar off its window while the
    // back end still exists.
    close(true);
    Vxinputqueue.clear();
    Vxbackend.reset();
}

// Copies the desktop's settings into the engine's globals. It reports success in every case, since
// each missing setting has a fallback.
bool VxDesktopScreenDevice::open()
{
    m_gray = VxColorFromComponents(0x8888, 0x8888, 0x8888);
    m_background = kVxWhite;

    const VxBackendSettings settings = Vxbackend->getSettings();
    Vxhilitecolor = {VxColorFromPixel(settings.selectionColor.value_or(kDefaultSelectionColor))};
    // Without a reported interval the current double-click value stays, whereas the blink rate
    // goes back to its constant.
    Vxdoubleclickinterval = millisecondsOr(settings.doubleClickInterval, Vxdoubleclickinterval);
    Vxblinkrate = millisecondsOr(settings.caretBlinkInterval, kDefaultBlinkInterval);
    // The first display counts as the main one. With no display the bounding rectangle keeps its
    // earlier value.
    if (const auto displays = getDisplays(); !displays.empty())
        Vxwindowboundingrect = displays.front().workArea;

    m_abortKey.emplace(Vxbackend->createAbortKeyProbe());
    return true;
}

// Gives up what depends on open windows, but leaves Vxbackend alone: the destructor releases that.
void VxDesktopScreenDevice::close(bool)
{
    m_abortKey.reset();
    m_menus.forgetWindow();
    VxPlatformResetMouseTracking();
    VxPlatformForgetWindowRoles();
    // A fresh object drops the backdrop's window and brings back its defaults: not enabled, black,
    // pattern 0.
    Vxbackdrop = {};
}

// Displays. The names are those that stacks have always tested for.

VxNameRef VxDesktopScreenDevice::getDisplayName() const
{
    return VxNAME("local Mac");
}

VxNameRef VxDesktopScreenDevice::getVendorName() const
{
    return VxNAME("Mac OS");
}

std::vector<VxDisplay> VxDesktopScreenDevice::fetchDisplays()
{
    std::vector<VxDisplay> displays;
    // The identifier is the count before the element is added, so displays are numbered 0, 1, 2 in
    // the back end's order.
    for (const VxBackendScreen& screen : Vxbackend->getScreens())
        displays.push_back({static_cast<uint32_t>(displays.size()), VxRectangleFrom(screen.viewport),
                            VxRectangleFrom(screen.workArea), screen.pixelScale});
    return displays;
}

// Without a display the result is a default rectangle, so callers need no check before reading its
// fields.
VxRectangle VxDesktopScreenDevice::getMainViewport()
{
    const auto displays = getDisplays();
    return displays.empty() ? VxRectangle{} : displays.front().viewport;
}

// The backdrop

void VxDesktopScreenDevice::enableBackdrop()
{
    Vxbackdrop.enable(getMainViewport());
}

void VxDesktopScreenDevice::disableBackdrop()
{
    Vxbackdrop.disable();
}

void VxDesktopScreenDevice::configureBackdrop(const VxColor& color, uint32_t patternId)
{
    Vxbackdrop.configure(color, patternId);
}

void VxDesktopScreenDevice::raiseWindowsChanged()
{
    Vxbackdrop.raiseWindowsChanged();
}

// Cursors

void VxDesktopScreenDevice::resetSystemSettings()
{
    Vxdispatcher->forgetStandardCursors();
    Vxcursormaxsize = kLargestCursorSide;
    Vxcursorcolors = VxCursorColors::ColorWithAlpha;
    // An image object whose identifier equals the cursor's takes precedence. The platform's
    // standard cursor fills the slot when there is no such image or no cursor can be made from it.
    for (uint32_t id = 0; id < kVxStandardCursorCount; ++id) {
        VxImage* image = VxImage::from(Vxdispatcher->findObjectById(VxObjectType::Image, id));
        VxPlatformCursor* cursor = image ? VxImageCreateCursor(*image) : nullptr;
        VxCursorReplace(Vxcursors[id],
                        cursor ? cursor : VxPlatformCursorCreateStandard(VxPlatformCursorKindForId(id)).take());
    }
}

// The caller receives the raw cursor and gives it back through destroyCursor.
VxPlatformCursor* VxDesktopScreenDevice::createImageCursor(const VxImageBitmap& bitmap, VxPoint hotSpot)
{
    return VxPlatformCursorCreateWithBitmap(bitmap, hotSpot).take();
}

void VxDesktopScreenDevice::destroyCursor(VxPlatformCursor* cursor)
{
    VxPlatformCursorRelease(cursor);
}

// While the dispatcher is a drag target the window's cursor is left as it is. A null window is
// ignored.
void VxDesktopScreenDevice::setWindowCursor(VxPlatformWindow* window, VxPlatformCursor* cursor)
{
    if (window && !Vxdispatcher->isDragTarget())
        window->setCursor(cursor);
}

void VxDesktopScreenDevice::hideCursorUntilMouseMoves()
{
    VxPlatformCursorHideUntilMouseMoves();
}

// Beeping

void VxDesktopScreenDevice::beep()
{
    Vxbackend->beep();
}

// Fixed values; a property that is neither loudness nor pitch is answered with the duration.
int32_t VxDesktopScreenDevice::getBeepProperty(VxBeepProperty property) const
{
    constexpr int32_t kLoudness = 100, kPitch = 1440, kDuration = 500;
    return property == VxBeepProperty::Loudness ? kLoudness : property == VxBeepProperty::Pitch ? kPitch : kDuration;
}

// Every language is JavaScript.
VxScriptEnvironment* VxDesktopScreenDevice::createScriptEnvironment(VxStringRef)
{
    // The raw pointer carries ownership to the caller.
    return VxJavaScriptEnvironmentCreate().release();
}
