/*
 * Adds to and searches a sorted list of ranges by bisection, which works only while the list stays
 * sorted and its ranges apart.
 */
#include "engine/core/util/range_list.h"

#include <algorithm>

namespace {

VxRangeList::const_iterator firstReaching(const VxRangeList& ranges, int64_t value)
{
    return std::partition_point(ranges.begin(), ranges.end(),
                                [value](VxIntegerRange range) { return range.last < value; });
}

} // namespace

void VxUtilRangeListAdd(VxRangeList& ranges, int32_t first, int32_t last)
{
    VxIntegerRange merged{first, last};
    // Touching ranges count too: adding 4-6 to 1-3 and 7-9 leaves 1-9. The 64-bit sums keep the
    // limits of int32_t from overflowing.
    const auto begin = firstReaching(ranges, int64_t{first} - 1);
    auto end = begin;
    for (; end != ranges.end() && end->first <= int64_t{last} + 1; ++end)
        merged = {std::min(merged.first, end->first), std::max(merged.last, end->last)};
    ranges.insert(ranges.erase(begin, end), merged);
}

bool VxUtilRangeListContains(const VxRangeList& ranges, int32_t value)
{
    const auto range = firstReaching(ranges, value);
    return range != ranges.end() && range->first <= value;
}
