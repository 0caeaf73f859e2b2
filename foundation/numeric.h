// Conversions and size arithmetic that are defined for every input, including the NaNs, infinities and huge counts
// that scripts and files supply.

#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>

// Truncates toward zero. A value that does not fit a signed 32-bit or 64-bit result, or a NaN, gives that type's
// minimum; unsigned and narrower results keep the low bits of the 64-bit truncation.
template<std::integral Integer>
constexpr Integer VxTruncate(double value)
{
    if constexpr (std::same_as<Integer, int32_t>) {
        return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : INT32_MIN;
    } else {
        return static_cast<Integer>(value >= -0x1p63 && value < 0x1p63 ? static_cast<int64_t>(value) : INT64_MIN);
    }
}

// Truncates toward zero and clamps to the result's range. A NaN gives 0.
template<std::integral Integer>
constexpr Integer VxSaturate(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value != value)
        return 0;
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return value >= static_cast<double>(Limits::max()) ? Limits::max() : static_cast<Integer>(value);
}

// False when the exact sum does not fit the result.
template<std::integral Result>
[[nodiscard]] constexpr bool VxCheckedAdd(std::integral auto left, std::integral auto right, Result& sum)
{
    return !__builtin_add_overflow(left, right, &sum);
}

// False when the exact product does not fit the result.
template<std::integral Result>
[[nodiscard]] constexpr bool VxCheckedMultiply(std::integral auto left, std::integral auto right, Result& product)
{
    return !__builtin_mul_overflow(left, right, &product);
}

// The two decimal digits of each number below 100, in turn, for writing a whole number two digits at a time.
inline constexpr auto kVxDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t value = 0; value < 100; ++value) {
        pairs[2 * value] = static_cast<char>('0' + value / 10);
        pairs[2 * value + 1] = static_cast<char>('0' + value % 10);
    }
    return pairs;
}();
