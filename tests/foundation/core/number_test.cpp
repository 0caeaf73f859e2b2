/*
 * Pins down how numbers convert, compare and parse. A number holds either a 32-bit integer or a
 * double, and the tests cover the places where the two meet: rounding, equality with matching
 * hashes, and text too large for an integer.
 */
#include <cmath>

#include "tests/support/sample_values.h"

using namespace sample;

TEST(Numbers, RoundWhenFetchedAsIntegers)
{
    // Halves round away from zero. Out of range, the signed result is INT32_MIN, while the
    // unsigned one is 0 for -2.5 but keeps the low 32 bits of 2^32 + 5, giving 5.
    const std::tuple<double, int32_t, uint32_t> cases[] = {
        {2.5, 3, 3},         {-2.5, -3, 0}, {2.4, 2, 2}, {3e9, INT32_MIN, 3'000'000'000}, {0x1p32 + 5, INT32_MIN, 5},
        {NAN, INT32_MIN, 0},
    };
    for (const auto& [value, asSigned, asUnsigned] : cases) {
        EXPECT_EQ(VxNumberFetchAsInteger(real(value)), asSigned) << value;
        EXPECT_EQ(VxNumberFetchAsUnsignedInteger(real(value)), asUnsigned) << value;
    }
}

TEST(Numbers, AreEqualByValueAndNaNEqualsNoOther)
{
    EXPECT_TRUE(VxValueIsEqualTo(integer(-2), real(-2)));
    // Equal values must hash alike, or a table would miss a key stored as the other kind.
    EXPECT_EQ(VxValueHash(integer(-2)), VxValueHash(real(-2)));
    EXPECT_FALSE(VxValueIsEqualTo(integer(3), real(3.5)));
    EXPECT_FALSE(VxValueIsEqualTo(real(NAN), integer(1)));
}

TEST(Numbers, ParseAsIntegersWhereTheyFit)
{
    // A leading zero does not mean octal. Decimal text past INT32_MAX turns into a double, but
    // hexadecimal text of more than 32 bits is refused. White space may lead but not trail.
    const std::pair<const char*, const char*> cases[] = {
        {"0x1F", "31"},
        {" 7", "7"},
        {"-5", "-5"},
        {"010", "10"},
        {"1e3", "1000.000000"},
        {"2147483648", "2147483648.000000"},
        {"4294967296", "4294967296.000000"},
        {"0x100000000", "(none)"},
        {"0x", "(none)"},
        {"0xG", "(none)"},
        {"7 ", "(none)"},
        {"1e999", "(none)"},
        {"1\u4E2D", "(none)"},
    };
    // Clears what earlier code may have left, so that the check after the loop shows that a
    // refused text raises no error.
    VxErrorDiscard();
    for (const auto& [text, expected] : cases) {
        VxOwnedNumber number;
        EXPECT_EQ(VxNumberParse(VxStringFromUTF8(text), number.out()) ? describe(number) : "(none)", expected) << text;
    }
    EXPECT_FALSE(VxErrorIsPending());
}

TEST(Numbers, ParseFromPartOfAText)
{
    // The second text cannot be stored in single bytes, yet its offsets are the same. The partial
    // parse starts at the 3, stops before the "a" and reports three units consumed; a start past
    // the end fails.
    for (const char* text : {"x12345abc", "\u4E2D12345abc"}) {
        VxOwnedNumber number;
        ASSERT_TRUE(VxNumberParseOffset(VxStringFromUTF8(text), 1, 2, number.out()));
        EXPECT_EQ(describe(number), "12");
        uint32_t consumed;
        ASSERT_TRUE(VxNumberParseOffsetPartial(VxStringFromUTF8(text), 3, consumed, number.out()));
        EXPECT_EQ(describe(number), "345");
        EXPECT_EQ(consumed, 3u);
        EXPECT_FALSE(VxNumberParseOffsetPartial(VxStringFromUTF8(text), 99, consumed, number.out()));
    }
}
