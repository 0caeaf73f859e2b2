/*
 * Converts values in place between scripts and typed modules, and hands a module's pending error
 * over to the script's error list. On the way in, ModuleValueMaker resolves the wanted type and
 * picks a rule by its name, or by its being a record or a foreign type; those two call back into
 * convert for their parts. On the way out, toScriptValue turns proper lists and records into
 * arrays and then converts what these hold. The helpers report failure by a false result, which
 * the two entry functions turn into a thrown error.
 */
#include "engine/core/values/module_values.h"

#include "engine/core/machine_stack.h"
#include "engine/core/values/value_context.h"
#include "foundation/foreign.h"
#include "foundation/foundation.h"
#include "foundation/record.h"

namespace VxExecErrors {
constexpr VxExecError ModuleErrorDomain{863};
constexpr VxExecError ModuleErrorMessage{864};
constexpr VxExecError ModuleErrorFile{865};
constexpr VxExecError ModuleErrorLine{866};
} // namespace VxExecErrors

namespace {

using Code = VxValueTypeCode;

// The cast is unchecked, so the caller must know the value's type, from holds or from a conversion
// that has just succeeded.
template<typename Ref>
Ref as(const VxOwnedValue& value)
{
    return static_cast<Ref>(value.get());
}

bool holds(const VxOwnedValue& value, Code code)
{
    return VxValueGetTypeCode(value) == code;
}

// Has `create` make the value that takes this one's place.
template<typename Ref>
bool replace(VxOwnedValue& value, auto create)
{
    // The new value is made apart from the old one, because the lambdas still read the old one
    // through the same reference. If create fails, the value stays as it was.
    VxOwned<Ref> created;
    if (!create(created.out()))
        return false;
    value = std::move(created);
    return true;
}

// The array is copied only if some element changes.
bool convertElements(VxOwnedValue& value, bool (*convert)(VxOwnedValue&))
{
    // Nested arrays come back here through convert, so deep data means a deep stack; nesting that
    // exhausts it fails like a value that cannot be converted.
    if (VxMachineStackExhausted())
        return false;
    VxOwnedArray copy;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(as<VxArrayRef>(value), cursor, key, element);) {
        VxOwnedValue converted = VxRetained(element);
        if (!convert(converted))
            return false;
        if (converted == element)
            continue;
        // The loop walks the original while changes go to the copy. In an array of three whose
        // third element alone is a name, the first two are skipped and the third makes the copy,
        // which already holds the others.
        if ((copy == nullptr && !VxArrayMutableCopy(as<VxArrayRef>(value), copy.out())) ||
            !VxArrayStoreValue(copy, true, key, converted))
            return false;
    }
    return copy == nullptr || replace<VxArrayRef>(value, [&](auto& array) { return VxArrayCopy(copy, array); });
}

// Modules know nothing of names.
bool convertNames(VxOwnedValue& value)
{
    if (holds(value, Code::Name))
        value = VxRetained(VxNameGetString(as<VxNameRef>(value)));
    // Only arrays are searched, so a name inside a proper list or a record stays a name.
    return !holds(value, Code::Array) || convertElements(value, convertNames);
}

// Each of these answers false for a value that cannot be converted.
class ModuleValueMaker {
public:
    explicit ModuleValueMaker(VxValueContext& context) : m_context(context) {}

    bool convert(VxTypeInfoRef type, VxOwnedValue& value) const
    {
        VxResolvedTypeInfo target;
        if (!VxTypeInfoResolve(type, target))
            return false;
        const VxTypeInfoRef name = target.namedType;
        if (name == kVxAnyTypeInfo)
            return convertNames(value);
        if (name == kVxBooleanTypeInfo || name == kVxNumberTypeInfo)
            return toScalar(name, target.isOptional, value);
        if (name == kVxStringTypeInfo)
            return toString(value);
        if (name == kVxDataTypeInfo)
            return holds(value, Code::Data) || toData(value);
        if (name == kVxArrayTypeInfo)
            return toArray(value);
        if (name == kVxProperListTypeInfo)
            return holds(value, Code::ProperList) || (toArray(value) && arrayToList(value));

        // A record or foreign type that has a name is compared and built by that name, an unnamed
        // one by its resolved type. A value of exactly this type passes as it is.
        const VxTypeInfoRef valueType = name != nullptr ? name : target.type;
        if (VxTypeInfoIsRecord(target.type))
            return VxValueGetTypeInfo(value) == valueType || (toArray(value) && arrayToRecord(valueType, value));
        if (VxTypeInfoIsForeign(target.type))
            return VxValueGetTypeInfo(value) == valueType || toForeign(valueType, value);
        return false;
    }

private:
    bool toString(VxOwnedValue& value) const
    {
        VxOwnedString text;
        // An array has a text too, the empty string, so an array given where a string is wanted
        // arrives as an empty string.
        if (VxValueGetTypeCode(value) > Code::Array || !m_context.convertToString(value, text))
            return false;
        value = std::move(text);
        return true;
    }

    bool toScalar(VxTypeInfoRef type, bool isOptional, VxOwnedValue& value) const
    {
        if (VxValueGetTypeInfo(value) == type)
            return true;
        // From here on the value is text, and it stays text if parsing fails: a failed conversion
        // does not bring back what the script passed.
        if (!toString(value))
            return false;
        const auto text = as<VxStringRef>(value);
        // Tested before parsing, so empty text given for an optional number or boolean becomes
        // null. An array ends here too, since its text is empty.
        if (isOptional && VxStringIsEmpty(text)) {
            value = VxRetained(kVxNull);
            return true;
        }
        if (bool truth; type == kVxBooleanTypeInfo)
            return VxTypeConvertStringToBool(text, truth) &&
                   replace<VxBooleanRef>(value, [&](auto& boolean) { return VxBooleanCreateWithBool(truth, boolean); });
        double real;
        return VxTypeConvertStringToReal(text, real, m_context.convertOctals()) &&
               replace<VxNumberRef>(value, [&](auto& number) { return VxNumberCreateWithReal(real, number); });
    }

    bool toData(VxOwnedValue& value) const
    {
        return toString(value) && replace<VxDataRef>(value, [&](auto& data) {
                   return VxDataConvertStringToData(as<VxStringRef>(value), data);
               });
    }

    bool toArray(VxOwnedValue& value) const
    {
        if (holds(value, Code::Array))
            return convertNames(value);
        // The text serves only as a test and is dropped: "abc" gives an array of no elements, not
        // a failure.
        if (!toString(value))
            return false;
        value = VxRetained(kVxEmptyArray);
        return true;
    }

    static bool arrayToList(VxOwnedValue& value)
    {
        const auto array = as<VxArrayRef>(value);
        // The loop below looks up the keys from 1 to the count and does not test for a missing
        // element, so it relies on this check.
        if (!VxArrayIsSequence(array))
            return false;
        std::vector<VxValueRef> elements;
        for (uint32_t index = 1; index <= VxArrayGetCount(array); ++index)
            elements.push_back(VxArrayFindValue(array, false, VxArrayKey(static_cast<int32_t>(index))));
        // The elements are borrowed from the array, which value keeps alive until the list has
        // been made.
        return replace<VxProperListRef>(
            value, [&](auto& list) { return VxProperListCreate(elements.data(), VxArrayGetCount(array), list); });
    }

    bool arrayToRecord(VxTypeInfoRef type, VxOwnedValue& value) const
    {
        const auto array = as<VxArrayRef>(value);
        const uint32_t count = VxRecordTypeInfoGetFieldCount(type);
        VxOwnedRecord fields;
        // The equal count and the lookup of each field by name together demand an exact fit. For a
        // type of two fields, an array of three keys fails here, and one of two keys with one
        // misnamed fails in the loop.
        if (VxMachineStackExhausted() || VxArrayGetCount(array) != count || !VxRecordCreateMutable(type, fields.out()))
            return false;
        for (uint32_t index = 0; index < count; ++index) {
            const VxNameRef name = VxRecordTypeInfoGetFieldName(type, index);
            VxOwnedValue field = VxRetained(VxArrayFindValue(array, false, name));
            if (field == nullptr || !convert(VxRecordTypeInfoGetFieldType(type, index), field) ||
                !VxRecordStoreValue(fields, name, field))
                return false;
        }
        return replace<VxRecordRef>(value, [&](auto& record) { return VxRecordCopy(fields, record); });
    }

    bool toForeign(VxTypeInfoRef type, VxOwnedValue& value) const
    {
        // The value is converted to promotedType by the same rules and then exported. A type whose
        // promotedType is the null type accepts only values that already have that type.
        const VxTypeInfoRef bridge = VxForeignTypeInfoGetDescriptor(type)->promotedType;
        return bridge != kVxNullTypeInfo && convert(bridge, value) &&
               replace<VxForeignValueRef>(value,
                                          [&](auto& foreign) { return VxForeignValueExport(type, value, foreign); });
    }

    VxValueContext& m_context;
};

bool listToArray(VxOwnedValue& value)
{
    VxOwnedArray elements;
    if (!VxArrayCreateMutable(elements.out()))
        return false;
    // The index is raised before each store, so the first element gets key 1. The elements go in
    // as they are; toScriptValue converts them afterwards.
    int32_t index = 0;
    for (const VxValueRef element : VxProperListGetElements(as<VxProperListRef>(value))) {
        if (!VxArrayStoreValueAtIndex(elements, ++index, element))
            return false;
    }
    return replace<VxArrayRef>(value, [&](auto& array) { return VxArrayCopy(elements, array); });
}

// A list or record becomes an array first, and the second call then lands in the Array case. Each
// level of nesting thus passes the stack check in convertElements.
bool toScriptValue(VxOwnedValue& value)
{
    switch (VxValueGetTypeCode(value)) {
    case Code::Array: return convertElements(value, toScriptValue);
    case Code::ProperList: return listToArray(value) && toScriptValue(value);
    case Code::Record:
        return replace<VxArrayRef>(value,
                                   [&](auto& array) { return VxRecordEncodeAsArray(as<VxRecordRef>(value), array); }) &&
               toScriptValue(value);
    default: return VxValueGetTypeCode(value) < Code::Array;
    }
}

} // namespace

bool VxModuleConvertFromScriptValue(VxValueContext& context, VxTypeInfoRef type, VxOwnedValue& value)
{
    return ModuleValueMaker(context).convert(type, value) || VxErrorThrowGeneric(VxSTR("cannot convert value"));
}

bool VxModuleConvertToScriptValue(VxOwnedValue& value)
{
    return toScriptValue(value) || VxErrorThrowGeneric(VxSTR("unrepresentable value"));
}

bool VxModuleRethrowErrorAsScriptError(VxValueContext& context)
{
    VxOwnedError error;
    // With no error pending, the context's status and error list are left alone.
    if (!VxErrorCatch(error.out()))
        return false;
    context.throwError(VxExecErrors::ModuleErrorDomain, VxErrorGetDomain(error));
    context.throwError(VxExecErrors::ModuleErrorMessage, VxErrorGetMessage(error));
    // Level 0 is read only when the error has some depth. The script's list therefore gains two
    // entries or four, all at the context's current position.
    if (VxErrorGetDepth(error) != 0) {
        context.throwError(VxExecErrors::ModuleErrorFile, VxErrorGetTargetAtLevel(error, 0));
        context.throwErrorWithNumber(VxExecErrors::ModuleErrorLine, VxErrorGetRowAtLevel(error, 0));
    }
    return false;
}
