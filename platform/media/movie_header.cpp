/*
 * Finds the movie box among the top-level boxes and takes from it the time scale, the duration and
 * the tracks. Input comes through a byte reader, so memory and files share one walk, which hops
 * from header to header and loads one body, that of the first moov. Parser then descends through
 * trak and mdia and fills in the header. Failures travel up as false and end as an empty optional,
 * so a caller gets a whole result or none.
 */
#include "platform/media/movie_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

constexpr uint64_t kLongestHeader = 64 << 20; // The movie box is read whole; none of this size is real.
// Bounds the recursion of parseChildren: the body of moov is depth 0 and each trak or mdia adds
// one, so reaching depth 9 fails the parse.
constexpr int kDeepest = 8;
constexpr uint32_t kMostBoxes = 1 << 16;

// The first character lands highest, matching the cursor's big-endian reads: "moov" is 0x6D6F6F76.
constexpr uint32_t fourCC(const char (&code)[5])
{
    return uint32_t{uint8_t(code[0])} << 24 | uint32_t{uint8_t(code[1])} << 16 | uint32_t{uint8_t(code[2])} << 8 |
           uint8_t(code[3]);
}

// A cursor over bytes in memory that fails instead of reading past them.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t left() const { return m_bytes.size() - m_position; }
    bool skip(uint64_t count)
    {
        if (count > left())
            return false;
        m_position += count;
        return true;
    }
    // Big-endian: the bytes 00 00 03 E8 give 1000. On failure neither the value nor the position
    // changes.
    bool read(uint64_t& value, size_t width)
    {
        if (width > left())
            return false;
        value = 0;
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | m_bytes[m_position++];
        return true;
    }
    // Makes no check of its own: count must not exceed left(). parseChildren meets this because
    // readBox has already compared the body size with what is left.
    std::span<const uint8_t> take(size_t count)
    {
        const std::span<const uint8_t> part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

struct Box {
    uint32_t type = 0;
    uint64_t bodySize = 0;
};

// The header of the next box of those that fill the cursor.
bool readBox(Cursor& cursor, Box& box)
{
    uint64_t size = 0, type = 0;
    if (!cursor.read(size, 4) || !cursor.read(type, 4))
        return false;
    box.type = static_cast<uint32_t>(type);
    uint64_t headerSize = 8;
    if (size == 1) {
        if (!cursor.read(size, 8))
            return false;
        headerSize = 16;
    } else if (size == 0) {
        // A size of 0 means that the box runs to the end of its parent, so the body is everything
        // still left.
        size = cursor.left() + headerSize;
    }
    // The order matters: a size below the header's would wrap round in the subtraction. A size of
    // 24 with an 8-byte header needs 16 bytes left.
    if (size < headerSize || size - headerSize > cursor.left())
        return false;
    box.bodySize = size - headerSize;
    return true;
}

// Version 0 keeps times in 32 bits, version 1 in 64.
bool readMovieHeaderBox(Cursor body, VxMovieHeader& header)
{
    uint64_t version = 0, timeScale = 0;
    if (!body.read(version, 1) || !body.skip(3))
        return false;
    const size_t width = version == 1 ? 8 : 4;
    // Skips the creation and modification times. In version 0 the time scale is then at byte 12
    // and the duration at byte 16.
    if (!body.skip(2 * width) || !body.read(timeScale, 4) || !body.read(header.duration, width))
        return false;
    header.timeScale = static_cast<uint32_t>(timeScale);
    return timeScale != 0;
}

bool readTrackHeaderBox(Cursor body, VxMovieHeader::Track& track)
{
    uint64_t version = 0, id = 0;
    if (!body.read(version, 1) || !body.skip(3))
        return false;
    const size_t width = version == 1 ? 8 : 4;
    // After the two times come the id, four reserved bytes and the duration, at bytes 12, 16 and
    // 20 in version 0.
    if (!body.skip(2 * width) || !body.read(id, 4) || !body.skip(4) || !body.read(track.duration, width))
        return false;
    track.id = static_cast<uint32_t>(id);
    return true;
}

bool readHandlerBox(Cursor body, VxMovieHeader::Track& track)
{
    uint64_t type = 0;
    if (!body.skip(8) || !body.read(type, 4))
        return false;
    const char code[] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    track.handler.assign(code, 4);
    return true;
}

class Parser {
public:
    explicit Parser(VxMovieHeader& header) : m_header(header) {}

    // The track is the one being filled, or null outside a trak. Up to seven bytes left over
    // cannot hold a box header and are ignored.
    bool parseChildren(Cursor cursor, int depth, VxMovieHeader::Track* track)
    {
        if (depth > kDeepest)
            return false;
        while (cursor.left() >= 8) {
            Box box;
            if (++m_boxes > kMostBoxes || !readBox(cursor, box))
                return false;
            // This moves the cursor past the whole body, so a box that parseBox ignores is already
            // skipped.
            const Cursor body(cursor.take(box.bodySize));
            if (!parseBox(box, body, depth, track))
                return false;
        }
        return true;
    }

    bool sawMovieHeader = false;

private:
    bool parseBox(const Box& box, const Cursor& body, int depth, VxMovieHeader::Track* track)
    {
        switch (box.type) {
        case fourCC("mvhd"): sawMovieHeader = readMovieHeaderBox(body, m_header); return sawMovieHeader;
        case fourCC("trak"): {
            VxMovieHeader::Track added;
            if (!parseChildren(body, depth + 1, &added))
                return false;
            // Added only once its children have parsed.
            m_header.tracks.push_back(std::move(added));
            return true;
        }
        case fourCC("tkhd"): return track == nullptr || readTrackHeaderBox(body, *track);
        case fourCC("hdlr"): return track == nullptr || readHandlerBox(body, *track);
        // Hands on the same track, so that an hdlr inside mdia describes the enclosing trak.
        case fourCC("mdia"): return parseChildren(body, depth + 1, track);
        default: return true;
        }
    }

    VxMovieHeader& m_header;
    uint32_t m_boxes = 0;
};

std::optional<VxMovieHeader> parseMovieBox(std::span<const uint8_t> body)
{
    VxMovieHeader header;
    Parser parser(header);
    if (!parser.parseChildren(Cursor(body), 0, nullptr) || !parser.sawMovieHeader)
        return std::nullopt;
    return header;
}

} // namespace

std::optional<VxMovieHeader> VxMovieHeaderRead(const VxMovieByteReader& read, uint64_t size)
{
    // Walks the top-level boxes by their headers alone, so that the media data is never read.
    for (uint64_t offset = 0, count = 0; size - offset >= 8 && count < kMostBoxes; ++count) {
        uint8_t bytes[16];
        const size_t got = read(offset, bytes, sizeof bytes);
        // Near the end the reader may give fewer than 16 bytes; 8 are enough for a header without
        // a 64-bit size.
        if (got < 8)
            return std::nullopt;
        Cursor cursor(std::span(bytes, got));
        uint64_t boxSize = 0, type = 0, headerSize = 8;
        std::ignore = cursor.read(boxSize, 4);
        std::ignore = cursor.read(type, 4);
        if (boxSize == 1) {
            if (!cursor.read(boxSize, 8))
                return std::nullopt;
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - offset;
        }
        // Keeps offset from passing size, so the unsigned size - offset cannot wrap, and makes
        // each step at least 8 bytes long.
        if (boxSize < headerSize || boxSize > size - offset)
            return std::nullopt;
        if (type == fourCC("moov")) {
            const uint64_t bodySize = boxSize - headerSize;
            if (bodySize > kLongestHeader)
                return std::nullopt;
            const auto body = std::make_unique_for_overwrite<uint8_t[]>(bodySize);
            // The buffer starts uninitialised, so a short read has to be refused before parsing.
            if (read(offset + headerSize, body.get(), bodySize) != bodySize)
                return std::nullopt;
            return parseMovieBox(std::span(body.get(), bodySize));
        }
        offset += boxSize;
    }
    return std::nullopt;
}

std::optional<VxMovieHeader> VxMovieHeaderRead(std::span<const uint8_t> bytes)
{
    return VxMovieHeaderRead(
        [bytes](uint64_t offset, void* buffer, size_t size) -> size_t {
            if (offset >= bytes.size())
                return 0;
            const size_t count = std::min<uint64_t>(size, bytes.size() - offset);
            std::memcpy(buffer, bytes.data() + offset, count);
            return count;
        },
        bytes.size());
}

std::optional<VxMovieHeader> VxMovieHeaderReadFile(const std::string& path)
{
    // Closes the file on every return path; a null pointer is not passed to fclose.
    const std::unique_ptr<FILE, decltype(&fclose)> file(std::fopen(path.c_str(), "rb"), fclose);
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t size = ftello(file.get());
    if (size < 0)
        return std::nullopt;
    return VxMovieHeaderRead(
        [&file](uint64_t offset, void* buffer, size_t count) -> size_t {
            // Seeks before each read, because the walk jumps over the bodies between headers.
            if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
                return 0;
            return std::fread(buffer, 1, count, file.get());
        },
        static_cast<uint64_t>(size));
}
