/*
 * Tests lists of values with random edits beside a std::vector, searches in ranges, stable sorting
 * and mapping. The random test keeps a mutable list and a snapshot, each with its own vector, and
 * reads both back as plain numbers after every step, so an edit that leaks into the snapshot shows
 * at once. The smaller tests compare offsets or described text with fixed results.
 */
#include <random>

#include "tests/support/sample_values.h"

using namespace sample;

namespace {

int32_t numberOf(VxValueRef value)
{
    return VxNumberFetchAsInteger(static_cast<VxNumberRef>(value));
}

// Each element of these lists is itself a list of one number, so that it can be mutable.
std::vector<int32_t> numbersOf(VxProperListRef list)
{
    std::vector<int32_t> numbers;
    for (const VxValueRef element : VxProperListGetElements(list)) {
        const auto box = static_cast<VxProperListRef>(element);
        // A frozen list must hold only frozen elements, while a mutable one may hold either. This
        // shows that a copy also froze the boxes inside it, not just the outer list.
        EXPECT_TRUE(VxProperListIsMutable(list) || !VxProperListIsMutable(box));
        numbers.push_back(numberOf(VxProperListFetchHead(box)));
    }
    return numbers;
}

} // namespace

TEST(ProperLists, ChangeLikeAVectorAndLeaveTheirCopiesFrozen)
{
    std::mt19937 random(1);
    const VxOwnedProperList list = mutableList();
    VxOwnedProperList copy = VxRetained(kVxEmptyProperList);
    std::vector<int32_t> expected, expectedCopy;
    for (int32_t step = 0; step < 4000; ++step) {
        const auto length = uint32_t(expected.size());
        // Front and end are picked more often than other places, since the edge cases lie there;
        // the third place is anywhere from 0 to length, both included.
        const uint32_t places[] = {0, length, uint32_t(random() % (length + 1))};
        const uint32_t index = places[random() % 3];
        // Above 40 elements only removal is chosen, which keeps the list short. Choices 6 and 7,
        // and those whose condition fails, change nothing and just compare again.
        const uint32_t choice = length > 40 ? 0 : random() % 10;
        if (choice == 0) {
            // Up to three elements go: with length 5, index 4 removes only the last one and index
            // 5 none.
            ASSERT_TRUE(VxProperListRemoveElements(list, index, 3));
            expected.erase(expected.begin() + index, expected.begin() + std::min(length, index + 3));
        } else if (choice == 1 && length > 0) {
            VxOwnedValue popped;
            // The index only picks the side here: 0 pops the front, anything else the back.
            ASSERT_TRUE(index == 0 ? VxProperListPopFront(list, popped.out())
                                   : VxProperListPopBack(list, popped.out()));
            expected.erase(index == 0 ? expected.begin() : expected.end() - 1);
        } else if (choice == 2 && length < 8) {
            ASSERT_TRUE(VxProperListInsertList(list, list, index));
            // std::vector::insert must not be given iterators into the vector itself, so the model
            // inserts from a copy, while the list has to cope with being its own source.
            const std::vector<int32_t> same = expected;
            expected.insert(expected.begin() + index, same.begin(), same.end());
        } else if (choice == 3 && index < length) {
            ASSERT_TRUE(VxProperListReplaceElement(list, index, mutableList({step})));
            expected[index] = step;
        } else if (choice == 4 || choice == 5) {
            ASSERT_TRUE(VxProperListCopy(choice == 4 ? list : kVxEmptyProperList, copy.out()));
            expectedCopy = choice == 4 ? expected : std::vector<int32_t>();
        } else if (choice > 7) {
            ASSERT_TRUE(VxProperListInsertElement(list, mutableList({step}), index));
            expected.insert(expected.begin() + index, step);
        }
        ASSERT_EQ(numbersOf(list), expected);
        ASSERT_EQ(numbersOf(copy), expectedCopy);
    }
}

TEST(ProperLists, SearchFromTheStartOfTheRange)
{
    const VxOwnedProperList list = mutableList({1, 2, 9, 1, 2}), needle = mutableList({1, 2});
    uint32_t offset;
    // Offsets count from the start of the range: from 2 on the elements are 9, 1, 2, so the 1 is
    // at offset 1. A real 1 equals an integer 1.
    EXPECT_TRUE(VxProperListFirstIndexOfElement(list, real(1), 2, offset) && offset == 1);
    EXPECT_TRUE(VxProperListLastIndexOfElementInRange(list, integer(2), 1, 3, offset) && offset == 0);
    EXPECT_TRUE(VxProperListFirstOffsetOfList(list, needle, 1, offset) && offset == 2);
    EXPECT_TRUE(VxProperListLastOffsetOfListInRange(list, needle, 0, UINT32_MAX, offset) && offset == 3);
    // The range holds 2, 9, 1, so the pair that starts at index 3 runs past its end and does not
    // count.
    EXPECT_FALSE(VxProperListFirstOffsetOfListInRange(list, needle, 1, 3, offset));
    EXPECT_FALSE(VxProperListFirstOffsetOfList(list, kVxEmptyProperList, 0, offset));
    EXPECT_FALSE(VxProperListFirstIndexOfElement(list, integer(1), 99, offset));
    EXPECT_TRUE(VxProperListBeginsWithList(list, needle) && VxProperListEndsWithList(list, needle));
    EXPECT_FALSE(VxProperListBeginsWithList(needle, list) || VxProperListEndsWithList(needle, list));
}

TEST(ProperLists, SortStablyInBothDirections)
{
    const auto byTens = [](void*, VxValueRef left, VxValueRef right) {
        return numberOf(left) / 10 - numberOf(right) / 10;
    };
    const VxOwnedProperList original = mutableList({21, 11, 22, 31, 12, 23, 13});
    for (const bool descending : {false, true}) {
        VxOwnedProperList list;
        ASSERT_TRUE(VxProperListMutableCopy(original, list.out()));
        ASSERT_TRUE(VxProperListStableSort(list, descending, byTens, nullptr));
        // Equal tens keep their first order when descending too: 21, 22, 23 after 31. Reversing
        // the ascending result would give 23, 22, 21.
        EXPECT_EQ(describe(list), descending ? "[31, 21, 22, 23, 11, 12, 13]" : "[11, 12, 13, 21, 22, 23, 31]");
    }
    EXPECT_EQ(describe(original), "[21, 11, 22, 31, 12, 23, 13]");
}

TEST(ProperLists, MapStopsAtTheFirstFailure)
{
    const auto negate = [](void*, VxValueRef element, VxValueRef& mapped) {
        // take() passes the reference on to the caller; otherwise the temporary would release it
        // at the end of this statement.
        mapped = integer(-numberOf(element)).take();
        return numberOf(element) != 0;
    };
    VxOwnedProperList mapped;
    ASSERT_TRUE(VxProperListMap(mutableList({1, 2}), negate, mapped.out(), nullptr));
    EXPECT_EQ(describe(mapped), "[-1, -2]");
    EXPECT_FALSE(VxProperListMap(mutableList({1, 0, 2}), negate, mapped.out(), nullptr));
}
