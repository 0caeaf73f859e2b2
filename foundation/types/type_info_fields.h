// The fields of each kind of type info. Every reference in them is owned.
#pragma once

#include <ffi.h>
#include <span>

#include "foundation/custom.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/record.h"
#include "foundation/type_info.h"

// An alias, a named type (whose target is null while it is unbound) or an optional type (which has no name).
struct VxLinkTypeInfo : __VxTypeInfo {
    VxNameRef name;
    VxTypeInfoRef target;
};

struct VxErrorTypeInfo : __VxTypeInfo {
    VxNameRef domain;
    VxStringRef messageTemplate;
};

struct VxCustomTypeInfo : __VxTypeInfo {
    VxTypeInfoRef base;
    VxValueCustomCallbacks callbacks;
};

// The fields follow, the inherited ones first.
struct VxRecordTypeInfo : __VxTypeInfo {
    VxTypeInfoRef base;
    uint32_t fieldCount;
    uint32_t inheritedCount;

    std::span<VxRecordTypeFieldInfo> fields()
    {
        return {reinterpret_cast<VxRecordTypeFieldInfo*>(this + 1), fieldCount};
    }
};

// The parameters follow.
struct VxHandlerTypeInfo : __VxTypeInfo {
    static constexpr uint32_t kIsForeign = 1 << 8;

    // The libffi types of the parameters follow.
    struct CallInterface {
        CallInterface* next;
        ffi_cif prepared;
    };

    VxTypeInfoRef returnType;
    CallInterface* callInterfaces;
    uint32_t parameterCount;

    std::span<VxHandlerParameterInfo> parameters()
    {
        return {reinterpret_cast<VxHandlerParameterInfo*>(this + 1), parameterCount};
    }
};

// The libffi types of the members follow, ended by null, and then the layout codes.
struct VxForeignTypeInfo : __VxTypeInfo {
    VxForeignTypeDescriptor descriptor;
    ffi_type* layoutType;
    ffi_type aggregate;
};

// Looks through a bound name.
inline VxTypeInfoRef VxTypeInfoWithoutName(VxTypeInfoRef type)
{
    const VxTypeInfoRef bound = VxTypeInfoIsNamed(type) ? static_cast<VxLinkTypeInfo*>(type)->target : nullptr;
    return bound != nullptr ? bound : type;
}

template<typename Fields>
Fields& VxTypeInfoFieldsOf(VxTypeInfoRef type)
{
    return *static_cast<Fields*>(VxTypeInfoWithoutName(type));
}

// Null on failure.
template<typename Fields>
Fields* VxTypeInfoAllocate(VxTypeInfoKind kind, size_t extraBytes = 0)
{
    Fields* fields;
    if (!VxValueAllocate(VxValueTypeCode::TypeInfo, fields, extraBytes))
        return nullptr;
    fields->flags |= static_cast<uint32_t>(kind);
    return fields;
}

// Exchanges a newly filled type info for the unique one.
[[nodiscard]] bool VxTypeInfoIntern(VxTypeInfoRef made, VxTypeInfoRef& type);

[[nodiscard]] bool VxNamedTypeInfoCreateBound(VxNameRef name, VxTypeInfoRef target, VxTypeInfoRef& type);

// Like VxTypeInfoResolve, but the error names the unbound type.
[[nodiscard]] bool VxTypeInfoResolveOrReport(VxTypeInfoRef type, VxResolvedTypeInfo& resolved);
