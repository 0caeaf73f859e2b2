#include "foundation/collections/integer_index.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/memory.h"

namespace {

constexpr uint8_t kSmallestShift = 3;
constexpr uint8_t kLargestShift = 31;

// Every byte of an empty entry is 0xFF, which makes its number kNone.
constexpr int kEmptyByte = 0xFF;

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
    m_shift = other.m_shift;
    return true;
}

bool VxIntegerIndex::add(int32_t integer, uint32_t number)
{
    if (m_entries == nullptr || m_count + 1 > m_mask / 2) {
        const uint8_t shift = m_entries == nullptr ? kSmallestShift : m_shift + 1;
        if (shift > kLargestShift || !resize(shift))
            return VxErrorThrowOutOfMemory();
    }
    uint32_t place = homeOf(integer);
    while (m_entries[place].number != kNone)
        place = (place + 1) & m_mask;
    m_entries[place] = {integer, number};
    ++m_count;
    return true;
}

uint32_t VxIntegerIndex::placeOf(int32_t integer) const
{
    uint32_t place = homeOf(integer);
    while (m_entries[place].integer != integer || m_entries[place].number == kNone)
        place = (place + 1) & m_mask;
    return place;
}

void VxIntegerIndex::remove(int32_t integer)
{
    // Whatever had to probe past the gap moves back into it.
    uint32_t gap = placeOf(integer);
    const auto distance = [&](uint32_t from, uint32_t to) { return (to - from) & m_mask; };
    for (uint32_t place = (gap + 1) & m_mask; m_entries[place].number != kNone; place = (place + 1) & m_mask) {
        if (distance(homeOf(m_entries[place].integer), place) >= distance(gap, place)) {
            m_entries[gap] = m_entries[place];
            gap = place;
        }
    }
    std::memset(&m_entries[gap], kEmptyByte, sizeof(Entry));

    // A smaller table is only a saving, so failing to make one changes nothing.
    if (--m_count < m_mask / 8 && m_shift > kSmallestShift + 1)
        static_cast<void>(resize(m_shift - 2));
}

void VxIntegerIndex::clear()
{
    VxMemoryDeallocate(std::exchange(m_entries, nullptr));
    m_mask = m_count = m_shift = 0;
}

// Needs no error when it fails: the table is then as it was.
bool VxIntegerIndex::resize(uint8_t shift)
{
    const size_t size = size_t{1} << shift;
    auto* const entries = static_cast<Entry*>(VxMemoryAllocateTable(size * sizeof(Entry)));
    if (entries == nullptr)
        return false;
    std::memset(entries, kEmptyByte, size * sizeof(Entry));
    const VxOwnedBuffer<Entry> oldEntries(std::exchange(m_entries, entries));
    const size_t oldSize = oldEntries == nullptr ? 0 : size_t{m_mask} + 1;
    m_mask = static_cast<uint32_t>(size - 1);
    m_shift = shift;
    for (const Entry entry : std::span(oldEntries.get(), oldSize)) {
        if (entry.number == kNone)
            continue;
        uint32_t place = homeOf(entry.integer);
        while (m_entries[place].number != kNone)
            place = (place + 1) & m_mask;
        m_entries[place] = entry;
    }
    return true;
}
