// Reads any bytes as a zone file. A table that is read must be in order, and answer for every moment that it knows,
// and so must its rule of daylight time after it.

#include "engine/system/time_zone.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<VxZoneFile> file = VxSystemReadZoneFile({data, size});
    if (!file)
        return 0;
    const VxZoneTable& table = file->table;
    if (table.offsets.size() != table.starts.size() || !std::ranges::is_sorted(table.starts) ||
        (file->rule != VxZoneRule::None && table.starts.empty()))
        std::abort();
    for (const int64_t moment : {-VxZoneTable::kLargestMoment, int64_t{0}, VxZoneTable::kLargestMoment - 1}) {
        const VxZoneSpan span = table.spanAt(moment);
        if (span.start > moment || span.end <= moment)
            std::abort();
    }
    for (const int64_t start : table.starts) {
        if (table.knows(start) && table.spanAt(start).start != start)
            std::abort();
    }
    if (!file->daylight)
        return 0;
    VxZoneTable ruled = table;
    ruled.knownUntil = table.starts.back();
    ruled.daylight = file->daylight;
    for (const int64_t moment :
         {ruled.knownUntil, int64_t{1} << 31, int64_t{1} << 40, VxZoneTable::kLargestMoment - 1}) {
        // Before the moment from which the rule answers, the table does, with offsets of its own.
        if (moment < ruled.knownUntil || !ruled.knows(moment))
            continue;
        const VxZoneSpan span = ruled.spanAt(moment);
        if (span.start > moment || span.end <= moment ||
            (span.offset != file->daylight->standardOffset && span.offset != file->daylight->daylightOffset))
            std::abort();
    }
    return 0;
}
