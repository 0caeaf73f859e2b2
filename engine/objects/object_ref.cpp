/*
 * Resolves a card's references to controls and remembers the answers. Each change gives the list a
 * new version, which decides whether remembered places can be used without a check. The
 * backgrounds are remembered apart from that: they are dropped when a changed reference is or may
 * be a background, and found again when the count shared by all lists has moved.
 */
#include "engine/objects/object_ref.h"

#include "engine/objects/card.h"
#include "engine/objects/control_counts.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"

namespace {

// Lists compare their own copy with this count, so one increment makes them all look again without
// anyone knowing which cards are concerned.
uint64_t backgroundChanges = 0;

} // namespace

VxObjectRef::VxObjectRef(VxControl& control) : m_id(control.getId()), m_object(&control) {}

VxControl* VxObjectRef::getObject(const VxCard& owner) const
{
    // The handle is null again once its control is deleted. A failed search is not remembered, so
    // the next call repeats it.
    if (!m_object) {
        if (VxStack* stack = owner.getStack())
            m_object = stack->getControlById(VxObjectType::Control, m_id);
    }
    return m_object.get();
}

uint64_t VxObjectRefList::nextVersion()
{
    // What a card's references hold is part of the message path of the card and its controls, and of what its lookups
    // answer.
    VxNoteMessagePathChange();
    VxControlCounts::noteChange();
    // One counter serves all lists, and versions start at 1, so the 0 in m_placedVersion matches
    // no list.
    static uint64_t versions = 0;
    return ++versions;
}

std::optional<size_t> VxObjectRefList::indexOf(uint32_t id, size_t references) const
{
    if (references == 0)
        return std::nullopt;
    const auto place = m_places.find(id);
    // The count passed in must be right, since a fully placed map is read without testing for the
    // id. Before that, a remembered place serves only a single reference: with two, it might not
    // be the topmost.
    if (m_placedVersion == m_version || (references == 1 && place != m_places.end() && place->second < size() &&
                                         m_references[place->second].getId() == id))
        return place->second;
    // Once the searches since the last change have cost a few times the list, every place is found at once, so that
    // looking up each control of a card in turn takes linear time.
    if (m_searchedVersion != m_version) {
        m_searchedVersion = m_version;
        m_searched = 0;
    }
    // With 100 references, finding the bottom one costs 100 and the topmost 1. Once the total
    // passes 800, the next search that reaches this point places them all.
    if (m_searched > kSearchesBeforePlacing * size()) {
        placeAll();
        return m_places.at(id);
    }
    for (size_t index = size(); index-- > 0;) {
        if (m_references[index].getId() == id) {
            m_searched += size() - index;
            m_places[id] = index;
            return index;
        }
    }
    return std::nullopt;
}

// Ids that have left the list keep their entries, but indexOf answers those from their count of 0
// before it reads the map.
void VxObjectRefList::placeAll() const
{
    // The later of two references with one id is the topmost.
    for (size_t index = 0; index < size(); ++index)
        m_places[m_references[index].getId()] = index;
    m_placedVersion = m_version;
}

void VxObjectRefList::noteChangeOf(const VxObjectRef& reference)
{
    m_version = nextVersion();
    const VxGroup* group = VxAsGroup(reference.m_object.get());
    // A reference whose control has not been found might be a background, so it counts as one
    // here.
    if (!reference.m_object || (group && group->isBackground()))
        m_backgrounds.reset();
}

void VxObjectRefList::insert(size_t index, VxObjectRef reference)
{
    noteChangeOf(reference);
    m_ids.insert(reference.getId());
    m_references.insert(m_references.begin() + static_cast<ptrdiff_t>(index), std::move(reference));
}

void VxObjectRefList::replace(size_t index, VxObjectRef reference)
{
    remove(index);
    insert(index, std::move(reference));
}

void VxObjectRefList::remove(size_t index)
{
    noteChangeOf(m_references[index]);
    // Erasing by position removes one entry. Erasing by id would also drop those of other
    // references to the same control.
    m_ids.erase(m_ids.find(m_references[index].getId()));
    m_references.erase(m_references.begin() + static_cast<ptrdiff_t>(index));
}

void VxObjectRefList::purge(const VxCard& owner)
{
    m_version = nextVersion();
    m_backgrounds.reset();
    // Going backwards, a removal shifts only references already checked.
    for (size_t index = size(); index-- > 0;) {
        m_references[index].clearObject();
        const VxControl* control = m_references[index].getObject(owner);
        const bool isGrouped = control && control->getOwner() && control->getOwner()->isGroup();
        if (control == nullptr || isGrouped)
            remove(index);
    }
}

std::vector<VxHandleOf<VxGroup>> VxObjectRefList::findGroups(const VxCard& owner, bool backgrounds) const
{
    std::vector<VxHandleOf<VxGroup>> groups;
    for (const VxObjectRef& reference : m_references) {
        if (VxGroup* group = VxAsGroup(reference.getObject(owner)); group && group->isBackground() == backgrounds)
            groups.emplace_back(group);
    }
    return groups;
}

const std::vector<VxHandleOf<VxGroup>>& VxObjectRefList::getBackgrounds(const VxCard& owner)
{
    if (std::exchange(m_backgroundChanges, backgroundChanges) != backgroundChanges || !m_backgrounds)
        m_backgrounds = findGroups(owner, true);
    // Deleted groups leave null handles, which are dropped here without a new search.
    std::erase_if(*m_backgrounds, [](const auto& group) { return !group; });
    return *m_backgrounds;
}

bool VxObjectRefList::isKnownToHaveNoBackgrounds() const
{
    // False may only mean that nobody has looked since the last change.
    return m_backgroundChanges == backgroundChanges && m_backgrounds && m_backgrounds->empty();
}

void VxObjectRefList::forgetAllBackgrounds()
{
    ++backgroundChanges;
}
