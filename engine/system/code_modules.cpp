#include "engine/system/code_modules.h"

#include "engine/core/invocation.h"
#include "engine/system/system_interface.h"
#include "foundation/string.h"

namespace {

VxLibraryMappingLookup mappingLookup = nullptr;

VxCodeModule loadHereOrBesideExecutable(VxStringRef name)
{
    if (VxCodeModule module = Vxsystem->loadModule(name))
        return module;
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
    const bool isMapped = mappingLookup != nullptr && mappingLookup(name, path);
    return isMapped ? loadHereOrBesideExecutable(path) : nullptr;
}

VxCodeModule VxUtilModuleLoad(const char* name)
{
    return VxUtilModuleLoadWithString(VxStringFromUTF8(name));
}

void VxUtilModuleSetMappingLookup(VxLibraryMappingLookup lookup)
{
    mappingLookup = lookup;
}

void* VxUtilModuleResolveSymbol(VxCodeModule module, const char* symbol)
{
    return module ? Vxsystem->resolveModuleSymbol(module, VxStringFromUTF8(symbol)) : nullptr;
}
