// Snapshots of the screen: of an area of it, of one of the engine's windows, or of an area that the user drags out.

#include "engine/core/engine_state.h"
#include "engine/images/bitmap/bitmap.h"
#include "platform/desktop/desktop_device.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"

#include <algorithm>

namespace {

// The veil's answer ends the wait at once.
constexpr double kChooserSlice = 10;

// Of the window's own pixels, a pixel to a point. What lies beyond them is clear.
bool snapshotOfWindow(VxPlatformWindow& window, const VxRectangle& area, VxImageBitmap& bitmap)
{
    window.update();
    const VxGRaster& backing = window.getBacking();
    const VxRectangle& content = window.getContentRect();
    if (!backing.pixels || content.width == 0 || !VxImageBitmapCreate(area.width, area.height, bitmap))
        return false;
    const uint32_t scale = std::max<uint32_t>(backing.width / content.width, 1);
    const bool isOpaque = backing.format == VxGRasterFormat::Opaque;
    for (int32_t y = std::max<int32_t>(area.y, 0); y < std::min<int32_t>(area.y + area.height, content.height); ++y) {
        const uint32_t* from = backing.row(uint32_t(y) * scale);
        for (int32_t x = std::max<int32_t>(area.x, 0); x < std::min<int32_t>(area.x + area.width, content.width); ++x) {
            const uint32_t pixel = from[uint32_t(x) * scale];
            bitmap.row(uint32_t(y - area.y))[x - area.x] = isOpaque ? pixel | 0xFF000000 : pixel;
        }
    }
    return true;
}

bool snapshotOfScreen(const VxRectangle& area, VxImageBitmap& bitmap)
{
    const std::vector<uint32_t> pixels = Vxbackend->captureScreen(VxBackendRectFrom(area));
    if (pixels.size() != size_t{area.width} * area.height || !VxImageBitmapCreate(area.width, area.height, bitmap))
        return false;
    std::ranges::copy(pixels, bitmap.pixels().begin());
    return true;
}

} // namespace

bool VxDesktopScreenDevice::snapshot(VxRectangle rect, uint32_t windowId, VxImageBitmap& bitmap)
{
    const bool hasArea = rect.width != 0 && rect.height != 0;
    if (windowId != 0) {
        // Only windows of this program can be read.
        VxPlatformWindow* window = getWindowWithId(windowId);
        if (window == nullptr)
            return false;
        const VxRectangle& content = window->getContentRect();
        return snapshotOfWindow(*window, hasArea ? rect : VxUtilMakeRect(0, 0, content.width, content.height), bitmap);
    }
    if (!hasArea) {
        const std::unique_ptr<VxChooserPeer<VxBackendRect>> chooser = Vxbackend->showAreaChooser();
        while (!chooser->isDone() && !Vxquit)
            wait(kChooserSlice, true, true);
        if (!chooser->isDone())
            return false;
        rect = VxRectangleFrom(chooser->getChoice().value_or(VxBackendRect{}));
        // A click without a drag takes the first display.
        if (rect.width == 0 || rect.height == 0) {
            const std::span<const VxDisplay> displays = getDisplays();
            if (displays.empty())
                return false;
            rect = displays.front().viewport;
        }
    }
    return snapshotOfScreen(rect, bitmap);
}
