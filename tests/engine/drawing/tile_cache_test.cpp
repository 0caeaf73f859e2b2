/*
 * Feeds the tile cache layers that each fill one rectangle, then checks the composited pixels and
 * the cache's own counters. Unless a test asks for another size, the viewport is 64 by 64 pixels,
 * which tiles of 16 cut into 4 by 4 cells. A frame is rendered in full before it is composited
 * onto pixels reset to blue, so a cell that nothing covered gives itself away. The cache gives
 * each layer its id during a frame, and a test passes the same layer objects again so that their
 * tiles are found in the next one; after a flush it sets the ids back to 0.
 */
#include "engine/drawing/platform_surface.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "graphics/context.h"
#include "graphics/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kTile = 16;

// A layer that fills its region with one colour, and counts how often it was asked to draw.
struct Fill {
    uint32_t color;
    VxGIntegerRectangle region;
    int calls = 0;

    // Ignores the rectangle asked for and fills the whole region in the coordinates of the
    // viewport, leaving it to the context to drop what lies outside. The context pointer is the
    // Fill itself, which must outlive every frame that uses the layer.
    static bool draw(void* context, VxGContextRef graphics, const VxGIntegerRectangle&)
    {
        Fill& fill = *static_cast<Fill*>(context);
        ++fill.calls;
        VxGContextSetFillColor(graphics, fill.color);
        VxGContextAddRectangle(graphics, VxGIntegerRectangleToRectangle(fill.region));
        VxGContextFill(graphics);
        return true;
    }
};

// Sprites draw from their own top left corner.
struct SpriteFill : Fill {
    // Hides the draw of the base instead of overriding it, since both are static: a layer gets
    // this one only by naming it as its callback. Its context must then point to a SpriteFill. An
    // empty rectangle gives false.
    static bool draw(void* context, VxGContextRef graphics, const VxGIntegerRectangle& rect)
    {
        SpriteFill& fill = *static_cast<SpriteFill*>(context);
        ++fill.calls;
        VxGContextSetFillColor(graphics, fill.color);
        VxGContextAddRectangle(graphics, {0, 0, float(fill.region.width), float(fill.region.height)});
        VxGContextFill(graphics);
        return rect.width != 0;
    }
};

class TileCacheTest : public testing::Test {
protected:
    explicit TileCacheTest(uint32_t width = 64, uint32_t height = 64)
        : m_width(width), m_height(height), m_pixels(size_t{width} * height, 0xFF0000FF)
    {
        VxTileCacheSetCompositorType(*cache, VxTileCacheCompositorType::Software);
        VxTileCacheSetViewport(*cache, VxUtilMakeRect(0, 0, uint16_t(width), uint16_t(height)));
    }

    // The layer holds a copy of the id, so several layers can be made from one variable that stays
    // 0. The clip equals the region and cuts nothing off.
    VxTileCacheLayer scenery(Fill& fill, uint32_t& id, bool opaque = true)
    {
        return {.id = id,
                .region = fill.region,
                .opaque = opaque,
                .clip = fill.region,
                .callback = Fill::draw,
                .context = &fill};
    }

    // Renders the layers from the top down, and puts the frame on pixels that start out blue.
    void frame(std::vector<VxTileCacheLayer*> layers, std::vector<bool> sprites)
    {
        VxTileCacheBeginFrame(*cache);
        // The two lists run in parallel: sprites[index] tells how layers[index] is rendered, so
        // both need the same length.
        for (size_t index = 0; index < layers.size(); ++index)
            sprites[index] ? VxTileCacheRenderSprite(*cache, *layers[index])
                           : VxTileCacheRenderScenery(*cache, *layers[index]);
        VxTileCacheEndFrame(*cache);
        // Resets the pixels on each frame, or those of the frame before could pass for newly
        // composited ones.
        std::fill(m_pixels.begin(), m_pixels.end(), 0xFF0000FF);
        const VxGRaster raster{VxGRasterFormat::Opaque, m_width, m_height, m_width * 4, m_pixels.data()};
        VxGOwnedRegion region;
        // A failed assertion leaves only this helper, and composited then still holds the result
        // of the frame before.
        ASSERT_TRUE(VxGRegionCreate(region));
        VxGRegionAddRect(region, {0, 0, m_width, m_height});
        const VxPlatformSurface surface(raster, 1, region);
        composited = VxTileCacheComposite(*cache, surface, region);
    }

    // The raster is of the opaque format, so the top byte is filled in here and comparisons rest
    // on the colour alone.
    uint32_t pixel(uint32_t x, uint32_t y) const { return m_pixels[size_t{y} * m_width + x] | 0xFF000000; }

    // A tile of 16 by 16 pixels at 4 bytes each takes 1024 bytes, so the limit leaves room for
    // 1024 tiles with pixels.
    VxOwnedTileCache cache = VxTileCacheCreate(kTile, 1 << 20);
    bool composited = false;

private:
    uint32_t m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

TEST_F(TileCacheTest, AnOpaqueBackgroundOfOneColourKeepsOnlySolidTilesAndAnUnchangedFrameDrawsNone)
{
    Fill background{0xFFFF0000, {0, 0, 64, 64}};
    uint32_t id = 0;
    VxTileCacheLayer layer = scenery(background, id);
    frame({&layer}, {false});
    EXPECT_TRUE(composited);
    EXPECT_EQ(pixel(63, 63), 0xFFFF0000);
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*cache), 16u);
    // Tiles of a single colour are kept without pixels, so 16 tiles drawn take up no bytes.
    EXPECT_EQ(VxTileCacheGetBytesInUse(*cache), 0u);

    frame({&layer}, {false});
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*cache), 0u);
    // The count spans both frames: one call served all 16 tiles of the first, and the second made
    // none.
    EXPECT_EQ(background.calls, 1);
    EXPECT_EQ(pixel(10, 10), 0xFFFF0000);
}

TEST_F(TileCacheTest, OnlyACopyingOpaqueSpriteHidesWhatLiesBelow)
{
    // A sprite that multiplies shows the background through it, never stale pixels.
    Fill background{0xFFFF0000, {0, 0, 64, 64}};
    SpriteFill sprite;
    sprite.color = 0xFF808080;
    sprite.region = {0, 0, 32, 32};
    VxTileCacheLayer spriteLayer{.region = sprite.region,
                                 .opaque = true,
                                 .clip = sprite.region,
                                 .opacity = 255,
                                 .ink = VxInkMode::BlendMultiply,
                                 .callback = SpriteFill::draw,
                                 .context = &sprite};
    uint32_t id = 0;
    VxTileCacheLayer backgroundLayer = scenery(background, id);
    frame({&spriteLayer, &backgroundLayer}, {true, false});
    // Multiplying 0x80 by the background's 0xFF red gives 0x80, and by its 0 green and blue gives
    // 0.
    EXPECT_EQ(pixel(8, 8), 0xFF800000);
    EXPECT_EQ(pixel(40, 40), 0xFFFF0000);

    // One that copies covers its whole cells, where nothing below is drawn.
    VxTileCacheFlush(*cache);
    spriteLayer.id = backgroundLayer.id = 0;
    spriteLayer.ink = VxInkMode::SrcCopy;
    background.calls = 0;
    frame({&spriteLayer, &backgroundLayer}, {true, false});
    EXPECT_EQ(pixel(8, 8), 0xFF808080);
    EXPECT_EQ(pixel(40, 40), 0xFFFF0000);
    // The sprite of 32 by 32 covers 2 by 2 cells, and the background is drawn in only the other 12
    // of the 16.
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*cache), 4u + 12u);
}

TEST_F(TileCacheTest, AnInkBeyondTheLastDrawsAsCopyAndScrollingDrawsOnlyWhatComesIntoView)
{
    Fill background{0xFFFFFFFF, {0, 0, 64, 64}};
    SpriteFill sprite;
    sprite.color = 0xFF00FF00;
    sprite.region = {0, 0, 64, 64};
    VxTileCacheLayer spriteLayer{.region = sprite.region,
                                 .clip = {0, 0, 64, 32},
                                 .opacity = 255,
                                 .ink = static_cast<VxInkMode>(200),
                                 .callback = SpriteFill::draw,
                                 .context = &sprite};
    uint32_t id = 0;
    VxTileCacheLayer backgroundLayer = scenery(background, id);
    frame({&spriteLayer, &backgroundLayer}, {true, false});
    EXPECT_EQ(pixel(5, 5), 0xFF00FF00);
    EXPECT_EQ(pixel(5, 40), 0xFFFFFFFF);

    // The clip is two rows of tiles high and the sprite moves by one row, so one row of 64 / 16 =
    // 4 tiles comes into view while the other is reused.
    VxTileCacheScrollSprite(*cache, spriteLayer.id, 0, -int32_t(kTile));
    frame({&spriteLayer, &backgroundLayer}, {true, false});
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*cache), 4u);
    EXPECT_EQ(pixel(5, 5), 0xFF00FF00);
}

TEST_F(TileCacheTest, ACacheTooSmallForTheFrameTurnsInactiveUntilFlushed)
{
    // Room for exactly one tile with pixels, 1024 bytes, where the frame below needs two.
    VxTileCacheSetCacheLimit(*cache, kTile * kTile * 4);
    // Two tiles that are not of one colour.
    Fill top{0xFF00FF00, {0, 0, 8, 8}};
    Fill other{0xFF00FF00, {16, 0, 8, 8}};
    Fill background{0xFFFFFFFF, {0, 0, 64, 64}};
    uint32_t id = 0;
    VxTileCacheLayer layers[] = {scenery(top, id, false), scenery(other, id, false), scenery(background, id)};
    frame({&layers[0], &layers[1], &layers[2]}, {false, false, false});
    EXPECT_FALSE(VxTileCacheIsActive(*cache));
    EXPECT_FALSE(composited);

    VxTileCacheSetCacheLimit(*cache, 1 << 20);
    VxTileCacheFlush(*cache);
    for (VxTileCacheLayer& layer : layers)
        layer.id = 0;
    frame({&layers[0], &layers[1], &layers[2]}, {false, false, false});
    EXPECT_TRUE(composited);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00);
    EXPECT_EQ(pixel(12, 4), 0xFFFFFFFF);
    // The two mixed tiles take 2048 bytes; the other 14 cells are plain white and take none.
    EXPECT_EQ(VxTileCacheGetBytesInUse(*cache), 2u * kTile * kTile * 4);
}

TEST_F(TileCacheTest, TheSameTileSizeKeepsSpritesButRebuildsTheGridAndAnotherFlushes)
{
    Fill background{0xFFFFFFFF, {0, 0, 64, 64}};
    uint32_t id = 0;
    VxTileCacheLayer layer = scenery(background, id);
    frame({&layer}, {false});
    // Setting the size it already has is no flush, yet the next frame draws all 16 cells again
    // although the layer has not changed.
    VxTileCacheSetTileSize(*cache, kTile);
    EXPECT_FALSE(VxTileCacheIsFlushed(*cache));
    frame({&layer}, {false});
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*cache), 16u);
    VxTileCacheSetTileSize(*cache, 32);
    EXPECT_TRUE(VxTileCacheIsFlushed(*cache));
}

// Wider than 256 tiles.
class WideTileCache : public TileCacheTest {
protected:
    // 4200 / 16 rounds up to 263 columns, and 20 / 16 to 2 rows.
    WideTileCache() : TileCacheTest(4200, 20) {}
};

TEST_F(WideTileCache, TilesPastTheTwoHundredAndFiftySixthColumnKeepTheirPlace)
{
    Fill background{0xFFFFFFFF, {0, 0, 4200, 20}};
    Fill mark{0xFF00FF00, {4100, 2, 30, 10}};
    uint32_t id = 0;
    VxTileCacheLayer layers[] = {scenery(mark, id, false), scenery(background, id)};
    frame({&layers[0], &layers[1]}, {false, false});
    EXPECT_EQ(pixel(4110, 5), 0xFF00FF00);
    // Pixel 4110 lies in column 256. A column number cut to 8 bits would become 0 and put the mark
    // at pixel 4110 - 4096 = 14, which must stay white.
    EXPECT_EQ(pixel(4110 - 256 * kTile, 5), 0xFFFFFFFF);
}

} // namespace
