// Reads any bytes as a zone file. A table that is read must be in order, and answer for every moment that it knows.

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
    return 0;
}
