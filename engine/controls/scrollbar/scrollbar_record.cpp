// A scrollbar's record holds the thumb and the increments as 16-bit fractions of the range.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/util/number_text.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <cmath>

namespace {

const VxObjectClass kScrollbarClass{VxRecordTag::Scrollbar, VxObjectClass::construct<VxScrollbar>};

// Up to this format the rectangle took in the focus border, and a margin around a horizontal scale.
constexpr uint32_t kLastVersionWithOuterRect = 2000;
constexpr int32_t kOldScaleMargin = 4;

// Rounds the amount's share of the range to a part of 65535: 25 in a range of 100 gives 16383.75,
// stored as 16384. The sign is lost, an amount beyond the range saturates at 65535, and a range of
// 0 gives 0 instead of a division by zero.
uint16_t toFraction(double amount, double range)
{
    return range == 0 ? 0 : VxSaturate<uint16_t>(std::round(std::abs(amount / range) * UINT16_MAX));
}

// The sign comes from the range: 16384 gives about 25.0004 for a range of 100 and -25.0004 for
// -100, so a round trip is not exact.
double fromFraction(uint16_t fraction, double range)
{
    return fraction * range / UINT16_MAX;
}

// The size of the thumb is stored with the sign of the range.
uint16_t withSignOf(double range, uint16_t fraction)
{
    // Negation wraps in 16 bits, so 16384 becomes 49152, and doing it twice gives the first number
    // back; loadValues relies on that.
    return static_cast<uint16_t>(range < 0 ? -fraction : fraction);
}

// Text that is not a finite number counts as 0 and does not fail the load.
double rangeEndFrom(VxStringRef text, double whenEmpty)
{
    if (VxStringIsEmpty(text))
        return whenEmpty;
    double value;
    return VxUtilStringToDouble(text, value) && std::isfinite(value) ? value : 0;
}

} // namespace

VxIOStatus VxScrollbar::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Scrollbar));
    VX_IO_TRY(VxObject::save(file, part, forceExtended, version));
    // loadValues reads these fields back under the same flags and in the same order, so a change
    // here needs its match there.
    if (getFlag(VxScrollbarFlags::ValuesStored)) {
        VX_IO_TRY(VxIoWriteIntegers(file, toFraction(m_values.position - m_values.start, range()),
                                    withSignOf(range(), toFraction(m_values.thumbSize, range())),
                                    toFraction(m_values.lineIncrement, range()),
                                    toFraction(m_values.pageIncrement, range())));
        if (getFlag(VxScrollbarFlags::CustomRange)) {
            VX_IO_TRY(VxIoWriteStringValue(file, m_startText, VxFormatIsUnicode(version)));
            VX_IO_TRY(VxIoWriteStringValue(file, m_endText, VxFormatIsUnicode(version)));
            VX_IO_TRY(VxIoWriteIntegers(file, m_numberFormat.width, m_numberFormat.maximumTrailing,
                                        m_numberFormat.minimumTrailing));
        }
    }
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxScrollbar::load(VxFileHandle& file, uint32_t version)
{
    // Comes first, because the flags and the rectangle used below are those of the loaded object.
    VX_IO_TRY(VxObject::load(file, version));
    if (getFlag(VxScrollbarFlags::ValuesStored))
        VX_IO_TRY(loadValues(file, version));
    // Both insets can apply to one control, first by Vxfocuswidth and then by 4.
    if (version <= kLastVersionWithOuterRect) {
        if (getFlag(VxObjectFlags::TraversalOn))
            m_rect = VxUtilRectInset(m_rect, Vxfocuswidth);
        if (GetShowValue() && isHorizontal())
            m_rect = VxUtilRectInset(m_rect, kOldScaleMargin);
    }
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxScrollbar::loadValues(VxFileHandle& file, uint32_t version)
{
    uint16_t position, size, line, page;
    VX_IO_TRY(VxIoReadIntegers(file, position, size, line, page));
    if (getFlag(VxScrollbarFlags::CustomRange)) {
        VX_IO_TRY(VxIoReadStringValue(file, m_startText, VxFormatIsUnicode(version)));
        VX_IO_TRY(VxIoReadStringValue(file, m_endText, VxFormatIsUnicode(version)));
        VX_IO_TRY(VxIoReadIntegers(file, m_numberFormat.width, m_numberFormat.maximumTrailing,
                                   m_numberFormat.minimumTrailing));
        // Both ends must be known before the fractions below are decoded, since range() depends on
        // them.
        m_values.start = rangeEndFrom(m_startText, 0);
        m_values.end = rangeEndFrom(m_endText, kDefaultEnd);
    }
    m_values.position = m_values.start + fromFraction(position, range());
    // Takes the sign off again and scales by the extent of the range, so the thumb size is never
    // negative: for a range of -100, 49152 becomes 16384 and then about 25. The increments below
    // do take the sign of the range.
    m_values.thumbSize = fromFraction(withSignOf(range(), size), std::abs(range()));
    m_values.lineIncrement = fromFraction(line, range());
    m_values.pageIncrement = fromFraction(page, range());
    return VxIOStatus::Normal;
}

VxIOStatus VxScrollbar::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxScrollbar::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
