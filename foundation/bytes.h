// Reading and writing binary formats in memory.
//
// The reader is how bytes from outside are looked at: it never leaves its block. A read past the end gives zeros and
// fails the reader for good, so a run of reads needs only one test, after the last.

#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using VxBytes = std::span<const uint8_t>;

inline VxBytes VxBytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view VxTextOf(VxBytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class VxByteReader {
public:
    VxByteReader(VxBytes bytes, std::endian order) : m_bytes(bytes), m_order(order) {}

    bool ok() const { return !m_failed; }
    size_t position() const { return m_position; }
    size_t remaining() const { return m_bytes.size() - m_position; }

    // Exactly so many bytes, or none.
    VxBytes take(uint64_t count)
    {
        if (m_failed || count > remaining()) {
            m_failed = true;
            return {};
        }
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    VxByteReader& skip(uint64_t count)
    {
        take(count);
        return *this;
    }

    VxByteReader& seek(uint64_t position)
    {
        m_position = 0;
        return skip(position);
    }

    template<std::integral Integer>
    Integer read()
    {
        const VxBytes bytes = take(sizeof(Integer));
        uint64_t bits = 0;
        for (size_t index = 0; index < bytes.size(); ++index)
            bits = bits << 8 | bytes[m_order == std::endian::big ? index : bytes.size() - 1 - index];
        return static_cast<Integer>(bits);
    }

private:
    VxBytes m_bytes;
    std::endian m_order;
    size_t m_position = 0;
    bool m_failed = false;
};

// Appends to a vector of bytes.
class VxByteWriter {
public:
    VxByteWriter(std::vector<uint8_t>& output, std::endian order) : m_output(output), m_order(order) {}

    void append(VxBytes bytes) { m_output.insert(m_output.end(), bytes.begin(), bytes.end()); }

    // The width is always spelled out by the caller.
    template<std::integral Integer>
    void write(std::type_identity_t<Integer> value)
    {
        for (size_t index = 0; index < sizeof value; ++index) {
            const size_t byte = m_order == std::endian::big ? sizeof value - 1 - index : index;
            m_output.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> byte * 8));
        }
    }

private:
    std::vector<uint8_t>& m_output;
    std::endian m_order;
};
