/*
 * Builds a module's path from the engine's folder, loads it and looks up its factory; if either
 * step fails, the answer is null with the loader's text.
 */
#include "platform/loadable_module.h"

#include "engine/core/invocation.h"
#include "foundation/string.h"

#include <dlfcn.h>

void* VxLoadableModuleFindFactory(const char* module, const char* factory, std::string& reason)
{
    const std::string path = VxStringConvertToUTF8(VxEngineCopyFolder()) + "/../lib/norvane/" + module + ".so";
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    void* symbol = library ? dlsym(library, factory) : nullptr;
    if (const char* error = symbol ? nullptr : dlerror())
        reason = error;
    return symbol;
}
