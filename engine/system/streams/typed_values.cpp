// Values that describe themselves: a tag byte, then whatever that kind needs.

#include "engine/system/streams/stream_io.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

// These numbers are the bytes put in front of each value, and VxIoReadTypedValue switches on them,
// so a changed number makes existing streams read as another kind. Null, the two booleans and the
// empty kinds are complete in their tag; the rest are followed by a number, text, or a count and
// contents.
enum class VxTypedValueTag : uint8_t {
    Null = 0,
    False = 1,
    True = 2,
    Integer = 3,
    Real = 4,
    EmptyName = 5,
    Name = 6,
    EmptyString = 7,
    String = 8,
    EmptyData = 9,
    Data = 10,
    EmptyArray = 11,
    Sequence = 12,
    Array = 13,
    EmptyList = 14,
    List = 15,
};
using Tag = VxTypedValueTag;

// Shared by VxIoWriteTypedValue and VxIoReadTypedValue, which each hand it to a nesting guard on
// entry. Arrays and lists call back into those two for their elements, so the guard is met once
// for every level of nesting.
uint32_t depth = 0;

// Writing

VxIOStatus writeTag(VxFileHandle& file, Tag tag)
{
    return VxIoWriteUInt8(file, static_cast<uint8_t>(tag));
}

// A zero count is never written, since the empty tag already says it. A list of three elements
// starts with 15 and the count 3; an empty one is the single byte 14.
VxIOStatus writeTagAndCount(VxFileHandle& file, Tag emptyTag, Tag tag, uint32_t count)
{
    return count == 0 ? writeTag(file, emptyTag) : VxIoWriteIntegers(file, static_cast<uint8_t>(tag), count);
}

VxIOStatus writeNumber(VxFileHandle& file, VxNumberRef number)
{
    // An integer must go out as four bytes and a real as a double, because readNumber picks the
    // width from the tag alone.
    if (VxNumberIsInteger(number))
        return VxIoWriteIntegers(file, static_cast<uint8_t>(Tag::Integer), VxNumberFetchAsInteger(number));
    VX_IO_TRY(writeTag(file, Tag::Real));
    return VxIoWriteDouble(file, VxNumberFetchAsReal(number));
}

// Serves names and strings alike, which differ only in their tags. The `true` given to the text
// writer has its counterpart in the `true` that VxIoReadTypedValue passes to the text readers;
// change them together.
VxIOStatus writeText(VxFileHandle& file, Tag emptyTag, Tag tag, VxStringRef text)
{
    if (VxStringIsEmpty(text))
        return writeTag(file, emptyTag);
    VX_IO_TRY(writeTag(file, tag));
    return VxIoWriteStringValue(file, text, true);
}

VxIOStatus writeData(VxFileHandle& file, VxDataRef data)
{
    VX_IO_TRY(writeTagAndCount(file, Tag::EmptyData, Tag::Data, VxDataGetLength(data)));
    return VxIoWrite(file, VxDataGetBytePtr(data), VxDataGetLength(data));
}

VxIOStatus writeArray(VxFileHandle& file, VxArrayRef array)
{
    const uint32_t count = VxArrayGetCount(array);
    // A sequence leaves its keys out and lets position stand for them: two elements are written as
    // 12, 2, then the two values. Any other array writes a key before each value.
    const bool isSequence = VxArrayIsSequence(array);
    VX_IO_TRY(writeTagAndCount(file, Tag::EmptyArray, isSequence ? Tag::Sequence : Tag::Array, count));
    if (isSequence) {
        // Sequence keys start at 1, and readArray counts from 1 as well to give each element its
        // key back.
        for (uint32_t index = 1; index <= count; ++index)
            VX_IO_TRY(
                VxIoWriteTypedValue(file, VxArrayFindValue(array, true, VxArrayKey(static_cast<int32_t>(index)))));
        return VxIOStatus::Normal;
    }
    // Sorting makes the bytes depend on the keys, not on the order in which the array happens to
    // yield them.
    for (const auto& [key, value] : VxIoOrderElements(array)) {
        VX_IO_TRY(VxIoWriteNameValue(file, key, true));
        VX_IO_TRY(VxIoWriteTypedValue(file, value));
    }
    return VxIOStatus::Normal;
}

VxIOStatus writeList(VxFileHandle& file, VxProperListRef list)
{
    VX_IO_TRY(writeTagAndCount(file, Tag::EmptyList, Tag::List, VxProperListGetLength(list)));
    for (const VxValueRef element : VxProperListGetElements(list))
        VX_IO_TRY(VxIoWriteTypedValue(file, element));
    return VxIOStatus::Normal;
}

// Shorter keys first, which keeps numbers in order.
bool comesBefore(VxNameRef left, VxNameRef right)
{
    // "9" comes before "10" because one unit is fewer than two; comparing the text alone would put
    // "10" first.
    const uint32_t length = VxStringGetLength(VxNameGetString(left));
    if (const uint32_t other = VxStringGetLength(VxNameGetString(right)); length != other)
        return length < other;
    const VxTextView first = VxStringGetView(VxNameGetString(left));
    const VxTextView second = VxStringGetView(VxNameGetString(right));
    for (uint32_t index = 0; index < length; ++index) {
        if (first[index] != second[index])
            return first[index] < second[index];
    }
    // Equal keys must answer false, as sorting needs a strict order.
    return false;
}

// Reading

VxIOStatus readNumber(VxFileHandle& file, VxOwnedNumber& number, Tag tag)
{
    if (tag == Tag::Integer) {
        int32_t integer;
        VX_IO_TRY(VxIoReadInt32(file, integer));
        return VxIOStatusOf(VxNumberCreateWithInteger(integer, number.out()));
    }
    double real;
    VX_IO_TRY(VxIoReadDouble(file, real));
    return VxIOStatusOf(VxNumberCreateWithReal(real, number.out()));
}

VxIOStatus readData(VxFileHandle& file, VxOwnedData& data)
{
    uint32_t length;
    VX_IO_TRY(VxIoReadUInt32(file, length));
    return VxIoReadData(file, length, data);
}

VxIOStatus readArray(VxFileHandle& file, VxOwnedArray& array, Tag tag)
{
    uint32_t count;
    VxOwnedArray building;
    VX_IO_TRY(VxIoReadUInt32(file, count));
    // Sequence positions become int32_t keys, so a larger count is refused before anything is
    // created. Elements gather in `building`, and `array` is set only by the final copy, so a read
    // that fails halfway leaves it alone.
    VX_IO_TRY(VxIOStatusOf(count <= INT32_MAX && VxArrayCreateMutable(building.out())));
    for (uint32_t index = 1; index <= count; ++index) {
        VxOwnedName name;
        VxOwnedValue element;
        if (tag == Tag::Array)
            VX_IO_TRY(VxIoReadNameValue(file, name, true));
        VX_IO_TRY(VxIoReadTypedValue(file, element));
        // For a sequence no name is read, `name` stays null and the position becomes the key: the
        // first element gets 1, the second 2.
        const VxArrayKey key = name ? VxArrayKey(name) : VxArrayKey(static_cast<int32_t>(index));
        VX_IO_TRY(VxIOStatusOf(VxArrayStoreValue(building, true, key, element)));
    }
    return VxIOStatusOf(VxArrayCopy(building, array.out()));
}

VxIOStatus readList(VxFileHandle& file, VxOwnedProperList& list)
{
    uint32_t count;
    VxOwnedProperList building;
    VX_IO_TRY(VxIoReadUInt32(file, count));
    VX_IO_TRY(VxIOStatusOf(VxProperListCreateMutable(building.out())));
    // The count only says how many elements follow. No key is made from it, so it needs no upper
    // limit like the one in readArray.
    for (; count > 0; --count) {
        VxOwnedValue element;
        VX_IO_TRY(VxIoReadTypedValue(file, element));
        VX_IO_TRY(VxIOStatusOf(VxProperListPushElementOntoBack(building, element)));
    }
    return VxIOStatusOf(VxProperListCopy(building, list.out()));
}

// Reads into a holder of the exact type and moves it into `value` only on success, so a failed
// read leaves `value` as it was. The trailing arguments let readers with different parameters
// share this path: readData takes none, readArray takes the tag.
template<typename Owned, typename Reader, typename... Arguments>
VxIOStatus readAs(VxFileHandle& file, VxOwnedValue& value, Reader read, Arguments... arguments)
{
    Owned typed;
    VX_IO_TRY(read(file, typed, arguments...));
    value = std::move(typed);
    return VxIOStatus::Normal;
}

VxIOStatus give(VxValueRef constant, VxOwnedValue& value)
{
    // The constants are shared, so the new owner takes a reference of its own to give up later.
    value = VxRetained(constant);
    return VxIOStatus::Normal;
}

} // namespace

// The pairs hold plain references and retain nothing, so use them only while the array lives and
// stays unchanged.
std::vector<std::pair<VxNameRef, VxValueRef>> VxIoOrderElements(VxArrayRef array)
{
    std::vector<std::pair<VxNameRef, VxValueRef>> elements;
    elements.reserve(VxArrayGetCount(array));
    for (const auto [key, value] : VxArrayEntries(array))
        elements.emplace_back(key, value);
    std::ranges::sort(elements, comesBefore, &std::pair<VxNameRef, VxValueRef>::first);
    return elements;
}

VxIOStatus VxIoWriteTypedValue(VxFileHandle& file, VxValueRef value)
{
    // Must come before any work, since writeArray and writeList re-enter here for every element.
    // When an inner value is refused, the tags and counts of the values around it have already
    // been written.
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;

    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return writeTag(file, Tag::Null);
    // Booleans are told apart by identity with the shared false constant, not by looking inside
    // the value.
    case VxValueTypeCode::Boolean: return writeTag(file, value == kVxFalse ? Tag::False : Tag::True);
    case VxValueTypeCode::Number: return writeNumber(file, static_cast<VxNumberRef>(value));
    case VxValueTypeCode::Name:
        return writeText(file, Tag::EmptyName, Tag::Name, VxNameGetString(static_cast<VxNameRef>(value)));
    case VxValueTypeCode::String:
        return writeText(file, Tag::EmptyString, Tag::String, static_cast<VxStringRef>(value));
    case VxValueTypeCode::Data: return writeData(file, static_cast<VxDataRef>(value));
    case VxValueTypeCode::Array: return writeArray(file, static_cast<VxArrayRef>(value));
    case VxValueTypeCode::ProperList: return writeList(file, static_cast<VxProperListRef>(value));
    // A kind without a tag fails before any byte of its own is written.
    default: return VxIOStatus::Error;
    }
}

VxIOStatus VxIoReadTypedValue(VxFileHandle& file, VxOwnedValue& value)
{
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;

    // Spelled out because readAs calls the readers through a function pointer, where default
    // arguments do not apply. readArray calls the name reader directly and can leave it out.
    constexpr uint8_t kUnusedWidth = 2;
    Tag tag;
    VX_IO_TRY(VxIoRead(file, &tag, sizeof tag));
    switch (tag) {
    case Tag::Null: return give(kVxNull, value);
    case Tag::False: return give(kVxFalse, value);
    case Tag::True: return give(kVxTrue, value);
    case Tag::EmptyName: return give(kVxEmptyName, value);
    case Tag::EmptyString: return give(kVxEmptyString, value);
    case Tag::EmptyData: return give(kVxEmptyData, value);
    case Tag::EmptyArray: return give(kVxEmptyArray, value);
    case Tag::EmptyList: return give(kVxEmptyProperList, value);
    case Tag::Integer:
    case Tag::Real: return readAs<VxOwnedNumber>(file, value, readNumber, tag);
    case Tag::Name: return readAs<VxOwnedName>(file, value, VxIoReadNameValue, true, kUnusedWidth);
    case Tag::String: return readAs<VxOwnedString>(file, value, VxIoReadStringValue, true, kUnusedWidth);
    case Tag::Data: return readAs<VxOwnedData>(file, value, readData);
    case Tag::Sequence:
    case Tag::Array: return readAs<VxOwnedArray>(file, value, readArray, tag);
    case Tag::List: return readAs<VxOwnedProperList>(file, value, readList);
    }
    // Reached when the byte read is above 15 and so matches no tag. The enum's underlying type is
    // uint8_t, so `tag` can hold such a byte.
    return VxIOStatus::Error;
}
