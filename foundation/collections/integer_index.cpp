#include "foundation/collections/integer_index.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/memory.h"

namespace {

constexpr size_t kSmallestSize = 8;
constexpr size_t kLargestSize = size_t{1} << 31;

// The dense form spans at most so many places for each key, and a few more, so that a handful of keys is dense too.
// At four bytes a place that is at most 20 bytes a key, within the 12 to 32 that the open table's eight bytes a place
// take between its fullest and a fresh doubling; and one read finds any key, where the open table probes on, in
// places far apart, for a key that shares its first place with another, or is absent, as most cells are from a
// scattered set of a fifth of a grid's.
constexpr uint64_t kPlacesPerKey = 5;
constexpr uint64_t kSmallestSpan = 16;
constexpr uint64_t kLargestSpan = uint64_t{1} << 30;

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

uint64_t widthOf(int32_t lowest, int32_t highest)
{
    return static_cast<uint64_t>(int64_t{highest} - lowest + 1);
}

bool fitsDensely(uint64_t width, uint32_t count)
{
    return width <= std::min(kLargestSpan, kPlacesPerKey * count + kSmallestSpan);
}

template<typename Element>
Element* allocateEmpty(size_t count)
{
    auto* const block = static_cast<Element*>(VxMemoryAllocateTable(count * sizeof(Element)));
    if (block != nullptr)
        std::memset(block, kEmptyByte, count * sizeof(Element));
    return block;
}

template<typename Element>
Element* duplicate(const Element* elements, size_t count)
{
    auto* const copy =
        elements == nullptr ? nullptr : static_cast<Element*>(VxMemoryAllocateTable(count * sizeof(Element)));
    if (copy != nullptr)
        std::memcpy(copy, elements, count * sizeof(Element));
    return copy;
}

// Where a dense range of this many places that must hold the integer starts, if it is to lie inside the integers.
uint32_t startOfRange(int64_t start, uint64_t span)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX - static_cast<int64_t>(span) + 1));
}

} // namespace

VxIntegerIndex::~VxIntegerIndex()
{
    VxMemoryDeallocate(m_range);
    VxMemoryDeallocate(m_entries);
}

bool VxIntegerIndex::copyFrom(const VxIntegerIndex& other)
{
    VxOwnedBuffer<uint32_t> range(duplicate(other.m_range, other.m_span));
    VxOwnedBuffer<Entry> entries(duplicate(other.m_entries, other.m_entries == nullptr ? 0 : size_t{other.m_mask} + 1));
    if ((other.m_range != nullptr && range == nullptr) || (other.m_entries != nullptr && entries == nullptr))
        return VxErrorThrowOutOfMemory();
    clear();
    m_range = range.release();
    m_start = other.m_start;
    m_span = other.m_span;
    m_entries = entries.release();
    m_mask = other.m_mask;
    m_removedCount = other.m_removedCount;
    m_count = other.m_count;
    m_lowest = other.m_lowest;
    m_highest = other.m_highest;
    m_grewDown = other.m_grewDown;
    m_grewUp = other.m_grewUp;
    return true;
}

bool VxIntegerIndex::add(int32_t integer, uint32_t number)
{
    const bool fits = m_entries != nullptr ? !isCrowded(size_t{m_count} + m_removedCount + 1, size_t{m_mask} + 1)
                                           : m_range != nullptr && static_cast<uint32_t>(integer) - m_start < m_span;
    // The index is about to take a new shape, which the keys that are left decide, as those of a queue that moves on.
    if (!fits)
        tightenBounds();
    m_lowest = m_count == 0 ? integer : std::min(m_lowest, integer);
    m_highest = m_count == 0 ? integer : std::max(m_highest, integer);
    if (!fits && !(m_entries == nullptr ? addInRange(integer) : rebuild(m_count + 1)))
        return VxErrorThrowOutOfMemory();
    insert(integer, number);
    ++m_count;
    return true;
}

bool VxIntegerIndex::addRun(int32_t first, uint32_t count)
{
    const uint64_t span = std::max<uint64_t>(count, kSmallestSpan);
    if (span > kLargestSpan) {
        for (uint32_t number = 0; number < count; ++number) {
            if (!add(static_cast<int32_t>(first + int64_t{number}), number))
                return false;
        }
        return true;
    }
    if (!reshape(startOfRange(first, span), static_cast<uint32_t>(span)))
        return VxErrorThrowOutOfMemory();
    const uint32_t offset = static_cast<uint32_t>(first) - m_start;
    for (uint32_t number = 0; number < count; ++number)
        m_range[offset + number] = number;
    m_count = count;
    m_lowest = first;
    m_highest = static_cast<int32_t>(first + int64_t{count} - 1);
    return true;
}

// Makes room in the dense form for an integer outside its range, or moves to the open table when the keys would lie
// too far apart. The range grows by half again, but to no more than twice the width of the keys: keys that come on
// either side in turn, as a walk outwards from the middle adds them, would otherwise grow it by half at each turn.
// The room goes to the side of the integer, or half to each side once keys have come on both.
bool VxIntegerIndex::addInRange(int32_t integer)
{
    const uint64_t width = widthOf(m_lowest, m_highest);
    if (!fitsDensely(width, m_count + 1))
        return rebuild(m_count + 1);
    const uint64_t span =
        std::max({width, kSmallestSpan, std::min({uint64_t{m_span} * 3 / 2, 2 * width, kLargestSpan})});
    const bool downward = m_range != nullptr && integer < static_cast<int32_t>(m_start);
    if (m_range != nullptr)
        (downward ? m_grewDown : m_grewUp) = true;
    const auto room = static_cast<int64_t>(m_grewDown && m_grewUp ? (span - width) / 2 : 0);
    const int64_t start =
        downward ? int64_t{m_highest} + room - static_cast<int64_t>(span) + 1 : int64_t{m_lowest} - room;
    return reshape(startOfRange(start, span), static_cast<uint32_t>(span));
}

// Into the dense form at this range, which takes in every key.
bool VxIntegerIndex::reshape(uint32_t start, uint32_t span)
{
    if (m_range != nullptr && start == m_start && span > m_span)
        return extend(span);
    uint32_t* const range = allocateEmpty<uint32_t>(span);
    if (range == nullptr)
        return false;
    if (m_range != nullptr) {
        // Only the places that both ranges cover can hold keys.
        const int64_t oldStart = static_cast<int32_t>(m_start);
        const int64_t newStart = static_cast<int32_t>(start);
        const int64_t from = std::max(oldStart, newStart);
        const int64_t to = std::min(oldStart + m_span, newStart + span);
        if (from < to)
            std::copy(m_range + (from - oldStart), m_range + (to - oldStart), range + (from - newStart));
    }
    for (const Entry entry : std::span(m_entries, m_entries == nullptr ? 0 : size_t{m_mask} + 1)) {
        if (entry.number < kRemoved)
            range[static_cast<uint32_t>(entry.integer) - start] = entry.number;
    }
    VxMemoryDeallocate(std::exchange(m_range, range));
    VxMemoryDeallocate(std::exchange(m_entries, nullptr));
    m_start = start;
    m_span = span;
    m_mask = m_removedCount = 0;
    return true;
}

// Lengthens the dense range where it ends, as keys that mostly grow want it, without moving or touching what it has:
// the system can often just map more memory after it.
bool VxIntegerIndex::extend(uint32_t span)
{
    auto* const range = static_cast<uint32_t*>(std::realloc(m_range, size_t{span} * sizeof(uint32_t)));
    if (range == nullptr)
        return false;
    std::memset(range + m_span, kEmptyByte, size_t{span - m_span} * sizeof(uint32_t));
    m_range = range;
    m_span = span;
    return true;
}

uint32_t* VxIntegerIndex::placeOf(int32_t integer)
{
    if (m_range != nullptr)
        return &m_range[static_cast<uint32_t>(integer) - m_start];
    Probe probe(integer, m_mask);
    while (m_entries[probe.place].integer != integer || m_entries[probe.place].number >= kRemoved)
        probe.advance();
    return &m_entries[probe.place].number;
}

// In the open table, into the first place on the way that is free, marked or never taken.
void VxIntegerIndex::insert(int32_t integer, uint32_t number)
{
    if (m_range != nullptr) {
        m_range[static_cast<uint32_t>(integer) - m_start] = number;
        return;
    }
    Probe probe(integer, m_mask);
    while (m_entries[probe.place].number < kRemoved)
        probe.advance();
    if (m_entries[probe.place].number == kRemoved)
        --m_removedCount;
    m_entries[probe.place] = {integer, number};
}

void VxIntegerIndex::remove(int32_t integer)
{
    *placeOf(integer) = m_range != nullptr ? kNone : kRemoved;
    --m_count;
    m_removedCount += m_range == nullptr;

    // A smaller table is only a saving, so failing to make one changes nothing.
    const bool sparse = m_range != nullptr ? m_span > 2 * (kPlacesPerKey * m_count + kSmallestSpan)
                                           : size_t{m_count} * 8 < m_mask && m_mask + 1 > kSmallestSize;
    if (sparse) {
        tightenBounds();
        static_cast<void>(rebuild(m_count));
    }
}

// Narrows the bounds to the keys that are in the index now, which removals may have left far inside them.
void VxIntegerIndex::tightenBounds()
{
    if (m_count == 0)
        return;
    int32_t lowest = INT32_MAX;
    int32_t highest = INT32_MIN;
    if (m_range != nullptr) {
        const std::span<const uint32_t> numbers(m_range, m_span);
        const auto first = std::ranges::find_if(numbers, [](uint32_t number) { return number != kNone; });
        const auto last =
            std::find_if(numbers.rbegin(), numbers.rend(), [](uint32_t number) { return number != kNone; });
        lowest = static_cast<int32_t>(m_start + static_cast<uint32_t>(first - numbers.begin()));
        highest = static_cast<int32_t>(m_start + static_cast<uint32_t>(numbers.rend() - last - 1));
    } else {
        for (const Entry entry : std::span(m_entries, size_t{m_mask} + 1)) {
            if (entry.number < kRemoved) {
                lowest = std::min(lowest, entry.integer);
                highest = std::max(highest, entry.integer);
            }
        }
    }
    m_lowest = lowest;
    m_highest = highest;
}

void VxIntegerIndex::clear()
{
    VxMemoryDeallocate(std::exchange(m_range, nullptr));
    VxMemoryDeallocate(std::exchange(m_entries, nullptr));
    m_start = m_span = m_mask = m_removedCount = m_count = 0;
    m_grewDown = m_grewUp = false;
}

// Takes the form and the size that suit the count, without marks. Needs no error when it fails: the index is then as
// it was.
bool VxIntegerIndex::rebuild(uint32_t count)
{
    const uint64_t width = widthOf(m_lowest, m_highest);
    if (fitsDensely(width, count)) {
        const uint64_t span = std::max(width, kSmallestSpan);
        return reshape(startOfRange(m_lowest, span), static_cast<uint32_t>(span));
    }
    const size_t size = sizeFor(count);
    Entry* const entries = size > kLargestSize ? nullptr : allocateEmpty<Entry>(size);
    if (entries == nullptr)
        return false;
    const VxOwnedBuffer<uint32_t> oldRange(std::exchange(m_range, nullptr));
    const std::span<const uint32_t> oldNumbers(oldRange.get(), m_span);
    const size_t oldSize = m_entries == nullptr ? 0 : size_t{m_mask} + 1;
    const VxOwnedBuffer<Entry> oldEntries(std::exchange(m_entries, entries));
    m_mask = static_cast<uint32_t>(size - 1);
    m_removedCount = 0;
    for (uint32_t offset = 0; offset < oldNumbers.size(); ++offset) {
        if (oldNumbers[offset] != kNone)
            insert(static_cast<int32_t>(m_start + offset), oldNumbers[offset]);
    }
    for (const Entry entry : std::span(oldEntries.get(), oldSize)) {
        if (entry.number < kRemoved)
            insert(entry.integer, entry.number);
    }
    m_start = m_span = 0;
    return true;
}
