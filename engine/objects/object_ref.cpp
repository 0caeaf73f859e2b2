#include "engine/objects/object_ref.h"

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"

VxObjectRef::VxObjectRef(VxControl& control) : m_id(control.getId()), m_object(&control) {}

VxControl* VxObjectRef::getObject(const VxCard& owner) const
{
    if (!m_object) {
        if (VxStack* stack = owner.getStack())
            m_object = stack->getControlById(VxObjectType::Control, m_id);
    }
    return m_object.get();
}

std::optional<size_t> VxObjectRefList::indexOf(uint32_t id) const
{
    for (size_t index = contains(id) ? size() : 0; index-- > 0;) {
        if (m_references[index].getId() == id)
            return index;
    }
    return std::nullopt;
}

void VxObjectRefList::noteChangeOf(const VxObjectRef& reference)
{
    if (!reference.m_object || reference.m_object->isGroup())
        m_groups.reset();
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
    m_ids.erase(m_ids.find(m_references[index].getId()));
    m_references.erase(m_references.begin() + static_cast<ptrdiff_t>(index));
}

void VxObjectRefList::purge(const VxCard& owner)
{
    m_groups.reset();
    for (size_t index = size(); index-- > 0;) {
        m_references[index].clearObject();
        const VxControl* control = m_references[index].getObject(owner);
        const bool isGrouped = control && control->getOwner() && control->getOwner()->isGroup();
        if (control == nullptr || isGrouped)
            remove(index);
    }
}

const std::vector<VxHandleOf<VxGroup>>& VxObjectRefList::getGroups(const VxCard& owner)
{
    if (!m_groups) {
        m_groups.emplace();
        for (const VxObjectRef& reference : m_references) {
            if (VxGroup* group = VxAsGroup(reference.getObject(owner)))
                m_groups->emplace_back(group);
        }
    }
    return *m_groups;
}
