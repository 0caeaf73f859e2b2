// One frame of a tile cache: which tiles the layers need, which of those it holds already, and the drawing of the rest.

#include "engine/drawing/tile_cache/tile_cache_state.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"

#include <algorithm>
#include <new>

using namespace VxTileCacheDetail;

namespace {

using Tile = VxTileCache::Tile;

// Only a layer that covers what lies below makes it unneeded; other inks combine with it.
bool coversBelow(const VxTileCacheLayer& layer)
{
    return layer.opaque && layer.opacity == UINT8_MAX &&
           (layer.ink == VxInkMode::SrcCopy || layer.ink == VxInkMode::BlendSrcOver);
}

VxGIntegerRectangle intersect(const VxGIntegerRectangle& one, const VxGIntegerRectangle& other)
{
    return VxGIntegerRectangleIntersection(one, other);
}

VxGIntegerRectangle viewportRect(const VxTileCache& cache)
{
    return {cache.viewport.x, cache.viewport.y, cache.viewport.width, cache.viewport.height};
}

FrameCell& frameCell(VxTileCache& cache, int32_t column, int32_t row)
{
    return cache.frameCells[size_t(row) * cache.columns + column];
}

// Ends the open run of a cell with a tile of it, one that the cache holds or a new one to draw.
void closeCell(VxTileCache& cache, int32_t column, int32_t row, bool isOpaque)
{
    FrameCell& cell = frameCell(cache, column, row);
    uint32_t found = 0;
    if (cell.firstOld != 0 && cell.lastOld != 0 && !cell.hasNewLayer) {
        for (uint32_t index : *cache.cellAt(column, row)) {
            const Tile& tile = cache.tiles[index];
            if (tile.first == cell.firstOld && tile.last == cell.lastOld) {
                found = index;
                break;
            }
        }
    }
    if (found != 0) {
        cache.touch(found);
    } else {
        found = cache.allocateTile();
        if (found == 0)
            return;
        Tile& tile = cache.tiles[found];
        tile.kind = TileKind::Scenery;
        tile.first = cell.first;
        tile.last = cell.last;
        tile.column = column;
        tile.row = row;
        tile.opacity = isOpaque ? kOpaqueTile : kTranslucentTile;
        cache.sceneryToDraw.push_back(found);
    }
    const uint8_t opacity = cache.tiles[found].opacity;
    if (opacity != 0)
        cache.steps.push_back({CompositeStep::Kind::Tile, found});
    cell = {.isClosed = opacity == kOpaqueTile, .gotNewLayer = cell.gotNewLayer};
}

// Keeps the pixels of a tile from a raster. False when the cache could not, which leaves it inactive.
bool storeTile(VxTileCache& cache, uint32_t index, const VxGRaster& raster, uint32_t x, uint32_t y)
{
    const uint32_t size = cache.tileSize;
    uint32_t all = ~0u, any = 0;
    for (uint32_t row = 0; row < size; ++row) {
        const uint32_t* pixels = raster.row(y + row) + x;
        for (uint32_t column = 0; column < size; ++column) {
            all &= pixels[column];
            any |= pixels[column];
        }
    }
    ++cache.tilesDrawn;
    if (all == any) {
        Tile& tile = cache.tiles[index];
        tile.isSolid = true;
        tile.color = all;
        tile.opacity = static_cast<uint8_t>(all >> 24);
        return true;
    }

    // The least recently used tiles go, so long as this frame has no need of them.
    while (cache.bytesInUse + cache.tileBytes() > cache.cacheLimit) {
        const uint32_t oldest = cache.used.tail;
        if (oldest == 0 || cache.tiles[oldest].frame == cache.frame) {
            cache.isActive = false;
            return false;
        }
        cache.removeFromOwner(oldest);
        cache.freeTile(oldest);
    }
    if (!cache.compositor) {
        cache.isActive = false;
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[size_t{size} * size]);
    if (!pixels) {
        cache.isActive = false;
        return false;
    }
    for (uint32_t row = 0; row < size; ++row)
        std::copy_n(raster.row(y + row) + x, size, pixels.get() + size_t{row} * size);
    Tile& tile = cache.tiles[index];
    tile.isSolid = false;
    tile.pixels = std::move(pixels);
    tile.opacity = all >> 24 == 0xFF ? kOpaqueTile : kTranslucentTile;
    cache.bytesInUse += cache.tileBytes();
    return true;
}

// Pixels to draw into, cleared, and a graphics context on them that draws at `area` and only within the region.
struct Canvas {
    std::vector<uint32_t> pixels;
    VxGRaster raster;
    VxGOwnedContext context;

    bool make(const VxGIntegerRectangle& area, VxGRegionRef region)
    {
        try {
            pixels.assign(size_t{area.width} * area.height, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        raster = {VxGRasterFormat::Premultiplied, area.width, area.height, area.width * uint32_t(sizeof(uint32_t)),
                  pixels.data()};
        if (!VxGContextCreateWithRaster(raster, context))
            return false;
        VxGContextTranslateCTM(context, -float(area.x), -float(area.y));
        VxGContextClipToRegion(context, region);
        return true;
    }

    void clear(uint32_t x, uint32_t y, uint32_t size)
    {
        for (uint32_t row = 0; row < size; ++row)
            std::fill_n(raster.row(y + row) + x, size, 0);
    }
};

// The squares of tiles, as a region.
template<typename Square>
VxGOwnedRegion regionOf(const std::vector<uint32_t>& tiles, Square square)
{
    VxGOwnedRegion region;
    if (!VxGRegionCreate(region))
        return nullptr;
    for (uint32_t index : tiles)
        VxGRegionAddRect(region, square(index));
    return region;
}

bool drawSpriteTiles(VxTileCache& cache, uint32_t spriteId, const std::vector<uint32_t>& run)
{
    Sprite& sprite = *cache.spriteOf(spriteId);
    const int32_t size = static_cast<int32_t>(cache.tileSize);
    const auto square = [&](uint32_t index) {
        const Tile& tile = cache.tiles[index];
        return VxGIntegerRectangle{tile.column * size - sprite.xOffset, tile.row * size - sprite.yOffset,
                                   cache.tileSize, cache.tileSize};
    };
    const VxGOwnedRegion region = regionOf(run, square);
    Canvas canvas;
    if (!region || !canvas.make(VxGRegionGetBounds(region), region))
        return false;
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);
    if (!sprite.callback(sprite.context, canvas.context, bounds))
        return false;
    canvas.context = nullptr;
    for (uint32_t index : run) {
        const VxGIntegerRectangle at = square(index);
        if (!storeTile(cache, index, canvas.raster, uint32_t(at.x - bounds.x), uint32_t(at.y - bounds.y)))
            return false;
        const Tile& tile = cache.tiles[index];
        if (sprite.holds(tile.column, tile.row))
            sprite.at(tile.column, tile.row) = index;
    }
    return true;
}

// Each layer is drawn once, into the squares of every tile that needs it, from the bottom up. A square is cleared
// before the bottommost layer of its tile's run, and the tile kept once its topmost layer is in.
bool drawSceneryTiles(VxTileCache& cache)
{
    std::vector<uint32_t>& tiles = cache.sceneryToDraw;
    const int32_t size = static_cast<int32_t>(cache.tileSize);
    const auto square = [&](uint32_t index) {
        const Tile& tile = cache.tiles[index];
        return VxGIntegerRectangle{tile.column * size + cache.viewport.x, tile.row * size + cache.viewport.y,
                                   cache.tileSize, cache.tileSize};
    };
    const VxGOwnedRegion region = regionOf(tiles, square);
    Canvas canvas;
    if (!region || !canvas.make(VxGRegionGetBounds(region), region))
        return false;
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);

    std::vector<uint32_t> byTop = tiles;
    std::ranges::sort(byTop,
                      [&](uint32_t one, uint32_t other) { return cache.tiles[one].first > cache.tiles[other].first; });
    std::ranges::sort(tiles,
                      [&](uint32_t one, uint32_t other) { return cache.tiles[one].last > cache.tiles[other].last; });

    size_t cleared = 0, stored = 0;
    for (uint32_t id = cache.tiles[tiles.front()].last; id >= 1 && stored < byTop.size(); --id) {
        for (; cleared < tiles.size() && cache.tiles[tiles[cleared]].last == id; ++cleared) {
            const VxGIntegerRectangle at = square(tiles[cleared]);
            canvas.clear(uint32_t(at.x - bounds.x), uint32_t(at.y - bounds.y), cache.tileSize);
        }
        const SceneryLayer& layer = cache.layers[id - 1];
        if (!layer.callback(layer.context, canvas.context, bounds))
            return false;
        for (; stored < byTop.size() && cache.tiles[byTop[stored]].first == id; ++stored) {
            const VxGIntegerRectangle at = square(byTop[stored]);
            if (!storeTile(cache, byTop[stored], canvas.raster, uint32_t(at.x - bounds.x), uint32_t(at.y - bounds.y)))
                return false;
        }
    }
    return true;
}

// Kept tiles take this frame's ids, so that the next frame finds them. Those of a layer that is gone go, and so do
// those that this frame did not use where a new layer came in, for they may have lain across it.
void fileSceneryTiles(VxTileCache& cache)
{
    const auto mapped = [&](uint32_t id) { return id < cache.idMap.size() ? cache.idMap[id] : 0; };
    for (size_t position = 0; position < cache.cells.size(); ++position) {
        std::vector<uint32_t>& cell = cache.cells[position];
        const bool gotNewLayer = cache.frameCells[position].gotNewLayer;
        for (uint32_t index : std::vector(cell)) {
            Tile& tile = cache.tiles[index];
            if (gotNewLayer && tile.frame != cache.frame) {
                cache.dropTile(index);
                continue;
            }
            const uint32_t first = mapped(tile.first), last = mapped(tile.last);
            if (first == 0 || last == 0) {
                cache.dropTile(index);
                continue;
            }
            tile.first = first;
            tile.last = last;
        }
    }
    for (uint32_t index : cache.sceneryToDraw) {
        const Tile& tile = cache.tiles[index];
        cache.cellAt(tile.column, tile.row)->push_back(index);
    }
}

} // namespace

void VxTileCacheBeginFrame(VxTileCache& cache)
{
    if (!cache.isActive)
        return;
    try {
        cache.idMap.assign(cache.isFlushed ? 0 : cache.previousLayerCount + 1, 0);
        cache.frameCells.assign(size_t(cache.columns) * cache.rows, {});
    } catch (const std::bad_alloc&) {
        cache.isActive = false;
        return;
    }
    while (const uint32_t index = cache.invalid.tail)
        cache.freeTile(index);
    cache.steps.clear();
    cache.sceneryToDraw.clear();
    cache.spriteTilesToDraw.clear();
    cache.layers.clear();
    cache.tilesDrawn = 0;
    ++cache.frame;
}

void VxTileCacheRenderScenery(VxTileCache& cache, VxTileCacheLayer& layer)
{
    if (!cache.isActive)
        return;
    const uint32_t earlier = cache.isFlushed || layer.id >= cache.idMap.size() ? 0 : layer.id;
    cache.layers.push_back({layer.callback, layer.context});
    const auto id = static_cast<uint32_t>(cache.layers.size());
    if (earlier != 0)
        cache.idMap[earlier] = id;

    const VxGIntegerRectangle& region = layer.region;
    const int64_t size = cache.tileSize;
    const Span columns = cellsMeeting(region.x, region.width, size, cache.columns);
    const Span rows = cellsMeeting(region.y, region.height, size, cache.rows);
    const Span innerColumns = cellsWithin(region.x, region.width, size, cache.columns);
    const Span innerRows = cellsWithin(region.y, region.height, size, cache.rows);
    const bool covers = coversBelow(layer);
    for (int32_t row = rows.first; row < rows.last && cache.isActive; ++row) {
        for (int32_t column = columns.first; column < columns.last && cache.isActive; ++column) {
            FrameCell& cell = frameCell(cache, column, row);
            if (cell.isClosed)
                continue;
            if (cell.first == 0) {
                cell.first = id;
                cell.firstOld = earlier;
            }
            cell.last = id;
            cell.lastOld = earlier;
            cell.hasNewLayer = cell.hasNewLayer || earlier == 0;
            cell.gotNewLayer = cell.gotNewLayer || earlier == 0;
            if (covers && column >= innerColumns.first && column < innerColumns.last && row >= innerRows.first &&
                row < innerRows.last)
                closeCell(cache, column, row, true);
        }
    }
    layer.id = id;
}

namespace {

// The layer's record, or a free one that it now has. Null when no record can be had, and the cache is then off.
Sprite* spriteFor(VxTileCache& cache, VxTileCacheLayer& layer)
{
    if (Sprite* sprite = cache.isFlushed ? nullptr : cache.spriteOf(layer.id))
        return sprite;
    auto freeRecord = std::ranges::find_if(cache.sprites, [](const Sprite& record) { return !record.callback; });
    if (freeRecord == cache.sprites.end()) {
        try {
            cache.sprites.emplace_back();
        } catch (const std::bad_alloc&) {
            cache.isActive = false;
            return nullptr;
        }
        freeRecord = cache.sprites.end() - 1;
    }
    *freeRecord = {};
    layer.id = static_cast<uint32_t>(freeRecord - cache.sprites.begin() + 1);
    return &*freeRecord;
}

// Scenery above the sprite goes on after it, so the runs that are open where it shows are closed.
void closeRunsBeneath(VxTileCache& cache, const VxGIntegerRectangle& visible)
{
    const int64_t size = cache.tileSize;
    const Span columns = cellsMeeting(visible.x, visible.width, size, cache.columns);
    const Span rows = cellsMeeting(visible.y, visible.height, size, cache.rows);
    for (int32_t row = rows.first; row < rows.last && cache.isActive; ++row) {
        for (int32_t column = columns.first; column < columns.last && cache.isActive; ++column) {
            const FrameCell& cell = frameCell(cache, column, row);
            if (cell.first != 0 && !cell.isClosed)
                closeCell(cache, column, row, false);
        }
    }
}

// Columns and rows of a sprite's grid, the last ones excluded.
struct GridSpan {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const GridSpan&) const = default;
};

// The tiles of the sprite's grid that show.
GridSpan visibleTiles(const VxTileCache& cache, const VxTileCacheLayer& layer, const Sprite& sprite,
                      const VxGIntegerRectangle& visible)
{
    if (visible.isEmpty())
        return {};
    const int64_t size = cache.tileSize;
    const int64_t left = int64_t{visible.x} - layer.region.x + sprite.xOffset;
    const int64_t top = int64_t{visible.y} - layer.region.y + sprite.yOffset;
    return {static_cast<int32_t>(floorDivide(left, size)), static_cast<int32_t>(floorDivide(top, size)),
            static_cast<int32_t>(ceilDivide(left + visible.width, size)),
            static_cast<int32_t>(ceilDivide(top + visible.height, size))};
}

// Makes the grid hold the tiles that show beside those that it has, and no more. False when memory runs out, and the
// cache is then off.
bool fitGrid(VxTileCache& cache, Sprite& sprite, const GridSpan& shown)
{
    GridSpan wanted = shown;
    bool hasTiles = shown.x1 > shown.x0 && shown.y1 > shown.y0;
    for (int32_t row = sprite.y0; row < sprite.y1; ++row) {
        for (int32_t column = sprite.x0; column < sprite.x1; ++column) {
            if (sprite.at(column, row) == 0)
                continue;
            if (!hasTiles) {
                wanted = {column, row, column + 1, row + 1};
                hasTiles = true;
            }
            wanted.x0 = std::min(wanted.x0, column);
            wanted.y0 = std::min(wanted.y0, row);
            wanted.x1 = std::max(wanted.x1, column + 1);
            wanted.y1 = std::max(wanted.y1, row + 1);
        }
    }
    if (wanted == GridSpan{sprite.x0, sprite.y0, sprite.x1, sprite.y1})
        return true;
    Sprite resized = {};
    resized.x0 = wanted.x0, resized.y0 = wanted.y0, resized.x1 = wanted.x1, resized.y1 = wanted.y1;
    try {
        resized.grid.assign(size_t(wanted.x1 - wanted.x0) * size_t(wanted.y1 - wanted.y0), 0);
    } catch (const std::bad_alloc&) {
        cache.isActive = false;
        return false;
    }
    for (int32_t row = sprite.y0; row < sprite.y1; ++row) {
        for (int32_t column = sprite.x0; column < sprite.x1; ++column) {
            if (const uint32_t index = sprite.at(column, row))
                resized.at(column, row) = index;
        }
    }
    sprite.x0 = wanted.x0, sprite.y0 = wanted.y0, sprite.x1 = wanted.x1, sprite.y1 = wanted.y1;
    sprite.grid = std::move(resized.grid);
    return true;
}

// The tile of the grid at the place, made and put on the list to draw when it has none. 0 when none can be had.
uint32_t spriteTile(VxTileCache& cache, const VxTileCacheLayer& layer, Sprite& sprite, int32_t column, int32_t row)
{
    uint32_t index = sprite.at(column, row);
    if (index != 0) {
        cache.touch(index);
        return index;
    }
    index = cache.allocateTile();
    if (index == 0)
        return 0;
    Tile& tile = cache.tiles[index];
    tile.kind = TileKind::Sprite;
    tile.first = layer.id;
    tile.column = column;
    tile.row = row;
    tile.opacity = layer.opaque ? kOpaqueTile : kTranslucentTile;
    cache.spriteTilesToDraw.push_back(index);
    return index;
}

// The steps of the layer: its end, a step for each tile that shows where no opaque tile above covers it, and its
// beginning, since the list is played back from the bottom up. Nothing when no tile shows. False when a tile cannot
// be had.
bool pushSpriteSteps(VxTileCache& cache, const VxTileCacheLayer& layer, Sprite& sprite, const GridSpan& shown)
{
    const int64_t size = cache.tileSize;
    const auto isClosedAt = [&](int64_t x, int64_t y) {
        const int64_t column = floorDivide(x, size), row = floorDivide(y, size);
        return column >= 0 && row >= 0 && column < cache.columns && row < cache.rows &&
               frameCell(cache, int32_t(column), int32_t(row)).isClosed;
    };
    bool began = false;
    for (int32_t row = shown.y0; row < shown.y1; ++row) {
        for (int32_t column = shown.x0; column < shown.x1; ++column) {
            const int64_t x = column * size + layer.region.x - sprite.xOffset;
            const int64_t y = row * size + layer.region.y - sprite.yOffset;
            if (isClosedAt(x, y) && isClosedAt(x + size - 1, y) && isClosedAt(x, y + size - 1) &&
                isClosedAt(x + size - 1, y + size - 1))
                continue;
            if (!std::exchange(began, true))
                cache.steps.push_back({CompositeStep::Kind::LayerEnd});
            const uint32_t index = spriteTile(cache, layer, sprite, column, row);
            if (index == 0)
                return false;
            if (cache.tiles[index].opacity != 0)
                cache.steps.push_back({CompositeStep::Kind::Tile, index});
        }
    }
    if (!began)
        return true;
    CompositeStep header{CompositeStep::Kind::LayerBegin};
    header.clip = layer.clip;
    header.opacity = layer.opacity;
    header.ink = static_cast<uint32_t>(layer.ink);
    header.originX = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{layer.region.x} - sprite.xOffset - cache.viewport.x, INT32_MIN, INT32_MAX));
    header.originY = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{layer.region.y} - sprite.yOffset - cache.viewport.y, INT32_MIN, INT32_MAX));
    cache.steps.push_back(header);
    return true;
}

} // namespace

void VxTileCacheRenderSprite(VxTileCache& cache, VxTileCacheLayer& layer)
{
    if (!cache.isActive)
        return;
    Sprite* sprite = spriteFor(cache, layer);
    if (sprite == nullptr)
        return;
    sprite->callback = layer.callback;
    sprite->context = layer.context;

    const VxGIntegerRectangle visible = intersect(intersect(layer.region, layer.clip), viewportRect(cache));
    closeRunsBeneath(cache, visible);
    if (!cache.isActive)
        return;
    const GridSpan shown = visibleTiles(cache, layer, *sprite, visible);
    if (!fitGrid(cache, *sprite, shown) || !pushSpriteSteps(cache, layer, *sprite, shown))
        return;

    if (coversBelow(layer)) {
        const int64_t size = cache.tileSize;
        const Span innerColumns = cellsWithin(visible.x, visible.width, size, cache.columns);
        const Span innerRows = cellsWithin(visible.y, visible.height, size, cache.rows);
        for (int32_t row = innerRows.first; row < innerRows.last; ++row) {
            for (int32_t column = innerColumns.first; column < innerColumns.last; ++column) {
                FrameCell& cell = frameCell(cache, column, row);
                cell = {.isClosed = true, .gotNewLayer = cell.gotNewLayer};
            }
        }
    }
}

void VxTileCacheEndFrame(VxTileCache& cache)
{
    if (!cache.isActive) {
        cache.frameCells.clear();
        return;
    }

    // A sprite draws once for all of its new tiles, which come one sprite after another.
    std::vector<uint32_t>& sprites = cache.spriteTilesToDraw;
    for (size_t start = 0; start < sprites.size();) {
        const uint32_t spriteId = cache.tiles[sprites[start]].first;
        size_t end = start;
        while (end < sprites.size() && cache.tiles[sprites[end]].first == spriteId)
            ++end;
        const std::vector<uint32_t> run(sprites.begin() + ptrdiff_t(start), sprites.begin() + ptrdiff_t(end));
        if (!drawSpriteTiles(cache, spriteId, run)) {
            cache.isActive = false;
            cache.frameCells.clear();
            return;
        }
        start = end;
    }
    if (!cache.sceneryToDraw.empty() && !drawSceneryTiles(cache)) {
        cache.isActive = false;
        cache.frameCells.clear();
        return;
    }
    fileSceneryTiles(cache);
    cache.frameCells.clear();
    cache.previousLayerCount = cache.layers.size();
    cache.isFlushed = false;
}
