/*
 * Turns the one-based and negative indices of scripts into zero-based offsets and ranges, given
 * the number of units in a value. Ranges are worked out by arithmetic, while single indices go
 * through one shared helper whose callers differ in the rules they pass. A refused index throws
 * the same error in both cases and leaves the output unwritten.
 */
#include "vm/modules/chunk_indices.h"

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/text_chunks.h"

namespace {

bool throwOutOfRange()
{
    return VxErrorThrowGeneric(VxSTR("chunk index out of range"));
}

bool resolve(uint32_t count, int32_t index, VxChunkRules rules, uint32_t& offset)
{
    VxRange unit;
    if (!VxChunkResolveIndexWithCount(count, index, rules, unit))
        return throwOutOfRange();
    // After 2 wants the gap behind unit 2, its end, which is 2. Before 3 wants the gap in front of
    // unit 3, its offset, which is also 2.
    offset = rules.allowZero ? unit.end() : unit.offset;
    return true;
}

} // namespace

bool VxModuleResolveRange(uint32_t count, int32_t first, int32_t last, VxRange& range)
{
    // Widened to 64 bits so that no index can overflow. Start is zero-based and end exclusive:
    // with 5 units, 2 to 4 gives 1 and 4, and -2 to -1 gives 3 and 5.
    const int64_t start = first >= 0 ? first - 1 : int64_t{count} + first;
    const int64_t end = last >= 0 ? last : int64_t{count} + last + 1;
    // A first of 0 gives a start of -1 and is refused. 3 to 2 makes start and end equal and is
    // refused, while 3 to 1 gives 2 and 1 and passes as empty.
    if (start < 0 || end < 0 || end == start || end > count)
        return throwOutOfRange();
    // The maximum turns an end before the start into length 0 instead of a huge unsigned number.
    // Clamping deals with a start past the end, as in 9 to 1 of 5 units.
    range = VxRange{static_cast<uint32_t>(start), static_cast<uint32_t>(std::max(end, start) - start)}.clampedTo(count);
    return true;
}

bool VxModuleResolveIndex(uint32_t count, int32_t index, uint32_t& offset)
{
    return resolve(count, index, {.strict = true}, offset);
}

bool VxModuleResolveAfter(uint32_t count, int32_t index, uint32_t& offset)
{
    return resolve(count, index, {.strict = true, .allowZero = true}, offset);
}

bool VxModuleResolveBefore(uint32_t count, int32_t index, uint32_t& offset)
{
    return resolve(count, index, {.strict = true, .allowPastEnd = true}, offset);
}
