#include "engine/exec/membership.h"

#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/text_chunks.h"

void VxStringsEvalContains(VxExecutionContext& context, VxStringRef text, VxStringRef needle, bool& result)
{
    result = false;
    VxRange rest = kVxWholeRange;
    VxRange found;
    while (!result && VxStringFind(text, rest, needle, context.compareOptions(), found)) {
        result = VxStringIsGraphemeClusterBoundary(text, found.offset) &&
                 VxStringIsGraphemeClusterBoundary(text, found.end());
        rest.offset = found.offset + 1;
    }
}

void VxStringsEvalBeginsWith(VxExecutionContext& context, VxStringRef text, VxStringRef prefix, bool& result)
{
    uint32_t matched = 0;
    result = VxStringBeginsWith(text, prefix, context.compareOptions(), &matched) &&
             VxStringIsGraphemeClusterBoundary(text, matched);
}

void VxStringsEvalEndsWith(VxExecutionContext& context, VxStringRef text, VxStringRef suffix, bool& result)
{
    uint32_t matched = 0;
    result = VxStringEndsWith(text, suffix, context.compareOptions(), &matched) &&
             VxStringIsGraphemeClusterBoundary(text, VxStringGetLength(text) - matched);
}

void VxStringsEvalIsAmongTheChunksOf(VxExecutionContext& context, VxChunkType unit, VxStringRef needle,
                                     VxStringRef text, bool& result)
{
    result = VxStringsCreateChunkIterator(context, text, unit)->isAmong(needle);
}

void VxStringsEvalIsAmongTheBytesOf(VxExecutionContext&, VxDataRef needle, VxDataRef data, bool& result)
{
    result = !VxDataIsEmpty(needle) && VxDataContains(data, needle);
}

void VxArraysEvalIsAmongTheKeysOf(VxExecutionContext& context, VxNameRef key, VxArrayRef array, bool& result)
{
    result = VxArrayFindValue(array, context.caseSensitive(), key) != nullptr;
}

void VxGraphicsEvalIsWithin(VxExecutionContext&, VxPoint point, VxRectangle rectangle, bool& result)
{
    result = VxUtilRectContainsPoint(rectangle, point.x, point.y);
}
