/*
 * Converts text between the one-byte native character set and UTF-16, and single bytes between
 * Windows-1252 and Unicode. The lower half of the native set is ASCII; kUpperHalf gives the rest,
 * and kReverseMap is built from it, so both directions stay in step. The tables for Unicode, case
 * and folding are filled by the compiler from small functions and need no set-up at run time.
 * Composed pairs and combining marks have tables of their own, which are searched directly.
 */
#include "foundation/unicode/native_charset.h"

#include <algorithm>
#include <cstring>

namespace {

// clang-format off
constexpr char16_t kUpperHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Each entry serves both ways: by the first one toLower turns 0x80 into 0x8A and toUpper turns it
// back. A character with a one-way mapping does not belong here.
struct CasePair { VxNativeChar upper, lower; };
constexpr CasePair kAccentedCasePairs[] = {
    {0x80, 0x8A}, {0x81, 0x8C}, {0x82, 0x8D}, {0x83, 0x8E}, {0x84, 0x96}, {0x85, 0x9A}, {0x86, 0x9F}, {0xAE, 0xBE},
    {0xAF, 0xBF}, {0xCB, 0x88}, {0xCC, 0x8B}, {0xCD, 0x9B}, {0xCE, 0xCF}, {0xD9, 0xD8}, {0xE5, 0x89}, {0xE6, 0x90},
    {0xE7, 0x87}, {0xE8, 0x91}, {0xE9, 0x8F}, {0xEA, 0x92}, {0xEB, 0x94}, {0xEC, 0x95}, {0xED, 0x93}, {0xEE, 0x97},
    {0xEF, 0x99}, {0xF1, 0x98}, {0xF2, 0x9C}, {0xF3, 0x9E}, {0xF4, 0x9D},
};

// The order of the entries does not matter, as VxUnicodeMapPairToNative goes through them one by
// one.
struct Composition { char16_t base, mark; VxNativeChar composed; };
constexpr Composition kCompositions[] = {
    {'A', 0x0308, 0x80}, {'A', 0x030A, 0x81}, {'C', 0x0327, 0x82}, {'E', 0x0301, 0x83}, {'N', 0x0303, 0x84},
    {'O', 0x0308, 0x85}, {'U', 0x0308, 0x86}, {'a', 0x0301, 0x87}, {'a', 0x0300, 0x88}, {'a', 0x0302, 0x89},
    {'a', 0x0308, 0x8A}, {'a', 0x0303, 0x8B}, {'a', 0x030A, 0x8C}, {'c', 0x0327, 0x8D}, {'e', 0x0301, 0x8E},
    {'e', 0x0300, 0x8F}, {'e', 0x0302, 0x90}, {'e', 0x0308, 0x91}, {'i', 0x0301, 0x92}, {'i', 0x0300, 0x93},
    {'i', 0x0302, 0x94}, {'i', 0x0308, 0x95}, {'n', 0x0303, 0x96}, {'o', 0x0301, 0x97}, {'o', 0x0300, 0x98},
    {'o', 0x0302, 0x99}, {'o', 0x0308, 0x9A}, {'o', 0x0303, 0x9B}, {'u', 0x0301, 0x9C}, {'u', 0x0300, 0x9D},
    {'u', 0x0302, 0x9E}, {'u', 0x0308, 0x9F}, {'=', 0x0338, 0xAD}, {'A', 0x0300, 0xCB}, {'A', 0x0303, 0xCC},
    {'O', 0x0303, 0xCD}, {'y', 0x0308, 0xD8}, {'Y', 0x0308, 0xD9}, {'A', 0x0302, 0xE5}, {'E', 0x0302, 0xE6},
    {'A', 0x0301, 0xE7}, {'E', 0x0308, 0xE8}, {'E', 0x0300, 0xE9}, {'I', 0x0301, 0xEA}, {'I', 0x0302, 0xEB},
    {'I', 0x0308, 0xEC}, {'I', 0x0300, 0xED}, {'O', 0x0301, 0xEE}, {'O', 0x0302, 0xEF}, {'O', 0x0300, 0xF1},
    {'U', 0x0301, 0xF2}, {'U', 0x0302, 0xF3}, {'U', 0x0300, 0xF4},
};

// Covers `count` code points from `first` on. The ranges have to stay in rising order without
// overlap, because VxUnicodeIsCombiningMark searches them by halves.
struct MarkRange { char32_t first; uint32_t count; };
constexpr MarkRange kCombiningMarks[] = {
    {0x0300, 79}, {0x0350, 32}, {0x0483, 4}, {0x0591, 45}, {0x05BF, 1}, {0x05C1, 2}, {0x05C4, 2},
    {0x05C7, 1}, {0x0610, 6}, {0x064B, 20}, {0x0670, 1}, {0x06D6, 7}, {0x06DF, 6}, {0x06E7, 2},
    {0x06EA, 4}, {0x0711, 1}, {0x0730, 27}, {0x07EB, 9}, {0x093C, 1}, {0x094D, 1}, {0x0951, 4},
    {0x09BC, 1}, {0x09CD, 1}, {0x0A3C, 1}, {0x0A4D, 1}, {0x0ABC, 1}, {0x0ACD, 1}, {0x0B3C, 1},
    {0x0B4D, 1}, {0x0BCD, 1}, {0x0C4D, 1}, {0x0C55, 2}, {0x0CBC, 1}, {0x0CCD, 1}, {0x0D4D, 1},
    {0x0DCA, 1}, {0x0E38, 3}, {0x0E48, 4}, {0x0EB8, 2}, {0x0EC8, 4}, {0x0F18, 2}, {0x0F35, 1},
    {0x0F37, 1}, {0x0F39, 1}, {0x0F71, 2}, {0x0F74, 1}, {0x0F7A, 4}, {0x0F80, 1}, {0x0F82, 3},
    {0x0F86, 2}, {0x0FC6, 1}, {0x1037, 1}, {0x1039, 1}, {0x135F, 1}, {0x1714, 1}, {0x1734, 1},
    {0x17D2, 1}, {0x17DD, 1}, {0x18A9, 1}, {0x1939, 3}, {0x1A17, 2}, {0x1B34, 1}, {0x1B44, 1},
    {0x1B6B, 9}, {0x1DC0, 11}, {0x1DFE, 2}, {0x20D0, 13}, {0x20E1, 1}, {0x20E5, 11}, {0x302A, 6},
    {0x3099, 2}, {0xA806, 1}, {0xFB1E, 1}, {0xFE20, 4}, {0x10A0D, 1}, {0x10A0F, 1}, {0x10A38, 3},
    {0x10A3F, 1}, {0x1D165, 5}, {0x1D16D, 6}, {0x1D17B, 8}, {0x1D185, 7}, {0x1D1AA, 4}, {0x1D242, 3},
};

// The rest of Windows-1252 agrees with Unicode.
constexpr uint8_t kFirstWindows1252Special = 0x80;
// Indexed by the byte less 0x80. Bytes without a character of their own, such as 0x81, stand for
// the code point of the same number, so every byte maps somewhere and back.
constexpr std::array<char16_t, 32> kWindows1252Specials = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr VxNativeChar kMicroSign = 0xB5;
constexpr VxNativeChar kCapitalOmega = 0xBD;
constexpr VxNativeChar kDotlessI = 0xF5;

template<typename Entry>
constexpr std::array<Entry, 256> makeTable(auto entryFor)
{
    std::array<Entry, 256> table{};
    // The counter is wider than a character, because a one-byte one would wrap from 255 to 0 and
    // the loop would not end.
    for (unsigned character = 0; character < table.size(); ++character)
        table[character] = entryFor(VxNativeChar(character));
    return table;
}

constexpr char16_t toUnicode(VxNativeChar character)
{
    return character < kVxFirstNonAscii ? character : kUpperHalf[character - kVxFirstNonAscii];
}

constexpr VxNativeChar toLower(VxNativeChar character)
{
    for (const CasePair& pair : kAccentedCasePairs) {
        if (pair.upper == character)
            return pair.lower;
    }
    return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

constexpr VxNativeChar toUpper(VxNativeChar character)
{
    for (const CasePair& pair : kAccentedCasePairs) {
        if (pair.lower == character)
            return pair.upper;
    }
    // One way only: 'I' lowers to 'i', so this letter cannot be a pair in kAccentedCasePairs.
    if (character == kDotlessI)
        return 'I';
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

// Folds to UTF-16 rather than to a native character, because the folded forms of the micro sign
// and the capital omega, U+03BC and U+03C9, are not in kUpperHalf.
constexpr char16_t toFolded(VxNativeChar character)
{
    if (character == kMicroSign)
        return u'\u03BC';
    if (character == kCapitalOmega)
        return u'\u03C9';
    return toUnicode(toLower(character));
}

// The way back from Unicode, in pages of 256 code points. Those without native characters share the empty page 0.
struct ReverseMap {
    uint8_t pageOf[256] = {};
    // The characters in kUpperHalf have ten different upper bytes, which with the empty page makes
    // eleven. One more would index past the end, which stops the build, since the map is a
    // constant expression.
    VxNativeChar pages[11][256] = {};
};

constexpr ReverseMap kReverseMap = [] {
    ReverseMap map;
    uint8_t pagesUsed = 1;
    for (unsigned character = kVxFirstNonAscii; character <= UINT8_MAX; ++character) {
        const char16_t unit = toUnicode(VxNativeChar(character));
        // The first character, 0x80, is U+00C4: upper byte 0 gets page 1, and entry 0xC4 there
        // becomes 0x80. ASCII is left out, so an entry of 0 can mean that nothing is there.
        uint8_t& page = map.pageOf[unit / 256];
        if (page == 0)
            page = pagesUsed++;
        map.pages[page][unit % 256] = VxNativeChar(character);
    }
    return map;
}();

} // namespace

constexpr std::array<char16_t, 256> kVxNativeToUnicodeTable = makeTable<char16_t>(toUnicode);
constexpr std::array<VxNativeChar, 256> kVxNativeLowercaseTable = makeTable<VxNativeChar>(toLower);
constexpr std::array<VxNativeChar, 256> kVxNativeUppercaseTable = makeTable<VxNativeChar>(toUpper);
constexpr std::array<char16_t, 256> kVxNativeFoldingTable = makeTable<char16_t>(toFolded);

void VxUnicodeCharsMapFromNative(const VxNativeChar* chars, uint32_t count, char16_t* units)
{
    // ASCII stands for itself, and most text is ASCII: it is widened sixteen characters at a time, and the table is
    // asked only for a block that holds something else. A last block shorter than that is taken with the end of the
    // one before it, which is written again the same.
    using Block = uint8_t __attribute__((vector_size(16)));
    using WideBlock = uint16_t __attribute__((vector_size(32)));
    constexpr uint32_t kStep = sizeof(Block);
    const auto fromTable = [](VxNativeChar character) { return kVxNativeToUnicodeTable[character]; };
    const auto widen = [&](uint32_t index) {
        constexpr uint64_t kHighBits = 0x8080808080808080;
        uint64_t halves[2];
        std::memcpy(halves, chars + index, sizeof halves);
        if (((halves[0] | halves[1]) & kHighBits) != 0) {
            std::transform(chars + index, chars + index + kStep, units + index, fromTable);
            return;
        }
        Block block;
        // Copied with memcpy because the text may start at an address that is not a multiple of
        // 16.
        std::memcpy(&block, chars + index, sizeof block);
        const WideBlock wide = __builtin_convertvector(block, WideBlock);
        std::memcpy(units + index, &wide, sizeof wide);
    };
    // Shorter text has no whole block, and count - kStep below would wrap round.
    if (count < kStep) {
        std::transform(chars, chars + count, units, fromTable);
        return;
    }
    for (uint32_t index = 0; index < count - kStep; index += kStep)
        widen(index);
    // For 40 characters the loop does the blocks at 0 and 16, and this one starts at 24, so 24 to
    // 31 are read and written twice. The units must therefore not overlap the characters.
    widen(count - kStep);
}

// Finds the characters from kVxFirstNonAscii on; an ASCII code point gets false, because
// kReverseMap leaves those out. On false `character` is unchanged.
bool VxUnicodeMapToNative(char32_t codepoint, VxNativeChar& character)
{
    if (codepoint > UINT16_MAX)
        return false;
    const VxNativeChar found = kReverseMap.pages[kReverseMap.pageOf[codepoint / 256]][codepoint % 256];
    if (found == 0)
        return false;
    character = found;
    return true;
}

bool VxUnicodeCharsMapToNative(const char16_t* units, uint32_t count, VxNativeChar* chars, VxNativeChar replacement)
{
    bool exact = true;
    for (uint32_t index = 0; index < count; ++index) {
        if (!VxUnicodeCharMapToNative(units[index], chars[index])) {
            // A unit without a native character does not stop the loop: all `count` characters are
            // written, and the result tells whether one was replaced.
            chars[index] = replacement;
            exact = false;
        }
    }
    return exact;
}

bool VxUnicodeCharsCanBeNative(const char16_t* units, uint32_t count)
{
    VxNativeChar character = 0;
    return std::all_of(units, units + count, [&](char16_t unit) { return VxUnicodeCharMapToNative(unit, character); });
}

// 'A' with 0x0308 gives 0x80. For a pair that is not in kCompositions the answer is false and
// `character` is unchanged.
bool VxUnicodeMapPairToNative(char32_t base, char32_t mark, VxNativeChar& character)
{
    for (const Composition& composition : kCompositions) {
        if (composition.base == base && composition.mark == mark) {
            character = composition.composed;
            return true;
        }
    }
    return false;
}

bool VxUnicodeIsCombiningMark(char32_t codepoint)
{
    // Finds the first range that ends after the code point, which may still begin after it. Both
    // 0x034F and 0x0350 lead to the second range, which begins at 0x0350, so only the latter is a
    // mark.
    const auto* range = std::ranges::partition_point(
        kCombiningMarks, [=](const MarkRange& marks) { return marks.first + marks.count <= codepoint; });
    return range != std::end(kCombiningMarks) && range->first <= codepoint;
}

char16_t VxUnicodeMapFromWindows1252(uint8_t byte)
{
    // Bytes below 0x80 wrap to large numbers, so one comparison tests both ends: 0x41 and 0xA0
    // answer themselves, 0x80 becomes 0 and 0x9F becomes 31.
    const unsigned special = unsigned(byte) - kFirstWindows1252Special;
    return special < kWindows1252Specials.size() ? kWindows1252Specials[special] : byte;
}

bool VxUnicodeMapToWindows1252(char32_t codepoint, uint8_t& byte)
{
    // Takes a code point whose own byte maps back to it, such as 0x41 or 0x81. 0x80 fails here, as
    // that byte gives 0x20AC, and the table does not hold it either. 0x20AC itself is found at 0
    // and gives byte 0x80.
    if (codepoint <= UINT8_MAX && VxUnicodeMapFromWindows1252(uint8_t(codepoint)) == codepoint) {
        byte = uint8_t(codepoint);
        return true;
    }
    const auto special = std::ranges::find(kWindows1252Specials, codepoint);
    if (special == kWindows1252Specials.end())
        return false;
    byte = uint8_t(kFirstWindows1252Special + (special - kWindows1252Specials.begin()));
    return true;
}
