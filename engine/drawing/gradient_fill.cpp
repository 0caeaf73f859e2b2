// Making gradients, and their form as text.

#include "engine/drawing/gradient_fill.h"

#include "engine/core/util/number_text.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/pixel_math.h"

#include <algorithm>
#include <cstdio>

namespace {

using Stops = std::vector<VxGradientFillStop>;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
// Half of the last decimal that is shown, so that an offset survives being written and read.
constexpr double kOffsetBias = 5e-6f;
constexpr VxScanOptions kCommaAfter{.delimiter = ','};

// Shifts the component into the colour from below.
bool scanComponent(VxTextSpan& text, uint32_t& color)
{
    int32_t component = 0;
    if (!VxUtilScanInteger(text, kCommaAfter, component))
        return false;
    // Clamping comes first, so 300 counts as 255 and -5 as 0, and no component can spill into its
    // neighbour. Three calls starting from 0 turn 255,128,0 into 0x00FF8000.
    color = color << 8 | static_cast<uint32_t>(std::clamp(component, 0, UINT8_MAX));
    return true;
}

// Looks for a line break in the separators after the last real character. If there is no such
// character, npos + 1 wraps to 0 and the whole span is searched.
bool endsWithLineBreak(VxTextSpan scanned)
{
    return scanned.find('\n', scanned.find_last_not_of(", \t\r\n") + 1) != VxTextSpan::npos;
}

std::optional<VxGradientFillStop> scanStop(VxTextSpan& text)
{
    const VxTextSpan start = text;
    double offset = 0;
    uint32_t color = 0, alpha = UINT8_MAX;
    if (!VxUtilScanReal(text, kCommaAfter, offset) || !scanComponent(text, color) || !scanComponent(text, color) ||
        !scanComponent(text, color))
        return std::nullopt;
    // Alpha is optional. A line break among the characters consumed so far means that the next
    // number is the offset of the next stop, so alpha stays 255.
    if (!text.empty() && !endsWithLineBreak(start.substr(0, start.size() - text.size())) && !scanComponent(text, alpha))
        return std::nullopt;
    // The bias lifts an offset of 1 to about 65535.33, which saturation brings back to 65535. A
    // scanned alpha still has the initial 255 above its own byte, and the shift by 24 pushes that
    // out.
    return VxGradientFillStop{VxSaturate<uint16_t>((offset + kOffsetBias) * VxGradientFillStop::kLastOffset),
                              alpha << 24 | color};
}

void skipToNumber(VxTextSpan& text)
{
    const auto isDigitAt = [&](size_t index) {
        return index < text.size() && text[index] >= '0' && text[index] <= '9';
    };
    // A point counts as the start of a number only with a digit behind it, while a sign always
    // stops the skipping. Trailing line breaks are eaten here, which lets the loop in
    // VxGradientFillParseRamp end.
    while (!text.empty() && !isDigitAt(0) && text[0] != '+' && text[0] != '-' && !(text[0] == '.' && isDigitAt(1)))
        text.remove_prefix(1);
}

} // namespace

VxOwnedGradientFill VxGradientFillCreate(const VxRectangle& rect)
{
    auto gradient = std::make_unique<VxGradientFill>();
    // For a rectangle at 0,0 of 80 by 40 this gives an origin of 40,20, a primary point of 70,20
    // and a secondary point of 40,35.
    gradient->origin = VxUtilMakePoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    gradient->primary = VxUtilMakePoint(rect.x + 7 * rect.width / 8, gradient->origin.y);
    gradient->secondary = VxUtilMakePoint(gradient->origin.x, rect.y + 7 * rect.height / 8);
    gradient->stops = {{0, kOpaqueWhite}, {VxGradientFillStop::kLastOffset, kOpaqueBlack}};
    return gradient;
}

VxOwnedGradientFill VxGradientFillClone(const VxGradientFill* gradient)
{
    if (gradient == nullptr)
        return nullptr;
    auto copy = std::make_unique<VxGradientFill>(*gradient);
    copy->reference.reset();
    return copy;
}

std::optional<Stops> VxGradientFillParseRamp(VxStringRef ramp)
{
    const std::string native = VxStringConvertToNative(ramp);
    VxTextSpan text = native.c_str();
    Stops stops;
    // The limit matches the single byte that holds the count in a stack file. Text after the last
    // permitted stop is not read, and empty text gives an empty ramp, not a failure.
    while (!text.empty() && stops.size() < VxGradientFill::kMaxStops) {
        const std::optional<VxGradientFillStop> stop = scanStop(text);
        if (!stop)
            return std::nullopt;
        stops.push_back(*stop);
        skipToNumber(text);
    }
    // Stable, so that stops sharing an offset keep the order in which they were written.
    std::ranges::stable_sort(stops, {}, &VxGradientFillStop::offset);
    return stops;
}

VxOwnedString VxGradientFillFormatRamp(std::span<const VxGradientFillStop> stops)
{
    std::string text;
    for (const auto [offset, color] : stops) {
        // The longest line, 1.00000,255,255,255, takes 19 characters and a terminator. Alpha is
        // appended to the string separately.
        char line[32];
        std::snprintf(line, sizeof line, "%.5f,%d,%d,%d",
                      offset * (1.0 / VxGradientFillStop::kLastOffset) + kOffsetBias, uint8_t(color >> 16),
                      uint8_t(color >> 8), uint8_t(color));
        text.append(text.empty() ? "" : "\n").append(line);
        if (VxGPixelAlpha(color) != UINT8_MAX)
            text.append(",").append(std::to_string(VxGPixelAlpha(color)));
    }
    return VxStringFromNative(text);
}
