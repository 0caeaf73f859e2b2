/*
 * Serves reads, writes and seeks from one block of memory, which is either borrowed and read-only
 * or owned and growing. Both kinds share a position that stays between 0 and the length, and the
 * other methods count on that when they subtract or copy. Writing grows the owned block as needed,
 * and takeBuffer finally gives it away and leaves an empty stream.
 */
#include "engine/system/memory_file.h"

#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/numeric.h"

#include <algorithm>

namespace {

constexpr size_t kSmallestCapacity = 4096;

// What a data value can hold.
constexpr size_t kLargestLength = UINT32_MAX;

} // namespace

VxMemoryFileHandle::VxMemoryFileHandle(const void* block, size_t length)
    : m_borrowed(static_cast<const uint8_t*>(block)), m_length(length), m_readOnly(true)
{}

VxMemoryFileHandle::~VxMemoryFileHandle()
{
    VxMemoryDeallocate(m_owned);
}

// A short read still succeeds: with 3 bytes left, asking for 10 gives a count of 3 and sets the
// end-of-file flag. Reading exactly the last 3 does not set it.
bool VxMemoryFileHandle::read(void* buffer, size_t length, size_t& count)
{
    count = std::min(length, m_length - m_position);
    std::copy_n(bytes().data() + m_position, count, static_cast<uint8_t*>(buffer));
    m_position += count;
    m_eof = count < length;
    return true;
}

bool VxMemoryFileHandle::resizeBlock(size_t capacity)
{
    void* block = std::realloc(m_owned, capacity);
    if (block == nullptr)
        return false;
    m_owned = static_cast<uint8_t*>(block);
    m_capacity = capacity;
    return true;
}

bool VxMemoryFileHandle::write(const void* data, size_t length)
{
    // Subtracting on this side keeps the check from overflowing, as position plus length might.
    if (m_readOnly || length > kLargestLength - m_position)
        return false;
    const size_t end = m_position + length;
    // Doubling keeps many small writes cheap: 10 bytes into an empty stream reserve 4096, and
    // reaching 4097 makes that 8192.
    if (end > m_capacity && !resizeBlock(std::max({end, 2 * m_capacity, kSmallestCapacity})))
        return false;
    std::copy_n(static_cast<const uint8_t*>(data), length, m_owned + m_position);
    m_position = end;
    m_length = std::max(m_length, end);
    m_eof = false;
    return true;
}

// The end itself is a valid target, anything past it is refused, and a refused seek leaves the
// position alone.
bool VxMemoryFileHandle::seek(int64_t offset, VxSeekOrigin origin)
{
    const size_t base = origin == VxSeekOrigin::Start ? 0 : origin == VxSeekOrigin::End ? m_length : m_position;
    size_t target;
    if (!VxCheckedAdd(base, offset, target) || target > m_length)
        return false;
    m_position = target;
    m_eof = false;
    return true;
}

bool VxMemoryFileHandle::truncate()
{
    if (m_readOnly)
        return false;
    m_length = m_position;
    return true;
}

// The byte is not needed, since the block still holds it; stepping back works on a read-only block
// too.
bool VxMemoryFileHandle::putBack(uint8_t)
{
    if (m_position == 0)
        return false;
    --m_position;
    return true;
}

bool VxMemoryFileHandle::takeBuffer(VxOwnedData& data)
{
    // The spare capacity is trimmed before the handover. At least 1 byte is asked for, because a
    // realloc to 0 may free the block and give null.
    if (m_readOnly || !resizeBlock(std::max<size_t>(m_length, 1)) ||
        !VxDataCreateWithBytesAndRelease(m_owned, static_cast<uint32_t>(m_length), data.out()))
        return false;
    m_owned = nullptr;
    m_position = m_length = m_capacity = 0;
    m_eof = false;
    return true;
}
