/*
 * Clicks a palette at chosen points and compares the selected pixel with the palette entry
 * expected there. A press goes by the last mouseMove, so each case moves first, then presses and
 * releases.
 */
#include "engine/controls/palette/color_palette.h"
#include "engine/core/util/color_text.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorPalette, PicksTheCellUnderAClickOfTheWholeRectangle)
{
    TestStack stack;
    stack->open();
    VxColorPalette& palette = attach(*stack->getCard(), std::make_unique<VxColorPalette>(), "palette");
    palette.setRect({10, 20, 160, 160});
    palette.appearance().borderWidth = 2;
    // The cells start inside the border, but the pick divides the whole rectangle.
    const std::pair<VxPoint, uint32_t> kCases[] = {
        {{169, 179}, 255}, {{11, 21}, 0}, {{20, 21}, 1}, {{11, 30}, 16}, {{89, 99}, 7 * 16 + 7}};
    // With 16 cells to a row, 160 pixels give 10 per cell: (89, 99) lies 79 across and 79 down, so
    // column 7, row 7, entry 119.
    for (const auto& [point, entry] : kCases) {
        EXPECT_TRUE(palette.mouseMove(point.x, point.y));
        EXPECT_TRUE(palette.mouseDown(1));
        EXPECT_FALSE(palette.mouseDown(1)) << "already pressed";
        EXPECT_TRUE(palette.mouseUp(1, false));
        EXPECT_EQ(palette.getSelectedPixel(), VxColorGetPaletteEntry(entry).pixel) << entry;
    }
    EXPECT_FALSE(palette.mouseMove(300, 300)) << "outside while not pressed";
    EXPECT_EQ(static_cast<VxColorPalette&>(*palette.clone()).getSelectedPixel(), 0u);
}

} // namespace
