// Shared libraries loaded at run time.

#include "engine/system/linux/linux_system.h"
#include "foundation/string.h"

#include <dlfcn.h>

VxModuleHandle VxLinuxSystemInterface::loadModule(VxStringRef path)
{
    // The loader would take the empty path for the engine itself.
    const std::string file = VxLinuxPath(path);
    return file.empty() ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* VxLinuxSystemInterface::resolveModuleSymbol(VxModuleHandle module, VxStringRef symbol)
{
    return dlsym(module, VxStringConvertToUTF8(symbol).c_str());
}

void VxLinuxSystemInterface::unloadModule(VxModuleHandle module)
{
    dlclose(module);
}
