// The native theme: where its parts lie, and that its states can be told apart.

#include "engine/core/defined_above/control_theme.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/text.h"
#include "platform/theme/track_layout.h"
#include "tests/support/test_canvas.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

using enum VxThemeWidgetType;
using namespace VxThemeWidgetState;
using Part = VxThemePart;
using Values = VxScrollbarThemeValues;

// Leaves a margin of 10 pixels on each side of the 152x42 canvas that render uses: 10 + 132 + 10
// and 10 + 22 + 10. Change the two together, or strokes outside the bounds may go unnoticed.
constexpr VxRectangle kBounds{10, 10, 132, 22};

// Returns the pixels within the bounds row by row, so that two pictures can be compared as plain
// vectors. Each call draws on a canvas of its own and also fails the test if the widget paints
// outside its bounds.
std::vector<uint32_t> render(const VxThemeWidgetInfo& widget, const VxRectangle& bounds = kBounds)
{
    TestCanvas canvas(152, 42);
    EXPECT_TRUE(Vxcurtheme->drawWidget(canvas.context, widget, bounds));
    std::vector<uint32_t> inside;
    size_t strays = 0;
    for (uint32_t y = 0; y < 42; ++y) {
        for (uint32_t x = 0; x < 152; ++x) {
            // A pixel outside the bounds must still be zero, that is, untouched by the drawing.
            if (VxUtilRectContainsPoint(bounds, x, y))
                inside.push_back(canvas.at(x, y));
            else
                strays += canvas.at(x, y) != 0;
        }
    }
    EXPECT_EQ(strays, 0u);
    return inside;
}

TEST(Theme, EveryStateOfAWidgetLooksDifferent)
{
    // States are listed only where the widget is expected to show them; 0 is the plain look that
    // the others must differ from.
    const std::pair<VxThemeWidgetType, std::vector<uint32_t>> kCases[] = {
        {PushButton, {0, Disabled, Pressed, Default, Focused}},
        {BevelButton, {0, Disabled, Pressed, Hilited, Focused}},
        {CheckBox, {0, Disabled, Pressed, Hilited, Hilited | Pressed, Hilited | Disabled, Focused}},
        {RadioButton, {0, Disabled, Pressed, Hilited, Hilited | Disabled}},
        {OptionMenu, {0, Disabled, Pressed}},
        {ComboBox, {0, Disabled, Pressed}},
        {Tab, {0, Disabled, Pressed, Hilited, Hilited | Disabled}},
        {TextFieldFrame, {0, Disabled}},
        {Scrollbar, {0, Disabled, Pressed}},
        {Slider, {0, Disabled, Pressed, Focused}},
        {ProgressBar, {0, Disabled}},
    };
    for (const auto& [type, states] : kCases) {
        std::set<std::vector<uint32_t>> pictures;
        // The values are the same for each state, so a difference between two pictures can come
        // from the state alone.
        for (const uint32_t state : states)
            pictures.insert(render({type, state, 0, Part::Thumb, Values{0, 40, 100, 20}}));
        // The set drops equal pictures. If two of five states looked alike, it would hold four.
        EXPECT_EQ(pictures.size(), states.size()) << static_cast<int>(type);
    }
    // In an inactive window the default button loses its mark and looks like a plain one.
    EXPECT_EQ(render({PushButton, Default | WindowInactive}), render({PushButton}));
    EXPECT_EQ(render({Scrollbar}), render({Arrow})); // Without values there is nothing to draw.
}

TEST(Theme, FindsThePartsOfAScrollbarInEitherDirectionOfTheRange)
{
    // The arrows take 16 pixels at each end, which leaves a track of 100 pixels from 16 to 116. A
    // range of 100 therefore maps one unit to one pixel: the position 40 puts the thumb at 16 + 40
    // = 56, and its size of 20 makes it end at 76.
    const VxRectangle bounds{0, 0, 132, 16};
    // The second set runs from 100 down to 0. Its position 60 is also 40 units from the start, so
    // every expectation below holds for both.
    for (const Values& values : {Values{0, 40, 100, 20}, Values{100, 60, 0, 20}}) {
        const VxThemeWidgetInfo widget{Scrollbar, 0, 0, Part::Thumb, values};
        EXPECT_EQ(Vxcurtheme->getWidgetRect(widget, bounds), (VxRectangle{56, 0, 20, 16}));
        // The points sit on the edges between parts: 55 is the last pixel before the thumb, 56 its
        // first and 76 the first behind it. 200 lies beyond the bounds and gives Thumb, the part
        // that the widget info itself carries.
        const std::pair<int16_t, Part> kHits[] = {{15, Part::BackArrow},     {55, Part::PageBack},
                                                  {56, Part::Thumb},         {76, Part::PageForward},
                                                  {116, Part::ForwardArrow}, {200, Part::Thumb}};
        for (const auto& [x, part] : kHits)
            EXPECT_EQ(Vxcurtheme->hitTestWidget(widget, {x, 8}, bounds), part) << x;
    }
    // These bounds are taller than wide, so the arrows lie one above the other, and y alone
    // decides between them: the lower one starts at 11.
    EXPECT_EQ(Vxcurtheme->hitTestWidget({SmallScrollbar}, {7, 10}, {0, 0, 15, 20}), Part::BackArrow);
    EXPECT_EQ(Vxcurtheme->hitTestWidget({SmallScrollbar}, {7, 11}, {0, 0, 15, 20}), Part::ForwardArrow);
}

TEST(Theme, KeepsTheThumbInTheTrackWhateverTheValues)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // An empty range, a huge one with a negative thumb size, and an infinite one, where
    // subtracting the ends or dividing by their distance can yield infinity or NaN. None of that
    // may reach the pixel coordinates.
    const Values kOdd[] = {
        {5, 5, 5, 3, 1, 1}, {0, 1e300, 1e300, -4, 1e-300, 0}, {-kInfinity, 0, kInfinity, kInfinity, 1}};
    for (const VxThemeWidgetType type : {Scrollbar, Slider, ProgressBar}) {
        for (const Values& values : kOdd) {
            const VxThemeWidgetInfo widget{type, 0, VxThemeWidgetAttributes::ShowsValue, Part::None, values};
            const VxThemeTrackLayout layout = VxThemeLayOutTrack(widget, kBounds);
            EXPECT_TRUE(VxUtilRectContainsRect(layout.thumb, layout.track));
            // At most one tick for each pixel of width, or a range of 1e300 could ask for more
            // ticks than a loop could ever draw.
            EXPECT_LE(layout.tickCount, kBounds.width);
            render(widget);
            // Bounds of 3x1 leave no room for the usual parts; render still checks that nothing is
            // painted beside them.
            render(widget, {10, 10, 3, 1});
        }
    }
}

TEST(Theme, GivesFontsAndColoursByClassAndState)
{
    using namespace VxThemeControlType;
    // Themed fonts report a name in parentheses, while the legacy look gives the name of an actual
    // font, which the third check tells by its first character.
    const auto fontOf = [](uint32_t type, uint32_t state) {
        return VxStringConvertToUTF8(VxNameGetString(VxPlatformGetControlThemeFont(type, state)->getName()));
    };
    EXPECT_EQ(fontOf(Button, 0), "(Message)");
    EXPECT_EQ(fontOf(999, 0), "(System)");
    EXPECT_NE(fontOf(Button, VxThemeState::Legacy).front(), '(');
    // The size alone is that of the font the same class and look are given, whatever else the state holds.
    const auto sizeOf = [](uint32_t type, uint32_t state) {
        // Passes on just the legacy bit of the state. The loop below also asks with Disabled set,
        // to show that the font's size does not depend on it.
        return VxPlatformGetControlThemeTextSize(type, (state & VxThemeState::Legacy) != 0);
    };
    for (const uint32_t type : std::initializer_list<uint32_t>{Button, Tooltip, InputField, 999}) {
        for (const uint32_t state : {0u, VxThemeState::Legacy, VxThemeState::Legacy | VxThemeState::Disabled}) {
            EXPECT_EQ(sizeOf(type, state), VxPlatformGetControlThemeFont(type, state)->getSize());
        }
    }
    // Tooltips and buttons differ in size, so a size function that ignored the class could not
    // pass the loop above by luck.
    EXPECT_NE(sizeOf(Tooltip, 0), sizeOf(Button, 0));

    const auto rowColor = [](uint32_t state, VxThemeColorRole role) {
        // Reads through the result without a check, so it suits only roles that have a colour. The
        // last check of this test asks for one that has none and tests the result itself.
        return VxPlatformGetControlThemeColor(List, VxThemeState::Selected | state, role)->pixel;
    };
    // A selected row has white text in an active window and black text in an inactive one, so the
    // background has to change along with it.
    EXPECT_EQ(rowColor(VxThemeState::WindowActive, VxThemeColorRole::Text), kVxWhite.pixel);
    EXPECT_EQ(rowColor(0, VxThemeColorRole::Text), kVxBlack.pixel);
    EXPECT_NE(rowColor(0, VxThemeColorRole::Background),
              rowColor(VxThemeState::WindowActive, VxThemeColorRole::Background));
    EXPECT_FALSE(VxPlatformGetControlThemeColor(Window, VxThemeState::Legacy, VxThemeColorRole::Background));
}

TEST(PlatformFonts, AFamilyNameLacksTheStyle)
{
    // The DejaVu fonts must be installed for this test and the next. A name in the hyphenated form
    // is found too, and the answer is the family as the font itself spells it.
    EXPECT_EQ(VxStringConvertToUTF8(VxPlatformGetFontFamilyName(VxSTR("DejaVuSans-Bold"))), "DejaVu Sans");
    // Mono belongs to the family and is not a style, so it stays.
    EXPECT_EQ(VxStringConvertToUTF8(VxPlatformGetFontFamilyName(VxSTR("DejaVu Sans Mono"))), "DejaVu Sans Mono");
    // Upper and lower case make no difference to the search.
    EXPECT_EQ(VxStringConvertToUTF8(VxPlatformGetFontFamilyName(VxSTR("dejavu sans bold"))), "DejaVu Sans");
    // Only a font of that very name: no stand-in for a name that the system lacks, nor for an alias.
    for (const char* name : {"No Such Font", "sans-serif", ""})
        EXPECT_FALSE(VxPlatformGetFontFamilyName(VxStringFromUTF8(name))) << name;
}

TEST(PlatformFonts, LaysTextOutInRunsWithTheirOwnClusters)
{
    const VxGOwnedPlatformFont font = VxGPlatformFontCreate("DejaVu Sans Bold", 20, false, false);
    // Six UTF-16 units: a, a surrogate pair, b and two Hebrew letters. The Hebrew is written from
    // right to left and so gets a run of its own.
    const std::vector<VxGGlyphRun> runs = VxGLayoutText(u"a\U0001D538b\u05D0\u05D1", {font});
    ASSERT_EQ(runs.size(), 2u);
    // One entry for each UTF-16 unit, naming its glyph. Both halves of the surrogate pair point to
    // glyph 1, so b has glyph 2, not 3.
    EXPECT_EQ(runs[0].clusters, (std::vector<uint32_t>{0, 1, 1, 2}));
    EXPECT_EQ(VxGPlatformFontGetDescription(runs[0].font).fullName, "DejaVu Sans Bold");
    EXPECT_TRUE(runs[1].characters == u"\u05D0\u05D1");
    // Glyphs are stored from left to right, so the first Hebrew letter has the last glyph.
    EXPECT_EQ(runs[1].clusters, (std::vector<uint32_t>{1, 0}));
    // Positions count from the start of the whole text, not of the run: the second run begins
    // where the first one ends.
    EXPECT_NEAR(runs[1].glyphs[0].x, VxGContextMeasurePlatformText(runs[0].characters, {font}), 0.01);
}

} // namespace
