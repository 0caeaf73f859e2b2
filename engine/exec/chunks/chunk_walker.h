// Steps from chunk to chunk through a range of a string, for the units that can be walked from any chunk's start:
// lines, items, paragraphs, words, characters and code points.
//
// Scripts commonly read `line i of t` for every i. So the positions found in a long text are remembered for as long as
// the text stays as it is, and reaching a chunk then takes a few steps whatever its number.

#pragma once

#include "engine/core/object_type.h"
#include "foundation/string.h"

#include <optional>
#include <span>
#include <vector>

class VxChunkCheckpoints;
class VxExecutionContext;
struct VxChunkIndex;

// A unit of a chunk that lies inside another, and its place there, counted from 1.
struct VxChunkPlace {
    VxChunkType type = VxChunkType::None;
    uint32_t place = 0;
};

class VxChunkWalker {
public:
    // The range must lie inside the text.
    VxChunkWalker(const VxExecutionContext& context, VxChunkType type, VxStringRef text, VxRange range);
    // Pieces between the delimiter, which the walker borrows.
    VxChunkWalker(const VxExecutionContext& context, VxStringRef delimiter, VxStringRef text, VxRange range);

    // Chunk `place`, counted from 1, of lines or items of native text in the range, when one unit that nothing else
    // can equal delimits them and the chunk can be reached without an index: found by looking at the text alone, as
    // a walker would find it (without its delimiter; the range's end where there are fewer chunks). Else false.
    // `missing` tells how many chunks there are too few, as seek tells it.
    static bool findSimpleChunk(const VxExecutionContext& context, VxChunkType type, uint32_t place, VxStringRef text,
                                VxRange range, VxRange& chunk, uint32_t& missing);

    // The last line or item of a range of native text, when one unit that nothing else can equal delimits them: found
    // from the range's end, as marking finds it (without its delimiter). Else false, as for an empty range.
    static bool findLastSimpleChunk(const VxExecutionContext& context, VxChunkType type, VxStringRef text,
                                    VxRange range, VxRange& chunk);

    // Narrows a range of native text through the places, outermost first, each found within the one before as a walker
    // finds it there, by reading the characters where they lie; for a range too short to have an index. Answers how
    // many it found: it stops before a unit that it leaves to the general way (a unit other than lines, items, words
    // and characters, a delimiter of more than one unit or a quoted word), and, for a write, before a line or item
    // that is not there yet.
    static size_t findNativePlaces(const VxExecutionContext& context, std::span<const VxChunkPlace> places,
                                   VxStringRef text, bool toWrite, VxRange& range);
    // Two units within one range of native text, found in one go as findNativePlaces finds each, after the range is
    // narrowed through the places `around`: a piece and the place that it is written to, as in a put of one word of an
    // item into another word of it. False, having found nothing, where findNativePlaces would leave a unit of them to
    // the general way.
    static bool findNativePlacePair(const VxExecutionContext& context, std::span<const VxChunkPlace> around,
                                    VxChunkPlace first, VxChunkPlace second, VxStringRef text, bool toWrite,
                                    VxRange range, VxRange& firstRange, VxRange& secondRange);

    // Where the chunk that follows `skip` others begins. When the range ends first, its end, and how many skips are
    // left.
    uint32_t seek(uint32_t skip, uint32_t& missing) const;
    uint32_t count() const;

    // Moves from the start of a chunk to the start of the next. False, at the end of the range, when it cannot.
    bool advance(uint32_t& position) const;

    // For lines, items and paragraphs.
    bool findDelimiter(uint32_t from, VxRange& found) const;
    // Where the chunk that the last seek reached at `start`, after `skip` others, ends before its delimiter, when the
    // index of the text has been told since, by noteEnd.
    bool findKnownEnd(uint32_t skip, uint32_t start, uint32_t& end) const;
    void noteEnd(uint32_t skip, uint32_t start, uint32_t end) const;
    // The line or item that follows `skip` others in the range, when it is the one that the walkers of the text last
    // found and ended, or the one after it where one unit that nothing else can equal delimits them, and the text has
    // not changed since but as the index knows: found as a walker would find it (without its delimiter). Else false.
    static bool findLastSought(const VxExecutionContext& context, VxChunkType type, uint32_t skip, VxStringRef text,
                               VxRange range, VxRange& chunk)
    {
        // Only a long text has an index, and the first few chunks are not sought by it.
        return skip >= kFewChunks && range.length >= kShortText &&
               findLastSoughtByIndex(context, type, skip, text, range, chunk);
    }
    // The same for a range of a long text, past the first few chunks.
    static bool findLastSoughtByIndex(const VxExecutionContext& context, VxChunkType type, uint32_t skip,
                                      VxStringRef text, VxRange range, VxRange& chunk);

    // Where the last chunk begins, if that can be told by looking backwards.
    std::optional<uint32_t> findLastChunk() const;
    // The length of the delimiter that ends at the position.
    uint32_t delimiterLengthBefore(uint32_t position) const;

    bool isDelimited() const { return m_isDelimited; }
    uint32_t end() const { return m_end; }

    // Walks another range of the same text, as a walker made for it would. The range must lie inside the text.
    void setRange(VxRange range)
    {
        m_start = range.offset;
        m_end = range.end();
    }

    // Below these, walking is quicker than looking for an index.
    static constexpr uint32_t kShortText = 256;
    static constexpr uint32_t kFewChunks = 4;

private:
    static constexpr char16_t kNoUnit = 0xFFFF;

    uint32_t firstChunk() const;
    void findUnit();
    VxChunkIndex& index() const;
    // Whether the index knows the chunks that this walker walks, or the first part of them.
    bool isWalkOf(const VxChunkIndex& index) const;
    uint32_t skipWordsNoting(uint32_t position, uint32_t skip, uint32_t& skipped,
                             VxChunkCheckpoints* checkpoints) const;

    VxStringRef m_text;
    VxStringRef m_delimiter; // For words, the line delimiter, which ends an unclosed quote.
    uint32_t m_start;
    uint32_t m_end;
    VxChunkType m_type;
    VxStringOptions m_options;
    bool m_isDelimited;
    char16_t m_unit = kNoUnit;               // The delimiter, when it is one unit that nothing else can equal.
    mutable VxChunkIndex* m_known = nullptr; // The index that the last seek went by, when it reached its chunk.
};

// Keeps the positions known in a string across an edit: those before it, and, when the edit adds or removes nothing
// that parts the chunks, those after it too, moved by the change in length.
class VxChunkIndexEdit {
public:
    VxChunkIndexEdit(VxValueRef text, VxRange replaced, VxValueRef inserted);
    // The same for units put in, which must not be the text's own.
    VxChunkIndexEdit(VxStringRef text, VxRange replaced, VxTextView inserted);
    void finish(VxValueRef editedText) const
    {
        // Nothing was kept of a text that no index knows.
        if (m_index != nullptr)
            finishKept(editedText);
    }

private:
    void begin(VxStringRef text, VxRange replaced, VxTextView inserted);
    void finishKept(VxValueRef editedText) const;
    void keep(VxStringRef text, VxRange replaced, const VxTextView* inserted);
    // The usual edit of a loop over a text's lines, inside the line last sought and before the text's end, of units
    // that hold no delimiter, where the index is the text's only one: moves the index's positions at once. False,
    // having changed nothing, where keep must serve.
    bool moveWithinLastSought(VxStringRef text, VxRange replaced, VxTextView inserted);
    void finishMoved(VxValueRef editedText) const;

    VxChunkIndex* m_index = nullptr;
    VxStringRef m_text = nullptr; // The text as it was watched before the edit.
    uint64_t m_lastUse = 0;
    std::optional<uint32_t> m_count; // Kept only when the positions after the edit are.
    uint32_t m_movedAfter = UINT32_MAX;
    int64_t m_shift = 0;
    bool m_isMoved = false; // Whether the positions were moved before the edit, by moveWithinLastSought.
};
