/*
 * Loads code modules by name and looks up their symbols. A name is tried as given, then in the
 * engine's folder, and if both fail the dispatcher's library mapping may supply another path,
 * which goes through the same two attempts.
 */
#include "engine/exec/externals/code_modules.h"

#include "engine/core/invocation.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/system/system_interface.h"
#include "foundation/string.h"

namespace {

VxCodeModule loadHereOrBesideExecutable(VxStringRef name)
{
    if (VxCodeModule module = Vxsystem->loadModule(name))
        return module;
    // An absolute path is not retried, since putting a folder before it would name a different
    // file.
    if (VxStringIsEmpty(name) || VxStringGetCharAtIndex(name, 0) == '/')
        return nullptr;
    return Vxsystem->loadModule(VxStringFormatted("%@/%@", VxEngineCopyFolder().get(), name));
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
    return module ? Vxsystem->resolveModuleSymbol(module, VxStringFromUTF8(symbol)) : nullptr;
}
