/*
 * Gives streams one calling surface over a table of callbacks that each implementation supplies. A
 * stream is a custom value whose bytes hold a pointer to that table, followed by the
 * implementation's own state. Operations find the table through the value and call the matching
 * entry, giving false where an optional one is null. The fixed-width integers and doubles are
 * layered on the plain read and write, highest byte first. VxStreamsInitialize must have succeeded
 * before a stream is created, since creation uses the type info it sets.
 */
#include "foundation/stream.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "foundation/custom.h"
#include "foundation/name.h"
#include "foundation/type_info.h"

VxTypeInfoRef kVxStreamTypeInfo;

namespace {

// The start of a stream's custom bytes. The implementation's state follows it.
struct alignas(std::max_align_t) StreamPrefix {
    // Held by address, not copied, so the table must outlive every stream made with it.
    const VxStreamCallbacks* callbacks;
};

constexpr size_t kBlockStep = 64 * 1024;

StreamPrefix* prefixOf(VxValueRef stream)
{
    return static_cast<StreamPrefix*>(VxValueGetCustomBytes(stream));
}

// False means either that the entry is null or that the call failed, and a null entry raises no
// error here. Arguments are passed on as lvalues, so an operation can fill the caller's variables.
template<auto Operation, typename... Arguments>
bool callIfPresent(VxStreamRef stream, Arguments&&... arguments)
{
    const auto operation = VxStreamGetCallbacks(stream).*Operation;
    return operation != nullptr && operation(stream, arguments...);
}

// The first byte read ends up highest: 01 02 gives 1 << 8 | 2 = 258. On failure the value keeps
// what it had.
template<typename Integer>
bool readBigEndian(VxStreamRef stream, Integer& value)
{
    uint8_t bytes[sizeof(Integer)];
    if (!VxStreamRead(stream, bytes, sizeof bytes))
        return false;
    uint64_t bits = 0;
    for (const uint8_t byte : bytes)
        bits = bits << 8 | byte;
    // For a signed type the narrowing brings back the sign: FF FE gathers as 65534, which becomes
    // -2 in an int16_t.
    value = static_cast<Integer>(bits);
    return true;
}

template<typename Integer>
bool writeBigEndian(VxStreamRef stream, Integer value)
{
    uint8_t bytes[sizeof(Integer)];
    auto bits = static_cast<uint64_t>(static_cast<std::make_unsigned_t<Integer>>(value));
    // Fills from the last byte backwards: 258 in two bytes puts 2 at index 1, then 1 at index 0.
    // The test compares before it decrements, so the body still runs for index 0 and the unsigned
    // index can count down.
    for (size_t index = sizeof bytes; index-- > 0; bits >>= 8)
        bytes[index] = static_cast<uint8_t>(bits);
    return VxStreamWrite(stream, bytes, sizeof bytes);
}

} // namespace

bool VxStreamsInitialize()
{
    // One type serves all streams, so destruction is forwarded to the table of the stream at hand.
    // That call has no null test: unlike read or seek, destroy must be set in each table.
    const VxValueCustomCallbacks callbacks{
        .flags = kVxCustomTypeSingleton,
        .destroy = [](VxValueRef value) { prefixOf(value)->callbacks->destroy(static_cast<VxStreamRef>(value)); },
        .describe = [](VxValueRef, VxStringRef&) { return false; },
    };
    return VxNamedCustomTypeInfoCreate(VxNAME("norvane.lang.Stream"), kVxNullTypeInfo, &callbacks, kVxStreamTypeInfo);
}

void VxStreamsFinalize()
{
    VxValueRelease(std::exchange(kVxStreamTypeInfo, nullptr));
}

VxTypeInfoRef VxStreamTypeInfo()
{
    return kVxStreamTypeInfo;
}

// The state is not filled in here; the creator does that through VxStreamGetState. The stream
// reference is assigned only on success.
bool VxStreamCreate(const VxStreamCallbacks& callbacks, size_t stateSize, VxStreamRef& stream)
{
    VxValueRef value;
    if (!VxValueCreateCustom(kVxStreamTypeInfo, sizeof(StreamPrefix) + stateSize, value))
        return false;
    prefixOf(value)->callbacks = &callbacks;
    stream = static_cast<VxStreamRef>(value);
    return true;
}

const VxStreamCallbacks& VxStreamGetCallbacks(VxStreamRef stream)
{
    return *prefixOf(stream)->callbacks;
}

void* VxStreamGetState(VxStreamRef stream)
{
    // Steps over one whole prefix. Its size is a multiple of the strictest fundamental alignment,
    // so the state is as well aligned for such types as the prefix is.
    return prefixOf(stream) + 1;
}

bool VxStreamIsReadable(VxStreamRef stream)
{
    return VxStreamGetCallbacks(stream).read != nullptr;
}

bool VxStreamIsWritable(VxStreamRef stream)
{
    return VxStreamGetCallbacks(stream).write != nullptr;
}

bool VxStreamIsMarkable(VxStreamRef stream)
{
    return VxStreamGetCallbacks(stream).mark != nullptr;
}

bool VxStreamIsSeekable(VxStreamRef stream)
{
    return VxStreamGetCallbacks(stream).seek != nullptr;
}

// The result tells whether the stream could answer; the answer is in finished, which means nothing
// after a false result.
bool VxStreamIsFinished(VxStreamRef stream, bool& finished)
{
    return callIfPresent<&VxStreamCallbacks::isFinished>(stream, finished);
}

bool VxStreamGetAvailableForRead(VxStreamRef stream, size_t& count)
{
    return callIfPresent<&VxStreamCallbacks::getAvailableForRead>(stream, count);
}

bool VxStreamRead(VxStreamRef stream, void* buffer, size_t count)
{
    return callIfPresent<&VxStreamCallbacks::read>(stream, buffer, count);
}

bool VxStreamGetAvailableForWrite(VxStreamRef stream, size_t& count)
{
    return callIfPresent<&VxStreamCallbacks::getAvailableForWrite>(stream, count);
}

bool VxStreamWrite(VxStreamRef stream, const void* bytes, size_t count)
{
    return callIfPresent<&VxStreamCallbacks::write>(stream, bytes, count);
}

bool VxStreamSkip(VxStreamRef stream, size_t count)
{
    if (const auto skip = VxStreamGetCallbacks(stream).skip)
        return skip(stream, count);
    // Without a skip entry both tell and seek are needed: at position 100, skipping 20 seeks to
    // 120. A failed tell stops the seek, as position may then be unset.
    uint64_t position;
    return VxStreamTell(stream, position) && VxStreamSeek(stream, static_cast<int64_t>(position + count));
}

bool VxStreamMark(VxStreamRef stream, size_t limit)
{
    return callIfPresent<&VxStreamCallbacks::mark>(stream, limit);
}

bool VxStreamReset(VxStreamRef stream)
{
    return callIfPresent<&VxStreamCallbacks::reset>(stream);
}

bool VxStreamTell(VxStreamRef stream, uint64_t& position)
{
    return callIfPresent<&VxStreamCallbacks::tell>(stream, position);
}

bool VxStreamSeek(VxStreamRef stream, int64_t position)
{
    return callIfPresent<&VxStreamCallbacks::seek>(stream, position);
}

// Grows the buffer as data arrives, so a huge count in a short stream does not reserve its full
// size up front. A count of 200 KiB is read in steps of 64, 64 and 72 KiB. A count of 0 succeeds
// without a read; after a failure the contents are incomplete.
bool VxStreamReadBlock(VxStreamRef stream, size_t count, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    while (bytes.size() < count) {
        const size_t done = bytes.size();
        const size_t step = std::min(count - done, std::max(done, kBlockStep));
        bytes.resize(done + step);
        // The address is taken afresh each round because the resize may have moved the storage.
        if (!VxStreamRead(stream, bytes.data() + done, step))
            return false;
    }
    return true;
}

bool VxStreamReadUInt8(VxStreamRef stream, uint8_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteUInt8(VxStreamRef stream, uint8_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadUInt16(VxStreamRef stream, uint16_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteUInt16(VxStreamRef stream, uint16_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadUInt32(VxStreamRef stream, uint32_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteUInt32(VxStreamRef stream, uint32_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadUInt64(VxStreamRef stream, uint64_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteUInt64(VxStreamRef stream, uint64_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadInt8(VxStreamRef stream, int8_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteInt8(VxStreamRef stream, int8_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadInt16(VxStreamRef stream, int16_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteInt16(VxStreamRef stream, int16_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadInt32(VxStreamRef stream, int32_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteInt32(VxStreamRef stream, int32_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadInt64(VxStreamRef stream, int64_t& value)
{
    return readBigEndian(stream, value);
}

bool VxStreamWriteInt64(VxStreamRef stream, int64_t value)
{
    return writeBigEndian(stream, value);
}

bool VxStreamReadDouble(VxStreamRef stream, double& value)
{
    uint64_t bits;
    if (!readBigEndian(stream, bits))
        return false;
    // Copies the bit pattern rather than converting the number, so negative zero and infinities
    // survive. 1.0 travels as 3F F0 and six zero bytes.
    value = std::bit_cast<double>(bits);
    return true;
}

bool VxStreamWriteDouble(VxStreamRef stream, double value)
{
    return writeBigEndian(stream, std::bit_cast<uint64_t>(value));
}
