// Between code units and the larger units that scripts count: code points, graphemes, true words and sentences.

#include <algorithm>

#include "foundation/string.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/properties.h"

namespace {

// A step takes an offset below the length to the start of the next unit, or to the length.
using Step = uint32_t (*)(VxTextView, uint32_t);

// A code point above U+FFFF takes two units, a surrogate pair, and is stepped over whole.
uint32_t stepCodepoint(VxTextView text, uint32_t offset)
{
    return offset + VxUnicodeCodepointWidth(text.codepointAt(offset));
}

// The boundary test between the code points on either side of `offset`. The pair decides, except that U+200D joins a
// pictograph to what it follows only when that is a pictograph and its extending marks.
bool isGraphemeBoundary(VxTextView text, uint32_t offset, char32_t before, char32_t after)
{
    if (!VxUnicodeJoinsOnlyInEmojiSequence(before, after))
        return VxUnicodeIsGraphemeClusterBoundary(before, after);
    // Starts in front of the joiner and walks back. For U+1F468 U+200D U+1F469 with offset 3,
    // position starts at 2, the earlier code point is the pictograph at 0, and there is no
    // boundary.
    for (uint32_t position = offset - VxUnicodeCodepointWidth(before); position > 0;) {
        const char32_t earlier = text.codepointBefore(position);
        position -= VxUnicodeCodepointWidth(earlier);
        // Extending marks are passed over; the first code point that is not one decides. With a
        // letter there, the joiner joins nothing and the boundary stands.
        if (!VxUnicodeIsGraphemeExtend(earlier))
            return !VxUnicodeIsExtendedPictographic(earlier);
    }
    // Nothing but marks precedes the joiner, so there is no pictograph to join.
    return true;
}

// Takes offset as the start of a grapheme and does not check it. It must be below the length,
// since the code point there is read at once.
uint32_t stepGrapheme(VxTextView text, uint32_t offset)
{
    char32_t before = text.codepointAt(offset);
    while ((offset += VxUnicodeCodepointWidth(before)) < text.length()) {
        const char32_t after = text.codepointAt(offset);
        if (isGraphemeBoundary(text, offset, before, after))
            break;
        before = after;
    }
    return offset;
}

// Stops at the length when the text runs out, so too large a count is harmless: 5 steps in a text
// of 3 code units end at 3.
template<Step step>
uint32_t advance(VxTextView text, uint32_t offset, uint32_t steps)
{
    for (; steps > 0 && offset < text.length(); --steps)
        offset = step(text, offset);
    return offset;
}

// The second walk goes on from where the first ended. In "a", U+1F600, "b", code points {1, 1}
// give start 1 and end 3, so units {1, 2}. An offset past the last unit gives an empty range at
// the end.
template<Step step>
VxRange mapToUnits(VxTextView text, VxRange range)
{
    const uint32_t start = advance<step>(text, 0, range.offset);
    return {start, advance<step>(text, start, range.length) - start};
}

// Moves `offset` on until it reaches `end`.
template<Step step>
uint32_t countSteps(VxTextView text, uint32_t& offset, uint32_t end)
{
    uint32_t steps = 0;
    // A unit that `end` cuts through is counted, and offset then stands beyond `end`. With a
    // surrogate pair at 1 and `end` 2, the steps go to 1 and 3 and the count is 2.
    for (; offset < end; ++steps)
        offset = step(text, offset);
    return steps;
}

// A range that clamping would change reaches past the text.
bool liesInside(VxStringRef self, VxRange units)
{
    return units.clampedTo(self->length) == units;
}

bool startBreaking(VxStringRef self, VxLocaleRef locale, VxBreakIteratorType type, VxOwnedBreakIterator& iterator)
{
    return VxLocaleBreakIteratorCreate(locale, type, iterator) && VxLocaleBreakIteratorSetText(iterator.get(), self);
}

// The boundary that many further on, or the end of the text.
uint32_t advanceBoundaries(VxStringRef self, VxBreakIteratorRef iterator, uint32_t count)
{
    // A text has no more boundaries ahead than code units, so the cap loses nothing and keeps a
    // huge count out of the iterator.
    const int32_t boundary = VxLocaleBreakIteratorAdvanceBy(iterator, std::min(count, self->length));
    return boundary == kVxBreakIteratorDone ? self->length : uint32_t(boundary);
}

} // namespace

VxRange VxStringMapCodepointIndices(VxStringRef self, VxRange codepoints)
{
    // In a basic string each code point is one code unit, so indices carry over and need only
    // clamping.
    return VxStringIsBasic(self) ? codepoints.clampedTo(self->length)
                                 : mapToUnits<stepCodepoint>(VxStringGetView(self), codepoints);
}

bool VxStringUnmapCodepointIndices(VxStringRef self, VxRange units, VxRange& codepoints)
{
    if (VxStringIsBasic(self)) {
        codepoints = units.clampedTo(self->length);
        return true;
    }
    // Here a range that reaches past the end is refused, while the basic path above clamps it.
    if (!liesInside(self, units))
        return false;
    uint32_t offset = 0;
    codepoints.offset = countSteps<stepCodepoint>(VxStringGetView(self), offset, units.offset);
    // Goes on from the offset that the first count left. A pair cut by the start has been counted
    // there and is not counted again: for a pair followed by "b", units {1, 2} give code points
    // {1, 1}.
    codepoints.length = countSteps<stepCodepoint>(VxStringGetView(self), offset, units.end());
    return true;
}

VxRange VxStringMapGraphemeIndices(VxStringRef self, VxRange graphemes)
{
    return VxStringIsTrivial(self) ? graphemes.clampedTo(self->length)
                                   : mapToUnits<stepGrapheme>(VxStringGetView(self), graphemes);
}

VxRange VxStringUnmapGraphemeIndices(VxStringRef self, VxRange units)
{
    units = units.clampedTo(self->length);
    if (VxStringIsTrivial(self))
        return units;
    // A grapheme that the start cuts through counts on both sides.
    uint32_t before = 0;
    // The second count starts at units.offset itself, not where the first one stopped. For "e"
    // with U+0301, units {1, 1} give one grapheme before and one inside.
    uint32_t inside = units.offset;
    return {countSteps<stepGrapheme>(VxStringGetView(self), before, units.offset),
            countSteps<stepGrapheme>(VxStringGetView(self), inside, units.end())};
}

// The simplified type picks the mapping, so a string may get by with a cheaper one than its kind
// asks for. Code units pass through without clamping.
bool VxStringMapIndices(VxStringRef self, VxCharUnitKind kind, VxRange range, VxRange& units)
{
    switch (VxChunkSimplifyType(self, VxChunkTypeForCharUnitKind(kind))) {
    case VxTextChunkType::Codeunit: units = range; return true;
    case VxTextChunkType::Codepoint: units = VxStringMapCodepointIndices(self, range); return true;
    case VxTextChunkType::Character: units = VxStringMapGraphemeIndices(self, range); return true;
    // The other types are listed instead of a default, so that the compiler can warn when a new
    // one is added.
    case VxTextChunkType::Line:
    case VxTextChunkType::Paragraph:
    case VxTextChunkType::Sentence:
    case VxTextChunkType::Item:
    case VxTextChunkType::TrueWord:
    case VxTextChunkType::Word:
    case VxTextChunkType::Token:
    case VxTextChunkType::Byte: break;
    }
    return false;
}

// The reverse of VxStringMapIndices. Of the three supported types, only code points can fail here,
// for a range outside the text.
bool VxStringUnmapIndices(VxStringRef self, VxCharUnitKind kind, VxRange units, VxRange& range)
{
    switch (VxChunkSimplifyType(self, VxChunkTypeForCharUnitKind(kind))) {
    case VxTextChunkType::Codeunit: range = units; return true;
    case VxTextChunkType::Codepoint: return VxStringUnmapCodepointIndices(self, units, range);
    case VxTextChunkType::Character: range = VxStringUnmapGraphemeIndices(self, units); return true;
    case VxTextChunkType::Line:
    case VxTextChunkType::Paragraph:
    case VxTextChunkType::Sentence:
    case VxTextChunkType::Item:
    case VxTextChunkType::TrueWord:
    case VxTextChunkType::Word:
    case VxTextChunkType::Token:
    case VxTextChunkType::Byte: break;
    }
    return false;
}

bool VxStringMapTrueWordIndices(VxStringRef self, VxLocaleRef locale, VxRange words, VxRange& units)
{
    VxOwnedBreakIterator iterator;
    if (!startBreaking(self, locale, VxBreakIteratorType::Word, iterator))
        return false;

    VxRange word;
    // Takes words.offset + 1 words, the last being the first one wanted. The index has 64 bits
    // because a 32-bit one could never exceed an offset of 0xFFFFFFFF, and the condition would not
    // end the loop.
    for (uint64_t index = 0; index <= words.offset; ++index) {
        if (!VxLocaleWordBreakIteratorAdvance(iterator.get(), word)) {
            // Too few words is not an error: the result is an empty range at the end.
            units = {self->length, 0};
            return true;
        }
    }
    // A count of 0 runs to the last word.
    units = word;
    // The first word is already in, so counting starts at 1. In "one two three", words {1, 2}
    // start from {4, 3}, and "three" stretches that to {4, 9}, gap included.
    for (uint32_t taken = 1; taken != words.length && VxLocaleWordBreakIteratorAdvance(iterator.get(), word); ++taken)
        units.length = word.end() - units.offset;
    return true;
}

bool VxStringUnmapTrueWordIndices(VxStringRef self, VxLocaleRef locale, VxRange units, VxRange& words)
{
    VxOwnedBreakIterator iterator;
    if (!liesInside(self, units) || !startBreaking(self, locale, VxBreakIteratorType::Word, iterator))
        return false;
    if (units.offset == self->length) {
        words = units;
        return true;
    }
    words = {};
    // A word belongs where its end falls, and one that reaches past the units stops the count. In
    // "one two three", units {5, 3} give {1, 1}: "one" lies before, the cut "two" counts as
    // inside, "three" is left out.
    for (VxRange word; VxLocaleWordBreakIteratorAdvance(iterator.get(), word) && word.end() <= units.end();)
        ++(word.end() <= units.offset ? words.offset : words.length);
    return true;
}

bool VxStringMapSentenceIndices(VxStringRef self, VxLocaleRef locale, VxRange sentences, VxRange& units)
{
    VxOwnedBreakIterator iterator;
    if (!startBreaking(self, locale, VxBreakIteratorType::Sentence, iterator))
        return false;
    // The iterator keeps its place between the two calls, so the second one counts on from start.
    const uint32_t start = advanceBoundaries(self, iterator.get(), sentences.offset);
    units = {start, start == self->length ? 0 : advanceBoundaries(self, iterator.get(), sentences.length) - start};
    return true;
}

bool VxStringUnmapSentenceIndices(VxStringRef self, VxLocaleRef locale, VxRange units, VxRange& sentences)
{
    VxOwnedBreakIterator iterator;
    if (!liesInside(self, units) || !startBreaking(self, locale, VxBreakIteratorType::Sentence, iterator))
        return false;
    if (units.offset == self->length) {
        sentences = units;
        return true;
    }
    sentences = {};
    // A sentence belongs where its start falls, unlike a word. With starts at 0, 10 and 20, units
    // {12, 10} give {2, 1}. The loop ends because units.end() is at most the length, which
    // advanceBoundaries returns at the latest.
    for (uint32_t start = 0; start < units.end(); start = advanceBoundaries(self, iterator.get(), 1))
        ++(start < units.offset ? sentences.offset : sentences.length);
    return true;
}

uint32_t VxStringNextGraphemeBreak(VxStringRef self, uint32_t index)
{
    if (index >= self->length)
        return kVxNoGraphemeBreak;
    // Native text has a boundary at each unit, as VxStringIsGraphemeClusterBoundary also says, so
    // no scan is needed.
    const uint32_t next = VxStringIsNative(self) ? index + 1 : stepGrapheme(VxStringGetView(self), index);
    // The end of the text is not reported as a break.
    return next < self->length ? next : kVxNoGraphemeBreak;
}

uint32_t VxStringPreviousGraphemeBreak(VxStringRef self, uint32_t index)
{
    // The index is lowered before the test, so index 3 tries 2 and then 1. The start of the text
    // is not reported, and an index past the end is first brought back to the length.
    for (index = std::min(index, self->length); index > 1;) {
        if (VxStringIsGraphemeClusterBoundary(self, --index))
            return index;
    }
    return kVxNoGraphemeBreak;
}

bool VxStringIsGraphemeClusterBoundary(VxStringRef self, uint32_t index)
{
    const VxTextView text = VxStringGetView(self);
    if (text.isNative() || index == 0 || index >= text.length())
        return true;
    // The pair test comes first, because between the halves of a pair there are no two code points
    // to compare.
    return !VxUnicodeIsSurrogatePair(text[index - 1], text[index]) &&
           isGraphemeBoundary(text, index, text.codepointBefore(index), text.codepointAt(index));
}

// Moves position back over the code point it returns, so repeated calls walk to the start, where
// the result is false and codepoint is left alone.
bool VxStringCodepointBefore(VxStringRef self, uint32_t& position, char32_t& codepoint)
{
    if (position == 0)
        return false;
    codepoint = VxStringGetView(self).codepointBefore(position);
    position -= VxUnicodeCodepointWidth(codepoint);
    return true;
}

bool VxStringCodepointIsWordPart(char32_t codepoint)
{
    return VxUnicodeIsAlphabetic(codepoint) || VxUnicodeIsDigit(codepoint);
}
