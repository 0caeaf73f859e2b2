#include "engine/exec/chunks/chunk_walker.h"

#include "engine/core/services.h"
#include "engine/exec/context.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Where every kStride-th chunk begins, in order. A change of length moves all those after it; the move is kept as one
// shift of those from some checkpoint on, and carried out only as far as the next change needs, so that a loop which
// changes each line of a text in turn moves a few checkpoints at each change, not all that follow.
class VxChunkCheckpoints {
public:
    VxChunkCheckpoints() = default;
    VxChunkCheckpoints(std::initializer_list<uint32_t> positions) : m_positions(positions) {}

    size_t size() const { return m_positions.size(); }
    bool empty() const { return m_positions.empty(); }
    // Positions kept from m_shiftedFrom on are short by m_shift; unsigned arithmetic wraps both ways alike.
    [[gnu::always_inline]] uint32_t operator[](size_t index) const
    {
        return index >= m_shiftedFrom ? uint32_t(m_positions[index] + m_shift) : m_positions[index];
    }
    uint32_t back() const { return (*this)[size() - 1]; }
    void push_back(uint32_t position) { m_positions.push_back(uint32_t(position - shiftAt(size()))); }

    // Forgets the checkpoints from `position` on.
    void eraseFrom(uint32_t position)
    {
        settle();
        m_positions.erase(std::ranges::lower_bound(m_positions, position), m_positions.end());
    }

    // Moves the checkpoints after `position` by `shift` units. `guess` is where the first of them may be.
    [[gnu::always_inline]] void shiftAfter(uint32_t position, int64_t shift, size_t guess)
    {
        // A loop that changes the pieces of one line after another shifts from the same checkpoint again and again:
        // the shift that is kept grows, and nothing else moves.
        if (guess != 0 && guess == m_shiftedFrom && guess <= size() && (*this)[guess - 1] <= position &&
            (guess == size() || (*this)[guess] > position)) {
            m_shift = uint32_t(m_shift + shift);
            return;
        }
        shiftFromFirstAfter(position, shift, guess);
    }

private:
    [[gnu::noinline]] void shiftFromFirstAfter(uint32_t position, int64_t shift, size_t guess)
    {
        // The first checkpoint after the position.
        size_t first = 0;
        if (guess > 0 && guess <= size() && (*this)[guess - 1] <= position &&
            (guess == size() || (*this)[guess] > position)) {
            first = guess;
        }
        for (size_t count = first == 0 ? size() : 0; count > 0;) {
            const size_t half = count / 2;
            if ((*this)[first + half] <= position) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        // Those between the two places are written out as they now lie, so that the one shift covers the rest.
        for (; m_shiftedFrom < first && m_shiftedFrom < size(); ++m_shiftedFrom)
            m_positions[m_shiftedFrom] = uint32_t(m_positions[m_shiftedFrom] + m_shift);
        for (size_t index = first; index < m_shiftedFrom && index < size(); ++index)
            m_positions[index] = uint32_t(m_positions[index] - m_shift);
        m_shiftedFrom = std::min(m_shiftedFrom, first);
        m_shift = uint32_t(m_shift + shift);
    }

    uint32_t shiftAt(size_t index) const { return index >= m_shiftedFrom ? m_shift : 0; }
    void settle()
    {
        for (size_t index = m_shiftedFrom; index < size(); ++index)
            m_positions[index] = uint32_t(m_positions[index] + m_shift);
        m_shiftedFrom = SIZE_MAX;
        m_shift = 0;
    }

    std::vector<uint32_t> m_positions;
    size_t m_shiftedFrom = SIZE_MAX;
    uint32_t m_shift = 0;
};

// The positions known in one range of one string. It does not keep the string alive, nor stop it from changing in
// place: it counts only while the string bears the "watched" mark.
struct VxChunkIndex {
    VxStringRef text = nullptr;
    VxOwnedString delimiter;
    uint32_t start = 0;
    uint32_t end = 0;
    VxChunkType type = VxChunkType::None;
    VxStringOptions options = VxStringOptions::Exact;
    VxChunkCheckpoints checkpoints;
    std::optional<uint32_t> count;
    uint64_t lastUse = 0;
    // Where the chunk last sought begins, after how many others; kept and moved as the checkpoints are. A loop that
    // reads and writes several chunks of each line in turn finds its line there, or one step on.
    uint32_t lastSkipped = 0;
    uint32_t lastStart = 0;
    // Where that line or item ends, before its delimiter, once it has been found; kept and moved as its start is.
    uint32_t lastEnd = 0;
    bool knowsLastEnd = false;
    // For lines and items: the delimiter, when it is one unit that nothing else can equal, so that an edit which
    // neither removes nor adds it leaves every chunk where it was.
    std::optional<char16_t> soleUnit;
};

namespace {

constexpr uint32_t kStride = 4;
static_assert(VxChunkWalker::kFewChunks == kStride, "the first chunks are those before the first checkpoint");

std::array<VxChunkIndex, 8> indexes;
size_t recentIndex = 0; // The one that answered last.
uint64_t useCount = 0;

const VxShutdownStep kDropIndexes{VxShutdownStage::Libraries, [] { indexes = {}; }};

// The text whose edit last kept its index after forgetting every other index of it, and how many indexes had been made
// then. Until another is made, that index is the only one of the text, so its next edit has none other to forget.
VxStringRef soleIndexedText = nullptr;
uint64_t soleIndexedAt = 0;
uint64_t indexesMade = 0;

// Forgets what was known of the string's earlier text, or of another string that once had its address. Text added at
// the end changes nothing of what was known.
[[gnu::noinline]] void startWatching(VxStringRef text)
{
    if (!VxStringIsWatchedAtStart(text)) {
        for (VxChunkIndex& index : indexes) {
            if (index.text == text) {
                index.text = nullptr;
                index.lastUse = 0;
            }
        }
    }
    VxStringSetWatched(text);
}

// A text watched already, as one that is edited again and again is, has nothing to forget.
[[gnu::always_inline]] inline void watch(VxStringRef text)
{
    if (!VxStringIsWatched(text))
        startWatching(text);
}

// Keeps what is known of the range's text before `kept`, which stays as it was, as the range comes to end further on.
// A chunk still begins where it began, but for the last position: the code point there may take two units, and the
// text after may join it.
void reachFurther(VxChunkIndex& index, uint32_t kept, uint32_t end)
{
    const uint32_t changed = std::max(kept, 1u) - 1;
    index.checkpoints.eraseFrom(changed);
    if (index.lastStart >= changed)
        index.lastSkipped = 0;
    // The last chunk sought ends where its delimiter begins, which a change anywhere in the delimiter moves.
    const uint32_t delimiterLength = index.delimiter ? std::max(VxStringGetLength(index.delimiter), 1u) : 1;
    if (index.lastSkipped == 0 || uint64_t(index.lastEnd) + delimiterLength > changed)
        index.knowsLastEnd = false;
    index.end = end;
    index.count.reset();
}

// Skips up to `skip` chunks of short native text that one unit delimits, a byte at a time: quicker there than a search
// for each delimiter. Answers where the next chunk starts, or `end`.
uint32_t skipNativeChunks(const VxNativeChar* chars, uint32_t position, uint32_t end, VxNativeChar unit, uint32_t skip,
                          uint32_t& skipped)
{
    const VxNativeChar* at = chars + position;
    const VxNativeChar* const last = chars + end;
    for (; skipped < skip; ++skipped) {
        while (at != last && *at != unit)
            ++at;
        if (at == last)
            break;
        ++at;
    }
    return uint32_t(at - chars);
}

// The first of the characters that is the unit, or `last`. The short way looks at eight at a time without a call, which
// the few characters of a line or an item take less long to walk than the library takes to begin.
[[gnu::always_inline]] inline const VxNativeChar* findShortly(const VxNativeChar* at, const VxNativeChar* last,
                                                              VxNativeChar unit)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101;
        constexpr uint64_t kHighs = 0x8080808080808080;
        const uint64_t pattern = kOnes * unit;
        for (; last - at >= 8; at += 8) {
            uint64_t word;
            std::memcpy(&word, at, sizeof word);
            // A byte of the unit becomes zero, and the lowest zero byte sets the lowest high bit.
            const uint64_t differences = word ^ pattern;
            if (const uint64_t zeros = (differences - kOnes) & ~differences & kHighs; zeros != 0)
                return at + std::countr_zero(zeros) / 8;
        }
    }
    while (at != last && *at != unit)
        ++at;
    return at;
}

// The last of the characters before `last` that is the unit, or null where none from `first` on is. Eight at a time
// from the end, as findShortly looks from the start.
[[gnu::always_inline]] inline const VxNativeChar* findLastShortly(const VxNativeChar* first, const VxNativeChar* last,
                                                                  VxNativeChar unit)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
        const uint64_t pattern = 0x0101010101010101 * unit;
        for (; last - first >= 8; last -= 8) {
            uint64_t word;
            std::memcpy(&word, last - 8, sizeof word);
            const uint64_t differences = word ^ pattern;
            // The high bit of each byte that is zero, exactly, so that the highest is the last unit.
            if (const uint64_t zeros = ~(((differences & kLows) + kLows) | differences) & ~kLows; zeros != 0)
                return last - 8 + (63 - std::countl_zero(zeros)) / 8;
        }
    }
    while (last != first) {
        if (*--last == unit)
            return last;
    }
    return nullptr;
}

// A bit for each of the eight characters at `at` that is the unit, the first lowest.
[[gnu::always_inline]] inline uint32_t unitBits(const VxNativeChar* at, uint64_t pattern)
{
    constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const uint64_t differences = word ^ pattern;
    // The high bit of each byte that is zero, exactly: no borrow crosses from one byte to the next.
    const uint64_t zeros = ~(((differences & kLows) + kLows) | differences) & ~kLows;
    // Gathers the eight high bits into the top byte, the first character's lowest.
    return uint32_t(((zeros >> 7) * 0x0102040810204080) >> 56);
}

// Past `skip` units of the characters from `at` to `last`, eight at a time; `skip` keeps how many are left where the
// characters end first.
[[gnu::always_inline]] inline const VxNativeChar* skipUnits(const VxNativeChar* at, const VxNativeChar* last,
                                                            VxNativeChar unit, uint32_t& skip)
{
    // One is found as quickly by looking for it.
    if (skip == 1) {
        const VxNativeChar* const found = findShortly(at, last, unit);
        if (found == last)
            return last;
        skip = 0;
        return found + 1;
    }
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t pattern = 0x0101010101010101 * unit;
        for (; skip > 0 && last - at >= 8; at += 8) {
            for (uint32_t bits = unitBits(at, pattern); bits != 0; bits &= bits - 1) {
                if (--skip == 0)
                    return at + std::countr_zero(bits) + 1;
            }
        }
    }
    for (; skip > 0 && at != last; ++at) {
        if (*at == unit)
            --skip;
    }
    return at;
}

// The chunk that follows `skip` others in the range, without its delimiter.
template<const VxNativeChar* (*find)(const VxNativeChar*, const VxNativeChar*, VxNativeChar)>
[[gnu::always_inline]] inline VxRange findChunk(const VxNativeChar* chars, VxRange range, uint32_t skip,
                                                VxNativeChar unit, uint32_t& missing)
{
    const VxNativeChar* const last = chars + range.end();
    uint32_t left = skip;
    const VxNativeChar* const at = skipUnits(chars + range.offset, last, unit, left);
    missing = left;
    const VxNativeChar* const finish = find(at, last, unit);
    return {static_cast<uint32_t>(at - chars), static_cast<uint32_t>(finish - at)};
}

// The same for a range of sixteen characters or more, sixteen at a time: a line of a few items takes a few steps.
[[gnu::always_inline]] inline VxRange findChunkInVectors(const VxNativeChar* chars, VxRange range, uint32_t skip,
                                                         VxNativeChar unit, uint32_t& missing)
{
#if defined(__x86_64__)
    constexpr uint32_t kVector = 16;
    // A line of up to four vectors is marked whole, and the chunk read from where its delimiters lie.
    if (constexpr uint32_t kMostMarked = 64; range.length >= kVector && range.length <= kMostMarked) {
        const __m128i units = _mm_set1_epi8(char(unit));
        const VxNativeChar* const first = chars + range.offset;
        uint64_t delimiters = 0;
        // The last vector ends with the range, and marks again some of those before it.
        for (uint32_t offset = 0; offset < range.length; offset += kVector) {
            const uint32_t from = std::min(offset, range.length - kVector);
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + from));
            delimiters |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, units)))) << from;
        }
        uint32_t start = 0;
        for (uint32_t left = skip; left > 0; --left) {
            if (delimiters == 0) {
                missing = left;
                return {range.end(), 0};
            }
            start = uint32_t(std::countr_zero(delimiters)) + 1;
            delimiters &= delimiters - 1;
        }
        missing = 0;
        const uint32_t finish = delimiters == 0 ? range.length : uint32_t(std::countr_zero(delimiters));
        return {range.offset + start, finish - start};
    }
    // One delimiter to pass is as quickly looked for eight at a time.
    if (range.length >= kVector && skip >= 2) {
        const __m128i units = _mm_set1_epi8(char(unit));
        const VxNativeChar* const first = chars + range.offset;
        const VxNativeChar* const last = chars + range.end();
        const VxNativeChar* start = skip == 0 ? first : nullptr;
        uint32_t left = skip;
        for (const VxNativeChar* at = first; at != last;) {
            // The last vector ends with the range, its characters before `at` left out.
            const VxNativeChar* const base = last - at >= kVector ? at : last - kVector;
            uint32_t bits = uint32_t(_mm_movemask_epi8(
                                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base)), units))) &
                            (~0u << (at - base));
            at = base + kVector;
            for (; bits != 0; bits &= bits - 1) {
                const VxNativeChar* const delimiter = base + std::countr_zero(bits);
                if (start != nullptr) {
                    missing = 0;
                    return {static_cast<uint32_t>(start - chars), static_cast<uint32_t>(delimiter - start)};
                }
                if (--left == 0)
                    start = delimiter + 1;
            }
        }
        missing = left;
        if (start == nullptr)
            return {range.end(), 0};
        return {static_cast<uint32_t>(start - chars), static_cast<uint32_t>(last - start)};
    }
#endif
    return findChunk<findShortly>(chars, range, skip, unit, missing);
}

// An ASCII character without another case, and without a part in any canonical equivalence.
bool equalsOnlyItself(char16_t unit)
{
    const char16_t lower = unit | 0x20;
    return unit < 0x80 && (lower < 'a' || lower > 'z') && (unit < ';' || unit > '>') && unit != '`';
}

// The byte that the line or item delimiter is looked for as in native text, or -1 where it takes the general search.
// The comma and the line end, which never change, are known without reading them.
[[gnu::always_inline]] inline int nativeDelimiterByte(const VxExecutionContext& context, VxChunkType type)
{
    const VxStringRef delimiter = type == VxChunkType::Item ? context.itemDelimiter() : context.lineDelimiter();
    if (delimiter == kVxCommaString)
        return ',';
    if (delimiter == kVxLineEndString)
        return '\n';
    return VxChunkDelimiterByte(delimiter);
}

// Makes the chunk after the one that the index last sought its last sought, as a seek to it and the search for its end
// would, where its sole unit follows that chunk: it begins after the unit and ends before the next. False, having
// changed nothing, where the last chunk ends the range.
// Out of line: a loop comes here once a line, and the chunks of the line that it reads find theirs without its frame.
[[gnu::noinline]] bool findNextSought(VxChunkIndex& index, VxStringRef text)
{
    const char16_t unit = *index.soleUnit;
    if (index.lastEnd >= index.end || VxStringGetCharAtIndex(text, index.lastEnd) != unit)
        return false;
    const uint32_t start = index.lastEnd + 1;
    const uint32_t skipped = index.lastSkipped + 1;
    if (skipped == index.checkpoints.size() * kStride)
        index.checkpoints.push_back(start);
    uint32_t end = 0;
    if (!VxStringFindAsciiUnit(text, unit, {start, index.end - start}, end))
        end = index.end;
    index.lastSkipped = skipped;
    index.lastStart = start;
    index.lastEnd = end;
    return true;
}

} // namespace

VxChunkWalker::VxChunkWalker(const VxExecutionContext& context, VxChunkType type, VxStringRef text, VxRange range)
    : m_text(text),
      m_start(range.offset),
      m_end(range.end()),
      m_type(type),
      m_options(context.compareOptions()),
      m_isDelimited(type == VxChunkType::Line || type == VxChunkType::Item || type == VxChunkType::Paragraph)
{
    if (type == VxChunkType::Item)
        m_delimiter = context.itemDelimiter();
    else
        m_delimiter = type == VxChunkType::Paragraph ? kVxLineEndString : context.lineDelimiter();
    findUnit();
}

VxChunkWalker::VxChunkWalker(const VxExecutionContext& context, VxStringRef delimiter, VxStringRef text, VxRange range)
    : m_text(text),
      m_delimiter(delimiter),
      m_start(range.offset),
      m_end(range.end()),
      m_type(VxChunkType::Item),
      m_options(context.compareOptions()),
      m_isDelimited(true)
{
    findUnit();
}

bool VxChunkWalker::findSimpleChunk(const VxExecutionContext& context, VxChunkType type, uint32_t place,
                                    VxStringRef text, VxRange range, VxRange& chunk, uint32_t& tooFew)
{
    if ((type != VxChunkType::Item && type != VxChunkType::Line) || !VxStringIsNative(text))
        return false;
    const uint32_t skip = place - 1;
    if (skip >= kFewChunks && range.length >= kShortText)
        return false; // The index of the long text answers.
    // As findUnit chooses for native text.
    const int byte = nativeDelimiterByte(context, type);
    if (byte < 0)
        return false;
    const auto unit = static_cast<VxNativeChar>(byte);

    if (range.length < kShortText) {
        const VxNativeChar* const chars = VxStringGetViewOfRange(text, range).native();
        chunk = findChunkInVectors(chars, range, skip, unit, tooFew);
        return true;
    }
    // One of the first chunks of a long text, which may have been edited further on: read where it lies.
    uint32_t start = range.offset;
    uint32_t found = 0;
    uint32_t skipped = 0;
    for (; skipped < skip && start != range.end(); ++skipped) {
        if (!VxStringFindAsciiUnit(text, unit, {start, range.end() - start}, found)) {
            start = range.end();
            break;
        }
        start = found + 1;
    }
    tooFew = skip - skipped;
    const bool ended = VxStringFindAsciiUnit(text, unit, {start, range.end() - start}, found);
    chunk = {start, (ended ? found : range.end()) - start};
    return true;
}

bool VxChunkWalker::findLastSimpleChunk(const VxExecutionContext& context, VxChunkType type, VxStringRef text,
                                        VxRange range, VxRange& chunk)
{
    if ((type != VxChunkType::Item && type != VxChunkType::Line) || !VxStringIsNative(text) || range.length == 0)
        return false;
    // As findUnit chooses for native text.
    const int byte = nativeDelimiterByte(context, type);
    if (byte < 0)
        return false;
    const auto unit = static_cast<VxNativeChar>(byte);
    const VxNativeChar* const chars = VxStringGetViewOfRange(text, range).native();
    const VxNativeChar* const first = chars + range.offset;
    const VxNativeChar* const last = chars + range.end();
    // The last unit belongs to the last chunk, even if it is a delimiter, as findLastChunk has it.
    const VxNativeChar* const before = findLastShortly(first, last - 1, unit);
    const VxNativeChar* const start = before == nullptr ? first : before + 1;
    chunk = {static_cast<uint32_t>(start - chars), static_cast<uint32_t>(findShortly(start, last, unit) - start)};
    return true;
}

namespace {

// Narrows the range of native text to one unit inside it, as findNativePlaces finds each. False, having left the range
// as it was, where the unit is left to the general way.
[[gnu::always_inline]] inline bool findNativePlace(const VxExecutionContext& context, const VxNativeChar* chars,
                                                   VxChunkPlace unit, bool toWrite, VxRange& range)
{
    const uint32_t skip = unit.place - 1;
    switch (unit.type) {
    case VxChunkType::Line:
    case VxChunkType::Item: {
        // As findSimpleChunk chooses the delimiter for native text.
        const int byte = nativeDelimiterByte(context, unit.type);
        if (byte < 0)
            return false;
        uint32_t missing = 0;
        const VxRange chunk = findChunkInVectors(chars, range, skip, static_cast<VxNativeChar>(byte), missing);
        if (toWrite && missing != 0)
            return false;
        range = chunk;
        return true;
    }
    case VxChunkType::Word: return VxChunkFindNativeWordIn(chars, range, skip, range);
    case VxChunkType::Character: {
        // Native text has one unit for each character.
        const VxRange character = VxRange{skip, 1}.clampedTo(range.length);
        range = {range.offset + character.offset, character.length};
        return true;
    }
    default: return false;
    }
}

} // namespace

size_t VxChunkWalker::findNativePlaces(const VxExecutionContext& context, std::span<const VxChunkPlace> places,
                                       VxStringRef text, bool toWrite, VxRange& range)
{
    if (!VxStringIsNative(text) || range.length >= kShortText)
        return 0;
    // Every range found lies inside the first, so one view serves them all.
    const VxNativeChar* const chars = VxStringGetViewOfRange(text, range).native();
    size_t found = 0;
    for (const VxChunkPlace& unit : places) {
        if (!findNativePlace(context, chars, unit, toWrite, range))
            return found;
        ++found;
    }
    return found;
}

bool VxChunkWalker::findNativePlacePair(const VxExecutionContext& context, std::span<const VxChunkPlace> around,
                                        VxChunkPlace first, VxChunkPlace second, VxStringRef text, bool toWrite,
                                        VxRange range, VxRange& firstRange, VxRange& secondRange)
{
    if (!VxStringIsNative(text) || range.length >= kShortText)
        return false;
    const VxNativeChar* const chars = VxStringGetViewOfRange(text, range).native();
    for (const VxChunkPlace& unit : around) {
        if (!findNativePlace(context, chars, unit, toWrite, range))
            return false;
    }
    VxRange one = range;
    VxRange other = range;
    // Two words of one item, as a swap of words reads and writes them, are found in one look at its characters.
    if (first.type == VxChunkType::Word && second.type == VxChunkType::Word) {
        if (!VxChunkFindNativeWordPairIn(chars, range, first.place - 1, second.place - 1, one, other))
            return false;
    } else if (!findNativePlace(context, chars, first, toWrite, one) ||
               !findNativePlace(context, chars, second, toWrite, other)) {
        return false;
    }
    firstRange = one;
    secondRange = other;
    return true;
}

namespace {

// The chunk that the index last sought, or the one after it, as findLastSoughtByIndex finds it where the chunk is not
// the one last sought itself or the delimiter is another string of the same text. Out of line, so that the usual case
// keeps no registers.
[[gnu::noinline]] bool findLastSoughtOtherwise(VxChunkIndex& recent, VxStringRef delimiter, uint32_t skip,
                                               VxStringRef text, VxRange& chunk)
{
    // The one after it too, as a loop over the lines of a text reads them, where its one unit delimits it.
    const bool isNext = recent.lastSkipped + uint64_t(1) == skip && recent.soleUnit;
    if ((recent.lastSkipped != skip && !isNext) ||
        (recent.delimiter.get() != delimiter &&
         !VxStringIsEqualTo(recent.delimiter, delimiter, VxStringOptions::Exact)) ||
        (isNext && !findNextSought(recent, text)))
        return false;
    recent.lastUse = ++useCount;
    chunk = {recent.lastStart, recent.lastEnd - recent.lastStart};
    return true;
}

} // namespace

bool VxChunkWalker::findLastSoughtByIndex(const VxExecutionContext& context, VxChunkType type, uint32_t skip,
                                          VxStringRef text, VxRange range, VxRange& chunk)
{
    // As seek goes by the index, and finds the chunk where it last found it, with nothing to walk. Every chunk that a
    // loop reads of a long text asks, so what tells most apart is asked first.
    VxChunkIndex& recent = indexes[recentIndex];
    if (recent.text != text || !recent.knowsLastEnd || recent.type != type || recent.start != range.offset ||
        recent.end != range.end() || (type != VxChunkType::Item && type != VxChunkType::Line) ||
        !VxStringIsWatched(text) || recent.options != context.compareOptions())
        return false;
    const VxStringRef delimiter = type == VxChunkType::Item ? context.itemDelimiter() : context.lineDelimiter();
    if (recent.lastSkipped != skip || recent.delimiter.get() != delimiter)
        return findLastSoughtOtherwise(recent, delimiter, skip, text, chunk);
    recent.lastUse = ++useCount;
    chunk = {recent.lastStart, recent.lastEnd - recent.lastStart};
    return true;
}

void VxChunkWalker::findUnit()
{
    if (m_isDelimited && VxStringGetLength(m_delimiter) == 1) {
        const char16_t unit = VxStringGetCharAtIndex(m_delimiter, 0);
        // Native text has no characters to compose.
        if (equalsOnlyItself(unit) || (unit >= ';' && unit <= '>' && VxStringIsNative(m_text)))
            m_unit = unit;
    }
}

bool VxChunkWalker::findDelimiter(uint32_t from, VxRange& found) const
{
    if (m_unit == kNoUnit)
        return VxStringFind(m_text, {from, m_end - from}, m_delimiter, m_options, found);

    uint32_t offset = 0;
    const bool isFound = VxStringFindAsciiUnit(m_text, m_unit, {from, m_end - from}, offset);
    found = {isFound ? offset : m_end, 1};
    return isFound;
}

std::optional<uint32_t> VxChunkWalker::findLastChunk() const
{
    if (m_unit == kNoUnit || m_start == m_end)
        return std::nullopt;
    // The last unit belongs to the last chunk, even if it is a delimiter.
    const VxTextView view = VxStringGetView(m_text);
    uint32_t position = m_end - 1;
    while (position > m_start && view[position - 1] != m_unit)
        --position;
    return position;
}

uint32_t VxChunkWalker::delimiterLengthBefore(uint32_t position) const
{
    uint32_t length = 0;
    return VxStringSharedSuffix(m_text, {m_start, position - m_start}, m_delimiter, m_options, length) ? length : 0;
}

bool VxChunkWalker::advance(uint32_t& position) const
{
    if (m_isDelimited) {
        VxRange delimiter;
        const bool found = findDelimiter(position, delimiter);
        position = found ? delimiter.end() : m_end;
        return found;
    }
    if (position >= m_end)
        return false;
    if (m_type == VxChunkType::Word)
        VxChunkSkipWords(m_text, m_delimiter, m_options, 1, m_end, position);
    else if (m_type == VxChunkType::Character)
        position = VxStringNextGraphemeBreak(m_text, position);
    else
        position += VxStringIsValidSurrogatePair(m_text, position) ? 2 : 1;
    position = std::min(position, m_end);
    return true;
}

uint32_t VxChunkWalker::firstChunk() const
{
    uint32_t position = m_start;
    if (m_type == VxChunkType::Word) {
        while (position < m_end && VxUnicodeIsWhitespace(VxStringGetCharAtIndex(m_text, position)))
            ++position;
    }
    return position;
}

bool VxChunkWalker::isWalkOf(const VxChunkIndex& index) const
{
    return index.text == m_text && index.type == m_type && index.start == m_start && index.options == m_options &&
           index.end <= m_end &&
           (index.delimiter.get() == m_delimiter ||
            VxStringIsEqualTo(index.delimiter, m_delimiter, VxStringOptions::Exact));
}

VxChunkIndex& VxChunkWalker::index() const
{
    watch(m_text);
    // A loop over the chunks of one text asks for the same index again and again.
    if (VxChunkIndex& recent = indexes[recentIndex]; recent.end == m_end && isWalkOf(recent)) {
        recent.lastUse = ++useCount;
        return recent;
    }
    VxChunkIndex* oldest = &indexes.front();
    VxChunkIndex* shorter = nullptr;
    for (VxChunkIndex& index : indexes) {
        if (isWalkOf(index)) {
            if (index.end == m_end) {
                index.lastUse = ++useCount;
                recentIndex = size_t(&index - indexes.data());
                return index;
            }
            if (!shorter || index.end > shorter->end)
                shorter = &index;
        }
        if (index.lastUse < oldest->lastUse)
            oldest = &index;
    }
    // The same text reaching further, as when a loop adds to the end of the text that it reads.
    if (shorter) {
        reachFurther(*shorter, shorter->end, m_end);
        if (shorter->checkpoints.empty())
            shorter->checkpoints.push_back(firstChunk());
        shorter->lastUse = ++useCount;
        recentIndex = size_t(shorter - indexes.data());
        return *shorter;
    }
    *oldest = {m_text, VxRetained(m_delimiter), m_start, m_end, m_type, m_options, {firstChunk()}, {}, ++useCount};
    ++indexesMade;
    if ((m_type == VxChunkType::Item || m_type == VxChunkType::Line) && VxStringGetLength(m_delimiter) == 1 &&
        equalsOnlyItself(VxStringGetCharAtIndex(m_delimiter, 0)))
        oldest->soleUnit = VxStringGetCharAtIndex(m_delimiter, 0);
    recentIndex = size_t(oldest - indexes.data());
    return *oldest;
}

uint32_t VxChunkWalker::seek(uint32_t skip, uint32_t& missing) const
{
    VxChunkIndex* known = nullptr;
    VxChunkCheckpoints* checkpoints = nullptr;
    uint32_t skipped = 0;
    uint32_t position = 0;
    m_known = nullptr;
    if (skip >= kFewChunks && m_end - m_start >= kShortText) {
        known = &index();
        checkpoints = &known->checkpoints;
        const uint32_t nearest = std::min<size_t>(skip / kStride, checkpoints->size() - 1);
        skipped = nearest * kStride;
        position = (*checkpoints)[nearest];
        if (known->lastSkipped > skipped && known->lastSkipped <= skip) {
            skipped = known->lastSkipped;
            position = known->lastStart;
            // Where that chunk is known to end before a delimiter of one unit, the next begins after it, without a
            // walk over the chunk again.
            if (skipped < skip && known->knowsLastEnd && m_unit != kNoUnit && known->lastEnd < m_end &&
                VxStringGetCharAtIndex(m_text, known->lastEnd) == m_unit) {
                position = known->lastEnd + 1;
                if (++skipped == checkpoints->size() * kStride)
                    checkpoints->push_back(position);
            }
        }
    } else {
        position = firstChunk();
        if (m_type == VxChunkType::Word) {
            missing = skip - VxChunkSkipWords(m_text, m_delimiter, m_options, skip, m_end, position);
            return position;
        }
        if (m_unit != kNoUnit && m_end - m_start < kShortText && VxStringIsNative(m_text)) {
            position = skipNativeChunks(VxStringGetViewOfRange(m_text, {position, m_end - position}).native(), position,
                                        m_end, static_cast<VxNativeChar>(m_unit), skip, skipped);
            missing = skip - skipped;
            return position;
        }
    }

    if (m_type == VxChunkType::Word) {
        position = skipWordsNoting(position, skip, skipped, checkpoints);
    } else {
        while (skipped < skip && advance(position)) {
            ++skipped;
            if (checkpoints && skipped == checkpoints->size() * kStride)
                checkpoints->push_back(position);
        }
    }
    missing = skip - skipped;
    // Only a chunk that was reached begins where the walk stopped.
    if (known && missing == 0) {
        if (known->lastSkipped != skipped)
            known->knowsLastEnd = false;
        known->lastSkipped = skipped;
        known->lastStart = position;
        m_known = known;
    }
    return position;
}

bool VxChunkWalker::findKnownEnd(uint32_t skip, uint32_t start, uint32_t& end) const
{
    if (m_known == nullptr || !m_known->knowsLastEnd || m_known->lastSkipped != skip || m_known->lastStart != start)
        return false;
    end = m_known->lastEnd;
    return true;
}

void VxChunkWalker::noteEnd(uint32_t skip, uint32_t start, uint32_t end) const
{
    if (m_known == nullptr || m_known->lastSkipped != skip || m_known->lastStart != start)
        return;
    m_known->lastEnd = end;
    m_known->knowsLastEnd = true;
}

// The walk of seek over words, which skips as far as each checkpoint in one go.
uint32_t VxChunkWalker::skipWordsNoting(uint32_t position, uint32_t skip, uint32_t& skipped,
                                        VxChunkCheckpoints* checkpoints) const
{
    while (skipped < skip) {
        const uint32_t wanted = (checkpoints ? std::min(skip, (skipped / kStride + 1) * kStride) : skip) - skipped;
        const uint32_t done = VxChunkSkipWords(m_text, m_delimiter, m_options, wanted, m_end, position);
        skipped += done;
        if (done < wanted)
            break;
        if (checkpoints && skipped == checkpoints->size() * kStride)
            checkpoints->push_back(position);
    }
    return position;
}

uint32_t VxChunkWalker::count() const
{
    if (m_end - m_start < kShortText) {
        uint32_t chunks = 0;
        for (uint32_t position = firstChunk(); position < m_end; advance(position))
            ++chunks;
        return chunks;
    }
    // Counted on from the last chunk whose start is known, so that counting again after text was added at the end
    // walks only what was added.
    VxChunkIndex& known = index();
    if (!known.count) {
        VxChunkCheckpoints& checkpoints = known.checkpoints;
        auto chunks = uint32_t((checkpoints.size() - 1) * kStride);
        for (uint32_t position = checkpoints.back(); position < m_end;) {
            ++chunks;
            if (advance(position) && chunks == checkpoints.size() * kStride)
                checkpoints.push_back(position);
        }
        known.count = chunks;
    }
    return *known.count;
}

namespace {

template<typename Test>
bool anyUnit(VxTextView view, VxRange range, Test test)
{
    if (view.isNative())
        return std::any_of(view.native() + range.offset, view.native() + range.end(), test);
    return std::any_of(view.units() + range.offset, view.units() + range.end(), test);
}

// Whether the unit is among the native characters. The few of a chunk's text are looked at in two loads of a word,
// which may overlap, without a loop.
[[gnu::always_inline]] inline bool holdsNativeUnit(const VxNativeChar* at, size_t count, VxNativeChar unit)
{
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighs = 0x8080808080808080;
    const uint64_t pattern = kOnes * unit;
    // A byte of the unit becomes zero; a word holds a zero byte exactly when this sets a high bit.
    const auto holdsUnit = [pattern](uint64_t word) {
        const uint64_t differences = word ^ pattern;
        return ((differences - kOnes) & ~differences & kHighs) != 0;
    };
    if (count > 16)
        return std::memchr(at, unit, count) != nullptr;
    if (count >= 8) {
        uint64_t first, last;
        std::memcpy(&first, at, sizeof first);
        std::memcpy(&last, at + count - sizeof last, sizeof last);
        return holdsUnit(first) || holdsUnit(last);
    }
    if (count >= 4) {
        uint32_t first, last;
        std::memcpy(&first, at, sizeof first);
        std::memcpy(&last, at + count - sizeof last, sizeof last);
        return holdsUnit(first | uint64_t(last) << 32);
    }
    return count > 0 && (at[0] == unit || at[count / 2] == unit || at[count - 1] == unit);
}

// Whether replacing the range by the text leaves every chunk boundary where it was, counted from the nearer end.
bool keepsBoundaries(const VxChunkIndex& index, VxStringRef text, VxRange replaced, const VxTextView& added)
{
    const VxRange whole{0, added.length()};
    if (index.soleUnit) {
        // Found by its one unit alone, whatever is around it.
        const char16_t delimiter = *index.soleUnit;
        const auto holdsDelimiter = [delimiter](const VxTextView& view, VxRange range) {
            if (view.isNative())
                return holdsNativeUnit(view.native() + range.offset, range.length,
                                       static_cast<VxNativeChar>(delimiter));
            return anyUnit(view, range, [delimiter](char16_t unit) { return unit == delimiter; });
        };
        // The line or item sought last lies between two of the units, and holds none: an edit inside it, as a loop
        // makes to the pieces of each line in turn, has only the units put in to look at.
        const bool isInLastSought =
            index.knowsLastEnd && index.lastStart <= replaced.offset && replaced.end() <= index.lastEnd;
        // The view of the replaced text is taken last: it may move the gap, and with it the units put in where they
        // are the text's own.
        return !holdsDelimiter(added, whole) &&
               (isInLastSought || !holdsDelimiter(VxStringGetViewOfRange(text, replaced), replaced));
    }
    const VxTextView before = VxStringGetViewOfRange(text, replaced);
    if (index.type != VxChunkType::Word || VxStringGetLength(index.delimiter) != 1)
        return false;
    // Letters put in place of a word's letters: printable ASCII that neither quotes nor ends a line, where no word can
    // begin or end. Neither side may be empty, or words would join or part.
    const char16_t delimiter = VxStringGetCharAtIndex(index.delimiter, 0);
    const auto partsWords = [delimiter](char16_t unit) {
        return unit <= ' ' || unit > '~' || unit == '"' || unit == delimiter;
    };
    return replaced.length > 0 && added.length() > 0 && !anyUnit(before, replaced, partsWords) &&
           !anyUnit(added, whole, partsWords);
}

} // namespace

VxChunkIndexEdit::VxChunkIndexEdit(VxValueRef text, VxRange replaced, VxValueRef inserted)
{
    if (VxValueGetTypeCode(text) != VxValueTypeCode::String ||
        !VxStringIsWatchedAtStart(static_cast<VxStringRef>(text)))
        return;
    if (!inserted || VxValueGetTypeCode(inserted) != VxValueTypeCode::String) {
        keep(static_cast<VxStringRef>(text), replaced, nullptr);
        return;
    }
    // The view of the whole inserted text first, which may be the text itself, so that the other stays good.
    const VxTextView added = VxStringGetView(static_cast<VxStringRef>(inserted));
    keep(static_cast<VxStringRef>(text), replaced, &added);
}

// What keep and finish together do for such an edit, where the text is edited where it lies: the same positions moved
// by the same shift, and the same mark given back.
[[gnu::always_inline]] inline bool VxChunkIndexEdit::moveWithinLastSought(VxStringRef string, VxRange replaced,
                                                                          VxTextView inserted)
{
    VxChunkIndex& recent = indexes[recentIndex];
    const uint32_t length = VxStringGetLength(string);
    if (recent.text != string || string != soleIndexedText || indexesMade != soleIndexedAt ||
        !VxStringIsWatched(string) || recent.start != 0 || recent.end != length || !recent.soleUnit ||
        !recent.knowsLastEnd || replaced.offset < recent.lastStart || replaced.end() > recent.lastEnd ||
        replaced.end() >= length || !inserted.isNative() || recent.checkpoints.empty() ||
        holdsNativeUnit(inserted.native(), inserted.length(), static_cast<VxNativeChar>(*recent.soleUnit)))
        return false;
    // No chunk begins inside the replaced range or at its end, and the edit leaves the last chunk as it was, and so
    // the count too.
    const int64_t shift = int64_t(inserted.length()) - replaced.length;
    if (shift != 0)
        recent.checkpoints.shiftAfter(replaced.offset, shift, recent.lastSkipped / kStride + 1);
    recent.lastEnd = uint32_t(recent.lastEnd + shift);
    recent.end = uint32_t(length + shift);
    // Forgotten until the edit is done.
    recent.text = nullptr;
    m_index = &recent;
    m_text = string;
    m_lastUse = recent.lastUse;
    m_isMoved = true;
    return true;
}

// Most texts edited so have no index, and are let go without the registers that keeping one takes.
VxChunkIndexEdit::VxChunkIndexEdit(VxStringRef text, VxRange replaced, VxTextView inserted)
{
    if (text != nullptr && VxStringIsWatchedAtStart(text))
        begin(text, replaced, inserted);
}

[[gnu::noinline]] void VxChunkIndexEdit::begin(VxStringRef text, VxRange replaced, VxTextView inserted)
{
    if (!moveWithinLastSought(text, replaced, inserted))
        keep(text, replaced, &inserted);
}

// The index counts again once the text that it was moved for is the edited text, as long as it was moved for.
[[gnu::always_inline]] inline void VxChunkIndexEdit::finishMoved(VxValueRef editedText) const
{
    if (editedText != m_text || m_index->lastUse != m_lastUse || m_text != soleIndexedText ||
        indexesMade != soleIndexedAt || VxStringGetLength(m_text) != m_index->end ||
        m_index->checkpoints.back() > m_index->end)
        return;
    VxStringSetWatched(m_text);
    m_index->text = m_text;
}

// Finds what is known of the text, and keeps of it what the replacement leaves true. Without the units put in, only
// what lies before the replaced range is kept. Out of line, so that the usual edit keeps no registers for it.
[[gnu::noinline]] void VxChunkIndexEdit::keep(VxStringRef string, VxRange replaced, const VxTextView* inserted)
{
    watch(string);
    // The chunks of the whole text, or of the longest part of it from its start that is known; of two, the one used
    // last, which the one that answered last is, when it knows the whole text.
    const uint32_t length = VxStringGetLength(string);
    if (VxChunkIndex& recent = indexes[recentIndex]; recent.text == string && recent.start == 0 && recent.end == length)
        m_index = &recent;
    for (VxChunkIndex& index : m_index ? std::span<VxChunkIndex>() : std::span(indexes)) {
        const bool fromStart = index.text == string && index.start == 0 && index.end <= length;
        if (fromStart &&
            (!m_index || index.end > m_index->end || (index.end == m_index->end && index.lastUse > m_index->lastUse)))
            m_index = &index;
    }
    if (!m_index)
        return;
    if (m_index->end == VxStringGetLength(string) && inserted != nullptr &&
        keepsBoundaries(*m_index, string, replaced, *inserted)) {
        // No chunk begins inside the replaced range or at its end, so those after it begin after its end.
        m_movedAfter = replaced.offset;
        m_shift = int64_t(inserted->length()) - replaced.length;
        m_count = std::exchange(m_index->count, std::nullopt);
        // The count leaves out an empty last chunk after a delimiter, so an edit that reaches the end of the text may
        // change it by one: the last chunk emptied, or filled.
        if (replaced.end() >= VxStringGetLength(string))
            m_count.reset();
    } else {
        reachFurther(*m_index, std::min(replaced.offset, m_index->end), m_index->end);
    }
    m_index->text = nullptr;
    m_text = string;
    m_lastUse = m_index->lastUse;
}

void VxChunkIndexEdit::finishKept(VxValueRef editedText) const
{
    if (m_isMoved)
        return finishMoved(editedText);
    if (m_index->lastUse != m_lastUse || m_index->checkpoints.empty() || !editedText ||
        VxValueGetTypeCode(editedText) != VxValueTypeCode::String)
        return;
    const auto string = static_cast<VxStringRef>(editedText);
    VxChunkCheckpoints& checkpoints = m_index->checkpoints;
    if (m_shift != 0) {
        // An edit inside the line or item sought last moves the checkpoints after the one before it.
        const bool isInLastSought =
            m_index->knowsLastEnd && m_index->lastStart <= m_movedAfter && m_movedAfter <= m_index->lastEnd;
        checkpoints.shiftAfter(m_movedAfter, m_shift, isInLastSought ? m_index->lastSkipped / kStride + 1 : 0);
    }
    if (m_index->lastStart > m_movedAfter)
        m_index->lastStart = uint32_t(m_index->lastStart + m_shift);
    // An edit that ends the last chunk sought, or lies inside it or before it, moves its end.
    if (m_index->knowsLastEnd && m_index->lastEnd >= m_movedAfter)
        m_index->lastEnd = uint32_t(m_index->lastEnd + m_shift);
    if (checkpoints.back() > VxStringGetLength(string))
        return;
    // The text that was watched when the edit began has no index but those made for it since.
    if (string == m_text && string == soleIndexedText && indexesMade == soleIndexedAt) {
        VxStringSetWatched(string);
    } else {
        // A text only added to at its end, or not changed at all, keeps its other indexes, which stay true of it.
        const bool forgetsOthers = !VxStringIsWatchedAtStart(string);
        watch(string);
        soleIndexedText = forgetsOthers ? string : nullptr;
        soleIndexedAt = indexesMade;
    }
    m_index->text = string;
    m_index->end = VxStringGetLength(string);
    m_index->count = m_count;
}
