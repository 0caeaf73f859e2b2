// The size steps of the key table, shared by the files that make it up.

#pragma once

#include <array>
#include <cstdint>
#include <iterator>

// For each size step, the number of slots and the most keys that they may hold.
inline constexpr uint32_t kVxHashTableCapacities[] = {
    0,       3,        7,        13,       23,       41,       71,        127,       191,       251,
    383,     631,      1087,     1723,     2803,     4523,     7351,      11959,     19447,     31231,
    50683,   81919,    132607,   214519,   346607,   561109,   907759,    1468927,   2376191,   3845119,
    6221311, 10066421, 16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251};
inline constexpr uint32_t kVxHashTableThresholds[] = {
    0,       3,       6,        11,       19,       32,       52,       85,        118,       155,
    237,     390,     672,      1065,     1732,     2795,     4543,     7391,      12019,     19302,
    31324,   50629,   81956,    132580,   214215,   346784,   561026,   907847,    1468567,   2376414,
    3844982, 6221390, 10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755};

// For each size step, what homeOf multiplies a hash by: 2^64 divided by the number of slots, rounded up.
inline constexpr auto kHomeMultipliers = [] {
    std::array<uint64_t, std::size(kVxHashTableCapacities)> multipliers{};
    for (size_t step = 1; step < multipliers.size(); ++step)
        multipliers[step] = UINT64_MAX / kVxHashTableCapacities[step] + 1;
    return multipliers;
}();

// How far ahead the loops over a whole table ask for the memory that they will need.
inline constexpr uint32_t kLookAhead = 16;
