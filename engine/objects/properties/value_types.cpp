/*
 * Turns property text into typed values and back. Most conversions are pairs of parse and format
 * functions, bound together in the type constants that property rows name; the functions at the
 * end convert number lists and UTF-16 data for accessors. The parse functions return nothing and
 * report failure only through the context, so a caller must check that before it uses the value.
 */
#include "engine/objects/properties/value_types.h"

#include "engine/core/format_version.h"
#include "engine/core/properties/property_errors.h"
#include "engine/core/util/color_text.h"
#include "engine/core/util/number_text.h"
#include "engine/core/values/value_context.h"
#include "engine/drawing/fonts/text_style.h"
#include "foundation/string.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace VxExecErrors {
constexpr VxExecError DashTooLong{233};
constexpr VxExecError BadStackFileVersion{632};
} // namespace VxExecErrors

namespace {

using Context = VxValueContext;

constexpr uint8_t kAllComponentsSet = 7;

void parseNamedColor(Context& context, VxStringRef text, VxNamedColor& color)
{
    if (VxStringIsEmpty(text)) {
        // The name is empty but not null, so formatNamedColor returns empty text rather than the
        // components of black.
        color = {kVxBlack, VxRetained(kVxEmptyString)};
        return;
    }
    if (!VxColorParseWithName(text, color.color, color.name))
        return context.throwError(VxExecErrors::BadColor);
    color.color.flags = kAllComponentsSet;
}

void formatNamedColor(Context& context, const VxNamedColor& color, VxOwnedString& text)
{
    // A name takes precedence over the components, so a colour that carries one reads back as that
    // name.
    if (color.name)
        text = color.name;
    else if (!context.formatColor(color.color, text))
        context.setError();
}

void parseTextStyle(Context& context, VxStringRef text, uint16_t& style)
{
    if (!VxTextStyleParse(text, style))
        context.setError();
}

void formatTextStyle(Context&, const uint16_t& style, VxOwnedString& text)
{
    // Style 0 reads as empty text, which sets style 0 again when written back.
    text = style != 0 ? VxTextStyleFormat(style) : VxRetained(kVxEmptyString);
}

void parseTriState(Context& context, VxStringRef text, VxTriState& state)
{
    // A condition's value comes as the engine's own text for it, which needs no reading.
    if (text == kVxTrueString || text == kVxFalseString) {
        state = text == kVxTrueString ? VxTriState::True : VxTriState::False;
        return;
    }
    bool truth = false;
    if (VxStringIsEqualToCString(text, "mixed", VxStringOptions::Caseless))
        state = VxTriState::Mixed;
    else if (context.convertToBool(text, truth))
        state = truth ? VxTriState::True : VxTriState::False;
    else
        context.throwError(VxExecErrors::NotBooleanOrState);
}

void formatTriState(Context&, const VxTriState& state, VxOwnedString& text)
{
    text = VxRetained(state == VxTriState::Mixed  ? VxSTR("mixed")
                      : state == VxTriState::True ? kVxTrueString
                                                  : kVxFalseString);
}

// Two or three numbers between points. Whatever follows them is ignored.
void parseFileVersion(Context& context, VxStringRef text, uint32_t& version)
{
    const std::string characters = VxStringConvertToUTF8(text);
    const char* end = characters.data() + characters.size();
    // std::from_chars does not skip leading spaces, so they are passed over here.
    const char* next = std::find_if_not(characters.data(), end, [](char character) { return character == ' '; });

    uint32_t count = 0;
    version = 0;
    // "2.7.1" adds 2000, 700 and 10. Each number must fit 16 bits, so even three of the largest
    // cannot overflow the 32-bit sum.
    for (const uint32_t weight : {1000, 100, 10}) {
        uint16_t number = 0;
        const auto [stop, failure] = std::from_chars(next, end, number);
        // Stops without an error of its own: "2.7.x" keeps the count 2 and gives 2700, while "2."
        // has the count 1 and is refused below.
        if (failure != std::errc{})
            break;
        version += number * weight;
        ++count;
        if (stop == end || *stop != '.')
            break;
        next = stop + 1;
    }
    // The version has already been written when this throws, so only the context's error tells
    // that it is invalid.
    if (count < 2 || version < VxFormatVersion::OldestWritten || version > VxFormatVersion::Newest)
        context.throwError(VxExecErrors::BadStackFileVersion);
}

void formatFileVersion(Context&, const uint32_t& version, VxOwnedString& text)
{
    // 2710 splits into 2, 7 and 1. A patch of 0 is left out, so 2700 reads "2.7".
    const uint32_t major = version / 1000, minor = version % 1000 / 100, patch = version % 100 / 10;
    text = patch != 0 ? VxStringFormatted("%u.%u.%u", major, minor, patch) : VxStringFormatted("%u.%u", major, minor);
}

// One pair a line, "first,last"; the first empty line ends the list.
void parseRanges(Context& context, VxStringRef text, VxCharacterRanges& ranges)
{
    // Pairs are added as they are read, so after a bad line the list still holds the pairs before
    // it.
    ranges.clear();
    const std::string lines = VxStringConvertToUTF8(text);
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        // The last line needs no newline after it.
        if (end == std::string::npos)
            end = lines.size();
        VxTextSpan line = VxTextSpan(lines).substr(start, end - start);
        start = end + 1;
        if (line.empty())
            return;
        int32_t first = 0, last = 0;
        // The first scan takes the number up to the comma and the second takes the rest; anything
        // left on the line is an error. The order of the two numbers is not checked.
        if (!VxUtilScanInteger(line, {.delimiter = ','}, first) || !VxUtilScanInteger(line, {}, last) || !line.empty())
            return context.setError();
        ranges.emplace_back(first, last);
    }
}

void formatRanges(Context&, const VxCharacterRanges& ranges, VxOwnedString& text)
{
    std::string lines;
    // The newline goes before each pair but the first, so the text has no empty line at which
    // parseRanges would stop.
    for (const auto& [first, last] : ranges)
        lines += (lines.empty() ? "" : "\n") + std::to_string(first) + "," + std::to_string(last);
    text = VxStringFromNative(lines);
}

constexpr VxExecEnumElement kTextAlignments[] = {
    {"left", VxTextAlign::Left},   {"", VxTextAlign::Left},           {"center", VxTextAlign::Center},
    {"right", VxTextAlign::Right}, {"justify", VxTextAlign::Justify},
};

constexpr VxExecEnumElement kEncodings[] = {
    {"native", VxTextEncodingKind::Native, true},
    {"unicode", VxTextEncodingKind::Unicode, true},
    {"mixed", VxTextEncodingKind::Mixed, true},
};

} // namespace

// constinit makes these ready before any dynamic initialisation, so static tables elsewhere can
// refer to them whatever the order of initialisation.
constinit const VxExecCustomTypeInfo<VxNamedColor> kVxNamedColorType{parseNamedColor, formatNamedColor};
constinit const VxExecCustomTypeInfo<uint16_t> kVxTextStyleType{parseTextStyle, formatTextStyle};
constinit const VxExecCustomTypeInfo<VxTriState> kVxTriStateType{parseTriState, formatTriState};
constinit const VxExecCustomTypeInfo<uint32_t> kVxStackFileVersionType{parseFileVersion, formatFileVersion};
constinit const VxExecCustomTypeInfo<VxCharacterRanges> kVxFieldRangesType{parseRanges, formatRanges};
constinit const VxExecEnumTypeInfo kVxTextAlignType{kTextAlignments};
constinit const VxExecEnumTypeInfo kVxEncodingType{kEncodings};

bool VxInterfaceConvertTabStops(VxValueContext& context, const std::vector<uint32_t>& values, bool relative,
                                std::vector<uint16_t>& stops)
{
    std::vector<uint16_t> converted;
    // Widened to 64 bits so that adding the previous stop cannot wrap round before the range
    // check.
    for (const uint64_t value : values) {
        const uint16_t previous = converted.empty() ? 0 : converted.back();
        // Absolute 50, 120, 30 gives 50, 120, 150, as 30 lies below 120 and counts as a width.
        // Relative 50, 20 gives 50, 70. An absolute value equal to the stop before it stays as it
        // is.
        const uint64_t stop = relative || value < previous ? previous + value : value;
        if (stop > UINT16_MAX) {
            context.throwError(VxExecErrors::PropertyOutOfRange);
            return false;
        }
        converted.push_back(static_cast<uint16_t>(stop));
    }
    // Assigned only once every value has passed, so a failure leaves the caller's stops unchanged.
    stops = std::move(converted);
    return true;
}

bool VxInterfaceConvertDashes(VxValueContext& context, const std::vector<uint32_t>& values,
                              std::vector<uint8_t>& dashes)
{
    // The maximum of an empty list is undefined, hence the separate case.
    const uint32_t longest = values.empty() ? 0 : std::ranges::max(values);
    if (longest > UINT8_MAX) {
        context.throwError(VxExecErrors::DashTooLong);
        return false;
    }
    // When the longest is 0 the range is empty and clears the dashes; 4, 0 is kept whole. The
    // check above makes the narrowing to bytes lossless.
    dashes.assign(values.begin(), longest == 0 ? values.begin() : values.end());
    return true;
}

VxOwnedData VxInterfaceEncodeUnicode(VxValueContext& context, VxStringRef text)
{
    VxOwnedData data;
    // A failure shows only in the context, since the data is returned either way.
    if (!VxStringEncode(text, VxStringEncoding::Utf16, data.out()))
        context.setError();
    return data;
}

bool VxInterfaceDecodeUnicode(VxValueContext& context, VxDataRef data, VxOwnedString& text)
{
    const bool decoded = VxStringDecode(data, VxStringEncoding::Utf16, text.out());
    if (!decoded)
        context.setError();
    return decoded;
}
