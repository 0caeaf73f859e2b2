/*
 * Checks sets of indices: combining sets of different sizes in both orders, containment, and
 * equality and hash after an index was removed.
 */
#include "foundation/set.h"
#include "tests/support/sample_values.h"

using namespace sample;

namespace {

VxOwnedSet setOf(std::initializer_list<uint32_t> members)
{
    VxOwnedSet set;
    EXPECT_TRUE(VxSetCreateWithIndices(members.begin(), uint32_t(members.size()), set.out()));
    return set;
}

} // namespace

TEST(Sets, CombineWhateverTheirSizes)
{
    // The repeated 0 counts once. 31 and 32 lie on either side of a multiple of 32, and 100 lies
    // far beyond the highest index of the first set.
    const VxOwnedSet small = setOf({0, 31, 0}), large = setOf({31, 32, 100});
    const std::tuple<VxSetRef, bool (*)(VxSetRef, VxSetRef), VxSetRef, const char*> cases[] = {
        {small, VxSetUnion, large, "{0,31,32,100}"}, {small, VxSetIntersect, large, "{31}"},
        {large, VxSetIntersect, small, "{31}"},      {small, VxSetDifference, large, "{0}"},
        {large, VxSetDifference, small, "{32,100}"},
    };
    for (const auto& [left, combine, right, expected] : cases) {
        // Combining changes the left set in place, so this one refuses; the mutable copy below
        // takes the result.
        EXPECT_FALSE(combine(left, right));
        VxOwnedSet result;
        ASSERT_TRUE(VxSetMutableCopy(left, result.out()) && combine(result, right));
        EXPECT_EQ(describe(result), expected);
    }
    EXPECT_TRUE(VxSetIntersects(small, large) && VxSetContains(large, setOf({100})));
    EXPECT_FALSE(VxSetContains(small, large) || VxSetIntersects(small, setOf({32})));
}

TEST(Sets, EmptyLimbsDoNotCount)
{
    VxOwnedSet set;
    ASSERT_TRUE(VxSetCreateMutable(set.out()) && VxSetIncludeIndex(set, 100) && VxSetExcludeIndex(set, 100));
    EXPECT_TRUE(VxSetIsEmpty(set) && VxValueIsEqualTo(set, kVxEmptySet));
    ASSERT_TRUE(VxSetIncludeIndex(set, 3));
    // Including and excluding 100 must leave no trace in the hash, since equal sets have to hash
    // alike.
    EXPECT_EQ(VxValueHash(set), VxValueHash(setOf({3})));
}
