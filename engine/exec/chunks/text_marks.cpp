#include "engine/exec/chunks/text_marks.h"

#include "engine/core/util/math_helpers.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/context.h"
#include "foundation/data.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

// Which chunks to mark: `length` of them, after `offset` others.
using Extent = VxRange;

// Whether each chunk of the type is one code unit, or one byte, of the marked text.
bool hasUnitChunks(VxChunkType type, const VxMarkedText& mark)
{
    if (type == VxChunkType::Character)
        return VxStringIsTrivial(mark.string());
    if (type == VxChunkType::Codepoint)
        return VxStringIsBasic(mark.string());
    return type == VxChunkType::Codeunit || type == VxChunkType::Byte;
}

uint32_t countMarked(VxExecutionContext& context, VxChunkType type, const VxMarkedText& mark)
{
    if (hasUnitChunks(type, mark))
        return mark.finish - mark.start;
    return VxStringsCountChunks(context, type, mark.string(), mark.range());
}

// Narrows the mark to units that count from its start.
void narrow(VxMarkedText& mark, VxRange units)
{
    units = units.clampedTo(mark.finish - mark.start);
    mark.start += units.offset;
    mark.finish = mark.start + units.length;
}

bool padMissingDelimiters(VxExecutionContext& context, VxChunkType type, uint32_t missing, VxMarkedText& mark)
{
    VxStringRef delimiter = type == VxChunkType::Line ? context.lineDelimiter() : context.itemDelimiter();
    if ((mark.padding || VxStringCreateMutable(0, mark.padding.out())) &&
        VxStringPad(mark.padding, VxStringGetLength(mark.padding), missing, delimiter))
        return true;
    context.setError();
    return false;
}

// Where the line, item or paragraph that begins at the position ends. False when it runs to the end of the mark.
bool findEnd(const VxChunkWalker& walker, VxChunkType type, const VxMarkedText& mark, uint32_t position, VxRange& end)
{
    const bool found = walker.findDelimiter(position, end);
    if (type != VxChunkType::Paragraph)
        return found;

    const VxTextView before = VxStringGetView(mark.string()).slice({0, found ? end.offset : mark.finish});
    const size_t separator =
        before.isNative() ? std::string::npos : before.unitsView().find(kParagraphSeparator, position);
    if (separator == std::string::npos)
        return found;
    end = {static_cast<uint32_t>(separator), 1};
    return true;
}

// Marks `count` lines, items or paragraphs, the first of which begins at `start`.
void markDelimitedFrom(const VxChunkWalker& walker, VxChunkType type, uint32_t start, uint32_t count,
                       bool takeDelimiter, VxMarkedText& mark)
{
    VxRange delimiter{start, 0};
    bool isEnded = true;
    for (; count > 0 && isEnded; --count)
        isEnded = findEnd(walker, type, mark, delimiter.end(), delimiter);

    if (isEnded)
        mark.finish = takeDelimiter ? delimiter.end() : delimiter.offset;
    else if (takeDelimiter)
        start -= walker.delimiterLengthBefore(start);
    mark.start = start;
}

bool markDelimited(VxExecutionContext& context, VxChunkType type, Extent extent, VxMarkPurpose purpose,
                   VxMarkedText& mark)
{
    const VxChunkWalker walker(context, type, mark.string(), mark.range());
    uint32_t missing = 0;
    const uint32_t start = walker.seek(extent.offset, missing);
    markDelimitedFrom(walker, type, start, extent.length, purpose == VxMarkPurpose::Delete && missing == 0, mark);
    if (missing == 0 || purpose != VxMarkPurpose::Write || type == VxChunkType::Paragraph)
        return true;
    return padMissingDelimiters(context, type, missing, mark);
}

// The last line or item is found from the end of the text, without counting.
bool markLastDelimited(VxExecutionContext& context, VxChunkType type, VxMarkPurpose purpose, VxMarkedText& mark)
{
    if (type != VxChunkType::Line && type != VxChunkType::Item)
        return false;
    const VxChunkWalker walker(context, type, mark.string(), mark.range());
    const std::optional<uint32_t> start = walker.findLastChunk();
    if (start)
        markDelimitedFrom(walker, type, *start, 1, purpose == VxMarkPurpose::Delete, mark);
    return start.has_value();
}

// Marks words, characters or code points. The last word is followed by its white space.
void markWalked(VxExecutionContext& context, VxChunkType type, Extent extent, VxMarkedText& mark)
{
    const VxChunkWalker walker(context, type, mark.string(), mark.range());
    uint32_t missing = 0;
    mark.start = mark.finish = walker.seek(extent.offset, missing);
    while (extent.length > 0 && walker.advance(mark.finish))
        --extent.length;
}

void markWords(VxExecutionContext& context, Extent extent, VxMarkPurpose purpose, VxMarkedText& mark)
{
    const VxRange enclosing = mark.range();
    markWalked(context, VxChunkType::Word, extent, mark);

    const auto backOverSpace = [&](uint32_t& position, uint32_t limit) {
        while (position > limit && VxUnicodeIsWhitespace(VxStringGetCharAtIndex(mark.string(), position - 1)))
            --position;
    };
    if (purpose != VxMarkPurpose::Delete)
        backOverSpace(mark.finish, mark.start);
    else if (mark.start < mark.finish && mark.finish == enclosing.end())
        backOverSpace(mark.start, enclosing.offset);
}

// Marks sentences or true words.
bool markSegments(VxExecutionContext& context, VxChunkType type, Extent extent, VxMarkedText& mark)
{
    const auto map = type == VxChunkType::Sentence ? VxStringMapSentenceIndices : VxStringMapTrueWordIndices;
    VxOwnedString text;
    VxRange units;
    if (!VxStringCopySubstring(mark.string(), mark.range(), text.out()) || !map(text, kVxBasicLocale, extent, units)) {
        context.setError();
        return false;
    }
    narrow(mark, units);
    return true;
}

void markTokens(VxExecutionContext& context, Extent extent, VxMarkedText& mark)
{
    const auto tokens = VxStringsCreateChunkIterator(context, mark.string(), VxChunkType::Token, mark.range());
    for (uint32_t skipped = 0; skipped <= extent.offset; ++skipped) {
        if (!tokens->next()) {
            mark.start = mark.finish;
            return;
        }
    }
    mark.start = tokens->range().offset;
    do {
        mark.finish = tokens->range().end();
    } while (--extent.length > 0 && tokens->next());
}

bool markExtent(VxExecutionContext& context, VxChunkType type, Extent extent, VxMarkPurpose purpose, VxMarkedText& mark)
{
    // No chunks at all lie at the start of the enclosing range, except between words, characters and bytes.
    if (extent.length == 0 && type != VxChunkType::Word && type != VxChunkType::Character &&
        type != VxChunkType::Byte) {
        mark.finish = mark.start;
        return true;
    }
    if (hasUnitChunks(type, mark)) {
        narrow(mark, extent);
        return true;
    }
    // What is not text counts as bytes.
    switch (VxChunkTypeToTextChunk(type)) {
    case VxTextChunkType::Line:
    case VxTextChunkType::Paragraph:
    case VxTextChunkType::Item: return markDelimited(context, type, extent, purpose, mark);
    case VxTextChunkType::Sentence:
    case VxTextChunkType::TrueWord: return markSegments(context, type, extent, mark);
    case VxTextChunkType::Word: markWords(context, extent, purpose, mark); return true;
    case VxTextChunkType::Token: markTokens(context, extent, mark); return true;
    case VxTextChunkType::Character:
    case VxTextChunkType::Codepoint:
    case VxTextChunkType::Codeunit:
    case VxTextChunkType::Byte: break;
    }
    markWalked(context, type, extent, mark);
    return true;
}

// As markExtent marks one character of the range: a unit where every character is one, else a walk over the graphemes.
VxRange findCharacterAtPlace(const VxExecutionContext& context, uint32_t place, VxStringRef text, VxRange range)
{
    if (VxStringIsTrivial(text)) {
        const VxRange unit = VxRange{place - 1, 1}.clampedTo(range.length);
        return {range.offset + unit.offset, unit.length};
    }
    const VxChunkWalker walker(context, VxChunkType::Character, text, range);
    uint32_t missing = 0;
    const uint32_t start = walker.seek(place - 1, missing);
    uint32_t finish = start;
    walker.advance(finish);
    return {start, finish - start};
}

// Bytes are read from the marked text as data. They are written into a string as the code units that they stand for.
bool prepareForBytes(VxExecutionContext& context, VxChunkType type, VxMarkPurpose purpose, VxMarkedText& mark)
{
    if (type != VxChunkType::Byte || purpose != VxMarkPurpose::Read || mark.isData())
        return true;
    VxOwnedValue marked;
    VxOwnedData data;
    if (!VxStringsCopyMarkedText(context, mark, marked) || !context.convertToData(marked, data)) {
        context.setError();
        return false;
    }
    mark = VxMarkedText(std::move(data));
    return true;
}

} // namespace

VxMarkedText::VxMarkedText(VxOwnedString string) : finish(VxStringGetLength(string))
{
    text = std::move(string);
}

VxMarkedText::VxMarkedText(VxOwnedData data) : finish(VxDataGetLength(data))
{
    text = std::move(data);
}

bool VxStringsMarkTextChunkByRange(VxExecutionContext& context, VxChunkType type, int32_t first, int32_t last,
                                   VxMarkPurpose purpose, VxMarkedText& mark)
{
    if (!prepareForBytes(context, type, purpose, mark))
        return false;
    if (first == -1 && last == -1 && markLastDelimited(context, type, purpose, mark))
        return true;

    Extent extent;
    VxChunkResolveRange([&] { return countMarked(context, type, mark); }, first, last, {}, extent);
    return markExtent(context, type, extent, purpose, mark);
}

bool VxStringsMarkTextChunkAtPlace(VxExecutionContext& context, VxChunkType type, uint32_t place, VxMarkPurpose purpose,
                                   VxMarkedText& mark)
{
    if (purpose == VxMarkPurpose::Delete || mark.isData() || mark.padding || place == 0)
        return false;
    const Extent extent{place - 1, 1};
    switch (type) {
    case VxChunkType::Line:
    case VxChunkType::Item: {
        const VxChunkWalker walker(context, type, mark.string(), mark.range());
        uint32_t missing = 0;
        const uint32_t start = walker.seek(extent.offset, missing);
        // A chunk that is not there yet is given its delimiters by the marking.
        if (missing != 0)
            return false;
        VxRange delimiter;
        mark.finish = walker.findDelimiter(start, delimiter) ? delimiter.offset : walker.end();
        mark.start = start;
        return true;
    }
    case VxChunkType::Word: markWords(context, extent, purpose, mark); return true;
    case VxChunkType::Character:
        if (hasUnitChunks(type, mark))
            narrow(mark, extent);
        else
            markWalked(context, type, extent, mark);
        return true;
    default: return false;
    }
}

bool VxStringsMarkTextChunkByOrdinal(VxExecutionContext& context, VxChunkType type, VxChunkType ordinal,
                                     VxMarkPurpose purpose, VxMarkedText& mark)
{
    if (ordinal == VxChunkType::Last)
        return VxStringsMarkTextChunkByRange(context, type, -1, -1, purpose, mark);
    if (!prepareForBytes(context, type, purpose, mark))
        return false;

    Extent extent{0, 1};
    if (VxChunkTypeIsNumberedOrdinal(ordinal)) {
        extent.offset = VxChunkTypeOrdinalNumber(ordinal) - 1;
    } else if (ordinal == VxChunkType::Middle || ordinal == VxChunkType::Any) {
        const uint32_t count = countMarked(context, type, mark);
        if (count == 0)
            extent.length = 0;
        else
            extent.offset = ordinal == VxChunkType::Middle ? count / 2 : VxUtilRandom(count);
    } else {
        std::fputs("VxChunk: ERROR bad extents\n", stderr);
        context.throwError(VxExecErrors::ChunkBadExtents);
        return false;
    }
    return markExtent(context, type, extent, purpose, mark);
}

VxRange VxStringsFindDelimitedChunk(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                    VxStringRef text, VxRange range)
{
    return VxStringsFindDelimitedChunk(VxChunkWalker(context, type, text, range.clampedTo(VxStringGetLength(text))),
                                       place);
}

namespace {

// The line or item that the walker's seek past `skip` others reached at `start`, without its delimiter.
VxRange delimitedChunkAt(const VxChunkWalker& walker, uint32_t skip, uint32_t start)
{
    uint32_t end = 0;
    if (walker.findKnownEnd(skip, start, end))
        return {start, end - start};
    VxRange delimiter;
    end = walker.findDelimiter(start, delimiter) ? delimiter.offset : walker.end();
    walker.noteEnd(skip, start, end);
    return {start, end - start};
}

} // namespace

VxRange VxStringsFindDelimitedChunk(const VxChunkWalker& walker, uint32_t place)
{
    uint32_t missing = 0;
    return delimitedChunkAt(walker, place - 1, walker.seek(place - 1, missing));
}

namespace {

// As a mark of one word is made for reading: without the white space that follows it. The few words of a line or an
// item are found by looking at them; a long text has its index. Out of line, so that lines and items take no frame of
// its size.
[[gnu::noinline]] VxRange findWordAtPlace(const VxExecutionContext& context, uint32_t place, VxStringRef text,
                                          VxRange range)
{
    constexpr VxChunkType type = VxChunkType::Word;
    constexpr uint32_t kFewWords = 256;
    if (VxRange word;
        range.length < kFewWords && VxStringIsNative(text) && VxChunkFindNativeWord(text, range, place - 1, word))
        return word;
    const VxChunkWalker walker(context, type, text, range);
    uint32_t missing = 0;
    const uint32_t start = walker.seek(place - 1, missing);
    uint32_t finish = start;
    walker.advance(finish);
    const VxTextView units = VxStringGetViewOfRange(text, {start, finish - start});
    while (finish > start && VxUnicodeIsWhitespace(units[finish - 1]))
        --finish;
    return {start, finish - start};
}

// A line or item of a long text, by its index. Out of line, so that short texts take no walker's frame.
[[gnu::noinline]] VxRange walkToDelimitedChunk(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                               VxStringRef text, VxRange range)
{
    return VxStringsFindDelimitedChunk(VxChunkWalker(context, type, text, range), place);
}

// Inline in each of the ways in, which a loop over the lines or items of a text takes once for each.
[[gnu::always_inline]] inline VxRange findChunkAtPlaceIn(const VxExecutionContext& context, VxChunkType type,
                                                         uint32_t place, VxStringRef text, VxRange range)
{
    if (type == VxChunkType::Character)
        return findCharacterAtPlace(context, place, text, range);
    if (type == VxChunkType::Word)
        return findWordAtPlace(context, place, text, range);
    // A line or item of a long text past the first few is found by the index, where it was last sought first.
    VxRange chunk;
    if (range.length >= VxChunkWalker::kShortText && place - 1 >= VxChunkWalker::kFewChunks)
        return VxChunkWalker::findLastSoughtByIndex(context, type, place - 1, text, range, chunk)
                   ? chunk
                   : walkToDelimitedChunk(context, type, place, text, range);
    uint32_t missing = 0;
    if (VxChunkWalker::findSimpleChunk(context, type, place, text, range, chunk, missing))
        return chunk;
    // Only a long text has an index, and the first few chunks are not sought by it.
    return walkToDelimitedChunk(context, type, place, text, range);
}

} // namespace

VxRange VxStringsFindChunkAtPlace(const VxExecutionContext& context, VxChunkType type, uint32_t place, VxStringRef text)
{
    return findChunkAtPlaceIn(context, type, place, text, {0, VxStringGetLength(text)});
}

VxRange VxStringsFindChunkAtPlaceIn(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                    VxStringRef text, VxRange range)
{
    return findChunkAtPlaceIn(context, type, place, text, range);
}

bool VxStringsFindChunkToWrite(const VxExecutionContext& context, VxChunkType type, uint32_t place, VxStringRef text,
                               VxRange range, VxRange& found)
{
    // A word or a character is found for a write as for a read; only lines and items may be missing.
    if (type != VxChunkType::Line && type != VxChunkType::Item) {
        found = VxStringsFindChunkAtPlaceIn(context, type, place, text, range);
        return true;
    }
    if (VxChunkWalker::findLastSought(context, type, place - 1, text, range, found))
        return true;
    uint32_t missing = 0;
    if (VxRange chunk; VxChunkWalker::findSimpleChunk(context, type, place, text, range, chunk, missing)) {
        if (missing != 0)
            return false;
        found = chunk;
        return true;
    }
    const VxChunkWalker walker(context, type, text, range);
    const uint32_t start = walker.seek(place - 1, missing);
    if (missing != 0)
        return false;
    found = delimitedChunkAt(walker, place - 1, start);
    return true;
}

bool VxStringsCopyMarkedText(VxExecutionContext& context, const VxMarkedText& mark, VxOwnedValue& copy)
{
    if (mark.isData()) {
        VxOwnedData bytes;
        if (VxDataCopyRange(static_cast<VxDataRef>(mark.text.get()), mark.range(), bytes.out())) {
            copy = std::move(bytes);
            return true;
        }
    } else if (VxOwnedString text; VxStringCopySubstring(mark.string(), mark.range(), text.out())) {
        copy = std::move(text);
        return true;
    }
    context.setError();
    return false;
}
