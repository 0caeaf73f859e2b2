/*
 * Holds the engine's own number formatting against snprintf, which serves as the model for the
 * result. The writers return a view of the text they made, or an empty view for a conversion they
 * decline, and the comparisons pass over those. One helper supplies flags, widths and precisions
 * both as a structure and as the matching format string, so that both sides get the same request.
 * Further tests go through the rounding of few decimals with generated values and name conversions
 * that must be declined.
 */
#include "engine/exec/strings/c_conversions.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every combination of the flags, with widths and precisions around the lengths the numbers print at.
std::vector<std::pair<VxCConversion, std::string>> conversions()
{
    // This gives 32 * 5 * 7 = 1120 conversions. One with left and alternate set, width 5 and
    // precision 3 is paired with "%-#5.3", to which the caller adds the letter.
    std::vector<std::pair<VxCConversion, std::string>> all;
    for (int flags = 0; flags < 32; ++flags) {
        for (const int64_t width : {0, 1, 5, 12, 30}) {
            for (const int64_t precision : {-1, 0, 1, 3, 8, 17, 40}) {
                VxCConversion conversion{(flags & 1) != 0, (flags & 2) != 0,  (flags & 4) != 0,
                                         (flags & 8) != 0, (flags & 16) != 0, width,
                                         precision};
                std::string written = "%";
                for (const auto& [on, flag] : {std::pair{conversion.left, '-'},
                                               {conversion.plus, '+'},
                                               {conversion.space, ' '},
                                               {conversion.alternate, '#'},
                                               {conversion.zeros, '0'}})
                    written += on ? std::string(1, flag) : "";
                // A width of 0 is left out, because a 0 in that place would be read as the zero
                // flag.
                written += width > 0 ? std::to_string(width) : "";
                // A precision of -1 stands for none given. That differs from 0, which is written
                // as ".0": with it, the integer 0 prints no digits at all.
                written += precision >= 0 ? "." + std::to_string(precision) : "";
                all.emplace_back(conversion, written);
            }
        }
    }
    return all;
}

TEST(CConversions, IntegersAreWrittenAsTheCLibraryWritesThem)
{
    // Besides the limits of the type, the values lie around the edges of a short. With "h" only
    // the low 16 bits count, so 65537 prints as 1, 65535 as -1 under "d", and -65536 as 0.
    const int32_t values[] = {0,
                              1,
                              7,
                              8,
                              9,
                              10,
                              255,
                              4096,
                              65535,
                              65537,
                              -1,
                              -8,
                              -255,
                              -65536,
                              123456789,
                              std::numeric_limits<int32_t>::max(),
                              std::numeric_limits<int32_t>::min()};
    // Declined conversions are skipped, so without this count a writer that declined everything
    // would pass.
    size_t written_ours = 0;
    for (const auto& [conversion, specifier] : conversions()) {
        for (const char letter : {'d', 'i', 'o', 'u', 'x', 'X'}) {
            for (const bool isShort : {false, true}) {
                const std::string format = specifier + (isShort ? "h" : "") + letter;
                for (const int32_t value : values) {
                    VxCConversionText text;
                    const std::string_view ours = VxStringsWriteCInteger(text, conversion, letter, value, isShort);
                    if (ours.empty())
                        continue;
                    ++written_ours;
                    // The longest output has 40 digits from the precision plus a sign or prefix,
                    // so it fits easily.
                    char expected[256];
                    std::snprintf(expected, sizeof expected, format.c_str(), value);
                    ASSERT_EQ(ours, expected) << format << " of " << value;
                }
            }
        }
    }
    EXPECT_GT(written_ours, 100'000u); // Only "#" on decimals is left to the C library.
}

TEST(CConversions, RealsAreWrittenAsTheCLibraryWritesThem)
{
    // The zeros differ only in sign. 0.5 and 2.5 are exact halves at no decimals, where the even
    // neighbour wins: "0" and "2". 9.9999995, 99.995 and 999999.5 can carry into a further digit
    // when rounded, which in "e" and "g" also moves the exponent. The extremes are the smallest
    // subnormal, the smallest normal and the largest finite double.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.5,
                             2.5,
                             0.125,
                             1.0 / 3,
                             -2.0 / 3,
                             3.14159265358979,
                             1e-5,
                             1.5e-7,
                             9.9999995,
                             0.000123456,
                             123456.789,
                             1e15,
                             1e17,
                             1e21,
                             -1e100,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             999999.5,
                             0.05,
                             0.15,
                             0.25,
                             99.995};
    size_t written_ours = 0;
    for (const auto& [conversion, specifier] : conversions()) {
        for (const char letter : {'e', 'E', 'f', 'g', 'G'}) {
            const std::string format = specifier + letter;
            for (const double value : values) {
                VxCConversionText text;
                const std::string_view ours = VxStringsWriteCReal(text, conversion, letter, value);
                if (ours.empty())
                    continue;
                ++written_ours;
                // The largest double has 309 digits before the point. With a sign, the point and
                // 40 decimals that makes 351 characters.
                char expected[512];
                std::snprintf(expected, sizeof expected, format.c_str(), value);
                ASSERT_EQ(ours, expected) << format << " of " << value;
            }
        }
    }
    // There are 1120 * 5 * 27 = 151,200 cases, so at least about a third must be written by the
    // engine itself.
    EXPECT_GT(written_ours, 50'000u);
}

// Fixed conversions of few decimals are worked out in whole numbers: every rounding, exact halves among them, and
// every size up to where the digits no longer fit must come out as the C library writes them.
TEST(CConversions, FewDecimalsAreRoundedAsTheCLibraryRoundsThem)
{
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::vector<double> values;
    for (int count = 0; count < 20000; ++count) {
        const double whole = static_cast<double>(random() % 2000000) - 1000000;
        values.push_back(whole / static_cast<double>(1 + random() % 1000));
        // Division by 1024 is exact in binary. For example 128 / 1024 is 0.125, a true half at two
        // decimals, which goes to the even "0.12".
        values.push_back(whole / 1024 + static_cast<double>(random() % 4) / 8); // Exact halves of the last decimals.
        // The shift leaves 53 bits, as many as a double holds exactly. Scaling by 2^-120 to 2^39
        // then spreads the values from almost nothing to just under 2^92, well beyond a 64-bit
        // integer.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 160) - 120));
    }
    // Some of these only look like halves: 2.675 is stored slightly below that, so two decimals
    // give "2.67". 1.8446744073709552e19 is 2^64. The negated 1e-30 rounds to zero but keeps its
    // minus sign.
    for (const double value : {0.005, 0.015, 0.025, 2.675, 1.005, 1e18, 1.8446744073709552e19, 9.2e18, 1e-30}) {
        values.push_back(value);
        values.push_back(-value);
    }
    for (const double value : values) {
        for (int precision = 0; precision <= 9; ++precision) {
            VxCConversionText text;
            const std::string_view ours = VxStringsWriteCReal(text, {.precision = precision}, 'f', value);
            if (ours.empty())
                continue;
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", precision, value);
            ASSERT_EQ(ours, expected) << precision << " decimals of " << value;
        }
    }
}

TEST(CConversions, WhatCannotBeWrittenIsLeftToTheCLibrary)
{
    // An empty view is how the writers decline, and a caller must then format the number by other
    // means. The same text can be reused from call to call.
    VxCConversionText text;
    EXPECT_TRUE(VxStringsWriteCReal(text, {}, 'f', INFINITY).empty());
    EXPECT_TRUE(VxStringsWriteCReal(text, {}, 'f', NAN).empty());
    EXPECT_TRUE(VxStringsWriteCReal(text, {}, 'f', 1e300).empty()); // Longer than the room.
    EXPECT_TRUE(VxStringsWriteCReal(text, {.alternate = true}, 'g', 1.5).empty());
    EXPECT_TRUE(VxStringsWriteCInteger(text, {.alternate = true}, 'd', 5, false).empty());
    EXPECT_TRUE(VxStringsWriteCInteger(text, {.width = 200}, 'x', 5, false).empty());
    EXPECT_TRUE(VxStringsWriteCInteger(text, {.precision = 200}, 'x', 5, false).empty());
}

} // namespace
