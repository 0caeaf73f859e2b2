// A paragraph as it is laid out: lines, cut at tabs into segments, which are made of pieces of runs.
//
// A layout is made whole and never edited. It holds the fonts and the images that its pieces show, and refers to runs
// by number, so it can be read only while its paragraph is unchanged; VxParagraph::layout sees to that.

#pragma once

#include "engine/text/text_types.h"
#include "foundation/value.h"

#include <limits>
#include <memory>
#include <span>
#include <vector>

class VxFont;
class VxRunWidths;
class VxParagraph;
class VxTextImage;

// The part of a run that lies in one segment.
struct VxTextPiece {
    std::shared_ptr<VxFont> font;
    std::shared_ptr<VxTextImage> image; // Shown in place of the text.
    VxIndexRange range;
    uint32_t run = 0;
    uint32_t segment = 0;
    uint32_t visualIndex = 0; // Its place in the segment, from the left.
    float x = 0;              // From the left of the segment's content.
    float width = 0;
    int16_t shift = 0;
    uint8_t bidiLevel = 0;

    bool isRightToLeft() const { return (bidiLevel & 1) != 0; }
    bool showsImage() const { return image && !range.isEmpty(); }

    // Without the line separator and the tab that may end it, which take no room.
    static VxIndexRange visiblePart(VxStringRef text, VxIndexRange part);
    float measureRange(VxStringRef text, VxIndexRange part) const;
    // The same, with the widths of runs measured before in this text. It may stop once past `enough`, as
    // VxFontMeasureSubstringFloat may.
    float measureRange(VxStringRef text, VxIndexRange part, VxRunWidths& known,
                       float enough = std::numeric_limits<float>::infinity()) const;
    float getAscent() const;
    float getDescent() const;
    float getLeading() const;

    // Both count from the left of the segment's content.
    float getCursorX(VxStringRef text, uint32_t index) const;
    // The nearest boundary between characters, or else the start of the character that is there.
    uint32_t indexAtX(const VxParagraph& paragraph, float position, bool wholeCharacters) const;
};

// What lies between two tab stops. Only its last character can be a tab.
struct VxLineSegment {
    uint32_t firstPiece = 0;
    uint32_t pieceCount = 0; // Never 0.
    int32_t left = 0;
    int32_t right = 0;
    int32_t padding = 0; // Of a grid cell.
    float textWidth = 0;
    VxTabAlign alignment = VxTabAlign::Left;
    bool isCell = false;

    float getContentLeft() const;
    float getContentRight() const;
};

struct VxTextLine {
    VxIndexRange range;
    uint32_t firstSegment = 0;
    uint32_t segmentCount = 0; // Never 0.
    int32_t heightAbove = 0;   // Of the lines before it, when each has its own height.
    int32_t alignmentOffset = 0;
    float width = 0;
    float redrawWidth = 0; // 0 while it needs no repainting.
    float ascent = 0;
    float descent = 0;
    float leading = 0;

    int32_t getWidth() const { return VxTextRoundUp(width); }
    int32_t getHeight() const { return VxTextRoundUp(ascent + descent + leading); }
    void markDirty() { redrawWidth = std::max({redrawWidth, width, 1.0f}); }
};

// What a layout is built in, a line at a time.
struct VxLayoutDraft {
    std::vector<VxTextLine> lines;
    std::vector<VxLineSegment> segments;
    std::vector<VxTextPiece> pieces;
    VxTextMetrics metrics;
    bool isRightToLeft = false;

    void clear();
};

// A layout and its three arrays lie in one allocation of just their size: a long text holds one for each paragraph.
struct VxParagraphLayout {
    // Takes the draft's pieces, and leaves it empty.
    static std::unique_ptr<VxParagraphLayout> make(VxLayoutDraft& draft);
    VxParagraphLayout(const VxParagraphLayout&) = delete;
    VxParagraphLayout& operator=(const VxParagraphLayout&) = delete;
    ~VxParagraphLayout();
    static void operator delete(void* block);

    std::span<VxTextLine> lines; // Never empty. All three are in the order of the text.
    std::span<VxLineSegment> segments;
    std::span<VxTextPiece> pieces;
    VxTextMetrics metrics; // The height is only that of the lines, when each has its own.
    bool isRightToLeft = false;

    std::span<const VxLineSegment> segmentsOf(const VxTextLine& line) const
    {
        return std::span(segments).subspan(line.firstSegment, line.segmentCount);
    }
    std::span<const VxTextPiece> piecesOf(const VxLineSegment& segment) const
    {
        return std::span(pieces).subspan(segment.firstPiece, segment.pieceCount);
    }
    std::span<const VxTextPiece> piecesOf(const VxTextLine& line) const;
    bool isFirst(const VxTextLine& line) const { return &line == &lines.front(); }
    bool isLast(const VxTextLine& line) const { return &line == &lines.back(); }

    // An index between two lines is on the later.
    size_t findLineNumber(uint32_t index) const;
    const VxTextLine& findLine(uint32_t index) const { return lines[findLineNumber(index)]; }
    const VxTextPiece& findPiece(uint32_t index, VxCaretAffinity affinity) const;
    // The piece with text that the caret enters when it leaves this one on that side, or null.
    const VxTextPiece* findVisualNeighbour(const VxTextPiece& piece, bool leftwards) const;

    // Both count from the left of the line.
    float getCursorX(const VxParagraph& paragraph, const VxTextLine& line, uint32_t index,
                     VxCaretAffinity affinity) const;
    uint32_t getIndexAtX(const VxParagraph& paragraph, const VxTextLine& line, float x, bool wholeCharacters) const;

private:
    VxParagraphLayout() = default;
};
