// Custom values let other modules define value kinds: the type carries callbacks, and each value a
// block of bytes that belongs to the type's module.
#pragma once

#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

// Every value of the type is equal only to itself, and interning leaves it alone.
constexpr uint32_t kVxCustomTypeSingleton = 1 << 0;

// Any callback may be null. The defaults are those of an immutable value with identity.
struct VxValueCustomCallbacks {
    uint32_t flags = 0;
    void (*destroy)(VxValueRef value) = nullptr;
    bool (*copy)(VxValueRef value, bool release, VxValueRef& copy) = nullptr;
    bool (*equal)(VxValueRef left, VxValueRef right) = nullptr;
    uint32_t (*hash)(VxValueRef value) = nullptr;
    bool (*describe)(VxValueRef value, VxStringRef& description) = nullptr;
    bool (*isMutable)(VxValueRef value) = nullptr;
    bool (*mutableCopy)(VxValueRef value, bool release, VxValueRef& copy) = nullptr;
};

// The custom bytes follow, aligned for any C type.
struct alignas(16) __VxCustomValue : VxTypedValue {};

// The callbacks are copied. Every call makes a distinct type. No base is kVxNullTypeInfo.
[[nodiscard]] bool VxCustomTypeInfoCreate(VxTypeInfoRef base, const VxValueCustomCallbacks* callbacks,
                                          VxTypeInfoRef& type);
[[nodiscard]] bool VxNamedCustomTypeInfoCreate(VxNameRef name, VxTypeInfoRef base,
                                               const VxValueCustomCallbacks* callbacks, VxTypeInfoRef& type);
const VxValueCustomCallbacks* VxCustomTypeInfoGetCallbacks(VxTypeInfoRef type);

// The custom bytes start as zeros.
[[nodiscard]] bool VxValueCreateCustom(VxTypeInfoRef type, size_t byteCount, VxValueRef& value);

inline void* VxValueGetCustomBytes(VxValueRef value)
{
    return static_cast<__VxCustomValue*>(value) + 1;
}
