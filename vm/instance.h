// Instances: a usable module together with values for its variables. Each widget has an instance of its own; any other
// module has one, shared by all who use it, and made anew once they have all let it go.
//
// In the argument arrays of calls, the entries of in parameters are borrowed. Those of out and in-out parameters belong
// to the caller, who must release them whether or not the call succeeds; the call may replace them. The entry of an out
// parameter may start as null. Nothing comes back as kVxNull.

#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "vm/module.h"

struct VxScriptInstance : std::enable_shared_from_this<VxScriptInstance> {
    explicit VxScriptInstance(VxScriptModule& itsModule);
    VxScriptInstance(const VxScriptInstance&) = delete;
    ~VxScriptInstance();

    const VxScriptModuleRef module;
    std::vector<VxOwnedValue> variables;
    // Null for a foreign handler that could not be bound.
    std::unordered_map<const VxScriptDefinition*, VxOwnedHandler> handlerValues;
};

// False, with no error, unless the module is usable.
[[nodiscard]] bool VxScriptCreateInstanceOfModule(VxScriptModule& module, VxScriptInstanceRef& instance);

inline VxScriptModule& VxScriptGetModuleOfInstance(const VxScriptInstance& instance)
{
    return *instance.module;
}

[[nodiscard]] bool VxScriptCallHandlerOfInstance(VxScriptInstance& instance, VxNameRef name,
                                                 std::span<VxValueRef> arguments, VxOwnedValue& result);
// A missing handler gives nothing.
[[nodiscard]] bool VxScriptCallHandlerOfInstanceIfFound(VxScriptInstance& instance, VxNameRef name,
                                                        std::span<VxValueRef> arguments, VxOwnedValue& result);
[[nodiscard]] bool VxScriptCallHandlerDefinition(VxScriptInstance& instance, VxScriptDefinition& handler,
                                                 std::span<VxValueRef> arguments, VxOwnedValue& result);

[[nodiscard]] bool VxScriptGetPropertyOfInstance(VxScriptInstance& instance, VxNameRef name, VxOwnedValue& value);
[[nodiscard]] bool VxScriptSetPropertyOfInstance(VxScriptInstance& instance, VxNameRef name, VxValueRef value);

// The same borrowed value each time, or null for a foreign handler that cannot be bound. A handler value does not keep
// its instance alive, and throws when it is invoked after the instance has gone.
[[nodiscard]] bool VxScriptGetHandlerValue(VxScriptInstance& instance, VxScriptDefinition& handler,
                                           VxHandlerRef& value);

// The module whose handler made the foreign call that is now running, or null.
VxScriptModule* VxScriptGetCurrentModule();

// Tells where the native library of that name lies for a module; false to have the system look for it.
using VxScriptLoadLibraryCallback = bool (*)(const VxScriptModule& module, VxStringRef name, VxOwnedString& path);
void VxScriptSetLoadLibraryCallback(VxScriptLoadLibraryCallback callback);
