/*
 * Checks how a paragraph breaks into lines, places its segments, answers mouse points, extends
 * selections and paints. The tests share one pattern: a TestField shows a text, the test changes
 * attributes, runs or width, and then reads the layout, carets or pixels back from the paragraph.
 * Points for hit testing are derived from caret rectangles, so these tests hold without fixed
 * glyph widths. Layout width and theme are state that outlives a single check, and tests that loop
 * over cases set them anew or put them back.
 */
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/theme/theme.h"
#include "engine/text/layout/text_layout.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

namespace {

std::vector<int32_t> segmentEdges(VxParagraph& paragraph)
{
    std::vector<int32_t> edges;
    for (const VxLineSegment& segment : paragraph.layout().segments)
        edges.push_back(segment.left);
    return edges;
}

// Starts from the caret before the character at index and moves dx to the right. The default of 1
// puts the point just inside that character; 0 tests the caret position itself.
VxTextPoint pointAt(VxParagraph& paragraph, uint32_t index, int32_t dx = 1)
{
    const VxTextRect caret = paragraph.getCaretRect(index);
    return {caret.x + dx, caret.y};
}

TEST(ParagraphLayout, BreaksWhereTheTextAllows)
{
    // Bars in the expected text stand between lines. White space at a break stays on the line it
    // ends, even where it no longer fits: three spaces follow the first "aa aa". A word wider than
    // the line is not cut, as the eight letters show.
    const struct {
        const char* text;
        const char* widest; // What a line has just room for.
        const char* lines;
    } cases[] = {
        {"aa aa   aa aa", "aa aa", "aa aa   |aa aa"},
        {"aaaaaaaa aa", "aa", "aaaaaaaa |aa"},
        {"aa-aa aa\u00A0aa", "aa", "aa-aa |aa\u00A0aa"},
        // A space that carries a mark is no white space to leave at the end of the line.
        {"aa \u0301aa", "aa", "aa| \u0301aa"},
        {"a\va\v", "aaaaaa", "a\v|a\v|"},
        {"\u4E00\u4E00\u3001\u4E00(\u4E00", "", "\u4E00|\u4E00\u3001|\u4E00|(\u4E00"},
        {"a\taaaaaaaaaaaa", "aaaaaaaaaaaa", "a\t|aaaaaaaaaaaa"},
        {"   aa", "", "   aa"},
        {"", "", ""},
    };
    const TestField field;
    for (const auto& test : cases) {
        // One pixel more than the widest text, so that the text surely fits and a rounded width
        // cannot cause an extra break.
        field.setLayoutWidth(field.widthOf(test.widest) + 1);
        VxParagraph& paragraph = field.show(test.text);
        EXPECT_EQ(linesOf(paragraph), test.lines);
        // Where one run ends and the next begins is no place to break.
        for (uint32_t index = 0; index < paragraph.getLength(); index += 2)
            paragraph.changeRuns({index, index + 1}, [](VxTextRun& run) { run.importStyle({.foreColor = kVxWhite}); });
        EXPECT_EQ(linesOf(paragraph), test.lines);
        // Without wrapping a single line is expected for all the cases, the one with vertical tabs
        // included.
        paragraph.setAttributes({.dontWrap = true});
        EXPECT_EQ(paragraph.getLineCount(), 1u);
    }
}

// Scripts without spaces may break between any two characters, but a character is a grapheme cluster: no line may
// begin with a vowel sign, a tone mark, a conjoining jamo or a modifier torn from what comes before it.
TEST(ParagraphLayout, BreaksOnlyBetweenCharacters)
{
    const char* texts[] = {
        // Thai, ending in SARA AM.
        "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E44\u0E21\u0E48\u0E21\u0E35\u0E0A\u0E48\u0E2D\u0E07\u0E27\u0E48"
        "\u0E32\u0E07\u0E23\u0E30\u0E2B\u0E27\u0E48\u0E32\u0E07\u0E04\u0E33",
        "\u0E9E\u0EB2\u0EAA\u0EB2\u0EA5\u0EB2\u0EA7\u0E81\u0ECD\u0EC8",             // Lao, with marks above.
        "\u1019\u103C\u1014\u103A\u1019\u102C\u1000\u102D\u102F",                   // Myanmar vowel signs.
        "\u1797\u17B6\u179F\u17B6\u1781\u17D2\u1798\u17C2\u179A\u1780\u17BB\u17C6", // Khmer, with a coeng.
        "\u1112\u1161\u11AB\u1100\u1173\u11AF\u1112\u1161\u11AB",                   // Hangul in conjoining jamo.
        "\u4E00\u1AB0\u4E00\u1AB0\u4E00\u1AB0",                                     // Ideographs, a later mark.
        "\u0E01\U0001F3FD\u0E01\U0001F3FD\u0E01",                                   // A modifier after Thai.
        "\u65E5\U0001F468\u200D\U0001F469\u200D\U0001F467\u65E5\U0001F1EF\U0001F1F5\u65E5", // Emoji sequences.
        "\u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E", // Devanagari, broken at a space.
    };
    const TestField field;
    for (const char* text : texts) {
        VxParagraph& whole = field.show(text);
        // The first line's width is the upper end of the sweep below, which tries each whole width
        // from 1 up to it.
        const int32_t widest = whole.layout().lines.front().getWidth();
        bool broke = false;
        for (int32_t width = 1; width <= widest; ++width) {
            field.setLayoutWidth(width);
            // Fetched again after each change of width, so that the lines read below belong to the
            // current layout.
            VxParagraph& paragraph = *field.paragraphs().first();
            const std::span<const VxTextLine> lines = paragraph.layout().lines;
            broke |= lines.size() > 1;
            for (const VxTextLine& line : lines)
                EXPECT_TRUE(VxStringIsGraphemeClusterBoundary(paragraph.getText(), line.range.start))
                    << linesOf(paragraph) << " at width " << width;
        }
        // If no width had broken the text, the boundary checks would have seen nothing but the
        // start of the text and proved nothing.
        EXPECT_TRUE(broke) << text;
        // The sweep leaves the field at the width of this text. The next text needs a wide field
        // again, or its first line would be measured after wrapping.
        field.setLayoutWidth(400);
    }
}

// Native text is measured from its bytes, and only as far as a line needs; text in two-byte units is measured run by
// run. A long paragraph has to break into the same lines of the same widths either way.
TEST(ParagraphLayout, BreaksNativeTextLikeTheSameTextInUnits)
{
    std::string text;
    // Words 0, 37, 74 and so on are seventy letters without a place to break. The separators mix
    // double spaces, commas and an accented letter that is still native, so that breaks fall in
    // varied surroundings.
    for (int word = 0; word < 400; ++word) {
        text += word % 37 == 0 ? std::string(70, 'm') : "word" + std::to_string(word);
        text += word % 11 == 0 ? "  of " : word % 5 == 0 ? " caf\xC3\xA9, " : " and ";
    }
    const TestField field(200);
    VxParagraph& native = field.show(text);
    ASSERT_TRUE(VxStringIsNative(native.getText()));
    // Ranges and widths are copied because the same field shows another text before they are
    // compared.
    std::vector<std::pair<VxIndexRange, float>> lines;
    for (const VxTextLine& line : native.layout().lines)
        lines.emplace_back(line.range, line.width);

    // One ideograph at the end makes the whole text non-native while leaving everything before it
    // the same.
    VxParagraph& wide = field.show(text + " \u4E00");
    ASSERT_FALSE(VxStringIsNative(wide.getText()));
    const std::span<const VxTextLine> wideLines = wide.layout().lines;
    ASSERT_GE(wideLines.size(), lines.size());
    // Guards against a comparison of too few lines to mean anything.
    ASSERT_GT(lines.size(), 50u);
    // The last native line is left out, since the wide text goes on there with the added space and
    // ideograph.
    for (size_t line = 0; line + 1 < lines.size(); ++line) {
        EXPECT_EQ(wideLines[line].range.start, lines[line].first.start) << line;
        EXPECT_EQ(wideLines[line].range.end, lines[line].first.end) << line;
        EXPECT_EQ(wideLines[line].width, lines[line].second) << line;
    }
}

TEST(ParagraphLayout, PlacesSegmentsAtStopsAndInCells)
{
    const TestField field;
    VxParagraph& paragraph = field.show("i\tWWWWWW\ti\ti");
    paragraph.setAttributes({.tabStops = {20, 40, 200, 230}});
    // The W's start at 20 and run past the stop at 40, so the tab after them moves on to 200.
    EXPECT_EQ(segmentEdges(paragraph), (std::vector{0, 20, 200, 230}));
    paragraph.setAttributes({.tabStops = {20, 50}, .vGrid = true});
    // In a grid the stops are fixed cell edges and wide text does not push them along. Past the
    // last stop its distance repeats: 50 - 20 = 30, so the fourth cell starts at 80.
    EXPECT_EQ(segmentEdges(paragraph), (std::vector{0, 20, 50, 80}));
    paragraph.setAttributes({.tabStops = {50, 100, 100}, .vGrid = true});
    // Two equal stops leave no distance to repeat, and the width stays one short of the stop at
    // 100.
    EXPECT_EQ(paragraph.getWidth(), 99);
    paragraph.setAttributes(
        {.tabStops = {150}, .tabAligns = {{VxTabAlign::Left, VxTabAlign::Right}}, .dontWrap = true});
    // The single stop repeats, so the second column runs from 150 to 300. It is aligned right, and
    // index 8 is the caret behind its last W, which therefore lies at 300.
    EXPECT_NEAR(paragraph.getCaretRect(8).x, 300, 1);

    field->setTextDirection(VxBidiDirection::RightToLeft);
    VxParagraph& mirrored = field.show("\u05D0\t\u05D1");
    EXPECT_NEAR(mirrored.getCaretRect(0).x, field->getLayoutWidth(), 1);
    // From right to left the tab moves the caret to the left, so the caret behind it has the
    // smaller x.
    EXPECT_LT(mirrored.getCaretRect(2).x, mirrored.getCaretRect(1).x);
}

TEST(ParagraphLayout, IndentsAndAligns)
{
    const TestField field(200);
    VxParagraph& paragraph = field.show("a\va");
    // The room left beside one letter: right alignment puts all of it before the letter, centering
    // half.
    const int32_t slack = 200 - field.widthOf("a");
    const struct {
        VxParagraphAttributes attributes;
        int32_t firstX, secondX;
    } cases[] = {
        {{.indent = 7, .hasFirstIndent = true, .leftIndent = 10}, 17, 10},
        {{.indent = -7, .hasFirstIndent = true, .leftIndent = 10}, 3, 10},
        {{.listStyle = VxListStyle::Disc, .listDepth = 2, .indent = 20, .hasListIndent = true}, 60, 60},
        {{.borderWidth = 2, .padding = 3}, 5, 5},
        {{.textAlign = VxTextAlign::Right, .rightIndent = 10}, slack - 10, slack - 10},
        {{.textAlign = VxTextAlign::Center}, slack / 2, slack / 2},
        {{.textAlign = VxTextAlign::Justify}, 0, 0},
    };
    // The attributes of one case replace those of the case before. Indents add up: 10 + 7 = 17 on
    // the first line, and 10 on the second. A list of depth 2 indents three steps of 20, and
    // border and padding give 2 + 3 = 5.
    for (const auto& test : cases) {
        paragraph.setAttributes(test.attributes);
        EXPECT_EQ(std::pair(paragraph.getCaretRect(0).x, paragraph.getCaretRect(2).x),
                  std::pair(test.firstX, test.secondX));
    }
}

TEST(ParagraphLayout, SumsHeightsBeyondSixteenBits)
{
    const TestField field;
    field->SetTextHeight(20);
    // 4999 vertical tabs make 5000 lines in the first paragraph. With "b" the total is 5001 * 20 =
    // 100020, more than sixteen bits hold.
    VxParagraph& paragraph = field.show(std::string(4999, '\v') + "\nb");
    EXPECT_EQ(field->getTextHeight(), 5001 * 20);
    paragraph.setAttributes({.spaceAbove = 3, .spaceBelow = 4, .borderWidth = 2, .padding = 1});
    // The extra 13 is 3 above, 4 below, and border and padding on both sides: 2 * (2 + 1) = 6.
    EXPECT_EQ(field.paragraphs().topOf(*paragraph.next()), 5000 * 20 + 13);

    VxPageCursor page{.remainingHeight = 50};
    EXPECT_FALSE(paragraph.skipLinesByHeight(page));
    // Space, border and padding above take 3 + 2 + 1 = 6 of the 50, and two lines take 40, which
    // leaves 4. Each skipped line is one vertical tab, so the length is 2 as well. The result is
    // false because lines of the paragraph remain.
    EXPECT_EQ(std::tuple(page.remainingHeight, page.line, page.length), std::tuple(4, 2u, 2u));
    paragraph.setAttributes({.hidden = true});
    EXPECT_EQ(field->getTextHeight(), 20);
}

TEST(ParagraphLayout, FollowsTheFieldsFontAndWidth)
{
    const TestField field;
    field.setFlag(VxFieldFlags::FixedLineHeight, false);
    VxParagraph& paragraph = field.show("one two");
    setTextStyle(paragraph, {0, 7});
    const int32_t small = paragraph.getHeight();
    // The run has a text style of its own but takes its size from the field, so a change in the
    // field must reach a layout that was already measured.
    field->SetTextSize(40);
    const int32_t large = paragraph.getHeight();
    EXPECT_GT(large, 2 * small);
    field.setLayoutWidth(10);
    // Ten pixels are too narrow for either word, yet the text breaks just at the space and gives
    // two lines.
    EXPECT_EQ(field->getTextHeight(), 2 * large);
}

TEST(HitTesting, FindsEveryCaretAgain)
{
    const TestField field(90);
    for (const char* text :
         {"one two three four five", "a\tb\t\tc\t", "\u05D0\u05D1 \u05D2\u05D3", "e\u0301e\u0301\vx"}) {
        VxParagraph& paragraph = field.show(text);
        paragraph.setAttributes({.textAlign = VxTextAlign::Center, .spaceAbove = 5, .tabStops = {20}});
        setTextStyle(paragraph, {2, 4});
        // Steps by whole characters, because a caret between "e" and its accent could not be found
        // again from a point.
        for (uint32_t index = 0; index < paragraph.getLength(); index = paragraph.nextCharacterIndex(index))
            EXPECT_EQ(paragraph.getIndexAtPoint(pointAt(paragraph, index, 0)), index) << text;
        EXPECT_EQ(paragraph.getIndexAtPoint(pointAt(paragraph, paragraph.getLength(), 0)), paragraph.getLength())
            << text;
    }
    VxParagraph& wrapped = field.show("aaaaaaaaaaaaaaaaaaaa b");
    // Index 20 is before the space. Index 21 would show its caret in front of "b" on the next
    // line.
    EXPECT_EQ(wrapped.getIndexAtPoint({1000, 0}), 20u) << "The caret stays on the line that was clicked.";
}

TEST(HitTesting, BoxesRangesAndChangedLines)
{
    const TestField field;
    field->SetTextHeight(20);
    VxParagraph& paragraph = field.show("a\vWW  \va");
    paragraph.setAttributes({.listStyle = VxListStyle::Disc, .indent = 30, .hasListIndent = true});
    // Index 4 is the caret behind "WW". The two spaces after it and the vertical tab must not
    // widen the box.
    const int32_t right = paragraph.getCaretRect(4).x;
    EXPECT_EQ(paragraph.getRangeExtent({2, 7}), VxTextRect::fromEdges(30, 20, right, 40));
    // Asked for with true, the box begins at 0 instead of at the list indent of 30. The end of 99
    // is past the text and reaches no further than the three lines.
    EXPECT_EQ(paragraph.getRangeExtent({0, 99}, true), VxTextRect::fromEdges(0, 0, right, 60));

    // Showing the text and setting attributes may leave a dirty area of their own. It is cleared
    // so that the rectangle below comes from the selection alone, on the second line.
    paragraph.clearDirty();
    EXPECT_TRUE(paragraph.getDirtyRect().isEmpty());
    paragraph.setSelection(2, 3);
    EXPECT_EQ(std::pair(paragraph.getDirtyRect().y, paragraph.getDirtyRect().height), std::pair(20, 20));
}

TEST(HitTesting, FindsWordsAndLinks)
{
    const TestField field;
    VxParagraph& paragraph = field.show("one two three four");
    setTextStyle(paragraph, {8, 16}, VxTextStyles::Plain | VxTextStyles::Link);
    // Splits the link into several runs. A point in the recoloured part must still find all of
    // "three fo".
    paragraph.changeRuns({10, 12}, [](VxTextRun& run) { run.importStyle({.foreColor = kVxWhite}); });
    const auto chunkAt = [&](uint32_t index, bool words) {
        return textOf(paragraph, paragraph.getChunkAtPoint(pointAt(paragraph, index, 2), words));
    };
    EXPECT_EQ(chunkAt(4, true), "two");
    EXPECT_EQ(chunkAt(5, false), "w");
    EXPECT_EQ(chunkAt(3, true), "");
    EXPECT_EQ(chunkAt(11, true), "three fo");
}

TEST(MouseSelection, GrowsByWordsAndAcrossParagraphs)
{
    const TestField field;
    VxParagraph& first = field.show("one two three\nfour five");
    VxParagraph& second = *first.next();
    const auto selected = [](const VxParagraph& paragraph) { return textOf(paragraph, paragraph.getSelectionRange()); };

    // A double click on a space takes the word before it.
    first.setFocusFromPoint(pointAt(first, 3), {.byWords = true});
    EXPECT_EQ(selected(first), "one ");
    first.setFocusFromPoint(pointAt(first, 5), {.byWords = true});
    EXPECT_EQ(selected(first), "two");
    // The word first clicked, "two", stays selected whole whichever way the mouse goes, and the
    // selection grows from it by whole words.
    for (const auto& [index, text] : {std::pair(10u, "two three"), {1u, "one two"}, {9u, "two three"}}) {
        first.setFocusFromPoint(pointAt(first, index), {.extending = true, .byWords = true});
        EXPECT_EQ(selected(first), text);
    }

    // A point below the paragraph selects to its end and returns After. The caller hands that side
    // to the next paragraph as previous, which tells it where the drag came from.
    EXPECT_EQ(first.setFocusFromPoint({0, 99}, {.extending = true}), VxParagraphSide::After);
    second.setFocusFromPoint(pointAt(second, 2), {.extending = true, .previous = VxParagraphSide::After});
    EXPECT_EQ(selected(first) + '/' + selected(second), "two three/fo");
    EXPECT_TRUE(first.isSelectedToEnd() && second.isSelectedFromStart());

    // Going back up, the second paragraph gives up its selection. The first shrinks to what lies
    // between the old anchor before "two" and the mouse, now by characters.
    EXPECT_EQ(second.setFocusFromPoint({0, -1}, {.extending = true}), VxParagraphSide::Before);
    first.setFocusFromPoint(pointAt(first, 6), {.extending = true, .previous = VxParagraphSide::Before});
    EXPECT_EQ(selected(first), "tw");
    EXPECT_FALSE(first.isSelectedToEnd() || second.hasSelection());
}

TEST(ParagraphDrawing, PaintsBordersBackgroundsAndTheSelection)
{
    const TestField field(8);
    field->SetTextHeight(2);
    field->SetColor(VxColorSlot::Hilite, VxNamedColor{kTestGreen});
    VxParagraph& paragraph = field.show("\n\n");
    paragraph.setAttributes(
        {.leftIndent = 1, .backgroundColor = kTestRed.pixel, .borderColor = kTestBlue.pixel, .borderWidth = 1});
    paragraph.next()->setAttributes({.spaceAbove = 1});
    paragraph.next()->setSelectedEntirely(true);
    field.paragraphs().last()->setAttributes({.tabStops = {3}, .borderColor = kTestBlue.pixel, .vGrid = true});

    TestCanvas canvas(9, 9);
    for (VxParagraph& each : field.paragraphs())
        each.draw(canvas.context, {0, field.paragraphs().topOf(each)});
    // Nine rows: four for the first paragraph with its borders, three for the selected one, whose
    // space above is filled too, and two for the last. A stop at 3 repeats and draws its lines at
    // 2, 5 and 8, one pixel before each stop.
    EXPECT_EQ(canvas.picture(),
              ".bbbbbbb. .brrrrrb. .brrrrrb. .bbbbbbb. gggggggg. gggggggg. gggggggg. ..b..b..b ..b..b..b");

    // Stops that repeat at no distance draw their lines once.
    for (const auto& [stops, lines] : {std::pair(std::vector<uint16_t>{4, 4}, "...b..... ...b....."),
                                       {std::vector<uint16_t>{0}, "......... ........."}}) {
        field.paragraphs().last()->setAttributes({.tabStops = stops, .borderColor = kTestBlue.pixel, .vGrid = true});
        TestCanvas repeated(9, 2);
        field.paragraphs().last()->draw(repeated.context, {0, 0});
        EXPECT_EQ(repeated.picture(), lines);
    }
}

// The composition has a thin line under it, and its converted clause a thick one. Without a clause the platform's own
// look underlines the whole composition thickly.
TEST(ParagraphDrawing, UnderlinesTheComposition)
{
    const TestField field(40);
    field->SetTextHeight(6);
    // Spaces leave no glyph pixels, so what the canvas holds at the two sampled points comes from
    // the underline.
    VxParagraph& paragraph = field.show("    ");
    const auto underline = [&](bool native, VxIndexRange clause) {
        if (native)
            (void)VxThemeUseNative();
        else
            VxThemeUseNone();
        TestCanvas canvas(40, 6);
        paragraph.draw(canvas.context, {0, 0}, {.composition = {0, 4}, .clause = clause});
        // Reads the bottom row and the one above it. A thin line marks just the first, a thick one
        // both.
        return std::pair{canvas.at(1, 5), canvas.at(1, 4)};
    };
    const auto [thin, aboveThin] = underline(false, {});
    EXPECT_NE(thin, 0u);
    // The thin line is drawn in something other than full black.
    EXPECT_NE(thin, kVxBlack.pixel);
    EXPECT_EQ(aboveThin, 0u);
    EXPECT_EQ(underline(false, {0, 1}), std::pair(kVxBlack.pixel, kVxBlack.pixel));
    EXPECT_EQ(underline(true, {}), std::pair(kVxBlack.pixel, kVxBlack.pixel));
    (void)VxThemeUseNative();
}

} // namespace
