// Finds the lines, items, words and other chunks of a text. A mark begins as the whole text and is narrowed once for
// each unit that a chunk expression names, from the coarsest to the finest.

#pragma once

#include "engine/core/object_type.h"
#include "engine/core/util/text_splitting.h"
#include "foundation/text_chunks.h"

#include <memory>
#include <vector>

class VxChunkWalker;
class VxExecutionContext;

enum class VxMarkPurpose : uint8_t {
    Read,
    Write,  // Lines and items that do not exist yet are given the delimiters that they lack.
    Delete, // A line, item, paragraph or word takes one separator with it. Only for the finest unit.
};

// Always start <= finish <= the length of the text.
struct VxMarkedText {
    VxMarkedText() = default;
    explicit VxMarkedText(VxOwnedString string);
    explicit VxMarkedText(VxOwnedData data);

    bool isData() const { return VxValueGetTypeCode(text) == VxValueTypeCode::Data; }
    VxStringRef string() const { return static_cast<VxStringRef>(text.get()); }
    VxRange range() const { return {start, finish - start}; }

    VxOwnedValue text; // A string, or data when only bytes are marked.
    uint32_t start = 0;
    uint32_t finish = 0;
    // Delimiters that must go in at `start`, before whatever is written. The range is empty when there are any.
    VxOwnedString padding;
};

VxTextChunkType VxChunkTypeToTextChunk(VxChunkType type);

// Chunks are numbered from 1, or from -1 backwards. These answer false, with an error status, when they fail.
[[nodiscard]] bool VxStringsMarkTextChunkByRange(VxExecutionContext& context, VxChunkType type, int32_t first,
                                                 int32_t last, VxMarkPurpose purpose, VxMarkedText& mark);
// The same for one line, item, word or character from 1 on, read or written, where it needs neither counting nor
// delimiters added; false, with the mark as it was, where it does, or for any other unit or purpose.
[[nodiscard]] bool VxStringsMarkTextChunkAtPlace(VxExecutionContext& context, VxChunkType type, uint32_t place,
                                                 VxMarkPurpose purpose, VxMarkedText& mark);
// Takes first to tenth, last, middle and any.
[[nodiscard]] bool VxStringsMarkTextChunkByOrdinal(VxExecutionContext& context, VxChunkType type, VxChunkType ordinal,
                                                   VxMarkPurpose purpose, VxMarkedText& mark);

// The marked string or data.
[[nodiscard]] bool VxStringsCopyMarkedText(VxExecutionContext& context, const VxMarkedText& mark, VxOwnedValue& copy);

// The units of the line or item that comes `place` - 1 others after the start of the range, as reading the range as a
// text of its own marks them: empty at the end when there are fewer.
VxRange VxStringsFindDelimitedChunk(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                    VxStringRef text, VxRange range = kVxWholeRange);

// The same with a walker of lines or items, over its range.
VxRange VxStringsFindDelimitedChunk(const VxChunkWalker& walker, uint32_t place);

// The same for a line, item, word or character.
VxRange VxStringsFindChunkAtPlace(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                  VxStringRef text);
// The same within a range that lies inside the text.
VxRange VxStringsFindChunkAtPlaceIn(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                    VxStringRef text, VxRange range);
// The same as marking the chunk for a write finds it; false, with `found` as it was, where the marking would add
// delimiters for it.
[[nodiscard]] bool VxStringsFindChunkToWrite(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                             VxStringRef text, VxRange range, VxRange& found);

uint32_t VxStringsCountChunks(VxExecutionContext& context, VxChunkType type, VxStringRef text, VxRange range);
inline uint32_t VxStringsCountChunksInText(VxExecutionContext& context, VxChunkType type, VxStringRef text)
{
    return VxStringsCountChunks(context, type, text, kVxWholeRange);
}

// Walks any unit of text but bytes.
std::unique_ptr<VxTextChunkIterator> VxStringsCreateChunkIterator(VxExecutionContext& context, VxStringRef text,
                                                                  VxChunkType type, VxRange range = kVxWholeRange);
// Steps with the delimiters and options that the context has now, which the body of a loop may have changed.
bool VxStringsStepChunkIterator(VxExecutionContext& context, VxTextChunkIterator& iterator);
