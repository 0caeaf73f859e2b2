// The names of the engine's messages and its other fixed words, made once so that they can be compared by identity.
// They are valid from early in the start-up until the engine has closed.

#pragma once

#include "foundation/value.h"

namespace VxNames {
#define VX_NAME(identifier, text) extern VxNameRef identifier;
#include "engine/kernel/global_names.def"
#undef VX_NAME
} // namespace VxNames

[[nodiscard]] bool VxGlobalNamesInitialize();
void VxGlobalNamesFinalize();
