// A window's rendered pixels, kept in tiles so that an update draws only what has changed.
//
// Each frame hands over its layers from the top down. Scenery is flattened into shared tiles; a sprite has tiles of
// its own, so it can move, fade and scroll without being drawn again. Rectangles are in device pixels, and those of a
// sprite count from its top left corner. Whatever goes wrong, for want of memory or because a layer could not draw,
// makes the cache inactive: the next flush, which the stack makes before each frame, starts it afresh.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/drawing/ink.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"

#include <cstdint>
#include <memory>

class VxPlatformSurface;
class VxTileCache;

enum class VxTileCacheCompositorType : uint32_t { None = 0, Software = 1, CoreGraphics = 2 };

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

// Settings. A new cache has no compositor, and so keeps only tiles of one colour.

void VxTileCacheDestroy(VxTileCache* cache);
struct VxTileCacheDeleter {
    void operator()(VxTileCache* cache) const { VxTileCacheDestroy(cache); }
};
using VxOwnedTileCache = std::unique_ptr<VxTileCache, VxTileCacheDeleter>;

// Null when memory runs out.
VxOwnedTileCache VxTileCacheCreate(uint32_t tileSize, uint32_t cacheLimit);

void VxTileCacheFlush(VxTileCache& cache);
bool VxTileCacheIsActive(const VxTileCache& cache);
// Whether every tile has gone since the last frame, and with them the meaning of every id.
bool VxTileCacheIsFlushed(const VxTileCache& cache);
void VxTileCacheSetCacheLimit(VxTileCache& cache, uint32_t bytes);
uint32_t VxTileCacheGetCacheLimit(const VxTileCache& cache);
// Powers of two from 16 to 256.
void VxTileCacheSetTileSize(VxTileCache& cache, uint32_t tileSize);
uint32_t VxTileCacheGetTileSize(const VxTileCache& cache);
// The window's content, from (0, 0).
void VxTileCacheSetViewport(VxTileCache& cache, const VxRectangle& viewport);
VxRectangle VxTileCacheGetViewport(const VxTileCache& cache);
void VxTileCacheSetCompositorType(VxTileCache& cache, VxTileCacheCompositorType type);
VxTileCacheCompositorType VxTileCacheGetCompositorType(const VxTileCache& cache);
constexpr bool VxTileCacheIsValidCompositorType(uint32_t type)
{
    return type <= uint32_t(VxTileCacheCompositorType::CoreGraphics);
}
// How many bytes of pixels the tiles hold.
uint64_t VxTileCacheGetBytesInUse(const VxTileCache& cache);

// A frame: begin, render each layer from the top down, end.

void VxTileCacheBeginFrame(VxTileCache& cache);
void VxTileCacheRenderScenery(VxTileCache& cache, VxTileCacheLayer& layer);
void VxTileCacheRenderSprite(VxTileCache& cache, VxTileCacheLayer& layer);
void VxTileCacheEndFrame(VxTileCache& cache);
// Of the last frame: how many tiles it had to draw.
uint32_t VxTileCacheGetTilesDrawn(const VxTileCache& cache);

// What has changed since the last frame, at any time between frames.

void VxTileCacheUpdateScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect);
void VxTileCacheRemoveScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect);
// Drops the scenery tiles of every layer within the rectangle.
void VxTileCacheInsertScenery(VxTileCache& cache, const VxGIntegerRectangle& rect);
void VxTileCacheReshapeScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& before,
                               const VxGIntegerRectangle& after);
void VxTileCacheUpdateSprite(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect);
// The id may go to another sprite from the next frame on.
void VxTileCacheRemoveSprite(VxTileCache& cache, uint32_t id);
// The content moves by that much.
void VxTileCacheScrollSprite(VxTileCache& cache, uint32_t id, int32_t dx, int32_t dy);

// Puts the last frame on the surface, within the region, which is in the same pixels. False when the compositor could
// not, and the window has to be drawn another way.
[[nodiscard]] bool VxTileCacheComposite(VxTileCache& cache, const VxPlatformSurface& surface, VxGRegionRef region);
