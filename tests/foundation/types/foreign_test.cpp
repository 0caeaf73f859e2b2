/*
 * Checks the conversion of values to raw C types and back. A row of the first table is exported,
 * exported again from its own result, and imported from the raw contents; the descriptions pin
 * down what each step yields. The second table lists values that a type refuses, with the error
 * that results.
 */
#include "foundation/foreign.h"
#include "tests/support/sample_values.h"

using namespace sample;

TEST(ForeignValues, ExportAndImportAgain)
{
    // Reals are rounded, not cut off: -41.5 becomes -42. The number 1 is accepted as a bool but
    // counts as false. 3000000000 exceeds 2147483647, the largest signed 32-bit integer, and comes
    // back as a real, hence its decimals.
    const std::tuple<VxTypeInfoRef, VxOwnedValue, const char*, const char*> cases[] = {
        {kVxBoolTypeInfo, VxRetained(kVxTrue), "<foreign true>", "true"},
        {kVxBoolTypeInfo, integer(1), "<foreign false>", "false"},
        {kVxIntTypeInfo, real(-41.5), "<foreign integer -42>", "-42"},
        {kVxUIntTypeInfo, real(3e9), "<foreign unsigned integer 3000000000>", "3000000000.000000"},
        {kVxFloatTypeInfo, real(1.5), "<foreign float 1.5>", "1.500000"},
        {kVxDoubleTypeInfo, integer(2), "<foreign double 2>", "2.000000"},
        {kVxSizeTypeInfo, real(5e9), "<foreign size 5000000000>", "5000000000.000000"},
        {kVxSSizeTypeInfo, integer(-1), "<foreign ssize -1>", "-1"},
    };
    for (const auto& [type, value, exported, imported] : cases) {
        VxOwnedForeignValue foreign, copy;
        ASSERT_TRUE(VxForeignValueExport(type, value, foreign.out()));
        EXPECT_EQ(describe(foreign), exported);
        // A foreign value is itself a valid source for its own type, and the result must be equal
        // and hash alike.
        ASSERT_TRUE(VxForeignValueExport(type, foreign, copy.out()));
        EXPECT_TRUE(VxValueIsEqualTo(foreign, copy) && VxValueHash(foreign) == VxValueHash(copy));
        VxOwnedValue back;
        ASSERT_TRUE(VxForeignTypeInfoImport(type, VxForeignValueGetContentsPtr(foreign), back.out()));
        EXPECT_EQ(describe(back), imported);
    }
}

TEST(ForeignValues, RefuseWhatTheTypeCannotHold)
{
    // The refusal is not symmetric: a number can be exported as a bool, as shown above, but a bool
    // is not taken for a number.
    const std::tuple<VxTypeInfoRef, VxValueRef, const char*> cases[] = {
        {kVxUIntTypeInfo, kVxMinusOne, "uint>' value: cannot store negative value in unsigned integer"},
        {kVxIntTypeInfo, kVxTrue, "int>' value: value is not a number"},
        {kVxPointerTypeInfo, kVxOne, "pointer>' value: type has no conversion"},
    };
    for (const auto& [type, value, message] : cases) {
        VxOwnedForeignValue foreign;
        EXPECT_FALSE(VxForeignValueExport(type, value, foreign.out()));
        EXPECT_EQ(takeError(), std::string("error exporting foreign '<type: __builtin__.") + message);
    }
}
