#include "foundation/collections/key_table.h"

#include <algorithm>
#include <span>

#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/memory.h"

namespace {

// For each size step, the number of slots and the most keys that they may hold.
constexpr uint32_t kVxHashTableCapacities[] = {
    0,       3,        7,        13,       23,       41,       71,        127,       191,       251,
    383,     631,      1087,     1723,     2803,     4523,     7351,      11959,     19447,     31231,
    50683,   81919,    132607,   214519,   346607,   561109,   907759,    1468927,   2376191,   3845119,
    6221311, 10066421, 16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251};
constexpr uint32_t kVxHashTableThresholds[] = {
    0,       3,       6,        11,       19,       32,       52,       85,        118,       155,
    237,     390,     672,      1065,     1732,     2795,     4543,     7391,      12019,     19302,
    31324,   50629,   81956,    132580,   214215,   346784,   561026,   907847,    1468567,   2376414,
    3844982, 6221390, 10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755};

// A table shrinks when its keys would leave room in one so many steps smaller.
constexpr uint8_t kShrinkSteps = 2;

// How far ahead the loops over a whole table ask for the memory that they will need.
constexpr uint32_t kLookAhead = 16;

} // namespace

VxKeyTable::~VxKeyTable()
{
    for (const Key& key : std::span(m_keys, m_placedCount))
        VxValueRelease(key.name);
    VxMemoryDeallocate(m_keys);
}

bool VxKeyTable::copyFrom(const VxKeyTable& other)
{
    if (other.m_keys != nullptr) {
        if (!allocate(other.m_sizeStep))
            return false;
        std::copy_n(other.m_keys, other.m_placedCount, m_keys);
        std::copy_n(other.m_slots, other.m_slotCount, m_slots);
    }
    m_unusedSlotCount = other.m_unusedSlotCount;
    m_count = other.m_count;
    m_placedCount = other.m_placedCount;
    m_firstIndex = other.m_firstIndex;
    m_isRun = other.m_isRun;
    for (const Key& key : std::span(m_keys, m_placedCount)) {
        if (key.name != nullptr)
            VxValueRetain(key.name);
    }
    return true;
}

bool VxKeyTable::isSequence() const
{
    if (m_isRun)
        return m_count == 0 || m_firstIndex == 1;
    // Keys are distinct, so it is enough that each is in range. One that is no integer has the index 0.
    return std::all_of(m_keys, m_keys + m_count,
                       [&](const Key& key) { return key.index >= 1 && static_cast<uint32_t>(key.index) <= m_count; });
}

uint32_t VxKeyTable::findInSlots(VxArrayKey key, bool caseSensitive, bool formSensitive) const
{
    const auto matches = [&](const Key& stored) {
        if (stored.name == nullptr || key.name() == nullptr)
            return key.isIndex() && stored.index == key.index() &&
                   (stored.name == nullptr || VxNameIsIndex(stored.name));
        return stored.name == key.name() ||
               VxNameIsEqualToWithSensitivity(stored.name, key.name(), caseSensitive, formSensitive);
    };

    const uint32_t hash = key.hash();
    uint32_t number = m_slots[hash % m_slotCount].firstOfHome;
    while (number != kNone && !(m_keys[number].hash == hash && matches(m_keys[number])))
        number = m_keys[number].nextOfHome;
    return number;
}

bool VxKeyTable::add(VxArrayKey key)
{
    if (m_isRun && key.isIndex()) {
        if (m_count == 0)
            m_firstIndex = key.index();
        if (key.index() == int64_t{m_firstIndex} + m_count) {
            ++m_count;
            return true;
        }
    }
    if (!placeRun() || !makeRoom())
        return false;
    setKey(m_placedCount, key);
    seat(m_placedCount++);
    m_isRun = false;
    ++m_count;
    return true;
}

bool VxKeyTable::remove(uint32_t number)
{
    if (!placeRun())
        return false;

    const Key removed = m_keys[number];
    linkTo(number) = removed.nextOfHome;
    m_slots[removed.slot].occupant = kRemoved;
    VxValueRelease(removed.name);

    const uint32_t last = m_placedCount = --m_count;
    if (number != last) {
        linkTo(last) = number;
        m_slots[m_keys[last].slot].occupant = number;
        m_keys[number] = m_keys[last];
    }
    m_isRun = m_count == 0 || (m_isRun && number == last);

    // A table that cannot be made smaller still works.
    if (m_sizeStep > kShrinkSteps && m_count < kVxHashTableThresholds[m_sizeStep - kShrinkSteps] && !rehash(m_count))
        VxErrorDiscard();
    return true;
}

VxArrayKey VxKeyTable::runKeyAt(uint32_t number) const
{
    return VxArrayKey(static_cast<int32_t>(m_firstIndex + int64_t{number}));
}

VxArrayKey VxKeyTable::keyAt(uint32_t number) const
{
    if (m_isRun)
        return runKeyAt(number);
    const Key& key = m_keys[number];
    return key.name != nullptr ? VxArrayKey(key.name) : VxArrayKey(key.index);
}

uint32_t VxKeyTable::next(uint32_t& cursor)
{
    if (!placeRun())
        return kNone;
    while (cursor < m_slotCount) {
        if (cursor + kLookAhead < m_slotCount && m_slots[cursor + kLookAhead].occupant < kRemoved)
            __builtin_prefetch(&m_keys[m_slots[cursor + kLookAhead].occupant]);
        const uint32_t occupant = m_slots[cursor++].occupant;
        if (occupant < kRemoved)
            return occupant;
    }
    return kNone;
}

VxNameRef VxKeyTable::nameAt(uint32_t number)
{
    Key& key = m_keys[number];
    return key.name != nullptr || VxNameCreateWithIndex(key.index, key.name) ? key.name : nullptr;
}

// Catches up with the keys of a run, exactly as if each had been placed when it was added. Only the keys of a run are
// ever left unplaced, so each follows from its number.
bool VxKeyTable::placeRun()
{
    while (m_placedCount < m_count) {
        if (!makeRoom())
            return false;
        const uint32_t end = std::min(m_count, kVxHashTableThresholds[m_sizeStep]);
        for (uint32_t number = m_placedCount; number < end; ++number)
            setKey(number, runKeyAt(number));
        for (; m_placedCount < end; ++m_placedCount) {
            prefetchHome(std::min(m_placedCount + kLookAhead, end - 1));
            seat(m_placedCount);
        }
    }
    return true;
}

bool VxKeyTable::makeRoom()
{
    return m_placedCount < kVxHashTableThresholds[m_sizeStep] || rehash(m_placedCount + 1);
}

void VxKeyTable::setKey(uint32_t number, VxArrayKey key)
{
    m_keys[number] = {VxRetained(key.name()).take(), key.isIndex() ? key.index() : 0, key.hash(), kNone, kNone};
}

// Gives a key its slot, and its place in the chain of its home.
void VxKeyTable::seat(uint32_t number)
{
    Key& key = m_keys[number];
    const uint32_t home = key.hash % m_slotCount;

    // A removed key's slot is used again only when no other is left.
    const uint32_t vacancy = m_unusedSlotCount > 0 ? kNone : kRemoved;
    uint32_t slot = home;
    while (m_slots[slot].occupant != vacancy)
        slot = slot + 1 == m_slotCount ? 0 : slot + 1;
    if (vacancy == kNone)
        --m_unusedSlotCount;
    m_slots[slot].occupant = number;
    key.slot = slot;

    // The subtraction wraps for slots before the home, which probing reaches last.
    uint32_t* link = &m_slots[home].firstOfHome;
    while (*link != kNone && m_keys[*link].slot - home < slot - home)
        link = &m_keys[*link].nextOfHome;
    key.nextOfHome = std::exchange(*link, number);
}

uint32_t& VxKeyTable::linkTo(uint32_t number)
{
    uint32_t* link = &m_slots[m_keys[number].hash % m_slotCount].firstOfHome;
    while (*link != number)
        link = &m_keys[*link].nextOfHome;
    return *link;
}

// Moves to a new block, whose keys and slots are not set. The old block is the caller's.
bool VxKeyTable::allocate(uint8_t sizeStep)
{
    const size_t keyRoom = kVxHashTableThresholds[sizeStep];
    const uint32_t slotCount = kVxHashTableCapacities[sizeStep];
    void* const block = VxMemoryAllocateTable(keyRoom * sizeof(Key) + slotCount * sizeof(Slot));
    if (block == nullptr) {
        // Said outright, so that this function alone shows that success means the keys have moved.
        VxErrorThrowOutOfMemory();
        return false;
    }
    m_keys = static_cast<Key*>(block);
    m_slots = reinterpret_cast<Slot*>(m_keys + keyRoom);
    m_slotCount = m_unusedSlotCount = slotCount;
    m_sizeStep = sizeStep;
    return true;
}

bool VxKeyTable::rehash(uint32_t neededCount)
{
    const uint32_t* const threshold = std::ranges::lower_bound(kVxHashTableThresholds, neededCount);
    if (threshold == std::end(kVxHashTableThresholds))
        return VxErrorThrowOutOfMemory();
    Key* const oldKeys = m_keys;
    const std::span<Slot> oldSlots(m_slots, m_slotCount);
    if (!allocate(static_cast<uint8_t>(threshold - kVxHashTableThresholds)))
        return false;
    std::copy_n(oldKeys, m_placedCount, m_keys);
    std::fill_n(m_slots, m_slotCount, Slot{kNone, kNone});

    // Gathers the occupants at the front of the old slots, without a branch that could not be predicted.
    size_t count = 0;
    for (const Slot slot : oldSlots) {
        oldSlots[count] = slot;
        count += slot.occupant < kRemoved;
    }
    for (size_t place = 0; place < count; ++place) {
        if (place + 2 * kLookAhead < count) {
            __builtin_prefetch(&m_keys[oldSlots[place + 2 * kLookAhead].occupant]);
            prefetchHome(oldSlots[place + kLookAhead].occupant);
        }
        seat(oldSlots[place].occupant);
    }
    VxMemoryDeallocate(oldKeys);
    return true;
}
