// What handles and pins (core/defined_above/object_handle.h) do inside the object: the cell that an object shares with
// its handles, and the owners that a pin holds on to.

#include "engine/core/defined_above/object_handle.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/objects/object.h"

VxObjectHandle::VxObjectHandle(VxObject* object)
{
    if (object == nullptr)
        return;
    Cell*& shared = object->m_handle.m_cell;
    if (shared == nullptr)
        shared = new Cell{1, object};
    m_cell = shared;
    ++m_cell->references;
}

void VxObjectHandle::destroy(Cell* cell)
{
    delete cell;
}

bool VxObjectPin::delaysDestructionOf(const VxObject& object)
{
    VxObjectPin* lastToEnd = nullptr;
    for (VxObjectPin* pin = s_innermost; pin; pin = pin->m_outer) {
        for (const VxObject* held = &pin->m_object; held; held = held->getOwner()) {
            if (held == &object)
                lastToEnd = pin;
        }
    }
    if (lastToEnd)
        lastToEnd->m_delaysDestruction = true;
    return lastToEnd != nullptr;
}

void VxObjectPin::resumeDestruction()
{
    VxUtilRequestDeferredActions(kVxDeferredDeletion);
}
