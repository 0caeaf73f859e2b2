// What buttons of the drawn shapes put on the screen, and that it stays within their rectangles.

#include "engine/controls/button/button.h"
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/scoped_value.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using enum VxPropertyId;

constexpr uint32_t kBlack = 0xFF000000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Curves are smoothed, so a pixel that a curve only touches is covered a little less than fully.
testing::AssertionResult nearly(uint32_t pixel, uint32_t color)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((color >> shift) & 0xFF)) > 0x30)
            return testing::AssertionFailure() << std::hex << pixel << " is not near " << color;
    }
    return testing::AssertionSuccess();
}

class ButtonDrawing : public testing::Test {
protected:
    ButtonDrawing() { stack->openWindow({}, VxStackMode::TopLevel); }
    ~ButtonDrawing() override { stack->close(); }

    // Without its name, so that only the shape is drawn.
    VxButton& add(const char* style, VxRectangle rect)
    {
        VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), style);
        button.setRect(rect);
        set(button, Style, style);
        set(button, ShowName, "false");
        VxObjectPaints& paints = button.appearance().paints;
        paints.setColor(VxColorSlot::Foreground, {kVxBlack});
        paints.setColor(VxColorSlot::Background, {kTestGreen});
        paints.setColor(VxColorSlot::Hilite, {kTestBlue});
        return button;
    }

    static void set(VxButton& button, VxPropertyId property, const char* value)
    {
        EXPECT_TRUE(button.setPropertyFromText(property, VxStringFromUTF8(value))) << value;
    }

    // Draws the button on a canvas with a margin of 2 pixels around it.
    static TestCanvas drawn(VxButton& button)
    {
        const VxRectangle& rect = button.getRect();
        TestCanvas canvas(rect.right() + 2, rect.bottom() + 2);
        button.draw(canvas.context, rect, true, false);
        return canvas;
    }

    static bool paintsOutside(const TestCanvas& canvas, const VxRectangle& rect)
    {
        for (int32_t y = 0; y < rect.bottom() + 2; ++y)
            for (int32_t x = 0; x < rect.right() + 2; ++x)
                if (!VxUtilRectContainsPoint(rect, int16_t(x), int16_t(y)) && canvas.at(x, y) != 0)
                    return true;
        return false;
    }

    const VxScopedValue<VxLook> look{Vxlook, VxLook::Windows95};
    TestStack stack;
};

TEST_F(ButtonDrawing, ARoundRectangleIsFramedAlongTheInsideOfItsEdges)
{
    for (const char* width : {"1", "2", "4"}) {
        SCOPED_TRACE(width);
        VxButton& button = add("roundrect", {2, 2, 30, 14});
        set(button, BorderWidth, width);
        const TestCanvas canvas = drawn(button);
        EXPECT_FALSE(paintsOutside(canvas, button.getRect()));
        // The middle of each side, on the button's outermost pixels; the short sides are all curve.
        EXPECT_TRUE(nearly(canvas.at(2, 9), kBlack));
        EXPECT_TRUE(nearly(canvas.at(31, 9), kBlack));
        EXPECT_EQ(canvas.at(17, 2), kBlack);
        EXPECT_EQ(canvas.at(17, 15), kBlack);
        EXPECT_EQ(canvas.at(17, 9), kGreen);
    }

    VxButton& unframed = add("roundrect", {2, 2, 30, 14});
    set(unframed, BorderWidth, "0");
    const TestCanvas canvas = drawn(unframed);
    EXPECT_TRUE(nearly(canvas.at(2, 9), kGreen));
    EXPECT_TRUE(nearly(canvas.at(31, 9), kGreen));
}

TEST_F(ButtonDrawing, AnOvalIsFilledWhenOpaqueAndFramedWhenBorderedOrHilited)
{
    struct Case {
        std::vector<std::pair<VxPropertyId, const char*>> settings;
        uint32_t edge, middle;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{Hilite, "true"}}, kBlack, 0},
        {{{Opaque, "true"}}, kGreen, kGreen},
        {{{Opaque, "true"}, {Hilite, "true"}}, kBlack, kBlue},
        {{{Opaque, "true"}, {Hilite, "true"}, {HiliteFill, "false"}}, kBlack, kGreen},
        {{{ShowBorder, "true"}}, kBlack, 0},
        {{{HiliteBorder, "false"}, {Hilite, "true"}}, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        VxButton& oval = add("oval", {2, 2, 24, 14});
        for (const auto& [property, value] : test.settings)
            set(oval, property, value);
        const TestCanvas canvas = drawn(oval);
        EXPECT_FALSE(paintsOutside(canvas, oval.getRect()));
        EXPECT_TRUE(nearly(canvas.at(2, 9), test.edge));
        EXPECT_EQ(canvas.at(14, 9), test.middle);
        EXPECT_TRUE(nearly(canvas.at(3, 3), 0)) << "the corners stay clear";
    }
}

// A look without a theme, for the marks that the engine draws itself.
class MarkDrawing : public ButtonDrawing {
protected:
    MarkDrawing() { VxThemeUseNone(); }
    ~MarkDrawing() override { VxThemeUseNative(); }

    VxButton& addRadio(VxRectangle rect)
    {
        VxButton& radio = add("radiobutton", rect);
        VxObjectPaints& paints = radio.appearance().paints;
        paints.removeColor(VxColorSlot::Background);
        paints.removeColor(VxColorSlot::Hilite);
        paints.setColor(VxColorSlot::Top, {kTestRed});
        paints.setColor(VxColorSlot::Bottom, {kTestBlue});
        return radio;
    }

    static TestCanvas drawnWithHilite(VxButton& button, bool on)
    {
        set(button, Hilite, on ? "true" : "false");
        return drawn(button);
    }

    // Where the mark of a radio button at (2, 2), 20 high, starts, and its middle row.
    static constexpr int32_t bx = 2 + VxMargins::kDefault, cy = 2 + 10;
};

constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;

TEST_F(MarkDrawing, AWindowsRadioButtonIsARingShadedFromTheUpperLeftWithADotWhenOn)
{
    VxButton& radio = addRadio({2, 2, 40, 20});
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        const TestCanvas canvas = drawnWithHilite(radio, on);
        EXPECT_EQ(canvas.at(bx - 1, cy), kBlue) << "outer ring, left";
        EXPECT_EQ(canvas.at(bx + 3, cy - 6), kBlue) << "outer ring, top";
        EXPECT_EQ(canvas.at(bx + 10, cy), kRed) << "outer ring, right";
        EXPECT_EQ(canvas.at(bx + 3, cy + 5), kRed) << "outer ring, bottom";
        EXPECT_EQ(canvas.at(bx, cy), kBlack) << "inner ring";
        EXPECT_EQ(canvas.at(bx + 2, cy + 1), kWhite) << "inside";
        EXPECT_EQ(canvas.at(bx + 4, cy), on ? kBlack : kWhite) << "the dot";
        EXPECT_EQ(canvas.at(bx + 5, cy - 2), on ? kBlack : kWhite) << "the dot";
        EXPECT_FALSE(paintsOutside(canvas, radio.getRect()));
    }
    // An own hilite colour colours the dot.
    radio.appearance().paints.setColor(VxColorSlot::Hilite, {kTestGreen});
    EXPECT_EQ(drawn(radio).at(bx + 4, cy), kGreen);
}

TEST_F(MarkDrawing, AMotifRadioButtonIsADiamondWhoseBandsSwapWhenOn)
{
    const VxScopedValue<VxLook> motif{Vxlook, VxLook::Motif};
    VxButton& radio = addRadio({2, 2, 40, 20});
    for (const bool on : {false, true}) {
        const TestCanvas canvas = drawnWithHilite(radio, on);
        EXPECT_EQ(canvas.at(bx + 6, cy - 5), on ? kBlue : kRed) << "upper band";
        EXPECT_EQ(canvas.at(bx + 6, cy + 4), on ? kRed : kBlue) << "lower band";
        EXPECT_EQ(canvas.at(bx + 14, cy), 0u);
    }
    set(radio, ThreeD, "false");
    radio.appearance().paints.setColor(VxColorSlot::Border, {kTestGreen});
    const TestCanvas flat = drawn(radio);
    EXPECT_EQ(flat.at(bx + 6, cy - 5), kGreen);
    EXPECT_EQ(flat.at(bx + 6, cy + 4), kGreen);
}

TEST_F(MarkDrawing, AMotifOptionMenuShowsItsIndicatorAndKeepsItsLabelClearOfIt)
{
    const VxScopedValue<VxLook> motif{Vxlook, VxLook::Motif};
    VxButton& option = add("menu", {2, 2, 100, 20});
    set(option, MenuMode, "option");
    set(option, BorderWidth, "2");
    VxObjectPaints& paints = option.appearance().paints;
    paints.setColor(VxColorSlot::Top, {kTestRed});
    paints.setColor(VxColorSlot::Bottom, {kTestBlue});
    const TestCanvas canvas = drawn(option);
    // 12 by 8, right of the middle by the border and 6 pixels of room.
    const int32_t x = 2 + 100 - 12 - 6 - 2 + 2, y = 2 + (20 - 8) / 2;
    EXPECT_EQ(canvas.at(x, y), kRed);
    EXPECT_EQ(canvas.at(x + 11, y + 7), kBlue);
    EXPECT_EQ(canvas.at(x + 5, y + 4), kGreen);
    EXPECT_EQ(canvas.at(x - 2, y + 4), kGreen) << "nothing beside it";
}

TEST_F(MarkDrawing, AClassicCheckBoxIsOutlinedInBlackOrOnlyGrayedWhenDisabled)
{
    const VxScopedValue<VxLook> mac{Vxlook, VxLook::Macintosh};
    VxButton& box = add("checkbox", {2, 2, 40, 20});
    // The box starts 2 pixels left of the margin, centred on the body.
    const int32_t x = 2 + VxMargins::kDefault - 2, y = 2 + (20 - 13) / 2 + 1;
    const TestCanvas enabled = drawn(box);
    EXPECT_EQ(enabled.at(x, y + 6), kBlack);
    EXPECT_EQ(enabled.at(x + 11, y + 6), kBlack);
    EXPECT_EQ(enabled.at(x + 5, y + 5), kGreen) << "filled with its back colour";
    set(box, Disabled, "true");
    const TestCanvas disabled = drawn(box);
    EXPECT_EQ(disabled.at(x, y + 6), 0u) << "no outer outline";
    EXPECT_EQ(disabled.at(x + 1, y + 6), VxDrawingContext::getGray().pixel);
    EXPECT_EQ(disabled.at(x + 5, y + 5), 0u) << "and no fill";
}

TEST_F(MarkDrawing, AMotifButtonWithTheKeysShowsItsFocusBorderUnlessItIsAMenuItem)
{
    const VxScopedValue<VxLook> motif{Vxlook, VxLook::Motif};
    for (const bool isItem : {false, true}) {
        SCOPED_TRACE(isItem);
        VxButton& button = add("standard", {4, 4, 40, 20});
        // An item draws its arm border while it has the keys, but no focus border.
        if (isItem) {
            set(button, AutoArm, "true");
            set(button, ShowBorder, "false");
            set(button, ArmBorder, "false");
        }
        const std::string unfocused = drawn(button).picture();
        button.setState(VxObjectState::KeyboardFocus, true);
        EXPECT_EQ(drawn(button).picture() == unfocused, isItem);
    }
}

TEST_F(MarkDrawing, AWindowsButtonWithTheKeysShowsADottedRingInsideItsBody)
{
    VxButton& button = add("standard", {2, 2, 60, 40});
    set(button, ShowName, "true");
    const auto ringPixels = [&] {
        const TestCanvas canvas = drawn(button);
        std::set<uint32_t> seen;
        for (int32_t x = 2 + 3; x < 2 + 60 - 3; ++x)
            seen.insert(canvas.at(x, 2 + 3));
        return seen;
    };
    EXPECT_EQ(ringPixels(), std::set<uint32_t>{kGreen});
    button.setState(VxObjectState::KeyboardFocus, true);
    EXPECT_EQ(ringPixels(), (std::set<uint32_t>{kBlack, kGreen}));
    set(button, AutoArm, "true");
    EXPECT_EQ(ringPixels().count(kBlack), 0u) << "an autoArm button shows none";
}

// Underline and strikeout are solid lines as long as the label: the font draws neither.
TEST_F(ButtonDrawing, AnUnderlinedOrStruckLabelGetsItsLine)
{
    const auto inkOf = [&](const char* style) {
        VxButton& button = add("transparent", {2, 2, 80, 24});
        button.setName(makeName("Label"));
        set(button, ShowName, "true");
        set(button, TextStyle, style);
        return drawn(button).count(kBlack);
    };
    const size_t plain = inkOf("plain");
    EXPECT_GE(inkOf("underline"), plain + 15);
    EXPECT_GE(inkOf("strikeout"), plain + 15);
}

// The mnemonic is underlined while the option key is held, or always for a button of the legacy theme.
TEST_F(MarkDrawing, TheMnemonicShowsWithTheOptionKeyOrUnderTheLegacyTheme)
{
    VxButton& button = add("transparent", {2, 2, 80, 24});
    button.setName(makeName("Label"));
    set(button, ShowName, "true");
    const std::string plain = drawn(button).picture();
    set(button, Mnemonic, "1");
    EXPECT_EQ(drawn(button).picture(), plain);
    {
        const VxScopedValue option(Vxmodifierstate, uint16_t{VxModifiers::Option});
        EXPECT_NE(drawn(button).picture(), plain);
    }
    set(button, Theme, "legacy");
    const std::string legacyPlain = [&] {
        set(button, Mnemonic, "0");
        return drawn(button).picture();
    }();
    set(button, Mnemonic, "1");
    EXPECT_NE(drawn(button).picture(), legacyPlain);
}

// Under Windows 95 a pressed push button moves its label instead of taking the hilite colour.
TEST_F(MarkDrawing, AWindowsPushButtonKeepsItsColourWhenPressed)
{
    VxButton& button = add("standard", {2, 2, 60, 30});
    set(button, Hilite, "true");
    EXPECT_EQ(drawn(button).at(8, 8), kGreen);
    set(button, Style, "rectangle");
    set(button, ShowBorder, "true");
    set(button, Hilite, "true");
    EXPECT_EQ(drawn(button).at(8, 8), kBlue) << "other styles take it";
}

// The ring of the card's default button is drawn whether or not the button is opaque.
TEST_F(MarkDrawing, TheDefaultButtonIsRingedAlsoWhenTransparent)
{
    VxButton& button = add("standard", {4, 4, 60, 30});
    set(button, Opaque, "false");
    const TestCanvas before = drawn(button);
    set(button, Default, "true");
    ASSERT_EQ(stack->getCard()->getDefaultButton(), &button);
    const TestCanvas canvas = drawn(button);
    EXPECT_EQ(before.at(3, 20), 0u);
    EXPECT_NE(canvas.at(3, 20), 0u);
}

// A menu's item, armed under the pointer: Motif raises it as a bevel, the other looks only fill it with the hilite,
// so that no dark edge runs along its bottom.
TEST_F(MarkDrawing, OnlyMotifBevelsAnArmedMenuItem)
{
    for (const VxLook look : {VxLook::Motif, VxLook::Windows95, VxLook::Macintosh}) {
        SCOPED_TRACE(int(look));
        const VxScopedValue<VxLook> inUse{Vxlook, look};
        VxButton& item = add("standard", {2, 2, 60, 20});
        set(item, AutoArm, "true");
        set(item, ShowBorder, "false");
        set(item, ArmBorder, "true");
        set(item, ThreeD, "true");
        item.setState(VxButtonState::Armed, true);
        const TestCanvas canvas = drawn(item);
        const bool bevelled = canvas.at(30, 2 + 19) != canvas.at(30, 12) || canvas.at(2, 12) != canvas.at(30, 12);
        EXPECT_EQ(bevelled, look == VxLook::Motif);
    }
}

// An armed menu button without a border shows its label in the hilited colours only when it fills its hilite.
TEST_F(MarkDrawing, AnArmedMenuButtonChangesItsLabelOnlyWhenOpaque)
{
    const auto blackPixels = [&](const char* opaque) {
        VxButton& button = add("menu", {2, 2, 80, 24});
        set(button, MenuMode, "pulldown");
        button.setName(makeName("Menu"));
        set(button, ShowName, "true");
        set(button, ShowBorder, "false");
        set(button, Opaque, opaque);
        button.setState(VxButtonState::Armed, true);
        return drawn(button).count(kBlack);
    };
    EXPECT_GT(blackPixels("false"), 0u);
    EXPECT_EQ(blackPixels("true"), 0u);
}

} // namespace
