/*
 * Loads shared libraries by name with dlopen and looks up symbols in them. A name is tried as it
 * stands and then in the engine's own folder; if both fail, the path that the dispatcher maps the
 * name to gets the same two tries.
 */
#include "engine/kernel/util/code_modules.h"

#include "engine/kernel/command_line.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "foundation/string.h"

#include <dlfcn.h>

namespace {

VxCodeModule loadHereOrBesideExecutable(VxStringRef name)
{
    const std::string path = VxStringConvertToUTF8(name);
    // The loader would take an empty name for the program itself, and would cut a name at a zero byte.
    if (path.empty() || path.find('\0') != std::string::npos)
        return nullptr;
    // RTLD_NOW makes an unresolved function fail here and not at its first call. RTLD_LOCAL keeps
    // the module's symbols out of the lookups of modules loaded later.
    if (VxCodeModule module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
        return module;
    // An absolute path names one place, so a folder in front of it would make no sense.
    if (path.starts_with('/'))
        return nullptr;
    return dlopen((VxStringConvertToUTF8(VxEngineCopyFolder()) + '/' + path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

VxCodeModule VxUtilModuleLoadWithString(VxStringRef name)
{
    if (VxCodeModule module = loadHereOrBesideExecutable(name))
        return module;
    VxOwnedString path;
    const bool isMapped = Vxdispatcher && Vxdispatcher->lookupLibraryMapping(name, path);
    return isMapped ? loadHereOrBesideExecutable(path) : nullptr;
}

VxCodeModule VxUtilModuleLoad(const char* name)
{
    return VxUtilModuleLoadWithString(VxStringFromUTF8(name));
}

void* VxUtilModuleResolveSymbol(VxCodeModule module, const char* symbol)
{
    return module ? dlsym(module, symbol) : nullptr;
}
