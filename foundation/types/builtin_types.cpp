// The named types of the built-in value kinds.

#include "foundation/core/kinds.h"
#include "foundation/name.h"
#include "foundation/types/type_info_fields.h"

VxTypeInfoRef kVxNullTypeInfo;
VxTypeInfoRef kVxBooleanTypeInfo;
VxTypeInfoRef kVxNumberTypeInfo;
VxTypeInfoRef kVxStringTypeInfo;
VxTypeInfoRef kVxNameTypeInfo;
VxTypeInfoRef kVxDataTypeInfo;
VxTypeInfoRef kVxArrayTypeInfo;
VxTypeInfoRef kVxListTypeInfo;
VxTypeInfoRef kVxSetTypeInfo;
VxTypeInfoRef kVxProperListTypeInfo;
VxTypeInfoRef kVxAnyTypeInfo;

namespace {

struct BuiltinType {
    VxTypeInfoRef& constant;
    VxTypeInfoKind kind;
    const char* name;
};

constexpr BuiltinType kBuiltinTypes[] = {
    {kVxNullTypeInfo, VxTypeInfoKind::Null, "norvane.lang.undefined"},
    {kVxBooleanTypeInfo, VxTypeInfoKind::Boolean, "norvane.lang.boolean"},
    {kVxNumberTypeInfo, VxTypeInfoKind::Number, "norvane.lang.number"},
    {kVxStringTypeInfo, VxTypeInfoKind::String, "norvane.lang.string"},
    {kVxNameTypeInfo, VxTypeInfoKind::Name, "norvane.lang.name"},
    {kVxDataTypeInfo, VxTypeInfoKind::Data, "norvane.lang.data"},
    {kVxArrayTypeInfo, VxTypeInfoKind::Array, "norvane.lang.array"},
    {kVxListTypeInfo, VxTypeInfoKind::List, "norvane.lang.stringlist"},
    {kVxSetTypeInfo, VxTypeInfoKind::Set, "norvane.lang.set"},
    {kVxProperListTypeInfo, VxTypeInfoKind::ProperList, "norvane.lang.list"},
    {kVxAnyTypeInfo, VxTypeInfoKind::Any, "norvane.lang.any"},
};

} // namespace

VxTypeInfoRef VxNullTypeInfo()
{
    return kVxNullTypeInfo;
}

VxTypeInfoRef VxBooleanTypeInfo()
{
    return kVxBooleanTypeInfo;
}

VxTypeInfoRef VxNumberTypeInfo()
{
    return kVxNumberTypeInfo;
}

VxTypeInfoRef VxStringTypeInfo()
{
    return kVxStringTypeInfo;
}

VxTypeInfoRef VxNameTypeInfo()
{
    return kVxNameTypeInfo;
}

VxTypeInfoRef VxDataTypeInfo()
{
    return kVxDataTypeInfo;
}

VxTypeInfoRef VxArrayTypeInfo()
{
    return kVxArrayTypeInfo;
}

VxTypeInfoRef VxListTypeInfo()
{
    return kVxListTypeInfo;
}

VxTypeInfoRef VxSetTypeInfo()
{
    return kVxSetTypeInfo;
}

VxTypeInfoRef VxProperListTypeInfo()
{
    return kVxProperListTypeInfo;
}

VxTypeInfoRef VxAnyTypeInfo()
{
    return kVxAnyTypeInfo;
}

bool VxTypeInfoModuleInitialize()
{
    for (const BuiltinType& builtin : kBuiltinTypes) {
        VxOwnedName name;
        VxOwnedTypeInfo type;
        if (!VxNameCreateWithCString(builtin.name, name.out()) || !VxBuiltinTypeInfoCreate(builtin.kind, type.out()) ||
            !VxNamedTypeInfoCreateBound(name, type, builtin.constant))
            return false;
    }
    return true;
}

void VxTypeInfoModuleFinalize()
{
    for (const BuiltinType& builtin : kBuiltinTypes)
        VxValueReleaseAndClear(builtin.constant);
}
