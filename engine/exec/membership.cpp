/*
 * Answers whether something lies within something else: text in text, a chunk in a list, bytes in
 * data, a key in an array, a point in a rectangle. Substring, prefix and suffix matches count only
 * if they do not split a grapheme cluster, so a bare letter is not found inside that letter with a
 * combining accent. The character table stores the substring answer for each one-byte character as
 * a bit, with one set of bits per index.
 */
#include "engine/exec/membership.h"

#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/text_chunks.h"

void VxStringsEvalContains(VxExecutionContext& context, VxStringRef text, VxStringRef needle, bool& result)
{
    result = VxStringsContains(text, needle, context.compareOptions());
}

bool VxStringsContains(VxStringRef text, VxStringRef needle, VxStringOptions options)
{
    VxRange rest = kVxWholeRange;
    VxRange found;
    while (VxStringFind(text, rest, needle, options, found)) {
        if (VxStringIsGraphemeClusterBoundary(text, found.offset) &&
            VxStringIsGraphemeClusterBoundary(text, found.end()))
            return true;
        // Steps on by one place, not by the length of the rejected match, so an overlapping match
        // is not missed.
        rest.offset = found.offset + 1;
    }
    return false;
}

std::unique_ptr<VxStringsCharacterTable> VxStringsCharacterTable::makeFor(VxStringRef text)
{
    // Callers must be ready for null, which means that this text gets no table.
    if (!VxStringIsNative(text) || VxStringGetLength(text) > kLongest)
        return nullptr;
    return std::unique_ptr<VxStringsCharacterTable>(new VxStringsCharacterTable(text));
}

void VxStringsCharacterTable::make(VxStringOptions options, size_t index)
{
    Bits& bits = m_tables[index];
    // The counter is wider than a byte, since a byte could never exceed UINT8_MAX and the loop
    // would not end.
    for (uint32_t character = 0; character <= UINT8_MAX; ++character) {
        const auto native = static_cast<VxNativeChar>(character);
        VxOwnedString needle;
        // Character 65 goes to bit 1 of word 1. If its string cannot be created, its bit is left
        // as it was.
        if (VxStringCreateWithText(VxTextView(&native, 1), needle.out()) && VxStringsContains(m_text, needle, options))
            bits[character / 64] |= uint64_t(1) << (character % 64);
    }
    m_made |= 1 << index;
}

void VxStringsEvalBeginsWith(VxExecutionContext& context, VxStringRef text, VxStringRef prefix, bool& result)
{
    uint32_t matched = 0;
    // The boundary is tested at the length matched in the text, not at the length of the prefix.
    result = VxStringBeginsWith(text, prefix, context.compareOptions(), &matched) &&
             VxStringIsGraphemeClusterBoundary(text, matched);
}

void VxStringsEvalEndsWith(VxExecutionContext& context, VxStringRef text, VxStringRef suffix, bool& result)
{
    uint32_t matched = 0;
    // Only the start of the match needs testing, as its end is the end of the text.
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
    // An empty needle is never among the bytes, whatever the search would say.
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
