/*
 * Packs data into a gzip member and unpacks it again, with zlib doing only the raw deflate part.
 * Compression writes a fixed header, the deflated bytes and a trailer computed from the plain
 * data. Decompression skips the header, inflates, computes the same trailer from the result and
 * compares it with the stored one. Both directions share one loop, which moves the input span on
 * to whatever zlib did not use.
 */
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "foundation/error.h"

namespace {

using Bytes = std::span<const uint8_t>;
using ZlibStream = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// The magic number, the deflate method, no flags, no time, no extra flags, Unix.
constexpr uint8_t kHeader[] = {0x1F, 0x8B, Z_DEFLATED, 0, 0, 0, 0, 0, 0, 3};
constexpr size_t kFlagsOffset = 3;
constexpr size_t kTrailerSize = 8;
// Negative window bits tell zlib to leave out its own header and checksum, which would not fit the
// gzip framing added here.
constexpr int kRawDeflateWindow = -MAX_WBITS;
constexpr int kMemoryLevel = 8;

enum HeaderFlag : uint8_t {
    kHasHeaderChecksum = 0x02,
    kHasExtraField = 0x04,
    kHasFileName = 0x08,
    kHasComment = 0x10,
    kReservedFlags = 0xE0,
};

// The CRC-32 and then the length, four little-endian bytes each. The shift by 32 keeps only the
// low 32 bits of the length, as the format stores it modulo 2^32.
std::array<uint8_t, kTrailerSize> trailerOf(Bytes plain)
{
    const uint64_t fields = crc32_z(0, plain.data(), plain.size()) | uint64_t{plain.size()} << 32;
    std::array<uint8_t, kTrailerSize> trailer;
    for (size_t index = 0; index < trailer.size(); ++index)
        trailer[index] = static_cast<uint8_t>(fields >> index * 8);
    return trailer;
}

// What follows the header and its optional fields; nothing when they are cut short.
Bytes skipHeader(Bytes bytes)
{
    // Clamped to what is left, so neither a stored length nor a text without its terminating zero
    // can lead past the end.
    const auto skip = [&](size_t count) { bytes = bytes.subspan(std::min(count, bytes.size())); };
    const auto skipText = [&] { skip(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin() + 1); };

    // Read before the first skip moves the span. The optional fields must then be skipped in this
    // order, which is the order the format stores them in.
    const uint8_t flags = bytes.size() > kFlagsOffset ? bytes[kFlagsOffset] : 0;
    skip(sizeof kHeader);
    if (flags & kHasExtraField)
        skip(sizeof(uint16_t) + (bytes.size() < sizeof(uint16_t) ? 0 : bytes[0] | bytes[1] << 8));
    if (flags & kHasFileName)
        skipText();
    if (flags & kHasComment)
        skipText();
    if (flags & kHasHeaderChecksum)
        skip(sizeof(uint16_t));
    return bytes;
}

// Appends all that deflate or inflate makes of the input, which must reach the stream's end. Leaves the unused input.
bool runToEnd(z_stream& stream, int (*step)(z_stream*, int), int flush, Bytes& input, VxDataRef output)
{
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    // Input that is cut short also ends the loop: zlib reports Z_BUF_ERROR once it can make no
    // progress, and the result is false.
    while (status == Z_OK) {
        uint8_t buffer[32 * 1024];
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = step(&stream, flush);
        // Appended before the status is tested, because the step that ends the stream can still
        // deliver bytes.
        if (!VxDataAppendBytes(output, buffer, sizeof buffer - stream.avail_out))
            return false;
    }
    input = input.last(stream.avail_in);
    return status == Z_MEM_ERROR ? VxErrorThrowOutOfMemory() : status == Z_STREAM_END;
}

} // namespace

bool VxFilterGzipCompress(VxDataRef data, VxDataRef& member)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return VxErrorThrowOutOfMemory();
    // Created only once the initialization has succeeded, so that every later return frees zlib's
    // state.
    const ZlibStream guard(&stream, deflateEnd);

    Bytes input = VxDataGetBytes(data);
    // Must come before runToEnd, which moves input past the bytes it used.
    const auto trailer = trailerOf(input);
    VxOwnedData output;
    return VxDataCreateMutable(0, output.out()) && VxDataAppendBytes(output, kHeader, sizeof kHeader) &&
           runToEnd(stream, deflate, Z_FINISH, input, output) &&
           VxDataAppendBytes(output, trailer.data(), trailer.size()) && VxDataCopy(output, member);
}

bool VxFilterIsGzip(VxDataRef data)
{
    const Bytes bytes = VxDataGetBytes(data);
    // Only the magic number and the method, the three bytes before the flags, have to match; time
    // and system may differ from those in kHeader.
    return bytes.size() >= sizeof kHeader && std::equal(kHeader, kHeader + kFlagsOffset, bytes.begin()) &&
           (bytes[kFlagsOffset] & kReservedFlags) == 0;
}

bool VxFilterGzipDecompress(VxDataRef member, VxDataRef& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, kRawDeflateWindow) != Z_OK)
        return VxErrorThrowOutOfMemory();
    const ZlibStream guard(&stream, inflateEnd);

    Bytes input = skipHeader(VxDataGetBytes(member));
    VxOwnedData output;
    if (!VxDataCreateMutable(0, output.out()) || !runToEnd(stream, inflate, Z_NO_FLUSH, input, output))
        return false;

    const auto trailer = trailerOf(VxDataGetBytes(output));
    // The input now starts right after the deflate data, at the stored trailer. The comparison
    // catches damaged data that still inflated to a proper end.
    if (input.size() < trailer.size() || !std::equal(trailer.begin(), trailer.end(), input.begin()))
        return false;
    return VxDataCopy(VxDataIsEmpty(output) ? kVxEmptyData : output.get(), data);
}
