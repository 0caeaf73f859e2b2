// Finds and loads shared libraries by name. A module stays loaded for the rest of the run.

#pragma once

#include "foundation/value.h"

using VxCodeModule = void*;

// Tries the dynamic loader's own search, the executable's folder, and then both again for the path to which the
// application maps the name. Null when nothing loads.
VxCodeModule VxUtilModuleLoadWithString(VxStringRef name);
VxCodeModule VxUtilModuleLoad(const char* name);

void* VxUtilModuleResolveSymbol(VxCodeModule module, const char* symbol);

// Where the application maps a library's name to a path of its own. The stack dispatcher, which keeps the mappings,
// sets it when it is made; until then no name is mapped.
using VxLibraryMappingLookup = bool (*)(VxStringRef name, VxOwnedString& path);
void VxUtilModuleSetMappingLookup(VxLibraryMappingLookup lookup);
