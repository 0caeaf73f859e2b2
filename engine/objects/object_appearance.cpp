/*
 * Keeps an object's own colours and patterns in an array that is allocated on the first set, so
 * lookups return null both without an array and for an empty slot. Removing a paint empties its
 * slot but keeps the array. Returned pointers lead into the array, so a later set or remove on
 * that slot can end what they point to.
 */
#include "engine/objects/object_appearance.h"

VxObjectPaints::VxObjectPaints(const VxObjectPaints& other)
    : m_slots(other.m_slots ? std::make_unique<Slots>(*other.m_slots) : nullptr)
{
    // Copying the slots shares the loaded patterns too; dropping them leaves the copy with the
    // image ids, while other keeps its own.
    unloadPatterns();
}

VxObjectPaints::Slot* VxObjectPaints::find(VxColorSlot slot) const
{
    return m_slots ? &m_slots->at(static_cast<size_t>(slot)) : nullptr;
}

VxObjectPaints::Slot& VxObjectPaints::ensure(VxColorSlot slot)
{
    if (!m_slots)
        m_slots = std::make_unique<Slots>();
    return *find(slot);
}

VxNamedColor* VxObjectPaints::color(VxColorSlot slot) const
{
    Slot* found = find(slot);
    return found && found->color ? &*found->color : nullptr;
}

VxObjectPattern* VxObjectPaints::pattern(VxColorSlot slot) const
{
    Slot* found = find(slot);
    return found && found->pattern ? &*found->pattern : nullptr;
}

void VxObjectPaints::setColor(VxColorSlot slot, VxNamedColor color)
{
    // Assigning a whole new Slot also empties the pattern.
    ensure(slot) = {.color = std::move(color)};
}

void VxObjectPaints::setPattern(VxColorSlot slot, VxObjectPattern pattern)
{
    ensure(slot) = {.pattern = std::move(pattern)};
}

void VxObjectPaints::removeColor(VxColorSlot slot)
{
    if (Slot* found = find(slot))
        found->color.reset();
}

void VxObjectPaints::removePattern(VxColorSlot slot)
{
    if (Slot* found = find(slot))
        found->pattern.reset();
}

void VxObjectPaints::computePixels()
{
    if (!m_slots)
        return;
    for (Slot& slot : *m_slots) {
        if (slot.color) {
            VxColor& color = slot.color->color;
            color = VxColorFromComponents(color.red, color.green, color.blue);
        }
    }
}

void VxObjectPaints::unloadPatterns()
{
    if (!m_slots)
        return;
    for (Slot& slot : *m_slots) {
        if (slot.pattern)
            slot.pattern->loaded.reset();
    }
}
