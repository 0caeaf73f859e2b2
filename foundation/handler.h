// Handler values: the typed language's first-class functions. Their behaviour comes from a table of
// callbacks and a context block kept inside the value. C code can call one through a closure.
#pragma once

#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

enum class VxHandlerParameterMode : uint32_t { In = 0, Out = 1, InOut = 2 };

struct VxHandlerParameterInfo {
    VxTypeInfoRef type;
    VxHandlerParameterMode mode;
};

// A negative count takes the parameters up to the first with a null type.
[[nodiscard]] bool VxHandlerTypeInfoCreate(const VxHandlerParameterInfo* parameters, int32_t count,
                                           VxTypeInfoRef returnType, VxTypeInfoRef& type);
[[nodiscard]] bool VxForeignHandlerTypeInfoCreate(const VxHandlerParameterInfo* parameters, int32_t count,
                                                  VxTypeInfoRef returnType, VxTypeInfoRef& type);
bool VxHandlerTypeInfoIsForeign(VxTypeInfoRef type);
uint32_t VxHandlerTypeInfoGetParameterCount(VxTypeInfoRef type);
VxTypeInfoRef VxHandlerTypeInfoGetReturnType(VxTypeInfoRef type);
VxHandlerParameterMode VxHandlerTypeInfoGetParameterMode(VxTypeInfoRef type, uint32_t index);
VxTypeInfoRef VxHandlerTypeInfoGetParameterType(VxTypeInfoRef type, uint32_t index);

// The prepared `ffi_cif` for an `ffi_abi`; it lives as long as the type. Foreign in-parameters are
// passed as themselves, everything else as a pointer.
[[nodiscard]] bool VxHandlerTypeInfoGetCallInterface(VxTypeInfoRef type, int convention, void*& callInterface);

// Not copied: the table must outlive its handlers.
struct VxHandlerCallbacks {
    size_t contextSize;
    void (*release)(void* context);
    // May replace the arguments of out and in-out parameters. The caller owns the result.
    bool (*invoke)(void* context, VxValueRef* arguments, uint32_t count, VxValueRef& result);
    bool (*describe)(void* context, VxStringRef& description); // may be null
};

// The context follows, aligned for any C type.
struct alignas(16) __VxHandler : VxTypedValue {
    const VxHandlerCallbacks* callbacks;
    void* closure; // null until a function pointer is asked for
    void* function;
};

// The context is copied bytewise into the handler.
[[nodiscard]] bool VxHandlerCreate(VxTypeInfoRef type, const VxHandlerCallbacks* callbacks, const void* context,
                                   VxHandlerRef& handler);
void* VxHandlerGetContext(VxHandlerRef handler);
const VxHandlerCallbacks* VxHandlerGetCallbacks(VxHandlerRef handler);

[[nodiscard]] bool VxHandlerInvoke(VxHandlerRef handler, VxValueRef* arguments, uint32_t count, VxValueRef& result);

// Replaces the list by the arguments as the handler left them, and returns null. On failure the list
// is released, list and result become null, and the caller owns the error that is returned.
VX_EXPORT VxErrorRef VxHandlerTryToInvokeWithList(VxHandlerRef handler, VxProperListRef& arguments, VxValueRef& result);

// A C function that calls the handler, valid while the handler lives. It takes at most 16
// parameters, all of mode In. When a call fails it returns zero and leaves the error pending.
[[nodiscard]] bool VxHandlerGetFunctionPtr(VxHandlerRef handler, void*& function);
