/*
 * Turns the packed style word into names and back. The tables are ordered so that a name's
 * position is also its stored value, and names are compared without regard to case. Parsing a list
 * starts from the plain word and applies the items from left to right, so a later item can undo an
 * earlier one. Weight and expansion are grades that replace one another, while the other styles
 * are bits that add up, apart from the two boxes.
 */
#include "engine/drawing/fonts/text_style.h"

#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <optional>
#include <span>
#include <string>

namespace {

using namespace VxTextStyles;

// The index is the grade kept in the word, so the order must not change: 5 is medium and 7 is
// bold, as the weight constants have it.
constexpr const char* kWeightNames[] = {"undefined", "ultralight", "extralight", "light",     "semilight",
                                        "medium",    "demibold",   "bold",       "extrabold", "ultrabold"};
constexpr const char* kExpansionNames[] = {"undefined",     "ultracondensed", "extracondensed", "condensed",
                                           "semicondensed", "normal",         "semiexpanded",   "expanded",
                                           "extraexpanded", "ultraexpanded"};
// In the order of VxSingleTextStyle.
constexpr const char* kSingleStyleNames[] = {"bold", "condensed", "expanded",  "italic",    "oblique",
                                             "box",  "threedbox", "underline", "strikeout", "link"};

bool isNamed(VxStringRef text, const char* name)
{
    return VxStringIsEqualToCString(text, name, VxStringOptions::CaselessNormalized);
}

std::optional<uint8_t> findName(std::span<const char* const> names, VxStringRef text)
{
    for (size_t index = 0; index < names.size(); ++index) {
        if (isNamed(text, names[index]))
            return static_cast<uint8_t>(index);
    }
    return std::nullopt;
}

// The masks let through grades up to 15 but the tables end at 9, so 10 to 15 read as "undefined",
// the first name.
const char* nameOfGrade(std::span<const char* const> names, uint8_t grade)
{
    return names[grade < names.size() ? grade : 0];
}

std::optional<VxSingleTextStyle> findSingleStyle(VxStringRef name)
{
    // The enum counts from 1 and the table from 0: "link" at index 9 becomes 10.
    if (const std::optional<uint8_t> index = findName(kSingleStyleNames, name))
        return static_cast<VxSingleTextStyle>(*index + 1);
    // A second name for the same bit, read but never written: formatting gives "link".
    return isNamed(name, "group") ? std::optional(VxSingleTextStyle::Link) : std::nullopt;
}

// 0 for the styles that are not a bit of their own.
VxTextStyle bitOf(VxSingleTextStyle which)
{
    if (which < VxSingleTextStyle::Italic || which > VxSingleTextStyle::Link)
        return 0;
    // Relies on the enum following the order of the bits from Italic on: Underline is 8, so 0x0100
    // moves up by 4 to 0x1000.
    return static_cast<VxTextStyle>(Italic << (static_cast<int>(which) - static_cast<int>(VxSingleTextStyle::Italic)));
}

bool applyItem(VxTextStyle& style, VxStringRef item)
{
    // A miss leaves the style alone and reports nothing, so the parsers can be tried in turn.
    // Bold, condensed and expanded are caught here as grades; what is found further down has a bit
    // of its own.
    if (VxTextStyleParseWeight(style, item) || VxTextStyleParseExpansion(style, item))
        return true;
    if (isNamed(item, "plain") || isNamed(item, "mixed")) {
        // Drops what earlier items set: "bold,plain,italic" comes out as plain italic.
        style = Plain;
        return true;
    }
    const std::optional<VxSingleTextStyle> which = findSingleStyle(item);
    if (!which)
        return false;
    // The two boxes shut each other out, and the later one wins.
    if (bitOf(*which) & (Box | ThreeDBox))
        style &= static_cast<VxTextStyle>(~(Box | ThreeDBox));
    style |= bitOf(*which);
    return true;
}

bool reportBadStyle(VxStringRef text)
{
    VxTextStyleReportBadStyle(text);
    return false;
}

} // namespace

const char* VxTextStyleFormatWeight(VxTextStyle style)
{
    return nameOfGrade(kWeightNames, VxTextStyleGetWeight(style));
}

const char* VxTextStyleFormatExpansion(VxTextStyle style)
{
    return nameOfGrade(kExpansionNames, VxTextStyleGetExpansion(style));
}

const char* VxTextStyleFormatSlant(VxTextStyle style)
{
    if (style & Italic)
        return "italic";
    return style & Oblique ? "oblique" : "";
}

bool VxTextStyleParseWeight(VxTextStyle& style, VxStringRef name)
{
    const std::optional<uint8_t> weight = findName(kWeightNames, name);
    if (weight)
        style = VxTextStyleWithWeight(style, *weight);
    return weight.has_value();
}

bool VxTextStyleParseExpansion(VxTextStyle& style, VxStringRef name)
{
    const std::optional<uint8_t> expansion = findName(kExpansionNames, name);
    if (expansion)
        style = VxTextStyleWithExpansion(style, *expansion);
    return expansion.has_value();
}

bool VxTextStyleParseStyleName(VxStringRef name, VxSingleTextStyle& which)
{
    const std::optional<VxSingleTextStyle> found = findSingleStyle(name);
    if (!found)
        return reportBadStyle(name);
    which = *found;
    return true;
}

bool VxTextStyleHasStyle(VxTextStyle style, VxSingleTextStyle which)
{
    switch (which) {
    // Only the exact grade counts, so extrabold is not bold here.
    case VxSingleTextStyle::Bold: return VxTextStyleGetWeight(style) == kVxTextWeightBold;
    case VxSingleTextStyle::Condensed: return VxTextStyleGetExpansion(style) == kVxTextExpansionCondensed;
    case VxSingleTextStyle::Expanded: return VxTextStyleGetExpansion(style) == kVxTextExpansionExpanded;
    default: return (style & bitOf(which)) != 0;
    }
}

void VxTextStyleSetStyle(VxTextStyle& style, VxSingleTextStyle which, bool on)
{
    // Switching a grade off goes back to the middle grade, whatever it was before.
    if (which == VxSingleTextStyle::Bold)
        style = VxTextStyleWithWeight(style, on ? kVxTextWeightBold : kVxTextWeightMedium);
    else if (which == VxSingleTextStyle::Condensed)
        style = VxTextStyleWithExpansion(style, on ? kVxTextExpansionCondensed : kVxTextExpansionNormal);
    else if (which == VxSingleTextStyle::Expanded)
        style = VxTextStyleWithExpansion(style, on ? kVxTextExpansionExpanded : kVxTextExpansionNormal);
    else
        style = static_cast<VxTextStyle>(on ? style | bitOf(which) : style & ~bitOf(which));
}

bool VxTextStyleParse(VxStringRef text, VxTextStyle& style)
{
    const std::u16string units = VxStringConvertToUnicode(text);
    // Collected apart from the caller's word, which a bad item must leave as it was.
    VxTextStyle parsed = units.empty() ? 0 : Plain;
    for (size_t start = 0; start < units.size();) {
        while (start < units.size() && VxUnicodeIsWhitespace(units[start]))
            ++start;
        const size_t end = std::min(units.find(u',', start), units.size());
        if (!applyItem(parsed, VxStringFromUTF16(std::u16string_view(units).substr(start, end - start))))
            return reportBadStyle(text);
        // Past the end after the last item, which ends the loop. A closing comma ends it too,
        // without an empty item.
        start = end + 1;
    }
    style = parsed;
    return true;
}

// Names only what differs from plain: 0x1157 gives "bold,italic,underline".
VxOwnedString VxTextStyleFormat(VxTextStyle style)
{
    if (style == Plain)
        return VxRetained(VxSTR("plain"));

    std::string names;
    const auto add = [&](bool wanted, const char* name) {
        if (wanted)
            names.append(names.empty() ? "" : ",").append(name);
    };
    add(VxTextStyleGetWeight(style) != kVxTextWeightMedium, VxTextStyleFormatWeight(style));
    add(style & (Italic | Oblique), VxTextStyleFormatSlant(style));
    // Starts at Box because the weight, slant and expansion calls cover the five styles before it.
    for (auto number = static_cast<size_t>(VxSingleTextStyle::Box); number <= std::size(kSingleStyleNames); ++number)
        add(VxTextStyleHasStyle(style, static_cast<VxSingleTextStyle>(number)), kSingleStyleNames[number - 1]);
    add(VxTextStyleGetExpansion(style) != kVxTextExpansionNormal, VxTextStyleFormatExpansion(style));
    return VxStringFromNative(names);
}
