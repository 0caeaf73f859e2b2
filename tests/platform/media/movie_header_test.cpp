/*
 * Builds small QuickTime movies in memory, byte by byte, and checks what VxMovieHeaderRead makes
 * of them. The helpers nest: big writes a number, box puts a size and a type before a body, join
 * lays boxes side by side, and movieHeader and track make the parts that the tests wrap in "moov".
 * Two tests read well-formed movies, one with 32-bit and one with 64-bit fields; the last passes
 * input for which the reader must return nothing.
 */
#include "platform/media/movie_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the value with its highest byte first: big(bytes, 2500, 4) adds 00 00 09 C4. Shifting a
// 64-bit value by 64 or more is undefined in C++, hence the test of the shift.
void big(Bytes& bytes, uint64_t value, int width)
{
    // Fields wider than the value begin with zero bytes.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.push_back(shift < 64 ? static_cast<uint8_t>(value >> shift) : 0);
}

Bytes box(const char* type, const Bytes& body)
{
    Bytes bytes;
    // The size counts its own 4 bytes and the 4 of the type, so an empty body gives 8.
    big(bytes, body.size() + 8, 4);
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Version 0 keeps its times in 32 bits, version 1 in 64.
Bytes movieHeader(uint8_t version, uint32_t scale, uint64_t duration)
{
    const int width = version == 1 ? 8 : 4;
    Bytes body{version, 0, 0, 0};
    // Two zero times stand before the scale. In version 1 they take 16 bytes together, which is
    // the width beyond 8 that big has to bear.
    big(body, 0, 2 * width);
    big(body, scale, 4);
    big(body, duration, width);
    body.resize(body.size() + 80);
    return box("mvhd", body);
}

Bytes track(uint32_t id, uint32_t duration, const char* handler)
{
    Bytes header{0, 0, 0, 7};
    big(header, 0, 8);
    // The id lands at byte 12 of the body, after the version and two times, and the duration at
    // byte 20.
    big(header, id, 4);
    big(header, 0, 4);
    big(header, duration, 4);
    header.resize(header.size() + 60);
    Bytes handlerBody(8, 0);
    handlerBody.insert(handlerBody.end(), handler, handler + 4);
    handlerBody.resize(handlerBody.size() + 13);
    return box("trak", join({box("tkhd", header), box("mdia", box("hdlr", handlerBody))}));
}

const Bytes kFileType = box("ftyp", {'q', 't', ' ', ' ', 0, 0, 2, 0});

TEST(MovieHeaderTest, ReadsTheScaleDurationAndTracksAfterTheMediaData)
{
    const Bytes movie =
        join({kFileType, box("mdat", Bytes(1000, 0xAB)),
              box("moov", join({movieHeader(0, 2500, 5000), track(1, 5000, "vide"), track(7, 4000, "soun")}))});
    const std::optional<VxMovieHeader> header = VxMovieHeaderRead(movie);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->timeScale, 2500u);
    EXPECT_EQ(header->duration, 5000u);
    ASSERT_EQ(header->tracks.size(), 2u);
    EXPECT_EQ(header->tracks[0].id, 1u);
    EXPECT_EQ(header->tracks[0].handler, "vide");
    EXPECT_EQ(header->tracks[1].id, 7u);
    EXPECT_EQ(header->tracks[1].duration, 4000u);
    EXPECT_EQ(header->tracks[1].handler, "soun");
}

TEST(MovieHeaderTest, ReadsSixtyFourBitTimesAndLargeBoxes)
{
    Bytes large;
    // A size of 1 means that the real size follows the type in 64 bits. That size counts the 16
    // bytes of header and the 4 of the body.
    big(large, 1, 4);
    large.insert(large.end(), {'f', 'r', 'e', 'e'});
    big(large, 16 + 4, 8);
    large.resize(large.size() + 4);
    // 1 << 33 has no bit in its lower half, so a reader that kept 32 bits would report 0.
    const Bytes movie = join({large, box("moov", movieHeader(1, 90000, uint64_t{1} << 33))});
    const std::optional<VxMovieHeader> header = VxMovieHeaderRead(movie);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->timeScale, 90000u);
    EXPECT_EQ(header->duration, uint64_t{1} << 33);
}

// Every length is checked against what is left.
TEST(MovieHeaderTest, RefusesWhatIsCutOrMalformed)
{
    const Bytes whole = join({kFileType, box("moov", join({movieHeader(0, 600, 60), track(1, 60, "vide")}))});
    // The cuts leave nothing, less than one box header, a movie box header without its body, and a
    // movie without its last byte.
    for (size_t length : {size_t{0}, size_t{7}, kFileType.size() + 8, whole.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(VxMovieHeaderRead(std::span(whole.data(), length)));
    }
    EXPECT_FALSE(VxMovieHeaderRead(box("moov", movieHeader(0, 0, 60)))) << "no time scale";
    EXPECT_FALSE(VxMovieHeaderRead(box("moov", track(1, 60, "vide")))) << "no movie header";
    EXPECT_FALSE(VxMovieHeaderRead(box("mdat", Bytes(64, 0)))) << "no movie box";

    Bytes lying = box("moov", movieHeader(0, 600, 60));
    // The lowest byte of the size goes from 116 to 255.
    lying[3] = 0xFF; // The box claims more than the file has.
    EXPECT_FALSE(VxMovieHeaderRead(lying));

    Bytes nested = movieHeader(0, 600, 60);
    for (int depth = 0; depth < 20; ++depth)
        nested = box("trak", nested);
    EXPECT_FALSE(VxMovieHeaderRead(box("moov", nested))) << "too deep";
}

} // namespace
