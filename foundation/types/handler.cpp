// Handler types and handler values.

#include "foundation/handler.h"

#include <algorithm>
#include <vector>

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/types/type_info_fields.h"

namespace {

VxHandlerTypeInfo& signatureOf(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxHandlerTypeInfo>(type);
}

bool createType(const VxHandlerParameterInfo* parameters, int32_t count, VxTypeInfoRef returnType, uint32_t flags,
                VxTypeInfoRef& type)
{
    if (count < 0) {
        for (count = 0; parameters[count].type != nullptr;)
            ++count;
    }
    auto* const handler =
        VxTypeInfoAllocate<VxHandlerTypeInfo>(VxTypeInfoKind::Handler, static_cast<size_t>(count) * sizeof *parameters);
    if (handler == nullptr)
        return false;
    handler->flags |= flags;
    handler->returnType = VxValueRetain(returnType);
    handler->parameterCount = static_cast<uint32_t>(count);
    std::copy_n(parameters, count, handler->parameters().begin());
    for (const VxHandlerParameterInfo& parameter : handler->parameters())
        VxValueRetain(parameter.type);
    return VxTypeInfoIntern(handler, type);
}

} // namespace

bool VxHandlerTypeInfoCreate(const VxHandlerParameterInfo* parameters, int32_t count, VxTypeInfoRef returnType,
                             VxTypeInfoRef& type)
{
    return createType(parameters, count, returnType, 0, type);
}

bool VxForeignHandlerTypeInfoCreate(const VxHandlerParameterInfo* parameters, int32_t count, VxTypeInfoRef returnType,
                                    VxTypeInfoRef& type)
{
    return createType(parameters, count, returnType, VxHandlerTypeInfo::kIsForeign, type);
}

bool VxHandlerTypeInfoIsForeign(VxTypeInfoRef type)
{
    return (signatureOf(type).flags & VxHandlerTypeInfo::kIsForeign) != 0;
}

uint32_t VxHandlerTypeInfoGetParameterCount(VxTypeInfoRef type)
{
    return signatureOf(type).parameterCount;
}

VxTypeInfoRef VxHandlerTypeInfoGetReturnType(VxTypeInfoRef type)
{
    return signatureOf(type).returnType;
}

VxHandlerParameterMode VxHandlerTypeInfoGetParameterMode(VxTypeInfoRef type, uint32_t index)
{
    return signatureOf(type).parameters()[index].mode;
}

VxTypeInfoRef VxHandlerTypeInfoGetParameterType(VxTypeInfoRef type, uint32_t index)
{
    return signatureOf(type).parameters()[index].type;
}

bool VxHandlerCreate(VxTypeInfoRef type, const VxHandlerCallbacks* callbacks, const void* context,
                     VxHandlerRef& handler)
{
    if (!VxValueAllocate(VxValueTypeCode::Handler, handler, callbacks->contextSize))
        return false;
    handler->type = VxValueRetain(type);
    handler->callbacks = callbacks;
    std::copy_n(static_cast<const std::byte*>(context), callbacks->contextSize,
                static_cast<std::byte*>(VxHandlerGetContext(handler)));
    return true;
}

void* VxHandlerGetContext(VxHandlerRef handler)
{
    return handler + 1;
}

const VxHandlerCallbacks* VxHandlerGetCallbacks(VxHandlerRef handler)
{
    return handler->callbacks;
}

bool VxHandlerInvoke(VxHandlerRef handler, VxValueRef* arguments, uint32_t count, VxValueRef& result)
{
    return handler->callbacks->invoke(VxHandlerGetContext(handler), arguments, count, result);
}

VxErrorRef VxHandlerTryToInvokeWithList(VxHandlerRef handler, VxProperListRef& arguments, VxValueRef& result)
{
    const VxOwnedProperList given = VxAdopted(std::exchange(arguments, nullptr));
    const uint32_t count = VxProperListGetLength(given);
    std::vector<VxValueRef> values(count);
    std::ranges::transform(VxProperListGetElements(given), values.begin(), VxValueRetain<VxValueHeader>);

    VxOwnedValue returned;
    const bool succeeded = VxHandlerInvoke(handler, values.data(), count, returned.out()) &&
                           VxProperListCreate(values.data(), count, arguments);
    std::ranges::for_each(values, VxValueRelease);
    result = succeeded ? returned.take() : nullptr;

    VxErrorRef error;
    return !succeeded && VxErrorCatch(error) ? error : nullptr;
}

bool VxHandlerCopyDescription(VxHandlerRef handler, VxStringRef& description)
{
    if (const auto describe = handler->callbacks->describe)
        return describe(VxHandlerGetContext(handler), description);
    return VxStringCopy(VxSTR("<handler>"), description);
}

void VxHandlerDestroy(VxHandlerRef handler)
{
    if (const auto release = handler->callbacks->release)
        release(VxHandlerGetContext(handler));
    if (handler->closure != nullptr)
        ffi_closure_free(handler->closure);
    VxValueRelease(handler->type);
}
