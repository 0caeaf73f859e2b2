/*
 * Checks text from finding a font by name, through measuring, to the pixels drawn on a Sheet, and
 * then two caches on their own. Measuring is tested in two ways: against numbers in the units of a
 * known font, and by holding the quick ways of finding a width to the width that full shaping
 * gives. The latter shows that the two agree, not that the shaping itself is right. The expected
 * names and numbers rest on the fonts installed on the machine. The Text tests share one library
 * state, which is torn down after the last of them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/library.h"
#include "graphics/text.h"
#include "graphics/text/cache.h"
#include "graphics/text/font_system.h"
#include "graphics/text/width_cache.h"
#include "tests/graphics/sheet.h"
#include "tests/support/files.h"

namespace {

class Text : public testing::Test {
protected:
    // Runs once after the last Text test, not after each, so what the library has learnt in one
    // test is still there in the next.
    static void TearDownTestSuite() { VxGFinalize(); }

    static VxGOwnedPlatformFont sans(float size) { return VxGPlatformFontCreate("DejaVu Sans", size, false, false); }

    static float widthOf(std::u16string_view text, VxGPlatformFontRef font)
    {
        return VxGContextMeasurePlatformText(text, {font});
    }

    // The mean column, weighted by alpha: equal ink in columns 1 and 2 gives 1.5. Columns are
    // counted by their left edges, which shifts every result alike and drops out when two centres
    // are subtracted. A blank sheet has no centre, as the division is then 0 / 0.
    static double centerOfInk(const Sheet& sheet)
    {
        double sum = 0;
        for (size_t i = 0; const uint32_t pixel : sheet.pixels())
            sum += (pixel >> 24) / 255.0 * (i++ % VxGContextGetWidth(sheet));
        return sum / sheet.ink();
    }
};

TEST_F(Text, FontsAreFoundByAnyOfTheirNames)
{
    // The flags add to the style that the name already holds, so an italic name asked for in bold
    // gives bold italic. A style that the family lacks is dropped: Noto Sans Arabic gives its bold
    // without a slant, and WenQuanYi Micro Hei its one plain face.
    const std::tuple<const char*, bool, bool, const char*> cases[] = {
        {"dejavu sans bold", false, false, "DejaVu Sans Bold"},
        {"DejaVuSerif-Italic", true, false, "DejaVu Serif Bold Italic"},
        {"DejaVu Sans", true, true, "DejaVu Sans Bold Oblique"},
        {"DejaVu Sans Condensed", true, false, "DejaVu Sans Condensed Bold"},
        {"Noto Sans Arabic", true, true, "Noto Sans Arabic Bold"},
        {"WenQuanYi Micro Hei", true, true, "WenQuanYi Micro Hei"},
    };
    const std::vector<std::string> names = VxGPlatformFontListNames();
    for (const auto& [name, bold, italic, fullName] : cases) {
        EXPECT_EQ(VxGPlatformFontGetDescription(VxGPlatformFontCreate(name, 12, bold, italic)).fullName, fullName);
        // The binary search holds only for a sorted list, so the order of the names is relied on
        // here too.
        EXPECT_TRUE(std::ranges::binary_search(names, fullName));
    }
    EXPECT_TRUE(VxGPlatformFontGetDescription(VxGPlatformFontCreate("monospace", 12, false, false)).isFixedPitch);
    // A name that matches nothing still has to give a font that can measure.
    EXPECT_GT(widthOf(u"a", VxGPlatformFontCreate("No such font", 12, false, false)), 0);
}

TEST_F(Text, EachStyleOfANameIsFoundForItselfWhateverWasAskedBefore)
{
    // Every new size makes a font that asks again; the plain, bold, italic and bold italic answers stay apart.
    const std::pair<bool, bool> styles[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const auto fullName = [](const char* name, float size, bool bold, bool italic) {
        return VxGPlatformFontGetDescription(VxGPlatformFontCreate(name, size, bold, italic)).fullName;
    };
    // The four styles are asked for with bold italic first and with one change of case in the
    // name. An answer remembered by name alone would come back for the wrong style.
    EXPECT_EQ(fullName("DejaVu Sans", 10, true, true), "DejaVu Sans Bold Oblique");
    EXPECT_EQ(fullName("DejaVu Sans", 11, false, false), "DejaVu Sans");
    EXPECT_EQ(fullName("dejavu sans", 12, false, true), "DejaVu Sans Oblique");
    EXPECT_EQ(fullName("DejaVu Sans", 13, true, false), "DejaVu Sans Bold");
    for (const char* name : {"No such font", "DejaVu Serif", "monospace"}) {
        std::vector<std::string> first;
        // The answers at size 9 are the reference for the two later sizes, whatever face this
        // machine picks for a name.
        for (const auto& [bold, italic] : styles)
            first.push_back(fullName(name, 9, bold, italic));
        // Plain and bold must differ, or the comparisons below could pass with the styles mixed
        // up.
        EXPECT_NE(first[0], first[1]) << name;
        for (float size : {14.f, 15.f}) {
            // Counts 3, 2, 1, 0, the reverse of the first pass, so each style now follows a
            // different one. The decrement inside the condition ends the loop before the unsigned
            // index could wrap.
            for (size_t style = 4; style-- > 0;)
                EXPECT_EQ(fullName(name, size, styles[style].first, styles[style].second), first[style]) << name;
        }
    }
}

TEST_F(Text, MeasuresAsTheFontFileSays)
{
    // At this size one pixel is one unit of the font.
    const VxGOwnedPlatformFont font = sans(2048);
    const VxGFontMetrics metrics = VxGPlatformFontGetMetrics(font);
    EXPECT_NEAR(metrics.ascent, 1901, 0.1);
    EXPECT_NEAR(metrics.descent, 483, 0.1);
    EXPECT_NEAR(metrics.xHeight, 1120, 0.1);
    EXPECT_NEAR(widthOf(u"HH", font), 2 * 1540, 0.1);
    // Widths scale without rounding to whole pixels: 2 * 1540 * 10 / 2048 is 15.039.
    EXPECT_NEAR(widthOf(u"HH", sans(10)), 2 * 1540 * 10 / 2048.0, 0.001);
    // Kerning pulls A and V together, so the pair is narrower than its letters measured apart.
    EXPECT_LT(widthOf(u"AV", font), widthOf(u"A", font) + widthOf(u"V", font));
    EXPECT_LT(widthOf(u"H", VxGPlatformFontCreate("DejaVu Sans Condensed", 2048, false, false)), 1400);
    // The sum is 61,600,000, where neighbouring floats lie 4 apart, hence the wide tolerance. The
    // length also takes the measuring far past short runs.
    EXPECT_NEAR(widthOf(std::u16string(40000, u'H'), font), 40000 * 1540, 100);
    EXPECT_EQ(VxGContextMeasurePlatformTextUncached(u"HH", {font}), widthOf(u"HH", font));

    VxGRectangle ink;
    ASSERT_TRUE(VxGContextMeasurePlatformTextImageBounds(u"H ", {font}, ink));
    // The top is negative because y grows downwards from the baseline, where the H stands: -1493 +
    // 1493 = 0. The trailing space adds no ink, so the right edge stays at 201 + 1138 = 1339.
    EXPECT_EQ(ink, (VxGRectangle{201, -1493, 1138, 1493}));
}

TEST_F(Text, ControlsShowNothingAndBrokenTextStillMeasures)
{
    const VxGOwnedPlatformFont font = sans(20);
    for (char16_t control : {0, 0xA, 0x2028, 0x202C, 0x202D, 0x202E}) {
        VxGRectangle ink;
        // The view is given its length of 1, so the zero character counts as text and does not end
        // it.
        EXPECT_EQ(widthOf({&control, 1}, font), 0) << int(control);
        EXPECT_TRUE(VxGContextMeasurePlatformTextImageBounds({&control, 1}, {font}, ink) && ink.isEmpty());
    }
    // Half of a surrogate pair is measured as the replacement character.
    EXPECT_EQ(widthOf(u"a\xD800", font), widthOf(u"a\uFFFD", font));
    EXPECT_GT(widthOf(u"\U0010FFF0", font), 0);
    // The letters a and i differ in width, so the totals agree only if a tab runs to a stop and
    // takes up the difference.
    EXPECT_EQ(widthOf(u"a\t\tb", font), widthOf(u"i\t\tb", font));
    // Each of the two ideographs is as wide as the font size: 2 * 20 = 40.
    EXPECT_NEAR(widthOf(u"\u4E2D\u6587", font), 40, 0.01);
    EXPECT_EQ(widthOf(u"a", nullptr), 0);
}

TEST_F(Text, OverridesReverseTheOrder)
{
    // The override makes abc run from right to left, which has to give the very pixels of cba
    // drawn plainly.
    const Sheet forced(60, 20), plain(60, 20);
    VxGContextDrawPlatformText(forced, u"\u202Eabc\u202C", {2, 15}, {sans(14)});
    VxGContextDrawPlatformText(plain, u"cba", {2, 15}, {sans(14)});
    // Two blank sheets would be equal as well, so there must be some ink first.
    EXPECT_GT(plain.ink(), 10);
    EXPECT_EQ(forced.pixels(), plain.pixels());
}

// Simple Latin text is measured without Pango's itemizing, and must come out as wide as the full shaping lays it out:
// kerning, ligatures, digits, the marks of direction around a run, and characters that only another face has.
TEST_F(Text, MeasuresSimpleTextAsItIsShaped)
{
    const std::tuple<const char*, bool, bool> fonts[] = {
        {"DejaVu Sans", false, false},  {"DejaVu Serif", true, false}, {"DejaVu Sans Mono", false, true},
        {"Nimbus Roman", false, false}, {"Nimbus Sans", true, true},   {"C059", false, false},
    };
    const std::u16string_view texts[] = {
        u"AVATAR To Ta Wolf yacht",
        u"\u202Doffice affluent waffle\u202C",
        u" 1234567890",
        u"P. F, V. r. y,",
        u"\"Quoted\" (paren) [b] {c} a/b 1.5",
        u"\u00C7a va? O\u00F9 \u00E8s-tu! \u00C6\u00D8\u00C5 \u00DF",
        u"\u0150\u0171 \u0218\u021B \u01C4",
        u"mixed \u65E5\u672C",
        u"",
    };
    VxGFontSystem& system = VxGFontSystem::current();
    for (const auto& [name, bold, italic] : fonts) {
        const VxGOwnedPlatformFont font = VxGPlatformFontCreate(name, 12, bold, italic);
        const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
        ASSERT_NE(face, nullptr) << name;
        // Compared without a tolerance: a sum that rounds differently from the shaping, even in
        // its last bit, fails.
        for (const std::u16string_view text : texts)
            EXPECT_EQ(system.shaper().measure(*face, text), system.shaper().shape(*face, text).width) << name;
    }
}

// A run whose glyphs only pair kerning moves is measured from its characters and pairs shaped alone: it must come out
// exactly as wide as the full shaping lays it out, for any text in any face, the marks of direction and soft hyphens
// anywhere included.
TEST_F(Text, MeasuresRunsOfPlainGlyphsAsTheyAreShaped)
{
    const std::tuple<const char*, bool, bool> fonts[] = {
        {"DejaVu Sans", false, false},
        {"DejaVu Sans", true, true},
        {"DejaVu Serif", false, true},
        {"DejaVu Sans Mono", false, false},
        {"DejaVu Sans Condensed", false, false},
        {"Nimbus Roman", false, false},
        {"Nimbus Sans", true, false},
        {"C059", false, true},
        {"P052", false, false},
        {"Noto Sans", false, false},
        {"URW Gothic", false, false},
        {"Nimbus Mono PS", false, false},
    };
    // The capitals that kern, and pairs such as AV and To, come up again at the end, which makes
    // them likelier to be drawn. Every character here is a single UTF-16 unit, so picking by index
    // cannot split one.
    const std::u16string_view alphabet =
        u"AVTWYLPFfilj.,-' 0123456789aeoruvwxyk\"()/:;!?&@#$%*+<=>[]^_`{|}~AVAWATYaTo"
        u"\u00A0\u00AD\u00C5\u00E9\u00F6\u00DF\u00C6\u0141\u0152\u0153\u017D\u01C4\u0219"
        u"\u202D\u202C";
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t bound) {
        // The product wraps at 32 bits, which is well defined for unsigned numbers. The lowest
        // bits of such a sequence repeat after a few steps, so they are shifted away. From 12345
        // the seed becomes 3554416254, which shifts to 13884438, so next(10) gives 8. The bound
        // must not be 0.
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % bound;
    };
    VxGFontSystem& system = VxGFontSystem::current();
    for (const auto& [name, bold, italic] : fonts) {
        const VxGOwnedPlatformFont font = VxGPlatformFontCreate(name, 12, bold, italic);
        const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
        ASSERT_NE(face, nullptr) << name;
        for (int count = 0; count < 600; ++count) {
            std::u16string text;
            // The length is drawn once, from 1 to 10. With that first draw of 8, the first text
            // gets nine characters.
            for (uint32_t length = 1 + next(10); text.size() < length;)
                text.push_back(alphabet[next(uint32_t(alphabet.size()))]);
            // Every third text is wrapped in the marks as a whole; in the others they turn up only
            // by chance, at any place.
            if (count % 3 == 0)
                text = u"\u202D" + text + u"\u202C";
            // Stops at the first mismatch, where an EXPECT could report thousands.
            ASSERT_EQ(system.shaper().measure(*face, text), system.shaper().shape(*face, text).width) << name;
        }
    }
}

// The same over every installed family, in each style, with the pieces of text that fonts most often substitute or
// position in context: ligatures, contextual alternates, figures, fractions and the pairs that kerning classes hold.
TEST_F(Text, MeasuresRunsOfPlainGlyphsAsTheyAreShapedInEveryInstalledFamily)
{
    std::vector<std::string> families;
    {
        // popen succeeds as soon as a shell starts, even if fc-list is not there. The check on the
        // number of families below is what catches an empty list.
        FILE* list = popen("fc-list : family", "r");
        ASSERT_NE(list, nullptr);
        char line[512];
        while (fgets(line, sizeof line, list)) {
            std::string family(line);
            // A family can have several names with commas between them, and the first is kept:
            // "A,B" gives "A". A last line without a newline is kept whole, since find_first_of
            // then returns npos.
            family = family.substr(0, family.find_first_of(",\n"));
            // Families with several faces are listed several times, and testing one again would
            // only cost time.
            if (!family.empty() && std::ranges::find(families, family) == families.end())
                families.push_back(family);
        }
        pclose(list);
    }
    ASSERT_GT(families.size(), 3u);
    const std::u16string_view pieces[] = {
        u"ffi",    u"ffl",    u"ff",     u"fi",     u"fl",     u"ft",     u"fj",     u"Th",     u"st", u"ct",
        u"sp",     u"Qu",     u"tt",     u"AV",     u"To",     u"Ty",     u"LT",     u"P.",     u"r,", u"1/2",
        u"3/4",    u"0",      u"1",      u"7",      u"--",     u"---",    u"...",    u"<=",     u"->", u"!=",
        u"==",     u"www",    u"ij",     u"IJ",     u"a",      u"e",      u"s",      u" ",      u" ",  u"\u00A0",
        u"\u00AD", u"\u00E9", u"\u00DF", u"\u0141", u"\u0219", u"\u01C4", u"\u202D", u"\u202C", u"'",  u"\"",
        u"(",      u"]",      u"@",      u"#",      u"&",
    };
    uint32_t seed = 2718;
    const auto next = [&seed](uint32_t bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % bound;
    };
    VxGFontSystem& system = VxGFontSystem::current();
    for (const std::string& name : families) {
        // Bold italic is left out of the three styles tried here.
        for (const auto& [bold, italic] : {std::pair{false, false}, {true, false}, {false, true}}) {
            const VxGOwnedPlatformFont font = VxGPlatformFontCreate(name.c_str(), 12, bold, italic);
            const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
            ASSERT_NE(face, nullptr) << name;
            for (int count = 0; count < 120; ++count) {
                std::u16string text;
                // Counts pieces, not characters: one to six of them, so at most 18 characters.
                // Ligatures can form across the joints too, as when "f" ends one piece and "i"
                // starts the next.
                for (uint32_t length = 1 + next(6); length > 0; --length)
                    text += pieces[next(uint32_t(std::size(pieces)))];
                ASSERT_EQ(system.shaper().measure(*face, text), system.shaper().shape(*face, text).width)
                    << name << (bold ? " bold" : "") << (italic ? " italic" : "") << " text " << count;
                // The font system's own widthOf is held to the same width as the shaper's measure.
                ASSERT_EQ(system.widthOf(*face, text), system.shaper().shape(*face, text).width) << name;
            }
        }
    }
}

// Once a run's characters and pairs are known, a run of printable ASCII between the marks of direction is added up in
// one walk; everything else goes the general way. Each text is measured three times over, so that the later ones find
// what the first has learnt, and each must stay as wide as the full shaping lays it out.
TEST_F(Text, MeasuresKnownRunsAsTheyAreShaped)
{
    const std::u16string_view texts[] = {
        u"\u202DWolf\u202C",         // The common case.
        u"\u202D 1234-5678\u202C",   // No letters: the other plan.
        u"AVATAR yacht",             // No marks.
        u"\u202DTo\u202DTa\u202C",   // A mark inside, which kerning reaches over.
        u"\u202Dcaf\u00E9\u202C",    // Latin beyond ASCII.
        u"\u202Dsoft\u00ADer\u202C", // A soft hyphen, which shaping hides.
        u"a\x7F",                    // Delete.
        u"a\tb",                     // A control character.
        u"\u202D\u202C",             // Only the marks.
        u"\u202C",                   // A mark alone, at both ends at once.
        u"T",
        u"",
    };
    VxGFontSystem& system = VxGFontSystem::current();
    for (const char* name : {"DejaVu Sans", "Nimbus Roman"}) {
        const VxGOwnedPlatformFont font = VxGPlatformFontCreate(name, 12, false, false);
        const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
        ASSERT_NE(face, nullptr) << name;
        for (int round = 0; round < 3; ++round) {
            for (const std::u16string_view text : texts) {
                // Used for the failure message alone, where each unit is cut down to one byte.
                const std::u16string shown(text);
                EXPECT_EQ(system.widthOf(*face, text), system.shaper().shape(*face, text).width)
                    << name << " round " << round << " text " << std::string(shown.begin(), shown.end());
                EXPECT_EQ(system.shaper().measure(*face, text), system.shaper().shape(*face, text).width) << name;
            }
        }
    }
}

TEST_F(Text, IsPlacedBetweenPixelsAndKeepsItsInkUnderAnyTransform)
{
    const Sheet first(40, 30), second(40, 30);
    VxGContextDrawPlatformText(first, u"Hi", {5, 22}, {sans(20)});
    VxGContextDrawPlatformText(second, u"Hi", {5.25, 22}, {sans(20)});
    // Rounding the position to whole pixels would move the centre by 0 or 1, both outside the
    // tolerance.
    EXPECT_NEAR(centerOfInk(second) - centerOfInk(first), 0.25, 0.05);

    for (float scale : {2, 10}) {
        const Sheet sheet(300, 300);
        // Moves the origin away from the corner, because ink cut off by the edge of the sheet
        // would be missing from the sum below.
        VxGContextTranslateCTM(sheet, 20, 30);
        VxGContextConcatCTM(sheet, VxGAffineTransformPostRotate({scale, 0, 0, scale}, 80));
        VxGContextDrawPlatformText(sheet, u"Hi", {0, 0}, {sans(20)});
        // Ink is an area and grows with the square of the scale, so it is divided twice: by 100 in
        // all at scale 10. Five percent is left for differences at the edges.
        EXPECT_NEAR(sheet.ink() / scale / scale, first.ink(), first.ink() / 20);
    }
}

TEST_F(Text, TakesTheFillColorAloneAndTheClip)
{
    const Sheet sheet(3, 1);
    // Text must come out in this half-transparent red, although a blue pattern and an opacity of
    // 0.1 are set after it.
    VxGContextSetFillColor(sheet, 0x80FF0000);
    VxGContextSetFillPattern(sheet, imageOf(1, {kBlue}), {}, VxGImageFilter::None);
    VxGContextSetOpacity(sheet, 0.1);
    VxGContextClipToRect(sheet, {0, 0, 2, 1});
    // Only the block at -10 covers the sheet. The other two positions must draw nothing and leave
    // the context valid; a second block on top would raise the alpha from 0x80 to about 0xC0.
    for (float x : {-10.f, 1e30f, NAN})
        VxGContextDrawPlatformText(sheet, u"\u2588", {x, 10}, {sans(60)});
    // Red is premultiplied by the alpha: 0xFF at 0x80 becomes 0x80. The third column lies outside
    // the clip and stays clear.
    EXPECT_EQ(sheet.pixels(), (std::vector<uint32_t>{0x80800000, 0x80800000, 0}));
    EXPECT_TRUE(VxGContextIsValid(sheet));
}

TEST_F(Text, FontFilesComeAndGoUnderLivingFonts)
{
    // A copy of a system font under another name, which is stored in single bytes and in pairs.
    std::string bytes =
        readFile(VxGPlatformFontGetTypeface(VxGPlatformFontCreate("DejaVu Sans Mono", 1, false, false))->file);
    // The second spelling needs its length, as it holds zeros: six letters with five zeros between
    // them make 11 bytes.
    for (const std::string& name : {std::string("DejaVu"), std::string("D\0e\0j\0a\0V\0u", 11)}) {
        // Overwriting the D keeps the search from finding the same place again. One byte replaces
        // another, so the offsets inside the font file stay right.
        for (size_t at = 0; (at = bytes.find(name, at)) != std::string::npos;)
            bytes[at] = 'Q';
    }
    const TemporaryFolder folder;
    writeFile(folder / "font.ttf", bytes);
    writeFile(folder / "other.ttf", "not a font");
    EXPECT_FALSE(VxGPlatformFontAddFile(folder / "other.ttf") || VxGPlatformFontAddFile(folder.path()));

    const VxGOwnedPlatformFont font = VxGPlatformFontCreate("QejaVu Sans Mono", 2048, false, false);
    const float standIn = widthOf(u"i", font);
    ASSERT_TRUE(VxGPlatformFontAddFile(folder / "font.ttf"));
    EXPECT_NEAR(widthOf(u"i", font), 1233, 0.1);
    // The path has to match in its case as well; this refusal must leave the font in place for the
    // real removal.
    EXPECT_FALSE(VxGPlatformFontRemoveFile(folder / "FONT.ttf"));
    ASSERT_TRUE(VxGPlatformFontRemoveFile(folder / "font.ttf"));
    EXPECT_EQ(widthOf(u"i", font), standIn);
    EXPECT_LT(standIn, 1000);
}

TEST(Cache, ForgetsOnlyWhatIsNotUsed)
{
    // At a cost of 100 each, ten entries fill the limit of 1000.
    VxGCache<int, int, std::hash<int>> cache(1000);
    for (int key = 0; key < 100; ++key) {
        cache.store(key, key + 1, 100);
        // Key 0 is fetched after every store, and this use alone has to keep it through 99 later
        // ones.
        ASSERT_TRUE(cache.fetch(0));
    }
    EXPECT_EQ(*cache.fetch(99), 100);
    // Key 80 has not been touched for 19 stores, nearly twice what fits.
    EXPECT_FALSE(cache.fetch(80));
}

TEST(WidthCache, KeepsWidthsByFaceAndTextAndForgetsOnlyWhatIsNotUsed)
{
    // Both faces are made in the same way, yet widths stored for one must not be found for the
    // other.
    const VxGTypeface faces[2]{};
    const auto fetch = [](VxGWidthCache& cache, const VxGTypeface& face, const std::u16string& text) {
        // The caller supplies the hash, so fetching and storing must both take it from the same
        // face and text.
        return cache.fetch(face, text, VxGWidthCache::hashOf(face, text));
    };
    const auto store = [](VxGWidthCache& cache, const VxGTypeface& face, const std::u16string& text, double width) {
        cache.store(face, text, VxGWidthCache::hashOf(face, text), width);
    };
    const auto textOf = [](int number) {
        // The last unit is the number itself, which makes each text unique: 19999 still fits in 16
        // bits. The run of x varies the length from 6 to 12 units.
        return u"text " + std::u16string(size_t(number % 7), u'x') + char16_t(number);
    };

    // Each generation holds some two thousand of these.
    VxGWidthCache cache(256 << 10);
    for (int number = 0; number < 20000; ++number) {
        // Even numbers go to the first face and odd ones to the second, which the lookups after
        // the loop rely on.
        store(cache, faces[number % 2], textOf(number), number);
        const double* first = fetch(cache, faces[0], textOf(0));
        ASSERT_TRUE(first) << number;
        EXPECT_EQ(*first, 0);
    }
    EXPECT_EQ(*fetch(cache, faces[1], textOf(19999)), 19999);
    EXPECT_EQ(*fetch(cache, faces[0], textOf(19998)), 19998);
    // The text was stored just now, but for the other face.
    EXPECT_FALSE(fetch(cache, faces[1], textOf(19998)));
    // Stored for this face, but not fetched once during the 19,899 stores since.
    EXPECT_FALSE(fetch(cache, faces[0], textOf(100)));
    // Empty text is a key like any other: absent until stored, then found, and with a negative
    // width that is not taken for a miss.
    EXPECT_FALSE(fetch(cache, faces[0], u""));
    store(cache, faces[0], u"", -1);
    EXPECT_EQ(*fetch(cache, faces[0], u""), -1);
}

} // namespace
