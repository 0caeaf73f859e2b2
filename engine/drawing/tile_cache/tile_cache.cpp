// The cache's tiles and settings, what makes tiles stale, and the playing of a frame onto a window.

#include "engine/drawing/tile_cache/tile_cache_state.h"

#include <algorithm>
#include <new>

using namespace VxTileCacheDetail;

namespace {

// The end is never let below the start, so an inverted span comes out empty: 3 to 1 among 10 cells
// gives {3, 3}.
Span clamped(int64_t first, int64_t last, int32_t count)
{
    first = std::clamp<int64_t>(first, 0, count);
    last = std::clamp<int64_t>(last, first, count);
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

// Every scenery tile in the cells that the rectangle meets, for which the condition holds, is dropped.
template<typename Condition>
void dropScenery(VxTileCache& cache, const VxGIntegerRectangle& rect, Condition condition)
{
    if (!cache.isActive || rect.isEmpty())
        return;
    const Span columns = cellsMeeting(rect.x, rect.width, cache.tileSize, cache.columns);
    const Span rows = cellsMeeting(rect.y, rect.height, cache.tileSize, cache.rows);
    for (int32_t row = rows.first; row < rows.last; ++row) {
        for (int32_t column = columns.first; column < columns.last; ++column) {
            // A copy, because dropTile erases the index from this very cell while the loop runs.
            const std::vector<uint32_t> held = *cache.cellAt(column, row);
            for (uint32_t index : held) {
                if (condition(cache.tiles[index]))
                    cache.dropTile(index);
            }
        }
    }
}

} // namespace

// Cells touched even in part, the end exclusive. With tiles of 32, start 10 and length 30 run to
// 40, which gives {0, 2}: cells 0 and 1.
Span VxTileCacheDetail::cellsMeeting(int64_t start, int64_t length, int64_t tileSize, int32_t count)
{
    if (length <= 0)
        return {0, 0};
    return clamped(floorDivide(start, tileSize), ceilDivide(start + length, tileSize), count);
}

// Only cells covered whole. The same start 10 and length 30 with tiles of 32 give {1, 1}, which is
// empty.
Span VxTileCacheDetail::cellsWithin(int64_t start, int64_t length, int64_t tileSize, int32_t count)
{
    if (length <= 0)
        return {0, 0};
    return clamped(ceilDivide(start, tileSize), floorDivide(start + length, tileSize), count);
}

// Lists

void VxTileCache::unlink(uint32_t index)
{
    // Index 0 means no tile, so a link of 0 marks an end of the list, and there the head or tail
    // is mended instead of a neighbour.
    Tile& tile = tiles[index];
    List* list = tile.list == TileList::Used      ? &used
                 : tile.list == TileList::Invalid ? &invalid
                 : tile.list == TileList::Free    ? &free
                                                  : nullptr;
    // A tile in no list is left as it is, so unlinking twice does no harm.
    if (list == nullptr)
        return;
    (tile.previous ? tiles[tile.previous].next : list->head) = tile.next;
    (tile.next ? tiles[tile.next].previous : list->tail) = tile.previous;
    tile.next = tile.previous = 0;
    tile.list = TileList::None;
}

// The tile must be in no list when this is called: its links are overwritten without mending its
// old neighbours.
void VxTileCache::pushFront(List& list, TileList which, uint32_t index)
{
    Tile& tile = tiles[index];
    tile.list = which;
    tile.previous = 0;
    tile.next = list.head;
    (list.head ? tiles[list.head].previous : list.tail) = index;
    list.head = index;
}

// Moves the tile to the head of the used list, so that those not touched for longest gather at the
// tail.
void VxTileCache::touch(uint32_t index)
{
    unlink(index);
    pushFront(used, TileList::Used, index);
    tiles[index].frame = frame;
}

// Reuses a free tile, or else adds one. It returns 0 and turns the cache off when it can do
// neither, so callers must test for 0. Adding may move the whole vector, so no reference into
// `tiles` may be held across the call.
uint32_t VxTileCache::allocateTile()
{
    // Far more than a window of the largest size needs, even at the smallest tile size.
    constexpr size_t kMostTiles = size_t{1} << 22;
    uint32_t index = free.tail;
    if (index != 0) {
        unlink(index);
    } else if (tiles.size() < kMostTiles) {
        try {
            tiles.emplace_back();
        } catch (const std::bad_alloc&) {
            isActive = false;
            return 0;
        }
        index = static_cast<uint32_t>(tiles.size() - 1);
    } else {
        isActive = false;
        return 0;
    }
    // The reset wipes the links and list as well, so a reused tile has to be unlinked before this
    // point.
    tiles[index] = Tile{};
    touch(index);
    return index;
}

// The owner is found from the tile's kind, first id and cell, so this must run before any of them
// is changed.
void VxTileCache::removeFromOwner(uint32_t index)
{
    const Tile& tile = tiles[index];
    if (tile.kind == TileKind::Scenery) {
        if (std::vector<uint32_t>* cell = cellAt(tile.column, tile.row))
            std::erase(*cell, index);
    } else if (tile.kind == TileKind::Sprite) {
        // The sprite may be gone, its grid may no longer reach the cell, or the slot may hold
        // another tile by now; only a slot that still names this tile is cleared.
        Sprite* sprite = spriteOf(tile.first);
        if (sprite && sprite->holds(tile.column, tile.row) && sprite->at(tile.column, tile.row) == index)
            sprite->at(tile.column, tile.row) = 0;
    }
}

void VxTileCache::releasePixels(Tile& tile)
{
    if (tile.pixels) {
        tile.pixels.reset();
        bytesInUse -= tileBytes();
    }
}

// Takes a stale tile away from its cell or sprite. Its pixels stay and still count in bytesInUse
// until freeTile releases them.
void VxTileCache::dropTile(uint32_t index)
{
    removeFromOwner(index);
    unlink(index);
    tiles[index].kind = TileKind::Free;
    pushFront(invalid, TileList::Invalid, index);
}

// Does not tell the owner. A tile still held by a cell or sprite must be dropped first, or the
// owner would keep an index that allocateTile hands out again.
void VxTileCache::freeTile(uint32_t index)
{
    unlink(index);
    releasePixels(tiles[index]);
    tiles[index].kind = TileKind::Free;
    pushFront(free, TileList::Free, index);
}

// Settings

VxOwnedTileCache VxTileCacheCreate(uint32_t tileSize, uint32_t cacheLimit)
{
    VxOwnedTileCache cache(new (std::nothrow) VxTileCache);
    if (cache) {
        cache->tileSize = tileSize;
        cache->cacheLimit = cacheLimit;
    }
    return cache;
}

void VxTileCacheDestroy(VxTileCache* cache)
{
    const std::unique_ptr<VxTileCache> owned(cache);
}

// Forgets tiles, sprites and steps but keeps the tile size, limit, viewport and compositor. It
// also turns a cache back on that a failed allocation had turned off.
void VxTileCacheFlush(VxTileCache& cache)
{
    cache.cells.assign(size_t(cache.columns) * cache.rows, {});
    cache.sprites.clear();
    // Entry 0 stays, as index 0 means no tile. The others are destroyed with their pixels, so the
    // byte count and the lists must start afresh too.
    cache.tiles.resize(1);
    cache.bytesInUse = 0;
    cache.used = cache.invalid = cache.free = {};
    cache.steps.clear();
    cache.idMap.clear();
    cache.previousLayerCount = 0;
    cache.frameCells.clear();
    cache.isActive = cache.isFlushed = true;
}

bool VxTileCacheIsActive(const VxTileCache& cache)
{
    return cache.isActive;
}

bool VxTileCacheIsFlushed(const VxTileCache& cache)
{
    return cache.isFlushed;
}

void VxTileCacheSetCacheLimit(VxTileCache& cache, uint32_t bytes)
{
    // Tiles are lost only when they already exceed the new limit.
    if (cache.bytesInUse > bytes)
        VxTileCacheFlush(cache);
    cache.cacheLimit = bytes;
}

uint32_t VxTileCacheGetCacheLimit(const VxTileCache& cache)
{
    return cache.cacheLimit;
}

void VxTileCacheSetTileSize(VxTileCache& cache, uint32_t tileSize)
{
    // The grid is found by dividing by the tile size, so zero is refused.
    if (tileSize == 0)
        return;
    if (tileSize != cache.tileSize)
        VxTileCacheFlush(cache);
    cache.tileSize = tileSize;
    // A grid of the new size.
    const VxRectangle viewport = cache.viewport;
    // An unchanged viewport returns early, so it is emptied first to force a new grid. A viewport
    // 256 wide goes from 8 columns to 4 when tiles grow from 32 to 64.
    VxTileCacheSetViewport(cache, {});
    VxTileCacheSetViewport(cache, viewport);
}

uint32_t VxTileCacheGetTileSize(const VxTileCache& cache)
{
    return cache.tileSize;
}

void VxTileCacheSetViewport(VxTileCache& cache, const VxRectangle& viewport)
{
    // Comes before the comparison, so that setting even the same viewport revives a cache that was
    // turned off.
    if (!cache.isActive)
        VxTileCacheFlush(cache);
    if (viewport == cache.viewport)
        return;
    const int64_t size = cache.tileSize;
    const auto columns = static_cast<int32_t>(ceilDivide(viewport.width, size));
    const auto rows = static_cast<int32_t>(ceilDivide(viewport.height, size));
    std::vector<std::vector<uint32_t>> cells;
    // The new grid is made before the old one is touched, so a failure leaves the old grid and
    // viewport matching each other.
    try {
        cells.resize(size_t(columns) * rows);
    } catch (const std::bad_alloc&) {
        cache.isActive = false;
        return;
    }
    // Cells that lay wholly within the old viewport keep their tiles.
    if (viewport.x == cache.viewport.x && viewport.y == cache.viewport.y) {
        // Rounded down, where the column count is rounded up: an old width of 100 with tiles of 32
        // had 4 columns, but the last was cut off, so at most 3 are kept.
        const int32_t keptColumns = std::min<int32_t>(columns, int32_t(cache.viewport.width / size));
        const int32_t keptRows = std::min<int32_t>(rows, int32_t(cache.viewport.height / size));
        for (int32_t row = 0; row < keptRows; ++row) {
            for (int32_t column = 0; column < keptColumns; ++column)
                cells[size_t(row) * columns + column] = std::move(*cache.cellAt(column, row));
        }
    }
    // Kept cells were moved out and are empty here, so this drops just the tiles with no place in
    // the new grid. It loops over a copy because dropTile erases from the cells, and it must come
    // before the column count changes, since dropTile finds the cell by it.
    for (const std::vector<uint32_t>& cell : std::vector(cache.cells)) {
        for (uint32_t index : cell)
            cache.dropTile(index);
    }
    cache.cells = std::move(cells);
    cache.columns = columns;
    cache.rows = rows;
    cache.viewport = viewport;
}

VxRectangle VxTileCacheGetViewport(const VxTileCache& cache)
{
    return cache.viewport;
}

void VxTileCacheSetCompositorType(VxTileCache& cache, VxTileCacheCompositorType type)
{
    // Tiles made for the old compositor go first. The new one may be null, and then compositing
    // returns false.
    VxTileCacheFlush(cache);
    cache.compositorType = type;
    cache.compositor = VxTileCacheCreateCompositor(type);
}

VxTileCacheCompositorType VxTileCacheGetCompositorType(const VxTileCache& cache)
{
    return cache.compositorType;
}

uint64_t VxTileCacheGetBytesInUse(const VxTileCache& cache)
{
    return cache.bytesInUse;
}

uint32_t VxTileCacheGetTilesDrawn(const VxTileCache& cache)
{
    return cache.tilesDrawn;
}

// Invalidation

void VxTileCacheUpdateScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect)
{
    // A tile is stale when the id lies in its run: for a run of 3 to 6, a change to layer 3 or 6
    // drops it and one to layer 7 does not.
    dropScenery(cache, rect, [&](const Tile& tile) { return tile.first <= id && id <= tile.last; });
}

void VxTileCacheRemoveScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect)
{
    VxTileCacheUpdateScenery(cache, id, rect);
}

void VxTileCacheInsertScenery(VxTileCache& cache, const VxGIntegerRectangle& rect)
{
    dropScenery(cache, rect, [](const Tile&) { return true; });
}

void VxTileCacheReshapeScenery(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& before,
                               const VxGIntegerRectangle& after)
{
    VxTileCacheUpdateScenery(cache, id, before);
    // Where the layer now lies, runs that went past it had nothing of it.
    if (id != 0)
        dropScenery(cache, after, [&](const Tile& tile) { return tile.first <= id && id + 1 <= tile.last; });
}

void VxTileCacheUpdateSprite(VxTileCache& cache, uint32_t id, const VxGIntegerRectangle& rect)
{
    // A flush has already cleared the sprites, so there is nothing to drop until they are built
    // again.
    Sprite* sprite = cache.isActive && !cache.isFlushed ? cache.spriteOf(id) : nullptr;
    if (sprite == nullptr || rect.isEmpty())
        return;
    const int64_t size = cache.tileSize;
    // Moves the rectangle into the sprite's own grid. With tiles of 32, x = 50, width 10 and an
    // offset of 20 cover 70 to 80, which is column 2 alone. The result is then held to the columns
    // and rows that the grid has.
    const int64_t left = int64_t{rect.x} + sprite->xOffset, top = int64_t{rect.y} + sprite->yOffset;
    const int32_t firstColumn = std::max<int64_t>(floorDivide(left, size), sprite->x0);
    const int32_t lastColumn = std::min<int64_t>(ceilDivide(left + rect.width, size), sprite->x1);
    const int32_t firstRow = std::max<int64_t>(floorDivide(top, size), sprite->y0);
    const int32_t lastRow = std::min<int64_t>(ceilDivide(top + rect.height, size), sprite->y1);
    for (int32_t row = firstRow; row < lastRow; ++row) {
        for (int32_t column = firstColumn; column < lastColumn; ++column) {
            if (const uint32_t index = sprite->at(column, row))
                cache.dropTile(index);
        }
    }
}

void VxTileCacheRemoveSprite(VxTileCache& cache, uint32_t id)
{
    Sprite* sprite = cache.isActive && !cache.isFlushed ? cache.spriteOf(id) : nullptr;
    if (sprite == nullptr)
        return;
    // A copy, since dropTile zeroes the slots of the real grid. The sprite itself is reset only
    // afterwards, because dropTile still looks it up.
    for (uint32_t index : std::vector(sprite->grid)) {
        if (index != 0)
            cache.dropTile(index);
    }
    *sprite = {};
}

void VxTileCacheScrollSprite(VxTileCache& cache, uint32_t id, int32_t dx, int32_t dy)
{
    Sprite* sprite = cache.isActive && !cache.isFlushed ? cache.spriteOf(id) : nullptr;
    if (sprite == nullptr)
        return;
    // The offset moves against the scroll, so tiles stay valid. After a dx of 10, what was at 50
    // with offset 0 is at 60 with offset -10, still 50 in the grid.
    sprite->xOffset -= dx;
    sprite->yOffset -= dy;
}

// Output

bool VxTileCacheComposite(VxTileCache& cache, const VxPlatformSurface& surface, VxGRegionRef region)
{
    if (!cache.isActive || !cache.compositor)
        return false;
    VxTileCacheCompositor& compositor = *cache.compositor;
    if (!compositor.beginFrame(surface, region, cache.tileSize))
        return false;
    const int64_t size = cache.tileSize;
    int32_t originX = cache.viewport.x, originY = cache.viewport.y;
    bool succeeded = true;
    // Steps are played from last to first, so a layer's begin must stand after its end in the
    // list.
    for (auto step = cache.steps.rbegin(); step != cache.steps.rend() && succeeded; ++step) {
        switch (step->kind) {
        case CompositeStep::Kind::LayerBegin:
            compositor.beginLayer(step->clip, step->opacity, step->ink);
            originX = step->originX;
            originY = step->originY;
            break;
        case CompositeStep::Kind::LayerEnd:
            compositor.endLayer();
            // Tiles outside a layer are counted from the viewport's corner again.
            originX = cache.viewport.x;
            originY = cache.viewport.y;
            break;
        case CompositeStep::Kind::Tile: {
            // A solid tile of opacity 0 counts as done without being drawn. A tile with neither a
            // solid colour nor pixels stops the playing and makes the result false.
            const Tile& tile = cache.tiles[step->tile];
            const auto x =
                static_cast<int32_t>(std::clamp<int64_t>(size * tile.column + originX, INT32_MIN, INT32_MAX));
            const auto y = static_cast<int32_t>(std::clamp<int64_t>(size * tile.row + originY, INT32_MIN, INT32_MAX));
            if (tile.isSolid)
                succeeded = tile.opacity == 0 || compositor.compositeFill(x, y, tile.color);
            else if (tile.pixels)
                compositor.compositeTile(x, y, tile.pixels.get());
            else
                succeeded = false;
            break;
        }
        }
    }
    // Reached after a failed step too, so each frame that began is ended. On failure the window
    // may already hold part of the frame.
    compositor.endFrame();
    return succeeded;
}
