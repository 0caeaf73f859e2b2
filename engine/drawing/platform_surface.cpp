/*
 * Lends out parts of a window's pixels for drawing, limited to the region being redrawn. Areas
 * come in window coordinates, and pixelsOf turns them into rasters over the same memory.
 * lockGraphics builds a context on what lockPixels yields, and lockSystemContext and composite
 * build on that in turn, while clear and applyMask walk the region's rectangles directly.
 */
#include "engine/drawing/platform_surface.h"

#include "engine/drawing/surface_masks.h"
#include "graphics/context.h"
#include "graphics/region.h"

#include <algorithm>

VxPlatformSurface::VxPlatformSurface(const VxGRaster& pixels, int32_t scale, VxGRegionRef region)
    : m_pixels(pixels), m_scale(scale), m_region(region)
{}

VxGRaster VxPlatformSurface::pixelsOf(const VxGIntegerRectangle& area) const
{
    // The stride stays that of the whole buffer, since the rows of a part lie just as far apart.
    // At scale 2, an area at 10, 5 starts at column 20 of row 10.
    return {m_pixels.format, area.width * m_scale, area.height * m_scale, m_pixels.stride,
            m_pixels.row(area.y * m_scale) + area.x * m_scale};
}

bool VxPlatformSurface::lockPixels(const VxGIntegerRectangle& area, VxGRaster& raster,
                                   VxGIntegerRectangle& lockedArea) const
{
    const VxGIntegerRectangle inside = VxGIntegerRectangleIntersection(area, VxGRegionGetBounds(m_region));
    if (inside.isEmpty())
        return false;
    lockedArea = inside;
    raster = pixelsOf(inside);
    return true;
}

VxGOwnedContext VxPlatformSurface::lockGraphics(const VxGIntegerRectangle& area) const
{
    VxGRaster raster;
    VxGIntegerRectangle locked;
    VxGOwnedContext context;
    if (!lockPixels(area, raster, locked) || !VxGContextCreateWithRaster(raster, context))
        return nullptr;
    // Window coordinates are shifted by the locked corner, then scaled: at scale 2 with a locked x
    // of 10, window x 12 lands on column 4. The region is clipped last because it is in window
    // coordinates too.
    VxGContextScaleCTM(context, m_scale, m_scale);
    VxGContextTranslateCTM(context, -locked.x, -locked.y);
    VxGContextClipToRegion(context, m_region);
    return context;
}

VxGOwnedContext VxPlatformSurface::lockSystemContext() const
{
    VxGOwnedContext context = lockGraphics(VxGRegionGetBounds(m_region));
    VxGContextScaleCTM(context, 1.0f / m_scale, 1.0f / m_scale);
    return context;
}

bool VxPlatformSurface::composite(const VxGRectangle& destination, VxGImageRef image, const VxGRectangle& source,
                                  float opacity, VxGBlendMode mode) const
{
    const VxGOwnedContext context = lockSystemContext();
    VxGContextSetOpacity(context, opacity);
    VxGContextSetBlendMode(context, mode);
    VxGContextDrawRectOfImage(context, image, source, destination, VxGImageFilter::None);
    return VxGContextIsValid(context);
}

void VxPlatformSurface::clear() const
{
    // Taken rectangle by rectangle, so that pixels inside the bounds but outside the region keep
    // what they hold.
    for (const VxGIntegerRectangle& area : VxGRegionGetRectangles(m_region)) {
        const VxGRaster raster = pixelsOf(area);
        for (uint32_t y = 0; y < raster.height; ++y)
            std::fill_n(raster.row(y), raster.width, 0);
    }
}

// The pixels between the region's rectangles were masked when they were drawn, and must not fade again.
void VxPlatformSurface::applyMask(const VxGRaster& mask) const
{
    for (const VxGIntegerRectangle& area : VxGRegionGetRectangles(m_region)) {
        VxGRaster raster = pixelsOf(area);
        VxRasterApplyMask(raster, mask, -area.x * m_scale, -area.y * m_scale);
    }
}
