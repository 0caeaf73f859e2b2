/*
 * Builds a string list from elements of several kinds and checks the joined text, including empty
 * elements, a copy and a list appended to itself.
 */
#include "tests/support/sample_values.h"

using namespace sample;

TEST(StringLists, JoinTheTextOfEveryKindOfElement)
{
    VxOwnedList list, copy;
    ASSERT_TRUE(VxListCreateMutable(',', list.out()));
    ASSERT_TRUE(VxListAppend(list, kVxEmptyString));
    EXPECT_FALSE(VxListIsEmpty(list));
    ASSERT_TRUE(VxListAppend(list, kVxTrue) && VxListAppend(list, VxNAME("name")) && VxListAppend(list, integer(4)) &&
                VxListAppend(list, kVxEmptyList) && VxListAppendSubstring(list, VxSTR("wxyz"), {1, 2}));
    ASSERT_TRUE(VxListCopy(list, copy.out()));
    // The copy was taken before this, so it gains only "5!"; the list gains its own text as it
    // stood, after one separator.
    ASSERT_TRUE(VxListAppendFormat(copy, "%d%@", 5, VxSTR("!")) && VxListAppend(list, list));
    EXPECT_EQ(describe(copy), "\",true,name,4,,xy,5!\"");
    EXPECT_EQ(describe(list), "\",true,name,4,,xy,,true,name,4,,xy\"");
}
