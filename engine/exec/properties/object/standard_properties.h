// What "the properties" of each kind of object holds: the VX_LISTED rows of engine/core/vocabulary/properties.def.

#pragma once

#include "engine/core/object_type.h"
#include "engine/core/property_id.h"

#include <span>

struct VxStandardProperty {
    VxObjectType type;
    VxPropertyId id;
    const char* key; // As it is spelt in the array; one of the words for the property.
};

// The properties of an object of the type, in the order of their keys.
std::span<const VxStandardProperty> VxStandardProperties(VxObjectType type);
