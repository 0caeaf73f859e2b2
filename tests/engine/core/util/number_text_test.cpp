/*
 * Checks how numbers are read from text and printed under a number format. Reading is tested by
 * tables that also hold the texts to be refused. Printing is tested first by hand-made examples
 * and then in bulk: whole numbers against VxUtilFormatAnyRealIntoBuffer, and fractions against
 * snprintf. The bulk tests draw their values from generators with fixed seeds, so that a failure
 * comes back on the next run. A format is given as total width, most decimals and fewest decimals,
 * in that order.
 */
#include "engine/core/util/number_text.h"

#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

std::string formatted(double value, VxNumberFormat format)
{
    // The result is copied into a string before this buffer goes out of scope.
    VxNumberBuffer buffer;
    return std::string(VxUtilFormatRealIntoBuffer(buffer, value, format));
}

TEST(NumberText, ScansIntegers)
{
    constexpr VxScanOptions kPlain, kReals{.reals = true}, kOctals{.octals = true}, kListed{',', true};
    // Halves round away from zero, so -2.5 gives -3, and the limit is tested after rounding, which
    // refuses "2147483647.5". Hexadecimal fills all 32 bits, so 0xFFFFFFFF is -1. "09" has no
    // octal reading and falls back to decimal. A fraction of zeros passes even without reals. An
    // empty item before a delimiter is 0, but an empty text fails.
    const struct {
        const char* text;
        VxScanOptions options;
        std::optional<int32_t> value;
        const char* rest = "";
    } cases[] = {
        {" 12 ", kPlain, 12},       {"12 x", kPlain, 12, "x"},  {"+7", kPlain, 7},
        {"0x1F.00", kPlain, 31},    {"0xFFFFFFFF", kPlain, -1}, {"017", kOctals, 15},
        {"09", kOctals, 9},         {"017", kPlain, 17},        {"2.5", kReals, 3},
        {"2.49", kReals, 2},        {"-2.5", kReals, -3},       {".5", kReals, 1},
        {"2.", kPlain, 2},          {"2.0", kPlain, 2},         {"2147483647", kPlain, INT32_MAX},
        {"1 , 2", kListed, 1, "2"}, {"1.5,2", kListed, 2, "2"}, {",2", kListed, 0, "2"},
        {"2.5", kPlain, {}},        {"2147483648", kPlain, {}}, {"2147483647.5", kReals, {}},
        {"0x", kPlain, {}},         {"", kPlain, {}},           {" ", kPlain, {}},
        {"-", kPlain, {}},          {".", kReals, {}},          {"1,2", kPlain, {}},
        {"1e3", kReals, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // The scan moves this span forward, past the number, the spaces and one delimiter, so what
        // is left can be compared with rest.
        VxTextSpan text = row.text;
        int32_t value;
        ASSERT_EQ(VxUtilScanInteger(text, row.options, value), row.value.has_value());
        // A refused text leaves nothing to compare, and value may not have been set.
        if (row.value) {
            EXPECT_EQ(value, *row.value);
            EXPECT_EQ(text, row.rest);
        }
    }

    // The span ends before the 9. A scan that read on would round to 3 instead of stopping at
    // "2.".
    VxTextSpan cutShort("2.9", 2);
    int32_t value;
    ASSERT_TRUE(VxUtilScanInteger(cutShort, kReals, value));
    EXPECT_EQ(value, 2);
}

TEST(NumberText, ReadsReals)
{
    // Too large a number is read as infinity and is not a failure, but anything left over after
    // the number is. The last text is long enough to show that its end is looked at too and not
    // cut off.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {" 1.5 ", 1.5},
        {"+1.5", 1.5},
        {"1e3", 1000},
        {"0x1.8", 1.5},
        {"1e999", HUGE_VAL},
        {"-inf", -HUGE_VAL},
        {"4294967296", 4294967296.0},
        {"", {}},
        {"1.5x", {}},
        {"12 3", {}},
        {"1-2", {}},
        {"0xg", {}},
        {"0." + std::string(400, '1') + "x", {}},
    };
    for (const auto& [text, expected] : cases) {
        double value;
        // The value is read only after the call has succeeded; otherwise the empty optional stands
        // for the failure.
        EXPECT_EQ(VxUtilTextSpanToDouble(text, value) ? std::optional(value) : std::nullopt, expected) << text;
    }
}

TEST(NumberText, ReadsPointsAndRectangles)
{
    VxPoint point;
    ASSERT_TRUE(VxUtilStringToPoint(VxSTR("70000 , -20.6"), point));
    // Coordinates keep their low 16 bits: 70000 - 65536 is 4464. They are rounded, so -20.6
    // becomes -21. The quad below keeps 70000 whole.
    EXPECT_EQ(point, (VxPoint{4464, -21}));
    for (const char* text : {"10,20,", "10,", "10", "a,b"})
        EXPECT_FALSE(VxUtilStringToPoint(VxStringFromNative(text), point)) << text;

    std::array<int32_t, 4> quad;
    ASSERT_TRUE(VxUtilStringToQuad(VxSTR("1,2,3,70000"), quad));
    EXPECT_EQ(quad, (std::array{1, 2, 3, 70000}));
    EXPECT_FALSE(VxUtilStringToQuad(VxSTR("1,2,3"), quad));
}

TEST(NumberText, PrintsRealsByTheFormat)
{
    // The width counts the minus and the decimals, and zeros fill it before surplus decimals are
    // cut: 1.5 under {6, 4, 2} is "1.5000" and then "1.50". A minimum above the maximum gives way
    // to it. -0.0 under width 4 is "-000" and loses its minus, which leaves three zeros. Infinity
    // is padded with spaces to the default width of 8.
    const std::tuple<double, VxNumberFormat, const char*> cases[] = {
        {3.5, {}, "3.5"},
        {300, {}, "300"},
        {-0.0000001, {}, "0"},
        {-0.0, {}, "0"},
        {-2.25, {}, "-2.25"},
        {2.0 / 3, {}, "0.666667"},
        {1e20, {}, "100000000000000000000"},
        {0.1, {5, 2, 2}, "00.10"},
        {7, {3, 0, 0}, "007"},
        {-7, {3, 0, 0}, "-07"},
        {100, {1, 0, 0}, "100"},
        {2.5, {1, 0, 0}, "2"},
        {1.5, {6, 4, 2}, "1.50"},
        {7, {5, 2, 2}, "07.00"},
        {-7, {6, 3, 1}, "-7.0"},
        {-3, {1, 4, 6}, "-3.0000"},
        {-0.0, {4, 0, 0}, "000"},
        {12345, {}, "12345"},
        {-1e-16, {20, 18, 0}, "0"},
        {-NAN, {0, 6, 0}, "nan"},
        {-HUGE_VAL, {}, "    -inf"},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(formatted(value, format), text);

    // One minus, the 309 digits of 1e308, the point and the decimals. That is already longer than
    // the width, so no zeros are added, and the buffer must have room for all of it.
    EXPECT_EQ(formatted(-1e308, {UINT16_MAX, UINT16_MAX, UINT16_MAX}).size(), 1 + 309 + 1 + size_t{UINT16_MAX});
}

// Whole numbers under the usual formats are written inline; they must read exactly as the general printing has them,
// under every format, near the limits of 64 bits and of exact doubles too.
TEST(NumberText, PrintsWholeNumbersInlineAsInGeneral)
{
    std::vector<double> values = {0,
                                  -0.0,
                                  1,
                                  -1,
                                  9,
                                  10,
                                  99,
                                  100,
                                  1e15,
                                  1e16,
                                  1e17,
                                  999999999999999872.0,
                                  1e18,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  -9007199254740992.0,
                                  4294967296.0};
    std::mt19937_64 random(53);
    for (int count = 0; count < 20000; ++count) {
        // The number of digits is drawn first, so that short numbers come up as often as long
        // ones. The largest limit, 10^18, still fits 64 bits.
        const int digits = std::uniform_int_distribution<int>(0, 18)(random);
        const auto limit = static_cast<int64_t>(std::pow(10.0, digits));
        const auto whole = std::uniform_int_distribution<int64_t>(-limit, limit)(random);
        values.push_back(static_cast<double>(whole));
    }
    // A power of 1 stands for steps of three, since multiplying by 1 would never end the loop. The
    // neighbours on both sides catch the change of length, as from 999 to 1000.
    for (const double power : {1.0, 10.0, 2.0})
        for (double value = 1; value < 2e18; value *= power == 1.0 ? 3 : power)
            for (const double near : {value - 1, value, value + 1})
                values.push_back(near), values.push_back(-near);
    for (const char* pattern : {"0.######", "0", "0.", "#", "00", "0.00", "#.##", "0.###", "00.##", "000.0#", "0.#"}) {
        const VxNumberFormat format = VxUtilNumberFormatParse(VxStringFromNative(pattern));
        for (const double value : values) {
            VxNumberBuffer general;
            EXPECT_EQ(formatted(value, format), std::string(VxUtilFormatAnyRealIntoBuffer(general, value, format)))
                << value << " " << pattern;
        }
    }
}

// Fractions are printed without the C library; every digit and every rounding, ties to even included, must be its.
TEST(NumberText, PrintsFractionsAsTheCLibraryDoes)
{
    const auto printed = [](double value, int decimals) {
        char text[512];
        std::snprintf(text, sizeof text, "%0*.*f", 1, decimals, value);
        return std::string(text);
    };
    // The most and the fewest decimals are the same, so no zeros are cut and the text can be
    // compared with that of printf.
    const auto format = [](int decimals) {
        const auto places = static_cast<uint16_t>(decimals);
        return VxNumberFormat{1, places, places};
    };
    std::vector<double> values = {0.5,     1.5,          2.5,     0.125,     0.375,     2.675,  0.9999999,
                                  9.5,     1e-7,         4.35e-6, 1e-20,     123456.75, 0.1,    0.3,
                                  1.0 / 3, 8.0e15 + 0.5, 1.1e17,  0.0000005, 0.000001,  2.5e-7, 3.5e-1};
    std::mt19937_64 random(26);
    for (int count = 0; count < 4000; ++count) {
        const double mantissa = std::uniform_real_distribution<double>(1, 10)(random);
        values.push_back(mantissa * std::pow(10.0, std::uniform_int_distribution<int>(-22, 17)(random)));
        // Fractions over 1024 are exact in binary, so they often give true ties: 1/1024 is
        // 0.0009765625, and nine decimals must round it to the even 0.000976562.
        values.push_back(std::uniform_int_distribution<int>(0, 1 << 20)(random) / 1024.0);
    }
    for (const double value : values) {
        for (int decimals = 0; decimals <= 21; ++decimals) {
            EXPECT_EQ(formatted(value, format(decimals)), printed(value, decimals)) << value << " " << decimals;
            // Below zero by no more than rounding noise is zero; otherwise the minus goes only before a digit.
            const std::string negative = printed(-value, decimals);
            // -1e-20 prints as zero even with 21 decimals, though 1e-20 shows its digits. -1e-7 is
            // no noise, but six decimals leave only zeros, so its minus goes too.
            const bool isNoise = value <= 10 * DBL_EPSILON;
            const bool showsMinus = !isNoise && negative.find_first_of("123456789") != negative.npos;
            EXPECT_EQ(formatted(-value, format(decimals)),
                      showsMinus ? negative : printed(isNoise ? 0.0 : value, decimals));
        }
    }
}

TEST(NumberText, ReadsAndWritesPatterns)
{
    // The width is the length of the pattern as it is written back. A "#" before the point counts
    // as a digit place, and a point without decimals is dropped. In ".0#0" the 0 after the "#" is
    // not counted, and the missing leading digit is, which gives the width of "0.0#".
    const std::tuple<const char*, VxNumberFormat, const char*> cases[] = {
        {"0.######", {}, "0.######"}, {"00.00", {5, 2, 2}, "00.00"}, {"00", {2, 0, 0}, "00"},
        {"#.##", {4, 2, 0}, "0.##"},  {"0.", {1, 0, 0}, "0"},        {".0#0", {4, 2, 1}, "0.0#"},
    };
    for (const auto& [pattern, format, written] : cases) {
        EXPECT_EQ(VxUtilNumberFormatParse(VxStringFromNative(pattern)), format) << pattern;
        VxOwnedString text;
        ASSERT_TRUE(VxUtilNumberFormatToString(format, text));
        EXPECT_EQ(VxStringConvertToNative(text), written);
    }
}

} // namespace
