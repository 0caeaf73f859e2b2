#include "engine/exec/files/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

size_t plainSearch(VxBytes bytes, uint8_t first, uint8_t second)
{
    return size_t(std::ranges::find_if(bytes, [&](uint8_t byte) { return byte == first || byte == second; }) -
                  bytes.begin());
}

// Every place of either byte, alone or with the other after it, at every offset into the block and in every length
// around the sizes that the search takes at a time.
TEST(FindEitherByte, FindsTheFirstOfEitherByteWhereverItLies)
{
    std::vector<uint8_t> block(200, 'x');
    for (size_t start = 0; start < 33; ++start) {
        for (size_t length = 0; length < 100; ++length) {
            const VxBytes bytes = VxBytes(block).subspan(start, length);
            for (size_t place = 0; place <= length; ++place) {
                std::ranges::fill(block, 'x');
                if (place < length)
                    block[start + place] = '\n';
                if (place + 3 < length)
                    block[start + place + 3] = '\r';
                ASSERT_EQ(VxFindEitherByte(bytes, '\r', '\n'), plainSearch(bytes, '\r', '\n'))
                    << start << " " << length << " " << place;
                ASSERT_EQ(VxFindEitherByte(bytes, '\r', '\r'), plainSearch(bytes, '\r', '\r'))
                    << start << " " << length << " " << place;
            }
        }
    }
}

// Bytes with the top bit set are compared as bytes, not as signed characters.
TEST(FindEitherByte, ComparesHighBytesExactly)
{
    const std::vector<uint8_t> bytes{0x7F, 0x80, 0xFF, 0x00, 0xFE};
    EXPECT_EQ(VxFindEitherByte(bytes, 0xFF, 0xFE), 2u);
    EXPECT_EQ(VxFindEitherByte(bytes, 0x00, 0x00), 3u);
    EXPECT_EQ(VxFindEitherByte(bytes, 0x01, 0x02), bytes.size());
    EXPECT_EQ(VxFindEitherByte({}, 0x01, 0x02), 0u);
}

} // namespace
