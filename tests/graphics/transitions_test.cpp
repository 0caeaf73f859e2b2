/*
 * Draws transitions from a plain red picture to a plain blue one and judges them by the pixels
 * that come out. A Frame finds its filter by name and loads the default inputs; a test then
 * changes some of them, calls at() to render one moment, and reads the result by pixel or by
 * share. The order matters, because the output is all zeros until at() has run and does not follow
 * inputs changed later. The tests cover the two ends of every filter, its defaults, points of its
 * shape and shading, extreme numbers, and arguments that must be refused.
 */
#include "graphics/transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Red and blue share no channel and neither has green, so a mixture shows as partial red and blue,
// and any green comes from somewhere else.
constexpr uint32_t kBefore = 0xFFFF0000, kAfter = 0xFF0000FF;
constexpr uint32_t kW = 160, kH = 100;

// A mask whose pixels are black or white by where they lie.
template<typename IsWhite>
std::shared_ptr<VxGTransitionImage> mask(IsWhite isWhite)
{
    auto image = std::make_shared<VxGTransitionImage>();
    image->width = kW;
    image->height = kH;
    // Filled row by row from the top, so a pixel lands at row * kW + column: column 80 of row 1 is
    // number 240.
    for (uint32_t row = 0; row < kH; ++row)
        for (uint32_t column = 0; column < kW; ++column)
            image->pixels.push_back(isWhite(column, row) ? 0xFFFFFFFF : 0xFF000000);
    return image;
}

// One frame of a filter between a red and a blue picture, with some inputs set.
class Frame {
public:
    explicit Frame(std::string_view name)
        : m_filter(VxGTransitionFind(name)),
          m_before(size_t{kW} * kH, kBefore),
          m_after(size_t{kW} * kH, kAfter),
          m_out(size_t{kW} * kH, 0)
    {
        // A constructor cannot return a failure, so an unknown name is recorded here and the
        // filter stays null. input() and at() both need a filter that was found.
        if (m_filter == nullptr)
            ADD_FAILURE() << "no filter " << name;
        else
            m_values = VxGTransitionDefaults(*m_filter);
    }

    // The values stand in the same order as the filter's inputs, so the place of the name among
    // the inputs is the index of its value. The reference points into this Frame and must not
    // outlive it.
    VxGTransitionValue& input(std::string_view name)
    {
        const auto inputs = VxGTransitionGetInputs(*m_filter);
        const auto found = std::ranges::find(inputs, name, &VxGTransitionInput::name);
        // There is no value to refer to for an unknown name, so a misspelt input ends the whole
        // test program.
        if (found == inputs.end())
            std::abort();
        return m_values[static_cast<size_t>(found - inputs.begin())];
    }
    Frame& set(std::string_view name, double number)
    {
        input(name).number = number;
        return *this;
    }
    Frame& setVector(std::string_view name, std::vector<double> elements)
    {
        // Only as many elements as are given get overwritten, and count tells how many are in use.
        // The elements must fit the value's fixed array.
        VxGTransitionValue& value = input(name);
        std::ranges::copy(elements, value.vector.begin());
        value.count = static_cast<uint8_t>(elements.size());
        return *this;
    }
    Frame& set(std::string_view name, std::shared_ptr<VxGTransitionImage> image)
    {
        input(name).image = std::move(image);
        return *this;
    }

    // Can be called again with another time or other inputs; each call renders into the same
    // output, so a result that is still needed must be read out first.
    Frame& at(float time)
    {
        EXPECT_TRUE(VxGTransitionRender(*m_filter, m_values, raster(m_before), raster(m_after), time, raster(m_out)));
        return *this;
    }
    // Column and row from the top left.
    uint32_t pixel(uint32_t column, uint32_t row) const { return m_out[size_t{row} * kW + column]; }
    std::string seen(uint32_t column, uint32_t row) const
    {
        // The match is exact: a pixel one step away from red or blue is already "other".
        const uint32_t value = pixel(column, row);
        return value == kBefore ? "B" : value == kAfter ? "A" : "other";
    }
    double shareOf(uint32_t pixel) const
    {
        // Equals exactly 1 when every pixel matches, so the tests may compare it without a
        // tolerance.
        return static_cast<double>(std::ranges::count(m_out, pixel)) / static_cast<double>(m_out.size());
    }
    double shareOfAfter() const { return shareOf(kAfter); }

private:
    // Points into the vector without owning anything. It is made anew for each render, so a Frame
    // can be moved without leaving an old pointer behind.
    static VxGRaster raster(std::vector<uint32_t>& pixels)
    {
        return {VxGRasterFormat::Opaque, kW, kH, kW * 4, pixels.data()};
    }

    const VxGTransitionFilter* m_filter;
    std::vector<VxGTransitionValue> m_values;
    std::vector<uint32_t> m_before, m_after, m_out;
};

int channel(uint32_t pixel, int shift)
{
    // The shift binds tighter than the mask. With shift 16, 0xFF99FFCC gives 0x99, which is 153; 8
    // gives the green and 0 the blue.
    return static_cast<int>(pixel >> shift & 0xFF);
}
int brightness(uint32_t pixel)
{
    // Runs from 0 to 765 and leaves out alpha. Plain red and plain blue both come to 255.
    return channel(pixel, 16) + channel(pixel, 8) + channel(pixel, 0);
}

TEST(Transitions, EveryFilterGoesFromTheBeforePictureToTheAfter)
{
    const std::vector<std::string_view> names = VxGTransitionNames();
    EXPECT_EQ(names.size(), 11u);
    EXPECT_TRUE(std::ranges::is_sorted(names));
    for (const std::string_view name : names) {
        // One Frame serves all three times, so every render has to write over the whole of the
        // last one: the frame at 0.5 starts from a finished blue picture.
        Frame frame(name);
        EXPECT_EQ(frame.at(0).shareOfAfter(), 0) << name;
        EXPECT_EQ(frame.seen(0, 0), "B") << name;
        EXPECT_EQ(frame.at(1).shareOfAfter(), 1) << name;
        // On the way, the frame is neither picture. Without a mask, everything falls away at once.
        frame.at(0.5f);
        const double share = frame.shareOfAfter();
        if (name == "CIDisintegrateWithMaskTransition")
            EXPECT_EQ(share, 1) << name;
        else
            EXPECT_LT(share, 1) << name;
        EXPECT_LT(frame.shareOf(kBefore), 1) << name;
    }
    // Names must match in case and in full.
    EXPECT_EQ(VxGTransitionFind("cidissolvetransition"), nullptr);
    EXPECT_EQ(VxGTransitionFind("Dissolve"), nullptr);
}

TEST(Transitions, InputsHaveTheirKindsAndDefaults)
{
    // For inputs that are not numbers, number is expected to be 0.
    struct Case {
        std::string_view filter, input;
        VxGTransitionInputType type;
        double number;
    };
    const Case cases[] = {
        {"CISwipeTransition", "Width", VxGTransitionInputType::Number, 300},
        {"CISwipeTransition", "Color", VxGTransitionInputType::Color, 0},
        {"CISwipeTransition", "Extent", VxGTransitionInputType::Vector, 0},
        {"CIBarsSwipeTransition", "Angle", VxGTransitionInputType::Number, 3.14},
        {"CICopyMachineTransition", "Opacity", VxGTransitionInputType::Number, 1.3},
        {"CIDisintegrateWithMaskTransition", "MaskImage", VxGTransitionInputType::Image, 0},
        {"CIDisintegrateWithMaskTransition", "ShadowOffset", VxGTransitionInputType::Vector, 0},
        {"CIFlashTransition", "FadeThreshold", VxGTransitionInputType::Number, 0.85},
        {"CIModTransition", "Compression", VxGTransitionInputType::Number, 300},
        {"CIPageCurlTransition", "ShadingImage", VxGTransitionInputType::Image, 0},
        {"CIPageCurlWithShadowTransition", "ShadowAmount", VxGTransitionInputType::Number, 0.7},
        {"CIRippleTransition", "Scale", VxGTransitionInputType::Number, 50},
        {"CIAccordionFoldTransition", "NumberOfFolds", VxGTransitionInputType::Number, 3},
    };
    for (const Case& c : cases) {
        Frame frame(c.filter);
        const VxGTransitionValue& value = frame.input(c.input);
        EXPECT_EQ(value.type, c.type) << c.filter << " " << c.input;
        EXPECT_EQ(value.number, c.number) << c.filter << " " << c.input;
    }
    EXPECT_EQ(Frame("CISwipeTransition").input("Color").color, 0xFFFFFFFFu);
    EXPECT_EQ(Frame("CICopyMachineTransition").input("Color").color, 0xFF99FFCCu);
    // Copied, because the Frame is a temporary that is gone after this statement.
    const VxGTransitionValue offset = Frame("CIDisintegrateWithMaskTransition").input("ShadowOffset");
    EXPECT_EQ(offset.count, 2);
    // Heights count upwards, so -10 puts the shadow 10 pixels below what casts it.
    EXPECT_EQ(offset.vector[1], -10);

    // The pictures and the time are no inputs.
    for (const std::string_view name : VxGTransitionNames())
        for (const VxGTransitionInput& input : VxGTransitionGetInputs(*VxGTransitionFind(name)))
            EXPECT_TRUE(input.name != "Image" && input.name != "TargetImage" && input.name != "Time") << name;
}

TEST(Transitions, MiddleFramesShowEachFiltersShape)
{
    // Each case owns a frame that is already rendered. The setters return a reference to a
    // temporary, so std::move lets the case take over its pixels instead of copying them. At half
    // time a swipe's edge is at column 80 of 160, or at 40 within an extent 80 wide, which puts
    // column 20 after it and column 60 before. Row 95 lies near the bottom, where an upward swipe
    // starts. For the third bar, k is 2, so its edge is at 160 - 80 = 80, between the tested
    // columns 70 and 100.
    struct Case {
        const char* what;
        Frame frame;
        uint32_t column, row;
        const char* seen;
    };
    // Positions of inputs count from the bottom left; pixels here from the top left.
    Case cases[] = {
        {"swipe, from the left", std::move(Frame("CISwipeTransition").set("Width", 1).at(0.5f)), 10, 50, "A"},
        {"swipe, from the left", std::move(Frame("CISwipeTransition").set("Width", 1).at(0.5f)), 150, 50, "B"},
        {"swipe, from the right", std::move(Frame("CISwipeTransition").set("Width", 1).set("Angle", M_PI).at(0.5f)), 10,
         50, "B"},
        {"swipe, upwards", std::move(Frame("CISwipeTransition").set("Width", 1).set("Angle", M_PI / 2).at(0.5f)), 80,
         95, "A"},
        {"swipe, upwards", std::move(Frame("CISwipeTransition").set("Width", 1).set("Angle", M_PI / 2).at(0.5f)), 80, 5,
         "B"},
        {"swipe within an extent",
         std::move(Frame("CISwipeTransition").set("Width", 1).setVector("Extent", {0, 0, 80, 100}).at(0.5f)), 20, 50,
         "A"},
        {"swipe within an extent",
         std::move(Frame("CISwipeTransition").set("Width", 1).setVector("Extent", {0, 0, 80, 100}).at(0.5f)), 60, 50,
         "B"},
        {"swipe's band", std::move(Frame("CISwipeTransition").set("Width", 40).set("Opacity", 1).at(0.5f)), 80, 50,
         "other"},
        // Bar k of 20 pixels from the bottom has passed x when x < 0.5 x (160 + 40 x 4) - 40 k.
        {"bars, the first",
         std::move(Frame("CIBarsSwipeTransition").set("Angle", 0).set("Width", 20).set("BarOffset", 40).at(0.5f)), 100,
         95, "A"},
        {"bars, the third",
         std::move(Frame("CIBarsSwipeTransition").set("Angle", 0).set("Width", 20).set("BarOffset", 40).at(0.5f)), 100,
         50, "B"},
        {"bars, the third",
         std::move(Frame("CIBarsSwipeTransition").set("Angle", 0).set("Width", 20).set("BarOffset", 40).at(0.5f)), 70,
         50, "A"},
        {"page curl, flat", std::move(Frame("CIPageCurlTransition").at(0.5f)), 5, 50, "B"},
        {"page curl, gone", std::move(Frame("CIPageCurlTransition").at(0.5f)), 155, 50, "A"},
        {"page curl, the curl", std::move(Frame("CIPageCurlTransition").at(0.5f)), 100, 50, "other"},
        {"page curl, from the left", std::move(Frame("CIPageCurlTransition").set("Angle", M_PI).at(0.5f)), 5, 50, "A"},
        {"ripple from a corner", std::move(Frame("CIRippleTransition").setVector("Center", {0, 0}).at(0.6f)), 2, 98,
         "A"},
        {"ripple from a corner", std::move(Frame("CIRippleTransition").setVector("Center", {0, 0}).at(0.6f)), 158, 2,
         "B"},
        {"accordion, unfolded", std::move(Frame("CIAccordionFoldTransition").at(0.5f)), 80, 10, "A"},
        {"disintegrate, dark half",
         std::move(Frame("CIDisintegrateWithMaskTransition")
                       .set("MaskImage", mask([](uint32_t column, uint32_t) { return column >= kW / 2; }))
                       .at(0.5f)),
         20, 50, "A"},
        {"disintegrate, light half",
         std::move(Frame("CIDisintegrateWithMaskTransition")
                       .set("MaskImage", mask([](uint32_t column, uint32_t) { return column >= kW / 2; }))
                       .at(0.5f)),
         140, 50, "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame.seen(c.column, c.row), c.seen) << c.what << " at " << c.column << "," << c.row;
}

TEST(Transitions, LightAndShadeFallWhereTheFiltersPutThem)
{
    // The swipe's band takes its colour; the copier's bar is brighter than either picture.
    Frame swipe("CISwipeTransition");
    swipe.input("Color").color = 0xFFFFFF00;
    // At half time the band of 40 covers column 80, and at full opacity its colour replaces both
    // pictures entirely.
    EXPECT_EQ(swipe.set("Width", 40).set("Opacity", 1).at(0.5f).pixel(80, 50), 0xFFFFFF00u);
    const uint32_t bar = Frame("CICopyMachineTransition").at(0.5f).pixel(80, 50);
    EXPECT_GT(brightness(bar), brightness(kBefore) + 200);

    // The flash is brightest at its centre when it is at its height, and gone at the end.
    Frame flash("CIFlashTransition");
    // This is the time of the default FadeThreshold. That nothing of the flash is left at the end
    // is checked by the first test, where time 1 gives the picture after alone.
    flash.setVector("Center", {40, 50}).at(0.85f);
    EXPECT_GT(brightness(flash.pixel(40, 50)), brightness(flash.pixel(155, 95)));
    EXPECT_EQ(flash.seen(40, 50), "other");

    // What is left of the picture before casts its shadow 10 pixels down, where the mask is dark.
    Frame falling("CIDisintegrateWithMaskTransition");
    // The mask is white in rows 0 to 49, and dark places go first, so the upper half is still
    // there at half time. Its shadow reaches past row 49 to row 55, which darkens the blue there,
    // while row 95 is too far down for it.
    falling.set("MaskImage", mask([](uint32_t, uint32_t row) { return row < kH / 2; })).at(0.5f);
    EXPECT_EQ(falling.seen(80, 20), "B");
    EXPECT_LT(channel(falling.pixel(80, 55), 0), channel(kAfter, 0));
    EXPECT_EQ(falling.seen(80, 95), "A");

    // The page's shadow is darkest next to the curl and fades away from it.
    Frame shadowed("CIPageCurlWithShadowTransition");
    shadowed.at(0.5f);
    // Both columns already show the picture after, which is pure blue, so its blue channel alone
    // tells how deep the shadow is.
    const int near = channel(shadowed.pixel(135, 50), 0), far = channel(shadowed.pixel(155, 50), 0);
    EXPECT_LT(near, far);
    EXPECT_LT(far, channel(kAfter, 0));

    // The back of the page shows the backside image, else a paler picture before; the shading image lights the curl.
    const auto solid = [](uint32_t pixel) {
        auto image = std::make_shared<VxGTransitionImage>();
        image->width = kW;
        image->height = kH;
        image->pixels.assign(size_t{kW} * kH, pixel);
        return image;
    };
    // At 0.8 this point lies on the back of the page. Paler means that white is mixed into the
    // red: green rises above 0 but stays below red.
    const uint32_t pale = Frame("CIPageCurlTransition").at(0.8f).pixel(45, 50);
    EXPECT_GT(channel(pale, 8), 0);
    EXPECT_GT(channel(pale, 16), channel(pale, 8));
    const uint32_t back = Frame("CIPageCurlTransition").set("BacksideImage", solid(0xFF00FF00)).at(0.8f).pixel(45, 50);
    // No red may be left, so the backside image replaces the picture before and is not blended
    // with it. The green only has to exceed 100, which leaves room for shading.
    EXPECT_EQ(channel(back, 16), 0);
    EXPECT_GT(channel(back, 8), 100);
    const uint32_t curl = Frame("CIPageCurlTransition").at(0.5f).pixel(100, 50);
    // The shading image is a dark grey, 0x40 of 0xFF, and must take the red of the curl to less
    // than half of what it is without one.
    const uint32_t shaded =
        Frame("CIPageCurlTransition").set("ShadingImage", solid(0xFF404040)).at(0.5f).pixel(100, 50);
    EXPECT_LT(channel(shaded, 16), channel(curl, 16) / 2);

    // The ripple's ring is lit by the shading image, which brightens it here to white.
    EXPECT_NE(Frame("CIRippleTransition").at(0.5f).pixel(10, 50), 0xFFFFFFFFu);
    EXPECT_EQ(Frame("CIRippleTransition").set("ShadingImage", solid(0xFFFFFFFF)).at(0.5f).pixel(10, 50), 0xFFFFFFFFu);

    // The folded picture darkens in its pleats; the dissolve is halfway between.
    const uint32_t pleat = Frame("CIAccordionFoldTransition").set("FoldShadowAmount", 0.5).at(0.5f).pixel(80, 60);
    // Still more red than blue, so this is the picture before, but with less than its full red.
    EXPECT_GT(channel(pleat, 16), channel(pleat, 0));
    EXPECT_LT(channel(pleat, 16), 255);
    const uint32_t mixed = Frame("CIDissolveTransition").at(0.5f).pixel(10, 10);
    // Half of 255 is 127.5, so rounding either way passes.
    EXPECT_NEAR(channel(mixed, 16), 128, 1);
    EXPECT_NEAR(channel(mixed, 0), 128, 1);

    // The mod's patches cover some of the picture halfway, more later.
    Frame mod("CIModTransition");
    // Kept as a number before the same Frame is rendered again at 0.8, which overwrites the pixels
    // it was counted from.
    const double halfway = mod.at(0.5f).shareOfAfter();
    EXPECT_GT(halfway, 0.1);
    EXPECT_LT(halfway, mod.at(0.8f).shareOfAfter());
}

TEST(Transitions, NumbersBeyondAnyPictureStillDrawAFrame)
{
    // Under the sanitizers, a number that reaches a pixel's index or a colour byte out of range fails here.
    const double extremes[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, 1e-300, 0};
    for (const std::string_view name : VxGTransitionNames()) {
        for (const VxGTransitionInput& input : VxGTransitionGetInputs(*VxGTransitionFind(name))) {
            for (const double extreme : extremes) {
                // A new Frame for each number, so that one input is extreme while the others keep
                // their defaults.
                Frame frame(name);
                // Numbers and vectors are tried; colours and images hold no free number and are
                // passed over. A vector gets four extreme elements, even where its default has
                // only two.
                if (input.initial.type == VxGTransitionInputType::Number)
                    frame.set(input.name, extreme);
                else if (input.initial.type == VxGTransitionInputType::Vector)
                    frame.setVector(input.name, {extreme, extreme, extreme, extreme});
                else
                    continue;
                frame.at(0.5f);
                // Nine pixels: the corners, the middles of the edges and the centre. What colour
                // they have is left open, but they must be opaque. The output starts as zeros, so
                // a pixel that was not written fails as well.
                for (const uint32_t row : {0u, kH / 2, kH - 1})
                    for (const uint32_t column : {0u, kW / 2, kW - 1})
                        EXPECT_EQ(frame.pixel(column, row) >> 24, 0xFFu) << name << " " << input.name << " " << extreme;
            }
        }
    }
}

TEST(Transitions, RenderingRefusesPicturesOfAnotherSize)
{
    const VxGTransitionFilter& filter = *VxGTransitionFind("CIDissolveTransition");
    // Enough for 2 x 2 and 4 x 4 pixels. The rasters below point into these vectors, with rows of
    // 8 and 16 bytes at 4 bytes a pixel.
    std::vector<uint32_t> small(4, kBefore), large(16, kAfter), out(16);
    const VxGRaster two{VxGRasterFormat::Opaque, 2, 2, 8, small.data()};
    const VxGRaster four{VxGRasterFormat::Opaque, 4, 4, 16, large.data()};
    const VxGRaster destination{VxGRasterFormat::Opaque, 4, 4, 16, out.data()};
    EXPECT_FALSE(VxGTransitionRender(filter, {}, two, four, 0.5f, destination));
    // The sizes agree here, but the picture after has no pixels to read.
    EXPECT_FALSE(
        VxGTransitionRender(filter, {}, four, {VxGRasterFormat::Opaque, 4, 4, 16, nullptr}, 0.5f, destination));
    const VxGTransitionFilter& swipe = *VxGTransitionFind("CISwipeTransition");
    // The swipe has inputs, so an empty list of values is refused. The dissolve takes the same
    // empty list below.
    EXPECT_FALSE(VxGTransitionRender(swipe, {}, four, four, 0.5f, destination));
    // The same filter and destination succeed with matching pictures, so the first two refusals
    // came from the pictures.
    EXPECT_TRUE(VxGTransitionRender(filter, {}, four, four, 0.5f, destination));
}

} // namespace
