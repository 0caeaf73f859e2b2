// Draws the text of one laid-out line: its colours, decorations, boxes and images, and the marks of flagged runs.

#pragma once

#include "engine/core/util/color.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/layout/text_layout.h"

#include <optional>

class VxDrawingContext;
class VxTextClient;
class VxTextRun;

class VxLinePainter {
public:
    // The origin is where the line's positions count from, on its baseline.
    VxLinePainter(VxDrawingContext& context, VxParagraph& paragraph, VxTextPoint origin);

    // Leaves the field's foreground set.
    void draw(const VxTextLine& line);

private:
    struct Piece {
        const VxTextPiece& layout;
        const VxTextRun& run;
        VxTextStyle style;
        float x;
        int32_t baseline;
    };

    void drawSegment(const VxLineSegment& segment);
    void drawFlaggedMarks(const VxLineSegment& segment);
    void drawPiece(const Piece& piece);
    void drawText(const Piece& piece, float left, float right);
    void drawBox(const Piece& piece, bool closesLeft, bool closesRight);
    void setColor(const Piece& piece, bool selected);
    void clipAcross(int32_t left, int32_t right);

    VxTextStyle styleOf(const VxTextPiece& piece) const;
    std::optional<VxColor> linkColorOf(const Piece& piece) const;
    static VxTextRect boxAround(const Piece& piece, int32_t extraWidth);

    VxDrawingContext& m_context;
    VxParagraph& m_paragraph;
    const VxParagraphLayout& m_layout;
    const VxTextClient& m_field;
    VxTextPoint m_origin;
    VxRectangle m_clip;
    VxIndexRange m_selection;
    VxTextStyle m_inheritedStyle;
};
