/*
 * Checks the MD5 and SHA-1 contexts against the command-line tools md5sum and sha1sum, and the
 * UUID parser and formatter against fixed texts. The digest test feeds the same bytes in pieces of
 * several sizes, so the result may depend neither on how the input is cut nor on digests asked for
 * on the way.
 */
#include <gtest/gtest.h>

#include "engine/system/digests.h"
#include "engine/system/uuid.h"
#include "tests/support/files.h"

namespace {

template<typename Context>
std::string digestInPieces(std::string_view bytes, size_t pieceSize)
{
    Context context;
    for (size_t start = 0; start < bytes.size(); start += pieceSize) {
        const std::string_view piece = bytes.substr(start, pieceSize);
        context.update(piece.data(), piece.size());
        context.digest(); // Must not disturb the feeding.
    }
    const auto digest = context.digest();
    return {digest.begin(), digest.end()};
}

TEST(Digests, AgreeWithTheSystemToolsAroundTheBlockSize)
{
    // Both digests work in 64-byte blocks and append a marker byte and an 8-byte length: 55 bytes
    // still fit one block (55 + 1 + 8 = 64), while 56 need a second. 119 and 120 are the same edge
    // one block later.
    for (size_t length : {0, 3, 55, 56, 63, 64, 65, 119, 120, 1000}) {
        std::string bytes;
        while (bytes.size() < length)
            bytes += static_cast<char>(bytes.size() * 37 + 200);
        const std::string md5 = fromHex(runTool("md5sum", bytes).substr(0, 32));
        const std::string sha1 = fromHex(runTool("sha1sum", bytes).substr(0, 40));
        for (size_t pieceSize : {1, 63, 64, 65, 1000}) {
            EXPECT_EQ(digestInPieces<VxMD5Context>(bytes, pieceSize), md5) << length << " by " << pieceSize;
            EXPECT_EQ(digestInPieces<VxSHA1Context>(bytes, pieceSize), sha1) << length << " by " << pieceSize;
        }
    }
}

TEST(Uuid, ParsesOnlyTheExactForm)
{
    EXPECT_EQ(VxUuidFormat(VxUuidParse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8").value()),
              "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    // In turn: empty, a digit short, a digit too many, a hyphen one place late, a hyphen where a
    // digit belongs, and a letter that is no hex digit.
    for (const char* text : {"", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "6ba7b810-9dad-11d1-80b4-00c04fd430c80",
                             "6ba7b8109-dad-11d1-80b4-00c04fd430c8", "6ba7b810-9dad-11d1-80b4--0c04fd430c8",
                             "6ba7b810-9dad-11d1-80b4-00c04fd430cg"})
        EXPECT_FALSE(VxUuidParse(text)) << text;
}

} // namespace
