#include "foundation/custom.h"

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/hash.h"
#include "foundation/string.h"
#include "foundation/types/type_info_fields.h"

namespace {

bool isCustom(VxValueRef value)
{
    return VxValueGetTypeCode(value) == VxValueTypeCode::Custom;
}

const VxValueCustomCallbacks& callbacksOf(VxValueRef value)
{
    return *VxCustomTypeInfoGetCallbacks(VxValueGetTypeInfo(value));
}

bool mutableCopy(VxValueRef value, bool release, VxValueRef& copy)
{
    return isCustom(value) && callbacksOf(value).mutableCopy != nullptr &&
           callbacksOf(value).mutableCopy(value, release, copy);
}

} // namespace

bool VxCustomTypeInfoCreate(VxTypeInfoRef base, const VxValueCustomCallbacks* callbacks, VxTypeInfoRef& type)
{
    auto* const custom = VxTypeInfoAllocate<VxCustomTypeInfo>(VxTypeInfoKind::Custom);
    if (custom == nullptr)
        return false;
    custom->base = VxValueRetain(base);
    custom->callbacks = *callbacks;
    return VxTypeInfoIntern(custom, type);
}

bool VxNamedCustomTypeInfoCreate(VxNameRef name, VxTypeInfoRef base, const VxValueCustomCallbacks* callbacks,
                                 VxTypeInfoRef& type)
{
    VxOwnedTypeInfo custom;
    return VxCustomTypeInfoCreate(base, callbacks, custom.out()) && VxNamedTypeInfoCreateBound(name, custom, type);
}

const VxValueCustomCallbacks* VxCustomTypeInfoGetCallbacks(VxTypeInfoRef type)
{
    return &VxTypeInfoFieldsOf<VxCustomTypeInfo>(type).callbacks;
}

bool VxValueCreateCustom(VxTypeInfoRef type, size_t byteCount, VxValueRef& value)
{
    if (byteCount > UINT32_MAX - sizeof(__VxCustomValue))
        return VxErrorThrowOutOfMemory();
    __VxCustomValue* custom;
    if (!VxValueAllocate(VxValueTypeCode::Custom, custom, byteCount))
        return false;
    custom->type = VxValueRetain(type);
    value = custom;
    return true;
}

bool VxValueMutableCopy(VxValueRef value, VxValueRef& copy)
{
    return mutableCopy(value, false, copy);
}

bool VxValueMutableCopyAndRelease(VxValueRef value, VxValueRef& copy)
{
    return mutableCopy(value, true, copy);
}

bool VxValueIsMutable(VxValueRef value)
{
    return isCustom(value) && callbacksOf(value).isMutable != nullptr && callbacksOf(value).isMutable(value);
}

bool VxCustomValueIsSingleton(VxValueRef value)
{
    return (callbacksOf(value).flags & kVxCustomTypeSingleton) != 0;
}

bool VxCustomValueCopy(VxValueRef value, bool release, VxValueRef& copy)
{
    if (const auto copyValue = callbacksOf(value).copy)
        return copyValue(value, release, copy);
    if (VxValueIsMutable(value))
        return false;
    copy = release ? value : VxValueRetain(value);
    return true;
}

bool VxCustomValueIsEqualTo(VxValueRef left, VxValueRef right)
{
    const auto equal = callbacksOf(left).equal;
    return VxValueGetTypeInfo(left) == VxValueGetTypeInfo(right) && equal != nullptr && equal(left, right);
}

uint32_t VxCustomValueHash(VxValueRef value)
{
    const auto hash = callbacksOf(value).hash;
    return hash != nullptr ? hash(value) : VxHashPointer(value);
}

bool VxCustomValueCopyDescription(VxValueRef value, VxStringRef& description)
{
    const auto describe = callbacksOf(value).describe;
    return describe != nullptr ? describe(value, description) : VxStringFormat(description, "<custom: %p>", value);
}

void VxCustomValueDestroy(VxValueRef value)
{
    if (const auto destroy = callbacksOf(value).destroy)
        destroy(value);
    VxValueRelease(VxValueGetTypeInfo(value));
}
