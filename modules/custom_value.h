// Custom values whose bytes are a C++ object, the payload.
//
//     VX_EXPORT VxTypeInfoRef VxCanvasPointTypeInfo();
//     using VxCanvasPointRef = VxCustomValue<VxGPoint, VxCanvasPointTypeInfo>*;
//
// Whatever fails here leaves an error pending and its output as it was.

#pragma once

#include <memory>
#include <type_traits>

#include "foundation/custom.h"
#include "foundation/error.h"
#include "foundation/type_info.h"

template<typename Payload, VxTypeInfoRef (*TypeInfo)()>
struct VxCustomValue : __VxCustomValue {
    using PayloadType = Payload;

    Payload payload;
};

// Null for a value of another type.
template<typename Ref>
Ref VxCustomValueCast(VxValueRef value)
{
    const auto typeOf = []<typename Payload, VxTypeInfoRef (*TypeInfo)()>(VxCustomValue<Payload, TypeInfo>*) {
        return TypeInfo();
    };
    return VxValueGetTypeInfo(value) == typeOf(Ref()) ? static_cast<Ref>(value) : nullptr;
}

template<typename Payload, VxTypeInfoRef (*TypeInfo)()>
bool VxCustomValueMake(VxCustomValue<Payload, TypeInfo>*& value, std::type_identity_t<Payload> payload)
{
    const VxTypeInfoRef type = TypeInfo();
    VxValueRef made;
    if (type == nullptr)
        return VxErrorThrowOutOfMemory();
    if (!VxValueCreateCustom(type, sizeof(Payload), made))
        return false;
    value = static_cast<VxCustomValue<Payload, TypeInfo>*>(made);
    std::construct_at(&value->payload, std::move(payload));
    return true;
}

// For in-out parameters. Whoever else holds the old value goes on seeing it.
template<typename Value>
void VxCustomValueReplace(Value*& variable, typename Value::PayloadType payload)
{
    if (Value* made = nullptr; VxCustomValueMake(made, std::move(payload)))
        VxValueRelease(std::exchange(variable, made));
}

template<typename Value, typename Field>
void VxCustomValueSet(Value*& variable, Field Value::PayloadType::*field, std::type_identity_t<Field> content)
{
    auto payload = variable->payload;
    payload.*field = std::move(content);
    VxCustomValueReplace(variable, std::move(payload));
}

template<typename Payload>
struct VxCustomTypeTraits {
    const char* name;
    VxTypeInfoRef base = nullptr;
    // Without these two, a value is equal only to itself.
    bool (*equal)(const Payload& left, const Payload& right) = nullptr;
    uint32_t (*hash)(const Payload& payload) = nullptr;
    // Without this, asking for a description fails.
    VxOwnedString (*describe)(const Payload& payload) = nullptr;
};

// The one type of a payload, made on the first call and kept for the rest of the run. Null when memory runs out.
template<typename Payload>
VxTypeInfoRef VxCustomTypeOf(const VxCustomTypeTraits<Payload>& given)
{
    static VxTypeInfoRef type;
    if (type != nullptr)
        return type;

    static const VxCustomTypeTraits<Payload> traits = given;
    static constexpr auto payloadOf = [](VxValueRef value) -> Payload& {
        return *static_cast<Payload*>(VxValueGetCustomBytes(value));
    };
    VxValueCustomCallbacks callbacks;
    callbacks.destroy = [](VxValueRef value) { std::destroy_at(&payloadOf(value)); };
    callbacks.describe = [](VxValueRef value, VxStringRef& description) {
        return traits.describe != nullptr && (description = traits.describe(payloadOf(value)).take()) != nullptr;
    };
    if (traits.equal != nullptr) {
        callbacks.equal = [](VxValueRef left, VxValueRef right) {
            return left == right || traits.equal(payloadOf(left), payloadOf(right));
        };
        callbacks.hash = [](VxValueRef value) { return traits.hash(payloadOf(value)); };
    } else {
        callbacks.flags = kVxCustomTypeSingleton;
    }
    const VxTypeInfoRef base = traits.base != nullptr ? traits.base : kVxNullTypeInfo;
    return VxNamedCustomTypeInfoCreate(VxNameInternLiteral(traits.name), base, &callbacks, type) ? type : nullptr;
}
