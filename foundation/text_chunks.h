// Chunks: the lines, items, words, characters and other parts of a value that the language names by number.
// The resolvers turn chunk numbers into a position and a count; the iterators walk the chunks of a string.

#pragma once

#include <memory>

#include "foundation/string.h"

enum class VxTextChunkType : uint32_t {
#define VX_TEXT_CHUNK(name, kind, ...) name = kind,
#include "foundation/text_chunk_types.def"
};

// Codeunit where the characters or code points of this string are its code units, else the type itself.
VxTextChunkType VxChunkSimplifyType(VxStringRef text, VxTextChunkType type);
VxTextChunkType VxChunkTypeForCharUnitKind(VxCharUnitKind kind);

// ---- Resolving chunk numbers
//
// 1 is the first chunk, -1 the last, and 0 the position before the first. The result counts chunks from 0, and from the
// start of the enclosing range when there is one. Only strict rules fail; otherwise the caller clamps the result.

struct VxChunkRules {
    bool strict = false;
    bool allowZero = false;
    bool allowPastEnd = false; // By one chunk.
};

// Whether the number of chunks plays any part in resolving these chunk numbers.
constexpr bool VxChunkNeedsCount(int32_t first, int32_t last, VxChunkRules rules)
{
    return first < 0 || last < 0 || rules.strict;
}

bool VxChunkResolveRangeWithCount(uint32_t count, int32_t first, int32_t last, VxChunkRules rules, VxRange& chunks);
bool VxChunkResolveIndexWithCount(uint32_t count, int32_t number, VxChunkRules rules, VxRange& chunks);

// For chunks of any kind: `countChunks()` is called only when it is needed.
bool VxChunkResolveRange(auto&& countChunks, int32_t first, int32_t last, VxChunkRules rules, VxRange& chunks)
{
    const uint32_t count = VxChunkNeedsCount(first, last, rules) ? countChunks() : 0;
    return VxChunkResolveRangeWithCount(count, first, last, rules, chunks);
}

bool VxChunkResolveIndex(auto&& countChunks, int32_t number, VxChunkRules rules, VxRange& chunks)
{
    const uint32_t count = VxChunkNeedsCount(number, number, rules) ? countChunks() : 0;
    return VxChunkResolveIndexWithCount(count, number, rules, chunks);
}

// Pass kVxWholeRange as `within` when there is no enclosing range. For characters it is given in code units.
bool VxChunkResolveByteRange(VxDataRef data, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                             VxRange& chunks);
bool VxChunkResolveByteIndex(VxDataRef data, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks);
bool VxChunkResolveCodeunitRange(VxStringRef text, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                                 VxRange& chunks);
bool VxChunkResolveCodeunitIndex(VxStringRef text, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks);
bool VxChunkResolveCharRange(VxStringRef text, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                             VxRange& chunks);
bool VxChunkResolveCharIndex(VxStringRef text, VxRange within, int32_t number, VxChunkRules rules, VxRange& chunks);
bool VxChunkResolveElementRange(VxProperListRef list, VxRange within, int32_t first, int32_t last, VxChunkRules rules,
                                VxRange& chunks);
bool VxChunkResolveElementIndex(VxProperListRef list, VxRange within, int32_t number, VxChunkRules rules,
                                VxRange& chunks);

// ---- Walking chunks

// Moves `index` past the word that begins there. A word in double quotes ends after its closing quote or after the next
// line delimiter, whichever comes first; any other word ends at white space.
void VxChunkSkipWord(VxStringRef text, VxStringRef lineDelimiter, VxStringOptions options, bool skipTrailingSpace,
                     uint32_t& index);
// Skips up to `count` words, each with the white space after it, while `index` lies before `end`, where it stops at the
// latest. Answers how many it skipped.
uint32_t VxChunkSkipWords(VxStringRef text, VxStringRef lineDelimiter, VxStringOptions options, uint32_t count,
                          uint32_t end, uint32_t& index);
// The word that follows `skip` others in a range of native text, without the white space after it, found as skipping
// words from the range's start finds it; empty at the end where there are fewer. False, having found nothing, where a
// quoted word comes first, whose end the line delimiter may decide.
bool VxChunkFindNativeWord(VxStringRef text, VxRange range, uint32_t skip, VxRange& found);
// The same within native characters already at hand, which hold the range at its own offsets.
bool VxChunkFindNativeWordIn(const VxNativeChar* chars, VxRange range, uint32_t skip, VxRange& found);
// Two words of one range, as two calls of VxChunkFindNativeWordIn find them, looking at the characters once. False
// where either call would answer false; the words are then not both found.
bool VxChunkFindNativeWordPairIn(const VxNativeChar* chars, VxRange range, uint32_t firstSkip, uint32_t secondSkip,
                                 VxRange& first, VxRange& second);

// For a native text and needle: the number of the first word in the range that holds the needle, after `skip` words
// that are passed, counted from 1; 0 when none does. What a word iterator's chunkOffset answers, without copying the
// text, for a caller that changes nothing meanwhile.
uint32_t VxChunkNativeWordOffset(VxStringRef text, VxRange range, VxStringRef needle, VxStringRef lineDelimiter,
                                 VxStringOptions options, uint32_t skip);

// The byte that a delimiter of one ASCII character without another case is looked for as in native text, which
// composes nothing: such a delimiter can match only itself there, whatever the options. -1 for any other delimiter.
inline int VxChunkDelimiterByte(VxStringRef delimiter)
{
    if (VxStringGetLength(delimiter) != 1)
        return -1;
    const char16_t unit = VxStringGetCharAtIndex(delimiter, 0);
    const char16_t lower = unit | 0x20;
    return unit < 0x80 && (lower < 'a' || lower > 'z') && unit != '`' ? unit : -1;
}

// Moves forward only, over the text as it was when the iterator was made. Each of the three questions uses it up.
class VxTextChunkIterator {
public:
    static constexpr uint32_t kNoLimit = UINT32_MAX;

    virtual ~VxTextChunkIterator() = default;

    // Steps to the next chunk; false when there is none.
    virtual bool next() = 0;

    virtual uint32_t countChunks();
    virtual bool isAmong(VxStringRef needle);

    // The number of the first chunk that holds the needle, or is it, counted from 1 after the skipped ones; 0 when none
    // up to the limit does.
    virtual uint32_t chunkOffset(VxStringRef needle, uint32_t skip, uint32_t limit, bool wholeMatch);

    // These take effect from the next step. Only line and item iterators have a delimiter to change.
    void setOptions(VxStringOptions options) { m_options = options; }
    virtual void setDelimiter(VxStringRef) {}

    VxTextChunkType type() const { return m_type; }
    VxStringRef text() const { return m_text; }

    // The current chunk, in code units.
    VxRange range() const { return m_chunk; }
    [[nodiscard]] bool copyString(VxStringRef& chunk) const { return VxStringCopySubstring(m_text, m_chunk, chunk); }

    // The current chunk is known to be the last.
    bool isExhausted() const { return m_exhausted; }

protected:
    VxTextChunkIterator(VxStringRef text, VxTextChunkType type, VxRange range = kVxWholeRange);

    VxRange from(uint32_t offset) const { return {offset, m_end - offset}; }

    // Makes the text between these offsets, or as much as lies in the range, the current chunk.
    void moveTo(uint32_t start, uint32_t end);

    // Makes the first chunk after the skipped ones current.
    bool skipChunks(uint32_t skip);

    VxOwnedString m_text;
    VxRange m_chunk;
    uint32_t m_end;
    bool m_exhausted;
    VxStringOptions m_options = VxStringOptions::CaselessNormalized;
    VxTextChunkType m_type;
};

// Null for tokens and bytes. Pass kVxWholeRange for the whole text.
std::unique_ptr<VxTextChunkIterator> VxChunkCreateTextChunkIterator(VxStringRef text, VxRange range,
                                                                    VxTextChunkType type, VxStringRef lineDelimiter,
                                                                    VxStringRef itemDelimiter, VxStringOptions options);
