/*
 * Keeps the list of loaded modules, and an index that leads from a handler's name to the library
 * instance that answers it. Loading from a file reads the data and continues as loading from data,
 * which creates the module and registers it; registering instantiates libraries and puts the
 * module at the front of the list. The index holds plain pointers into the list's instances, so
 * each change of the list must rebuild or clear it. Startup and shutdown steps run the module
 * machine and let the extensions go.
 */
#include "engine/exec/extensions/extensions.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/properties/property_table.h"
#include "engine/core/secure_mode.h"
#include "engine/core/services.h"
#include "engine/exec/joined_text.h"
#include "engine/objects/object_globals.h"
#include "engine/system/files.h"
#include "foundation/foundation.h"
#include "vm/instance.h"
#include "vm/library.h"

namespace {

struct VxExtension {
    VxScriptModuleRef module;
    VxScriptInstanceRef instance; // Of a library.
    // Unset until VxExtensionSetResourcePath stores a resolved path.
    VxOwnedString resourcePath;
};

// Newest first.
std::vector<VxExtension> extensions;
// By the caseless key of the handler's name.
std::unordered_map<VxNameRef, VxScriptInstance*> librariesByHandler;

// Must run after each change of the list, since the index does not own the instances it points to.
// Modules without an instance, and those whose handlers cannot be listed, are left out.
void indexHandlers()
{
    VxNoteMessagePathChange();
    librariesByHandler.clear();
    for (const VxExtension& extension : extensions) {
        VxOwnedProperList names;
        if (extension.instance == nullptr || !VxScriptListHandlersOfModule(*extension.module, names))
            continue;
        // emplace keeps an entry that is already there, and the list runs from newest to oldest.
        // If library A and then library B export the same name, B comes first and takes it; A's
        // entry is ignored until B is unloaded and the index is rebuilt.
        for (const VxValueRef name : VxProperListGetElements(names))
            librariesByHandler.emplace(VxNameGetCaselessSearchKey(static_cast<VxNameRef>(name)),
                                       extension.instance.get());
    }
}

// Finds by caseless name. The list is newest first, so of two modules with equal names the later
// one is found.
auto findExtension(VxNameRef name)
{
    return std::ranges::find_if(extensions, [&](const VxExtension& extension) {
        return VxNameIsEqualToCaseless(VxScriptGetNameOfModule(*extension.module), name);
    });
}

// The pointer goes into the vector and is valid until the list next changes.
VxExtension* extensionOf(const VxScriptModule& module)
{
    const auto found = findExtension(VxScriptGetNameOfModule(module));
    return found != extensions.end() ? &*found : nullptr;
}

// The pending error says more than the text, when there is one.
bool failWith(const char* text)
{
    // Catching the error also clears it. The constant false lets callers fail and report in a
    // single expression.
    if (VxOwnedError error; VxErrorCatch(error.out()))
        VxExecutionContext::setTheResultToValue(VxErrorGetMessage(error));
    else
        VxExecutionContext::setTheResultToCString(text);
    return false;
}

// A module can bind any C function, so secure mode treats it as it does a plug-in.
bool checkLoadingIsAllowed()
{
    // An error left over from earlier work would otherwise be taken by failWith as the reason why
    // this load failed.
    VxErrorDiscard();
    return VxSecureModeCanUseExternals() || failWith("failed to load module");
}

// Tells the machine where a module's native library lies. With the resource path "/r" and the
// library "foo" the answer is "/r/code/linux/foo.so"; without a resource path there is no answer.
bool VxExtensionNativeCodePath(const VxScriptModule& module, VxStringRef library, VxOwnedString& path)
{
    const VxExtension* extension = extensionOf(module);
    return extension != nullptr && !VxStringIsEmpty(extension->resourcePath) &&
           VxStringFormat(path.out(), "%@/code/linux/%@.so", extension->resourcePath.get(), library);
}

void VxEngineGetLoadedExtensions(VxExecutionContext& context, VxOwnedString& names)
{
    VxJoinedText lines('\n');
    for (const VxExtension& extension : extensions)
        lines.add(VxNameGetString(VxScriptGetNameOfModule(*extension.module)));
    lines.finish(context, names);
}

constexpr VxPropertyInfo kRows[] = {property<&VxEngineGetLoadedExtensions>(VxPropertyId::LoadedExtensions)};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

// The callbacks are set before the modules initialize, so they are in place for whatever that step
// loads.
bool startMachine()
{
    if (!VxScriptInitialize())
        return false;
    VxScriptSetLoadLibraryCallback(VxExtensionNativeCodePath);
    VxScriptSetFileAccessCallback(VxSecureModeCanAccessDisk);
    return VxModulesInitialize();
}

// The index goes first because it points into the instances. The exchange empties the global list
// before the old entries are destroyed, so code that runs during their destruction finds no
// extensions.
void dropExtensions()
{
    VxNoteMessagePathChange();
    librariesByHandler.clear();
    std::exchange(extensions, {});
}

// Undoes startMachine in reverse order.
void stopMachine()
{
    VxModulesFinalize();
    VxScriptFinalize();
}

const VxStartupStep kStart{VxStartupStage::Runtime, startMachine};
const VxShutdownStep kDrop{VxShutdownStage::Objects, dropExtensions};
const VxShutdownStep kStop{VxShutdownStage::Runtime, stopMachine};

} // namespace

VX_PROPERTY_HOME_ROWS(Extensions, kRows);

// Checks and instantiates before touching the list, so a failure leaves the extensions and the
// index as they were.
bool VxExtensionRegisterModule(VxScriptModuleRef module)
{
    if (!VxScriptEnsureModuleIsUsable(*module))
        return failWith("module is not usable");
    VxScriptInstanceRef instance;
    if (VxScriptIsModuleALibrary(*module) && !VxScriptCreateInstanceOfModule(*module, instance))
        return failWith("could not instantiate module");
    extensions.insert(extensions.begin(), {std::move(module), std::move(instance)});
    indexHandlers();
    return true;
}

void VxEngineExecLoadExtensionFromData(VxExecutionContext& context, VxDataRef data, VxStringRef resourcePath)
{
    context.setTheResultToEmpty();
    if (!checkLoadingIsAllowed())
        return;
    VxScriptModuleRef module;
    // Registering takes its own copy of the reference, so the module can still be used afterwards
    // to set the path. A resource path that cannot be set does not undo the load.
    if (!VxScriptCreateModuleFromData(data, module))
        failWith("failed to load module");
    else if (VxExtensionRegisterModule(module) && resourcePath != nullptr)
        std::ignore = VxExtensionSetResourcePath(*module, resourcePath);
}

void VxEngineExecLoadExtensionFromFile(VxExecutionContext& context, VxStringRef path, VxStringRef resourcePath)
{
    context.setTheResultToEmpty();
    VxOwnedString resolved;
    VxOwnedData data;
    // Permission is checked before the path is resolved, so a refused load does not read the file.
    if (checkLoadingIsAllowed() && VxSystemResolvePath(path, resolved) && VxSystemLoadBinaryFile(resolved, data))
        VxEngineExecLoadExtensionFromData(context, data, resourcePath);
}

void VxEngineExecUnloadExtension(VxExecutionContext& context, VxStringRef name)
{
    // A name that the lookup does not know cannot belong to a loaded module, so no name is created
    // for the search.
    const VxNameRef key = VxNameLookup(name);
    const auto found = key != nullptr ? findExtension(key) : extensions.end();
    if (found == extensions.end())
        return context.setTheResultToCString("module not loaded");
    // Its own instance holds a library too. Those who use a library hold that instance.
    if (found->module.use_count() > (found->instance != nullptr ? 2 : 1) || found->instance.use_count() > 1)
        return context.setTheResultToCString("module in use");

    // The entry is moved out and lives until the function returns. The index is thus rebuilt
    // without the library before its instance can be destroyed.
    const VxExtension leaving = std::move(*found);
    extensions.erase(found);
    indexHandlers();
    context.setTheResultToEmpty();
}

bool VxExtensionSetResourcePath(const VxScriptModule& module, VxStringRef path)
{
    VxExtension* extension = extensionOf(module);
    VxOwnedString resolved;
    // The old path stays when the new one does not resolve.
    if (extension == nullptr || !VxSystemResolvePath(path, resolved))
        return false;
    extension->resourcePath = std::move(resolved);
    return true;
}

bool VxExtensionCopyResourcePath(const VxScriptModule& module, VxOwnedString& path)
{
    const VxExtension* extension = extensionOf(module);
    if (extension != nullptr)
        path = extension->resourcePath != nullptr ? extension->resourcePath : VxRetained(kVxEmptyString);
    return extension != nullptr;
}

bool VxExtensionHasLibraryWithHandler(VxNameRef name)
{
    // The test for an empty index spares the key lookup while no library is loaded.
    return !librariesByHandler.empty() && librariesByHandler.contains(VxNameGetCaselessSearchKey(name));
}

VxScriptInstanceRef VxExtensionFindLibraryWithHandler(VxNameRef name)
{
    const auto found = librariesByHandler.find(VxNameGetCaselessSearchKey(name));
    // The index holds a plain pointer; shared_from_this turns it into a reference that keeps the
    // library alive for the caller.
    return found != librariesByHandler.end() ? found->second->shared_from_this() : nullptr;
}
