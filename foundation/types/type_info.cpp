// Builtin, alias, optional, named and error types, and what the value core needs of every type info.

#include "foundation/type_info.h"

#include <algorithm>

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/hash.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/types/type_info_fields.h"

namespace {

using enum VxTypeInfoKind;

// Unlike VxTypeInfoFieldsOf, this does not look through a name.
VxLinkTypeInfo& linkOf(VxTypeInfoRef type)
{
    return *static_cast<VxLinkTypeInfo*>(type);
}

bool createLink(VxTypeInfoKind kind, VxNameRef name, VxTypeInfoRef target, VxTypeInfoRef& type)
{
    auto* const link = VxTypeInfoAllocate<VxLinkTypeInfo>(kind);
    if (link == nullptr)
        return false;
    link->name = VxRetained(name).take();
    link->target = VxRetained(target).take();
    return VxTypeInfoIntern(link, type);
}

bool hasIdentity(VxTypeInfoRef type)
{
    if (VxTypeInfoIsNamed(type) || VxTypeInfoIsAlias(type))
        return VxStringIsEmpty(VxNameGetString(linkOf(type).name));
    return VxTypeInfoIsCustom(type) || VxTypeInfoIsForeign(type);
}

bool areEqual(VxRecordTypeInfo& left, VxRecordTypeInfo& right)
{
    return left.base == right.base && std::ranges::equal(left.fields(), right.fields(), [](auto& one, auto& other) {
               return VxNameIsEqualToCaseless(one.name, other.name) && one.type == other.type;
           });
}

bool areEqual(VxHandlerTypeInfo& left, VxHandlerTypeInfo& right)
{
    return VxHandlerTypeInfoIsForeign(&left) == VxHandlerTypeInfoIsForeign(&right) &&
           left.returnType == right.returnType &&
           std::ranges::equal(left.parameters(), right.parameters(),
                              [](auto& one, auto& other) { return one.type == other.type && one.mode == other.mode; });
}

void destroy(VxRecordTypeInfo& record)
{
    for (const VxRecordTypeFieldInfo& field : record.fields()) {
        VxValueRelease(field.name);
        VxValueRelease(field.type);
    }
    VxValueRelease(record.base);
}

void destroy(VxHandlerTypeInfo& handler)
{
    for (const VxHandlerParameterInfo& parameter : handler.parameters())
        VxValueRelease(parameter.type);
    VxValueRelease(handler.returnType);
    while (handler.callInterfaces != nullptr)
        VxMemoryDelete(std::exchange(handler.callInterfaces, handler.callInterfaces->next));
}

} // namespace

bool VxTypeInfoIntern(VxTypeInfoRef made, VxTypeInfoRef& type)
{
    VxValueRef unique;
    if (!VxValueInter(VxAdopted(made), unique))
        return false;
    type = static_cast<VxTypeInfoRef>(unique);
    return true;
}

bool VxBuiltinTypeInfoCreate(VxTypeInfoKind kind, VxTypeInfoRef& type)
{
    const VxTypeInfoRef builtin = VxTypeInfoAllocate<__VxTypeInfo>(kind);
    return builtin != nullptr && VxTypeInfoIntern(builtin, type);
}

bool VxAliasTypeInfoCreate(VxNameRef name, VxTypeInfoRef target, VxTypeInfoRef& type)
{
    return createLink(Alias, name, target, type);
}

VxNameRef VxAliasTypeInfoGetName(VxTypeInfoRef alias)
{
    return linkOf(alias).name;
}

VxTypeInfoRef VxAliasTypeInfoGetTarget(VxTypeInfoRef alias)
{
    return linkOf(alias).target;
}

bool VxOptionalTypeInfoCreate(VxTypeInfoRef base, VxTypeInfoRef& type)
{
    return createLink(Optional, nullptr, VxTypeInfoIsOptional(base) ? linkOf(base).target : base, type);
}

VxTypeInfoRef VxOptionalTypeInfoGetBaseTypeInfo(VxTypeInfoRef optional)
{
    return linkOf(optional).target;
}

bool VxNamedTypeInfoCreate(VxNameRef name, VxTypeInfoRef& type)
{
    return createLink(Named, name, nullptr, type);
}

bool VxNamedTypeInfoCreateBound(VxNameRef name, VxTypeInfoRef target, VxTypeInfoRef& type)
{
    VxOwnedTypeInfo named;
    if (!VxNamedTypeInfoCreate(name, named.out()) || !VxNamedTypeInfoBind(named, target))
        return false;
    type = named.take();
    return true;
}

VxNameRef VxNamedTypeInfoGetName(VxTypeInfoRef named)
{
    return linkOf(named).name;
}

bool VxNamedTypeInfoIsBound(VxTypeInfoRef named)
{
    return linkOf(named).target != nullptr;
}

VxTypeInfoRef VxNamedTypeInfoGetBoundTypeInfo(VxTypeInfoRef named)
{
    return linkOf(named).target;
}

bool VxNamedTypeInfoBind(VxTypeInfoRef named, VxTypeInfoRef target)
{
    if (VxNamedTypeInfoIsBound(named))
        return VxErrorThrowGeneric();
    linkOf(named).target = VxValueRetain(target);
    return true;
}

bool VxNamedTypeInfoUnbind(VxTypeInfoRef named)
{
    if (!VxNamedTypeInfoIsBound(named))
        return VxErrorThrowGeneric();
    VxValueReleaseAndClear(linkOf(named).target);
    return true;
}

bool VxNamedTypeInfoResolve(VxTypeInfoRef named, VxTypeInfoRef& target)
{
    if (!VxNamedTypeInfoIsBound(named))
        return VxErrorThrowGeneric();
    target = linkOf(named).target;
    return true;
}

bool VxErrorTypeInfoCreate(VxNameRef domain, VxStringRef messageTemplate, VxTypeInfoRef& type)
{
    auto* const error = VxTypeInfoAllocate<VxErrorTypeInfo>(Error);
    if (error == nullptr)
        return false;
    error->domain = VxValueRetain(domain);
    error->messageTemplate = VxValueRetain(messageTemplate);
    return VxTypeInfoIntern(error, type);
}

bool VxNamedErrorTypeInfoCreate(VxNameRef name, VxNameRef domain, VxStringRef messageTemplate, VxTypeInfoRef& type)
{
    VxOwnedTypeInfo error;
    return VxErrorTypeInfoCreate(domain, messageTemplate, error.out()) && VxNamedTypeInfoCreateBound(name, error, type);
}

VxNameRef VxErrorTypeInfoGetDomain(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxErrorTypeInfo>(type).domain;
}

VxStringRef VxErrorTypeInfoGetMessage(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxErrorTypeInfo>(type).messageTemplate;
}

bool VxTypeInfoIsEqualTo(VxTypeInfoRef left, VxTypeInfoRef right)
{
    if (VxTypeInfoGetKind(left) != VxTypeInfoGetKind(right) || hasIdentity(left))
        return left == right;

    switch (VxTypeInfoGetKind(left)) {
    case Record:
        return areEqual(VxTypeInfoFieldsOf<VxRecordTypeInfo>(left), VxTypeInfoFieldsOf<VxRecordTypeInfo>(right));
    case Handler:
        return areEqual(VxTypeInfoFieldsOf<VxHandlerTypeInfo>(left), VxTypeInfoFieldsOf<VxHandlerTypeInfo>(right));
    case Error:
        return VxErrorTypeInfoGetDomain(left) == VxErrorTypeInfoGetDomain(right) &&
               VxErrorTypeInfoGetMessage(left) == VxErrorTypeInfoGetMessage(right);
    case Optional:
    case Alias: return linkOf(left).name == linkOf(right).name && linkOf(left).target == linkOf(right).target;
    case Named: return linkOf(left).name == linkOf(right).name;
    default: return true;
    }
}

uint32_t VxTypeInfoHash(VxTypeInfoRef type)
{
    if (hasIdentity(type))
        return VxHashPointer(type);

    auto hash = static_cast<uint32_t>(VxTypeInfoGetKind(type));
    const auto mix = [&](const auto*... parts) { ((hash = VxHashCombine(hash, VxHashPointer(parts))), ...); };
    switch (VxTypeInfoGetKind(type)) {
    case Record:
        for (const VxRecordTypeFieldInfo& field : VxTypeInfoFieldsOf<VxRecordTypeInfo>(type).fields())
            mix(VxNameGetCaselessSearchKey(field.name), field.type);
        break;
    case Handler:
        mix(VxHandlerTypeInfoGetReturnType(type));
        for (const VxHandlerParameterInfo& parameter : VxTypeInfoFieldsOf<VxHandlerTypeInfo>(type).parameters())
            mix(parameter.type);
        break;
    case Error: mix(VxErrorTypeInfoGetDomain(type), VxErrorTypeInfoGetMessage(type)); break;
    case Optional:
    case Alias: mix(linkOf(type).name, linkOf(type).target); break;
    case Named: mix(linkOf(type).name); break;
    default: break;
    }
    return hash;
}

bool VxTypeInfoCopyDescription(VxTypeInfoRef type, VxStringRef& description)
{
    if (VxTypeInfoIsNamed(type))
        return VxStringFormat(description, "<type: %@>", VxNameGetString(linkOf(type).name));
    return VxStringFormat(description, "<type: %sunnamed[%p]>", VxTypeInfoIsOptional(type) ? "optional " : "", type);
}

void VxTypeInfoDestroy(VxTypeInfoRef type)
{
    switch (VxTypeInfoGetKind(type)) {
    case Custom: VxValueRelease(VxTypeInfoFieldsOf<VxCustomTypeInfo>(type).base); break;
    case Record: destroy(VxTypeInfoFieldsOf<VxRecordTypeInfo>(type)); break;
    case Handler: destroy(VxTypeInfoFieldsOf<VxHandlerTypeInfo>(type)); break;
    case Error:
        VxValueRelease(VxErrorTypeInfoGetDomain(type));
        VxValueRelease(VxErrorTypeInfoGetMessage(type));
        break;
    case Foreign:
        VxValueRelease(VxForeignTypeInfoGetDescriptor(type)->baseType);
        VxValueRelease(VxForeignTypeInfoGetDescriptor(type)->promotedType);
        break;
    case Optional:
    case Alias:
    case Named:
        VxValueRelease(linkOf(type).name);
        VxValueRelease(linkOf(type).target);
        break;
    default: break;
    }
}
