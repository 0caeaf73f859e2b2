// A player in a stack file.

#include "engine/media/player.h"

#include "engine/objects/files/object_classes.h"
#include "engine/system/streams/record_tags.h"
#include "engine/system/streams/stream_io.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties the Player record tag to a way of constructing a VxPlayer.
const VxObjectClass kPlayerClass{VxRecordTag::Player, VxObjectClass::construct<VxPlayer>};

// The rate is kept as a share of ten in 32 bits.
constexpr double kRateRange = 10;
// The largest int32, so a rate of 10 is stored as 2147483647 and -10 as its negative.
constexpr double kRateUnit = 2147483647;

// Clamping comes before the cast, because converting a double that does not fit in 32 bits is
// undefined. A rate of 1 becomes 0.1 * 2147483647, cut to 214748364.
int32_t storedRate(double rate)
{
    // std::clamp would let NaN through to the cast.
    if (std::isnan(rate))
        return 0;
    return static_cast<int32_t>(std::clamp(rate, -kRateRange, kRateRange) / kRateRange * kRateUnit);
}

} // namespace

// The fields go out in the order that load reads them, so a change here needs the same change
// there.
VxIOStatus VxPlayer::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // A player made for a video clip is not part of the document.
    if (m_temporary)
        return VxIOStatus::Normal;
    const bool unicode = VxFormatIsUnicode(version);
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Player));
    VX_IO_TRY(VxControl::save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteStringValue(file, m_fileName, unicode));
    VX_IO_TRY(VxIoWriteIntegers(file, m_startTime, m_endTime, storedRate(m_playRate)));
    VX_IO_TRY(VxIoWriteStringValue(file, m_callbacks, unicode));
    return saveCustomPropertySets(file, version);
}

// The tag that save writes first is not read here, so the file must already stand past it.
VxIOStatus VxPlayer::load(VxFileHandle& file, uint32_t version)
{
    const bool unicode = VxFormatIsUnicode(version);
    int32_t rate = 0;
    VX_IO_TRY(VxControl::load(file, version));
    VX_IO_TRY(VxIoReadStringValue(file, m_fileName, unicode));
    VX_IO_TRY(VxIoReadIntegers(file, m_startTime, m_endTime, rate));
    // Worked in double, so the product cannot overflow. A saved rate of 1 comes back a few
    // billionths short, since the save cut off the fraction.
    m_playRate = rate * kRateRange / kRateUnit;
    VX_IO_TRY(VxIoReadStringValue(file, m_callbacks, unicode));
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxPlayer::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxPlayer::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
