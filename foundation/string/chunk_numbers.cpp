#include <algorithm>

#include "foundation/data.h"
#include "foundation/proper_list.h"
#include "foundation/text_chunks.h"

namespace {

// -1 is the position before the first chunk.
int64_t positionOf(int32_t number, uint32_t count)
{
    return number < 0 ? int64_t(number) + count : number - 1;
}

bool isAllowed(int64_t position, int64_t end, uint32_t count, VxChunkRules rules)
{
    return position >= (rules.allowZero ? -1 : 0) && position <= count && end <= int64_t(count) + rules.allowPastEnd;
}

uint32_t countBytes(VxDataRef data, VxRange within)
{
    return within.clampedTo(VxDataGetLength(data)).length;
}
uint32_t countUnits(VxStringRef text, VxRange within)
{
    return within.clampedTo(VxStringGetLength(text)).length;
}
uint32_t countElements(VxProperListRef list, VxRange within)
{
    return within.clampedTo(VxProperListGetLength(list)).length;
}

auto charCounter(VxStringRef text, VxRange within)
{
    return [=] { return VxStringUnmapGraphemeIndices(text, within).length; };
}

} // namespace

bool VxChunkResolveRangeWithCount(uint32_t count, int32_t first, int32_t last, VxChunkRules rules, VxRange& chunks)
{
    const int64_t position = positionOf(first, count);
    const int64_t start = std::max<int64_t>(position, 0);
    const int64_t end = positionOf(last, count) + 1;
    if (rules.strict && (end == start || !isAllowed(position, end, count, rules)))
        return false;
    chunks = {uint32_t(start), uint32_t(std::max<int64_t>(end - start, 0))};
    return true;
}

bool VxChunkResolveIndexWithCount(uint32_t count, int32_t number, VxChunkRules rules, VxRange& chunks)
{
    const int64_t position = positionOf(number, count);
    if (rules.strict && !isAllowed(position, position + 1, count, rules))
        return false;
    chunks = position < 0 ? VxRange{0, 0} : VxRange{uint32_t(position), 1};
    return true;
}

bool VxChunkResolveByteRange(VxDataRef data, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                             VxRange& chunks)
{
    return VxChunkResolveRangeWithCount(countBytes(data, within), first, last, rules, chunks);
}

bool VxChunkResolveByteIndex(VxDataRef data, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks)
{
    return VxChunkResolveIndexWithCount(countBytes(data, within), number, rules, chunks);
}

bool VxChunkResolveCodeunitRange(VxStringRef text, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                                 VxRange& chunks)
{
    return VxChunkResolveRangeWithCount(countUnits(text, within), first, last, rules, chunks);
}

bool VxChunkResolveCodeunitIndex(VxStringRef text, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks)
{
    return VxChunkResolveIndexWithCount(countUnits(text, within), number, rules, chunks);
}

bool VxChunkResolveCharRange(VxStringRef text, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                             VxRange& chunks)
{
    return VxChunkResolveRange(charCounter(text, within), first, last, rules, chunks);
}

bool VxChunkResolveCharIndex(VxStringRef text, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks)
{
    return VxChunkResolveIndex(charCounter(text, within), number, rules, chunks);
}

bool VxChunkResolveElementRange(VxProperListRef list, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                                VxRange& chunks)
{
    return VxChunkResolveRangeWithCount(countElements(list, within), first, last, rules, chunks);
}

bool VxChunkResolveElementIndex(VxProperListRef list, VxRange within, int32_t number, VxChunkRules rules,
                                VxRange& chunks)
{
    return VxChunkResolveIndexWithCount(countElements(list, within), number, rules, chunks);
}
