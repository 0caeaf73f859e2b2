// How each C++ type that a property accessor uses becomes a script value (VxPropertyFormat), and how a script value
// becomes one (VxPropertyParse). A parse that fails leaves the error status and answers false.

#pragma once

#include "engine/core/values/type_infos.h"
#include "engine/core/values/value_context.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The value of a property over a range of text, which reads as "mixed" when the parts of the range differ.
template<typename Value>
struct VxMixed {
    Value value{};
    bool mixed = false;
};

// Stands for the type info of a row whose C++ type says everything.
struct VxNoTypeInfo {};

// An absent reference reads as empty.
void VxPropertyFormat(VxValueContext&, bool value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, int32_t value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, uint32_t value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, double value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const char* value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, VxValueRef value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const VxPoint& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const VxRectangle& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const VxColor& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const VxExecValue& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const std::array<int16_t, 2>& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const std::array<int16_t, 4>& value, VxExecValue& result);
void VxPropertyFormat(VxValueContext&, const std::vector<VxPoint>& value, VxExecValue& result);

// Any type that the context converts exec values to.
template<typename Value>
bool VxPropertyParse(VxValueContext& context, VxExecValue& value, Value& result)
{
    return context.convertExecValue(value, result);
}

// The 8-bit and 16-bit integers refuse a number outside their range.
bool VxPropertyParse(VxValueContext&, VxExecValue& value, uint8_t& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, int16_t& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, uint16_t& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, VxExecValue& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, std::array<int16_t, 2>& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, std::array<int16_t, 4>& result);
bool VxPropertyParse(VxValueContext&, VxExecValue& value, std::vector<VxPoint>& result);

// A value that no element has reads as empty.
void VxExecFormatEnum(const VxExecEnumTypeInfo& type, int32_t value, VxExecValue& result);
void VxExecFormatSet(const VxExecSetTypeInfo& type, uint32_t bits, VxExecValue& result);
bool VxExecParseSet(VxValueContext&, const VxExecSetTypeInfo& type, VxExecValue& value, uint32_t& bits);

void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<VxOwnedString>& list, VxExecValue& result);
void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<uint32_t>& list, VxExecValue& result);
void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<double>& list, VxExecValue& result);
bool VxExecParseList(VxValueContext&, const VxExecListTypeInfo&, VxExecValue&, std::vector<VxOwnedString>& list);
bool VxExecParseList(VxValueContext&, const VxExecListTypeInfo&, VxExecValue&, std::vector<uint32_t>& list);
bool VxExecParseList(VxValueContext&, const VxExecListTypeInfo&, VxExecValue&, std::vector<double>& list);

namespace VxPropertyGlue {

template<typename Type, template<typename...> typename Template>
constexpr bool kIsA = false;
template<typename... Arguments, template<typename...> typename Template>
constexpr bool kIsA<Template<Arguments...>, Template> = true;

template<typename Type>
concept ValueReference = std::is_pointer_v<Type> && std::is_class_v<std::remove_pointer_t<Type>>;

template<typename Info, typename Value>
void format(VxValueContext& context, const Info* type, const Value& value, VxExecValue& result)
{
    if constexpr (kIsA<Value, VxMixed>) {
        value.mixed ? VxPropertyFormat(context, "mixed", result) : format(context, type, value.value, result);
    } else if constexpr (kIsA<Value, std::optional>) {
        value ? format(context, type, *value, result) : VxPropertyFormat(context, VxValueRef{}, result);
    } else if constexpr (std::same_as<Info, VxExecEnumTypeInfo>) {
        VxExecFormatEnum(*type, static_cast<int32_t>(value), result);
    } else if constexpr (std::same_as<Info, VxExecSetTypeInfo>) {
        VxExecFormatSet(*type, static_cast<uint32_t>(value), result);
    } else if constexpr (std::same_as<Info, VxExecListTypeInfo>) {
        VxExecFormatList(*type, value, result);
    } else if constexpr (kIsA<Info, VxExecCustomTypeInfo>) {
        VxOwnedString text;
        type->format(context, value, text);
        // Handed over as it stands; none reads as empty, as VxPropertyFormat gives it.
        result.setString(text ? std::move(text) : VxRetained(kVxEmptyString));
    } else if constexpr (kIsA<Value, VxOwned>) {
        VxPropertyFormat(context, VxValueOf(value.get()), result);
    } else if constexpr (ValueReference<Value>) {
        VxPropertyFormat(context, VxValueOf(value), result);
    } else {
        static_assert(!std::is_enum_v<Value>, "The row of an enumeration needs its VxExecEnumTypeInfo");
        VxPropertyFormat(context, value, result);
    }
}

template<typename Info, typename Value>
bool parse(VxValueContext& context, const Info* type, VxExecValue& value, Value& result)
{
    if constexpr (kIsA<Value, std::optional>) {
        return value.isEmpty() || parse(context, type, value, result.emplace());
    } else if constexpr (std::same_as<Info, VxExecEnumTypeInfo>) {
        int32_t number = 0;
        const bool parsed = context.parseEnumValue(value, *type, number);
        result = static_cast<Value>(number);
        return parsed;
    } else if constexpr (std::same_as<Info, VxExecSetTypeInfo>) {
        uint32_t bits = 0;
        const bool parsed = VxExecParseSet(context, *type, value, bits);
        result = static_cast<Value>(bits);
        return parsed;
    } else if constexpr (std::same_as<Info, VxExecListTypeInfo>) {
        return VxExecParseList(context, *type, value, result);
    } else if constexpr (kIsA<Info, VxExecCustomTypeInfo>) {
        // A condition's value is the engine's own text for it, as converting it would give it.
        if (value.kind() == VxExecValueKind::Bool) {
            type->parse(context, value.asBool() ? kVxTrueString : kVxFalseString, result);
            return !context.hasError();
        }
        VxOwnedString text;
        if (VxPropertyParse(context, value, text))
            type->parse(context, text, result);
        return !context.hasError();
    } else {
        return VxPropertyParse(context, value, result);
    }
}

} // namespace VxPropertyGlue
