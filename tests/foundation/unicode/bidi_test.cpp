/*
 * Checks the embedding levels given to text that mixes writing directions. Test texts are written
 * as readable sketches, which levelsOf turns into real characters before resolving them. The
 * levels are then compared as strings of digits, or one by one where they grow beyond a single
 * digit.
 */
#include <gtest/gtest.h>

#include "foundation/string.h"
#include "foundation/unicode/bidi.h"

using enum VxBidiDirection;

namespace {

// H is a Hebrew letter, A an Arabic one and ^ a combining mark. > and < embed left to right and right to left,
// ! overrides right to left and / ends these; ( and [ isolate likewise, ? by the first strong character, ) ends them.
std::vector<uint8_t> levelsOf(std::string_view sketch, VxBidiDirection direction)
{
    constexpr std::string_view kStandIns = "HA^><!/([?)";
    constexpr char16_t kUnits[] = {0x05D0, 0x0627, 0x0301, 0x202A, 0x202B, 0x202E,
                                   0x202C, 0x2066, 0x2067, 0x2068, 0x2069};
    std::u16string text;
    for (const char character : sketch) {
        const size_t standIn = kStandIns.find(character);
        // Adds exactly one unit per sketch character, so a level's index is also the position in
        // the sketch.
        text += standIn == kStandIns.npos ? char16_t(character) : kUnits[standIn];
    }
    std::vector<uint8_t> levels;
    EXPECT_TRUE(VxBidiResolveLevels(VxStringFromUTF16(text), direction, levels));
    return levels;
}

} // namespace

TEST(Bidi, ResolvesLevels)
{
    // In "(H)a" the search for the first strong character skips the isolated H and finds a, so the
    // base is 0; the isolate raises the level to 2 and H to 3, giving 0300. After A, unlike after
    // H, the plus sign does not join the digits around it and stays at 1.
    const std::tuple<const char*, VxBidiDirection, const char*> cases[] = {
        {"", RightToLeft, ""},
        {"ab 1", LeftToRight, "0000"},
        {"ab c.", RightToLeft, "22221"},
        {"a H H b", LeftToRight, "0011100"},
        {"H^a^", LeftToRight, "1100"},
        {"H 1,2+3", LeftToRight, "1122222"},
        {"A 1,2+3", LeftToRight, "1122212"},
        {"H $$1$ a", LeftToRight, "11222000"},
        {"H a", FirstStrong, "112"},
        {"(H)a", FirstStrong, "0300"},
        {"a<b/c", LeftToRight, "01200"},
        {"a!b1/c", LeftToRight, "011100"},
        {"a[>b)c", LeftToRight, "002200"},
        {"?H)?a)", LeftToRight, "010020"},
        {"?(a)H", LeftToRight, "01211"},
        {"a)b/", RightToLeft, "2221"},
    };
    for (const auto& [sketch, direction, expected] : cases) {
        std::string digits;
        for (const uint8_t level : levelsOf(sketch, direction))
            digits += std::to_string(level);
        EXPECT_EQ(digits, expected) << sketch;
    }
}

TEST(Bidi, CountsEmbeddingsBeyondTheDeepest)
{
    // Of the 130 embeddings 125 take effect, at levels 1, 3 and so on up to 2 * 125 - 1 = 249. The
    // other 5 are merely counted, and the five ends after the first H use them up, so the H at 136
    // is still at 249. One more end drops the H at 138 to 247.
    const std::vector<uint8_t> levels = levelsOf(std::string(130, '<') + "H/////H/H", LeftToRight);
    EXPECT_EQ(levels[130], 249);
    EXPECT_EQ(levels[136], 249);
    EXPECT_EQ(levels[138], 247);
}
