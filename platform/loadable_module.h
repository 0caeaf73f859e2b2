// The engine's own loadable modules, which keep heavy libraries out of runs that do not need them. They lie in
// lib/norvane, beside the program's folder. Each exports one C factory, and stays loaded for the rest of the run.

#pragma once

#include <string>

// Null, with the loader's reason, when the module or one of its libraries is missing.
void* VxLoadableModuleFindFactory(const char* module, const char* factory, std::string& reason);

template<typename Factory>
Factory* VxLoadableModuleOpen(const char* module, const char* factory, std::string& reason)
{
    return reinterpret_cast<Factory*>(VxLoadableModuleFindFactory(module, factory, reason));
}
