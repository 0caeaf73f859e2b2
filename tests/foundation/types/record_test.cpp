/*
 * Checks records, which hold one value for each named and typed field of their type. The fixture
 * builds a base type with two numbers, then a type derived from it that adds a string, then a
 * record of the derived type, in this order because each step needs the one before. The tests
 * copy, change, convert and encode that record and compare the outcome field by field.
 */
#include "foundation/record.h"
#include "tests/support/sample_values.h"

using namespace sample;

namespace {

class Records : public testing::Test {
protected:
    void SetUp() override
    {
        // Drops an error left by an earlier test, which would upset the checks for pending errors.
        VxErrorDiscard();
        // The empty last entry ends the list, since the type is created with a count of -1. The
        // single label below is passed with its count instead.
        const VxRecordTypeFieldInfo pointFields[] = {
            {VxNAME("x"), kVxNumberTypeInfo}, {VxNAME("y"), kVxNumberTypeInfo}, {}};
        const VxRecordTypeFieldInfo label{VxNAME("label"), kVxStringTypeInfo};
        ASSERT_TRUE(VxRecordTypeInfoCreate(pointFields, -1, kVxNullTypeInfo, pointType.out()));
        ASSERT_TRUE(VxRecordTypeInfoCreate(&label, 1, pointType, placeType.out()));
        // Values follow the order of the fields, those of the base first: x, y, then label.
        const VxValueRef values[] = {kVxZero, kVxOne, VxSTR("home")};
        ASSERT_TRUE(VxRecordCreate(placeType, values, 3, place.out()));
    }

    static std::string fieldsOf(VxRecordRef record)
    {
        std::string text;
        VxNameRef field;
        VxValueRef value;
        // The call advances the cursor itself and returns false after the last field, so the loop
        // has no step of its own.
        for (uint32_t cursor = 0; VxRecordIterate(record, cursor, field, value);)
            text += describe(field) + "=" + describe(value) + " ";
        return text;
    }

    VxOwnedTypeInfo pointType, placeType;
    VxOwnedRecord place;
};

} // namespace

TEST_F(Records, CheckTheirValues)
{
    const VxValueRef values[] = {kVxZero, kVxOne, kVxOne};
    VxOwnedRecord record;
    // Two values are too few for three fields; three are enough, but the last is a number where
    // label needs a string.
    for (const uint32_t count : {2, 3}) {
        EXPECT_FALSE(VxRecordCreate(placeType, values, count, record.out()));
        EXPECT_EQ(takeError(), "");
    }
    ASSERT_TRUE(VxRecordMutableCopy(place, record.out()));
    EXPECT_FALSE(VxRecordStoreValue(record, VxNAME("label"), kVxOne));
    EXPECT_EQ(takeError(), "");
    // An unknown field is refused without a pending error, unlike a thrown failure; both halves
    // must be false for this to pass.
    EXPECT_FALSE(VxRecordStoreValue(record, VxNAME("z"), kVxOne) || VxErrorIsPending());
    // Field names match regardless of case, so "Y" changes y.
    ASSERT_TRUE(VxRecordStoreValue(record, VxNAME("Y"), kVxMinusOne));
    EXPECT_EQ(fieldsOf(record), "x=0 y=-1 label=\"home\" ");
    EXPECT_FALSE(VxValueIsEqualTo(record, place));
}

TEST_F(Records, ConvertBetweenBaseAndDerivedTypes)
{
    EXPECT_TRUE(VxRecordTypeInfoIsDerivedFrom(placeType, pointType));
    EXPECT_FALSE(VxRecordTypeInfoIsDerivedFrom(pointType, placeType));
    VxOwnedRecord point, again;
    ASSERT_TRUE(VxRecordCopyAsBaseType(place, pointType, point.out()));
    EXPECT_EQ(fieldsOf(point), "x=0 y=1 ");
    // Consumes the reference given up by take(). The base record has no label to offer, so the new
    // field starts as null.
    ASSERT_TRUE(VxRecordCopyAsDerivedTypeAndRelease(point.take(), placeType, again.out()));
    EXPECT_EQ(fieldsOf(again), "x=0 y=1 label=<null> ");
}

TEST_F(Records, RoundTripThroughArrays)
{
    VxOwnedArray array, lacking;
    VxOwnedRecord decoded;
    ASSERT_TRUE(VxRecordEncodeAsArray(place, array.out()) && VxRecordDecodeFromArray(array, placeType, decoded.out()));
    EXPECT_TRUE(VxValueIsEqualTo(decoded, place));
    EXPECT_EQ(VxValueHash(decoded), VxValueHash(place));
    // Without y the array no longer covers the type's fields, so decoding fails, again with no
    // error pending.
    ASSERT_TRUE(VxArrayMutableCopy(array, lacking.out()) && VxArrayRemoveValue(lacking, false, VxNAME("y")));
    EXPECT_FALSE(VxRecordDecodeFromArray(lacking, placeType, decoded.out()) || VxErrorIsPending());
}
