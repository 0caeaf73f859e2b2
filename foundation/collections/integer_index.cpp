#include "foundation/collections/integer_index.h"

#include <cstring>
#include <span>
#include <utility>

#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/memory.h"

namespace {

constexpr size_t kSmallestSize = 8;
constexpr size_t kLargestSize = size_t{1} << 31;

// A place never taken has every byte 0xFF, which makes its number kNone.
constexpr int kEmptyByte = 0xFF;

// Keys and marks together fill at most two thirds of the places; a rebuilt table starts at most half full.
bool isCrowded(size_t taken, size_t size)
{
    return taken * 3 > size * 2;
}

size_t sizeFor(uint32_t count)
{
    size_t size = kSmallestSize;
    while (size_t{count} * 2 > size)
        size *= 2;
    return size;
}

} // namespace

VxIntegerIndex::~VxIntegerIndex()
{
    VxMemoryDeallocate(m_entries);
}

bool VxIntegerIndex::copyFrom(const VxIntegerIndex& other)
{
    if (other.m_entries == nullptr) {
        clear();
        return true;
    }
    const size_t size = (size_t{other.m_mask} + 1) * sizeof(Entry);
    auto* const entries = static_cast<Entry*>(VxMemoryAllocateTable(size));
    if (entries == nullptr)
        return VxErrorThrowOutOfMemory();
    std::memcpy(entries, other.m_entries, size);
    VxMemoryDeallocate(std::exchange(m_entries, entries));
    m_mask = other.m_mask;
    m_count = other.m_count;
    m_removedCount = other.m_removedCount;
    return true;
}

bool VxIntegerIndex::add(int32_t integer, uint32_t number)
{
    if ((m_entries == nullptr || isCrowded(size_t{m_count} + m_removedCount + 1, size_t{m_mask} + 1)) &&
        !rebuild(m_count + 1))
        return VxErrorThrowOutOfMemory();
    insert(integer, number);
    ++m_count;
    return true;
}

uint32_t VxIntegerIndex::placeOf(int32_t integer) const
{
    Probe probe(integer, m_mask);
    while (m_entries[probe.place].integer != integer || m_entries[probe.place].number >= kRemoved)
        probe.advance();
    return probe.place;
}

// Into the first place on the way that is free, marked or never taken.
void VxIntegerIndex::insert(int32_t integer, uint32_t number)
{
    Probe probe(integer, m_mask);
    while (m_entries[probe.place].number < kRemoved)
        probe.advance();
    if (m_entries[probe.place].number == kRemoved)
        --m_removedCount;
    m_entries[probe.place] = {integer, number};
}

void VxIntegerIndex::remove(int32_t integer)
{
    m_entries[placeOf(integer)].number = kRemoved;
    --m_count;
    ++m_removedCount;

    // A smaller table is only a saving, so failing to make one changes nothing.
    if (size_t{m_count} * 8 < m_mask && m_mask + 1 > kSmallestSize)
        static_cast<void>(rebuild(m_count));
}

void VxIntegerIndex::clear()
{
    VxMemoryDeallocate(std::exchange(m_entries, nullptr));
    m_mask = m_count = m_removedCount = 0;
}

// Drops the marks, at the size that suits the count. Needs no error when it fails: the table is then as it was.
bool VxIntegerIndex::rebuild(uint32_t count)
{
    const size_t size = sizeFor(count);
    if (size > kLargestSize)
        return false;
    auto* const entries = static_cast<Entry*>(VxMemoryAllocateTable(size * sizeof(Entry)));
    if (entries == nullptr)
        return false;
    std::memset(entries, kEmptyByte, size * sizeof(Entry));
    const size_t oldSize = m_entries == nullptr ? 0 : size_t{m_mask} + 1;
    const VxOwnedBuffer<Entry> oldEntries(std::exchange(m_entries, entries));
    m_mask = static_cast<uint32_t>(size - 1);
    m_removedCount = 0;
    for (const Entry entry : std::span(oldEntries.get(), oldSize)) {
        if (entry.number < kRemoved)
            insert(entry.integer, entry.number);
    }
    return true;
}
