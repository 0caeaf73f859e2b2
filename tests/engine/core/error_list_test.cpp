#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/error_list.h"
#include "foundation/number.h"
#include "foundation/string.h"

namespace {

std::string textOf(const VxErrorList& errors)
{
    return VxStringConvertToUTF8(errors.copyAsString());
}

TEST(ErrorList, WritesOneLineForEachError)
{
    VxOwnedNumber third;
    ASSERT_TRUE(VxNumberCreateWithReal(1.0 / 3, third.out()));
    VxErrorList errors;
    errors.add(VxExecError{1}, 0, 9);
    errors.addWithCString(VxExecError{219}, 3, 5, "first\nsecond");
    errors.addWithValue(VxExecError{2}, 4, 2, kVxEmptyString);
    // Lines are kept in 16 bits: 65537 comes out as 1.
    errors.addWithValue(VxExecError{3}, 65537, 2, third);
    errors.addWithUInt(VxExecError{4}, 6, 1, 4000000000);
    EXPECT_EQ(textOf(errors), "1,0,9\n219,3,5,first\n2,4,2\n3,1,2,0.333333\n4,6,1,4000000000");
    EXPECT_EQ(errors.getFirstPosition().line, 3u);
    EXPECT_EQ(errors.getFirstPosition().column, 5u);
}

TEST(ErrorList, StopsGrowingButStillNotesTheFirstPosition)
{
    VxErrorList errors;
    for (int count = 0; count < 2000; ++count)
        errors.add(VxExecError{1}, 0, 0);
    errors.add(VxExecError{2}, 7, 1);
    // 1024 line breaks mean 1025 entries out of the 2001 added.
    EXPECT_EQ(std::ranges::count(textOf(errors), '\n'), 1024);
    EXPECT_EQ(errors.getFirstPosition().line, 7u);
}

TEST(ErrorList, TakesNothingWhileLockedOrFrozen)
{
    VxErrorList errors;
    {
        const VxErrorLock lock;
        errors.add(VxExecError{1}, 1, 1);
    }
    // Text set with true freezes the list until clear().
    errors.setText(VxSTR("thrown"), true);
    errors.add(VxExecError{2}, 2, 2);
    EXPECT_EQ(textOf(errors), "thrown");
    EXPECT_EQ(errors.getFirstPosition().line, 0u);
    errors.clear();
    errors.add(VxExecError{3}, 3, 3);
    EXPECT_EQ(textOf(errors), "3,3,3");
}

} // namespace
