// The layouts that tables of the same few text keys, given in the same order from empty, share in place of records and
// slots of their own.

#include "foundation/collections/key_table.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "foundation/error.h"
#include "foundation/memory.h"

// A layout is the state of a table all of whose keys are text, placed, and at most kMostSharedKeys. It holds the
// layouts that its keys and one more lead to, so that the tables that follow it find them, and they live as long as it
// does; the first layouts are held by their first key's place in a small cache. The number of layouts is bounded, so
// that what the cache and their children hold stays small.
struct VxKeyTable::Layout {
    static constexpr uint32_t kMostChildren = 4;

    uint32_t references;
    uint32_t count;
    uint32_t slotCount;
    uint32_t unusedSlotCount;
    uint64_t homeMultiplier;
    uint8_t sizeStep;
    uint8_t childCount;
    bool hashesDiffer; // no two keys hash alike, and so none matches another however case and form are compared
    Layout* children[kMostChildren];
    Key* keys;
    Slot* slots;

    VxNameRef lastName() const { return keys[count - 1].name; }
};

namespace {

constexpr uint32_t kMostLayouts = 4096;

uint32_t layoutCount = 0;

} // namespace

void VxKeyTable::retain(Layout* layout)
{
    ++layout->references;
}

VxKeyTable::Layout*& VxKeyTable::rootFor(VxNameRef name)
{
    constexpr uint32_t kRootCount = 64;
    static Layout* roots[kRootCount] = {};
    return roots[(reinterpret_cast<uintptr_t>(name) >> 4) % kRootCount];
}

bool VxKeyTable::hashesDiffer(const VxKeyTable& table)
{
    const std::span<const Key> keys(table.m_keys, table.m_count);
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (std::any_of(keys.begin(), key, [&](const Key& before) { return before.hash == key->hash; }))
            return false;
    }
    return true;
}

// A layout of the table's records and slots, with one reference; null when none may be made.
VxKeyTable::Layout* VxKeyTable::snapshot(const VxKeyTable& table)
{
    static_assert(sizeof(Layout) % alignof(Key) == 0 && sizeof(Key) % alignof(Slot) == 0);
    if (layoutCount == kMostLayouts)
        return nullptr;
    const size_t size = sizeof(Layout) + table.m_count * sizeof(Key) + table.m_slotCount * sizeof(Slot);
    void* block;
    if (!VxMemoryAllocate(size, block)) {
        VxErrorDiscard();
        return nullptr;
    }
    ++layoutCount;
    Layout* const layout = new (block) Layout{1,
                                              table.m_count,
                                              table.m_slotCount,
                                              table.m_unusedSlotCount,
                                              table.m_homeMultiplier,
                                              table.m_sizeStep,
                                              0,
                                              hashesDiffer(table),
                                              {},
                                              reinterpret_cast<Key*>(static_cast<Layout*>(block) + 1),
                                              nullptr};
    layout->slots = reinterpret_cast<Slot*>(layout->keys + table.m_count);
    std::copy_n(table.m_keys, table.m_count, layout->keys);
    std::copy_n(table.m_slots, table.m_slotCount, layout->slots);
    for (const Key& key : std::span(layout->keys, layout->count))
        VxValueRetain(key.name);
    return layout;
}

void VxKeyTable::release(Layout* layout)
{
    if (layout == nullptr || --layout->references > 0)
        return;
    for (Layout* const child : std::span(layout->children, layout->childCount))
        release(child);
    for (const Key& key : std::span(layout->keys, layout->count))
        VxValueRelease(key.name);
    --layoutCount;
    VxMemoryDeallocate(layout);
}

// A text key, or any key of a table that shares its layout.
bool VxKeyTable::addText(VxArrayKey key)
{
    // A table that has never held a key may take a layout, and so has the one that a fresh table would build.
    if (!key.isIndex() && (m_layout != nullptr || hasNeverHeldKeys())) {
        if (Layout* const next = sharedAfter(key)) {
            ++next->references;
            if (m_layout != nullptr)
                release(m_layout);
            adopt(next);
            if (m_pairs != nullptr)
                indexPair(m_count - 1);
            return true;
        }
    }
    return (m_layout == nullptr || unshare()) && addOwn(key);
}

// The layout that adding the text key to this table, shared or empty, gives; made when it is new. Null where the table
// is to add the key to records of its own.
VxKeyTable::Layout* VxKeyTable::sharedAfter(VxArrayKey key)
{
    Layout* const from = m_layout;
    if (from == nullptr) {
        Layout*& root = rootFor(key.name());
        if (root != nullptr && root->lastName() == key.name())
            return root;
        VxKeyTable scratch;
        Layout* made = nullptr;
        if (!scratch.addOwn(key) || (made = snapshot(scratch)) == nullptr) {
            VxErrorDiscard();
            return nullptr;
        }
        release(std::exchange(root, made));
        return made;
    }
    for (Layout* const child : std::span(from->children, from->childCount)) {
        if (child->lastName() == key.name())
            return child;
    }
    if (from->count == kMostSharedKeys || from->childCount == Layout::kMostChildren)
        return nullptr;
    VxKeyTable scratch;
    Layout* made = nullptr;
    if (!scratch.copyOwnFrom(*this) || !scratch.addOwn(key) || (made = snapshot(scratch)) == nullptr) {
        VxErrorDiscard();
        return nullptr;
    }
    from->children[from->childCount++] = made;
    return made;
}

// A layout's last key is the one that made it, and when it hashes apart from the keys before it, none of those can
// match it: the table that the layout came from lacked it, whatever a lookup would have compared.
bool VxKeyTable::addAlongLayout(VxNameRef name)
{
    Layout* next = nullptr;
    if (m_layout == nullptr) {
        Layout* const root = rootFor(name);
        next = root != nullptr && root->lastName() == name ? root : nullptr;
    } else {
        for (Layout* const child : std::span(m_layout->children, m_layout->childCount)) {
            if (child->lastName() == name) {
                next = child->hashesDiffer ? child : nullptr;
                break;
            }
        }
    }
    if (next == nullptr)
        return false;
    ++next->references;
    release(m_layout);
    adopt(next);
    return true;
}

// Takes the layout's records and slots, whose reference the caller has given it.
void VxKeyTable::adopt(Layout* layout)
{
    m_layout = layout;
    m_keys = layout->keys;
    m_keyRoom = 0;
    m_slots = layout->slots;
    m_slotCount = layout->slotCount;
    m_homeMultiplier = layout->homeMultiplier;
    m_unusedSlotCount = layout->unusedSlotCount;
    m_count = m_placedCount = m_recordedCount = layout->count;
    m_sizeStep = layout->sizeStep;
    m_isRun = false;
    m_isFoundByName = layout->hashesDiffer;
}

// Gives a shared table records and slots of its own, the same as the layout's.
bool VxKeyTable::unshare()
{
    Layout* const layout = std::exchange(m_layout, nullptr);
    m_keys = nullptr;
    m_slots = nullptr;
    m_isFoundByName = false;
    if (!reserveKeys(layout->count) || !allocateSlots(layout->sizeStep)) {
        freeKeys();
        adopt(layout);
        return false;
    }
    std::copy_n(layout->keys, layout->count, m_keys);
    std::copy_n(layout->slots, layout->slotCount, m_slots);
    m_unusedSlotCount = layout->unusedSlotCount;
    for (const Key& key : std::span(m_keys, layout->count))
        VxValueRetain(key.name);
    release(layout);
    return true;
}
