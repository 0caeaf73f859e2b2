/*
 * Checks the arithmetic that places a stack in its window, using plain rectangles and no real
 * window or display. VxStackComputeView takes the stack's rectangle, a scale factor, whether it is
 * fullscreen, the mode and the display. It answers with the window, the adjusted stack rectangle,
 * the part of the stack that is visible and the transform from stack to window coordinates.
 */
#include "engine/objects/stack/view_geometry.h"

#include <gtest/gtest.h>

namespace {

constexpr VxRectangle kDisplay{0, 0, 1920, 1080};
// Against the display the width ratio is 1920 / 400 = 4.8 and the height ratio 1080 / 300 = 3.6.
// They differ on purpose, so that fitting by width, by height or by both gives different results.
constexpr VxRectangle kStack{100, 100, 400, 300};

TEST(StackView, AScaleFactorScalesTheWindowAndNotTheStack)
{
    const VxStackView view = VxStackComputeView({10, 10, 200, 100}, 2, false, VxFullscreenMode::Resize, kDisplay);
    // The factor applies to the position as well as to the size: 10 becomes 20 and 200 becomes
    // 400, while the stack's own rectangle stays as it was.
    EXPECT_EQ(view.window, (VxRectangle{20, 20, 400, 200}));
    EXPECT_EQ(view.adjusted, (VxRectangle{10, 10, 200, 100}));
    EXPECT_EQ(view.transform.apply(VxPoint{50, 25}), (VxPoint{100, 50}));
    EXPECT_EQ(view.transform.invert(VxPoint{100, 50}), (VxPoint{50, 25}));
}

TEST(StackView, FullscreenModesFitTheStackToTheDisplay)
{
    // The visible rectangle is in stack coordinates. For NoBorder, 180 / 4.8 = 37.5 units are cut
    // off at the top, leaving 37.5 to 262.5; rounded outwards that is 37 to 263, a height of 226.
    // NoScale centres the stack: (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
    const struct {
        VxFullscreenMode mode;
        VxStackViewTransform transform;
        VxRectangle adjusted;
        VxRectangle visible;
    } cases[] = {
        // The stack takes the display's size, and nothing is scaled.
        {VxFullscreenMode::Resize, {1, 1, 0, 0}, kDisplay, kDisplay},
        {VxFullscreenMode::ExactFit, {4.8f, 3.6f, 0, 0}, kStack, {0, 0, 400, 300}},
        // 240 pixels of black to either side.
        {VxFullscreenMode::Letterbox, {3.6f, 3.6f, 240, 0}, kStack, {0, 0, 400, 300}},
        // 180 pixels cut off at the top and at the bottom.
        {VxFullscreenMode::NoBorder, {4.8f, 4.8f, 0, -180}, kStack, {0, 37, 400, 226}},
        {VxFullscreenMode::NoScale, {1, 1, 760, 390}, {760, 390, 400, 300}, {0, 0, 400, 300}},
    };
    for (const auto& expected : cases) {
        const VxStackView view = VxStackComputeView(kStack, 1, true, expected.mode, kDisplay);
        EXPECT_EQ(view.window, kDisplay);
        const VxStackViewTransform& transform = view.transform;
        // The factors are floating-point quotients, so they are compared with a tolerance; the
        // rectangles below are whole numbers and must match exactly.
        for (const auto& [got, wanted] : {std::pair{transform.scaleX, expected.transform.scaleX},
                                          {transform.scaleY, expected.transform.scaleY},
                                          {transform.offsetX, expected.transform.offsetX},
                                          {transform.offsetY, expected.transform.offsetY}})
            EXPECT_NEAR(got, wanted, 0.01) << static_cast<int>(expected.mode);
        EXPECT_EQ(view.adjusted, expected.adjusted) << static_cast<int>(expected.mode);
        EXPECT_EQ(view.visible, expected.visible) << static_cast<int>(expected.mode);
    }
}

} // namespace
