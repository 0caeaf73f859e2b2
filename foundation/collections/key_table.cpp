#include "foundation/collections/key_table.h"

#include <algorithm>
#include <span>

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
        const size_t keyRoom = kVxHashTableThresholds[other.m_sizeStep];
        void* block;
        if (!VxMemoryAllocate(keyRoom * sizeof(Key) + other.m_slotCount * sizeof(Slot), block))
            return false;
        m_keys = static_cast<Key*>(block);
        m_slots = reinterpret_cast<Slot*>(m_keys + keyRoom);
        std::copy_n(other.m_keys, other.m_placedCount, m_keys);
        std::copy_n(other.m_slots, other.m_slotCount, m_slots);
    }
    m_slotCount = other.m_slotCount;
    m_unusedSlotCount = other.m_unusedSlotCount;
    m_count = other.m_count;
    m_placedCount = other.m_placedCount;
    m_firstIndex = other.m_firstIndex;
    m_sizeStep = other.m_sizeStep;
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
    if (!placeRun() || !place(key))
        return false;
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

VxArrayKey VxKeyTable::keyAt(uint32_t number) const
{
    if (m_isRun)
        return VxArrayKey(static_cast<int32_t>(m_firstIndex + int64_t{number}));
    const Key& key = m_keys[number];
    return key.name != nullptr ? VxArrayKey(key.name) : VxArrayKey(key.index);
}

uint32_t VxKeyTable::next(uint32_t& cursor)
{
    if (!placeRun())
        return kNone;
    while (cursor < m_slotCount) {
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

// Catches up with the keys of a run, exactly as if each had been placed when it was added.
bool VxKeyTable::placeRun()
{
    while (m_placedCount < m_count) {
        if (!place(keyAt(m_placedCount)))
            return false;
    }
    return true;
}

bool VxKeyTable::place(VxArrayKey key)
{
    if (m_placedCount >= kVxHashTableThresholds[m_sizeStep] && !rehash(m_placedCount + 1))
        return false;
    m_keys[m_placedCount] = {VxRetained(key.name()).take(), key.isIndex() ? key.index() : 0, key.hash(), kNone, kNone};
    seat(m_placedCount++);
    return true;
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

bool VxKeyTable::rehash(uint32_t neededCount)
{
    const uint32_t* const threshold = std::ranges::lower_bound(kVxHashTableThresholds, neededCount);
    if (threshold == std::end(kVxHashTableThresholds))
        return VxErrorThrowOutOfMemory();
    const auto sizeStep = static_cast<uint8_t>(threshold - kVxHashTableThresholds);
    const uint32_t slotCount = kVxHashTableCapacities[sizeStep];
    void* block;
    if (!VxMemoryAllocate(*threshold * sizeof(Key) + slotCount * sizeof(Slot), block))
        return false;

    const VxOwnedBuffer<Key> oldKeys(std::exchange(m_keys, static_cast<Key*>(block)));
    const std::span<const Slot> oldSlots(m_slots, m_slotCount);
    m_slots = reinterpret_cast<Slot*>(m_keys + *threshold);
    m_slotCount = m_unusedSlotCount = slotCount;
    m_sizeStep = sizeStep;
    std::copy_n(oldKeys.get(), m_placedCount, m_keys);
    std::fill_n(m_slots, slotCount, Slot{kNone, kNone});
    for (const Slot& slot : oldSlots) {
        if (slot.occupant < kRemoved)
            seat(slot.occupant);
    }
    return true;
}
