// Data values: byte strings. A copy of a mutable one takes over its buffer and leaves it indirect,
// sharing the copy's bytes until its next change. Ranges and indices are clamped. Only mutable data
// may be changed, and the bytes passed to a change may lie inside the value being changed.
#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <span>
#include <string_view>

struct __VxData : VxValueHeader {
    static constexpr uint32_t kIsMutable = 1 << 0;

    uint8_t* bytes; // never null; borrowed from `source` when there is one
    uint32_t length;
    uint32_t capacity;
    VxDataRef source; // the immutable value that an indirect one shares
};

extern VxDataRef kVxEmptyData;

[[nodiscard]] bool VxDataCreateWithBytes(const void* bytes, size_t count, VxDataRef& data);
// On success the value owns the buffer, which must come from the allocators of memory.h.
[[nodiscard]] bool VxDataCreateWithBytesAndRelease(void* bytes, uint32_t count, VxDataRef& data);
[[nodiscard]] bool VxDataCreateWithData(VxDataRef& joined, VxDataRef first, VxDataRef second);
// The string's native characters, with "?" for those that have none.
[[nodiscard]] bool VxDataConvertStringToData(VxStringRef string, VxDataRef& data);
// The value has `length` bytes, which are not set: fill them through VxDataGetMutableBytePtr.
[[nodiscard]] bool VxDataCreateMutable(uint32_t length, VxDataRef& data);

inline uint32_t VxDataGetLength(VxDataRef data)
{
    return data->length;
}

inline bool VxDataIsEmpty(VxDataRef data)
{
    return data->length == 0;
}

inline const uint8_t* VxDataGetBytePtr(VxDataRef data)
{
    return data->bytes;
}

inline std::span<const uint8_t> VxDataGetBytes(VxDataRef data)
{
    return {data->bytes, data->length};
}

inline std::string_view VxDataGetView(VxDataRef data)
{
    return {reinterpret_cast<const char*>(data->bytes), data->length};
}

// The index is not checked.
inline uint8_t VxDataGetByteAtIndex(VxDataRef data, uint32_t index)
{
    return data->bytes[index];
}

inline bool VxDataIsMutable(VxDataRef data)
{
    return (data->flags & __VxData::kIsMutable) != 0;
}

bool VxDataIsEqualTo(VxDataRef left, VxDataRef right);
int VxDataCompareTo(VxDataRef left, VxDataRef right);
bool VxDataContains(VxDataRef data, VxDataRef part);
bool VxDataBeginsWith(VxDataRef data, VxDataRef part);
bool VxDataEndsWith(VxDataRef data, VxDataRef part);
// Offsets count from the start of the range. An empty part is found first at 0, and never last.
[[nodiscard]] bool VxDataFirstIndexOf(VxDataRef data, VxDataRef part, VxRange range, uint32_t& offset);
[[nodiscard]] bool VxDataLastIndexOf(VxDataRef data, VxDataRef part, VxRange range, uint32_t& offset);

[[nodiscard]] bool VxDataCopy(VxDataRef data, VxDataRef& copy);
[[nodiscard]] bool VxDataCopyAndRelease(VxDataRef data, VxDataRef& copy);
[[nodiscard]] bool VxDataMutableCopy(VxDataRef data, VxDataRef& copy);
[[nodiscard]] bool VxDataMutableCopyAndRelease(VxDataRef data, VxDataRef& copy);
[[nodiscard]] bool VxDataCopyRange(VxDataRef data, VxRange range, VxDataRef& copy);
[[nodiscard]] bool VxDataCopyRangeAndRelease(VxDataRef data, VxRange range, VxDataRef& copy);

// The pointer is good until the value is next copied or changed.
[[nodiscard]] bool VxDataGetMutableBytePtr(VxDataRef data, uint8_t*& bytes);
[[nodiscard]] bool VxDataAppend(VxDataRef data, VxDataRef suffix);
[[nodiscard]] bool VxDataAppendBytes(VxDataRef data, const void* bytes, size_t count);
[[nodiscard]] bool VxDataAppendByte(VxDataRef data, uint8_t byte);
[[nodiscard]] bool VxDataPrepend(VxDataRef data, VxDataRef prefix);
[[nodiscard]] bool VxDataPrependBytes(VxDataRef data, const void* bytes, size_t count);
[[nodiscard]] bool VxDataPrependByte(VxDataRef data, uint8_t byte);
[[nodiscard]] bool VxDataInsert(VxDataRef data, uint32_t index, VxDataRef part);
[[nodiscard]] bool VxDataInsertBytes(VxDataRef data, uint32_t index, const void* bytes, size_t count);
[[nodiscard]] bool VxDataRemove(VxDataRef data, VxRange range);
[[nodiscard]] bool VxDataReplace(VxDataRef data, VxRange range, VxDataRef replacement);
[[nodiscard]] bool VxDataReplaceBytes(VxDataRef data, VxRange range, const void* bytes, size_t count);
[[nodiscard]] bool VxDataPad(VxDataRef data, uint8_t byte, uint32_t count);
