#include "foundation/byte_block.h"

#include "tests/support/sample_values.h"

#include <cstring>

namespace {

// Bytes of every value, in the order that a read would bring them.
std::string bytesOf(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t index = 0; index < count; ++index)
        bytes[index] = char(index * 7 + index / 251);
    return bytes;
}

// Half appended, half written into the room, as a reader of a descriptor does.
void gather(VxByteBlock& block, std::string_view bytes)
{
    const std::string_view first = bytes.substr(0, bytes.size() / 2), second = bytes.substr(first.size());
    ASSERT_TRUE(block.append(first));
    ASSERT_TRUE(block.reserve(second.size()));
    ASSERT_GE(block.room().size(), second.size());
    if (!second.empty())
        std::memcpy(block.room().data(), second.data(), second.size());
    block.add(second.size());
    EXPECT_EQ(block.view(), bytes);
}

} // namespace

// Sizes on both sides of the one up to which the result is a copy.
class ByteBlockSizes : public testing::TestWithParam<size_t> {};

TEST_P(ByteBlockSizes, BecomesTextOrDataWithEveryByte)
{
    const std::string bytes = bytesOf(GetParam());
    VxByteBlock forText, forData;
    gather(forText, bytes);
    gather(forData, bytes);

    VxOwnedString text;
    ASSERT_TRUE(forText.takeNativeText(text));
    EXPECT_TRUE(VxStringIsNative(text));
    EXPECT_EQ(VxStringGetView(text).nativeView(), bytes);
    VxOwnedData data;
    ASSERT_TRUE(forData.takeData(data));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(VxDataGetBytePtr(data)), VxDataGetLength(data)), bytes);
    EXPECT_TRUE(forText.empty() && forData.empty());
}

INSTANTIATE_TEST_SUITE_P(AroundTheCopiedSize, ByteBlockSizes,
                         testing::Values(0, 1, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, 200'000, 5'000'000));

// A block that grows in small steps is moved to the start of a page once it is large, where reads fill it fastest; no
// byte is lost on the way, whether the C library grows it in place, by moving its pages or by copying it.
TEST(ByteBlock, GrownLargeStartsAPageAndKeepsEveryByte)
{
    constexpr size_t kStep = 1000;
    constexpr size_t kPage = 4096;
    const std::string bytes = bytesOf(600'000);
    VxByteBlock block;
    for (size_t offset = 0; offset < bytes.size(); offset += kStep) {
        ASSERT_TRUE(block.append(std::string_view(bytes).substr(offset, kStep)));
        if (block.size() + block.room().size() >= 64 * 1024) {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block.view().data()) % kPage, 0U) << block.size();
        }
    }
    EXPECT_EQ(block.view(), bytes);
}

// A block of several megabytes, as a whole file is read into, starts a huge page and has room for whole ones; growing
// on from there by doubling keeps every byte.
TEST(ByteBlock, ReservedHugeStartsAHugePageAndKeepsEveryByteAsItGrows)
{
    constexpr size_t kHugePage = 2 << 20;
    const std::string bytes = bytesOf(9'000'001);
    VxByteBlock block;
    ASSERT_TRUE(block.reserve(4'500'000));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.room().data()) % kHugePage, 0U);
    EXPECT_EQ(block.room().size() % kHugePage, 0U);
    EXPECT_GE(block.room().size(), 4'500'000U);
    for (size_t offset = 0; offset < bytes.size(); offset += 300'000)
        ASSERT_TRUE(block.append(std::string_view(bytes).substr(offset, 300'000)));
    EXPECT_EQ(block.view(), bytes);
    VxOwnedString text;
    ASSERT_TRUE(block.takeNativeText(text));
    EXPECT_EQ(VxStringGetView(text).nativeView(), bytes);
}
