// How reals are printed: the numbers behind a numberFormat pattern. The default is "0.######".
#pragma once

#include <cstdint>

struct VxNumberFormat {
    uint16_t width = 8; // Counts the point and the decimals; padded with zeros.
    uint16_t maximumTrailing = 6;
    uint16_t minimumTrailing = 0;

    bool operator==(const VxNumberFormat&) const = default;
};

// Whether the format prints every whole number as its digits alone, with neither padding nor decimals, as the usual
// formats do.
inline bool VxUtilPrintsWholeAsDigits(VxNumberFormat format)
{
    const uint32_t decimals = format.maximumTrailing > 0 ? 1u + format.maximumTrailing : 0u;
    return format.minimumTrailing == 0 && format.width <= 1 + decimals;
}
