/*
 * Checks the Base64 and gzip filters against the system's own tools in both directions, then
 * against hand-made input that is untidy, cut or damaged. The helpers turn byte strings into data
 * objects and back, so that each test compares plain strings, with an empty optional for input
 * that a filter refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "foundation/string.h"
#include "tests/support/files.h"

namespace {

VxOwnedData dataOf(std::string_view bytes)
{
    VxOwnedData data;
    EXPECT_TRUE(VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()));
    return data;
}

std::optional<std::string> filtered(bool (*filter)(VxDataRef, VxDataRef&), std::string_view bytes)
{
    VxOwnedData result;
    return filter(dataOf(bytes), result.out()) ? std::optional<std::string>(VxDataGetView(result)) : std::nullopt;
}

std::string base64Decoded(std::string_view utf8)
{
    VxOwnedData data;
    EXPECT_TRUE(VxFilterBase64Decode(VxStringFromUTF8(utf8), data.out()));
    return std::string(VxDataGetView(data));
}

// Seeded with the size, so a given size yields the same bytes in every run and a failure can be
// repeated.
std::string noise(size_t size)
{
    std::minstd_rand random(size);
    std::string bytes;
    while (bytes.size() < size)
        bytes += static_cast<char>(random() >> 8);
    return bytes;
}

} // namespace

TEST(Base64, AgreesWithTheSystemTool)
{
    // A line of 72 characters holds 54 bytes, so the sizes lie on either side of one full line,
    // and 108 fills two. For 55 bytes the tool prints 73 + 5 = 78 characters, and the last line
    // feed is dropped; for 54 it prints 73 and keeps it.
    for (const size_t size : {0, 1, 2, 3, 53, 54, 55, 108, 10000}) {
        const std::string bytes = noise(size);
        std::string expected = runTool("base64 -w 72", bytes);
        EXPECT_EQ(base64Decoded(expected), bytes);

        // Only a full line ends with a line feed.
        if (expected.size() % 73 != 0)
            expected.pop_back();
        VxOwnedString text;
        ASSERT_TRUE(VxFilterBase64Encode(dataOf(bytes), text.out()));
        EXPECT_EQ(VxStringConvertToUTF8(text), expected);
    }
}

TEST(Base64, DecodesLeniently)
{
    // Characters outside the alphabet are skipped, and the first "=" ends the data whatever
    // follows. A lone "Q" carries 6 bits, too few for a byte, while the three left over in
    // "QUJDQUI" still give two bytes without padding.
    const std::pair<const char*, const char*> cases[] = {
        {"Q U\nJ\u0416D", "ABC"}, {"QQ==QUJD", "A"}, {"Q", ""}, {"QUJDQUI", "ABCAB"}, {"=QUJD", ""}};
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(base64Decoded(text), bytes) << text;
}

TEST(Gzip, AgreesWithTheSystemTool)
{
    // Nothing at all, a long run that shrinks greatly, and noise that hardly compresses.
    for (const std::string& bytes : {std::string(), std::string(300000, 'a'), noise(100000)}) {
        const std::string member = filtered(VxFilterGzipCompress, bytes).value();
        EXPECT_EQ(toHex(member.substr(0, 10)), "1F 8B 08 00 00 00 00 00 00 03");
        EXPECT_EQ(runTool("gzip -d", member), bytes);
        EXPECT_EQ(filtered(VxFilterGzipDecompress, runTool("gzip -9", bytes)), bytes);
    }
}

TEST(Gzip, SkipsOptionalHeaderFieldsAndTrailingBytes)
{
    const std::string body = filtered(VxFilterGzipCompress, "hello").value().substr(10);
    // The flags 1E announce four optional fields, which follow in this order: two extra bytes
    // after their length, a name, a comment, each ended by a zero, and a header checksum. The ten
    // fixed bytes of the compressed member were cut off above to make room for this header.
    const std::string header = fromHex("1F 8B 08 1E 00 00 00 00 00 03  02 00 AA BB  6E 00  63 00  12 34");
    EXPECT_EQ(filtered(VxFilterGzipDecompress, header + body + "more"), "hello");
    EXPECT_TRUE(VxFilterIsGzip(dataOf(header)));
    EXPECT_FALSE(VxFilterIsGzip(dataOf(header.substr(0, 9))));
    // The flag 20 is a reserved bit, so the header is not recognised although its length and first
    // bytes are right.
    EXPECT_FALSE(VxFilterIsGzip(dataOf(fromHex("1F 8B 08 20 00 00 00 00 00 03"))));
}

TEST(Gzip, RefusesCutAndDamagedMembers)
{
    const std::string member = filtered(VxFilterGzipCompress, "some text, some text").value();
    for (size_t size = 0; size < member.size(); ++size)
        EXPECT_EQ(filtered(VxFilterGzipDecompress, member.substr(0, size)), std::nullopt) << size;
    // The last eight bytes hold the checksum and the length of the text. One flipped bit in any of
    // them must be enough for refusal.
    for (size_t index = member.size() - 8; index < member.size(); ++index) {
        std::string damaged = member;
        damaged[index] ^= 0x40;
        EXPECT_EQ(filtered(VxFilterGzipDecompress, damaged), std::nullopt) << index;
    }
}
