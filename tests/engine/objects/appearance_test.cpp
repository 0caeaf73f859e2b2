/*
 * Checks how a button finds its colours, pattern and font through its owners, and how a group
 * affects the controls it holds. Most tests set a property on the stack, the card or the group and
 * read the outcome at the button, where the nearest owner with a value wins. The look is a setting
 * shared by the whole program, so the themed tests change it through a scoped value that puts it
 * back.
 */
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/fonts/font.h"
#include "engine/exec/context.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxColorSlot;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A button in a group on the only card of a stack.
class Appearance : public testing::Test {
protected:
    void paint(VxObject& object, VxColorSlot slot, uint32_t pixel)
    {
        object.SetColor(slot, VxNamedColor{VxColorFromPixel(pixel)});
    }

    uint32_t drawnPixel(VxColorSlot slot, VxPaintOptions options = {})
    {
        // The slot must resolve to a plain colour here. A pattern leaves color empty, so a test of
        // patterns has to call getEffectiveColor itself.
        return button.getEffectiveColor(slot, options).color.value().pixel;
    }

    // The order of these members matters: each one is created inside an object declared above it.
    TestStack stack;
    VxCard& card = stack->ensureCurrentCard();
    VxGroup& group = addGroup(card, "Group");
    TestControl& button = addControl(group, "Button");
};

TEST_F(Appearance, TheNearestOwnerGivesTheColourOrThePattern)
{
    paint(*stack, Background, kRed);
    paint(card, Background, kBlue);
    EXPECT_EQ(drawnPixel(Background), kBlue);
    EXPECT_EQ(drawnPixel(TextBackground), kBlue);

    group.setRect({5, 7, 10, 10});
    // The group is nearer than the blue card, so its pattern wins. The pattern is aligned to the
    // group's corner at 5,7 and not to the button, while getPixel passes over it and still finds
    // the card's blue.
    group.setPattern(Background, 5000);
    const VxPaint tiled = button.getEffectiveColor(Background);
    EXPECT_FALSE(tiled.color);
    EXPECT_EQ(tiled.origin, (VxPoint{5, 7}));
    EXPECT_EQ(button.getPixel(Background), kBlue);
}

TEST_F(Appearance, DisabledTextIsGrayUnlessTheObjectHasAColourOfItsOwn)
{
    paint(card, Foreground, kRed);
    button.SetDisabled(0, true);
    // Gray replaces the red inherited from the card, but not the blue that the button gets next.
    EXPECT_EQ(drawnPixel(Foreground), Vxscreen->gray().pixel);
    paint(button, Foreground, kBlue);
    EXPECT_EQ(drawnPixel(Foreground), kBlue);
}

TEST_F(Appearance, AnOpaqueThemedControlDoesNotShowTheBackgroundOfItsOwners)
{
    const VxScopedValue look(Vxlook, VxLook::Windows95);
    paint(group, Background, kRed);
    paint(group, Border, kBlue);
    EXPECT_NE(drawnPixel(Background, {.useTheme = true}), kRed);
    // The border is still inherited while the background is not: being opaque cuts off the
    // background alone.
    EXPECT_EQ(drawnPixel(Border, {.useTheme = true}), kBlue);
    button.SetOpaque(false);
    EXPECT_EQ(drawnPixel(Background, {.useTheme = true}), kRed);
}

TEST_F(Appearance, TextOnAHiliteOfTheThemeStandsOutFromIt)
{
    const VxScopedValue look(Vxlook, VxLook::Windows95);
    for (const VxColorSlot text : {SelectedTextOnHilite, HilitedButtonText}) {
        SCOPED_TRACE(int(text));
        // The actual colours belong to the theme, so the test asks just that text and hilite
        // differ.
        EXPECT_NE(drawnPixel(text, {.useTheme = true, .selected = true}),
                  drawnPixel(Hilite, {.useTheme = true, .selected = true}));
    }
}

TEST_F(Appearance, OpenControlsFollowTheFontsOfTheirOwners)
{
    stack->open();
    stack->SetTextFont(VxNAME("Courier"));
    group.SetTextSize(31);
    ASSERT_TRUE(button.getFont());
    EXPECT_EQ(button.getFont()->getSize(), 31u);
    // The name comes from the stack and the size from the group: each attribute is looked up
    // separately.
    EXPECT_EQ(button.getFont(), VxFontCreate(VxNAME("Courier"), 0, 31));

    // A size of 0 means that the group has none of its own, which lets the stack's 9 through.
    group.SetTextSize(0);
    stack->SetTextSize(9);
    stack->setPropertyFromText(VxPropertyId::Theme, VxSTR("legacy"));
    EXPECT_EQ(button.getFont(), stack->getFont());
    EXPECT_EQ(button.getFont()->getSize(), 9u);

    stack->close();
    EXPECT_FALSE(button.getFont());
    stack->SetTextSize(40);
    // A closed control holds no font, but copyFont still works one out from the owners, including
    // a size set after closing.
    EXPECT_EQ(button.copyFont()->getSize(), 40u);
}

TEST_F(Appearance, AGroupHidesAndProtectsWhatItHolds)
{
    group.SetVisible(false);
    group.SetCantSelect(true);
    EXPECT_EQ(evaluate("the visible of button 1 && the effective visible of button 1"), "true false");
    EXPECT_EQ(evaluate("the cantSelect of button 1 && the effective cantSelect of button 1"), "false true");
}

TEST_F(Appearance, AGroupGrowsAroundAControlThatIsMoved)
{
    stack->open();
    button.setPropertyFromText(VxPropertyId::Rectangle, VxSTR("100,100,150,120"));
    EXPECT_TRUE(VxUtilRectContainsRect(button.getRect(), group.getRect()));
    button.setPropertyFromText(VxPropertyId::Left, VxSTR("400"));
    EXPECT_TRUE(VxUtilRectContainsRect({400, 100, 50, 20}, group.getRect()));
    // The button was 50 wide at 100 to 150 and now spans 400 to 450. A left edge beyond 150 shows
    // that the group also let go of the old place.
    EXPECT_GT(group.getRect().x, 150);
}

} // namespace
