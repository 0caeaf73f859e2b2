// Accessors for the rows of properties that are one bit of an object's flag word.

#pragma once

#include "engine/core/properties/property_table.h"
#include "engine/objects/object.h"

template<uint32_t Flag>
bool VxGetFlag(const VxObject& object)
{
    return object.getFlag(Flag);
}

template<uint32_t Flag>
void VxSetFlag(VxObject& object, bool on)
{
    object.setFlag(Flag, on);
}

template<uint32_t Flag>
void VxSetFlagAndRedraw(VxObject& object, bool on)
{
    if (object.changeFlag(Flag, on))
        object.redrawIfOpen();
}

template<uint32_t Flag>
constexpr VxPropertyInfo flagProperty(VxPropertyId id)
{
    return property<&VxGetFlag<Flag>, &VxSetFlag<Flag>>(id);
}

// For a flag that changes how a control looks.
template<uint32_t Flag>
constexpr VxPropertyInfo visibleFlagProperty(VxPropertyId id)
{
    return property<&VxGetFlag<Flag>, &VxSetFlagAndRedraw<Flag>>(id);
}
