/*
 * Draws single frames of visual effects into a window held in memory and checks the pixels. The
 * picture before is plain red, the one after plain blue and the window around them green, so a
 * pixel's colour tells which source it came from. Built-in transitions need just a type and
 * direction, while named effects and transition filters must first be begun, and hold shared state
 * until they are ended. The tests look at the first and last frame, at chosen points halfway, and
 * at requests that must draw nothing.
 */
#include "engine/core/settings/media.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/platform_surface.h"
#include "engine/media/named_effects.h"
#include "engine/media/transition_filters.h"
#include "engine/media/visual_effect_frames.h"
#include "engine/media/visual_effects.h"
#include "foundation/string.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "graphics/transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace VxVisualEffectCode;

// The three colours are opaque, so their premultiplied values are the same as the plain ones and
// can be compared exactly.
constexpr uint32_t kWindow = 0xFF00FF00, kBefore = 0xFFFF0000, kAfter = 0xFF0000FF;
// The area is off the window's corner and smaller than the window: it covers x 10 to 169 and y 5
// to 104 of 200 by 120. That leaves a margin on four sides where a misplaced or unclipped frame
// would show.
constexpr int16_t kX = 10, kY = 5;
constexpr uint16_t kW = 160, kH = 100;
constexpr uint32_t kWindowWidth = 200, kWindowHeight = 120;

VxGOwnedImage solidImage(uint32_t color)
{
    std::vector<uint32_t> pixels(size_t{kW} * kH, color);
    VxGOwnedImage image;
    // Aborts because the fatal assertions of GoogleTest can be used only in functions that return
    // void, and going on without a picture would make later results meaningless.
    if (!VxGImageCreateWithRaster({VxGRasterFormat::Premultiplied, kW, kH, kW * 4, pixels.data()}, image))
        std::abort();
    return image;
}

// A window's pixels after one frame of an effect over the area (kX, kY, kW, kH).
class EffectWindow {
public:
    EffectWindow() : m_pixels(size_t{kWindowWidth} * kWindowHeight, kWindow) {}

    // Returns what the drawing function reports, which is false when the effect has no frame to
    // draw. Frames go onto the same pixels, so a test that wants an untouched window makes a new
    // EffectWindow.
    bool draw(uint16_t type, uint16_t direction, uint32_t elapsed, uint32_t duration)
    {
        m_effect.type = type;
        m_effect.direction = direction;
        // The region limits the surface to the effect's area, although the surface's raster spans
        // the whole window.
        VxGOwnedRegion region;
        if (!VxGRegionCreate(region) || !VxGRegionSetRect(region, {kX, kY, kW, kH}))
            std::abort();
        const VxPlatformSurface surface(
            {VxGRasterFormat::Premultiplied, kWindowWidth, kWindowHeight, kWindowWidth * 4, m_pixels.data()}, 1,
            region);
        // The frame's position is in window coordinates. Elapsed and duration share one unit, and
        // their ratio gives the progress: 500 of 1000 is halfway.
        const VxVisualEffectFrame frame{m_before, m_after, &m_effect, kX, kY, kW, kH, elapsed, duration};
        return VxVisualEffectDrawFrame(surface, frame);
    }

    // Takes window coordinates, whereas at() counts from the area's own top left: at(0, 0) is
    // window(10, 5).
    uint32_t window(uint32_t x, uint32_t y) const { return m_pixels[size_t{y} * kWindowWidth + x]; }
    // In the effect area: "B", "A", "window" or the pixel in hex.
    std::string at(uint32_t x, uint32_t y) const
    {
        const uint32_t pixel = window(kX + x, kY + y);
        if (pixel == kBefore)
            return "B";
        if (pixel == kAfter)
            return "A";
        if (pixel == kWindow)
            return "window";
        char text[16];
        std::snprintf(text, sizeof text, "%08X", pixel);
        return text;
    }
    // What covers the whole area, or "mixed".
    std::string whole() const
    {
        // Compares the area with its first pixel, so the answer is a single colour or the place of
        // the first pixel that differs, searched row by row.
        std::string first = at(0, 0);
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                if (at(x, y) != first)
                    return "mixed at " + std::to_string(x) + "," + std::to_string(y);
        return first;
    }
    // Passes over the area itself and wants the window's colour in the margin, which catches
    // frames drawn past their bounds.
    bool outsideUntouched() const
    {
        for (uint32_t y = 0; y < kWindowHeight; ++y)
            for (uint32_t x = 0; x < kWindowWidth; ++x)
                if ((x < uint32_t(kX) || x >= kX + kW || y < uint32_t(kY) || y >= kY + kH) && window(x, y) != kWindow)
                    return false;
        return true;
    }

private:
    // Raw window pixels, rows of 200 without padding; the surface made in draw() writes straight
    // into them.
    std::vector<uint32_t> m_pixels;
    VxGOwnedImage m_before = solidImage(kBefore);
    VxGOwnedImage m_after = solidImage(kAfter);
    VxVisualEffect m_effect;
};

struct Transition {
    uint16_t type, direction;
};

// The list also pairs effects with a direction that has no shape of its own for them, such as a
// push to the center or a wipe with none. These too must start and end on the full pictures.
constexpr Transition kTransitions[] = {
    {BarnDoor, Open}, {BarnDoor, Close}, {Checkerboard, None}, {Dissolve, None}, {Iris, Open},      {Iris, Close},
    {Push, Left},     {Push, Right},     {Push, Up},           {Push, Down},     {Reveal, Left},    {Reveal, Right},
    {Reveal, Up},     {Reveal, Down},    {Scroll, Left},       {Scroll, Right},  {Scroll, Up},      {Scroll, Down},
    {Shrink, Top},    {Shrink, Center},  {Shrink, Bottom},     {Stretch, Top},   {Stretch, Center}, {Stretch, Bottom},
    {Venetian, None}, {Wipe, Left},      {Wipe, Right},        {Wipe, Up},       {Wipe, Down},      {Zoom, Open},
    {Zoom, Close},    {Zoom, None},      {Push, Center},       {Wipe, None},
};

TEST(VisualEffectFrames, EveryTransitionStartsWithTheBeforePictureAndEndsWithTheAfter)
{
    for (const auto& [type, direction] : kTransitions) {
        // A duration of 1 is the shortest that a wipe can get from its rate and speed; it leaves
        // no frame between the first and the last.
        for (const uint32_t duration : {1u, 666u, 4000u}) {
            EffectWindow start;
            ASSERT_TRUE(start.draw(type, direction, 0, duration));
            EXPECT_EQ(start.whole(), "B") << type << " " << direction << " of " << duration;
            // A new window, so that the after picture must come from this frame alone.
            EffectWindow end;
            ASSERT_TRUE(end.draw(type, direction, duration, duration));
            EXPECT_EQ(end.whole(), "A") << type << " " << direction << " of " << duration;
            EXPECT_TRUE(end.outsideUntouched()) << type << " " << direction;
        }
    }
}

TEST(VisualEffectFrames, HalfwayEachTransitionShowsItsOwnShape)
{
    struct Case {
        uint16_t type, direction;
        uint32_t x, y;
        const char* seen;
    };
    // Points are in the area's coordinates, 160 by 100, and keep clear of the edges between
    // pictures. A wipe to the left has its edge at x 80 halfway: the new picture has come in from
    // the right, so x 150 shows "A" and x 10 still "B". A push up brings it in from below, so y 90
    // shows "A". Wipe with Center looks like Left here, and Shrink with Left like Top.
    const Case cases[] = {
        {Wipe, Left, 10, 50, "B"},         {Wipe, Left, 150, 50, "A"},        {Wipe, Right, 10, 50, "A"},
        {Wipe, Down, 80, 10, "A"},         {Wipe, Down, 80, 90, "B"},         {Wipe, Center, 150, 50, "A"},
        {Push, Right, 10, 50, "A"},        {Push, Right, 150, 50, "B"},       {Push, Up, 80, 90, "A"},
        {Reveal, Up, 80, 90, "A"},         {Reveal, Up, 80, 10, "B"},         {Scroll, Left, 150, 50, "A"},
        {Scroll, Left, 10, 50, "B"},       {Scroll, Down, 80, 10, "A"},       {Iris, Open, 80, 50, "A"},
        {Iris, Open, 2, 2, "B"},           {Iris, Close, 80, 50, "B"},        {Iris, Close, 2, 2, "A"},
        {BarnDoor, Open, 80, 50, "A"},     {BarnDoor, Open, 5, 50, "B"},      {BarnDoor, Close, 80, 50, "B"},
        {BarnDoor, Close, 5, 50, "A"},     {Checkerboard, None, 10, 10, "A"}, {Checkerboard, None, 10, 70, "B"},
        {Checkerboard, None, 70, 10, "B"}, {Checkerboard, None, 70, 70, "A"}, {Venetian, None, 50, 10, "A"},
        {Venetian, None, 50, 40, "B"},     {Venetian, None, 50, 70, "A"},     {Shrink, Bottom, 50, 10, "A"},
        {Shrink, Bottom, 50, 80, "B"},     {Shrink, Top, 50, 10, "B"},        {Shrink, Top, 50, 80, "A"},
        {Shrink, Left, 50, 80, "A"},       {Stretch, Center, 50, 50, "A"},    {Stretch, Center, 50, 10, "B"},
        {Stretch, Bottom, 50, 90, "A"},    {Zoom, Open, 80, 50, "A"},         {Zoom, Open, 5, 5, "B"},
        {Zoom, None, 80, 50, "B"},         {Zoom, None, 5, 5, "A"},
    };
    for (const Case& c : cases) {
        EffectWindow halfway;
        ASSERT_TRUE(halfway.draw(c.type, c.direction, 500, 1000));
        EXPECT_EQ(halfway.at(c.x, c.y), c.seen) << c.type << " " << c.direction << " at " << c.x << "," << c.y;
    }

    // A dissolve halfway is neither picture, but both at once.
    EffectWindow dissolve;
    // Red comes from the before picture alone and blue from the after, so half of each gives about
    // 0x80 in both channels. The margin of 2 allows for rounding.
    ASSERT_TRUE(dissolve.draw(Dissolve, None, 500, 1000));
    const uint32_t mixed = dissolve.window(kX + 50, kY + 50);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 0x80, 2);
}

TEST(VisualEffectFrames, NamedEffectsPlayTheTransitionTheirCodeStandsFor)
{
    // Named effects begin only while this setting is false; the test before it may not be relied
    // on to leave it so.
    const VxScopedValue useTheFramework(Vxdontuseqt, false);
    struct Case {
        const char* name;
        uint16_t direction;
        uint32_t x, y;
        const char* seen;
    };
    // The direction picks the shape that one name plays: "smpt" wipes for Left, Right, Up and
    // Down, and grows or shrinks around the middle for Open and Close. "smp2" with no direction
    // shows the new picture in the middle, and with Close at the corner.
    const Case cases[] = {
        {"smpt", Right, 10, 50, "A"}, {"smpt", Right, 150, 50, "B"}, {"smpt", Left, 10, 50, "B"},
        {"smpt", Left, 150, 50, "A"}, {"smpt", Up, 80, 90, "A"},     {"smpt", Up, 80, 10, "B"},
        {"smpt", Down, 80, 10, "A"},  {"smpt", Open, 80, 50, "A"},   {"smpt", Close, 80, 50, "B"},
        {"smpt", Close, 2, 2, "A"},   {"smp2", None, 80, 50, "A"},   {"smp2", Close, 2, 2, "A"},
    };
    for (const Case& c : cases) {
        // Begin sets up the effect that later frames of type Named draw, so it must succeed before
        // a frame and be matched by an end before the next case.
        ASSERT_TRUE(VxNamedEffectBegin(c.name, c.direction)) << c.name;
        for (const uint32_t elapsed : {0u, 1000u}) {
            EffectWindow edge;
            ASSERT_TRUE(edge.draw(Named, c.direction, elapsed, 1000));
            EXPECT_EQ(edge.whole(), elapsed == 0 ? "B" : "A") << c.name << " " << c.direction << " at " << elapsed;
        }
        EffectWindow halfway;
        ASSERT_TRUE(halfway.draw(Named, c.direction, 500, 1000));
        EXPECT_EQ(halfway.at(c.x, c.y), c.seen) << c.name << " " << c.direction << " at " << c.x << "," << c.y;
        VxNamedEffectEnd();
    }

    ASSERT_TRUE(VxNamedEffectBegin("Cross Fade", None));
    EffectWindow fade;
    ASSERT_TRUE(fade.draw(Named, None, 500, 1000));
    // Blue is in the after picture only, so about 0x80 of it means the fade is halfway.
    EXPECT_NEAR(static_cast<int>(fade.window(kX + 5, kY + 5) & 0xFF), 0x80, 2);
    VxNamedEffectEnd();

    // Names that are no transition of ours begin nothing, and their frames draw nothing.
    for (const char* name : {"cross fade", "Zzzz", "CIFlashTransition", ""})
        EXPECT_FALSE(VxNamedEffectBegin(name, None)) << name;
    // The last effect was ended and the failed begins put nothing in its place, so the frame is
    // refused and the window keeps its colour. "cross fade" fails because names are matched by
    // case.
    EffectWindow none;
    EXPECT_FALSE(none.draw(Named, None, 500, 1000));
    EXPECT_EQ(none.whole(), "window");
}

TEST(VisualEffectFrames, NamedEffectsAreOffWhileEitherSettingSaysSo)
{
    const VxScopedValue useTheFramework(Vxdontuseqt, false);
    for (bool* setting : {&Vxdontuseqt, &Vxdontuseqteffects}) {
        // Holds for one round of the loop, so each setting is tried while the other is false.
        const VxScopedValue off(*setting, true);
        for (const char* name : {"Cross Fade", "smpt"})
            EXPECT_FALSE(VxNamedEffectBegin(name, None)) << name;
    }
    // With both settings back at their former values the same name begins again, which shows that
    // the refusals came from the settings.
    EXPECT_TRUE(VxNamedEffectBegin("Cross Fade", None));
    VxNamedEffectEnd();
}

TEST(VisualEffectFrames, PushAndChosenDescriptionsPlayAsTheirCodes)
{
    const VxScopedValue useTheFramework(Vxdontuseqt, false);
    // "push" draws the built-in push in each direction.
    for (const uint16_t direction : {Left, Right, Up, Down}) {
        ASSERT_TRUE(VxNamedEffectBegin("push", direction));
        EffectWindow named;
        // At 300 of 1000 the pictures meet 48 pixels from one side or 30 rows from the top or
        // bottom. The sampled points lie on both sides of that line, and an effect that only
        // matched halfway would fail here.
        ASSERT_TRUE(named.draw(Named, direction, 300, 1000));
        VxNamedEffectEnd();
        EffectWindow builtIn;
        ASSERT_TRUE(builtIn.draw(Push, direction, 300, 1000));
        for (const uint32_t x : {2u, 60u, 150u})
            for (const uint32_t y : {2u, 50u, 90u})
                EXPECT_EQ(named.window(kX + x, kY + y), builtIn.window(kX + x, kY + y)) << direction;
    }

    // What the chooser answers for "Wipe" plays as "smpt", direction and all.
    VxOwnedString description;
    // The description is text that can be passed to begin in place of a name; the direction is
    // still given separately.
    ASSERT_TRUE(VxNamedEffectDescribe("Wipe", description));
    ASSERT_TRUE(VxNamedEffectBegin(VxStringConvertToUTF8(description), Left));
    EffectWindow wipe;
    ASSERT_TRUE(wipe.draw(Named, Left, 500, 1000));
    EXPECT_EQ(wipe.at(10, 50), "B");
    EXPECT_EQ(wipe.at(150, 50), "A");
    VxNamedEffectEnd();

    EXPECT_FALSE(VxNamedEffectDescribe("No Such Effect", description));
    // Base64 that is no description, or one without an effect code, begins nothing.
    for (const char* name : {"aGVsbG8gd29ybGQ=", "AAAACHF0Zng=", "AAAAFHF0ZnhzcmMgAAAAAXNyY0E="})
        EXPECT_FALSE(VxNamedEffectBegin(name, None)) << name;
    const std::vector<std::string_view> names = VxNamedEffectNames();
    // The names come in sorted order, and the one used for the fade above must be among them.
    EXPECT_TRUE(std::ranges::is_sorted(names));
    EXPECT_NE(std::ranges::find(names, "Cross Fade"), names.end());
}

// Keeps the order and the repeats of the pairs, which the case with both "angle" and "Angle"
// needs.
std::vector<VxVisualEffectArgument> arguments(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    std::vector<VxVisualEffectArgument> list;
    for (const auto& [key, value] : pairs)
        list.push_back({VxStringFromUTF8(key), VxStringFromUTF8(value)});
    return list;
}

TEST(VisualEffectFrames, TransitionFiltersDrawTheirFramesIntoTheArea)
{
    for (const std::string_view name : VxGTransitionNames()) {
        // With an empty argument list the filter has to draw from its default inputs alone.
        ASSERT_TRUE(VxTransitionFilterBegin(name, {})) << name;
        for (const uint32_t elapsed : {0u, 1000u}) {
            EffectWindow edge;
            ASSERT_TRUE(edge.draw(Filtered, None, elapsed, 1000)) << name;
            EXPECT_EQ(edge.whole(), elapsed == 0 ? "B" : "A") << name << " at " << elapsed;
            EXPECT_TRUE(edge.outsideUntouched()) << name;
        }
        EffectWindow halfway;
        ASSERT_TRUE(halfway.draw(Filtered, None, 500, 1000));
        // Filters differ too much for one expected colour, so halfway it is enough that the area
        // no longer shows just the before picture.
        EXPECT_NE(halfway.whole(), "B") << name;
        EXPECT_TRUE(halfway.outsideUntouched()) << name;
        VxTransitionFilterEnd();
    }
    // After the end, or before any beginning, a filter's frame draws nothing.
    EffectWindow none;
    EXPECT_FALSE(none.draw(Filtered, None, 500, 1000));
    EXPECT_EQ(none.whole(), "window");
}

TEST(VisualEffectFrames, TransitionFiltersTakeTheirInputsFromTheArguments)
{
    // A width of 1 keeps the swipe's soft edge narrow, so the points show pure colours. Without an
    // angle the new picture comes from the left; 3.14159 turns that round, and 1.5708 brings it
    // from the bottom. An extent 80 wide puts the edge at 40 halfway, so x 60 is still "B", where
    // the full width of 160 would have it at 80. A width of 40 with opacity 1 shows the given
    // colour at x 80. Keys match in either case.
    struct Case {
        const char* name;
        std::vector<VxVisualEffectArgument> arguments;
        // These count from the top left, y downwards, so the ripple's center of 0,0 lies nearest
        // to x 2, y 98.
        uint32_t x, y;
        const char* seen;
    };
    // Positions that the arguments give count from the area's bottom left, y upwards.
    const Case cases[] = {
        {"CISwipeTransition", arguments({{"width", "1"}}), 10, 50, "A"},
        {"CISwipeTransition", arguments({{"width", "1"}}), 150, 50, "B"},
        {"CISwipeTransition", arguments({{"ANGLE", "3.14159"}, {"Width", "1"}}), 10, 50, "B"},
        {"CISwipeTransition", arguments({{"ANGLE", "3.14159"}, {"Width", "1"}}), 150, 50, "A"},
        {"CISwipeTransition", arguments({{"angle", "1.5708"}, {"width", "1"}}), 80, 90, "A"},
        {"CISwipeTransition", arguments({{"width", "1"}, {"extent", "0,0,80,100"}}), 20, 50, "A"},
        {"CISwipeTransition", arguments({{"width", "1"}, {"extent", "0,0,80,100"}}), 60, 50, "B"},
        // What follows a fourth element is left out.
        {"CISwipeTransition", arguments({{"width", "1"}, {"extent", "0,0,80,100,7"}}), 60, 50, "B"},
        {"CISwipeTransition", arguments({{"width", "40"}, {"opacity", "1"}, {"color", "#FFFF00"}}), 80, 50, "FFFFFF00"},
        {"CISwipeTransition", arguments({{"width", "40"}, {"opacity", "1"}, {"color", "255,0,255"}}), 80, 50,
         "FFFF00FF"},
        {"CIRippleTransition", arguments({{"center", "0,0"}}), 2, 98, "A"},
        {"CIRippleTransition", arguments({{"center", "0,0"}}), 158, 2, "B"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VxTransitionFilterBegin(c.name, c.arguments)) << c.name;
        EffectWindow halfway;
        // The ripple is looked at later, at 600, where it has passed the near corner but not the
        // far one. The name is a char pointer, so it is wrapped in a string_view to compare the
        // text and not the address.
        ASSERT_TRUE(halfway.draw(Filtered, None, c.name == std::string_view("CIRippleTransition") ? 600 : 500, 1000));
        EXPECT_EQ(halfway.at(c.x, c.y), c.seen) << c.name << " at " << c.x << "," << c.y;
        VxTransitionFilterEnd();
    }
}

TEST(VisualEffectFrames, ArgumentsThatSetNoInputMakeTheFilterRefuse)
{
    // Begin fails as a whole when one argument cannot be used: a key the filter lacks, a key given
    // twice when case is ignored, or a value that does not parse. 1e999 is beyond the range of a
    // double. Filter names, unlike keys, must match in case, and the command's own word "Dissolve"
    // is not one of them.
    const std::pair<const char*, std::vector<VxVisualEffectArgument>> refused[] = {
        {"CIDissolveTransition", arguments({{"angle", "1"}})},
        {"CISwipeTransition", arguments({{"angle", "1"}, {"Angle", "2"}})},
        {"CISwipeTransition", arguments({{"angle", "steep"}})},
        {"CISwipeTransition", arguments({{"extent", "0,0,x,10"}})},
        // Nor are numbers that no picture could hold.
        {"CISwipeTransition", arguments({{"angle", "nan"}})},
        {"CISwipeTransition", arguments({{"width", "-inf"}})},
        {"CISwipeTransition", arguments({{"extent", "0,0,1e999,10"}})},
        {"CISwipeTransition", arguments({{"color", "no such colour"}})},
        {"CIDisintegrateWithMaskTransition", arguments({{"maskImage", "Nowhere"}})},
        {"CIDisintegrateWithMaskTransition", arguments({{"maskImage", "id 987654"}})},
        // The pictures and the time are the filter's own.
        {"CIDissolveTransition", arguments({{"time", "0.5"}})},
        {"CISwipeTransition", arguments({{"image", "x"}})},
        {"CISwipeTransition", arguments({{"targetImage", "x"}})},
        {"cidissolvetransition", {}},
        {"Dissolve", {}},
    };
    for (const auto& [name, list] : refused) {
        EXPECT_FALSE(VxTransitionFilterBegin(name, list)) << name;
        EffectWindow none;
        // A refused begin must leave no filter behind, neither a half-prepared one nor one from an
        // earlier case.
        EXPECT_FALSE(none.draw(Filtered, None, 500, 1000)) << name;
    }
}

TEST(VisualEffectFrames, EffectsWithoutFramesOfTheirOwnDrawNothing)
{
    // Codes that name no transition must be refused without touching a pixel. The bare numbers are
    // spelled as uint16_t because the braces need elements of one type for the loop to deduce it.
    for (const uint16_t type : {uint16_t{15}, Plain, uint16_t{26}, uint16_t{47}, uint16_t{48}, None, Black}) {
        EffectWindow window;
        EXPECT_FALSE(window.draw(type, None, 500, 1000)) << type;
        EXPECT_EQ(window.whole(), "window") << type;
    }
}

} // namespace
