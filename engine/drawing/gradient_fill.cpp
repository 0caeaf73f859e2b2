// Making gradients, and their forms as text and in stack files.

#include "engine/drawing/gradient_fill.h"

#include "engine/core/util/number_text.h"
#include "engine/objects/files/object_stream.h"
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

// The first byte of a stored gradient.
constexpr int kKindShift = 4;
constexpr int kQualityShift = 2;
constexpr uint8_t kQualityMask = 0x03;
constexpr uint8_t kMirrorBit = 0x02;
constexpr uint8_t kWrapBit = 0x01;

constexpr uint32_t kStoredHeaderSize = 15;
constexpr uint32_t kStoredStopSize = 6;

// Shifts the component into the colour from below.
bool scanComponent(VxTextSpan& text, uint32_t& color)
{
    int32_t component = 0;
    if (!VxUtilScanInteger(text, kCommaAfter, component))
        return false;
    color = color << 8 | static_cast<uint32_t>(std::clamp(component, 0, UINT8_MAX));
    return true;
}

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
    if (!text.empty() && !endsWithLineBreak(start.substr(0, start.size() - text.size())) && !scanComponent(text, alpha))
        return std::nullopt;
    return VxGradientFillStop{VxSaturate<uint16_t>((offset + kOffsetBias) * VxGradientFillStop::kLastOffset),
                              alpha << 24 | color};
}

void skipToNumber(VxTextSpan& text)
{
    const auto isDigitAt = [&](size_t index) {
        return index < text.size() && text[index] >= '0' && text[index] <= '9';
    };
    while (!text.empty() && !isDigitAt(0) && text[0] != '+' && text[0] != '-' && !(text[0] == '.' && isDigitAt(1)))
        text.remove_prefix(1);
}

} // namespace

VxOwnedGradientFill VxGradientFillCreate(const VxRectangle& rect)
{
    auto gradient = std::make_unique<VxGradientFill>();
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
    while (!text.empty() && stops.size() < VxGradientFill::kMaxStops) {
        const std::optional<VxGradientFillStop> stop = scanStop(text);
        if (!stop)
            return std::nullopt;
        stops.push_back(*stop);
        skipToNumber(text);
    }
    std::ranges::stable_sort(stops, {}, &VxGradientFillStop::offset);
    return stops;
}

VxOwnedString VxGradientFillFormatRamp(std::span<const VxGradientFillStop> stops)
{
    std::string text;
    for (const auto [offset, color] : stops) {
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

uint32_t VxGradientFillMeasureSave(const VxGradientFill& gradient)
{
    return kStoredHeaderSize + kStoredStopSize * static_cast<uint32_t>(gradient.stops.size());
}

VxIOStatus VxGradientFillSave(const VxGradientFill& gradient, VxObjectOutputStream& stream)
{
    const int flags = static_cast<int>(gradient.kind) << kKindShift |
                      static_cast<int>(gradient.quality) << kQualityShift | (gradient.mirror ? kMirrorBit : 0) |
                      (gradient.wrap ? kWrapBit : 0);
    VX_IO_TRY(stream.writeUInt8(static_cast<uint8_t>(flags)));
    VX_IO_TRY(stream.writeUInt8(gradient.repeat));
    VX_IO_TRY(stream.writeUInt8(static_cast<uint8_t>(gradient.stops.size())));
    for (const VxPoint point : {gradient.origin, gradient.primary, gradient.secondary}) {
        VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(point.x)));
        VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(point.y)));
    }
    for (const VxGradientFillStop& stop : gradient.stops) {
        VX_IO_TRY(stream.writeUInt16(stop.offset));
        VX_IO_TRY(stream.writeUInt32(stop.color));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxGradientFillLoad(VxOwnedGradientFill& gradient, VxObjectInputStream& stream)
{
    auto loaded = std::make_unique<VxGradientFill>();
    uint8_t flags = 0, count = 0;
    VX_IO_TRY(stream.readUInt8(flags));
    VX_IO_TRY(stream.readUInt8(loaded->repeat));
    VX_IO_TRY(stream.readUInt8(count));
    for (VxPoint* point : {&loaded->origin, &loaded->primary, &loaded->secondary}) {
        VX_IO_TRY(stream.readInt16(point->x));
        VX_IO_TRY(stream.readInt16(point->y));
    }
    loaded->stops.resize(count);
    for (VxGradientFillStop& stop : loaded->stops) {
        VX_IO_TRY(stream.readUInt16(stop.offset));
        VX_IO_TRY(stream.readUInt32(stop.color));
    }
    loaded->kind = static_cast<VxGradientFillKind>(flags >> kKindShift);
    loaded->quality = static_cast<VxGradientFillQuality>(flags >> kQualityShift & kQualityMask);
    loaded->mirror = flags & kMirrorBit;
    loaded->wrap = flags & kWrapBit;
    gradient = std::move(loaded);
    return VxIOStatus::Normal;
}
