/*
 * Covers what values of every type share, which is interning, copying, comparing, describing and
 * hashing, together with the memory and hash functions beneath them. Ownership runs through the
 * tests: owners release what they hold, and the functions that end in AndRelease use up the
 * reference they are given, so a test passes them a taken or raw reference and does not release it
 * again.
 */
#include <array>
#include <cmath>

#include "foundation/hash.h"
#include "foundation/memory.h"
#include "tests/support/sample_values.h"

using namespace sample;

// The builder is mutable, so interning it yields a separate instance, which a later append to the
// builder leaves as it was. The second call brings an equal string and gets the first instance
// back.
TEST(Values, InterningSharesOneImmutableInstanceWhileItLives)
{
    const VxOwnedString builder = mutableString("interned for a while");
    VxOwnedValue first, second;
    ASSERT_TRUE(VxValueInter(builder, first.out()));
    ASSERT_TRUE(VxValueInterAndRelease(VxStringFromUTF8("interned for a while").take(), second.out()));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_FALSE(VxValueIsUnique(builder));
    EXPECT_TRUE(VxValueIsEqualTo(builder, first));

    ASSERT_TRUE(VxStringAppendNative(builder, "!"));
    EXPECT_EQ(describe(first), "\"interned for a while\"");

    // With both references gone no interned instance is left, so the next equal string becomes the
    // shared instance itself rather than being swapped for an older one.
    first.reset();
    second.reset();
    const VxOwnedString later = VxStringFromUTF8("interned for a while");
    ASSERT_TRUE(VxValueInter(later, first.out()));
    EXPECT_EQ(first.get(), later.get());
}

TEST(Values, AnInternedValueIsNeverMadeMutableInPlace)
{
    // The test holds the list through this one raw reference and hands it on to the mutable copy.
    // Changing the list in place would alter an instance that others find by its content, so the
    // copy must come back no longer unique.
    VxValueRef unique;
    ASSERT_TRUE(VxValueInterAndRelease(mutableList({7, 8, 9}).take(), unique));
    VxOwnedProperList changed;
    ASSERT_TRUE(VxProperListMutableCopyAndRelease(static_cast<VxProperListRef>(unique), changed.out()));
    EXPECT_FALSE(VxValueIsUnique(changed));
    ASSERT_TRUE(VxProperListRemoveElement(changed, 0));
    EXPECT_EQ(describe(changed), "[8, 9]");
}

TEST(Values, DescribeThemselves)
{
    const VxOwnedArray array = mutableArray();
    ASSERT_TRUE(VxArrayStoreValue(array, false, VxNAME("key"), mutableList({1, 2})));
    // Minus NaN prints without its sign, and the empty list is described as an empty string while
    // the empty proper list shows its brackets.
    const std::pair<VxOwnedValue, const char*> cases[] = {
        {VxRetained(kVxNull), "<null>"},
        {VxRetained(kVxFalse), "false"},
        {integer(-3), "-3"},
        {real(1.5), "1.500000"},
        {real(-NAN), "nan"},
        {name("Name"), "Name"},
        {VxRetained(kVxEmptyData), "<data: 0 B>"},
        {VxRetained(kVxEmptyArray), "{}"},
        {VxRetained(kVxEmptyList), "\"\""},
        {VxRetained(kVxEmptyProperList), "[]"},
        {VxRetained(kVxStringTypeInfo), "<type: norvane.lang.string>"},
        {array, "{key: [1, 2]}"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(describe(value), text);
}

TEST(Values, NestToAnyDepthWithoutExhaustingTheStack)
{
    // Each level puts the value in an array and the array in a list, so 50,000 levels make 100,000
    // nested containers. One call per level while copying, comparing, describing or releasing
    // could overrun the stack.
    const auto nest = [](int32_t innermost) {
        VxOwnedValue value = integer(innermost);
        for (int level = 0; level < 50'000; ++level) {
            const VxOwnedArray array = mutableArray();
            const VxOwnedProperList list = mutableList();
            EXPECT_TRUE(VxArrayStoreValueAtIndex(array, 1, value) && VxProperListPushElementOntoBack(list, array));
            value = list;
        }
        return value;
    };
    VxOwnedValue frozen;
    ASSERT_TRUE(VxValueCopy(nest(1), frozen.out()));
    EXPECT_TRUE(VxValueIsEqualTo(frozen, nest(1)));
    // The two differ only in the innermost integer, so the comparison has to reach the bottom to
    // tell them apart.
    EXPECT_FALSE(VxValueIsEqualTo(frozen, nest(2)));
    EXPECT_NE(describe(frozen).find("..."), std::string::npos);

    // Goes down through the copy, list to array to list, until it meets the integer. The
    // references are borrowed from the frozen value, which stays alive throughout, and no array on
    // the way may have stayed mutable.
    for (VxValueRef value = frozen; VxValueGetTypeCode(value) == VxValueTypeCode::ProperList;) {
        const auto array = static_cast<VxArrayRef>(VxProperListFetchHead(static_cast<VxProperListRef>(value)));
        ASSERT_FALSE(VxArrayIsMutable(array));
        ASSERT_TRUE(VxArrayFetchValueAtIndex(array, 1, value));
    }
}

TEST(Hashes, HaveTheirKnownValues)
{
    EXPECT_EQ(VxHashInteger(-5), 0x17156075u);
    EXPECT_EQ(VxHashDouble(0.25), 0x3FFFFFFFu);
    EXPECT_EQ(VxHashDouble(-2.7), 0x8DD9A047u);
    EXPECT_EQ(VxHashDouble(INT32_MIN), VxHashInteger(INT32_MIN));
    EXPECT_EQ(VxHashBytes("abc", 3), 0x6783u);
    // Of the six bytes, the stream form counts only the first four.
    EXPECT_EQ(VxHashBytesStream(0, "abcdef", 6), VxHashBytes("abcd", 4));
}

TEST(Memory, ResizingZeroesWhatItAddsAndRefusesWhatOverflows)
{
    void* array;
    uint32_t count;
    ASSERT_TRUE(VxMemoryNewArrayWithCount(1, sizeof(int), array, count));
    static_cast<int*>(array)[0] = 5;
    ASSERT_TRUE(VxMemoryResizeArray(3, sizeof(int), array, count));
    // Four elements of half the address space overflow the size. The second attempt shows that a
    // refusal leaves the array and its count of 3 usable, and that the error is raised anew each
    // time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(VxMemoryResizeArray(4, SIZE_MAX / 2, array, count));
        EXPECT_EQ(takeError(), "out of memory");
    }
    EXPECT_EQ(std::vector(static_cast<int*>(array), static_cast<int*>(array) + count), (std::vector{5, 0, 0}));
    VxMemoryDeleteArray(array);
}

// Each count takes its own moves; every byte of the count must arrive, and none beyond it.
TEST(Memory, CopiesEveryCountExactly)
{
    // The source holds 1 to 48 and the target starts as zeros, so a byte that was not copied
    // cannot pass for one that was. The longest copy ends at 43, which leaves bytes behind it to
    // reveal a write too far.
    std::array<uint8_t, 48> source{};
    for (size_t index = 0; index < source.size(); ++index)
        source[index] = static_cast<uint8_t>(index + 1);
    for (size_t count = 0; count <= 40; ++count) {
        for (size_t offset : {0, 1, 3}) {
            std::array<uint8_t, 48> target{};
            VxMemoryCopy(target.data() + offset, source.data() + offset, count);
            for (size_t index = 0; index < target.size(); ++index) {
                const bool copied = index >= offset && index < offset + count;
                EXPECT_EQ(target[index], copied ? source[index] : 0) << count << " " << offset << " " << index;
            }
        }
    }
}
