// What a tile cache holds. Only the files of the cache see it.
//
// Tiles live in one table, on one of three lists: in use (the most recently used first), invalid (dropped since the
// last frame began, and freed when the next one begins) and free. Scenery tiles are filed by grid cell, each under
// the ids of the topmost and bottommost layer of the run of layers that it flattens; a sprite keeps its tiles in a grid
// of its own, in which the sprite's content can scroll.

#pragma once

#include "engine/drawing/tile_cache/compositors.h"

#include <memory>
#include <vector>

namespace VxTileCacheDetail {

enum class TileKind : uint8_t { Free, Scenery, Sprite };
enum class TileList : uint8_t { None, Used, Invalid, Free };

// How much of a tile shows: every pixel opaque, some pixel not, or nothing at all.
constexpr uint8_t kOpaqueTile = 255;
constexpr uint8_t kTranslucentTile = 127;

struct Tile {
    TileKind kind = TileKind::Free;
    TileList list = TileList::None;
    uint32_t first = 0; // Scenery: the topmost layer of the run. Sprite: the sprite's id.
    uint32_t last = 0;  // Scenery: the bottommost layer.
    int32_t column = 0, row = 0;
    uint8_t opacity = 0; // For a tile of one colour, the colour's alpha.
    bool isSolid = false;
    uint32_t color = 0;                 // Of a solid tile.
    std::unique_ptr<uint32_t[]> pixels; // Of any other, once drawn.
    uint32_t next = 0, previous = 0;
    uint64_t frame = 0; // The last frame that used it.
};

struct List {
    uint32_t head = 0, tail = 0;
};

struct Sprite {
    VxTileCacheLayer::Callback callback = nullptr; // None for a free record.
    void* context = nullptr;
    // A content pixel lies at these offsets in the sprite's grid.
    int32_t xOffset = 0, yOffset = 0;
    // The grid covers these columns and rows, the last ones excluded.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<uint32_t> grid; // Row by row; 0 for no tile.

    bool holds(int32_t column, int32_t row) const { return column >= x0 && column < x1 && row >= y0 && row < y1; }
    uint32_t& at(int32_t column, int32_t row) { return grid[size_t(row - y0) * size_t(x1 - x0) + size_t(column - x0)]; }
};

// The run of scenery layers that is open in a cell while a frame renders, with the ids that its outer layers had in
// the previous frame.
struct FrameCell {
    uint32_t first = 0, last = 0;
    uint32_t firstOld = 0, lastOld = 0;
    bool isClosed = false;    // An opaque tile covers it: nothing below is needed.
    bool hasNewLayer = false; // The run holds a layer that the previous frame did not, so no tile of it is good.
    bool gotNewLayer = false; // So did some run of this frame.
};

// The frame's display list, written from the top down and played back from the bottom up.
struct CompositeStep {
    enum class Kind : uint8_t { Tile, LayerEnd, LayerBegin } kind;
    uint32_t tile = 0;
    // Of a sprite's layer.
    VxGIntegerRectangle clip;
    uint8_t opacity = 0;
    uint32_t ink = 0;
    int32_t originX = 0, originY = 0; // Where its content's origin lies in the window.
};

struct SceneryLayer {
    VxTileCacheLayer::Callback callback;
    void* context;
};

} // namespace VxTileCacheDetail

class VxTileCache {
public:
    using Tile = VxTileCacheDetail::Tile;

    bool isActive = true;
    bool isFlushed = true;
    uint32_t tileSize = 32;
    uint64_t bytesInUse = 0;
    uint32_t cacheLimit = 0;
    VxTileCacheCompositorType compositorType = VxTileCacheCompositorType::None;
    std::unique_ptr<VxTileCacheCompositor> compositor;

    VxRectangle viewport{};
    int32_t columns = 0, rows = 0;
    std::vector<std::vector<uint32_t>> cells; // Row by row.
    std::vector<VxTileCacheDetail::Sprite> sprites;

    std::vector<Tile> tiles = std::vector<Tile>(1); // Entry 0 stands for no tile.
    VxTileCacheDetail::List used, invalid, free;
    uint64_t frame = 0;

    std::vector<VxTileCacheDetail::CompositeStep> steps;
    std::vector<uint32_t> idMap; // From an id of the previous frame to that of this one.
    std::vector<VxTileCacheDetail::SceneryLayer> layers;
    size_t previousLayerCount = 0;
    std::vector<uint32_t> sceneryToDraw, spriteTilesToDraw;
    std::vector<VxTileCacheDetail::FrameCell> frameCells;
    uint32_t tilesDrawn = 0;

    uint64_t tileBytes() const { return uint64_t{tileSize} * tileSize * sizeof(uint32_t); }
    std::vector<uint32_t>* cellAt(int32_t column, int32_t row)
    {
        return column >= 0 && row >= 0 && column < columns && row < rows ? &cells[size_t(row) * columns + column]
                                                                         : nullptr;
    }
    VxTileCacheDetail::Sprite* spriteOf(uint32_t id)
    {
        return id != 0 && id <= sprites.size() && sprites[id - 1].callback ? &sprites[id - 1] : nullptr;
    }

    // The lists.
    void unlink(uint32_t index);
    void pushFront(VxTileCacheDetail::List& list, VxTileCacheDetail::TileList which, uint32_t index);
    void touch(uint32_t index);
    // 0 when the table is full or memory runs out, which makes the cache inactive.
    uint32_t allocateTile();
    // Takes the tile out of its cell or its sprite's grid.
    void removeFromOwner(uint32_t index);
    void releasePixels(Tile& tile);
    // Dropped tiles keep their pixels until the next frame begins.
    void dropTile(uint32_t index);
    void freeTile(uint32_t index);
};

namespace VxTileCacheDetail {

// Rounding toward minus infinity, and toward plus infinity.
constexpr int64_t floorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}
constexpr int64_t ceilDivide(int64_t value, int64_t divisor)
{
    return -floorDivide(-value, divisor);
}

// The cells that a span meets, or lies over wholly, as [first, last).
struct Span {
    int32_t first, last;
};
Span cellsMeeting(int64_t start, int64_t length, int64_t tileSize, int32_t count);
Span cellsWithin(int64_t start, int64_t length, int64_t tileSize, int32_t count);

} // namespace VxTileCacheDetail
