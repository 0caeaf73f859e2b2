/*
 * Checks fields from four sides: text changed by script or set per card, tab lists, drawing, and
 * the refusal of HTML during an import. Most tests build a field, set properties or state on it
 * and then read back its text, its paragraph runs or single pixels of a small canvas. The drawing
 * tests also depend on engine globals, namely the theme, the look and the caret. They therefore
 * focus the field and confirm that the caret belongs to it before they use the caret's rectangle.
 */
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/scoped_value.h"
#include "engine/core/util/value_helpers.h"
#include "engine/drawing/pattern.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/card_data.h"
#include "engine/text/tab_lists.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

namespace {

// Card id 0 stands for the card being shown, so the same call can read another card's text after
// the stack has moved on.
std::string textOn(VxField& field, uint32_t cardId)
{
    return VxStringConvertToUTF8(field.GetText(cardId));
}

TEST(FieldText, IsAContainerForScripts)
{
    const TestField field;
    setScript(*field, R"(on rewrite
        global gLog
        put "one" & return & "two" into me
        put return & "three" after me
        put "<" before me
        put "2" into word 1 of line 2 of me
        put "x" into item 2 of line 5 of me
        put the number of lines of me & line 2 of field "F" & the text of the templateField into gLog
    end rewrite)");
    field->sendMessage(VxNAME("rewrite"));
    EXPECT_EQ(takeGlobal("gLog"), "52");
    EXPECT_EQ(runsOf(field.paragraphs()), "(<one)/(2)/(three)/()/(,x)");
}

TEST(FieldText, FollowsTheCardOfASharedGroup)
{
    const TestStack stack;
    VxCard& first = *stack->getCard();
    VxGroup& group = addGroup(first, "G");
    // Sharing makes the group appear on the cloned card as well, with the one field object keeping
    // separate text for each card.
    group.setFlag(VxGroupFlags::Shared, true);
    VxField& field = attach(group, std::make_unique<VxField>(), "F");
    stack->open();
    field.SetText(0, VxSTR("first"));

    const VxHandleOf<VxCard> second = first.clone(true);
    EXPECT_EQ(textOn(field, 0), "first") << "A clone of the card has a copy of the text.";
    // After the clone, id 0 means the new card, so this write must leave the first card's text
    // alone.
    field.SetText(0, VxSTR("second"));
    EXPECT_EQ(textOn(field, first.getId()), "first");
    // Reading the text of a card that isn't shown must not open its paragraphs. The line above has
    // just done such a read.
    EXPECT_FALSE(field.getParagraphsForCard(first.getId()).isOpen());

    VxCardDataList taken;
    // Taking the data of the shown card empties the visible paragraphs at once, and putting it
    // back restores them, all while the stack stays open.
    field.takeCardData(second->getId(), false, taken);
    EXPECT_EQ(runsOf(*field.getShownParagraphs()), "()");
    field.putCardData(taken, second->getId());
    EXPECT_EQ(runsOf(*field.getShownParagraphs()), "(second)");

    // No card has the id 9999. The purge has to drop that entry and keep the one of the first
    // card, so the joined string is "" followed by "first".
    field.SetText(9999, VxSTR("stale"));
    field.purgeCardData();
    EXPECT_EQ(textOn(field, 9999) + textOn(field, first.getId()), "first");
    stack->close();
    // Closing must not lose what was typed into the open paragraphs.
    EXPECT_EQ(textOn(field, second->getId()), "second");
}

TEST(FieldTabs, ReadsAndWritesLists)
{
    std::vector<uint16_t> stops;
    // Widths add up to stops: 20, 20+10 and 30+30 give 20, 30, 60. The space before 10 is
    // accepted. The refused lists below get the same vector, and the last two checks show that a
    // refusal leaves it unchanged.
    EXPECT_TRUE(VxTextParseTabList(VxSTR("20, 10,30"), VxTabListForm::Widths, stops));
    // One entry is not a number, one is negative and one is just above the 16-bit maximum of
    // 65535. In the last list both numbers fit, but the stops run backwards.
    for (const char* refused : {"1,x", "-1", "65536", "60000,50000"})
        EXPECT_FALSE(VxTextParseTabList(VxStringFromUTF8(refused), VxTabListForm::Stops, stops)) << refused;
    EXPECT_EQ(VxStringConvertToUTF8(VxTextFormatTabList(stops, VxTabListForm::Stops)), "20,30,60");
    EXPECT_EQ(VxStringConvertToUTF8(VxTextFormatTabList(stops, VxTabListForm::Widths)), "20,10,30");
}

// A three-D border two pixels wide is the theme's frame, a one-pixel ring inside the rectangle; other widths and flat
// borders are drawn by the engine whatever the theme.
TEST(FieldDrawing, TheThemeDrawsATwoPixelThreeDFrame)
{
    struct Case {
        const char* borderWidth;
        bool threeD, list, themed;
    };
    const Case kCases[] = {
        {"2", true, false, true}, {"2", true, true, true}, {"3", true, false, false}, {"2", false, false, false}};
    for (const auto& [borderWidth, threeD, list, themed] : kCases) {
        const TestField field(60);
        field.show("text");
        for (const auto& [property, value] : {std::pair{VxPropertyId::ShowBorder, "true"},
                                              {VxPropertyId::ThreeD, threeD ? "true" : "false"},
                                              {VxPropertyId::ListBehavior, list ? "true" : "false"},
                                              {VxPropertyId::BorderWidth, borderWidth}})
            ASSERT_TRUE(field->setPropertyFromText(property, VxStringFromUTF8(value)));
        // Draws the field with or without the native theme and returns the corner pixel and its
        // diagonal neighbour. The canvas is new each time, so a zero means that nothing was
        // painted there.
        const auto corner = [&](bool native) {
            if (native)
                (void)VxThemeUseNative();
            else
                VxThemeUseNone();
            TestCanvas canvas(80, 40);
            field->draw(canvas.context, {0, 0, 80, 40}, false, false);
            return std::pair{canvas.at(0, 0), canvas.at(1, 1)};
        };
        const auto [plainOuter, plainInner] = corner(false);
        const auto [themedOuter, themedInner] = corner(true);
        (void)VxThemeUseNative();
        EXPECT_NE(plainOuter, 0u) << borderWidth << threeD << list;
        // The theme's ring lies one pixel in, so it leaves the corner empty. A border drawn by the
        // engine reaches the corner.
        EXPECT_EQ(themedOuter == 0, themed) << borderWidth << threeD << list;
        EXPECT_NE(themedInner, 0u) << borderWidth << threeD << list;
    }
}

// The caret inverts what it covers in an opaque field, so that it shows on a dark background too.
TEST(FieldDrawing, TheCaretShowsOnADarkBackground)
{
    const TestField field(60);
    field.show("text");
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::BackColor, VxSTR("0,0,0")));
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::ForeColor, VxSTR("255,255,255")));
    ASSERT_TRUE(field->requestFocus());
    ASSERT_TRUE(field->setSelection({0, 0}, true, true));
    // The caret's rectangle means something for this test only if the caret is visible and belongs
    // to this field.
    ASSERT_TRUE(Vxcaret.visible && Vxcaret.field == &*field);
    const VxRectangle caret = Vxcaret.rects[0];
    TestCanvas canvas(80, 40);
    field->draw(canvas.context, {0, 0, 80, 40}, false, false);
    // The low byte is a single colour channel, which is enough between black and white. Inverting
    // black gives a value near 0xFF.
    const uint32_t pixel = canvas.at(caret.x, caret.y + caret.height / 2);
    EXPECT_GT(pixel & 0xFF, 0x80u) << std::hex << pixel;
    EXPECT_LT(canvas.at(caret.x + 3, caret.y) & 0xFF, 0x80u) << "Beside it the background stays dark.";
}

// A pattern of the field's own scrolls with the text.
TEST(FieldDrawing, ItsPatternMovesWithTheText)
{
    const TestField field(60);
    std::string lines;
    // Forty empty lines make the text taller than the canvas, so there is room to scroll and no
    // glyph covers the pattern.
    for (int line = 0; line < 40; ++line)
        lines += "\n";
    field.show(lines);
    // One black and one white row.
    field->appearance().paints.setPattern(
        VxColorSlot::Background,
        {.imageId = 1,
         .loaded = std::make_shared<VxPattern>(makeImage(1, {0xFF000000, 0xFFFFFFFF}), 1, VxGImageFilter::None)});
    // Samples 40 rows at x 30, from 20 to 59, which keeps clear of the field's edges.
    const auto column = [&] {
        TestCanvas canvas(80, 80);
        field->draw(canvas.context, {0, 0, 80, 80}, false, false);
        std::vector<uint32_t> pixels;
        for (uint32_t y = 20; y < 60; ++y)
            pixels.push_back(canvas.at(30, y));
        return pixels;
    };
    const std::vector<uint32_t> before = column();
    // The distance has to be odd. The pattern repeats every two rows, so after an even scroll a
    // pattern that stood still would look the same as one that moved.
    field->scrollVertically(3, false);
    ASSERT_EQ(field->getVScroll(), 3);
    const std::vector<uint32_t> after = column();
    // Row i after the scroll must equal row i+3 before it. The last three rows have no partner,
    // which leaves 37 to compare.
    EXPECT_TRUE(std::equal(after.begin(), after.end() - 3, before.begin() + 3)) << "Three pixels up.";
}

// Under Windows 95 the focused line of a list has a dotted frame.
TEST(FieldDrawing, AListFramesItsFocusedLineWithDotsUnderWindows95)
{
    // The look is a global, and the scoped value puts the former one back when the test ends.
    const VxScopedValue look(Vxlook, VxLook::Windows95);
    const TestField field(60);
    field.show("one\ntwo");
    field.setFlag(VxFieldFlags::ListBehavior);
    ASSERT_TRUE(field->requestFocus());
    field->hiliteLineNumbers(std::vector<uint32_t>{2}, false);
    ASSERT_TRUE(Vxcaret.visible && Vxcaret.field == &*field);
    const VxRectangle frame = Vxcaret.rects[0];
    TestCanvas canvas(80, 80);
    field->draw(canvas.context, {0, 0, 80, 80}, false, false);
    // Counts colour changes between neighbours along the top edge, without the corners. A solid
    // line would give 0, a dotted one a change at nearly each step.
    uint32_t changes = 0;
    for (int32_t x = frame.x + 1; x + 1 < frame.right() - 1; ++x)
        changes += canvas.at(x, frame.y) != canvas.at(x + 1, frame.y);
    EXPECT_GT(changes, uint32_t(frame.width) / 2) << "Every other pixel of the edge is inverted.";
}

} // namespace

namespace {

// While the field imports text, htmlText is refused with a result and no error, and the text stays.
TEST(FieldText, RefusesHtmlTextWhileImporting)
{
    const TestField field;
    field.show("kept");
    field->setState(VxFieldState::Importing, true);
    // The setter reports success even though it refuses the text. The refusal shows up in the
    // result, which is read below.
    EXPECT_TRUE(field->setPropertyFromText(VxPropertyId::HtmlText, VxSTR("<p>lost</p>")));
    field->setState(VxFieldState::Importing, false);
    VxOwnedString result;
    EXPECT_TRUE(VxUtilValueCopyAsString(Vxresult->getValueRef(), result));
    EXPECT_EQ(VxStringConvertToUTF8(result), kVxImportingHtmlRefusal);
    EXPECT_EQ(textOn(*field, 0), "kept");
}

} // namespace
