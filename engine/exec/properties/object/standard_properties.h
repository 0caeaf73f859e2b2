// What "the properties" of each kind of object holds.

#pragma once

#include "engine/script/object_type.h"

#include <string_view>

// The keys, as they are spelt in the array, with a blank after each. Every key is the word for a property.
std::string_view VxStandardPropertyKeys(VxObjectType type);
