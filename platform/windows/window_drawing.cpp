// The pixels that a window keeps, and how they are brought up to date.

#include "engine/core/defined_above/wait.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/platform_surface.h"
#include "graphics/region.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_mask.h"

#include <algorithm>

namespace {

// In device pixels. The window system can address no more.
constexpr uint32_t kLargestSide = INT16_MAX;

// Clips each rectangle by itself: within 100 by 50, an area at 90, 0 of size 20 by 10 becomes 10
// by 10. The result is null if no region could be made, which update() tests.
VxGOwnedRegion regionWithin(VxGRegionRef region, const VxGIntegerRectangle& bounds)
{
    VxGOwnedRegion inside;
    if (VxGRegionCreate(inside)) {
        for (const VxGIntegerRectangle& area : VxGRegionGetRectangles(region))
            VxGRegionAddRect(inside, VxGIntegerRectangleIntersection(area, bounds));
    }
    return inside;
}

std::vector<VxBackendRect> areasOf(VxGRegionRef region)
{
    std::vector<VxBackendRect> areas;
    for (const VxGIntegerRectangle& area : VxGRegionGetRectangles(region))
        areas.push_back({area.x, area.y, static_cast<int32_t>(area.width), static_cast<int32_t>(area.height)});
    return areas;
}

} // namespace

void VxPlatformWindow::invalidate(VxGRegionRef region)
{
    // A hidden window gathers nothing, as becomeVisible() invalidates all of it. The region is
    // made on demand because update() takes it away each time.
    if (!m_isVisible || (!m_dirtyRegion && !VxGRegionCreate(m_dirtyRegion)))
        return;
    if (region)
        VxGRegionAddRegion(m_dirtyRegion, region);
    else
        VxGRegionAddRect(m_dirtyRegion, {0, 0, m_contentRect.width, m_contentRect.height});
}

// New pixels are all invalid.
bool VxPlatformWindow::prepareBacking()
{
    const uint32_t scale = getBackingScale();
    // The limit is applied in points and then scaled, so a side stays a multiple of the scale: at
    // scale 2 at most 16383 points, or 32766 pixels.
    VxGRaster wanted{m_traits.isOpaque && !m_mask ? VxGRasterFormat::Opaque : VxGRasterFormat::Premultiplied,
                     std::min<uint32_t>(m_contentRect.width, kLargestSide / scale) * scale,
                     std::min<uint32_t>(m_contentRect.height, kLargestSide / scale) * scale};
    if (wanted.width == 0 || wanted.height == 0)
        return false;
    if (wanted.width == m_backing.width && wanted.height == m_backing.height && wanted.format == m_backing.format)
        return true;

    wanted.stride = wanted.width * sizeof(uint32_t);
    wanted.pixels = std::calloc(wanted.height, wanted.stride);
    if (wanted.pixels == nullptr)
        return false;
    // The peer borrows the pixels, so it gets the new ones before reset() frees the old.
    m_peer->setBacking(VxBackendRasterFrom(wanted));
    m_backingPixels.reset(wanted.pixels);
    m_backing = wanted;
    invalidate(nullptr);
    return true;
}

void VxPlatformWindow::update()
{
    // m_isDrawing stops a redraw from starting another inside it. The dirty region is tested after
    // prepareBacking(), which may itself have just invalidated everything.
    if (!m_isVisible || m_isDrawing || !prepareBacking() || !m_dirtyRegion)
        return;
    const VxOwnedWindow grip = VxOwnedWindow::retained(this);
    const VxScopedValue drawing(m_isDrawing, true);
    const int32_t scale = getBackingScale();
    // Taking the region out before drawing lets whatever the engine invalidates meanwhile gather
    // in a new one for the next update. The bounds are in points, hence the division by the scale.
    const VxGOwnedRegion region =
        regionWithin(std::exchange(m_dirtyRegion, nullptr), {0, 0, m_backing.width / scale, m_backing.height / scale});
    if (!region || VxGRegionIsEmpty(region))
        return;

    // The engine draws a shaped window as if it were opaque, and the mask then gives the pixels their alpha.
    VxGRaster pixels = m_backing;
    pixels.format = m_traits.isOpaque ? VxGRasterFormat::Opaque : VxGRasterFormat::Premultiplied;
    VxPlatformSurface surface(pixels, scale, region);
    // Without this the engine would draw over what the last update left in the see-through parts.
    if (!m_traits.isOpaque)
        surface.clear();
    VxPlatformDisableWait();
    VxEngineHandleWindowRedraw(*this, surface, region);
    VxPlatformEnableWait();
    if (m_mask)
        surface.applyMask(m_mask->getRaster());
    m_peer->present(areasOf(region));
}
