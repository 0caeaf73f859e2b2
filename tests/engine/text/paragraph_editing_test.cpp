/*
 * Edits paragraph lists and single paragraphs and compares the outcome with short written forms.
 * In the form that runsOf gives, a slash parts paragraphs, round brackets hold plain runs, and
 * square ones hold bold runs or images. Several tests run through a table, with a fresh text for
 * each case so that one can't affect the next. The last test applies random edits to one list and
 * to a plain string alike, and derives from the string what the list must answer.
 */
#include "foundation/array.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using enum VxFieldEditAction;

// "abcdef/gh", in which "cd" is bold.
std::unique_ptr<VxParagraphList> sampleText()
{
    auto text = VxParagraphList::fromText(VxSTR("abcdef\ngh"));
    setTextStyle(*text->first(), {2, 4});
    return text;
}

TEST(ParagraphEditing, NewTextTakesTheStyleThatTheModeLeaves)
{
    using enum VxDeletionMode;
    // Indices run through the whole text and a paragraph break counts as one, so g is 7 and h is
    // 8: {2, 8} removes the break and joins the paragraphs. A range past the end is cut to the
    // text, kVxNoTextIndex stands for the end, and a text emptied entirely keeps one empty
    // paragraph.
    const struct {
        VxIndexRange range;
        const char* text;
        VxDeletionMode mode;
        const char* runs;
    } cases[] = {
        {{2, 2}, "X", LikeTextBefore, "(abX)[cd](ef)/(gh)"},
        {{4, 4}, "X", LikeTextBefore, "(ab)[cdX](ef)/(gh)"},
        {{2, 4}, "X", LikeTextBefore, "(abX)(ef)/(gh)"},
        {{2, 4}, "X", LikeDeletedText, "(ab)[X](ef)/(gh)"},
        {{3, 4}, "X", Unstyled, "(ab)[c](X)(ef)/(gh)"},
        {{2, 8}, "X", LikeDeletedText, "(ab)[X](h)"},
        {{3, 3}, "1\n2\u20293", LikeTextBefore, "(ab)[c1]/[2]/[3d](ef)/(gh)"},
        {{0, 99}, "", LikeTextBefore, "()"},
        {{kVxNoTextIndex, kVxNoTextIndex}, "\n", LikeTextBefore, "(ab)[cd](ef)/(gh)/()"},
    };
    for (const auto& test : cases) {
        const auto text = sampleText();
        text->replaceRange(test.range, VxStringFromUTF8(test.text), test.mode);
        EXPECT_EQ(runsOf(*text), test.runs);
    }
}

TEST(ParagraphEditing, TypingNeverExtendsAnImage)
{
    const auto text = VxParagraphList::fromText(VxSTR("ii"));
    for (const uint32_t index : {0u, 1u})
        text->first()->changeRuns({index, index + 1},
                                  [](VxTextRun& run) { run.importStyle({.imageSource = VxRetained(VxSTR("7"))}); });
    // From the back to the front, so that the indices still to come stay right. At 2 and 1 the
    // text before the caret is an image, whose style the new letter must not take.
    for (const uint32_t index : {2u, 1u, 0u})
        text->replaceRange({index, index}, VxSTR("x"));
    text->first()->mergeEqualRuns();
    EXPECT_EQ(runsOf(*text), "(x)[i](x)[i](x)");
}

TEST(ParagraphEditing, AttributesFollowSplitsJoinsAndPastes)
{
    const auto text = sampleText();
    VxParagraph& first = *text->first();
    first.setAttributes({.listStyle = VxListStyle::Decimal, .listIndex = 5});
    // The tail carries the list style on but counts one further, 6 after 5. The head ends in an
    // empty bold run, left from the place of the split.
    EXPECT_EQ(first.split(2).getListNumber(), 6u);
    EXPECT_EQ(runsOf(*text), "(ab)[]/[cd](ef)/(gh)");

    // After the split the text is ab/cdef/gh, with d at 4 and g at 8, so the copy begins and ends
    // inside a paragraph.
    const auto copied = text->copyRange({4, 9});
    EXPECT_EQ(runsOf(*copied), "[d](ef)/(g)");
    // The last copied paragraph joins the one it is inserted into, g before gh, and the returned
    // position lies behind what came in, at index 1.
    const VxTextPosition end = text->insertParagraphs(text->startOf(*text->last()), *copied);
    EXPECT_EQ(runsOf(*text), "(ab)[]/[cd](ef)/[d](ef)/(ggh)");
    EXPECT_EQ(std::pair(end.paragraph, end.index), std::pair(text->last(), 1u));
    EXPECT_EQ(text->at(2)->getListNumber(), 7u) << "An empty head takes the attributes of what comes in.";
    EXPECT_FALSE(text->last()->hasAttributes());
}

TEST(ParagraphEditing, ActionsDeleteAroundTheCaret)
{
    const struct {
        const char* text;
        uint32_t focus;
        VxFieldEditAction action;
        const char* rest;
    } cases[] = {
        {"ae\u0301", 3, DeleteCharBefore, "a"},         {"a\u00E9", 2, DeleteCodePointBefore, "ae"},
        {"a\U0001F600", 3, DeleteCodePointBefore, "a"}, {"one two  x", 9, DeleteWordBefore, "one x"},
        {"one a", 5, DeleteWordBefore, "one "},         {"one  two x", 3, DeleteWordAfter, "one x"},
        {"\U0001F600b", 0, DeleteCharAfter, "b"},       {"ab\vcd\vef", 4, DeleteToLineStart, "ab\vd\vef"},
        {"ab\vcd", 4, DeleteToLineEnd, "ab\vc"},        {"ab\vcd", 4, DeleteToParagraphStart, "d"},
        {"ab\vcd", 1, DeleteToParagraphEnd, "a"},
    };
    const TestField field;
    std::unique_ptr<VxParagraph> deleted;
    for (const auto& test : cases) {
        VxParagraph& paragraph = field.show(test.text);
        paragraph.setFocusIndex(test.focus);
        EXPECT_EQ(paragraph.deleteAtFocus(test.action, deleted), VxParagraphSide::Within);
        EXPECT_EQ(VxStringConvertToUTF8(paragraph.getText()), test.rest);
    }
    // This is what the last case removed, so a case added at the end of the table changes the text
    // expected here.
    EXPECT_EQ(VxStringConvertToUTF8(deleted->getText()), "b\vcd");
    // In an empty paragraph there is nothing to delete, and the result names the side on which the
    // action would have to go on.
    EXPECT_EQ(field.show("").deleteAtFocus(DeleteCharBefore, deleted), VxParagraphSide::Before);
    EXPECT_EQ(field.show("").deleteAtFocus(DeleteWordAfter, deleted), VxParagraphSide::After);
}

TEST(ParagraphEditing, ArrowsFollowWhatIsShown)
{
    // Left and right go by the display, so in Hebrew text left raises the index. In the mixed case
    // the caret passes a, then crosses the Hebrew letters from their left edge through 3, 2 and 1,
    // and passes b to 5. Index 1 comes up twice because it belongs to both edges of the Hebrew
    // run.
    const struct {
        const char* text;
        uint32_t from;
        VxFieldEditAction action;
        std::vector<uint32_t> stops;
    } cases[] = {
        {"one  two", 0, WordRight, {3, 8}},
        {"one  two", 8, WordLeft, {5, 0}},
        // A word of one character, or one left of it, is a word of its own.
        {"ab cd", 1, WordRight, {2, 5}},
        {"ab c", 4, WordLeft, {3, 0}},
        {"\u05D0\u05D1\u05D2", 0, CharLeft, {1, 2, 3}},
        {"a\u05D0\u05D1\u05D2b", 0, CharRight, {1, 3, 2, 1, 5}},
        {"\u05D0\v\u05D1\v\u05D2", 0, CharLeft, {1, 2, 3, 4, 5}},
    };
    const TestField field;
    for (const auto& test : cases) {
        VxParagraph& paragraph = field.show(test.text);
        paragraph.setFocusIndex(test.from);
        std::vector<uint32_t> stops;
        // The limit of ten ends the loop if the caret never reports that it can go no further; the
        // stops then differ from the expected ones.
        while (stops.size() < 10 && !paragraph.moveFocus(test.action))
            stops.push_back(paragraph.getFocusIndex());
        EXPECT_EQ(stops, test.stops) << test.text;
    }
}

TEST(ParagraphLists, ItemsCountOnAtTheirOwnDepth)
{
    using enum VxListStyle;
    // The deeper item and the Skip item, whose marker is empty, don't break the outer count, which
    // goes on at 2. A listIndex sets the number: 52 is az, the 26th letter of the second round,
    // and the next item is ba.
    const VxParagraphAttributes items[] = {
        {.listStyle = Decimal}, {.listStyle = LowerLatin, .listDepth = 1},   {.listStyle = Skip},
        {.listStyle = Decimal}, {.listStyle = UpperRoman, .listIndex = 998}, {.listStyle = UpperRoman},
        {.listStyle = Circle},  {.listStyle = LowerLatin, .listIndex = 52},  {.listStyle = LowerLatin},
    };
    VxParagraphList text;
    for (const VxParagraphAttributes& item : items)
        text.append().setAttributes(item);
    const auto markers = [&] {
        std::string all;
        for (VxParagraph& paragraph : text)
            all += VxStringConvertToUTF8(paragraph.getListMarker()) + ' ';
        return all;
    };
    EXPECT_EQ(markers(), "1. a.  2. CMXCVIII. CMXCIX. \u25E6 az. ba. ");
    // Items that were not touched must be counted anew. The third now counts, which makes the next
    // one 3, and without the item that set 998 the following Roman one starts at I.
    text.at(2)->setAttributes(items[0]);
    text.remove(*text.at(4));
    EXPECT_EQ(markers(), "1. a. 2. 3. I. \u25E6 az. ba. ");
    // Roman markers don't grow without end: 5000 gives four m, the value of 4000.
    EXPECT_EQ(VxParagraph::formatListMarker(LowerRoman, 5000), "mmmm.");
}

TEST(ParagraphAttributes, AStyleArraySkipsWhatDoesNotConvert)
{
    const std::pair<const char*, const char*> entries[] = {
        {"TEXTALIGN", "right"},       {"listDepth", "3"},     {"listIndent", "9"},       {"firstIndent", "-4"},
        {"spaceAbove", "70000"},      {"leftIndent", "wide"}, {"tabStops", "20,10,100"}, {"borderColor", "nothing"},
        {"backgroundColor", "1,2,3"}, {"hGrid", "maybe"},
    };
    VxOwnedArray style;
    ASSERT_TRUE(VxArrayCreateMutable(style.out()));
    for (const auto& [key, value] : entries)
        ASSERT_TRUE(VxArrayStoreValue(style, false, makeName(key).get(), VxValueOf(VxStringFromUTF8(value).get())));

    VxParagraph paragraph;
    paragraph.setAttributesFromArray(style);
    const VxParagraphAttributes& own = paragraph.getAttributes();
    EXPECT_EQ(own.textAlign, VxTextAlign::Right);
    // A depth counts from 1 in the array and from 0 here, and without a style it brings Disc. Of
    // the two indents given, firstIndent holds.
    EXPECT_EQ(std::tuple(own.listStyle, own.listDepth, own.indent), std::tuple(VxListStyle::Disc, 2, -4));
    EXPECT_EQ(own.spaceAbove, INT16_MAX);
    // The 10 is less than the stop before it and comes out as 30, which is 20 + 10, while 100
    // stays as it is.
    EXPECT_EQ(own.tabStops, (std::vector<uint16_t>{20, 30, 100}));
    EXPECT_EQ(own.backgroundColor, 0xFF010203);
    // Unlike the indent and the colour below, a truth value that can't be read is not skipped but
    // becomes false.
    EXPECT_EQ(own.hGrid, false);
    EXPECT_FALSE(own.leftIndent || own.borderColor);
}

TEST(ParagraphList, CountsCharactersAcrossBreaks)
{
    const auto text = VxParagraphList::fromText(VxStringFromUTF8("e\u0301x\n\n\U0001F600y"));
    // An accented letter, a break and an emoji count as one character each. Indices 1 and 6 are
    // absent, as they lie inside a character, and the last entry is the end of the text.
    const uint32_t indices[] = {0, 2, 3, 4, 5, 7, 8};
    for (uint32_t character = 0; character < std::size(indices); ++character) {
        EXPECT_EQ(text->indexOfCharacter(character), indices[character]);
        EXPECT_EQ(text->characterOfIndex(indices[character]), character);
    }
    EXPECT_EQ(text->indexOfCharacter(kVxNoTextIndex), 8u);
    // With true a single break becomes a space, and a double one parts paragraphs.
    EXPECT_EQ(runsOf(*VxParagraphList::fromText(VxSTR("a\nb\n\nc"), true)), "(a b)/(c)");
}

// A list given a new text keeps nothing of the old one, whether it has fewer paragraphs than before or more.
TEST(ParagraphList, NewTextIsAsAListMadeFromIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abcdef\ngh", "x"}, {"a", "one\ntwo\nthree"}, {"a\nb\nc\nd", "p\n\nq"}, {"a\nb", ""}, {"", "a\nb"}};
    for (const auto& [before, after] : cases) {
        auto text = VxParagraphList::fromText(VxStringFromUTF8(before));
        for (VxParagraph& paragraph : *text) {
            setTextStyle(paragraph, {0, paragraph.getLength()});
            paragraph.changeAttributes([](VxParagraphAttributes& attributes) { attributes.leftIndent = 12; });
            paragraph.setSelection(0, paragraph.getLength());
        }
        // These pointers name paragraphs that a shorter text drops, so setText has to clear them.
        text->selection() = {text->first(), text->first(), text->last()};
        text->setText(VxStringFromUTF8(after));

        const auto fresh = VxParagraphList::fromText(VxStringFromUTF8(after));
        EXPECT_EQ(runsOf(*text), runsOf(*fresh)) << before << " to " << after;
        EXPECT_EQ(VxStringConvertToUTF8(text->getText()), after);
        EXPECT_EQ(std::tuple(text->count(), text->getLength()), std::tuple(fresh->count(), fresh->getLength()));
        EXPECT_EQ(text->selection().focused, nullptr);
        for (const VxParagraph& paragraph : *text) {
            EXPECT_FALSE(paragraph.hasAttributes() || paragraph.hasSelection()) << before << " to " << after;
            EXPECT_EQ(text->findIndex(text->startOf(paragraph)).paragraph, &paragraph);
        }
    }
}

TEST(ParagraphList, KeepsItsSumsThroughRandomEdits)
{
    const TestField field(60);
    field.setFlag(VxFieldFlags::FixedLineHeight, false);
    field.setFlag(VxFieldFlags::HGrid);
    VxParagraphList& text = field.paragraphs();
    // The pieces are plain ASCII, so an index into this string is also an index into the list. The
    // fixed seed repeats the same edits in each run.
    std::string model;
    std::mt19937 random(1);
    const char* const pieces[] = {"", "\n", "one two three", "\nx\n\ny\n", "a\tb"};
    // Lookups far apart, each asked twice, and beyond the end.
    const auto probeIndices = [&] {
        for (int probe = 0; probe < 4; ++probe) {
            const auto wanted = uint32_t(random() % (model.size() + 3));
            const auto inside = uint32_t(std::min<size_t>(wanted, model.size()));
            // The search starts one before the index, because an index on a break belongs to the
            // paragraph which that break ends: in "ab\ncd", 2 gives the start 0 and 3 gives 3. At
            // 0 the subtraction would wrap round and search the whole string.
            const size_t breakBefore = inside == 0 ? std::string::npos : model.rfind('\n', inside - 1);
            const uint32_t paragraphStart = breakBefore == std::string::npos ? 0 : uint32_t(breakBefore + 1);
            for (int again = 0; again < 2; ++again) {
                const VxTextPosition found = text.findIndex(wanted);
                ASSERT_EQ(text.startOf(*found.paragraph), paragraphStart);
                ASSERT_EQ(found.index, inside - paragraphStart);
            }
        }
    };

    for (int step = 0; step < 400; ++step) {
        // The start may be the very end but not beyond, where std::string::replace throws. The
        // length may reach past the end, and both sides must cut it there.
        const auto start = uint32_t(random() % (model.size() + 1));
        const auto length = uint32_t(random() % 7);
        const char* piece = pieces[random() % std::size(pieces)];
        model.replace(start, length, piece);
        text.replaceRange({start, start + length}, VxStringFromUTF8(piece), VxDeletionMode(step % 3));
        probeIndices();
        // An edit inside a paragraph, as typing makes it, moves the paragraphs after it.
        if (step % 4 == 0) {
            text.first()->setFocusIndex(0);
            text.first()->insertText(VxSTR("ab"));
            model.insert(0, "ab");
            probeIndices();
        }
        text.at(uint32_t(random() % text.count()))->setAttributes({.spaceBelow = step % 2, .borderWidth = step % 3});
        // Two steps in five skip the full walk, so that changes pile up before the sums are asked
        // for.
        if (step % 5 > 2)
            continue;

        ASSERT_EQ(VxStringConvertToUTF8(text.getText()), model);
        uint32_t number = 0, index = 0;
        int32_t top = 0, width = 0;
        for (VxParagraph& paragraph : text) {
            ASSERT_EQ(std::tuple(text.numberOf(paragraph), text.startOf(paragraph), text.topOf(paragraph)),
                      std::tuple(number, index, top));
            // The macro evaluates its condition once, so number moves on by one here, after the
            // comparison above has used it.
            ASSERT_TRUE(text.at(number++) == &paragraph && text.findIndex(index).paragraph == &paragraph &&
                        text.findAtY(top) == &paragraph);
            // The break after a paragraph takes one index but adds no height.
            index += paragraph.getLength() + 1;
            top += paragraph.getHeight();
            width = std::max(width, paragraph.getWidth());
        }
        ASSERT_EQ(std::pair(field->getTextHeight(), field->getTextWidth()), std::pair(top, width));
    }
}

} // namespace
