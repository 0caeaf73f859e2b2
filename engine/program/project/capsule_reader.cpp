#include "engine/program/project/capsule_reader.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kAlignment = 4;
// The payload ends in a word of zeros that is no part of the stream.
constexpr int64_t kTrailerSize = 4;
constexpr size_t kInputSize = 4096;
constexpr size_t kOutputSize = 16 * 1024;

constexpr uint8_t kLongHeader = 0x80;
constexpr int kShortTypeBits = 7;
constexpr int kShortLengthBits = 24;

// The inflated bytes, with a digest of those that have been read.
class Content {
public:
    explicit Content(VxFileHandle& payload)
        : m_payload(payload),
          m_unfetched(std::max<int64_t>(payload.getSize() / kAlignment * kAlignment - kTrailerSize, 0))
    {
        m_state = inflateInit2(&m_stream, -MAX_WBITS);
    }
    ~Content() { inflateEnd(&m_stream); }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // A null destination skips. The count is short only at the end, or at damage.
    size_t read(uint8_t* destination, size_t length)
    {
        size_t count = 0;
        while (count < length && (m_position < m_end || refill())) {
            const size_t piece = std::min(length - count, m_end - m_position);
            if (destination)
                std::copy_n(m_output.data() + m_position, piece, destination + count);
            m_position += piece;
            count += piece;
        }
        return count;
    }

    VxMD5Context::Digest digest()
    {
        updateDigest();
        return m_digest.digest();
    }

    bool endedCleanly() const { return m_state == Z_STREAM_END && m_unfetched == 0; }

private:
    void updateDigest()
    {
        m_digest.update(m_output.data() + m_digested, m_position - m_digested);
        m_digested = m_position;
    }

    bool fetchInput()
    {
        size_t count;
        if (!m_payload.read(m_input.data(), std::min<int64_t>(m_unfetched, kInputSize), count))
            return false;
        m_unfetched -= static_cast<int64_t>(count);
        m_stream.next_in = m_input.data();
        m_stream.avail_in = static_cast<uInt>(count);
        return true;
    }

    // The inflater itself reports when it can get no further for want of input.
    bool refill()
    {
        updateDigest();
        m_stream.next_out = m_output.data();
        m_stream.avail_out = kOutputSize;
        while (m_state == Z_OK && m_stream.avail_out == kOutputSize)
            m_state = m_stream.avail_in != 0 || fetchInput() ? inflate(&m_stream, Z_NO_FLUSH) : Z_ERRNO;
        m_position = m_digested = 0;
        m_end = kOutputSize - m_stream.avail_out;
        return m_end != 0;
    }

    VxFileHandle& m_payload;
    int64_t m_unfetched;
    z_stream m_stream{};
    int m_state;
    std::vector<uint8_t> m_input = std::vector<uint8_t>(kInputSize);
    std::vector<uint8_t> m_output = std::vector<uint8_t>(kOutputSize);
    size_t m_position = 0;
    size_t m_end = 0;
    size_t m_digested = 0;
    VxMD5Context m_digest;
};

class SectionStream final : public VxFileHandle {
public:
    SectionStream(Content& content, uint32_t length) : m_content(content), m_length(length) {}

    bool read(void* buffer, size_t length, size_t& count) override
    {
        auto* destination = static_cast<uint8_t*>(buffer);
        count = 0;
        if (length != 0 && m_putBack) {
            if (destination)
                *destination++ = *m_putBack;
            m_putBack.reset();
            count = 1;
        }
        const size_t wanted = std::min(length - count, m_length - m_taken);
        const size_t arrived = m_content.read(destination, wanted);
        m_taken += arrived;
        count += arrived;
        m_eof = arrived == wanted && count < length;
        return arrived == wanted;
    }

    bool seek(int64_t offset, VxSeekOrigin origin) override
    {
        const int64_t base = origin == VxSeekOrigin::Start ? 0 : origin == VxSeekOrigin::End ? end() : tell();
        size_t count;
        return offset >= tell() - base && offset <= end() - base && read(nullptr, base + offset - tell(), count);
    }

    int64_t tell() override { return static_cast<int64_t>(m_taken) - m_putBack.has_value(); }
    bool isAtEnd() override { return tell() == end(); }

    bool putBack(uint8_t byte) override
    {
        if (m_putBack || m_taken == 0)
            return false;
        m_putBack = byte;
        return true;
    }

private:
    int64_t end() const { return static_cast<int64_t>(m_length); }

    Content& m_content;
    size_t m_length; // Only what the header claims, and so not given out as the size.
    size_t m_taken = 0;
    std::optional<uint8_t> m_putBack;
};

uint32_t threeBytes(const uint8_t* bytes)
{
    return bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

} // namespace

bool VxCapsuleReaderProcess(VxFileHandle& payload, const VxCapsuleSectionCallback& callback)
{
    Content content(payload);
    for (VxMD5Context::Digest digest{};; digest = content.digest()) {
        // A second word, if there is one, holds the high bits of the type and of the length.
        uint8_t first[kAlignment];
        uint8_t second[kAlignment]{};
        if (const size_t count = content.read(first, sizeof first); count != sizeof first)
            return count == 0 && content.endedCleanly();
        if (first[0] & kLongHeader && content.read(second, sizeof second) != sizeof second)
            return false;
        const VxCapsuleSectionType type{threeBytes(second) << kShortTypeBits | (first[0] & (kLongHeader - 1u))};
        const uint32_t length = uint32_t{second[3]} << kShortLengthBits | threeBytes(first + 1);

        SectionStream stream(content, length);
        const size_t padding = -length % kAlignment;
        if (!callback({type, length, stream, digest}) || !stream.seek(0, VxSeekOrigin::End) ||
            content.read(nullptr, padding) != padding)
            return false;
    }
}
