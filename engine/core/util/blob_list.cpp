/*
 * Keeps byte blobs under 32-bit keys and converts the list to and from one checksummed buffer. The
 * 12-byte header holds the magic, the total size and an Adler-32 of everything after it; each
 * entry follows as key, length, bytes and zero padding, with all numbers big-endian. Reading
 * checks the header before any entry, then adds the entries through set.
 */
#include "engine/core/util/blob_list.h"

#include <algorithm>
#include <zlib.h>

namespace {

constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kMagic = VxBlobKey("QDCT");

// An entry's head and bytes, padded to a multiple of 4.
uint64_t spaceOf(uint64_t length)
{
    // A length of 6 gives 17, which the mask lowers to 16: 14 bytes used and 2 of padding. In 64
    // bits, a length near 4 GB cannot wrap round to a small space.
    return (8 + length + 3) & ~uint64_t{3};
}

void put(std::vector<uint8_t>& buffer, size_t at, uint32_t value)
{
    for (int shift = 24, index = 0; shift >= 0; shift -= 8, ++index)
        buffer[at + index] = static_cast<uint8_t>(value >> shift);
}

uint32_t take(std::span<const uint8_t> buffer, size_t at)
{
    return uint32_t(buffer[at]) << 24 | uint32_t(buffer[at + 1]) << 16 | uint32_t(buffer[at + 2]) << 8 | buffer[at + 3];
}

uint32_t checksum(std::span<const uint8_t> bytes)
{
    // With a null buffer adler32 returns its starting value, 1, which is therefore the checksum of
    // an empty list.
    uLong sum = adler32(0, nullptr, 0);
    // The checksum takes at most 4 GB at a time.
    for (size_t done = 0; done < bytes.size();) {
        const size_t part = std::min<size_t>(bytes.size() - done, UINT32_MAX);
        sum = adler32(sum, bytes.data() + done, static_cast<uInt>(part));
        done += part;
    }
    return static_cast<uint32_t>(sum);
}

} // namespace

void VxBlobList::set(uint32_t key, std::span<const uint8_t> bytes)
{
    // A known key keeps its place and gets new bytes; a new key goes to the front.
    const auto found = std::ranges::find(m_entries, key, &Entry::key);
    if (found != m_entries.end())
        found->bytes.assign(bytes.begin(), bytes.end());
    else
        m_entries.insert(m_entries.begin(), Entry{key, {bytes.begin(), bytes.end()}});
}

const std::vector<uint8_t>* VxBlobList::get(uint32_t key) const
{
    // Null means that the key is absent; an empty blob still gives a pointer.
    const auto found = std::ranges::find(m_entries, key, &Entry::key);
    return found != m_entries.end() ? &found->bytes : nullptr;
}

std::vector<uint8_t> VxBlobList::flatten() const
{
    size_t size = kHeaderSize;
    for (const Entry& entry : m_entries)
        size += spaceOf(entry.bytes.size());
    // Padding stays zero.
    std::vector<uint8_t> buffer(size, 0);
    put(buffer, 0, kMagic);
    put(buffer, 4, static_cast<uint32_t>(size));
    size_t at = kHeaderSize;
    for (const Entry& entry : m_entries) {
        put(buffer, at, entry.key);
        put(buffer, at + 4, static_cast<uint32_t>(entry.bytes.size()));
        std::ranges::copy(entry.bytes, buffer.begin() + static_cast<ptrdiff_t>(at + 8));
        at += spaceOf(entry.bytes.size());
    }
    // Written last, because it covers the finished entries.
    put(buffer, 8, checksum(std::span(buffer).subspan(kHeaderSize)));
    return buffer;
}

bool VxBlobList::unflatten(std::span<const uint8_t> buffer)
{
    if (buffer.size() < kHeaderSize || take(buffer, 0) != kMagic || take(buffer, 4) != buffer.size() ||
        take(buffer, 8) != checksum(buffer.subspan(kHeaderSize)))
        return false;
    // Entries join those already held and replace equal keys. If a later one is malformed, those
    // already set stay.
    size_t at = kHeaderSize;
    // Each entry's padded space must lie within the buffer, so that stepping over it never passes the end.
    while (buffer.size() - at >= 8) {
        const uint32_t length = take(buffer, at + 4);
        if (spaceOf(length) > buffer.size() - at)
            return false;
        set(take(buffer, at), buffer.subspan(at + 8, length));
        at += spaceOf(length);
    }
    // One to seven bytes left over end the loop and make the result false.
    return at == buffer.size();
}
