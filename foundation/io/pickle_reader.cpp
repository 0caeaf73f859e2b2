/*
 * Rebuilds values and types from the tagged bytes of a pickle. A value starts with a tag byte,
 * which stands for a shared constant, announces a payload, or belongs to a type, in which case the
 * type reader takes over. Containers and compound types call back into the general read functions,
 * and a depth counter common to values and types bounds that recursion. Fields must be read in
 * exactly the order in which the writer puts them out. Each step returns false on failure, which
 * ends the whole read.
 */
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/handler.h"
#include "foundation/io/pickle_format.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/pickle.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/type_info.h"

namespace {

// Integer and real tags share one constant, so a real 1 comes back as the same kVxOne as an
// integer 1. Null means that the tag is not a constant and its payload must be read.
VxValueRef constantOf(VxPickleTag tag)
{
    switch (tag) {
    case VxPickleTag::Null: return kVxNull;
    case VxPickleTag::True: return kVxTrue;
    case VxPickleTag::False: return kVxFalse;
    case VxPickleTag::IntegerZero:
    case VxPickleTag::RealZero: return kVxZero;
    case VxPickleTag::IntegerOne:
    case VxPickleTag::RealOne: return kVxOne;
    case VxPickleTag::IntegerMinusOne:
    case VxPickleTag::RealMinusOne: return kVxMinusOne;
    default: return nullptr;
    }
}

// Null here means only that the tag is not a shared type; readTypePayload then tries the compound
// ones.
VxTypeInfoRef sharedTypeOf(VxPickleTag tag)
{
    switch (tag) {
    case VxPickleTag::AnyType: return kVxAnyTypeInfo;
    case VxPickleTag::NullType: return kVxNullTypeInfo;
    case VxPickleTag::BooleanType: return kVxBooleanTypeInfo;
    case VxPickleTag::NumberType: return kVxNumberTypeInfo;
    case VxPickleTag::NameType: return kVxNameTypeInfo;
    case VxPickleTag::StringType: return kVxStringTypeInfo;
    case VxPickleTag::DataType: return kVxDataTypeInfo;
    case VxPickleTag::ArrayType: return kVxArrayTypeInfo;
    case VxPickleTag::ProperListType: return kVxProperListTypeInfo;
    default: return nullptr;
    }
}

// Moves a reference of a specific kind into a general one. The null test matters for record and
// error types, which are read as no type: they fail where a value is wanted.
template<typename Ref>
bool deliver(VxOwned<Ref>& typed, VxOwnedValue& value)
{
    value = std::move(typed);
    return value != nullptr;
}

} // namespace

// Reads seven bits per byte, lowest group first, until a byte lacks the high bit. The bytes 0xAC
// 0x02 give 44 + (2 << 7) = 300. The shift takes the values 0, 7, 14, 21 and 28, so a number that
// goes on after its fifth byte is refused.
bool VxPickleReader::read(uint32_t& number)
{
    number = 0;
    for (unsigned shift = 0; shift < 32; shift += kVxVarintBitsPerByte) {
        uint8_t byte;
        if (!read(byte))
            return false;
        number |= static_cast<uint32_t>(byte & ~kVxVarintMoreBytes) << shift;
        if ((byte & kVxVarintMoreBytes) == 0)
            return true;
    }
    return false;
}

bool VxPickleReader::read(std::vector<uint8_t>& bytes)
{
    uint32_t count;
    return read(count) && VxStreamReadBlock(m_stream, count, bytes);
}

bool VxPickleReader::read(VxOwnedString& string)
{
    std::vector<uint8_t> bytes;
    return read(bytes) && VxStringCreateWithBytes(bytes.data(), bytes.size(), VxStringEncoding::Utf8, string.out());
}

bool VxPickleReader::read(VxOwnedName& name)
{
    VxOwnedString string;
    return read(string) && VxNameCreate(string, name.out());
}

bool VxPickleReader::read(VxOwnedValue& value)
{
    // Counts this level until the function returns. Levels up to 512 pass and the next one fails,
    // before its tag is read.
    const VxPickleNesting nesting(m_depth);
    uint8_t tag;
    return !nesting.isTooDeep() && read(tag) && readValuePayload(tag, value);
}

bool VxPickleReader::readValuePayload(uint8_t tagByte, VxOwnedValue& value)
{
    const auto tag = static_cast<VxPickleTag>(tagByte);
    if (const VxValueRef constant = constantOf(tag)) {
        value = VxRetained(constant);
        return true;
    }

    switch (tag) {
    // The sign is in the tag and the magnitude is an unsigned varint: -300 is NegativeInteger
    // followed by 0xAC 0x02.
    case VxPickleTag::PositiveInteger:
    case VxPickleTag::NegativeInteger: {
        uint32_t magnitude;
        VxOwnedNumber number;
        if (!read(magnitude))
            return false;
        // A magnitude beyond the 32-bit integers is still the number that it says.
        const int64_t integer = tag == VxPickleTag::NegativeInteger ? -int64_t{magnitude} : int64_t{magnitude};
        return VxNumberCreateWithInteger64(integer, number.out()) && deliver(number, value);
    }
    case VxPickleTag::Real: {
        double real;
        VxOwnedNumber number;
        return VxStreamReadDouble(m_stream, real) && VxNumberCreateWithReal(real, number.out()) &&
               deliver(number, value);
    }
    case VxPickleTag::Name: {
        VxOwnedName name;
        return read(name) && deliver(name, value);
    }
    case VxPickleTag::String: {
        VxOwnedString string;
        return read(string) && deliver(string, value);
    }
    case VxPickleTag::Data: {
        std::vector<uint8_t> bytes;
        VxOwnedData data;
        return read(bytes) && VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) && deliver(data, value);
    }
    case VxPickleTag::Array: return readArray(value);
    case VxPickleTag::ProperList: return readProperList(value);
    // Called with the tag already consumed, and without going through read, so that a type used as
    // a value counts as one level of nesting, as it does in the writer. Unknown tags fail there
    // too.
    default: {
        VxOwnedTypeInfo type;
        return readTypePayload(tagByte, type) && deliver(type, value);
    }
    }
}

bool VxPickleReader::readArray(VxOwnedValue& value)
{
    uint32_t count;
    VxOwnedArray array;
    if (!read(count) || !VxArrayCreateMutable(array.out()))
        return false;
    // The count only bounds the loop and nothing is reserved for it, so memory grows with the
    // entries actually read.
    for (; count > 0; --count) {
        VxOwnedName key;
        VxOwnedValue element;
        if (!read(key) || !read(element) || !VxArrayStoreValue(array, true, key, element))
            return false;
    }
    return deliver(array, value);
}

bool VxPickleReader::readProperList(VxOwnedValue& value)
{
    uint32_t count;
    VxOwnedProperList list;
    if (!read(count) || !VxProperListCreateMutable(list.out()))
        return false;
    for (; count > 0; --count) {
        VxOwnedValue element;
        if (!read(element) || !VxProperListPushElementOntoBack(list, element))
            return false;
    }
    return deliver(list, value);
}

bool VxPickleReader::read(VxOwnedTypeInfo& type)
{
    const VxPickleNesting nesting(m_depth);
    uint8_t tag;
    return !nesting.isTooDeep() && read(tag) && readTypePayload(tag, type);
}

// A record's field may be left without a type, but a type cannot be built on a missing one.
bool VxPickleReader::readNestedType(VxOwnedTypeInfo& type)
{
    return read(type) && type != nullptr;
}

// Expects the tag to be consumed already, since both the value reader and the type reader arrive
// here after reading it. Success does not promise a type: record and error tags succeed with null,
// so callers that need one must check.
bool VxPickleReader::readTypePayload(uint8_t tagByte, VxOwnedTypeInfo& type)
{
    const auto tag = static_cast<VxPickleTag>(tagByte);
    if (const VxTypeInfoRef shared = sharedTypeOf(tag)) {
        type = VxRetained(shared);
        return true;
    }

    VxOwnedName name;
    VxOwnedTypeInfo inner;
    switch (tag) {
    case VxPickleTag::AliasType:
        return read(name) && readNestedType(inner) && VxAliasTypeInfoCreate(name, inner, type.out());
    case VxPickleTag::NamedType: return read(name) && VxNamedTypeInfoCreate(name, type.out());
    case VxPickleTag::OptionalType: return readNestedType(inner) && VxOptionalTypeInfoCreate(inner, type.out());
    case VxPickleTag::HandlerType: return readHandlerType(type);
    case VxPickleTag::RecordType:
    case VxPickleTag::ErrorType: type.reset(); return true;
    // Tags of plain values, such as Null or String, also end here when they stand where a type is
    // expected.
    default: return false;
    }
}

bool VxPickleReader::readHandlerType(VxOwnedTypeInfo& type)
{
    uint32_t count;
    if (!read(count))
        return false;

    // Owns the parameter types, while the second vector holds bare references to them. It must
    // therefore live until the handler type has been created.
    std::vector<VxOwnedTypeInfo> parameterTypes;
    std::vector<VxHandlerParameterInfo> parameters;
    while (parameters.size() < count) {
        uint8_t mode;
        // The mode byte is checked against the last enumerator, InOut, before it is cast, so only
        // 0, 1 and 2 become modes.
        if (!read(mode) || mode > static_cast<uint8_t>(VxHandlerParameterMode::InOut) ||
            !readNestedType(parameterTypes.emplace_back()))
            return false;
        parameters.push_back({parameterTypes.back(), static_cast<VxHandlerParameterMode>(mode)});
    }

    // The return type comes after the parameters and is required: one that reads as no type makes
    // the whole handler type fail.
    VxOwnedTypeInfo returnType;
    return readNestedType(returnType) &&
           VxHandlerTypeInfoCreate(parameters.data(), static_cast<int32_t>(count), returnType, type.out());
}
