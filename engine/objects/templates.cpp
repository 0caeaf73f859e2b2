#include "engine/objects/templates.h"

#include "engine/objects/deletion_pool.h"
#include "engine/objects/object.h"

#include <array>

namespace {

constinit std::array<const VxObjectTemplate*, static_cast<size_t>(VxObjectType::Field) + 1> templates{};

const VxObjectTemplate* entryOf(VxObjectType type)
{
    return VxChunkTypeIsObject(type) ? templates[static_cast<size_t>(type)] : nullptr;
}

} // namespace

void VxObjectTemplate::join(VxObjectType type) const
{
    templates[static_cast<size_t>(type)] = this;
}

VxObject* VxObjectTemplate::find(VxObjectType type)
{
    const VxObjectTemplate* entry = entryOf(type);
    return entry ? entry->m_get(entry->m_variable) : nullptr;
}

// The old one may be in use: this can be called from a handler of the message that its copy is sent.
void VxObjectTemplate::reset(VxObjectType type)
{
    if (const VxObjectTemplate* entry = entryOf(type))
        VxDeletionPoolQueue(entry->m_replace(entry->m_variable, true));
}

void VxObjectTemplate::makeAll()
{
    for (const VxObjectTemplate* entry : templates) {
        if (entry)
            entry->m_replace(entry->m_variable, true);
    }
}

void VxObjectTemplate::destroyAll()
{
    for (const VxObjectTemplate* entry : templates) {
        if (entry)
            entry->m_replace(entry->m_variable, false);
    }
}
