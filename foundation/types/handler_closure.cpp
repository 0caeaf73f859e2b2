// The bridge between handlers and C: libffi call interfaces, and closures through which C code calls a handler.

#include <algorithm>
#include <concepts>
#include <cstring>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/types/type_info_fields.h"

namespace {

using CallInterface = VxHandlerTypeInfo::CallInterface;

constexpr uint32_t kMostClosureParameters = 16;

bool throwLibraryFailure()
{
    return VxErrorThrowGeneric(VxSTR("unexpected libffi failure"));
}

bool layoutTypeOf(VxHandlerParameterInfo parameter, ffi_type*& layout)
{
    VxResolvedTypeInfo resolved;
    if (!VxTypeInfoResolveOrReport(parameter.type, resolved))
        return false;
    const bool isBare = parameter.mode == VxHandlerParameterMode::In && VxTypeInfoIsForeign(resolved.type);
    layout = isBare ? static_cast<ffi_type*>(VxForeignTypeInfoGetLayoutType(resolved.type)) : &ffi_type_pointer;
    return true;
}

bool prepare(VxHandlerTypeInfo& signature, ffi_abi convention, CallInterface& interface)
{
    ffi_type* returned = &ffi_type_void;
    if (signature.returnType != kVxNullTypeInfo &&
        !layoutTypeOf({signature.returnType, VxHandlerParameterMode::In}, returned))
        return false;
    auto* const layouts = reinterpret_cast<ffi_type**>(&interface + 1);
    for (uint32_t index = 0; index < signature.parameterCount; ++index) {
        if (!layoutTypeOf(signature.parameters()[index], layouts[index]))
            return false;
    }
    return ffi_prep_cif(&interface.prepared, convention, signature.parameterCount, returned, layouts) == FFI_OK ||
           throwLibraryFailure();
}

// A foreign value should keep the name that its type goes by.
VxTypeInfoRef foreignTypeOf(const VxResolvedTypeInfo& resolved)
{
    return resolved.namedType != nullptr ? resolved.namedType : resolved.type;
}

bool importArgument(VxHandlerParameterInfo parameter, void* slot, VxValueRef& argument)
{
    if (parameter.mode != VxHandlerParameterMode::In)
        return VxErrorThrowUnimplemented(VxSTR("closures only support in arguments"));
    VxResolvedTypeInfo resolved;
    if (!VxTypeInfoResolveOrReport(parameter.type, resolved))
        return false;

    VxValueRef value = nullptr;
    if (VxTypeInfoIsForeign(resolved.type)) {
        const auto isDefined = VxForeignTypeInfoGetDescriptor(resolved.type)->defined;
        if (isDefined == nullptr || isDefined(slot))
            return VxForeignTypeInfoImport(foreignTypeOf(resolved), slot, argument);
    } else {
        value = *static_cast<VxValueRef*>(slot);
    }
    argument = VxValueRetain(value != nullptr ? value : kVxNull);
    return true;
}

// A closure returns a small integer as a whole register, so a signed one is sign-extended.
template<std::signed_integral Narrow>
void signExtend(void* slot)
{
    Narrow narrow;
    std::memcpy(&narrow, slot, sizeof narrow);
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): an int8_t result is a number; its sign extension is meant.
    const auto wide = static_cast<ffi_sarg>(narrow);
    std::memcpy(slot, &wide, sizeof wide);
}

bool exportResult(const VxResolvedTypeInfo& type, const ffi_type& layout, VxOwnedValue result, void* slot)
{
    if (!VxTypeInfoIsForeign(type.type)) {
        *static_cast<VxValueRef*>(slot) = result.take();
        return true;
    }
    const VxValueRef value = result.get() != nullptr ? result.get() : kVxNull;
    if (type.isOptional && value == kVxNull)
        return true;
    if (!VxForeignTypeInfoExport(foreignTypeOf(type), value, slot))
        return false;
    // The slot was zeroed, which has widened the unsigned types already.
    switch (layout.type) {
    case FFI_TYPE_SINT8: signExtend<int8_t>(slot); break;
    case FFI_TYPE_SINT16: signExtend<int16_t>(slot); break;
    case FFI_TYPE_SINT32: signExtend<int32_t>(slot); break;
    }
    return true;
}

bool callHandler(VxHandlerRef handler, const ffi_type& resultLayout, void* resultSlot, void** argumentSlots)
{
    auto& signature = VxTypeInfoFieldsOf<VxHandlerTypeInfo>(handler->type);
    const uint32_t count = signature.parameterCount;
    if (count > kMostClosureParameters)
        return VxErrorThrowUnimplemented(VxSTR("closures only supported for handlers with at most 16 parameters"));
    VxResolvedTypeInfo returnType;
    if (!VxTypeInfoResolveOrReport(signature.returnType, returnType))
        return false;

    VxValueRef arguments[kMostClosureParameters] = {};
    uint32_t imported = 0;
    while (imported < count &&
           importArgument(signature.parameters()[imported], argumentSlots[imported], arguments[imported]))
        ++imported;
    VxOwnedValue result;
    const bool succeeded = imported == count && VxHandlerInvoke(handler, arguments, count, result.out()) &&
                           (signature.returnType == kVxNullTypeInfo ||
                            exportResult(returnType, resultLayout, std::move(result), resultSlot));
    std::for_each_n(arguments, imported, VxValueRelease);
    return succeeded;
}

void enterClosure(ffi_cif* interface, void* resultSlot, void** argumentSlots, void* handler)
{
    const ffi_type& layout = *interface->rtype;
    size_t resultSize = std::max(layout.size, sizeof(ffi_arg));
    if (layout.type == FFI_TYPE_STRUCT)
        resultSize = layout.size;
    else if (layout.type == FFI_TYPE_VOID)
        resultSize = 0;

    std::memset(resultSlot, 0, resultSize);
    if (!callHandler(static_cast<VxHandlerRef>(handler), layout, resultSlot, argumentSlots))
        std::memset(resultSlot, 0, resultSize);
}

} // namespace

bool VxHandlerTypeInfoGetCallInterface(VxTypeInfoRef type, int convention, void*& callInterface)
{
    if (convention <= FFI_FIRST_ABI || convention >= FFI_LAST_ABI)
        return throwLibraryFailure();
    auto& signature = VxTypeInfoFieldsOf<VxHandlerTypeInfo>(type);
    CallInterface* interface = signature.callInterfaces;
    while (interface != nullptr && interface->prepared.abi != convention)
        interface = interface->next;

    if (interface == nullptr) {
        void* block;
        if (!VxMemoryNew(sizeof(CallInterface) + signature.parameterCount * sizeof(ffi_type*), block))
            return false;
        interface = static_cast<CallInterface*>(block);
        if (!prepare(signature, static_cast<ffi_abi>(convention), *interface)) {
            VxMemoryDelete(block);
            return false;
        }
        interface->next = std::exchange(signature.callInterfaces, interface);
    }
    callInterface = &interface->prepared;
    return true;
}

bool VxHandlerGetFunctionPtr(VxHandlerRef handler, void*& function)
{
    if (handler->closure == nullptr) {
        void* interface;
        if (!VxHandlerTypeInfoGetCallInterface(handler->type, FFI_DEFAULT_ABI, interface))
            return false;
        auto* const closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &handler->function));
        if (closure == nullptr)
            return VxErrorThrowOutOfMemory();
        if (ffi_prep_closure_loc(closure, static_cast<ffi_cif*>(interface), enterClosure, handler, handler->function) !=
            FFI_OK) {
            ffi_closure_free(closure);
            return throwLibraryFailure();
        }
        handler->closure = closure;
    }
    function = handler->function;
    return true;
}
