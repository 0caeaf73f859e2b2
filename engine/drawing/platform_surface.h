// What the engine draws into during one redraw of one window. It is a view of the pixels that the window keeps, so
// nothing is allocated or copied until the finished region goes to the screen.

#pragma once

#include "graphics/blend.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

class VxPlatformSurface {
public:
    // The region is in window coordinates, and lies within the pixels. There are `scale` of those to the point.
    VxPlatformSurface(const VxGRaster& pixels, int32_t scale, VxGRegionRef region);

    double getBackingScaleFactor() const { return m_scale; }

    // The device pixels of the part of an area that lies within the region's bounds. False when that is empty.
    [[nodiscard]] bool lockPixels(const VxGIntegerRectangle& area, VxGRaster& raster,
                                  VxGIntegerRectangle& lockedArea) const;
    // Draws in window coordinates, clipped to the area and the region. Null when there is nothing to draw.
    VxGOwnedContext lockGraphics(const VxGIntegerRectangle& area) const;
    // Draws in device pixels, clipped to the region.
    VxGOwnedContext lockSystemContext() const;
    // Draws a part of an image. Both rectangles are in device pixels.
    bool composite(const VxGRectangle& destination, VxGImageRef image, const VxGRectangle& source, float opacity,
                   VxGBlendMode mode) const;

    // For the window, before and after the drawing.
    void clear() const;
    void applyMask(const VxGRaster& mask) const;

private:
    VxGRaster pixelsOf(const VxGIntegerRectangle& area) const;

    VxGRaster m_pixels;
    int32_t m_scale;
    VxGRegionRef m_region;
};
