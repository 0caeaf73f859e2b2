/*
 * Answers in which chunk of a text a needle lies, counted from 1 after the skipped chunks, with 0
 * for no match. VxStringsEvalChunkOffset picks a way by chunk type; the helpers for lines, items
 * and words can first let a VxChunkWalker jump over a long skip, then search on from there with a
 * skip of zero. Sensitivity, delimiters and whole matching come from the execution context.
 * VxStringsFindPieces cuts a text at its delimiters for callers such as the filters.
 */
#include "engine/exec/strings/searching.h"

#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "foundation/data.h"
#include "foundation/text_chunks.h"

#include <optional>

namespace {

// Below this, passing the chunks is quicker than asking the walker.
constexpr uint32_t kFewSkips = 16;

// A text has no more chunks than units, and a skip past them takes the general way, which knows what it means.
bool skipsMany(uint32_t skip, VxStringRef text)
{
    return skip >= kFewSkips && skip <= VxStringGetLength(text);
}

// Where the chunk that follows `skip` others begins, or nothing when the text has fewer. A script that walks a text by
// its offsets skips more chunks with every call; the walker remembers where they begin, so each call costs the same.
std::optional<uint32_t> startAfterSkipping(const VxExecutionContext& context, VxChunkType unit, VxStringRef text,
                                           uint32_t skip)
{
    uint32_t missing = 0;
    const uint32_t start = VxChunkWalker(context, unit, text, {0, VxStringGetLength(text)}).seek(skip, missing);
    // Anything left in `missing` means the text ran out before `skip` chunks were passed, which
    // the callers turn into 0.
    return missing == 0 ? std::optional(start) : std::nullopt;
}

uint32_t delimitedOffset(const VxExecutionContext& context, VxChunkType unit, VxStringRef needle, VxStringRef text,
                         uint32_t skip)
{
    const VxStringRef delimiter = unit == VxChunkType::Line ? context.lineDelimiter() : context.itemDelimiter();
    VxRange rest = kVxWholeRange;
    // Counted as the skipped chunks are, the answer does not change: what lies before the start takes no part.
    if (skipsMany(skip, text) && !VxStringIsEmpty(needle)) {
        const std::optional<uint32_t> start = startAfterSkipping(context, unit, text, skip);
        if (!start)
            return 0;
        rest.offset = *start;
        // The skipped chunks now lie outside the range, so they must not be taken off the answer
        // again below.
        skip = 0;
    }
    VxRange found, before, after;
    uint32_t passed = 0, index;
    // `passed` includes the skipped chunks, so only the first round hands over `skip`. With skip 2
    // and a find in the fifth item, index is 4, passed becomes 5 and the answer is 3.
    while (VxStringDelimitedOffset(text, rest, needle, delimiter, passed == 0 ? skip : 0, context.compareOptions(),
                                   index, &found, &before, &after)) {
        passed += index + 1;
        const uint32_t chunkStart = before.length > 0 ? before.end() : rest.offset;
        if (!context.wholeMatches() || (found.offset == chunkStart && found.end() == after.offset))
            return passed - skip;
        // A partial match rules out its whole chunk. Whole matching of "a" in the items "ab,a"
        // first stops at "ab" with passed 1, then goes on from offset 3 and answers 2.
        rest.offset = after.end();
    }
    return 0;
}

uint32_t wordOffset(VxExecutionContext& context, VxStringRef needle, VxStringRef text, uint32_t skip)
{
    VxRange searched = kVxWholeRange;
    if (skipsMany(skip, text)) {
        const std::optional<uint32_t> start = startAfterSkipping(context, VxChunkType::Word, text, skip);
        if (!start)
            return 0;
        searched.offset = *start;
        skip = 0;
    }
    // A skip longer than the text is still large here and goes to the iterator instead.
    if (skip < kFewSkips && !context.wholeMatches() && VxStringIsNative(text) && VxStringIsNative(needle))
        return VxChunkNativeWordOffset(text, searched, needle, context.lineDelimiter(), context.compareOptions(), skip);
    return VxStringsCreateChunkIterator(context, text, VxChunkType::Word, searched)
        ->chunkOffset(needle, skip, VxTextChunkIterator::kNoLimit, context.wholeMatches());
}

uint32_t characterOffset(const VxExecutionContext& context, VxStringRef needle, VxStringRef text, uint32_t skip)
{
    if (skip >= VxStringGetLength(text))
        return 0;
    const uint32_t start = VxStringMapGraphemeIndices(text, {skip, 0}).offset;
    VxRange found;
    if (!VxStringFind(text, {start, UINT32_MAX}, needle, context.compareOptions(), found))
        return 0;
    // The characters before the find, less the skipped ones, plus one: with 5 before it and skip
    // 2, the answer is 4.
    return VxStringUnmapGraphemeIndices(text, {0, found.offset}).length - skip + 1;
}

} // namespace

void VxStringsEvalChunkOffset(VxExecutionContext& context, VxChunkType unit, VxStringRef needle, VxStringRef text,
                              uint32_t skip, uint32_t& result)
{
    if (unit == VxChunkType::Character)
        result = characterOffset(context, needle, text, skip);
    else if (unit == VxChunkType::Line || unit == VxChunkType::Item)
        result = delimitedOffset(context, unit, needle, text, skip);
    else if (unit == VxChunkType::Word)
        result = wordOffset(context, needle, text, skip);
    else
        result = VxStringsCreateChunkIterator(context, text, unit)
                     ->chunkOffset(needle, skip, VxTextChunkIterator::kNoLimit, context.wholeMatches());
}

void VxStringsEvalByteOffset(VxExecutionContext&, VxDataRef needle, VxDataRef data, uint32_t skip, uint32_t& result)
{
    uint32_t offset;
    // An empty needle gives 0 without a search, and `offset` is read only after a find has set it.
    result = !VxDataIsEmpty(needle) && VxDataFirstIndexOf(data, needle, {skip, UINT32_MAX}, offset) ? offset + 1 : 0;
}

void VxStringsExecReplace(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement, VxStringRef text)
{
    if (!VxStringFindAndReplace(text, pattern, replacement, context.compareOptions()))
        context.setError();
}

std::vector<VxRange> VxStringsFindPieces(const VxExecutionContext& context, VxStringRef text, VxStringRef delimiter,
                                         VxRange range)
{
    std::vector<VxRange> pieces;
    // The lengths below are subtracted from the end of the range, so it must be the text's real
    // end.
    VxRange rest = range.clampedTo(VxStringGetLength(text));
    const VxChunkWalker walker(context, delimiter, text, rest);
    for (VxRange found; walker.findDelimiter(rest.offset, found);) {
        pieces.push_back({rest.offset, found.offset - rest.offset});
        rest = {found.end(), rest.end() - found.end()};
    }
    // The rest is added even when empty: "a,b," cut at commas gives {0, 1}, {2, 1} and {4, 0}, and
    // an empty text gives one empty piece.
    pieces.push_back(rest);
    return pieces;
}
