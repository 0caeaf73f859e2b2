// Resolving types, and deciding whether a value of one may stand where another is expected.

#include <algorithm>

#include "foundation/error.h"
#include "foundation/types/type_info_fields.h"

namespace {

constexpr int kDeepestHandlerNesting = 256;

// A pair of handler types whose comparison is under way. Through a name, a handler type can mention itself.
struct Comparison {
    VxTypeInfoRef source;
    VxTypeInfoRef target;
    const Comparison* outer;
    int depth;
};

bool conforms(const VxResolvedTypeInfo& source, const VxResolvedTypeInfo& target, const Comparison* outer);

bool conforms(VxTypeInfoRef source, VxTypeInfoRef target, const Comparison* outer)
{
    VxResolvedTypeInfo resolvedSource, resolvedTarget;
    return VxTypeInfoResolve(source, resolvedSource) && VxTypeInfoResolve(target, resolvedTarget) &&
           conforms(resolvedSource, resolvedTarget, outer);
}

bool handlerConforms(VxTypeInfoRef source, VxTypeInfoRef target, const Comparison* outer)
{
    for (const Comparison* open = outer; open != nullptr; open = open->outer) {
        if (open->source == source && open->target == target)
            return true;
    }
    const Comparison comparison{source, target, outer, outer != nullptr ? outer->depth + 1 : 0};
    const auto parameterConforms = [&](const VxHandlerParameterInfo& own, const VxHandlerParameterInfo& other) {
        return own.mode == other.mode &&
               (own.mode == VxHandlerParameterMode::Out || conforms(own.type, other.type, &comparison)) &&
               (own.mode == VxHandlerParameterMode::In || conforms(other.type, own.type, &comparison));
    };

    auto& own = VxTypeInfoFieldsOf<VxHandlerTypeInfo>(source);
    auto& other = VxTypeInfoFieldsOf<VxHandlerTypeInfo>(target);
    return comparison.depth < kDeepestHandlerNesting && own.parameterCount == other.parameterCount &&
           conforms(own.returnType, other.returnType, &comparison) &&
           std::ranges::equal(own.parameters(), other.parameters(), parameterConforms);
}

VxTypeInfoRef baseOf(VxTypeInfoRef type)
{
    switch (VxTypeInfoGetKind(VxTypeInfoWithoutName(type))) {
    case VxTypeInfoKind::Foreign: return VxForeignTypeInfoGetDescriptor(type)->baseType;
    case VxTypeInfoKind::Record: return VxRecordTypeInfoGetBaseType(type);
    case VxTypeInfoKind::Custom: return VxTypeInfoFieldsOf<VxCustomTypeInfo>(type).base;
    default: return kVxNullTypeInfo;
    }
}

bool descendsFrom(VxTypeInfoRef type, VxTypeInfoRef ancestor)
{
    while (type != kVxNullTypeInfo && type != ancestor)
        type = baseOf(type);
    return type != kVxNullTypeInfo;
}

bool promotesTo(VxTypeInfoRef foreign, VxTypeInfoRef namedType)
{
    const VxTypeInfoRef promoted = VxForeignTypeInfoGetDescriptor(foreign)->promotedType;
    return promoted != kVxNullTypeInfo && promoted == namedType;
}

bool conforms(const VxResolvedTypeInfo& source, const VxResolvedTypeInfo& target, const Comparison* outer)
{
    if (source.namedType != nullptr && source.namedType == target.namedType)
        return true;
    if (source.namedType == kVxNullTypeInfo)
        return target.isOptional;
    if (target.namedType == kVxAnyTypeInfo)
        return true;
    if (VxTypeInfoIsForeign(source.type))
        return promotesTo(source.type, target.namedType) || descendsFrom(source.type, target.namedType);
    if (VxTypeInfoIsForeign(target.type))
        return promotesTo(target.type, source.namedType);
    if (VxTypeInfoIsHandler(source.type))
        return VxTypeInfoIsHandler(target.type) && handlerConforms(source.type, target.type, outer);
    // A record type knows its base by structure, not by name.
    if (VxTypeInfoIsRecord(source.type))
        return descendsFrom(target.namedType != nullptr ? baseOf(source.type) : source.type, target.type);
    return VxTypeInfoIsCustom(source.type) && descendsFrom(source.type, target.namedType);
}

} // namespace

bool VxTypeInfoResolve(VxTypeInfoRef type, VxResolvedTypeInfo& resolved)
{
    bool isOptional = false;
    while (VxTypeInfoIsAlias(type) || VxTypeInfoIsOptional(type)) {
        isOptional |= VxTypeInfoIsOptional(type);
        type = static_cast<VxLinkTypeInfo*>(type)->target;
    }
    const VxTypeInfoRef namedType = VxTypeInfoIsNamed(type) ? type : nullptr;
    if (namedType != nullptr && !VxNamedTypeInfoResolve(namedType, type))
        return false;
    resolved = {isOptional, namedType, type};
    return true;
}

bool VxTypeInfoResolveOrReport(VxTypeInfoRef type, VxResolvedTypeInfo& resolved)
{
    return VxTypeInfoResolve(type, resolved) || VxErrorThrowUnboundType(type);
}

bool VxTypeInfoConforms(VxTypeInfoRef source, VxTypeInfoRef target)
{
    return conforms(source, target, nullptr);
}

bool VxResolvedTypeInfoConforms(const VxResolvedTypeInfo& source, const VxResolvedTypeInfo& target)
{
    return conforms(source, target, nullptr);
}
