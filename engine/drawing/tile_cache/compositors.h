// What keeps the pixels of a tile cache's tiles, and puts them on a window. Both kinds combine the tiles into the
// window's own pixels; they differ in how a sprite's ink meets what lies below: the software kind applies the engine's
// inks themselves, the other the blend modes of the graphics library, for the blend inks alone.

#pragma once

#include "engine/drawing/tile_cache/tile_cache.h"

class VxTileCacheCompositor {
public:
    virtual ~VxTileCacheCompositor() = default;

    // Between these two the surface is held, within the bounds of the region.
    [[nodiscard]] virtual bool beginFrame(const VxPlatformSurface& surface, VxGRegionRef region, uint32_t tileSize) = 0;
    virtual void endFrame() = 0;
    // A sprite's tiles come between these: only within the clip, at the opacity, with the ink.
    virtual void beginLayer(const VxGIntegerRectangle& clip, uint8_t opacity, uint32_t ink) = 0;
    virtual void endLayer() = 0;
    // The tile's pixels, rows of the tile size, premultiplied.
    virtual void compositeTile(int32_t x, int32_t y, const uint32_t* pixels) = 0;
    // A tile that is all of one colour.
    [[nodiscard]] virtual bool compositeFill(int32_t x, int32_t y, uint32_t color) = 0;
};

// Null for none, or when memory runs out.
std::unique_ptr<VxTileCacheCompositor> VxTileCacheCreateCompositor(VxTileCacheCompositorType type);
