/*
 * Implements byte strings, immutable or mutable, that share buffers until one of them changes. A
 * value either owns its buffer or is indirect: it then holds another value in `source` and points
 * at that value's bytes. Copying a mutable value that has bytes makes it indirect, so original and
 * copy share one buffer. Edits that may change the length go through openGap, which has
 * prepareToChange regain a private buffer before any byte moves. The shared empty value must exist
 * before other calls can hand it out, so VxDataModuleInitialize comes first.
 */
#include "foundation/data.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

// Null until VxDataModuleInitialize sets it. VxDataCreateWithBytes and VxDataCopy hand out this
// one value for empty results, each time with a new reference.
VxDataRef kVxEmptyData;

namespace {

// Scripts take bytes one at a time; each of these is kept once it has been made.
constinit VxDataRef singleBytes[256];

// The bytes are not set.
bool createWithLength(size_t length, VxDataRef& data)
{
    if (length > UINT32_MAX)
        return VxErrorThrowOutOfMemory();
    void* bytes;
    if (!VxMemoryAllocate(length, bytes))
        return false;
    if (VxDataCreateWithBytesAndRelease(bytes, static_cast<uint32_t>(length), data))
        return true;
    // A failed call has not taken the buffer over, so it is still ours to free.
    VxMemoryDeallocate(bytes);
    return false;
}

// The immutable value with the same bytes, borrowed. A mutable value gives it its buffer and becomes indirect.
VxDataRef snapshotOf(VxDataRef data)
{
    if (!VxDataIsMutable(data))
        return data;
    // The new value takes over the buffer, while `data->bytes` goes on pointing to it. The
    // capacity is passed on as well, because creation sets it to the length, and prepareToChange
    // would otherwise lose the spare room when it takes the buffer back.
    if (data->source == nullptr && VxDataCreateWithBytesAndRelease(data->bytes, data->length, data->source))
        data->source->capacity = data->capacity;
    return data->source;
}

// Gives the value a buffer of its own with room for `needed` bytes.
bool prepareToChange(VxDataRef data, uint32_t needed)
{
    if (data->source != nullptr) {
        // When nobody else holds the source, its buffer is taken back without a copy. The source's
        // pointer must be cleared before the release below, or VxDataDestroy would free the bytes
        // that this value now owns.
        if (VxValueHasOneHolder(data->source)) {
            data->capacity = data->source->capacity;
            data->source->bytes = nullptr;
        } else {
            // `needed` is below the present length when bytes are being removed, yet the old
            // content is copied whole, since openGap still has to move its tail.
            const uint32_t capacity = std::max(needed, data->length);
            uint8_t* bytes = nullptr;
            if (!VxMemoryReallocateArray(bytes, capacity))
                return false;
            std::copy_n(data->bytes, data->length, bytes);
            data->bytes = bytes;
            data->capacity = capacity;
        }
        VxValueReleaseAndClear(data->source);
    }
    if (needed <= data->capacity)
        return true;
    const uint32_t capacity = VxMemoryGrownCapacity(data->capacity, needed);
    if (!VxMemoryReallocateArray(data->bytes, capacity))
        return false;
    data->capacity = capacity;
    return true;
}

// Turns the range into a gap of `count` bytes, which are not set; null on failure.
uint8_t* openGap(VxDataRef data, VxRange range, size_t count)
{
    range = range.clampedTo(data->length);
    uint32_t length;
    // The new length is checked before anything is touched, so a result too long for 32 bits
    // leaves the value as it was.
    if (!VxCheckedAdd(data->length - range.length, count, length)) {
        VxErrorThrowOutOfMemory();
        return nullptr;
    }
    if (!prepareToChange(data, length))
        return nullptr;
    uint8_t* const gap = data->bytes + range.offset;
    // The tail moves while `data->length` is still the old one. With 10 bytes, range {2, 3} and a
    // count of 5, the 5 bytes from offset 5 move to offset 7, and the length becomes 12.
    std::memmove(gap + count, gap + range.length, data->length - range.end());
    data->length = length;
    return gap;
}

bool liesInside(VxDataRef data, const void* bytes)
{
    // std::less orders pointers into unrelated buffers too, for which the built-in comparison
    // promises no result.
    const std::less<const void*> isBefore;
    return !isBefore(bytes, data->bytes) && isBefore(bytes, data->bytes + data->length);
}

std::string_view viewOf(VxDataRef data, VxRange range)
{
    // Clamped first, because substr throws when the offset lies past the end.
    range = range.clampedTo(data->length);
    return VxDataGetView(data).substr(range.offset, range.length);
}

} // namespace

bool VxDataCreateWithBytes(const void* bytes, size_t count, VxDataRef& data)
{
    if (bytes == nullptr || count == 0)
        return VxDataCopy(kVxEmptyData, data);
    if (!createWithLength(count, data))
        return false;
    std::memcpy(data->bytes, bytes, count);
    return true;
}

// Takes ownership of the buffer only on success; after a failure the caller must still free it.
// The capacity starts equal to the length.
bool VxDataCreateWithBytesAndRelease(void* bytes, uint32_t count, VxDataRef& data)
{
    if (bytes == nullptr)
        return VxDataCopy(kVxEmptyData, data);
    if (!VxValueAllocate(VxValueTypeCode::Data, data))
        return false;
    data->bytes = static_cast<uint8_t*>(bytes);
    data->length = data->capacity = count;
    return true;
}

bool VxDataCreateWithData(VxDataRef& joined, VxDataRef first, VxDataRef second)
{
    // Added as size_t, so that two long values cannot wrap around: 3 and 2 billion bytes give 5
    // billion, which createWithLength refuses.
    if (!createWithLength(size_t{first->length} + second->length, joined))
        return false;
    // The inner copy returns the end of what it wrote, which is where the second value's bytes
    // start.
    std::copy_n(second->bytes, second->length, std::copy_n(first->bytes, first->length, joined->bytes));
    return true;
}

bool VxDataConvertStringToData(VxStringRef string, VxDataRef& data)
{
    VxOwnedString native = VxRetained(string);
    if (!VxStringIsNative(string) && !VxStringNativeCopy(string, native.out()))
        return false;
    return VxDataCreateWithBytes(VxStringGetNativeCharPtr(native), VxStringGetLength(native), data);
}

bool VxDataCreateMutable(uint32_t length, VxDataRef& data)
{
    if (!createWithLength(length, data))
        return false;
    data->flags |= __VxData::kIsMutable;
    return true;
}

bool VxDataIsEqualTo(VxDataRef left, VxDataRef right)
{
    return VxDataGetView(left) == VxDataGetView(right);
}

int VxDataCompareTo(VxDataRef left, VxDataRef right)
{
    // Bytes compare as unsigned, so 0x80 comes after 0x7F, and a value that is a prefix of a
    // longer one comes before it.
    return VxDataGetView(left).compare(VxDataGetView(right));
}

bool VxDataContains(VxDataRef data, VxDataRef part)
{
    uint32_t offset;
    return VxDataFirstIndexOf(data, part, kVxWholeRange, offset);
}

bool VxDataBeginsWith(VxDataRef data, VxDataRef part)
{
    return VxDataGetView(data).starts_with(VxDataGetView(part));
}

bool VxDataEndsWith(VxDataRef data, VxDataRef part)
{
    return VxDataGetView(data).ends_with(VxDataGetView(part));
}

bool VxDataFirstIndexOf(VxDataRef data, VxDataRef part, VxRange range, uint32_t& offset)
{
    const std::string_view bytes = viewOf(data, range);
    const auto* found = static_cast<const char*>(memmem(bytes.data(), bytes.size(), part->bytes, part->length));
    // The offset counts from the start of the range, not of the data: in a range from 4, a match
    // at byte 6 gives 2.
    offset = found != nullptr ? static_cast<uint32_t>(found - bytes.data()) : 0;
    return found != nullptr;
}

bool VxDataLastIndexOf(VxDataRef data, VxDataRef part, VxRange range, uint32_t& offset)
{
    const size_t found = viewOf(data, range).rfind(VxDataGetView(part));
    // An empty part counts as not found, although rfind would report the end of the range. The
    // offset is then left unset.
    if (VxDataIsEmpty(part) || found == std::string_view::npos)
        return false;
    offset = static_cast<uint32_t>(found);
    return true;
}

bool VxDataCopy(VxDataRef data, VxDataRef& copy)
{
    // An empty mutable value keeps its own buffer, and its spare room, instead of becoming
    // indirect.
    const VxDataRef snapshot = VxDataIsMutable(data) && VxDataIsEmpty(data) ? kVxEmptyData : snapshotOf(data);
    if (snapshot == nullptr)
        return false;
    copy = VxValueRetain(snapshot);
    return true;
}

bool VxDataCopyAndRelease(VxDataRef data, VxDataRef& copy)
{
    // A sole holder with its own buffer can just be made immutable in place. An indirect value
    // goes the longer way, which hands out its source.
    if (!VxValueHasOneHolder(data) || data->source != nullptr)
        return VxValueReleaseIfCopied(VxDataCopy(data, copy), data);
    data->flags &= ~__VxData::kIsMutable;
    copy = data;
    return true;
}

bool VxDataMutableCopy(VxDataRef data, VxDataRef& copy)
{
    const VxDataRef snapshot = snapshotOf(data);
    if (snapshot == nullptr || !VxDataCreateWithBytesAndRelease(snapshot->bytes, snapshot->length, copy))
        return false;
    // The copy starts out indirect on the same bytes, and the reference to the snapshot keeps them
    // alive. Neither side copies them until prepareToChange runs.
    copy->flags |= __VxData::kIsMutable;
    copy->source = VxValueRetain(snapshot);
    return true;
}

bool VxDataMutableCopyAndRelease(VxDataRef data, VxDataRef& copy)
{
    if (!VxValueHasOneHolder(data))
        return VxValueReleaseIfCopied(VxDataMutableCopy(data, copy), data);
    data->flags |= __VxData::kIsMutable;
    copy = data;
    return true;
}

bool VxDataCopyRange(VxDataRef data, VxRange range, VxDataRef& copy)
{
    const std::string_view bytes = viewOf(data, range);
    if (bytes.size() != 1)
        return VxDataCreateWithBytes(bytes.data(), bytes.size(), copy);
    // The cast matters where char is signed, as byte 0xFF would otherwise index at -1. The table
    // keeps its own reference, so a cached value outlives the copies given out.
    VxDataRef& shared = singleBytes[static_cast<uint8_t>(bytes[0])];
    return (shared != nullptr || VxDataCreateWithBytes(bytes.data(), 1, shared)) && VxDataCopy(shared, copy);
}

bool VxDataCopyRangeAndRelease(VxDataRef data, VxRange range, VxDataRef& copy)
{
    return VxValueReleaseIfCopied(VxDataCopyRange(data, range, copy), data);
}

// Ask for the pointer again after each copy or edit: a copy shares the buffer, so writes through
// an old pointer would show in it, and an edit may move the bytes.
bool VxDataGetMutableBytePtr(VxDataRef data, uint8_t*& bytes)
{
    if (!prepareToChange(data, data->length))
        return false;
    bytes = data->bytes;
    return true;
}

bool VxDataAppend(VxDataRef data, VxDataRef suffix)
{
    return VxDataInsert(data, data->length, suffix);
}

bool VxDataAppendBytes(VxDataRef data, const void* bytes, size_t count)
{
    return VxDataInsertBytes(data, data->length, bytes, count);
}

bool VxDataAppendByte(VxDataRef data, uint8_t byte)
{
    return VxDataPad(data, byte, 1);
}

bool VxDataPrepend(VxDataRef data, VxDataRef prefix)
{
    return VxDataInsert(data, 0, prefix);
}

bool VxDataPrependBytes(VxDataRef data, const void* bytes, size_t count)
{
    return VxDataInsertBytes(data, 0, bytes, count);
}

bool VxDataPrependByte(VxDataRef data, uint8_t byte)
{
    return VxDataPrependBytes(data, &byte, 1);
}

bool VxDataInsert(VxDataRef data, uint32_t index, VxDataRef part)
{
    return VxDataReplace(data, {index, 0}, part);
}

bool VxDataInsertBytes(VxDataRef data, uint32_t index, const void* bytes, size_t count)
{
    return VxDataReplaceBytes(data, {index, 0}, bytes, count);
}

bool VxDataRemove(VxDataRef data, VxRange range)
{
    return openGap(data, range, 0) != nullptr;
}

bool VxDataReplace(VxDataRef data, VxRange range, VxDataRef replacement)
{
    return VxDataReplaceBytes(data, range, replacement->bytes, replacement->length);
}

bool VxDataReplaceBytes(VxDataRef data, VxRange range, const void* bytes, size_t count)
{
    // Opening the gap may move or free the very bytes to be inserted, as when a value is appended
    // to itself, so they are copied apart first. The second pass then finds them outside this
    // buffer.
    if (liesInside(data, bytes)) {
        VxOwnedData apart;
        return VxDataCreateWithBytes(bytes, count, apart.out()) && VxDataReplace(data, range, apart);
    }
    uint8_t* const gap = openGap(data, range, count);
    if (gap == nullptr)
        return false;
    std::copy_n(static_cast<const uint8_t*>(bytes), count, gap);
    return true;
}

bool VxDataPad(VxDataRef data, uint8_t byte, uint32_t count)
{
    uint8_t* const gap = openGap(data, {data->length, 0}, count);
    if (gap == nullptr)
        return false;
    std::fill_n(gap, count, byte);
    return true;
}

void VxDataDestroy(VxDataRef data)
{
    // An indirect value does not own the bytes it points to; they go with the last reference to
    // the source.
    if (data->source != nullptr)
        VxValueRelease(data->source);
    else
        VxMemoryDeallocate(data->bytes);
}

bool VxDataModuleInitialize()
{
    return createWithLength(0, kVxEmptyData);
}

void VxDataModuleFinalize()
{
    // Drops the table's references and leaves null entries, which VxDataCopyRange would fill anew.
    for (VxDataRef& data : singleBytes)
        VxValueReleaseAndClear(data);
    VxValueReleaseAndClear(kVxEmptyData);
}
