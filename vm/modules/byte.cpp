// com.norvane.byte: the bytes of data.

#include "foundation/system/system.h"
#include "vm/modules/units.h"

using Bytes = VxModuleUnits<VxDataRef>;

VX_EXPORT void VxByteEvalNumberOfBytesIn(VxDataRef target, uint32_t& count)
{
    count = Bytes::count(target);
}

// The iterator slot is owned by the caller and carries the position from one call to the next; the
// result says whether iterand holds another byte.
VX_EXPORT bool VxByteRepeatForEachByte(void*& iterator, VxDataRef& iterand, VxDataRef container)
{
    return Bytes::next(iterator, iterand, container);
}

// Fetching, storing and deleting

VX_EXPORT void VxByteFetchByteRangeOf(int32_t start, int32_t finish, VxDataRef target, VxDataRef& value)
{
    // Both ends are included and count from 1, or from -1 at the end: 2 to 4 names three bytes.
    Bytes::fetch(start, finish, target, value);
}

// The value takes the place of the whole range and need not be as long as it, so the target can
// grow or shrink.
VX_EXPORT void VxByteStoreByteRangeOf(VxDataRef value, int32_t start, int32_t finish, VxDataRef& target)
{
    Bytes::store(value, start, finish, target);
}

VX_EXPORT void VxByteExecDeleteByteRangeOf(int32_t start, int32_t finish, VxDataRef& target)
{
    // Deleting is storing nothing over the range, which keeps the index rules of deletion and
    // storing the same.
    Bytes::store(kVxEmptyData, start, finish, target);
}

VX_EXPORT void VxByteFetchByteOf(int32_t index, VxDataRef target, VxDataRef& value)
{
    // A single byte is a range that starts and ends at the same index.
    Bytes::fetch(index, index, target, value);
}

VX_EXPORT void VxByteStoreByteOf(VxDataRef value, int32_t index, VxDataRef& target)
{
    Bytes::store(value, index, index, target);
}

VX_EXPORT void VxByteExecDeleteByteOf(int32_t index, VxDataRef& target)
{
    Bytes::store(kVxEmptyData, index, index, target);
}

VX_EXPORT void VxByteFetchFirstByteOf(VxDataRef target, VxDataRef& value)
{
    Bytes::fetch(1, 1, target, value);
}

VX_EXPORT void VxByteStoreFirstByteOf(VxDataRef value, VxDataRef& target)
{
    Bytes::store(value, 1, 1, target);
}

VX_EXPORT void VxByteExecDeleteFirstByteOf(VxDataRef& target)
{
    Bytes::store(kVxEmptyData, 1, 1, target);
}

VX_EXPORT void VxByteFetchLastByteOf(VxDataRef target, VxDataRef& value)
{
    // -1 names the last byte, so the length need not be looked up first.
    Bytes::fetch(-1, -1, target, value);
}

VX_EXPORT void VxByteStoreLastByteOf(VxDataRef value, VxDataRef& target)
{
    Bytes::store(value, -1, -1, target);
}

VX_EXPORT void VxByteExecDeleteLastByteOf(VxDataRef& target)
{
    Bytes::store(kVxEmptyData, -1, -1, target);
}

// Searching

VX_EXPORT void VxByteEvalOffsetOfBytesInRange(bool isLast, VxDataRef needle, VxDataRef target, uint32_t start,
                                              uint32_t length, uint32_t& offset)
{
    // The range is a zero-based start and a length, but the result counts from 1 at the start of
    // the target, wherever the search began; 0 means no match.
    offset = Bytes::find(isLast, needle, target, {start, length});
}

VX_EXPORT void VxByteEvalOffsetOfBytes(bool isLast, VxDataRef needle, VxDataRef target, uint32_t& offset)
{
    // UINT32_MAX as the length stands for "to the end", which saves counting the target.
    VxByteEvalOffsetOfBytesInRange(isLast, needle, target, 0, UINT32_MAX, offset);
}

VX_EXPORT void VxByteEvalOffsetOfBytesAfter(bool isLast, VxDataRef needle, int32_t index, VxDataRef target,
                                            uint32_t& offset)
{
    // The resolved start is the number of bytes to skip. In "abcabc", a search for "b" after 2
    // skips two bytes and gives 5. When the index is refused, an error is thrown and offset is not
    // written.
    if (uint32_t start; VxModuleResolveAfter(Bytes::count(target), index, start))
        VxByteEvalOffsetOfBytesInRange(isLast, needle, target, start, UINT32_MAX, offset);
}

// The first match before a position is the one nearest to it.
VX_EXPORT void VxByteEvalOffsetOfBytesBefore(bool isLast, VxDataRef needle, int32_t index, VxDataRef target,
                                             uint32_t& offset)
{
    // An index of 0 bypasses the resolver, leaving end at its initial value, so the whole target
    // is searched. Otherwise end is the number of bytes in front of the index. In "abcabc" before
    // 6 it is 5: asking for the first "b" searches backwards and gives 5, asking for the last
    // gives 2.
    if (uint32_t end = UINT32_MAX; index == 0 || VxModuleResolveBefore(Bytes::count(target), index, end))
        VxByteEvalOffsetOfBytesInRange(!isLast, needle, target, 0, end, offset);
}

// Despite their names, the first operand is the one that is searched.
VX_EXPORT void VxByteEvalContainsBytes(VxDataRef whole, VxDataRef part, bool& value)
{
    value = VxDataContains(whole, part);
}

VX_EXPORT void VxByteEvalBeginsWithBytes(VxDataRef whole, VxDataRef part, bool& value)
{
    value = VxDataBeginsWith(whole, part);
}

VX_EXPORT void VxByteEvalEndsWithBytes(VxDataRef whole, VxDataRef part, bool& value)
{
    value = VxDataEndsWith(whole, part);
}

// Here the needle does come first and the searched data second, the reverse of the three tests
// above.
VX_EXPORT void VxByteEvalIsAmongTheBytesOf(VxDataRef needle, VxDataRef target, bool& value)
{
    // An empty or longer needle is an error, not a false answer, and value is then left as it was.
    if (Bytes::count(needle) == 1)
        value = VxDataContains(target, needle);
    else
        VxErrorThrowGeneric(VxSTR("needle must be a single byte"));
}

// Codes

VX_EXPORT void VxDataExecRandomBytes(uint32_t count, VxDataRef& value)
{
    VxModuleFinish(VxSRandomData(count, value));
}

VX_EXPORT void VxByteEvalByteWithCode(uint32_t code, VxDataRef& value)
{
    // Narrowing keeps the low eight bits, so comparing with the original finds codes that do not
    // fit: 255 stays 255, while 256 becomes 0 and is refused.
    const auto byte = static_cast<uint8_t>(code);
    VxModuleFinish(byte == code ? VxDataCreateWithBytes(&byte, 1, value)
                                : VxErrorThrowGeneric(VxSTR("overflow in byte operation")));
}

// The inverse of making a byte from a code. Empty data has no first byte to read, so the length is
// checked before the access.
VX_EXPORT void VxByteEvalCodeOfByte(VxDataRef target, uint32_t& code)
{
    if (Bytes::count(target) == 1)
        code = VxDataGetByteAtIndex(target, 0);
    else
        VxErrorThrowGeneric(VxSTR("not a single byte"));
}

namespace {

// A row holds the function, labels for its parameters by position, and in some rows the names of
// syntax it serves, separated by spaces. "inout" marks a parameter that is both read and written.
// The InRange function has no row, as it serves the three offset searches. VX_ABSENT is given a
// signature of its own, where VX_FOREIGN is given a function.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxByteEvalNumberOfBytesIn, "Target, Count", "CountBytesOf"),
    VX_FOREIGN(VxByteRepeatForEachByte, "inout optional Iterator, Iterand, Container", "RepeatForEachByte"),
    VX_FOREIGN(VxByteFetchByteRangeOf, "Start, Finish, Target, Value", "RangeByteOf"),
    VX_FOREIGN(VxByteStoreByteRangeOf, "Value, Start, Finish, inout Target"),
    VX_FOREIGN(VxByteExecDeleteByteRangeOf, "Start, Finish, inout Target", "DeleteRangeByteOf"),
    VX_FOREIGN(VxByteFetchByteOf, "Index, Target, Value", "SingletonByteOf"),
    VX_FOREIGN(VxByteStoreByteOf, "Value, Index, inout Target"),
    VX_FOREIGN(VxByteExecDeleteByteOf, "Index, inout Target", "DeleteSingletonByteOf"),
    VX_FOREIGN(VxByteFetchFirstByteOf, "Target, Value", "FirstByteOf"),
    VX_FOREIGN(VxByteStoreFirstByteOf, "Value, inout Target"),
    VX_FOREIGN(VxByteExecDeleteFirstByteOf, "inout Target", "DeleteFirstByteOf"),
    VX_FOREIGN(VxByteFetchLastByteOf, "Target, Value", "LastByteOf"),
    VX_FOREIGN(VxByteStoreLastByteOf, "Value, inout Target"),
    VX_FOREIGN(VxByteExecDeleteLastByteOf, "inout Target", "DeleteLastByteOf"),
    VX_FOREIGN(VxByteEvalOffsetOfBytes, "IsLast, Needle, Target, Offset", "ByteOffset ByteIndex"),
    VX_FOREIGN(VxByteEvalOffsetOfBytesAfter, "IsLast, Needle, Before, Target, Offset",
               "ByteOffsetAfter ByteIndexAfter"),
    VX_FOREIGN(VxByteEvalOffsetOfBytesBefore, "IsLast, Needle, Before, Target, Offset",
               "ByteOffsetBefore ByteIndexBefore"),
    VX_FOREIGN(VxByteEvalContainsBytes, "Needle, Target, Value", "ContainsBytes"),
    VX_FOREIGN(VxByteEvalBeginsWithBytes, "Needle, Target, Value", "BeginsWithBytes"),
    VX_FOREIGN(VxByteEvalEndsWithBytes, "Needle, Target, Value", "EndsWithBytes"),
    VX_FOREIGN(VxByteEvalIsAmongTheBytesOf, "Needle, Target, Value"),
    VX_FOREIGN(VxDataExecRandomBytes, "Count, Value", "RandomBytes"),
    VX_FOREIGN(VxByteEvalByteWithCode, "Count, Value", "ByteWithCode"),
    VX_FOREIGN(VxByteEvalCodeOfByte, "Target, Count", "CodeOfByte"),
    VX_ABSENT(VxByteEvalIsInBytes, void(VxDataRef, VxDataRef, bool&), "Needle, Target, Value", "ByteIsInData"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Byte, .functions = kFunctions});

} // namespace
