/*
 * Checks fonts, the text styles that select them, and the measuring of text. Text is measured in
 * runs, which end before spaces and have a limited length, and the widths of runs can be kept in a
 * VxRunWidths between calls. Most of the tests of measuring compare two ways to the same width,
 * with and without kept widths or with native and two-byte storage, and ask for exactly equal
 * floats. The tests need the DejaVu fonts installed. The last ones load and release font files,
 * which changes what fonts measure, so they undo each load before they end.
 */
#include "engine/core/error_list.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/font_files.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/drawing/fonts/text_style.h"
#include "foundation/unicode/native_charset.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

std::vector<size_t> runLengths(const std::u16string& text, bool rightToLeft = false)
{
    std::vector<size_t> lengths;
    // A length of UINT32_MAX means up to the end of the text.
    VxFontForEachRun(VxStringFromUTF16(text), {0, UINT32_MAX}, rightToLeft, [&](std::u16string_view run) {
        // Each run comes wrapped in a character that forces its direction and one that ends the
        // forcing. They are taken off the length, which leaves the units of the text itself.
        EXPECT_EQ(run.front(), rightToLeft ? 0x202E : 0x202D);
        EXPECT_EQ(run.back(), 0x202C);
        lengths.push_back(run.size() - 2);
    });
    return lengths;
}

// Native text read forwards finds its next space at once; it must cut its runs where text of two-byte units does.
TEST(TextRuns, EndAtTheSamePlacesWhateverTheTextIsStoredAs)
{
    const auto letters = [](size_t count) { return std::string(count, 'a'); };
    const std::string texts[] = {
        "",
        " ",
        "a",
        " a",
        "a ",
        "one  three",
        letters(62) + " b",
        letters(63) + " b",
        letters(64) + " b",
        letters(100),
        "aaaa/aaaa/" + letters(60),
        " " + letters(70),
    };
    for (const std::string& text : texts) {
        // A character that has no native form keeps the text in two-byte units; the runs leave it out.
        const std::u16string units = std::u16string(text.begin(), text.end()) + u"\u4E00";
        // The range stops before the added character, so both walks cover the same text.
        const VxRange range{0, uint32_t(text.size())};
        for (const bool rightToLeft : {false, true}) {
            std::vector<size_t> native, wide;
            VxFontForEachRun(VxStringFromNative(text), range, rightToLeft,
                             [&](std::u16string_view run) { native.push_back(run.size()); });
            const VxOwnedString stored = VxStringFromUTF16(units);
            // If this string were native, both walks would take the same path and the comparison
            // would show nothing.
            ASSERT_FALSE(VxStringIsNative(stored));
            VxFontForEachRun(stored, range, rightToLeft, [&](std::u16string_view run) { wide.push_back(run.size()); });
            EXPECT_EQ(native, wide) << text << (rightToLeft ? " from right to left" : "");
        }
    }
}

TEST(TextRuns, EndBeforeSpacesAndWithinLongWords)
{
    const auto letters = [](size_t count) { return std::u16string(count, u'a'); };
    EXPECT_THAT(runLengths(u""), ElementsAre());
    // A space begins the next run, so the second of two spaces leads " three", which makes 6.
    EXPECT_THAT(runLengths(u"one  three"), ElementsAre(3, 1, 6));
    // From right to left the walk starts at the end: "three" comes first, and the space then goes
    // with "one".
    EXPECT_THAT(runLengths(u"one three", true), ElementsAre(5, 4));
    // A run takes at most 63 units where there is a place to cut.
    EXPECT_THAT(runLengths(letters(100)), ElementsAre(63, 37));
    // The 70 units are too many for one run, so the cut goes before the last slash, and the slash
    // leads the second run.
    EXPECT_THAT(runLengths(u"aaaa/aaaa/" + letters(60)), ElementsAre(9, 61));
    // A cut after 63 units would part the last letter from its accents, so it moves back by one
    // letter. In the next line it moves back to keep a surrogate pair whole.
    EXPECT_THAT(runLengths(letters(63) + u"\u0301\u0301b"), ElementsAre(62, 4));
    EXPECT_THAT(runLengths(letters(62) + u"\U0001F600b"), ElementsAre(62, 3));
    // With no place to cut between a letter and its marks, the run grows past the limit.
    EXPECT_THAT(runLengths(u"a" + std::u16string(90, 0x0301)), ElementsAre(91));
    EXPECT_THAT(runLengths(u"a" + std::u16string(1, 0xD800)), ElementsAre(2));
}

// Widths kept from the runs measured before give what measuring afresh gives, for the whole text and any part of it,
// and a run that is known is not measured again.
TEST(TextRuns, KnownWidthsServeAnyRangeOfTheirText)
{
    const auto font = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    const std::u16string long_word = std::u16string(100, u'w') + u" tail";
    const std::tuple<std::u16string, bool> texts[] = {
        {u"Entry 17-42 with some more words", false},
        {long_word, false},
        {std::u16string(70, u'w') + u"/" + std::u16string(70, u'v'), true},
        {u"aaaa/aaaa/" + std::u16string(60, u'a') + u" b", false},
        {u"שלום עולם  x", true},
        {u"  lead and trail  ", false},
    };
    VxRunWidths known;
    for (const auto& [units, rightToLeft] : texts) {
        const VxOwnedString text = VxStringFromUTF16(units);
        const uint32_t length = uint32_t(units.size());
        // A kept width is filed under font, range and direction, but not under the text. Widths of
        // the text before would be taken for this one without this call.
        known.clear();
        // The uneven steps give ranges that begin and end inside words, so their runs differ from
        // those of the whole text.
        for (uint32_t start = 0; start <= length; start += 3) {
            for (uint32_t end = start; end <= length; end += 5) {
                const VxRange range{start, end - start};
                EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), text, range, rightToLeft, known),
                          VxFontMeasureSubstringFloat(font.get(), text, range, rightToLeft))
                    << start << ".." << end;
            }
        }
        // The length may reach past the end of the text. It must give the same width as the exact
        // length.
        EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), text, {0, UINT32_MAX}, rightToLeft, known),
                  VxFontMeasureSubstringFloat(font.get(), text, {0, length}, rightToLeft));
        // Now that the runs of many walks are known, a range that is one of them is taken whole.
        for (uint32_t start = 0; start <= length; ++start) {
            for (uint32_t end = start; end <= length; ++end) {
                const VxRange range{start, end - start};
                EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), text, range, rightToLeft, known),
                          VxFontMeasureSubstringFloat(font.get(), text, range, rightToLeft))
                    << start << ".." << end;
            }
        }
    }

    // A width that is there is taken as it stands, under its own font, direction and range only. (Printable native
    // text is added up without a look at them, so this text is kept in two-byte units.)
    const VxOwnedString text = VxStringFromUTF16(u"one two\u4E00");
    ASSERT_FALSE(VxStringIsNative(text));
    known.clear();
    // No real run is this wide, so a result of 1000 or more shows that the kept width was used.
    known.add(font.get(), {0, 3}, false, 1000);
    const float two = VxFontMeasureSubstringFloat(font.get(), text, {3, 4});
    // The range falls into the runs "one" and " two". The first is taken from the kept widths and
    // the second is measured.
    EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), text, {0, 7}, false, known), 1000 + two);
    // The three checks from here change one thing each, the direction, the font or the clearing,
    // and each must miss the planted width.
    EXPECT_LT(VxFontMeasureSubstringFloat(font.get(), text, {0, 7}, true, known), 1000);
    const auto other = VxFontCreate(VxNAME("DejaVu Sans"), 0, 21);
    EXPECT_LT(VxFontMeasureSubstringFloat(other.get(), text, {0, 7}, false, known), 1000);
    known.clear();
    EXPECT_LT(VxFontMeasureSubstringFloat(font.get(), text, {0, 7}, false, known), 1000);
}

// Native text from left to right is added up from its bytes once its characters are known: it must give what the same
// text in two-byte units gives, which is measured run by run, before that and after, whole and in parts, and where
// the bytes are such that the general walk has to take over for a run.
TEST(TextRuns, NativeTextMeasuresAsItsUnitsDo)
{
    const auto letters = [](size_t count) { return std::string(count, 'k'); };
    // The words of 63 and 64 letters lie on both sides of the longest run. Pairs such as "AV" and
    // "To" are ones that fonts often kern, so adding up single letters would not do for them. The
    // last "a" of the text with capital letters is a literal of its own, because "\xe9a" would be
    // read as one escape.
    const std::string texts[] = {
        "Entry 17-42 with some more words",
        "12345 678 -- 9.0",
        "AV To WA Yo LT Te",
        "  lead and  double  trail  ",
        letters(63) + " b",
        letters(64) + " b",
        letters(100) + " after",
        "path/with/slashes/" + letters(70),
        "tab\there\vand\x7f so",
        "caf\x8e na\x8fve r\x8esum\x8e",
        // The native bytes of capital letters stand where the Latin-1 codes of the small ones do.
        "\x8e\x8e \xe9\xe9 a\x8e\xe9 \xe9"
        "a",
        "!?;:,.()[]{}<>@#$%^&*_+=|~`'\"",
    };
    for (const auto& font : {VxFontCreate(VxNAME("DejaVu Sans"), 0, 13), VxFontCreate(VxNAME("DejaVu Serif"), 0, 20)}) {
        for (const std::string& bytes : texts) {
            const VxOwnedString native = VxStringFromNative(bytes);
            ASSERT_TRUE(VxStringIsNative(native));
            std::u16string units;
            // Each byte is mapped to its Unicode character, since a native byte above 0x7F is not
            // the code of the same letter in Unicode.
            for (const char byte : bytes)
                units.push_back(VxUnicodeCharMapFromNative(VxNativeChar(byte)));
            const VxOwnedString wide = VxStringFromUTF16(units + u"\u4E00");
            ASSERT_FALSE(VxStringIsNative(wide));
            const uint32_t length = uint32_t(bytes.size());
            // New for each text, because the widths are filed without it.
            VxRunWidths known;
            // The second round repeats the same ranges when the font has met all the characters
            // and the runs are known.
            for (int round = 0; round < 2; ++round) {
                for (uint32_t start = 0; start <= length; start += 2) {
                    for (uint32_t end = start; end <= length; end += 3) {
                        const VxRange range{start, end - start};
                        // The two-byte text is measured without kept widths, so the expected value
                        // does not depend on what the native calls have stored.
                        const float expected = VxFontMeasureSubstringFloat(font.get(), wide, range);
                        EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), native, range), expected)
                            << bytes << " " << start << ".." << end;
                        EXPECT_EQ(VxFontMeasureSubstringFloat(font.get(), native, range, false, known), expected)
                            << bytes << " " << start << ".." << end;
                    }
                }
            }
        }
    }
}

TEST(TextRuns, KnownWidthsKeepManyAndForgetThemWhenCleared)
{
    const auto font = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    VxRunWidths known;
    for (int round = 0; round < 3; ++round) {
        // Adding the round to the width makes a value left over from an earlier round show up as
        // wrong.
        for (uint32_t start = 0; start < 1000; ++start)
            known.add(font.get(), {start, 1}, false, float(start + round));
        for (uint32_t start = 0; start < 1000; start += 7) {
            const float* width = known.find(font.get(), {start, 1}, false);
            ASSERT_NE(width, nullptr);
            EXPECT_EQ(*width, float(start + round));
            // The same start with another length is another run and must not be found.
            EXPECT_EQ(known.find(font.get(), {start, 2}, false), nullptr);
        }
        known.clear();
        // Clearing must hide the old entries at once, or the next text would get their widths.
        EXPECT_EQ(known.find(font.get(), {0, 1}, false), nullptr);
    }
}

TEST(TextStyles, AreParsedAndFormatted)
{
    // "plain" undoes the styles named before it, and of two boxes the later one stays. Formatting
    // uses its own order and names, so "group" comes back as "link". A space is accepted after a
    // comma.
    const std::tuple<const char*, VxTextStyle, const char*> cases[] = {
        {"Bold, italic", 0x157, "bold,italic"},
        {"bold,plain", 0x55, "plain"},
        {"", 0, "undefined,undefined"},
        {"box,threedbox", 0x855, "threedbox"},
        {"condensed,group,oblique,underline,light", 0x5233, "light,oblique,underline,link,condensed"},
    };
    for (const auto& [text, word, shown] : cases) {
        // Starting from a value other than 0 shows that parsing replaces the old style: the empty
        // text must give 0.
        VxTextStyle style = 1;
        EXPECT_TRUE(VxTextStyleParse(VxStringFromUTF8(text), style));
        EXPECT_EQ(style, word);
        EXPECT_EQ(VxStringConvertToUTF8(VxTextStyleFormat(style)), shown);
    }
    // An empty item, a space before the comma and an unknown name are refused.
    for (const char* bad : {"bold,,italic", "bold ,italic", "wavy"}) {
        VxTextStyle style = 1;
        EXPECT_FALSE(VxTextStyleParse(VxStringFromUTF8(bad), style)) << bad;
        EXPECT_THAT(VxStringConvertToUTF8(Vxexecerrors.copyAsString()), testing::StartsWith("346,"));
        // Without this the next bad text would be checked against the error of the one before.
        Vxexecerrors.clear();
    }
}

TEST(Fonts, AreSharedAndFindTheirFaces)
{
    const auto plain = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    // Names are compared without regard to case, and equal requests give the same font object, not
    // just a similar one.
    EXPECT_EQ(VxFontCreate(VxNAME("dejavu sans"), 0, 20), plain);
    EXPECT_NE(VxFontCreate(VxNAME("DejaVu Sans"), 0, 21), plain);
    EXPECT_NEAR(VxFontGetAscent(plain.get()), 18.6, 0.2);

    // The font lives until the end of the whole expression, so the pointer from get() is still
    // good while the text is measured.
    const auto widthIn = [](const char* name, VxTextStyle style) {
        return VxFontMeasureTextFloat(VxFontCreate(makeName(name), VxFontStyleFromTextStyle(style), 20).get(),
                                      VxSTR("Wide"));
    };
    EXPECT_GT(widthIn("DejaVu Sans", 0x57), widthIn("DejaVu Sans", 0x55));
    // A name that already includes the face gives the same font as the family name with the
    // matching style. A part after a comma, as in the next line, does not change the width.
    EXPECT_EQ(widthIn("DejaVu Sans Bold", 0x55), widthIn("DejaVu Sans", 0x56));
    EXPECT_EQ(widthIn("DejaVu Sans Mono,Japanese", 0x55), widthIn("DejaVu Sans Mono", 0x55));
    EXPECT_EQ(widthIn("(system)", 0x55), widthIn("sans-serif", 0x55));
    EXPECT_EQ(VxStringConvertToUTF8(VxPlatformListFontStyles(VxSTR("DejaVu Sans Bold"), 12)), "plain\nbold");
    // The line breaks on both sides make sure that the name is a whole line of the list and not
    // part of a longer name.
    EXPECT_THAT(VxStringConvertToUTF8(VxPlatformListFontNames()), testing::HasSubstr("\nDejaVu Sans Bold\n"));
}

TEST(Fonts, MeasureInkAcrossSpaces)
{
    const auto font = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    const VxStringRef text = VxSTR("I   I   I");
    // The image must reach about as far as the text advances. If only the run before the first gap
    // were counted, the right edge would lie far short of it.
    EXPECT_NEAR(VxFontMeasureTextImageBounds(font.get(), text).right(), VxFontMeasureTextFloat(font.get(), text), 3);
    EXPECT_EQ(VxFontMeasureText(font.get(), kVxEmptyString) + VxFontMeasureText(nullptr, text), 0);
}

TEST(FontFiles, TheWidthOfASpaceFollowsTheFaceThatAFileBringsAndTakesAway)
{
    // A copy of a system font under a family name that no other font has.
    std::string bytes = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    // The name is in the file both as single bytes and as two-byte characters with zeros between
    // them. The length 11 is given because a plain literal would end at the first zero.
    for (const std::string& name : {std::string("DejaVu"), std::string("D\0e\0j\0a\0V\0u", 11)}) {
        // The new letter takes the place of one byte, so nothing in the file moves. The search can
        // go on from the same place because the name there no longer matches.
        for (size_t at = 0; (at = bytes.find(name, at)) != std::string::npos;)
            bytes[at] = 'Q';
    }
    const TemporaryFolder folder;
    writeFile(folder / "renamed.ttf", bytes);
    const VxOwnedString path = VxStringFromUTF8(folder / "renamed.ttf");

    // The font is made before its file is loaded, so it starts out with another face. The same
    // object must change its width when the file arrives and change back when it goes.
    const auto font = VxFontCreate(VxNAME("QejaVu Sans Mono"), 0, 40);
    const int32_t standIn = VxFontMeasureSpace(font.get());
    EXPECT_EQ(standIn, VxFontMeasureText(font.get(), VxSTR(" ")));
    ASSERT_TRUE(VxFontStartUsingFile(path, false));
    const int32_t loaded = VxFontMeasureSpace(font.get());
    EXPECT_EQ(loaded, VxFontMeasureText(font.get(), VxSTR(" ")));
    // Twice the 12 that the original family gives at size 20 below, as this font has size 40.
    EXPECT_EQ(loaded, 24);
    EXPECT_NE(loaded, standIn);
    EXPECT_TRUE(VxFontStopUsingFile(path));
    EXPECT_EQ(VxFontMeasureSpace(font.get()), standIn);
    EXPECT_EQ(VxFontMeasureSpace(VxFontCreate(VxNAME("DejaVu Sans Mono"), 0, 20).get()), 12);
    EXPECT_EQ(VxFontMeasureSpace(nullptr), 0);
}

TEST(FontFiles, AreListedWhileInUseAndLeaveFontsUsable)
{
    const VxStringRef path = VxSTR("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const auto font = VxFontCreate(VxNAME("DejaVu Sans"), 0, 20);
    const float width = VxFontMeasureTextFloat(font.get(), VxSTR("Text"));

    EXPECT_FALSE(VxFontStartUsingFile(VxSTR("/dev/null"), false));
    // Using the file again in the same way does not add a use, but global use counts apart from
    // the other. Three starts therefore need two stops, and the file is listed once throughout.
    for (const bool globally : {false, false, true}) {
        EXPECT_TRUE(VxFontStartUsingFile(path, globally));
        EXPECT_EQ(VxFontListFontFiles().size(), 1);
    }
    EXPECT_TRUE(VxFontStopUsingFile(path));
    EXPECT_TRUE(VxFontStopUsingFile(path));
    EXPECT_TRUE(VxFontListFontFiles().empty());
    // The font was made before the file came and went, and it must still measure as it did then.
    EXPECT_EQ(VxFontMeasureTextFloat(font.get(), VxSTR("Text")), width);
}

} // namespace
