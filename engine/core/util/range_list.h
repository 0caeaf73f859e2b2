// A set of integers, such as the pages to print, held as ranges that are sorted and never touch.
#pragma once

#include <cstdint>
#include <vector>

struct VxIntegerRange {
    int32_t first;
    int32_t last; // Included.

    bool operator==(const VxIntegerRange&) const = default;
};

using VxRangeList = std::vector<VxIntegerRange>;

// Merges the new range with those that it overlaps or touches.
void VxUtilRangeListAdd(VxRangeList& ranges, int32_t first, int32_t last);

bool VxUtilRangeListContains(const VxRangeList& ranges, int32_t value);
