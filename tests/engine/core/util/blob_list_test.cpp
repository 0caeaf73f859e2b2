/*
 * Writes a list of keyed byte strings to one flat buffer and reads it back. The buffer starts with
 * a 12-byte header of magic, total size and checksum; an entry follows as key, length and bytes,
 * padded to a multiple of 4. Damaged buffers are then built by hand to reach the separate checks
 * made on reading.
 */
#include "engine/core/util/blob_list.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

namespace {

// The span points into the string, so it is good only while that lives. A temporary made from a
// literal lasts to the end of the statement, which suffices for the calls here.
std::span<const uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string textOf(const std::vector<uint8_t>* bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

TEST(BlobList, FlattensPaddedWithZerosAndReadsBack)
{
    VxBlobList list;
    list.set(VxBlobKey("NMEA"), bytesOf("ab"));
    list.set(VxBlobKey("OSXS"), bytesOf("copies=2"));
    // Replaces the bytes under an existing key but not its place: OSXS still counts as the newest
    // entry below.
    list.set(VxBlobKey("NMEA"), bytesOf("abc"));
    const std::vector<uint8_t> flat = list.flatten();
    // Header, then the newest entry first: 8 + 8 bytes, then 8 + 3 padded to 12.
    ASSERT_EQ(flat.size(), 12u + 16 + 12);
    EXPECT_EQ(std::string(flat.begin(), flat.begin() + 4), "QDCT");
    EXPECT_EQ(std::string(flat.begin() + 12, flat.begin() + 16), "OSXS");
    EXPECT_EQ(flat.back(), 0);

    VxBlobList read;
    ASSERT_TRUE(read.unflatten(flat));
    EXPECT_EQ(textOf(read.get(VxBlobKey("NMEA"))), "abc");
    EXPECT_EQ(textOf(read.get(VxBlobKey("OSXS"))), "copies=2");
    EXPECT_EQ(read.get(VxBlobKey("OSXP")), nullptr);
    EXPECT_EQ(read.flatten().size(), flat.size());
}

// Puts the size and checksum into a hand-made form.
std::vector<uint8_t> sealed(std::vector<uint8_t> form)
{
    // Writes the highest byte first, as the header has it.
    const auto put = [&](size_t at, uint32_t value) {
        for (int index = 0; index < 4; ++index)
            form[at + index] = static_cast<uint8_t>(value >> (24 - 8 * index));
    };
    put(4, static_cast<uint32_t>(form.size()));
    // The checksum covers what follows the header, not the size written just before.
    put(8, static_cast<uint32_t>(adler32(1, form.data() + 12, static_cast<uInt>(form.size() - 12))));
    return form;
}

TEST(BlobList, RefusesDamagedOrShortenedForms)
{
    VxBlobList list;
    list.set(VxBlobKey("NMEA"), bytesOf("abc"));
    const std::vector<uint8_t> flat = list.flatten();
    std::vector<uint8_t> changed = flat;
    // Byte 20 is the first of the data, after the 12-byte header and the 8 of key and length. The
    // form is not sealed again, so the checksum no longer matches.
    changed[20] ^= 1;
    std::vector<uint8_t> wrongMagic = flat;
    wrongMagic[0] = 'X';
    // The entry's bytes fit, but its padding would pass the end of the buffer.
    std::vector<uint8_t> unpadded = sealed({flat.begin(), flat.end() - 1});
    // A length beyond everything that follows.
    std::vector<uint8_t> tooLong = flat;
    // The lowest byte of the entry's length, which becomes 200 instead of 3. Sealing the form
    // again makes size and checksum right, so the length itself has to be checked.
    tooLong[19] = 200;
    tooLong = sealed(tooLong);
    for (const auto& bad :
         {changed, wrongMagic, std::vector<uint8_t>(flat.begin(), flat.begin() + 11), unpadded, tooLong}) {
        VxBlobList read;
        EXPECT_FALSE(read.unflatten(bad));
        // A refused form must not leave the entry behind, even where it could be read.
        EXPECT_EQ(read.get(VxBlobKey("NMEA")), nullptr);
    }
    VxBlobList empty;
    EXPECT_TRUE(empty.unflatten(VxBlobList().flatten()));
}

} // namespace
