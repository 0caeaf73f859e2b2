// Fields of HyperCard blocks and resources, read at their offsets. Nothing is read outside the bytes given: a field
// that does not lie wholly inside reads as zero and fails the view for good, so a run of reads needs one test.

#pragma once

#include "foundation/bytes.h"

#include <cstdint>
#include <string_view>

class VxHcBytes {
public:
    VxHcBytes() = default;
    explicit VxHcBytes(VxBytes bytes) : m_bytes(bytes) {}

    bool ok() const { return !m_failed; }
    size_t size() const { return m_bytes.size(); }
    VxBytes bytes() const { return m_bytes; }
    bool contains(uint64_t offset, uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    VxBytes slice(uint64_t offset, uint64_t length)
    {
        if (!contains(offset, length)) {
            m_failed = true;
            return {};
        }
        return m_bytes.subspan(offset, length);
    }
    // From the offset to the end; empty beyond it.
    VxBytes rest(uint64_t offset) const { return offset < m_bytes.size() ? m_bytes.subspan(offset) : VxBytes{}; }

    uint8_t u8(uint64_t offset) { return uint8_t(read(offset, 1)); }
    uint16_t u16(uint64_t offset) { return uint16_t(read(offset, 2)); }
    int16_t i16(uint64_t offset) { return int16_t(read(offset, 2)); }
    uint32_t u32(uint64_t offset) { return uint32_t(read(offset, 4)); }
    bool hasTag(uint64_t offset, std::string_view tag) const
    {
        return contains(offset, tag.size()) && VxTextOf(m_bytes.subspan(offset, tag.size())) == tag;
    }

    // The text up to its 0 byte. Without one the text runs to the end, and terminated says so.
    std::string_view text(uint64_t offset, bool* terminated = nullptr) const
    {
        const std::string_view all = VxTextOf(rest(offset));
        const size_t end = all.find('\0');
        if (terminated)
            *terminated = end != std::string_view::npos;
        return all.substr(0, end);
    }

private:
    uint64_t read(uint64_t offset, size_t length)
    {
        if (!contains(offset, length)) {
            m_failed = true;
            return 0;
        }
        uint64_t value = 0;
        for (size_t index = 0; index < length; ++index)
            value = value << 8 | m_bytes[offset + index];
        return value;
    }

    VxBytes m_bytes;
    bool m_failed = false;
};
