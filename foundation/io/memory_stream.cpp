/*
 * Provides streams over memory: an input stream that reads a caller's block of bytes, and an
 * output stream that collects what is written in a vector. Each keeps its state in the block that
 * the stream object provides, and the callbacks reach it through inputOf or outputOf, so each
 * callback table must only be paired with its own kind of state. The finish function hands the
 * collected bytes over.
 */
#include <algorithm>
#include <memory>

#include "foundation/stream.h"

namespace {

struct Input {
    const uint8_t* bytes;
    size_t size;
    size_t position;
    size_t mark;

    size_t remaining() const { return size - position; }
};

using Output = std::vector<uint8_t>;

Input& inputOf(VxStreamRef stream)
{
    return *static_cast<Input*>(VxStreamGetState(stream));
}

Output& outputOf(VxStreamRef stream)
{
    return *static_cast<Output*>(VxStreamGetState(stream));
}

bool isInputFinished(VxStreamRef stream, bool& finished)
{
    finished = inputOf(stream).remaining() == 0;
    return true;
}

bool getAvailableInput(VxStreamRef stream, size_t& count)
{
    count = inputOf(stream).remaining();
    return true;
}

// Skips all of count or nothing; a refused skip leaves the position as it was.
bool skipInput(VxStreamRef stream, size_t count)
{
    Input& input = inputOf(stream);
    if (count > input.remaining())
        return false;
    input.position += count;
    return true;
}

bool readInput(VxStreamRef stream, void* buffer, size_t count)
{
    // Fetched before skipInput moves the position. That call also does the bounds check, so a
    // short input copies nothing.
    const uint8_t* start = inputOf(stream).bytes + inputOf(stream).position;
    if (!skipInput(stream, count))
        return false;
    std::copy_n(start, count, static_cast<uint8_t*>(buffer));
    return true;
}

// The count is not needed: the whole input stays in memory, so the mark can be returned to from
// any distance.
bool markInput(VxStreamRef stream, size_t)
{
    inputOf(stream).mark = inputOf(stream).position;
    return true;
}

bool resetInput(VxStreamRef stream)
{
    inputOf(stream).position = inputOf(stream).mark;
    return true;
}

bool tellInput(VxStreamRef stream, uint64_t& position)
{
    position = inputOf(stream).position;
    return true;
}

bool seekInput(VxStreamRef stream, int64_t position)
{
    // A position equal to the size is allowed and means the end of the input.
    if (position < 0 || static_cast<uint64_t>(position) > inputOf(stream).size)
        return false;
    inputOf(stream).position = static_cast<size_t>(position);
    return true;
}

bool isOutputFinished(VxStreamRef, bool& finished)
{
    finished = false;
    return true;
}

bool getAvailableOutput(VxStreamRef, size_t& count)
{
    // A fixed figure, not the room that is left; writeOutput enforces the limit on the total.
    count = UINT32_MAX;
    return true;
}

bool writeOutput(VxStreamRef stream, const void* bytes, size_t count)
{
    Output& output = outputOf(stream);
    // The total never exceeds UINT32_MAX, so the subtraction cannot wrap.
    if (count > UINT32_MAX - output.size())
        return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    output.insert(output.end(), first, first + count);
    return true;
}

constexpr VxStreamCallbacks kInputCallbacks{
    .destroy = [](VxStreamRef) {},
    .isFinished = isInputFinished,
    .getAvailableForRead = getAvailableInput,
    .read = readInput,
    .skip = skipInput,
    .mark = markInput,
    .reset = resetInput,
    .tell = tellInput,
    .seek = seekInput,
};

constexpr VxStreamCallbacks kOutputCallbacks{
    .destroy = [](VxStreamRef stream) { std::destroy_at(&outputOf(stream)); },
    .isFinished = isOutputFinished,
    .getAvailableForWrite = getAvailableOutput,
    .write = writeOutput,
};

} // namespace

bool VxMemoryInputStreamCreate(const void* bytes, size_t size, VxStreamRef& stream)
{
    if (!VxStreamCreate(kInputCallbacks, sizeof(Input), stream))
        return false;
    // The bytes are not copied and must outlive the stream's use. Position and mark become zero,
    // so a reset without a mark returns to the start.
    inputOf(stream) = {static_cast<const uint8_t*>(bytes), size};
    return true;
}

bool VxMemoryOutputStreamCreate(VxStreamRef& stream)
{
    if (!VxStreamCreate(kOutputCallbacks, sizeof(Output), stream))
        return false;
    // The stream supplies only the room; the vector has to be constructed there before a callback
    // uses it, and the destroy callback ends its life.
    std::construct_at(&outputOf(stream));
    return true;
}

std::vector<uint8_t> VxMemoryOutputStreamFinish(VxStreamRef stream)
{
    // Leaves an empty vector behind, so the stream can still be written to and destroyed.
    return std::exchange(outputOf(stream), {});
}
