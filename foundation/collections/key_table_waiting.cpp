// The integer keys that wait for their slots, and how they are placed when the order of the keys is needed.

#include "foundation/collections/key_table.h"
#include "foundation/collections/key_table_steps.h"

#include <algorithm>
#include <span>
#include <utility>

#include "foundation/collections/integer_index.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/unicode/text_compare.h"

namespace {

// The most integers of waiting keys whose block is kept once they have been placed.
constexpr uint32_t kKeptWaitingRoom = 64;

// Rows of fewer slots than this, and the hashes of their keys, stay in the nearest caches, where asking for their
// memory ahead costs more than it saves.
constexpr uint32_t kSlotsAskedAheadFrom = 8192;

} // namespace

bool VxKeyTable::reserveWaiting(uint32_t count)
{
    if (count <= m_waitingRoom)
        return true;
    const uint32_t room = VxMemoryGrownCapacity(m_waitingRoom, count);
    if (!VxMemoryReallocateArray(m_waiting, room))
        return false;
    m_waitingRoom = room;
    return true;
}

// Stores the keys of the run that have not been placed as waiting ones, and puts each key in the index.
bool VxKeyTable::leaveRun()
{
    if (!reserveWaiting(m_count - m_recordedCount))
        return false;
    if (m_count > 0 && (integers() == nullptr || !m_integers->addRun(m_firstIndex, m_count))) {
        if (m_integers != nullptr)
            m_integers->clear();
        return false;
    }
    for (uint32_t number = m_recordedCount; number < m_count; ++number)
        m_waiting[number - m_recordedCount] = runKeyAt(number).index();
    m_isRun = false;
    return true;
}

// Gives the waiting keys their records, which placing them fills in.
bool VxKeyTable::recordWaiting()
{
    if (!reserveKeys(m_count))
        return false;
    for (uint32_t number = m_recordedCount; number < m_count; ++number)
        setIntegerKey(number, m_waiting[number - m_recordedCount]);
    m_recordedCount = m_count;
    // A small block is kept for the keys that come next, as those added to a queue between removals.
    if (m_waitingRoom > kKeptWaitingRoom) {
        VxMemoryDeallocate(std::exchange(m_waiting, nullptr));
        m_waitingRoom = 0;
    }
    return true;
}

namespace {

// The hashes of integer keys, as VxNameHashIndex gives them. Neighbours that differ only in their last digit share the
// hash of the digits before it, which is worked out once for them all. The last such digits are remembered from one
// placing to the next, since a queue places about one key at a time, each the neighbour of the one before.
class IndexHashes {
public:
    IndexHashes() : m_leading(lastLeading.digits), m_leadingHash(lastLeading.hash) {}
    IndexHashes(const IndexHashes&) = delete;
    IndexHashes& operator=(const IndexHashes&) = delete;
    ~IndexHashes() { lastLeading = {m_leading, m_leadingHash}; }

    uint32_t of(int32_t index)
    {
        if (index < 10)
            return VxNameHashIndex(index);
        if (index / 10 != m_leading) {
            m_leading = index / 10;
            m_leadingHash = VxNameHashIndex(m_leading);
        }
        VxUnicodeLowHasher hasher(m_leadingHash);
        hasher.add(static_cast<char16_t>('0' + index % 10));
        return hasher.result();
    }

private:
    // No key of two digits or more leads with 0.
    struct Leading {
        int32_t digits = 0;
        uint32_t hash = 0;
    };
    static thread_local Leading lastLeading;

    int32_t m_leading;
    uint32_t m_leadingHash;
};

thread_local IndexHashes::Leading IndexHashes::lastLeading;

// Slots that only say which key is in each, for working out where keys land before the table takes them.
class Occupancy {
public:
    Occupancy() = default;
    Occupancy(const Occupancy&) = delete;
    Occupancy& operator=(const Occupancy&) = delete;
    ~Occupancy() { VxMemoryDeallocate(m_row); }

    void swap(Occupancy& other)
    {
        std::swap(m_row, other.m_row);
        std::swap(m_room, other.m_room);
        std::swap(m_slotCount, other.m_slotCount);
    }

    // Every slot never used.
    [[nodiscard]] bool reset(uint32_t slotCount)
    {
        if (slotCount > m_room) {
            if (!VxMemoryReallocateArray(m_row, slotCount))
                return false;
            m_room = slotCount;
        }
        m_slotCount = slotCount;
        std::fill_n(m_row, slotCount, kNeverUsed);
        return true;
    }

    // The number of the key in the slot, or kNone in a slot never used.
    uint32_t operator[](uint32_t slot) const { return m_row[slot]; }
    void set(uint32_t slot, uint32_t number) const { m_row[slot] = number; }
    uint32_t slotCount() const { return m_slotCount; }

    void prefetch(uint32_t slot) const { __builtin_prefetch(&m_row[slot]); }

    // Moves the occupants to the front, in their order, and gives their number. The slots are no longer kept.
    uint32_t gather()
    {
        // Key numbers are below 2^31, and only a slot never used has the top bit set: its complement's top bit counts
        // the occupants.
        static_assert(kNeverUsed == UINT32_MAX && std::end(kVxHashTableThresholds)[-1] < uint32_t{1} << 31);
        uint32_t* next = m_row;
        for (const uint32_t held : std::span(m_row, m_slotCount)) {
            *next = held;
            next += ~held >> 31;
        }
        return static_cast<uint32_t>(next - m_row);
    }

    // Probes linearly from the home to the first slot never used.
    void put(uint32_t home, uint32_t number)
    {
        uint32_t slot = home;
        while (m_row[slot] != kNeverUsed)
            slot = slot + 1 == m_slotCount ? 0 : slot + 1;
        set(slot, number);
    }

private:
    static constexpr uint32_t kNeverUsed = VxKeyTable::kNone;

    uint32_t* m_row = nullptr;
    uint32_t m_room = 0;
    uint32_t m_slotCount = 0;
};

} // namespace

// Catches up with the keys that wait for their slots, exactly as if each had been placed when it was added. They are
// all integers, and in a run each follows from its number.
bool VxKeyTable::placeAll()
{
    if (m_placedCount < m_count && m_placedCount == 0 && m_unusedSlotCount == m_slotCount)
        return placeAllIntoEmptySlots();
    if (m_placedCount < m_count && !m_isRun && !recordWaiting())
        return false;
    IndexHashes hashes;
    while (m_placedCount < m_count) {
        if (!makeRoom())
            return false;
        const uint32_t end = std::min(m_count, kVxHashTableThresholds[m_sizeStep]);
        if (m_isRun) {
            if (!reserveKeys(end))
                return false;
            for (uint32_t number = m_placedCount; number < end; ++number)
                setIntegerKey(number, runKeyAt(number).index());
            m_recordedCount = end;
        }
        for (Key& key : std::span(m_keys + m_placedCount, m_keys + end))
            key.hash = key.name != nullptr ? VxNameGetHash(key.name) : hashes.of(key.index);
        for (; m_placedCount < end; ++m_placedCount) {
            prefetchHome(std::min(m_placedCount + kLookAhead, end - 1));
            seat(m_placedCount);
        }
    }
    return true;
}

// The same for a table in which no key has its slot yet and no slot was ever used, as when the first key of many is
// removed. The growth of the table, each step taking the keys in the order of the slots of the one before, is played
// on plain rows of occupants; only the last step's slots are made, and each home's chain is linked once, in the order
// in which probing meets its keys.
bool VxKeyTable::placeAllIntoEmptySlots()
{
    if (!m_isRun ? !recordWaiting() : !reserveKeys(m_count))
        return false;
    if (m_isRun) {
        for (uint32_t number = m_recordedCount; number < m_count; ++number)
            setIntegerKey(number, runKeyAt(number).index());
        m_recordedCount = m_count;
    }
    // The hashes are read at random as the table grows, from a row that takes less memory than the records.
    uint32_t* hashRow = nullptr;
    if (!VxMemoryReallocateArray(hashRow, m_count))
        return false;
    const VxOwnedBuffer<uint32_t> hashes(hashRow);
    IndexHashes indexHashes;
    for (uint32_t number = 0; number < m_count; ++number) {
        Key& key = m_keys[number];
        hashes[number] = key.hash = key.name != nullptr ? VxNameGetHash(key.name) : indexHashes.of(key.index);
    }

    Occupancy occupancy, grown;
    uint8_t sizeStep = m_sizeStep;
    if (!occupancy.reset(kVxHashTableCapacities[sizeStep]))
        return false;
    for (uint32_t placed = 0;;) {
        const uint32_t slotCount = occupancy.slotCount();
        const uint64_t multiplier = kHomeMultipliers[sizeStep];
        const uint32_t end = std::min(m_count, kVxHashTableThresholds[sizeStep]);
        const bool asksAhead = slotCount >= kSlotsAskedAheadFrom;
        for (; placed < end; ++placed) {
            if (asksAhead && placed + kLookAhead < end)
                occupancy.prefetch(homeIn(hashes[placed + kLookAhead], multiplier, slotCount));
            occupancy.put(homeIn(hashes[placed], multiplier, slotCount), placed);
        }
        if (placed == m_count)
            break;
        const uint32_t* const threshold = std::ranges::lower_bound(kVxHashTableThresholds, placed + 1);
        if (threshold == std::end(kVxHashTableThresholds))
            return VxErrorThrowOutOfMemory();
        sizeStep = static_cast<uint8_t>(threshold - kVxHashTableThresholds);
        const uint32_t grownCount = kVxHashTableCapacities[sizeStep];
        const uint64_t grownMultiplier = kHomeMultipliers[sizeStep];
        if (!grown.reset(grownCount))
            return false;
        // The occupants gathered at the front first, so that the memory of those to come can be asked for.
        const uint32_t count = occupancy.gather();
        const bool asksAheadGrown = grownCount >= kSlotsAskedAheadFrom;
        for (uint32_t place = 0; place < count; ++place) {
            if (asksAheadGrown && place + 2 * kLookAhead < count) {
                __builtin_prefetch(&hashes[occupancy[place + 2 * kLookAhead]]);
                grown.prefetch(homeIn(hashes[occupancy[place + kLookAhead]], grownMultiplier, grownCount));
            }
            const uint32_t number = occupancy[place];
            grown.put(homeIn(hashes[number], grownMultiplier, grownCount), number);
        }
        occupancy.swap(grown);
    }

    // The last key so far of each home's chain, in the other row's memory; and each key's slot and successor in its
    // chain, gathered in a row by number, which takes less memory than the records that then take them in order.
    Occupancy& lastOfHome = grown;
    struct Place {
        uint32_t slot;
        uint32_t next;
    };
    Place* placeRow = nullptr;
    if (!lastOfHome.reset(occupancy.slotCount()) || !VxMemoryReallocateArray(placeRow, m_count))
        return false;
    const VxOwnedBuffer<Place> places(placeRow);
    Slot* const oldSlots = m_slots;
    if (sizeStep != m_sizeStep || m_slots == nullptr) {
        if (!allocateSlots(sizeStep))
            return false;
        freeSlots(oldSlots);
    }
    m_unusedSlotCount = m_slotCount - m_count;

    // A chain goes from its home's slot on, in the order of the slots, but for the keys that probing reached by
    // coming round to the first slot, which end it. Those lie in the slots from the first up to one never used.
    const auto link = [&](uint32_t number, uint32_t home) {
        const uint32_t last = lastOfHome[home];
        (last == kNone ? m_slots[home].firstOfHome : places[last].next) = number;
        places[number].next = kNone;
        lastOfHome.set(home, number);
    };
    const bool asksAheadOfSlots = m_slotCount >= kSlotsAskedAheadFrom;
    for (uint32_t slot = 0; slot < m_slotCount; ++slot) {
        if (asksAheadOfSlots && slot + kLookAhead < m_slotCount) {
            if (const uint32_t ahead = occupancy[slot + kLookAhead]; ahead != kNone)
                __builtin_prefetch(&hashes[ahead]);
        }
        const uint32_t number = occupancy[slot];
        m_slots[slot] = {number, kNone};
        if (number == kNone)
            continue;
        places[number].slot = slot;
        if (const uint32_t home = homeOf(hashes[number]); home <= slot)
            link(number, home);
    }
    for (uint32_t slot = 0; slot < m_slotCount && occupancy[slot] != kNone; ++slot) {
        const uint32_t number = occupancy[slot];
        if (const uint32_t home = homeOf(hashes[number]); home > slot)
            link(number, home);
    }
    for (uint32_t number = 0; number < m_count; ++number) {
        m_keys[number].slot = places[number].slot;
        m_keys[number].nextOfHome = places[number].next;
    }
    m_placedCount = m_count;
    return true;
}
