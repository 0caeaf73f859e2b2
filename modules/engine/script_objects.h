// How modules reach the objects of scripts. What fails here leaves an error pending.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "modules/custom_value.h"
#include "vm/builtin_function.h"

class VxExecutionContext;

struct VxEngineScriptObject {
    VxObjectHandle object; // May be none.
    uint32_t part = 0;
};

VX_EXPORT VxTypeInfoRef VxEngineScriptObjectTypeInfo();
using VxEngineScriptObjectRef = VxCustomValue<VxEngineScriptObject, VxEngineScriptObjectTypeInfo>*;
VX_SCRIPT_TYPE_NAME(VxEngineScriptObjectRef, "ScriptObject");

// While one lives, modules cannot resolve objects, read properties, send, post or run script: they get nothing.
class VxEngineScriptAccessLock {
public:
    VxEngineScriptAccessLock() { ++s_count; }
    ~VxEngineScriptAccessLock() { --s_count; }
    VxEngineScriptAccessLock(const VxEngineScriptAccessLock&) = delete;
    VxEngineScriptAccessLock& operator=(const VxEngineScriptAccessLock&) = delete;

    static bool isHeld() { return s_count != 0; }

private:
    static inline uint32_t s_count = 0;
};

// These four take no notice of the lock. A name that is not a property keyword is that of a custom property.
VxOwnedValue VxEngineGetPropertyOfObject(VxExecutionContext& context, VxStringRef name, VxObject& object,
                                         uint32_t part);
void VxEngineSetPropertyOfObject(VxExecutionContext& context, VxStringRef name, VxObject& object, uint32_t part,
                                 VxValueRef value);
// The arguments may be null. Gives the result, if the handler left one.
VxOwnedValue VxEngineSendToObject(bool isFunction, VxStringRef message, VxObject& object, VxProperListRef arguments);
void VxEnginePostToObject(VxStringRef message, VxObject& object, VxProperListRef arguments);

extern const std::span<const VxBuiltinFunction> kVxEngineScriptObjectFunctions;
