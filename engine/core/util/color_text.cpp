/*
 * Reads colours from text and serves the name list and the two fixed 256-entry tables. A parse
 * tries numbers first: one number picks from the classic table, three are taken as red, green and
 * blue. Text that does not start with a number goes to VxColorLookup, which splits on "#" between
 * hexadecimal digits and the name map. The name map is built once, on first use, from the same
 * table that the name list walks. A failed parse leaves the caller's colour as it was.
 */
#include "engine/core/util/color_text.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>

#include "engine/core/util/number_text.h"
#include "foundation/string.h"

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// The order matters: names are listed in it, and it decides which of two equal lowered names wins.
constexpr NamedColor kNamedColors[] = {
#include "engine/core/util/color_names.inc"
};

// Set in the flags by VxColorLookup; colours given as numbers or taken from the palette keep flags
// of 0.
constexpr uint8_t kAllComponentsGiven = 7;
constexpr uint32_t kTableSize = 256;
constexpr uint32_t kCubeSize = 6 * 6 * 6;
constexpr uint32_t kGrayStep = 0x010101;

// Blue changes fastest, from black to white.
constexpr uint32_t cubeEntry(uint32_t index)
{
    // The index is read as three base-6 digits, one a channel, and a digit of 5 times 0x33 is
    // 0xFF, so no channel carries into the next. Index 8 has the digits 0, 1, 2 and gives
    // 0x003366.
    return (index / 36 << 16 | index / 6 % 6 << 8 | index % 6) * 0x33;
}

// The cube from white down, without black; ramps of red, green, blue and grey; black.
uint32_t classicTableEntry(uint32_t index)
{
    // The multiples of 0x33 are left out because the cube already holds them.
    constexpr uint32_t kLevels[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    constexpr uint32_t kRamps[] = {0x010000, 0x000100, 0x000001, kGrayStep, 0};
    if (index < kCubeSize - 1)
        return cubeEntry(kCubeSize - 1 - index);
    // The 41 indexes left run from 0 to 40: ten levels for each of four ramps, then 40, which
    // meets the zero ramp and gives black.
    index -= kCubeSize - 1;
    return kRamps[index / std::size(kLevels)] * kLevels[index % std::size(kLevels)];
}

char lowered(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

// The colours by their names in lower case; of two names that differ only in case the first is kept.
const std::unordered_map<std::string, uint32_t>& colorsByLoweredName()
{
    static const std::unordered_map<std::string, uint32_t> colors = [] {
        std::unordered_map<std::string, uint32_t> byName(std::size(kNamedColors));
        for (const NamedColor& entry : kNamedColors) {
            std::string name(entry.name);
            std::ranges::transform(name, name.begin(), lowered);
            // emplace does nothing when the key exists, which is what keeps the first name.
            byName.emplace(std::move(name), entry.rgb);
        }
        return byName;
    }();
    return colors;
}

// Blanks inside a name are ignored, and case too.
bool lookUpName(std::string_view text, VxColor& color)
{
    std::string name;
    name.reserve(text.size());
    for (const char character : text) {
        if (character != ' ' && (character < '\t' || character > '\r'))
            name.push_back(lowered(character));
    }
    const auto& colors = colorsByLoweredName();
    const auto found = colors.find(name);
    if (found == colors.end())
        return false;
    color = VxColorFromPixel(found->second);
    return true;
}

// One to four digits a component, repeated to fill its 16 bits.
bool parseHexadecimal(std::string_view digits, VxColor& color)
{
    const size_t count = digits.size() / 3;
    if (digits.size() % 3 != 0 || count < 1 || count > 4)
        return false;

    uint16_t components[3];
    for (uint16_t& component : components) {
        // Stopping short of the full count means a character that is no hexadecimal digit; a sign
        // is refused as well.
        if (std::from_chars(digits.data(), digits.data() + count, component, 16).ptr != digits.data() + count)
            return false;
        // The digits move to the top, then copies fill the space below, doubling each time: "8"
        // becomes 0x8000, 0x8800, 0x8888. Three digits "ABC" become 0xABC0, then 0xABCA.
        component <<= 16 - count * 4;
        for (size_t filled = count * 4; filled < 16; filled *= 2)
            component |= component >> filled;
        digits.remove_prefix(count);
    }
    color = VxColorFromComponents(components[0], components[1], components[2]);
    return true;
}

} // namespace

bool VxColorLookup(std::string_view text, VxColor& color)
{
    if (!(text.starts_with('#') ? parseHexadecimal(text.substr(1), color) : lookUpName(text, color)))
        return false;
    // Must follow the parse, which overwrites the whole colour, flags included.
    color.flags = kAllComponentsGiven;
    return true;
}

bool VxColorParseWithName(VxStringRef text, VxColor& color, VxOwnedString& name)
{
    const std::string native = VxStringConvertToNative(text);
    const VxOwnedString given = VxRetained(text); // It may be the very name that is being replaced.
    name.reset();

    VxTextSpan rest = native;
    const auto scan = [&](int32_t& number) { return VxUtilScanInteger(rest, {.delimiter = ','}, number); };
    int32_t red, green, blue;
    if (!scan(red))
        return VxColorLookup(native, color) && VxStringCopy(given, name.out());
    if (rest.empty()) {
        // Entries count from 1 in the text: 1 or less gives white, 256 or more gives black.
        color = VxColorFromPixel(classicTableEntry(std::clamp<int32_t>(red, 1, kTableSize) - 1));
        return true;
    }
    if (!scan(green) || !scan(blue) || !rest.empty())
        return false;
    // 0x101 repeats the byte, so 255 becomes 0xFFFF. The product is unsigned because a large
    // number would overflow a signed one.
    const auto widened = [](int32_t number) { return static_cast<uint16_t>(static_cast<uint32_t>(number) * 0x101); };
    color = VxColorFromComponents(widened(red), widened(green), widened(blue));
    return true;
}

bool VxColorParse(VxStringRef text, VxColor& color)
{
    VxOwnedString name;
    return VxColorParseWithName(text, color, name);
}

VxOwnedString VxColorListNames()
{
    std::string names;
    for (const NamedColor& entry : kNamedColors)
        names.append(names.empty() ? "" : "\n").append(entry.name);
    return VxStringFromNative(names);
}

// Indexes 0 to 9 are the first fixed colours, 10 to 225 the cube, 226 to 245 a grey ramp from
// 0x101010 to 0xF4F4F4, and 246 to 255 the last fixed colours.
VxColor VxColorGetPaletteEntry(uint32_t index)
{
    constexpr uint32_t kFirst[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                   0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    constexpr uint32_t kLast[] = {0xFFF6F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                  0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    constexpr uint32_t kCubeStart = std::size(kFirst);
    constexpr uint32_t kRampStart = kCubeStart + kCubeSize;
    constexpr uint32_t kLastStart = kTableSize - std::size(kLast);

    if (index < kCubeStart)
        return VxColorFromPixel(kFirst[index]);
    if (index < kRampStart)
        return VxColorFromPixel(cubeEntry(index - kCubeStart));
    if (index < kLastStart)
        return VxColorFromPixel((0x10 + (index - kRampStart) * 0x0C) * kGrayStep);
    return index < kTableSize ? VxColorFromPixel(kLast[index - kLastStart]) : kVxBlack;
}
