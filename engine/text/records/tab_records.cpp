/*
 * Stores tab stops and alignments as counted lists and reads them back, with each reader taking
 * the same widths that its writer puts out.
 */
#include "engine/text/records/tab_records.h"

namespace {

VxIOStatus writeCount(VxFileHandle& file, size_t count)
{
    // A list of more than 65535 entries fails here, before anything of it is written.
    return count <= UINT16_MAX ? VxIoWriteUInt16(file, uint16_t(count)) : VxIOStatus::Error;
}

} // namespace

VxIOStatus VxIoWriteTabStops(VxFileHandle& file, std::span<const uint16_t> stops)
{
    VX_IO_TRY(writeCount(file, stops.size()));
    for (const uint16_t stop : stops)
        VX_IO_TRY(VxIoWriteUInt16(file, stop));
    return VxIOStatus::Normal;
}

VxIOStatus VxIoReadTabStops(VxFileHandle& file, std::vector<uint16_t>& stops)
{
    uint16_t count;
    VX_IO_TRY(VxIoReadUInt16(file, count));
    // Cleared only once the count is known; a failure further on leaves a partly filled list.
    stops.clear();
    while (stops.size() < count)
        VX_IO_TRY(VxIoReadUInt16(file, stops.emplace_back()));
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteTabAlignments(VxFileHandle& file, std::span<const VxTabAlign> alignments)
{
    VX_IO_TRY(writeCount(file, alignments.size()));
    for (const VxTabAlign alignment : alignments)
        VX_IO_TRY(VxIoWriteUInt8(file, uint8_t(alignment)));
    return VxIOStatus::Normal;
}

VxIOStatus VxIoReadTabAlignments(VxFileHandle& file, std::vector<VxTabAlign>& alignments)
{
    uint16_t count;
    VX_IO_TRY(VxIoReadUInt16(file, count));
    alignments.clear();
    while (alignments.size() < count) {
        uint8_t code;
        VX_IO_TRY(VxIoReadUInt8(file, code));
        // Codes 0 to 2 are kept, and 3, for example, becomes Left, so no value outside the enum
        // gets in.
        alignments.push_back(code <= uint8_t(VxTabAlign::Right) ? VxTabAlign(code) : VxTabAlign::Left);
    }
    return VxIOStatus::Normal;
}
