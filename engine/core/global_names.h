// The names of the engine's messages and its other fixed words, made once so that they can be compared by identity.
// They are valid from early in the start-up for the rest of the run.

#pragma once

#include "foundation/value.h"

namespace VxNames {
#define VX_NAME(identifier, text) extern VxNameRef identifier;
#include "engine/core/global_names.def"
#undef VX_NAME
} // namespace VxNames

void VxGlobalNamesInitialize();
