/*
 * Looks widths up by open addressing in two generations, the recent one first. A hit in the older
 * is stored again in the recent, so texts in use outlive the turnover. When the recent one
 * outgrows its half of the budget, it becomes the older, and the former older is emptied and
 * refilled. Fetch and store must be given the same hash for the same face and text, and faces are
 * told apart by address.
 */
#include "graphics/text/width_cache.h"

#include <algorithm>
#include <functional>

namespace {

constexpr size_t kFirstSlots = 1024;

// What an entry takes of its generation, with the free slots that keep the table no more than half full.
size_t bytesOf(std::u16string_view text)
{
    // A text of 10 units counts as 64 + 20 = 84 bytes.
    return 2 * sizeof(uint64_t[4]) + text.size() * sizeof(char16_t);
}

} // namespace

uint64_t VxGWidthCache::hashOf(const VxGTypeface& face, std::u16string_view text)
{
    const uint64_t faceBits = reinterpret_cast<uintptr_t>(&face) * 0x9E3779B97F4A7C15ull;
    // Slots are picked by the low bits, so the product's better mixed high half is folded down
    // into them.
    return std::hash<std::u16string_view>()(text) ^ faceBits ^ (faceBits >> 32);
}

const double* VxGWidthCache::fetch(const VxGTypeface& face, std::u16string_view text, uint64_t hash)
{
    if (const Slot* slot = m_recent.find(face, text, hash))
        return &slot->width;
    const Slot* slot = m_older.find(face, text, hash);
    if (!slot)
        return nullptr;
    // The older generation may be dropped by the store, so the width is copied first.
    const double width = slot->width;
    store(face, text, hash, width);
    return &m_recent.find(face, text, hash)->width;
}

void VxGWidthCache::store(const VxGTypeface& face, std::u16string_view text, uint64_t hash, double width)
{
    m_recentSize += bytesOf(text);
    // An empty generation is not swapped out, so a text bigger than the budget is still stored.
    if (m_recentSize > m_generationBudget && m_recent.taken > 0) {
        std::swap(m_older, m_recent);
        m_recent.clear();
        m_recentSize = bytesOf(text);
    }
    m_recent.add(face, text, hash, width);
}

const VxGWidthCache::Slot* VxGWidthCache::Generation::find(const VxGTypeface& face, std::u16string_view text,
                                                           uint64_t hash) const
{
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t index = size_t(hash) & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots[index];
        // Entries are never removed singly, so a free slot ends the search; at least half are
        // free, so the loop ends.
        if (!slot.face)
            return nullptr;
        if (slot.hash == hash && slot.face == &face &&
            std::u16string_view(texts).substr(slot.textStart, slot.textLength) == text)
            return &slot;
    }
}

void VxGWidthCache::Generation::add(const VxGTypeface& face, std::u16string_view text, uint64_t hash, double width)
{
    // The 513th entry makes 1026 > 1024, so the table doubles to 2048. Kept hashes place the old
    // entries anew without reading their texts.
    if (2 * (taken + 1) > slots.size()) {
        std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(std::max(kFirstSlots, 2 * slots.size())));
        for (const Slot& slot : old) {
            if (slot.face) {
                size_t index = size_t(slot.hash) & (slots.size() - 1);
                while (slots[index].face)
                    index = (index + 1) & (slots.size() - 1);
                slots[index] = slot;
            }
        }
    }
    const size_t mask = slots.size() - 1;
    size_t index = size_t(hash) & mask;
    while (slots[index].face)
        index = (index + 1) & mask;
    // The start is the buffer's length before the append; an offset stays valid when the buffer
    // moves.
    slots[index] = {hash, &face, uint32_t(texts.size()), uint32_t(text.size()), width};
    texts.append(text);
    ++taken;
}

void VxGWidthCache::Generation::clear()
{
    // The table keeps its size, so the next filling need not grow it again.
    std::ranges::fill(slots, Slot{});
    texts.clear();
    taken = 0;
}
