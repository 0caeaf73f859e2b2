/*
 * Writes values and types as the tagged bytes that the pickle reader takes apart. Each value gets
 * a tag and then its payload; numbers, names, strings and data are written directly, while arrays,
 * lists and types recurse through writeValue and writeType, which share one depth counter. Counts
 * and lengths go out as varints ahead of what they count. The first failure stops the writing and
 * returns false, but bytes already sent to the stream are not taken back.
 */
#include <algorithm>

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

bool writeTag(VxStreamRef stream, VxPickleTag tag)
{
    return VxStreamWriteUInt8(stream, static_cast<uint8_t>(tag));
}

} // namespace

// Writes seven bits per byte, lowest group first, with the high bit set on all but the last. 300
// is 0x12C: the cast keeps 0xAC of 0x1AC, and 300 >> 7 leaves 0x02. Zero skips the loop and still
// takes one byte.
bool VxPickleWriter::write(uint32_t number)
{
    for (; number >= kVxVarintMoreBytes; number >>= kVxVarintBitsPerByte) {
        if (!write(static_cast<uint8_t>(number | kVxVarintMoreBytes)))
            return false;
    }
    return write(static_cast<uint8_t>(number));
}

// The length is checked before the cast, which would otherwise cut it to 32 bits and disagree with
// the bytes that follow.
bool VxPickleWriter::writeBlock(const void* bytes, size_t count)
{
    return count <= UINT32_MAX && write(static_cast<uint32_t>(count)) && VxStreamWrite(m_stream, bytes, count);
}

bool VxPickleWriter::writeString(VxStringRef string)
{
    if (string == nullptr)
        return false;
    // The length written is that of the UTF-8 bytes, not the number of characters.
    const std::string utf8 = VxStringConvertToUTF8(string);
    return writeBlock(utf8.data(), utf8.size());
}

bool VxPickleWriter::writeName(VxNameRef name)
{
    return name != nullptr && writeString(VxNameGetString(name));
}

bool VxPickleWriter::writeValue(VxValueRef value)
{
    // Types branch off before the nesting is counted, because writeType counts its own level.
    // Counting here as well would use up two levels where the reader counts one.
    if (value != nullptr && VxValueGetTypeCode(value) == VxValueTypeCode::TypeInfo)
        return writeType(static_cast<VxTypeInfoRef>(value));
    const VxPickleNesting nesting(m_depth);
    return value != nullptr && !nesting.isTooDeep() && writeValuePayload(value);
}

bool VxPickleWriter::writeValuePayload(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return writeTag(m_stream, VxPickleTag::Null);
    // Booleans are told apart by identity, so any boolean that is not the kVxTrue object is
    // written as false.
    case VxValueTypeCode::Boolean: return writeTag(m_stream, value == kVxTrue ? VxPickleTag::True : VxPickleTag::False);
    case VxValueTypeCode::Number: return writeNumber(static_cast<VxNumberRef>(value));
    case VxValueTypeCode::Name:
        return writeTag(m_stream, VxPickleTag::Name) && writeName(static_cast<VxNameRef>(value));
    case VxValueTypeCode::String:
        return writeTag(m_stream, VxPickleTag::String) && writeString(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Data: {
        const std::span<const uint8_t> bytes = VxDataGetBytes(static_cast<VxDataRef>(value));
        return writeTag(m_stream, VxPickleTag::Data) && writeBlock(bytes.data(), bytes.size());
    }
    case VxValueTypeCode::Array: return writeArray(static_cast<VxArrayRef>(value));
    case VxValueTypeCode::ProperList: return writeProperList(static_cast<VxProperListRef>(value));
    // Kinds without a pickle form, handlers among them, make the write fail before a tag is
    // written.
    default: return false;
    }
}

bool VxPickleWriter::writeNumber(VxNumberRef number)
{
    const bool isReal = VxNumberIsReal(number);
    // A double holds every 32-bit integer exactly, so the integer cases below lose nothing by
    // going through it.
    const double value = VxNumberFetchAsReal(number);
    if (value == 0)
        return writeTag(m_stream, isReal ? VxPickleTag::RealZero : VxPickleTag::IntegerZero);
    if (value == 1)
        return writeTag(m_stream, isReal ? VxPickleTag::RealOne : VxPickleTag::IntegerOne);
    if (value == -1)
        return writeTag(m_stream, isReal ? VxPickleTag::RealMinusOne : VxPickleTag::IntegerMinusOne);
    // Not a number fails the three comparisons above and so arrives here, with its full double as
    // payload. Negative zero equals zero and has already gone out as RealZero.
    if (isReal)
        return writeTag(m_stream, VxPickleTag::Real) && VxStreamWriteDouble(m_stream, value);
    // The magnitude is negated as a double and must fit in 32 unsigned bits. For -2147483648 this
    // gives 2147483648, which an int32_t could not hold.
    return writeTag(m_stream, value > 0 ? VxPickleTag::PositiveInteger : VxPickleTag::NegativeInteger) &&
           write(static_cast<uint32_t>(value > 0 ? value : -value));
}

bool VxPickleWriter::writeArray(VxArrayRef array)
{
    // The count has to equal the number of entries written below, since the reader has no other
    // sign of where the array ends.
    if (!writeTag(m_stream, VxPickleTag::Array) || !write(VxArrayGetCount(array)))
        return false;
    for (const auto [key, value] : VxArrayEntries(array)) {
        if (!writeName(key) || !writeValue(value))
            return false;
    }
    return true;
}

bool VxPickleWriter::writeProperList(VxProperListRef list)
{
    const std::span<const VxValueRef> elements = VxProperListGetElements(list);
    // The traversal stops at the first element that cannot be written.
    return writeTag(m_stream, VxPickleTag::ProperList) && write(VxProperListGetLength(list)) &&
           std::all_of(elements.begin(), elements.end(), [this](VxValueRef element) { return writeValue(element); });
}

bool VxPickleWriter::writeType(VxTypeInfoRef type)
{
    // Each alias target, optional base, parameter and return type passes through here again and
    // adds a level, so a long chain of types fails instead of exhausting the stack.
    const VxPickleNesting nesting(m_depth);
    if (type == nullptr || nesting.isTooDeep())
        return false;

    switch (VxTypeInfoGetKind(type)) {
    case VxTypeInfoKind::Alias:
        return writeTag(m_stream, VxPickleTag::AliasType) && writeName(VxAliasTypeInfoGetName(type)) &&
               writeType(VxAliasTypeInfoGetTarget(type));
    case VxTypeInfoKind::Named:
        return writeTag(m_stream, VxPickleTag::NamedType) && writeName(VxNamedTypeInfoGetName(type));
    case VxTypeInfoKind::Optional:
        return writeTag(m_stream, VxPickleTag::OptionalType) && writeType(VxOptionalTypeInfoGetBaseTypeInfo(type));
    // The tag stands alone: neither the fields nor a name is written.
    case VxTypeInfoKind::Record: return writeTag(m_stream, VxPickleTag::RecordType);
    case VxTypeInfoKind::Handler: return writeHandlerType(type);
    case VxTypeInfoKind::Error: return writeTag(m_stream, VxPickleTag::ErrorType);
    default: return false; // The shared types are named ones, and so are written by name, never by their own tags.
    }
}

bool VxPickleWriter::writeHandlerType(VxTypeInfoRef type)
{
    const uint32_t count = VxHandlerTypeInfoGetParameterCount(type);
    if (!writeTag(m_stream, VxPickleTag::HandlerType) || !write(count))
        return false;
    // Each parameter is its mode byte followed by its type. The return type comes last and without
    // a mode, as readHandlerType expects.
    for (uint32_t index = 0; index < count; ++index) {
        if (!write(static_cast<uint8_t>(VxHandlerTypeInfoGetParameterMode(type, index))) ||
            !writeType(VxHandlerTypeInfoGetParameterType(type, index)))
            return false;
    }
    return writeType(VxHandlerTypeInfoGetReturnType(type));
}
