/*
 * Keeps at most one list for each pair of type and filter, and judges when making one pays. follow
 * has to run before the others, since it drops what belongs to an earlier state; after a failed
 * find, noteWalk adds up the steps walked until a list is due, which keep then stores.
 */
#include "engine/objects/control_numbers.h"

#include "engine/objects/card.h"

static_assert(static_cast<size_t>(VxControlFilter::Card) + 1 == 3, "one list for each filter");

namespace {

// Making a list costs about one walk over every control; below this many steps a walk is not worth remembering.
constexpr uint64_t kSmallCard = 16;

} // namespace

size_t VxControlNumbers::place(VxObjectType type, VxControlFilter filter)
{
    const size_t typePlace = static_cast<size_t>(type) - static_cast<size_t>(VxObjectType::Group);
    // The filters of one type lie together: the type after Group with filter 2 gets 1 * 3 + 2 = 5.
    return typePlace * kFilters + static_cast<size_t>(filter);
}

void VxControlNumbers::follow(uint64_t references, uint64_t generation)
{
    if (references == m_references && generation == m_generation)
        return;
    m_references = references;
    m_generation = generation;
    m_walked = 0;
    m_refused = false;
    for (std::optional<List>& list : m_lists)
        list.reset();
}

const VxControlNumbers::List* VxControlNumbers::find(VxObjectType type, VxControlFilter filter) const
{
    const std::optional<List>& list = m_lists[place(type, filter)];
    return list ? &*list : nullptr;
}

bool VxControlNumbers::noteWalk(uint32_t steps, size_t controls)
{
    if (m_refused)
        return false;
    m_walked += steps;
    // On a card of 100 controls, 116 steps in all are not yet enough, and 117 are.
    return m_walked > controls + kSmallCard;
}

const VxControlNumbers::List& VxControlNumbers::keep(VxObjectType type, VxControlFilter filter, List list)
{
    return m_lists[place(type, filter)].emplace(std::move(list));
}
