// Scrollbars: their messages, records, geometry and drawing.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/scoped_value.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxPropertyId;
using Settings = std::vector<std::pair<VxPropertyId, const char*>>;

constexpr VxLook kLooks[] = {VxLook::AppearanceManager, VxLook::Motif, VxLook::Macintosh, VxLook::Windows95};

// Goes back to the native theme first and leaves it again for the drawn looks, so the result does
// not depend on the look before. Vxlook is written only for those drawn looks.
void useLook(VxLook look)
{
    VxThemeUseNative();
    if (look != VxLook::AppearanceManager) {
        VxThemeUseNone();
        Vxlook = look;
    }
}

// Applies the settings in the order given. That matters because values limit one another: a new
// end value can cut the thumb size and increments set before it.
void configure(VxObject& object, const Settings& settings)
{
    for (const auto& [property, text] : settings)
        EXPECT_TRUE(object.setPropertyFromText(property, VxStringFromUTF8(text))) << text;
}

// Fixture with an open stack whose card takes the scrollbars. The destructor restores the native
// look, so a test may change it and leave it so.
struct Scrollbars : testing::Test {
    TestStack stack;

    Scrollbars() { stack->open(); }
    ~Scrollbars() override { useLook(VxLook::AppearanceManager); }

    // Drawn once, which gives it its orientation.
    VxScrollbar& add(VxRectangle rect, const Settings& settings)
    {
        // The card takes ownership, and the returned reference is good while the stack lives. Bars
        // from repeated calls stay on the card together under the same name.
        VxScrollbar& bar = attach(*stack->getCard(), std::make_unique<VxScrollbar>(), "bar");
        bar.setRect(rect);
        configure(bar, settings);
        // A single pixel is enough, since the call is made for what drawing does to the bar and
        // not for the picture.
        TestCanvas canvas(1, 1);
        bar.draw(canvas.context, rect, false, false);
        return bar;
    }
};

TEST_F(Scrollbars, SurviveSavingInEveryFormat)
{
    struct Case {
        Settings settings;
        VxScrollbarThemeValues expected;
    };
    // Expected values are start, position, end, thumb size, page increment and line increment.
    // Raising the start to 535 carries the thumb along with it. In the last row the range runs
    // downwards from 100 to 0, which makes both increments negative while the thumb size stays
    // positive.
    const Case kCases[] = {
        {{}, {0, 0, 65535, 8192, 8192, 512}},
        {{{StartValue, "535"}}, {535, 535, 65535, 8192, 8192, 512}},
        {{{NumberFormat, "0.0"}, {EndValue, ""}, {ThumbPosition, "7.5"}}, {0, 8, 65535, 8192, 8192, 512}},
        {{{EndValue, "100"}}, {0, 0, 100, 100, 100, 100}}, // The increments were longer than the range.
        {{{StartValue, "100"}, {ThumbSize, "16"}, {EndValue, "0"}, {ThumbPosition, "60"}}, {100, 60, 0, 16, -16, -1}},
    };
    for (const uint32_t version : {2400, 2700, 5500, 7000, 8000}) {
        for (const auto& [settings, expected] : kCases) {
            std::string bytes, format;
            {
                // The saved stack lives in this block alone. Just its bytes and the length of the
                // formatted position are used below, so what is checked really comes from the
                // file.
                const TestStack saved({}, "Saved");
                saved->setScriptOnly(false);
                VxScrollbar& bar = attach(*saved->getCard(), std::make_unique<VxScrollbar>(), "bar");
                configure(bar, settings);
                format = VxStringConvertToUTF8(bar.formatThumbPosition());
                bytes = stackToBytes(*saved, version);
            }
            const LoadedStack loaded = stackFromBytes(bytes);
            ASSERT_TRUE(loaded);
            const VxScrollbar* bar =
                VxScrollbar::from(loaded->getCard()->getObjectByName(VxNAME("bar"), VxObjectType::Scrollbar));
            ASSERT_TRUE(bar);
            // Half of one 65535th of the range, the most that rounding to such a step can cost.
            // For the default range that is 0.5, so a position of 7.5 may come back as 8. The
            // magnitude is taken because one range runs downwards, and the factor 1.001 below
            // leaves room for floating-point error.
            const double step = std::abs(expected.end - expected.start) / 65535 / 2;
            using Values = VxScrollbarThemeValues;
            for (const auto field : {&Values::start, &Values::position, &Values::end, &Values::thumbSize,
                                     &Values::pageIncrement, &Values::lineIncrement})
                EXPECT_NEAR(bar->values().*field, expected.*field, step * 1.001) << version;
            // Compares lengths and not texts, since rounding may alter a digit: 7.5 and 8.0 are
            // equally long. A lost number format would change the length.
            EXPECT_EQ(VxStringConvertToUTF8(bar->formatThumbPosition()).size(), format.size());
            // Saving what was loaded must give identical bytes. Rounding may happen once, but a
            // value that shifted again at each save would drift away from what the user set.
            EXPECT_TRUE(stackToBytes(*loaded, version) == bytes) << "values creep";
        }
    }
}

TEST_F(Scrollbars, PlaceTheThumbByTheLook)
{
    // Rectangles are x, y, width and height. In the Motif scrollbar a thumb of 20 in a range of
    // 100 comes out 20 pixels long. In a scale the look decides the length, from 8 to 30 pixels,
    // although the thumb size is 20 in each case.
    const std::tuple<VxLook, const char*, VxRectangle> kCases[] = {
        {VxLook::Motif, "scrollbar", {58, 2, 20, 16}}, {VxLook::Macintosh, "scrollbar", {58, 1, 19, 18}},
        {VxLook::Motif, "scale", {42, 2, 30, 16}},     {VxLook::Macintosh, "scale", {51, 0, 15, 16}},
        {VxLook::Windows95, "scale", {51, 0, 8, 14}},  {VxLook::AppearanceManager, "scale", {49, 2, 14, 14}},
    };
    for (const auto& [look, style, thumb] : kCases) {
        useLook(look);
        const VxScrollbar& bar = add({0, 0, 136, 20}, {{Style, style}, {EndValue, "100"}, {ThumbSize, "20"}});
        // Asks for the place of value 40 directly; the bar's own position is not set to it.
        EXPECT_EQ(bar.computeThumbRect(40), thumb) << static_cast<int>(look) << style;
    }
}

TEST_F(Scrollbars, AProgressBarFillsInBlocks)
{
    useLook(VxLook::Windows95);
    VxScrollbar& bar = add({0, 0, 106, 18}, {{Style, "progress"},
                                             {StartValue, "100"},
                                             {EndValue, "200"},
                                             {ThumbPosition, "150"},
                                             {HiliteColor, "255,0,0"}});
    TestCanvas canvas(106, 18);
    bar.draw(canvas.context, bar.getRect(), false, false);
    // Leaving 3 pixels at either end of the 106 gives 100 to fill. Position 150 is half of the
    // range from 100 to 200, so 50 of them are used, in blocks of 8 with gaps of 2: x 47 is red,
    // 48 and 49 are a gap, and from 50 on nothing is filled.
    for (uint32_t x = 0; x < 100; ++x)
        EXPECT_EQ(canvas.at(3 + x, 9) == kTestRed.pixel, x < 50 && x % 10 < 8) << x;
}

TEST_F(Scrollbars, DrawAtAnySizeWithAnyRangeInEveryLook)
{
    // The first range has no length, which invites a division by zero. The second is far too large
    // for any integer type, so positions have to be scaled before they are turned into pixels.
    const Settings kRanges[] = {{{EndValue, "0"}},
                                {{EndValue, "1e300"}, {ThumbPosition, "5e299"}, {PageIncrement, "513"}}};
    for (const VxLook look : kLooks) {
        useLook(look);
        for (const char* style : {"scrollbar", "scale", "progress"}) {
            for (const VxRectangle& rect : {VxRectangle{0, 0, 0, 0}, {0, 0, 90, 3}, {0, 0, 2, 90}, {0, 0, 90, 30}}) {
                // Copied on purpose, because the style is put in front of the range settings, and
                // the shared list must stay as it is for the next round.
                for (Settings settings : kRanges) {
                    settings.insert(settings.begin(),
                                    {{Style, style}, {ShowValue, rect.width == 2 ? "true" : "false"}});
                    VxScrollbar& bar = add(rect, settings);
                    TestCanvas canvas(100, 100);
                    bar.draw(canvas.context, rect, false, false);
                    // The empty rectangle counts as vertical, as does the one 2 pixels wide.
                    EXPECT_EQ(bar.isHorizontal(), rect.width == 90);
                    // None of the rectangles reaches this pixel, so any colour here means that
                    // drawing spilled out of the bar.
                    EXPECT_EQ(canvas.at(99, 99), 0u);
                }
            }
        }
    }
}

// A held arrow belongs to the scrollbar that was pressed: another one neither draws it nor reports moves for it.
TEST_F(Scrollbars, AHeldArrowIsOnlyThatOfThePressedScrollbar)
{
    useLook(VxLook::Motif);
    // The first handler logs the name of its target and the value, so a stray report from the
    // second bar would appear as other 50 with a semicolon. The line handler is there with an
    // empty body, so the press on the arrow finds a handler and logs nothing.
    setScript(*stack, "on scrollbarDrag p\nglobal gLog\nput the short name of the target && p & \";\" after gLog\n"
                      "end scrollbarDrag\non scrollbarLineDec p\nend scrollbarLineDec\n");
    VxScrollbar& held = add({0, 0, 16, 200}, {{EndValue, "100"}, {ThumbPosition, "50"}});
    VxScrollbar& other = add({40, 0, 16, 200}, {{EndValue, "100"}, {ThumbPosition, "50"}});
    other.setName(makeName("other"));
    // Called to empty the log, so that what is read later stems from the steps below.
    takeLog();

    // Near the top of a vertical bar 16 pixels wide, within its back arrow.
    held.mouseMove(8, 4);
    // The button state is kept in step by hand, here and before the release, since the mouse
    // methods are called directly.
    Vxbuttonstate = 1;
    held.mouseDown(1);
    EXPECT_EQ(held.pressMode(), VxScrollbarMode::LineBack);
    EXPECT_EQ(held.getThemeInfo(held.getWidgetType()).part, VxThemePart::BackArrow);
    EXPECT_EQ(other.pressMode(), VxScrollbarMode::None);
    EXPECT_EQ(other.getThemeInfo(other.getWidgetType()).part, VxThemePart::None);
    // Sets the thumb while the other bar's arrow is held down, which is when a press kept for all
    // bars together would show up as a drag of this one.
    other.SetThumbPosition(50);
    EXPECT_EQ(takeLog(), "");

    Vxbuttonstate = 0;
    held.mouseUp(1, false);
    EXPECT_EQ(held.pressMode(), VxScrollbarMode::None);
    EXPECT_EQ(held.getThemeInfo(held.getWidgetType()).part, VxThemePart::None);
}

} // namespace
