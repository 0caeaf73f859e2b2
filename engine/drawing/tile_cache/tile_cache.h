// A window's rendered pixels, kept in tiles so that an update draws only what has changed.
//
// Each frame hands over its layers from the top down. Scenery is flattened into shared tiles; a sprite has tiles of
// its own, so it can move, fade and scroll without being drawn again. Rectangles are in device pixels, and those of a
// sprite count from its top left corner.

#pragma once

#include "engine/drawing/ink.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"

#include <cstdint>

class VxTileCache;

struct VxTileCacheLayer {
    // Draws the part of the layer within the rectangle.
    using Callback = bool (*)(void* context, VxGContextRef graphics, const VxGIntegerRectangle& rect);

    uint32_t id = 0; // That of the previous frame, or 0. Rendering replaces it.
    VxGIntegerRectangle region;
    bool opaque = false; // Every pixel of the region is painted opaquely.
    VxGIntegerRectangle clip;
    uint8_t opacity = UINT8_MAX;
    VxInkMode ink = VxInkMode::BlendSrcOver;
    Callback callback = nullptr;
    void* context = nullptr;
};

// TODO(#12): the cache itself. Until then no stack has one, and nothing reaches these.

// Whether every tile has gone since the last frame, and with them the meaning of every id.
inline bool VxTileCacheIsFlushed(const VxTileCache&)
{
    return true;
}
inline void VxTileCacheRenderScenery(VxTileCache&, VxTileCacheLayer&) {}
inline void VxTileCacheRenderSprite(VxTileCache&, VxTileCacheLayer&) {}

inline void VxTileCacheUpdateScenery(VxTileCache&, uint32_t /* id */, const VxGIntegerRectangle&) {}
inline void VxTileCacheRemoveScenery(VxTileCache&, uint32_t /* id */, const VxGIntegerRectangle&) {}
// Drops the scenery tiles of every layer within the rectangle.
inline void VxTileCacheInsertScenery(VxTileCache&, const VxGIntegerRectangle&) {}
inline void VxTileCacheReshapeScenery(VxTileCache&, uint32_t /* id */, const VxGIntegerRectangle& /* before */,
                                      const VxGIntegerRectangle& /* after */)
{}
inline void VxTileCacheUpdateSprite(VxTileCache&, uint32_t /* id */, const VxGIntegerRectangle&) {}
inline void VxTileCacheRemoveSprite(VxTileCache&, uint32_t /* id */) {}
inline void VxTileCacheScrollSprite(VxTileCache&, uint32_t /* id */, int32_t /* dx */, int32_t /* dy */) {}
