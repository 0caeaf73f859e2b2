// A graphic in a stack file. The record holds only what its style is drawn from.

#include "engine/controls/graphic/graphic.h"
#include "engine/controls/graphic/point_runs.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/system/streams/object_stream.h"
#include "foundation/string.h"

namespace {

using namespace VxGraphicFlags;
using Style = VxGraphicStyle;

const VxObjectClass kGraphicClass{VxRecordTag::Graphic, VxObjectClass::construct<VxGraphic>};

// Before this format every list of points was followed by dashes. Up to and with it, arrows had one size.
constexpr uint32_t kOptionalDashesVersion = 1400;

// The bits of the tag of the graphic's own extended record.
constexpr uint32_t kHasMiterLimit = 0x1;
constexpr uint32_t kHasFillGradient = 0x2;
constexpr uint32_t kHasStrokeGradient = 0x4;
constexpr uint32_t kHasMargins = 0x8;

VxPoint offsetBy(VxPoint offset, VxPoint point)
{
    // Shifting a break would turn it into an ordinary point and join the runs on either side.
    return VxUtilPointIsBreak(point) ? point : VxPointClamped(point.x + offset.x, point.y + offset.y);
}

VxIOStatus writePoints(VxFileHandle& file, const VxGraphic::Points& points, VxPoint offset)
{
    // The count takes 16 bits, so the list must not be longer than that can hold. The setters
    // refuse lists above kMaxListLength.
    VX_IO_TRY(VxIoWriteUInt16(file, static_cast<uint16_t>(points.size())));
    for (const VxPoint point : points) {
        const auto [x, y] = offset == VxPoint{} ? point : offsetBy(offset, point);
        VX_IO_TRY(VxIoWriteIntegers(file, x, y));
    }
    return VxIOStatus::Normal;
}

VxIOStatus readPoints(VxFileHandle& file, VxGraphic::Points& points)
{
    uint16_t count = 0;
    VX_IO_TRY(VxIoReadUInt16(file, count));
    // Points are appended, so the list should be empty on entry. If reading fails midway, those
    // read so far stay in it.
    for (VxPoint point; count != 0; --count) {
        VX_IO_TRY(VxIoReadIntegers(file, point.x, point.y));
        points.push_back(point);
    }
    return VxIOStatus::Normal;
}

VxIOStatus readDashes(VxFileHandle& file, std::vector<uint8_t>& dashes)
{
    uint16_t count = 0;
    std::string lengths;
    VX_IO_TRY(VxIoReadUInt16(file, count));
    VX_IO_TRY(VxIoReadBytes(file, count, lengths));
    dashes.assign(lengths.begin(), lengths.end());
    return VxIOStatus::Normal;
}

// A gradient lies in card coordinates, so it is stored unscrolled like the shape that it paints.
VxIOStatus writeGradient(VxObjectOutputStream& stream, VxGradientFill gradient)
{
    for (VxPoint* point : {&gradient.origin, &gradient.primary, &gradient.secondary})
        *point = offsetBy(Vxsaveorigin, *point);
    return VxGradientFillSave(gradient, stream);
}

bool hasUtf16Label(const VxGraphic& graphic)
{
    // Decides the label's encoding in formats that aren't Unicode. Saving and loading both ask it,
    // so the font flags have to be settled before either handles the label.
    return graphic.appearance().font.flags & (VxFontFlags::UnicodeText | VxFontFlags::UnicodeFont);
}

} // namespace

VxIOStatus VxGraphic::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // The flags are changed below for the sake of the record alone. These scoped values give the
    // graphic its own flags back on return, also when VX_IO_TRY leaves early.
    const VxScopedValue flags(m_flags);
    const VxScopedValue fontFlags(appearance().font.flags);
    const std::vector<uint8_t>& dashes = m_parameters.dashes;
    const bool unicode = VxFormatIsUnicode(version);
    setFlag(LabelStored, !VxStringIsEmpty(m_label));
    setFlag(DashesStored, !dashes.empty());
    // The load clears the same flag for the same versions, so both sides agree.
    if (version < VxFormatVersion::Blending)
        setFlag(Antialiased, false);
    // A label that the native encoding can't hold is written as UTF-16. Setting the flag now makes
    // hasUtf16Label true further down and tells the reader which encoding to expect.
    if (!unicode && (hasUtf16Label(*this) || !VxStringCanBeNative(m_label)))
        appearance().font.flags |= VxFontFlags::UnicodeText;

    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Graphic));
    // Has to follow the changes to the flags, because the load gets them from this part and uses
    // them to find out whether dashes and a label come next. Extended data is asked for when the
    // caller forces it or when a value differs from its default.
    VX_IO_TRY(VxControl::save(file, part, forceExtended || getExtendedTag() != 0, version));
    VX_IO_TRY(saveShape(file));
    if (getFlag(DashesStored)) {
        VX_IO_TRY(VxIoWriteUInt16(file, static_cast<uint16_t>(dashes.size())));
        VX_IO_TRY(VxIoWrite(file, dashes.data(), dashes.size()));
    }
    if (getFlag(LabelStored))
        VX_IO_TRY(unicode ? VxIoWriteStringValue(file, m_label, true)
                          : VxIoWriteEncodedString(file, m_label, hasUtf16Label(*this)));
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxGraphic::saveShape(VxFileHandle& file) const
{
    // The order of the fields here and in loadShape must be the same. Nothing in the record marks
    // a single field, so a change on one side alone would shift everything after it.
    VX_IO_TRY(VxIoWriteIntegers(file, m_parameters.angle, m_parameters.lineSize));
    switch (getStoredStyle()) {
    case Style::RoundRect: return VxIoWriteUInt16(file, m_parameters.roundRadius);
    case Style::Oval: return VxIoWriteIntegers(file, m_parameters.startAngle, m_parameters.arcAngle);
    case Style::Regular: return VxIoWriteUInt16(file, m_parameters.polySides);
    case Style::Polygon:
        VX_IO_TRY(VxIoWriteUInt16(file, m_parameters.markerLineSize));
        // Marker points are relative to a vertex, so they are written without the scroll offset
        // that the graphic's own points get.
        VX_IO_TRY(writePoints(file, m_markerPoints, {}));
        [[fallthrough]];
    case Style::Curve:
    case Style::Line:
        VX_IO_TRY(VxIoWriteUInt16(file, m_parameters.arrowSize));
        return writePoints(file, m_points, Vxsaveorigin);
    default: return VxIOStatus::Normal;
    }
}

VxIOStatus VxGraphic::load(VxFileHandle& file, uint32_t version)
{
    // Comes first because it brings in the flags and the style, on which the reading of the rest
    // depends.
    VX_IO_TRY(VxControl::load(file, version));
    if (version < VxFormatVersion::Blending)
        setFlag(Antialiased, false);
    VX_IO_TRY(loadShape(file, version));
    // In files older than 1400 the dashes of a point-drawn style are there whether or not the flag
    // is set. Skipping them would make the label start at the wrong byte.
    if (getFlag(DashesStored) || (isDrawnFromPoints() && version < kOptionalDashesVersion))
        VX_IO_TRY(readDashes(file, m_parameters.dashes));
    m_parameters.normalize();
    if (getFlag(LabelStored))
        VX_IO_TRY(VxFormatIsUnicode(version) ? VxIoReadStringValue(file, m_label, true)
                                             : VxIoReadEncodedString(file, m_label, hasUtf16Label(*this)));
    // These two flags describe the record and not the graphic. They are cleared after their last
    // use, and save derives them afresh from the label and the dashes.
    setFlag(LabelStored | DashesStored, false);
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxGraphic::loadShape(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxIoReadIntegers(file, m_parameters.angle, m_parameters.lineSize));
    switch (getStoredStyle()) {
    case Style::RoundRect: return VxIoReadUInt16(file, m_parameters.roundRadius);
    case Style::Oval: return VxIoReadIntegers(file, m_parameters.startAngle, m_parameters.arcAngle);
    case Style::Regular: return VxIoReadUInt16(file, m_parameters.polySides);
    case Style::Polygon:
        VX_IO_TRY(VxIoReadUInt16(file, m_parameters.markerLineSize));
        VX_IO_TRY(readPoints(file, m_markerPoints));
        [[fallthrough]];
    case Style::Curve:
    case Style::Line:
        VX_IO_TRY(VxIoReadUInt16(file, m_parameters.arrowSize));
        // The stored size is read even when it is then replaced, since its bytes have to be
        // consumed to reach the points. At version 1400 itself the dashes are already optional,
        // but the arrow size is still the default.
        if (version <= kOptionalDashesVersion)
            m_parameters.arrowSize = VxGraphicParameters::kDefaultArrowSize;
        return readPoints(file, m_points);
    default: return VxIOStatus::Normal;
    }
}

// Extended data

uint32_t VxGraphic::getExtendedTag() const
{
    // A result of 0 means that the graphic has nothing of its own to add, and save then doesn't
    // ask for extended data.
    return (m_parameters.miterLimit != VxGraphicParameters::kDefaultMiterLimit ? kHasMiterLimit : 0) |
           (m_fillGradient ? kHasFillGradient : 0) | (m_strokeGradient ? kHasStrokeGradient : 0) |
           (m_margins != VxMargins{} ? kHasMargins : 0);
}

VxIOStatus VxGraphic::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    const uint32_t tag = getExtendedTag();
    const int16_t margins[] = {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
    const VxGradientFill* const gradients[] = {m_fillGradient.get(), m_strokeGradient.get()};
    // The length goes ahead of the data, so it has to match what is written below. A tag of 0x9,
    // miter limit and margins, without gradients, gives 4 + 8 = 12 bytes.
    uint32_t length = (tag & kHasMiterLimit ? sizeof(float) : 0) + (tag & kHasMargins ? sizeof margins : 0);
    for (const VxGradientFill* gradient : gradients)
        length += gradient ? VxGradientFillMeasureSave(*gradient) : 0;

    VX_IO_TRY(stream.writeTag(tag, length));
    if (tag & kHasMiterLimit)
        VX_IO_TRY(stream.writeFloat32(m_parameters.miterLimit));
    // Fill before stroke, the order in which loadExtendedData reads them.
    for (const VxGradientFill* gradient : gradients) {
        if (gradient)
            VX_IO_TRY(writeGradient(stream, *gradient));
    }
    if (tag & kHasMargins) {
        // Negative margins keep their bit pattern: -1 is written as 65535 and read back as -1.
        for (const int16_t margin : margins)
            VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(margin)));
    }
    return VxControl::saveExtendedData(stream, part, version);
}

VxIOStatus VxGraphic::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    // No bytes means no extended data at all, so there isn't even a tag to read.
    if (length == 0)
        return VxIOStatus::Normal;
    uint32_t tag = 0, recordLength = 0, headerSize = 0;
    VX_IO_TRY(stream.readTag(tag, recordLength, headerSize));
    // Must stand right after the header, because the record's length is counted from here, both in
    // the skip and when it is worked out from the bytes read.
    stream.mark();
    const uint32_t remainingAtStart = stream.getRemaining();
    if (tag & kHasMiterLimit)
        VX_IO_TRY(stream.readFloat32(m_parameters.miterLimit));
    if (tag & kHasFillGradient)
        VX_IO_TRY(VxGradientFillLoad(m_fillGradient, stream));
    if (tag & kHasStrokeGradient)
        VX_IO_TRY(VxGradientFillLoad(m_strokeGradient, stream));
    if (tag & kHasMargins) {
        for (int16_t* margin : {&m_margins.left, &m_margins.top, &m_margins.right, &m_margins.bottom})
            VX_IO_TRY(stream.readInt16(*margin));
    }

    // Some writers left the length out.
    if (recordLength == 0)
        recordLength = remainingAtStart - stream.getRemaining();
    // Refuses a record that claims more than the caller granted. The sum is made in 64 bits so
    // that a huge length can't wrap round, and the subtraction in the last line can't go below 0.
    // With 40 bytes granted, a header of 8 and a record of 12, VxControl gets 20.
    VX_IO_TRY(VxIOStatusOf(uint64_t{headerSize} + recordLength <= length));
    // Goes to the end of the record, past any data that the bits known here don't account for.
    VX_IO_TRY(stream.skip(recordLength));
    return VxControl::loadExtendedData(stream, version, length - headerSize - recordLength);
}
