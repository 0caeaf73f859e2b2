#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "foundation/string/matching.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/properties.h"

namespace {

// A string that will not change under the iterator.
VxOwnedString fixedCopy(VxStringRef string)
{
    VxOwnedString copy;
    return VxStringCopy(string, copy.out()) ? std::move(copy) : VxRetained(kVxEmptyString);
}

// Which native characters are whitespace: words are found by asking it of every character. In line, since each word
// found asks for the table.
[[gnu::always_inline]] inline const std::array<bool, 256>& nativeWhitespace()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> whitespace{};
        for (uint32_t character = 0; character < whitespace.size(); ++character)
            whitespace[character] = VxUnicodeIsWhitespace(VxUnicodeCharMapFromNative(VxNativeChar(character)));
        return whitespace;
    }();
    return table;
}

// Whether every white space character is a control character, a space or above ASCII, as in the native character set,
// so that eight characters that are none of these can be passed over at once.
[[gnu::always_inline]] inline bool isSpaceControlOrHigh()
{
    static const bool holds = [] {
        const std::array<bool, 256>& whitespace = nativeWhitespace();
        return std::none_of(whitespace.begin() + '!', whitespace.begin() + 0x80, [](bool isSpace) { return isSpace; });
    }();
    return holds;
}

// The first of the characters from `at` to `last` that is white space, or `last`.
const VxNativeChar* findNativeSpace(const VxNativeChar* at, const VxNativeChar* last,
                                    const std::array<bool, 256>& whitespace)
{
    if (std::endian::native == std::endian::little && isSpaceControlOrHigh()) {
        constexpr uint64_t kOnes = 0x0101010101010101;
        constexpr uint64_t kHighs = 0x8080808080808080;
        for (; last - at >= 8; at += 8) {
            uint64_t word;
            std::memcpy(&word, at, sizeof word);
            // The high bit of each character below '!' (after the first such, perhaps of others too) and of each
            // above ASCII: none of white space is missed, and each that is marked is asked of the table.
            for (uint64_t marked = (((word - kOnes * '!') & ~word) | word) & kHighs; marked != 0;
                 marked &= marked - 1) {
                const VxNativeChar* const candidate = at + std::countr_zero(marked) / 8;
                if (whitespace[*candidate])
                    return candidate;
            }
        }
    }
    while (at != last && !whitespace[*at])
        ++at;
    return at;
}

// The first index from `index` on, but before `end`, whose character is whitespace as `isSpace` wants it; else `end`.
uint32_t findSpace(VxTextView text, uint32_t index, uint32_t end, bool isSpace)
{
    if (text.isNative()) {
        const std::array<bool, 256>& whitespace = nativeWhitespace();
        const VxNativeChar* chars = text.native();
        while (index < end && whitespace[chars[index]] != isSpace)
            ++index;
        return index;
    }
    while (index < end && VxUnicodeIsWhitespace(text[index]) != isSpace)
        ++index;
    return index;
}

uint32_t skipSpace(VxTextView text, uint32_t index, uint32_t end)
{
    return findSpace(text, index, end, false);
}

uint32_t endOfQuotedWord(VxStringRef text, uint32_t inside, VxStringRef lineDelimiter, VxStringOptions options)
{
    const uint32_t length = VxStringGetLength(text);
    uint32_t quote;
    if (!VxStringFirstIndexOfChar(text, '"', inside, VxStringOptions::Exact, quote))
        quote = length;
    VxRange lineEnd;
    const VxRange quoted{inside, quote - inside + VxStringGetLength(lineDelimiter)};
    if (VxStringFind(text, quoted, lineDelimiter, options, lineEnd) && lineEnd.offset < quote)
        return lineEnd.end();
    return std::min(quote + 1, length);
}

class VxDelimitedChunkIterator final : public VxTextChunkIterator {
public:
    VxDelimitedChunkIterator(VxStringRef text, VxTextChunkType type, VxRange range, VxStringRef delimiter)
        : VxTextChunkIterator(text, type, range),
          m_delimiter(fixedCopy(delimiter)),
          m_start(m_chunk.offset),
          m_next(m_start)
    {}

    void setDelimiter(VxStringRef delimiter) override
    {
        if (m_type != VxTextChunkType::Paragraph && delimiter != m_delimiter)
            m_delimiter = fixedCopy(delimiter);
    }

    bool next() override
    {
        if (m_next >= m_end)
            return false;
        VxRange delimiter;
        if (!findDelimiter(delimiter))
            delimiter = {m_end, 0};
        moveTo(m_next, delimiter.offset);
        m_next = delimiter.end();
        m_exhausted = m_next == m_end;
        return true;
    }

    // A needle that holds delimiters is among the chunks when it is several whole ones.
    bool isAmong(VxStringRef needle) override
    {
        if (VxStringIsEmpty(needle))
            return chunkOffset(needle, 0, kNoLimit, true) != 0;
        VxRange found;
        return search(needle, true, found);
    }

    uint32_t chunkOffset(VxStringRef needle, uint32_t skip, uint32_t limit, bool wholeMatch) override
    {
        if (VxStringIsEmpty(needle))
            return VxTextChunkIterator::chunkOffset(needle, skip, limit, wholeMatch);
        VxRange found;
        if (!skipChunks(skip) || !search(needle, wholeMatch, found))
            return 0;
        const VxRange passed{m_chunk.offset, found.offset - m_chunk.offset};
        const uint32_t number = 1 + VxStringCount(m_text, passed, m_delimiter, m_options);
        return number <= limit ? number : 0;
    }

private:
    // The next delimiter. Native text composes nothing, and an ASCII character that is no letter has no other case:
    // such a delimiter of one character can only be itself, whatever the options, and is looked for as a byte.
    bool findDelimiter(VxRange& found) const
    {
        const VxTextView text = VxStringGetView(m_text);
        if (const int unit = text.isNative() ? VxChunkDelimiterByte(m_delimiter) : -1; unit >= 0) {
            const void* match = std::memchr(text.native() + m_next, unit, m_end - m_next);
            found = {match ? static_cast<uint32_t>(static_cast<const VxNativeChar*>(match) - text.native()) : 0, 1};
            return match != nullptr;
        }
        return VxStringFind(m_text, from(m_next), m_delimiter, m_options, found);
    }

    bool search(VxStringRef needle, bool wholeMatch, VxRange& found) const
    {
        for (uint32_t start = m_chunk.offset; VxStringFind(m_text, from(start), needle, m_options, found);
             start = found.offset + 1) {
            if (!wholeMatch || isBetweenDelimiters(found))
                return true;
        }
        return false;
    }

    bool isBetweenDelimiters(VxRange range) const
    {
        const VxRange before{m_start, range.offset - m_start};
        const VxRange after = from(range.end());
        uint32_t matched;
        return (before.length == 0 || VxStringSharedSuffix(m_text, before, m_delimiter, m_options, matched)) &&
               (after.length == 0 || VxStringSharedPrefix(m_text, after, m_delimiter, m_options, matched));
    }

    VxOwnedString m_delimiter;
    uint32_t m_start;
    uint32_t m_next;
};

class VxWordChunkIterator final : public VxTextChunkIterator {
public:
    VxWordChunkIterator(VxStringRef text, VxRange range, VxStringRef lineDelimiter)
        : VxTextChunkIterator(text, VxTextChunkType::Word, range), m_lineDelimiter(fixedCopy(lineDelimiter))
    {}

    bool next() override
    {
        const VxTextView view = VxStringGetView(m_text);
        if (view.isNative())
            return nextNative(view.native());
        const uint32_t start = skipSpace(view, m_chunk.end(), m_end);
        if (start >= m_end)
            return false;
        uint32_t end = start;
        VxChunkSkipWord(m_text, m_lineDelimiter, m_options, false, end);
        moveTo(start, end);
        return true;
    }

private:
    // Native words that are not quoted, nearly all of them, are found by one loop each way over the characters.
    bool nextNative(const VxNativeChar* chars)
    {
        const bool* const whitespace = m_whitespace.data();
        const VxNativeChar* const rangeEnd = chars + m_end;
        const VxNativeChar* start = chars + m_chunk.end();
        while (start < rangeEnd && whitespace[*start])
            ++start;
        if (start >= rangeEnd)
            return false;
        uint32_t end = uint32_t(start - chars);
        if (*start == '"') {
            VxChunkSkipWord(m_text, m_lineDelimiter, m_options, false, end);
        } else {
            const VxNativeChar* const textEnd = chars + VxStringGetLength(m_text);
            const VxNativeChar* after = start + 1;
            while (after < textEnd && !whitespace[*after])
                ++after;
            end = uint32_t(after - chars);
        }
        moveTo(uint32_t(start - chars), end);
        return true;
    }

    VxOwnedString m_lineDelimiter;
    const std::array<bool, 256>& m_whitespace = nativeWhitespace();
};

// Sentences and true words. The range is segmented as a text of its own.
class VxBreakListChunkIterator final : public VxTextChunkIterator {
public:
    VxBreakListChunkIterator(VxStringRef text, VxTextChunkType type, VxRange range)
        : VxTextChunkIterator(text, type, range), m_start(m_chunk.offset)
    {
        const bool words = type == VxTextChunkType::TrueWord;
        VxOwnedString part;
        VxOwnedBreakIterator breaks;
        if (!VxStringCopySubstring(m_text, range, part.out()) ||
            !VxLocaleBreakIteratorCreate(kVxBasicLocale,
                                         words ? VxBreakIteratorType::Word : VxBreakIteratorType::Sentence, breaks) ||
            !VxLocaleBreakIteratorSetText(breaks.get(), part))
            return;
        const auto advance = words ? VxLocaleWordBreakIteratorAdvance : advanceSentence;
        for (VxRange segment; advance(breaks.get(), segment);)
            m_segments.push_back(segment);
    }

    bool next() override
    {
        if (m_next == m_segments.size())
            return false;
        const VxRange segment = m_segments[m_next++];
        m_chunk = {m_start + segment.offset, segment.length};
        m_exhausted = m_next == m_segments.size();
        return true;
    }

private:
    static bool advanceSentence(VxBreakIteratorRef breaks, VxRange& sentence)
    {
        const int32_t boundary = VxLocaleBreakIteratorAdvance(breaks);
        if (boundary == kVxBreakIteratorDone)
            return false;
        sentence = {sentence.end(), uint32_t(boundary) - sentence.end()};
        return true;
    }

    uint32_t m_start;
    std::vector<VxRange> m_segments;
    size_t m_next = 0;
};

class VxCharChunkIterator final : public VxTextChunkIterator {
public:
    VxCharChunkIterator(VxStringRef text, VxRange range) : VxTextChunkIterator(text, VxTextChunkType::Character, range)
    {}

    bool next() override
    {
        const uint32_t start = m_chunk.end();
        if (start >= m_end)
            return false;
        moveTo(start, VxStringNextGraphemeBreak(m_text, start));
        return true;
    }
};

class VxCodepointChunkIterator final : public VxTextChunkIterator {
public:
    VxCodepointChunkIterator(VxStringRef text, VxRange range)
        : VxTextChunkIterator(text, VxTextChunkType::Codepoint, range)
    {}

    bool next() override
    {
        const uint32_t start = m_chunk.end();
        if (start >= m_end)
            return false;
        moveTo(start, start + VxUnicodeCodepointWidth(VxStringGetCodepointAtIndex(m_text, start)));
        return true;
    }
};

// Answers its questions without walking. Any substring counts as being among the units.
class VxCodeunitChunkIterator final : public VxTextChunkIterator {
public:
    VxCodeunitChunkIterator(VxStringRef text, VxRange range)
        : VxTextChunkIterator(text, VxTextChunkType::Codeunit, range)
    {}

    bool next() override
    {
        const uint32_t start = m_chunk.end();
        if (start >= m_end)
            return false;
        moveTo(start, start + 1);
        return true;
    }

    uint32_t countChunks() override { return m_end - m_chunk.end(); }

    bool isAmong(VxStringRef needle) override { return chunkOffset(needle, 0, kNoLimit, false) != 0; }

    uint32_t chunkOffset(VxStringRef needle, uint32_t skip, uint32_t limit, bool wholeMatch) override
    {
        VxRange searched = VxRange{skip, limit}.clampedTo(countChunks());
        searched.offset += m_chunk.end();
        VxRange found;
        if (!VxStringFind(m_text, searched, needle, m_options, found) || (wholeMatch && found.length > 1))
            return 0;
        return found.offset - searched.offset + 1;
    }
};

std::unique_ptr<VxTextChunkIterator> createIterator(VxStringRef text, VxRange range, VxTextChunkType type,
                                                    VxStringRef lineDelimiter, VxStringRef itemDelimiter)
{
    switch (VxChunkSimplifyType(text, type)) {
    case VxTextChunkType::Line: return std::make_unique<VxDelimitedChunkIterator>(text, type, range, lineDelimiter);
    case VxTextChunkType::Paragraph:
        return std::make_unique<VxDelimitedChunkIterator>(text, type, range, kVxLineEndString);
    case VxTextChunkType::Item: return std::make_unique<VxDelimitedChunkIterator>(text, type, range, itemDelimiter);
    case VxTextChunkType::Sentence:
    case VxTextChunkType::TrueWord: return std::make_unique<VxBreakListChunkIterator>(text, type, range);
    case VxTextChunkType::Word: return std::make_unique<VxWordChunkIterator>(text, range, lineDelimiter);
    case VxTextChunkType::Character: return std::make_unique<VxCharChunkIterator>(text, range);
    case VxTextChunkType::Codepoint: return std::make_unique<VxCodepointChunkIterator>(text, range);
    case VxTextChunkType::Codeunit: return std::make_unique<VxCodeunitChunkIterator>(text, range);
    case VxTextChunkType::Token:
    case VxTextChunkType::Byte: break;
    }
    return nullptr;
}

} // namespace

VxTextChunkType VxChunkSimplifyType(VxStringRef text, VxTextChunkType type)
{
    const bool sameAsUnits = (type == VxTextChunkType::Codepoint && VxStringIsBasic(text)) ||
                             (type == VxTextChunkType::Character && VxStringIsTrivial(text));
    return sameAsUnits ? VxTextChunkType::Codeunit : type;
}

VxTextChunkType VxChunkTypeForCharUnitKind(VxCharUnitKind kind)
{
    return VxTextChunkType(uint32_t(VxTextChunkType::Codeunit) - uint32_t(kind));
}

void VxChunkSkipWord(VxStringRef text, VxStringRef lineDelimiter, VxStringOptions options, bool skipTrailingSpace,
                     uint32_t& index)
{
    const VxTextView view = VxStringGetView(text);
    if (index < view.length() && view[index] == '"') {
        index = endOfQuotedWord(text, index + 1, lineDelimiter, options);
    } else {
        index = findSpace(view, index, view.length(), true);
    }
    if (skipTrailingSpace)
        index = skipSpace(view, index, view.length());
}

uint32_t VxChunkSkipWords(VxStringRef text, VxStringRef lineDelimiter, VxStringOptions options, uint32_t count,
                          uint32_t end, uint32_t& index)
{
    end = std::min(end, VxStringGetLength(text));
    uint32_t skipped = 0;
    uint32_t at = index;
    // Native words that are not quoted, the common case, are skipped in one loop over the characters.
    if (VxStringIsNative(text) && at < end) {
        const std::array<bool, 256>& whitespace = nativeWhitespace();
        const VxNativeChar* chars = VxStringGetViewOfRange(text, {at, end - at}).native();
        for (; skipped < count && at < end && chars[at] != '"'; ++skipped) {
            while (at < end && !whitespace[chars[at]])
                ++at;
            while (at < end && whitespace[chars[at]])
                ++at;
        }
    }
    for (; skipped < count && at < end; ++skipped) {
        VxChunkSkipWord(text, lineDelimiter, options, true, at);
        at = std::min(at, end);
    }
    index = at;
    return skipped;
}

bool VxChunkFindNativeWord(VxStringRef text, VxRange range, uint32_t skip, VxRange& found)
{
    range = range.clampedTo(VxStringGetLength(text));
    return VxChunkFindNativeWordIn(VxStringGetViewOfRange(text, range).native(), range, skip, found);
}

namespace {

// The words of any range, one character at a time, or eight where white space allows.
[[gnu::noinline]] bool findNativeWordByCharacters(const VxNativeChar* chars, VxRange range, uint32_t skip,
                                                  VxRange& found)
{
    const std::array<bool, 256>& whitespace = nativeWhitespace();
    const VxNativeChar* const last = chars + range.end();
    const VxNativeChar* at = chars + range.offset;
    while (at != last && whitespace[*at])
        ++at;
    // Each word is skipped with the white space after it, and the sought one too, which is then left out.
    for (uint32_t skipped = 0; skipped <= skip && at != last; ++skipped) {
        if (*at == '"')
            return false;
        const VxNativeChar* const start = at;
        at = findNativeSpace(at, last, whitespace);
        if (skipped == skip) {
            found = {uint32_t(start - chars), uint32_t(at - start)};
            return true;
        }
        while (at != last && whitespace[*at])
            ++at;
    }
    found = {uint32_t(at - chars), 0};
    return true;
}

#if defined(__x86_64__)
// The words of a range of 4 to 64 native characters, as VxChunkFindNativeWordIn finds them, from masks of where its
// white space and quotes lie: a line or an item of a few words takes no step for each character. Characters below '!'
// and above ASCII are marked sixteen at a time, and those of them other than the space are asked of the table.
constexpr uint32_t kLeastMasked = 4;
constexpr uint32_t kMostMasked = 64;

struct NativeMarks {
    uint64_t marked = 0; // Below '!' or above ASCII: white space perhaps.
    uint64_t spaces = 0;
    uint64_t quotes = 0;
};

// The marks of sixteen characters in one vector.
[[gnu::always_inline]] inline NativeMarks marksOf(__m128i units)
{
    const auto bits = [](__m128i matches) { return uint64_t(uint32_t(_mm_movemask_epi8(matches))); };
    // Compared as signed bytes, those above ASCII are below '!' too.
    return {bits(_mm_cmplt_epi8(units, _mm_set1_epi8('!'))), bits(_mm_cmpeq_epi8(units, _mm_set1_epi8(' '))),
            bits(_mm_cmpeq_epi8(units, _mm_set1_epi8('"')))};
}

[[gnu::always_inline]] inline void markSixteen(const VxNativeChar* from, uint32_t shift, NativeMarks& marks)
{
    const NativeMarks sixteen = marksOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    marks.marked |= sixteen.marked << shift;
    marks.spaces |= sixteen.spaces << shift;
    marks.quotes |= sixteen.quotes << shift;
}

// The marks of a range of one to two halves, read as its first and its last half, which overlap: no load reaches past
// the range, and the two halves lie in one vector at 0 and 8.
template<typename Half>
[[gnu::always_inline]] inline NativeMarks markEnds(const VxNativeChar* first, uint32_t length)
{
    Half low, high;
    std::memcpy(&low, first, sizeof low);
    std::memcpy(&high, first + length - sizeof high, sizeof high);
    const NativeMarks ends = marksOf(_mm_set_epi64x(int64_t(high), int64_t(low)));
    constexpr uint64_t kHalf = (uint64_t(1) << sizeof(Half)) - 1;
    const auto join = [length](uint64_t bits) {
        return (bits & kHalf) | (((bits >> 8) & kHalf) << (length - sizeof(Half)));
    };
    return {join(ends.marked), join(ends.spaces), join(ends.quotes)};
}

// Those of the marked characters that are white space.
[[gnu::noinline]] uint64_t markedSpaces(const VxNativeChar* first, uint64_t marked)
{
    const std::array<bool, 256>& whitespace = nativeWhitespace();
    uint64_t spaces = 0;
    for (; marked != 0; marked &= marked - 1) {
        if (whitespace[first[std::countr_zero(marked)]])
            spaces |= marked & -marked;
    }
    return spaces;
}

// Where the words of a range of 4 to 64 native characters begin, with the marks that finding one of them asks.
struct NativeWordMarks {
    uint64_t starts = 0;
    uint64_t spaces = 0;
    uint64_t quotes = 0;
};

[[gnu::always_inline]] inline NativeWordMarks markWords(const VxNativeChar* first, uint32_t length)
{
    NativeMarks marks;
    if (length > 16) {
        // The last sixteen end with the range, and overlap those before them with the same marks.
        for (uint32_t offset = 0; offset < length; offset += 16) {
            const uint32_t from = std::min(offset, length - 16);
            markSixteen(first + from, from, marks);
        }
    } else if (length >= 8) {
        marks = markEnds<uint64_t>(first, length);
    } else {
        marks = markEnds<uint32_t>(first, length);
    }
    const uint64_t inside = length == kMostMasked ? ~uint64_t(0) : (uint64_t(1) << length) - 1;
    uint64_t spaces = marks.spaces & inside;
    if (const uint64_t others = marks.marked & ~spaces & inside; others != 0)
        spaces |= markedSpaces(first, others);
    // A word begins where white space or the range's start is followed by another character.
    return {~spaces & ((spaces << 1) | 1) & inside, spaces, marks.quotes};
}

// The word that follows `skip` others, from the marks of its range.
[[gnu::always_inline]] inline bool pickWord(const NativeWordMarks& words, VxRange range, uint32_t skip, VxRange& found)
{
    uint64_t starts = words.starts;
    for (uint32_t skipped = 0; skipped < skip && starts != 0; ++skipped) {
        if (starts & -starts & words.quotes)
            return false;
        starts &= starts - 1;
    }
    if (starts == 0) {
        found = {range.end(), 0};
        return true;
    }
    const uint64_t start = starts & -starts;
    if (start & words.quotes)
        return false;
    const uint64_t after = words.spaces & ~((start << 1) - 1);
    const auto offset = uint32_t(std::countr_zero(start));
    const uint32_t end = after == 0 ? range.length : uint32_t(std::countr_zero(after));
    found = {range.offset + offset, end - offset};
    return true;
}

[[gnu::noinline]] bool findMaskedNativeWord(const VxNativeChar* chars, VxRange range, uint32_t skip, VxRange& found)
{
    if (!isSpaceControlOrHigh()) [[unlikely]]
        return findNativeWordByCharacters(chars, range, skip, found);
    return pickWord(markWords(chars + range.offset, range.length), range, skip, found);
}

[[gnu::noinline]] bool findMaskedNativeWordPair(const VxNativeChar* chars, VxRange range, uint32_t firstSkip,
                                                uint32_t secondSkip, VxRange& first, VxRange& second)
{
    if (!isSpaceControlOrHigh()) [[unlikely]]
        return findNativeWordByCharacters(chars, range, firstSkip, first) &&
               findNativeWordByCharacters(chars, range, secondSkip, second);
    const NativeWordMarks words = markWords(chars + range.offset, range.length);
    return pickWord(words, range, firstSkip, first) && pickWord(words, range, secondSkip, second);
}
#endif

} // namespace

bool VxChunkFindNativeWordIn(const VxNativeChar* chars, VxRange range, uint32_t skip, VxRange& found)
{
    // Either way is a call of its own, so that a long range goes its way without the registers that masks take.
#if defined(__x86_64__)
    if (range.length >= kLeastMasked && range.length <= kMostMasked)
        return findMaskedNativeWord(chars, range, skip, found);
#endif
    return findNativeWordByCharacters(chars, range, skip, found);
}

bool VxChunkFindNativeWordPairIn(const VxNativeChar* chars, VxRange range, uint32_t firstSkip, uint32_t secondSkip,
                                 VxRange& first, VxRange& second)
{
#if defined(__x86_64__)
    if (range.length >= kLeastMasked && range.length <= kMostMasked)
        return findMaskedNativeWordPair(chars, range, firstSkip, secondSkip, first, second);
#endif
    return findNativeWordByCharacters(chars, range, firstSkip, first) &&
           findNativeWordByCharacters(chars, range, secondSkip, second);
}

uint32_t VxChunkNativeWordOffset(VxStringRef text, VxRange range, VxStringRef needle, VxStringRef lineDelimiter,
                                 VxStringOptions options, uint32_t skip)
{
    const VxTextView view = VxStringGetView(text);
    const VxTextView sought = VxStringGetView(needle);
    range = range.clampedTo(view.length());
    const uint32_t end = range.end();
    const VxNativeChar* const chars = view.native();
    const std::array<bool, 256>& whitespace = nativeWhitespace();
    // As in chunkOffset, a word that ends before the first occurrence cannot hold the needle.
    VxRange found;
    if (!VxTextMatching::find(view, range, sought, options, found))
        return 0;
    uint32_t number = 0;
    for (uint32_t at = range.offset;;) {
        while (at < end && whitespace[chars[at]])
            ++at;
        if (at >= end)
            return 0;
        uint32_t wordEnd = at;
        if (chars[at] == '"') {
            VxChunkSkipWord(text, lineDelimiter, options, false, wordEnd);
        } else {
            while (wordEnd < view.length() && !whitespace[chars[wordEnd]])
                ++wordEnd;
        }
        wordEnd = std::min(wordEnd, end);
        VxRange inWord;
        if (++number > skip && wordEnd >= found.end() &&
            VxTextMatching::find(view, {at, wordEnd - at}, sought, options, inWord))
            return number - skip;
        at = wordEnd;
    }
}

VxTextChunkIterator::VxTextChunkIterator(VxStringRef text, VxTextChunkType type, VxRange range)
    : m_text(fixedCopy(text)), m_type(type)
{
    range = range.clampedTo(VxStringGetLength(m_text));
    m_chunk = {range.offset, 0};
    m_end = range.end();
    m_exhausted = range.length == 0;
}

void VxTextChunkIterator::moveTo(uint32_t start, uint32_t end)
{
    m_exhausted = end >= m_end;
    m_chunk = {start, std::min(end, m_end) - start};
}

bool VxTextChunkIterator::skipChunks(uint32_t skip)
{
    // The sum wraps for a skip of -1, which stays on the empty chunk before the first.
    for (uint32_t steps = skip + 1; steps > 0; --steps) {
        if (!next())
            return false;
    }
    return true;
}

uint32_t VxTextChunkIterator::countChunks()
{
    uint32_t count = 0;
    while (next())
        ++count;
    return count;
}

bool VxTextChunkIterator::isAmong(VxStringRef needle)
{
    return !VxStringIsEmpty(needle) && chunkOffset(needle, 0, kNoLimit, true) != 0;
}

uint32_t VxTextChunkIterator::chunkOffset(VxStringRef needle, uint32_t skip, uint32_t limit, bool wholeMatch)
{
    if (!skipChunks(skip))
        return 0;
    // A chunk is a range of the text, and native text is compared a character at a time, so a chunk that ends before
    // the needle's first occurrence from here on cannot hold it: those are passed over without a search.
    uint32_t firstEnd = 0;
    const VxTextView text = VxStringGetView(m_text);
    if (!wholeMatch && needle != nullptr && text.isNative() && VxStringIsNative(needle)) {
        VxRange found;
        if (!VxTextMatching::find(text, from(m_chunk.offset), VxStringGetView(needle), m_options, found))
            return 0;
        firstEnd = found.end();
    }
    const auto passes = wholeMatch ? VxStringSubstringIsEqualTo : VxStringSubstringContains;
    for (uint32_t number = 1; number <= limit; ++number) {
        if (m_chunk.end() >= firstEnd && passes(m_text, m_chunk, needle, m_options))
            return number;
        if (!next())
            break;
    }
    return 0;
}

std::unique_ptr<VxTextChunkIterator> VxChunkCreateTextChunkIterator(VxStringRef text, VxRange range,
                                                                    VxTextChunkType type, VxStringRef lineDelimiter,
                                                                    VxStringRef itemDelimiter, VxStringOptions options)
{
    auto iterator = createIterator(text, range, type, lineDelimiter, itemDelimiter);
    if (iterator)
        iterator->setOptions(options);
    return iterator;
}
