// The word in which objects and runs of text keep their textStyle, and its names. Stack files hold the word.
//
// Bits 0 to 3 are the weight and bits 4 to 7 the expansion, each from 1 to 9 around a plain 5, or 0 for undefined.

#pragma once

#include "foundation/value.h"

#include <cstdint>

using VxTextStyle = uint16_t;

namespace VxTextStyles {
constexpr VxTextStyle Plain = 0x0055;
constexpr VxTextStyle WeightMask = 0x000F;
constexpr VxTextStyle ExpansionMask = 0x00F0;
constexpr VxTextStyle Italic = 0x0100;
constexpr VxTextStyle Oblique = 0x0200;
constexpr VxTextStyle Box = 0x0400;
constexpr VxTextStyle ThreeDBox = 0x0800;
constexpr VxTextStyle Underline = 0x1000;
constexpr VxTextStyle Strikeout = 0x2000;
constexpr VxTextStyle Link = 0x4000;
} // namespace VxTextStyles

constexpr uint8_t kVxTextWeightMedium = 5;
constexpr uint8_t kVxTextWeightBold = 7;
constexpr uint8_t kVxTextExpansionCondensed = 3;
constexpr uint8_t kVxTextExpansionNormal = 5;
constexpr uint8_t kVxTextExpansionExpanded = 7;

// A style that can be tested and switched on its own.
enum class VxSingleTextStyle : uint8_t {
    Bold = 1,
    Condensed = 2,
    Expanded = 3,
    Italic = 4,
    Oblique = 5,
    Box = 6,
    ThreeDBox = 7,
    Underline = 8,
    Strikeout = 9,
    Link = 10,
};

constexpr uint8_t VxTextStyleGetWeight(VxTextStyle style)
{
    return style & VxTextStyles::WeightMask;
}

constexpr uint8_t VxTextStyleGetExpansion(VxTextStyle style)
{
    return (style & VxTextStyles::ExpansionMask) >> 4;
}

constexpr VxTextStyle VxTextStyleWithWeight(VxTextStyle style, uint8_t weight)
{
    return static_cast<VxTextStyle>((style & ~VxTextStyles::WeightMask) | weight);
}

constexpr VxTextStyle VxTextStyleWithExpansion(VxTextStyle style, uint8_t expansion)
{
    return static_cast<VxTextStyle>((style & ~VxTextStyles::ExpansionMask) | expansion << 4);
}

const char* VxTextStyleFormatWeight(VxTextStyle style);
const char* VxTextStyleFormatExpansion(VxTextStyle style);
// "italic", "oblique" or empty.
const char* VxTextStyleFormatSlant(VxTextStyle style);
// An unknown name leaves the style as it is.
[[nodiscard]] bool VxTextStyleParseWeight(VxTextStyle& style, VxStringRef name);
[[nodiscard]] bool VxTextStyleParseExpansion(VxTextStyle& style, VxStringRef name);

// An unknown name is added to the execution errors.
[[nodiscard]] bool VxTextStyleParseStyleName(VxStringRef name, VxSingleTextStyle& which);
bool VxTextStyleHasStyle(VxTextStyle style, VxSingleTextStyle which);
void VxTextStyleSetStyle(VxTextStyle& style, VxSingleTextStyle which, bool on);

// Names between commas; the empty text is the word 0. Text with an unknown name is added to the execution errors.
[[nodiscard]] bool VxTextStyleParse(VxStringRef text, VxTextStyle& style);
// Adds a text that names no style to the execution errors, for the two parsers above. It lives apart, in
// text_style_errors.cpp, so that the styles need nothing of the script's error lists.
void VxTextStyleReportBadStyle(VxStringRef text);

VxOwnedString VxTextStyleFormat(VxTextStyle style);
