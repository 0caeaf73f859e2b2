// Counting and walking the chunks of a text, and splitting it.

#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/vocabulary.h"

// A chunk type that is not text becomes bytes, as the innermost unit.
VxTextChunkType VxChunkTypeToTextChunk(VxChunkType type)
{
    switch (type) {
// clang-format off
#define VX_TEXT_CHUNK(name, ...) case VxChunkType::name: return VxTextChunkType::name;
#include "foundation/text_chunk_types.def"
    case VxChunkType::None:
#define VX_CHUNK_TYPE(name, ...) case VxChunkType::name:
#define VX_CHUNK_UNIT(name, ...) case VxChunkType::name:
#include "engine/core/vocabulary/chunk_types.def"
        // clang-format on
        break;
    }
    return VxTextChunkType::Byte;
}

uint32_t VxStringsCountChunks(VxExecutionContext& context, VxChunkType type, VxStringRef text, VxRange range)
{
    // Clamped first, because bytes and code units are answered by the length alone: for a text of
    // 5 units, the range from 3 of length 10 counts 2.
    range = range.clampedTo(VxStringGetLength(text));
    // The simplified type only chooses the way to count; the iterator and the walker are still
    // given the type asked for.
    switch (VxChunkSimplifyType(text, VxChunkTypeToTextChunk(type))) {
    case VxTextChunkType::Codeunit:
    case VxTextChunkType::Byte: return range.length;
    // The walker has no step for these and would count code points instead, so an iterator counts
    // them.
    case VxTextChunkType::Sentence:
    case VxTextChunkType::TrueWord:
    case VxTextChunkType::Token: return VxStringsCreateChunkIterator(context, text, type, range)->countChunks();
    case VxTextChunkType::Line:
    case VxTextChunkType::Paragraph:
    case VxTextChunkType::Item:
    case VxTextChunkType::Word:
    case VxTextChunkType::Character:
    case VxTextChunkType::Codepoint: break;
    }
    // A delimiter that ends the range adds no empty chunk: "a,b," has 2 items where the comma
    // delimits.
    return VxChunkWalker(context, type, text, range).count();
}

std::unique_ptr<VxTextChunkIterator> VxStringsCreateChunkIterator(VxExecutionContext& context, VxStringRef text,
                                                                  VxChunkType type, VxRange range)
{
    // Tokens take neither the delimiters nor the compare options of the context.
    if (type == VxChunkType::Token)
        return VxCreateTokenIterator(text, range);
    return VxChunkCreateTextChunkIterator(text, range, VxChunkTypeToTextChunk(type), context.lineDelimiter(),
                                          context.itemDelimiter(), context.compareOptions());
}

bool VxStringsStepChunkIterator(VxExecutionContext& context, VxTextChunkIterator& iterator)
{
    // The context's options and delimiters are read again before each step, so a change made
    // between two steps holds from the next chunk on.
    iterator.setOptions(context.compareOptions());
    if (iterator.type() == VxTextChunkType::Line)
        iterator.setDelimiter(context.lineDelimiter());
    else if (iterator.type() == VxTextChunkType::Item)
        iterator.setDelimiter(context.itemDelimiter());
    return iterator.next();
}
