// A gradient in a stack file: its kind and switches in one byte, the repeat count, the three points, then its stops.

#include "engine/drawing/gradient_fill.h"
#include "engine/system/streams/object_stream.h"

namespace {

// The first byte of a stored gradient.
constexpr int kKindShift = 4;
constexpr int kQualityShift = 2;
// Applied after the shift, it keeps the two quality bits and drops the kind above them.
constexpr uint8_t kQualityMask = 0x03;
constexpr uint8_t kMirrorBit = 0x02;
constexpr uint8_t kWrapBit = 0x01;

// Three single bytes and three points of two 16-bit coordinates: 3 + 12.
constexpr uint32_t kStoredHeaderSize = 15;
// A 16-bit offset and a 32-bit colour.
constexpr uint32_t kStoredStopSize = 6;

} // namespace

// Must agree with what VxGradientFillSave writes. Two stops make 15 + 12 = 27 bytes.
uint32_t VxGradientFillMeasureSave(const VxGradientFill& gradient)
{
    return kStoredHeaderSize + kStoredStopSize * static_cast<uint32_t>(gradient.stops.size());
}

VxIOStatus VxGradientFillSave(const VxGradientFill& gradient, VxObjectOutputStream& stream)
{
    // A radial gradient (4) of good quality (1) that wraps but is not mirrored becomes 0x40 | 0x04
    // | 0x01 = 0x45.
    const int flags = static_cast<int>(gradient.kind) << kKindShift |
                      static_cast<int>(gradient.quality) << kQualityShift | (gradient.mirror ? kMirrorBit : 0) |
                      (gradient.wrap ? kWrapBit : 0);
    VX_IO_TRY(stream.writeUInt8(static_cast<uint8_t>(flags)));
    VX_IO_TRY(stream.writeUInt8(gradient.repeat));
    // The cast keeps just the low eight bits, so the stops must not exceed kMaxStops.
    VX_IO_TRY(stream.writeUInt8(static_cast<uint8_t>(gradient.stops.size())));
    for (const VxPoint point : {gradient.origin, gradient.primary, gradient.secondary}) {
        // Negative coordinates go out as their bit pattern: -1 is written as 0xFFFF, and the
        // signed read in VxGradientFillLoad makes it -1 again.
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
    // Filled apart from the caller's gradient, which is replaced only after the last read has
    // succeeded.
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
    // The four bits are taken unchecked, so a kind without a name here is kept and written back
    // the same by a later save.
    loaded->kind = static_cast<VxGradientFillKind>(flags >> kKindShift);
    loaded->quality = static_cast<VxGradientFillQuality>(flags >> kQualityShift & kQualityMask);
    loaded->mirror = flags & kMirrorBit;
    loaded->wrap = flags & kWrapBit;
    gradient = std::move(loaded);
    return VxIOStatus::Normal;
}
