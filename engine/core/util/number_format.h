// How reals are printed: the numbers behind a numberFormat pattern. The default is "0.######".
#pragma once

#include <cstdint>

struct VxNumberFormat {
    uint16_t width = 8; // Counts the point and the decimals; padded with zeros.
    uint16_t maximumTrailing = 6;
    uint16_t minimumTrailing = 0;

    bool operator==(const VxNumberFormat&) const = default;
};
