/*
 * Tallies controls by type, so that a count for a card or for its backgrounds needs no walk
 * through the groups. Adding a control counts it with everything nested in it, then files those
 * figures under the filters that the outermost control belongs to.
 */
#include "engine/objects/control_counts.h"

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack_types.h"

#include <numeric>

static_assert(VxControlCounts::kFilterFlag == VxGroupFlags::NotBackground);
static_assert(VxControlCounts::kAddressingFlag == VxStackFlags::HcAddressing);

namespace {

// Types before Group have no place; get handles Control before it comes here.
constexpr size_t place(VxObjectType type)
{
    return static_cast<size_t>(type) - static_cast<size_t>(VxObjectType::Group);
}

} // namespace

bool VxControlTally::covers(VxObjectType type)
{
    return VxChunkTypeIsControl(type) && type != VxObjectType::Menu;
}

void VxControlTally::addInside(const VxControl& control, Figures& figures)
{
    ++figures[place(control.getType())];
    if (const VxGroup* group = VxAsGroup(&control)) {
        for (const VxControl& child : group->getControls())
            addInside(child, figures);
    }
}

void VxControlTally::add(const VxControl& control)
{
    Figures inside{};
    addInside(control, inside);
    const bool flagged = control.getFlag(VxControlCounts::kFilterFlag);
    const auto addTo = [&](Figures& figures) {
        for (size_t index = 0; index < kTypes; ++index)
            figures[index] += inside[index];
    };
    addTo(m_all);
    // As the lookups of the card ask: see isAsked in card_lookup.cpp.
    if (control.isGroup() != flagged)
        addTo(m_backgrounds);
    // A group goes to the cards if flagged and to the backgrounds if not. A plain control always
    // goes to the cards.
    if (!control.isGroup() || flagged)
        addTo(m_cards);
}

uint32_t VxControlTally::get(VxObjectType type, VxControlFilter filter) const
{
    // Groups are counted whole, whatever the filter.
    const bool all = filter == VxControlFilter::None || type == VxObjectType::Group;
    const Figures& figures = all ? m_all : filter == VxControlFilter::Background ? m_backgrounds : m_cards;
    if (type == VxObjectType::Control)
        return std::accumulate(figures.begin(), figures.end(), uint32_t{0});
    return figures[place(type)];
}
