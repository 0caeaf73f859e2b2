// Streams: values that carry a table of byte operations and the state of one implementation.
//
// A read or write either moves all its bytes or fails. Numbers travel big-endian. Counts found in a stream are never
// trusted: storage grows only as the bytes really arrive.

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/value.h"

struct __VxStream : VxValueHeader {};

// Only destroy is required; a stream cannot do what is absent.
struct VxStreamCallbacks {
    void (*destroy)(VxStreamRef) = nullptr;
    bool (*isFinished)(VxStreamRef, bool& finished) = nullptr;
    bool (*getAvailableForRead)(VxStreamRef, size_t& count) = nullptr;
    bool (*read)(VxStreamRef, void* buffer, size_t count) = nullptr;
    bool (*getAvailableForWrite)(VxStreamRef, size_t& count) = nullptr;
    bool (*write)(VxStreamRef, const void* bytes, size_t count) = nullptr;
    bool (*skip)(VxStreamRef, size_t count) = nullptr;
    bool (*mark)(VxStreamRef, size_t limit) = nullptr;
    bool (*reset)(VxStreamRef) = nullptr;
    bool (*tell)(VxStreamRef, uint64_t& position) = nullptr;
    bool (*seek)(VxStreamRef, int64_t position) = nullptr;
};

extern VxTypeInfoRef kVxStreamTypeInfo;
VX_EXPORT VxTypeInfoRef VxStreamTypeInfo();

[[nodiscard]] bool VxStreamsInitialize();
void VxStreamsFinalize();

// The callbacks must outlive the stream. The state starts zeroed.
[[nodiscard]] bool VxStreamCreate(const VxStreamCallbacks& callbacks, size_t stateSize, VxStreamRef& stream);
const VxStreamCallbacks& VxStreamGetCallbacks(VxStreamRef stream);
void* VxStreamGetState(VxStreamRef stream);

// The bytes must outlive the stream.
[[nodiscard]] bool VxMemoryInputStreamCreate(const void* bytes, size_t size, VxStreamRef& stream);
[[nodiscard]] bool VxMemoryOutputStreamCreate(VxStreamRef& stream);
// Hands over what was written since the last finish.
std::vector<uint8_t> VxMemoryOutputStreamFinish(VxStreamRef stream);

bool VxStreamIsReadable(VxStreamRef stream);
bool VxStreamIsWritable(VxStreamRef stream);
bool VxStreamIsMarkable(VxStreamRef stream);
bool VxStreamIsSeekable(VxStreamRef stream);

[[nodiscard]] bool VxStreamIsFinished(VxStreamRef stream, bool& finished);
[[nodiscard]] bool VxStreamGetAvailableForRead(VxStreamRef stream, size_t& count);
[[nodiscard]] bool VxStreamRead(VxStreamRef stream, void* buffer, size_t count);
[[nodiscard]] bool VxStreamGetAvailableForWrite(VxStreamRef stream, size_t& count);
[[nodiscard]] bool VxStreamWrite(VxStreamRef stream, const void* bytes, size_t count);
[[nodiscard]] bool VxStreamSkip(VxStreamRef stream, size_t count);
[[nodiscard]] bool VxStreamMark(VxStreamRef stream, size_t limit);
[[nodiscard]] bool VxStreamReset(VxStreamRef stream);
[[nodiscard]] bool VxStreamTell(VxStreamRef stream, uint64_t& position);
[[nodiscard]] bool VxStreamSeek(VxStreamRef stream, int64_t position);

// Reads a block whose size came from the stream itself, and may be a lie.
[[nodiscard]] bool VxStreamReadBlock(VxStreamRef stream, size_t count, std::vector<uint8_t>& bytes);

[[nodiscard]] bool VxStreamReadUInt8(VxStreamRef stream, uint8_t& value);
[[nodiscard]] bool VxStreamReadUInt16(VxStreamRef stream, uint16_t& value);
[[nodiscard]] bool VxStreamReadUInt32(VxStreamRef stream, uint32_t& value);
[[nodiscard]] bool VxStreamReadUInt64(VxStreamRef stream, uint64_t& value);
[[nodiscard]] bool VxStreamReadInt8(VxStreamRef stream, int8_t& value);
[[nodiscard]] bool VxStreamReadInt16(VxStreamRef stream, int16_t& value);
[[nodiscard]] bool VxStreamReadInt32(VxStreamRef stream, int32_t& value);
[[nodiscard]] bool VxStreamReadInt64(VxStreamRef stream, int64_t& value);
[[nodiscard]] bool VxStreamReadDouble(VxStreamRef stream, double& value);

[[nodiscard]] bool VxStreamWriteUInt8(VxStreamRef stream, uint8_t value);
[[nodiscard]] bool VxStreamWriteUInt16(VxStreamRef stream, uint16_t value);
[[nodiscard]] bool VxStreamWriteUInt32(VxStreamRef stream, uint32_t value);
[[nodiscard]] bool VxStreamWriteUInt64(VxStreamRef stream, uint64_t value);
[[nodiscard]] bool VxStreamWriteInt8(VxStreamRef stream, int8_t value);
[[nodiscard]] bool VxStreamWriteInt16(VxStreamRef stream, int16_t value);
[[nodiscard]] bool VxStreamWriteInt32(VxStreamRef stream, int32_t value);
[[nodiscard]] bool VxStreamWriteInt64(VxStreamRef stream, int64_t value);
[[nodiscard]] bool VxStreamWriteDouble(VxStreamRef stream, double value);

// These leave an error pending when they fail.
[[nodiscard]] bool VxStreamReadBoolean(VxStreamRef stream, VxBooleanRef& boolean);
[[nodiscard]] bool VxStreamReadNumber(VxStreamRef stream, VxNumberRef& number);
[[nodiscard]] bool VxStreamReadString(VxStreamRef stream, VxStringRef& string);
[[nodiscard]] bool VxStreamReadName(VxStreamRef stream, VxNameRef& name);
[[nodiscard]] bool VxStreamReadArray(VxStreamRef stream, VxArrayRef& array);
[[nodiscard]] bool VxStreamReadSet(VxStreamRef stream, VxSetRef& set);
[[nodiscard]] bool VxStreamReadValue(VxStreamRef stream, VxValueRef& value);

// Gives false, and makes sure that an error is pending: the stream's own, or one saying that its bytes are malformed.
bool VxStreamFailRead();
