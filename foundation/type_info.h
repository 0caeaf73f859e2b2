// Type infos describe the types of values and of the typed language. They are always interned, so
// equal types are one value. A named type is made unbound and is later bound to what it stands for;
// the accessors of error, record, handler, foreign and custom types look through a bound name.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// The kinds below Custom are the builtin ones and have the numbers of their VxValueTypeCode.
enum class VxTypeInfoKind : uint8_t {
    Null = 0,
    Boolean = 1,
    Number = 2,
    Name = 3,
    String = 4,
    Data = 5,
    Array = 6,
    List = 7,
    Set = 8,
    ProperList = 9,
    Custom = 10,
    Record = 11,
    Handler = 12,
    Error = 14,
    Foreign = 251,
    Optional = 252,
    Alias = 253,
    Named = 254,
    Any = 255,
};

// Each kind adds its own fields.
struct __VxTypeInfo : VxValueHeader {
    static constexpr uint32_t kKindMask = 0xFF;
};

struct VxResolvedTypeInfo {
    bool isOptional = false;
    VxTypeInfoRef namedType = nullptr; // the name that was passed through, if any
    VxTypeInfoRef type = nullptr;
};

// kVxNullTypeInfo also stands for "no type": no base, no promoted type, no return value.
extern VxTypeInfoRef kVxAnyTypeInfo;
extern VxTypeInfoRef kVxNullTypeInfo;
extern VxTypeInfoRef kVxBooleanTypeInfo;
extern VxTypeInfoRef kVxNumberTypeInfo;
extern VxTypeInfoRef kVxStringTypeInfo;
extern VxTypeInfoRef kVxNameTypeInfo;
extern VxTypeInfoRef kVxDataTypeInfo;
extern VxTypeInfoRef kVxArrayTypeInfo;
extern VxTypeInfoRef kVxSetTypeInfo;
extern VxTypeInfoRef kVxListTypeInfo;
extern VxTypeInfoRef kVxProperListTypeInfo;

// Modules bind these by name.
VX_EXPORT VxTypeInfoRef VxAnyTypeInfo();
VX_EXPORT VxTypeInfoRef VxNullTypeInfo();
VX_EXPORT VxTypeInfoRef VxBooleanTypeInfo();
VX_EXPORT VxTypeInfoRef VxNumberTypeInfo();
VX_EXPORT VxTypeInfoRef VxStringTypeInfo();
VX_EXPORT VxTypeInfoRef VxNameTypeInfo();
VX_EXPORT VxTypeInfoRef VxDataTypeInfo();
VX_EXPORT VxTypeInfoRef VxArrayTypeInfo();
VX_EXPORT VxTypeInfoRef VxSetTypeInfo();
VX_EXPORT VxTypeInfoRef VxListTypeInfo();
VX_EXPORT VxTypeInfoRef VxProperListTypeInfo();

// The kind of the type info itself: nothing is resolved.
inline VxTypeInfoKind VxTypeInfoGetKind(VxTypeInfoRef type)
{
    return static_cast<VxTypeInfoKind>(type->flags & __VxTypeInfo::kKindMask);
}

inline bool VxTypeInfoIsAlias(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Alias;
}

inline bool VxTypeInfoIsNamed(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Named;
}

inline bool VxTypeInfoIsOptional(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Optional;
}

inline bool VxTypeInfoIsHandler(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Handler;
}

inline bool VxTypeInfoIsRecord(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Record;
}

inline bool VxTypeInfoIsError(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Error;
}

inline bool VxTypeInfoIsForeign(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Foreign;
}

inline bool VxTypeInfoIsCustom(VxTypeInfoRef type)
{
    return VxTypeInfoGetKind(type) == VxTypeInfoKind::Custom;
}

[[nodiscard]] bool VxBuiltinTypeInfoCreate(VxTypeInfoKind kind, VxTypeInfoRef& type);

[[nodiscard]] bool VxAliasTypeInfoCreate(VxNameRef name, VxTypeInfoRef target, VxTypeInfoRef& type);
VxNameRef VxAliasTypeInfoGetName(VxTypeInfoRef alias);
VxTypeInfoRef VxAliasTypeInfoGetTarget(VxTypeInfoRef alias);

// An optional base is handed back as it is.
[[nodiscard]] bool VxOptionalTypeInfoCreate(VxTypeInfoRef base, VxTypeInfoRef& type);
VxTypeInfoRef VxOptionalTypeInfoGetBaseTypeInfo(VxTypeInfoRef optional);

// A name that is in use gives the existing type, bound or not. Names are compared exactly, and the
// empty name always gives a new type.
[[nodiscard]] bool VxNamedTypeInfoCreate(VxNameRef name, VxTypeInfoRef& type);
VxNameRef VxNamedTypeInfoGetName(VxTypeInfoRef named);
bool VxNamedTypeInfoIsBound(VxTypeInfoRef named);
VxTypeInfoRef VxNamedTypeInfoGetBoundTypeInfo(VxTypeInfoRef named);
// Binding a bound type, and unbinding or resolving an unbound one, throw the generic error.
[[nodiscard]] bool VxNamedTypeInfoBind(VxTypeInfoRef named, VxTypeInfoRef target);
[[nodiscard]] bool VxNamedTypeInfoUnbind(VxTypeInfoRef named);
// The result is borrowed.
[[nodiscard]] bool VxNamedTypeInfoResolve(VxTypeInfoRef named, VxTypeInfoRef& target);

[[nodiscard]] bool VxErrorTypeInfoCreate(VxNameRef domain, VxStringRef messageTemplate, VxTypeInfoRef& type);
[[nodiscard]] bool VxNamedErrorTypeInfoCreate(VxNameRef name, VxNameRef domain, VxStringRef messageTemplate,
                                              VxTypeInfoRef& type);
VxNameRef VxErrorTypeInfoGetDomain(VxTypeInfoRef type);
VxStringRef VxErrorTypeInfoGetMessage(VxTypeInfoRef type);

// Strips aliases and optionals and looks through one name; an unbound name throws the generic error.
[[nodiscard]] bool VxTypeInfoResolve(VxTypeInfoRef type, VxResolvedTypeInfo& resolved);

// Whether a value of the source type may be used where the target type is expected.
bool VxTypeInfoConforms(VxTypeInfoRef source, VxTypeInfoRef target);
bool VxResolvedTypeInfoConforms(const VxResolvedTypeInfo& source, const VxResolvedTypeInfo& target);
