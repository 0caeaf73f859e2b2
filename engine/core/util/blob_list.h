// Byte blocks under four-character keys, flattened into one checksummed buffer headed "QDCT" that a script can keep
// as data and hand back. All integers of the flat form are big-endian.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

class VxBlobList {
public:
    // Replaces the bytes under the key, or adds them at the front.
    void set(uint32_t key, std::span<const uint8_t> bytes);
    // Null when the key is absent; the bytes stay the list's.
    const std::vector<uint8_t>* get(uint32_t key) const;

    std::vector<uint8_t> flatten() const;
    // False unless the buffer is a whole, unchanged flat form; the entries read before a fault stay in the list.
    [[nodiscard]] bool unflatten(std::span<const uint8_t> buffer);

private:
    struct Entry {
        uint32_t key;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> m_entries; // Newest first.
};

constexpr uint32_t VxBlobKey(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint8_t(code[3]);
}
