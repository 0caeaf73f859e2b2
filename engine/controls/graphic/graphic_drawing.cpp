// Drawing a graphic: its fill, stroke, markers and label, in that order.

#include "engine/controls/graphic/edit_tool.h"
#include "engine/controls/graphic/graphic.h"
#include "engine/controls/graphic/point_runs.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/drawing/path.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <cmath>
#include <numbers>

namespace {

using namespace VxGraphicFlags;
using Style = VxGraphicStyle;

// Added to a cap style for the contexts that record which ends have arrows.
constexpr uint16_t kStartArrowCapBit = 4;
// A bit apart from the start arrow's, so a line with both arrows adds 4 | 8 = 12 to its cap.
constexpr uint16_t kEndArrowCapBit = 8;
// 135 degrees, the turn from the arrow's heading to each of its two rear corners.
constexpr double kArrowCornerAngle = 3 * std::numbers::pi / 4;
// Taken off the border width in alignLine, so a border narrower than 2 gives a negative indent and
// lets the text reach past its margin.
constexpr int32_t kLabelOverhang = 2;
constexpr int32_t kFocusInset = 3;
constexpr uint8_t kFocusDashes[] = {1, 1};

// Ranges leave out the newline itself: "ab\ncd" gives {0, 2} and {3, 2}. An empty line in the
// middle is kept with length 0, but a newline at the very end adds no further line, and an empty
// text gives none at all.
std::vector<VxRange> linesOf(VxStringRef text)
{
    std::vector<VxRange> lines;
    const uint32_t length = VxStringGetLength(text);
    for (uint32_t start = 0, end = 0; start < length; start = ++end) {
        while (end < length && VxStringGetCharAtIndex(text, end) != '\n')
            ++end;
        lines.push_back({start, end - start});
    }
    return lines;
}

// Paints one graphic once. It keeps references to the graphic, its parameters and the context, so
// it must not outlive the draw call that makes it. The helpers leave their line attributes and
// colour set in the context, which is why each step selects what it needs before drawing.
class GraphicPainter {
public:
    GraphicPainter(const VxGraphic& graphic, VxDrawingContext& context)
        : m_graphic(graphic),
          m_parameters(graphic.parameters()),
          m_context(context),
          m_style(graphic.getStoredStyle()),
          m_rect(graphic.getContentRect()),
          m_font(graphic.getFont().get()),
          m_focusRect(VxUtilRectInset(m_rect, kFocusInset))
    {}

    void paint();

private:
    bool has(uint32_t flags) const { return m_graphic.getFlag(flags); }
    void select(VxColorSlot slot) { m_graphic.setForeground(m_context, slot); }

    void fill();
    void stroke();
    void strokePoints(VxLineStyle style);
    void drawArrow(VxPoint from, VxPoint to);
    void drawPolylines(std::span<const VxPoint> points);
    void fillPolygons(std::span<const VxPoint> points);
    void drawMarkers();
    void drawLabel();
    int32_t alignLine(int32_t width) const;
    void drawLabelLine(VxStringRef line, int32_t x, int32_t baseline, int32_t width);
    void drawFocusRect();

    const VxGraphic& m_graphic;
    const VxGraphicParameters& m_parameters;
    VxDrawingContext& m_context;
    const Style m_style;
    const VxRectangle m_rect;
    const VxFont* m_font;
    // Starts as the inset content rectangle and must stay declared after m_rect, from which it is
    // computed. A label of a single line replaces it.
    VxRectangle m_focusRect;
};

void GraphicPainter::paint()
{
    if (has(Filled))
        fill();
    if (m_parameters.lineSize != 0)
        stroke();
    if (m_style == Style::Polygon && has(MarkerDrawn))
        drawMarkers();
    // Clears the width, dashes and joins of the stroke or markers, which would otherwise carry
    // over into the label's underline and strikeout.
    m_context.setLineAttributes({});
    if (has(ShowName))
        drawLabel();
    // Comes after the label because drawLabel may move the rectangle that this draws.
    if (m_graphic.getState(VxObjectState::KeyboardFocus))
        drawFocusRect();
}

// The fill ends under the middle of the stroke.
void GraphicPainter::fill()
{
    select(VxColorSlot::Background);
    m_context.setGradient(m_graphic.getGradient(VxGraphicPaint::Fill));
    m_context.setLineAttributes({.width = m_parameters.lineSize});
    // Without a stroke there is nothing to cover the rim, so the shape is then filled to its full
    // extent.
    const bool inside = m_parameters.lineSize != 0;
    switch (m_style) {
    case Style::Polygon:
    case Style::Curve: return fillPolygons(m_graphic.getPointList());
    case Style::Rectangle: return m_context.fillRect(m_rect, inside);
    case Style::RoundRect: return m_context.fillRoundRect(m_rect, m_parameters.roundRadius, inside);
    case Style::Oval: return m_context.fillArc(m_rect, m_parameters.startAngle, m_parameters.arcAngle, inside);
    case Style::Regular: return m_context.fillPolygon(m_graphic.getRegularVertices());
    // A line has no inside, so it stays unfilled even when the Filled flag is set.
    default: return;
    }
}

void GraphicPainter::stroke()
{
    select(VxColorSlot::Foreground);
    m_context.setGradient(m_graphic.getGradient(VxGraphicPaint::Stroke));
    VxLineAttributes line{.width = m_parameters.lineSize};
    if (!m_parameters.dashes.empty()) {
        m_context.setDashes(0, m_parameters.dashes);
        line.style = VxLineStyle::Dashed;
    }
    // Shapes made of points use the graphic's own cap, join and miter limit, so only the dash
    // style is handed on. The shapes below ignore those settings.
    if (m_graphic.isDrawnFromPoints())
        return strokePoints(line.style);

    if (m_style == Style::Rectangle)
        line.join = VxJoinStyle::Miter;
    else if (m_style == Style::Regular)
        line.join = VxJoinStyle::Round;
    m_context.setLineAttributes(line);
    switch (m_style) {
    case Style::Rectangle:
        // Puts the default back in place of the graphic's own limit. A right angle needs a ratio
        // of only about 1.41, so with 10 the corners stay sharp.
        m_context.setMiterLimit(VxGraphicParameters::kDefaultMiterLimit);
        return m_context.drawRect(m_rect, true);
    case Style::RoundRect: return m_context.drawRoundRect(m_rect, m_parameters.roundRadius, true);
    case Style::Oval:
        // A filled partial oval is outlined as a sector, to match its fill; an unfilled one, or a
        // full turn, is just the curve.
        if (has(Filled) && m_parameters.arcAngle != VxGraphicParameters::kFullTurn)
            return m_context.drawSector(m_rect, m_parameters.startAngle, m_parameters.arcAngle, true);
        return m_context.drawArc(m_rect, m_parameters.startAngle, m_parameters.arcAngle, true);
    case Style::Regular: return m_context.drawLines(m_graphic.getRegularVertices(), true);
    default: return;
    }
}

void GraphicPainter::strokePoints(VxLineStyle style)
{
    // Arrows without antialiasing leave the cap at Butt and set no arrow bits. In the other cases
    // the stored cap is used, and the bits are added for those ends that have arrows.
    VxCapStyle cap = VxCapStyle::Butt;
    if (has(Antialiased) || !has(Arrows))
        cap =
            static_cast<VxCapStyle>(static_cast<uint16_t>(m_graphic.decodeCapStyle()) |
                                    (has(StartArrow) ? kStartArrowCapBit : 0) | (has(EndArrow) ? kEndArrowCapBit : 0));
    m_context.setLineAttributes({m_parameters.lineSize, style, cap, m_graphic.decodeJoinStyle()});
    if (m_graphic.decodeJoinStyle() == VxJoinStyle::Miter)
        m_context.setMiterLimit(m_parameters.miterLimit);
    drawPolylines(m_graphic.getPointList());

    if (!has(Arrows))
        return;
    // Only the first point of the first run and the last point of the last run can carry an arrow,
    // however many runs there are. A run of one point has no direction and gets none.
    const std::vector<VxPointRun> runs = VxPointsGetRuns(m_graphic.getPointList());
    if (has(StartArrow) && !runs.empty() && runs.front().size() > 1)
        drawArrow(runs.front()[1], runs.front()[0]);
    if (has(EndArrow) && !runs.empty() && runs.back().size() > 1)
        drawArrow(runs.back().rbegin()[1], runs.back().back());
}

void GraphicPainter::drawArrow(VxPoint from, VxPoint to)
{
    // Two equal points give no heading. Size 0 has to be tested by itself because getArrowLength
    // would still return 3 for it with a line size of 1.
    if (m_parameters.arrowSize == 0 || from == to)
        return;
    const double heading = std::atan2(to.y - from.y, to.x - from.x);
    const double length = m_parameters.getArrowLength();
    const auto corner = [&](double turn) {
        return VxPointClamped(VxSaturate<int32_t>(to.x + length * std::cos(heading + turn)),
                              VxSaturate<int32_t>(to.y + length * std::sin(heading + turn)));
    };
    // The tip lies beyond the end of the line and the rear corners behind it. For a line heading
    // right to (100, 50) with length 6, the tip is (106, 50) and the others lie near (95.8, 54.2)
    // and (95.8, 45.8).
    const VxPoint triangle[] = {corner(0), corner(kArrowCornerAngle), corner(-kArrowCornerAngle)};
    m_context.fillPolygon(triangle);
}

void GraphicPainter::drawPolylines(std::span<const VxPoint> points)
{
    for (const VxPointRun run : VxPointsGetRuns(points)) {
        // A run whose points all coincide has no direction to stroke. With antialiasing it becomes
        // a single point, drawn only if the cap gives it some extent, so with butt caps it
        // vanishes.
        const bool isDot = has(Antialiased) && std::ranges::count(run, run.front()) == std::ssize(run);
        // A run that ends where it began is passed as closed, so its ends meet in a join instead
        // of two caps.
        if (!isDot)
            m_context.drawLines(run, run.size() > 1 && run.front() == run.back());
        else if (m_graphic.decodeCapStyle() != VxCapStyle::Butt)
            m_context.drawLines(run.first(1));
    }
}

// With a fill rule and antialiasing, all runs go into one path, so that overlapping runs can cut
// holes in each other. Otherwise each run is filled by itself, and those with fewer than three
// points or with empty bounds are skipped.
void GraphicPainter::fillPolygons(std::span<const VxPoint> points)
{
    const VxGraphicFillRule rule = m_graphic.decodeFillRule();
    if (rule != VxGraphicFillRule::None && has(Antialiased))
        return m_context.fillPath(VxPathCreateWithPoints(points, true), rule == VxGraphicFillRule::EvenOdd);
    for (const VxPointRun run : VxPointsGetRuns(points)) {
        const std::optional<VxRectangle> bounds = VxPointsGetBounds(run);
        if (run.size() > 2 && bounds && !bounds->isEmpty())
            m_context.fillPolygon(run);
    }
}

void GraphicPainter::drawMarkers()
{
    m_context.setLineAttributes(
        {m_parameters.markerLineSize, VxLineStyle::Solid, VxCapStyle::Round, VxJoinStyle::Round});
    VxGraphic::Points marker;
    for (const VxPoint vertex : m_graphic.getPointList()) {
        if (VxUtilPointIsBreak(vertex))
            continue;
        // Copied afresh for each vertex, since the offset changes the points in place. A marker
        // point (-2, -2) at vertex (40, 30) lands on (38, 28).
        marker = m_graphic.getMarkerPoints();
        VxUtilOffsetPoints(marker, vertex.x, vertex.y);
        if (has(MarkerFilled)) {
            select(VxColorSlot::Border);
            fillPolygons(marker);
        }
        if (m_parameters.markerLineSize != 0) {
            select(VxColorSlot::Hilite);
            drawPolylines(marker);
        }
    }
}

// Works downwards from the middle of the content in floating point and converts to whole pixels
// line by line, so that rounding does not add up. An empty label draws nothing and leaves the
// focus rectangle alone.
void GraphicPainter::drawLabel()
{
    const VxStringRef label = m_graphic.getLabelOrName();
    const std::vector<VxRange> lines = linesOf(label);
    const VxMargins& margins = m_graphic.getMargins();
    const float ascent = VxFontGetAscent(m_font), descent = VxFontGetDescent(m_font),
                leading = VxFontGetLeading(m_font);
    const float lineHeight = ascent + descent + leading;
    // The middle of the content is a whole pixel.
    const int32_t middle = m_rect.y + margins.top + (m_rect.height - margins.top - margins.bottom) / 2;
    const auto center = static_cast<float>(middle);
    // With ascent 12, descent 4, leading 2 and the middle at 50, a single line has its baseline at
    // 54 and covers 42 to 58. Two lines start at 50 - 18 + 1 + 12 = 45, and the second follows at
    // 63.
    float baseline = lines.size() == 1
                         ? std::round(center + (ascent - descent) / 2)
                         : center - static_cast<float>(lines.size()) * lineHeight / 2 + leading / 2 + ascent;

    select(VxColorSlot::Foreground);
    for (const VxRange range : lines) {
        VxOwnedString line;
        // If a line cannot be copied, the rest of the label is left out too.
        if (!VxStringCopySubstring(label, range, line.out()))
            return;
        const int32_t width = VxFontMeasureText(m_font, line);
        const int32_t x = alignLine(width), y = VxSaturate<int16_t>(baseline);
        if (m_graphic.isDisabled() && Vxlook != VxLook::Motif) {
            drawLabelLine(line, x + 1, y + 1, width);
            select(VxColorSlot::Bottom);
        }
        drawLabelLine(line, x, y, width);
        // Wraps the focus rectangle around the text with a pixel to spare on either side. Several
        // lines keep the one set by the constructor.
        if (lines.size() == 1)
            m_focusRect = VxUtilMakeRect(x - 1, VxSaturate<int16_t>(baseline - ascent), width + 2,
                                         VxSaturate<uint16_t>(ascent + descent));
        baseline += lineHeight;
    }
}

int32_t GraphicPainter::alignLine(int32_t width) const
{
    const VxMargins& margins = m_graphic.getMargins();
    const int32_t indent = m_graphic.appearance().borderWidth - kLabelOverhang;
    switch (static_cast<VxTextAlign>(m_graphic.getFlags() & kVxTextAlignMask)) {
    case VxTextAlign::Center:
        // In a content rectangle at 10 with width 100 and margins of 4, a text 40 wide starts at
        // 10 + 4 + 46 - 20 = 40. A text wider than the room sticks out on both sides.
        return m_rect.x + margins.left + (m_rect.width - margins.left - margins.right) / 2 - width / 2;
    case VxTextAlign::Right: return m_rect.right() - margins.right - indent - width;
    default: return m_rect.x + margins.left + indent;
    }
}

void GraphicPainter::drawLabelLine(VxStringRef line, int32_t x, int32_t baseline, int32_t width)
{
    const auto [left, y] = VxPointClamped(x, baseline);
    // The right end comes from the unclamped x, so a line that starts off the coordinate range
    // still ends where its text does.
    const auto rule = [&](double height) {
        const auto at = VxSaturate<int16_t>(height);
        m_context.drawLine(left, at, VxSaturate<int16_t>(x + width), at);
    };
    VxObject::drawDirectionalText(m_context, left, y, line, m_font);
    const VxTextStyle style = m_graphic.getEffectiveTextStyle();
    if (style & VxTextStyles::Underline)
        rule(y + 1);
    // Half the ascent above the baseline: with ascent 12 and the baseline at 54, the line runs at
    // 48.
    if (style & VxTextStyles::Strikeout)
        rule(y - VxFontGetAscent(m_font) / 2.0);
}

void GraphicPainter::drawFocusRect()
{
    select(VxColorSlot::Foreground);
    m_context.setDashes(0, kFocusDashes);
    m_context.setLineAttributes({.style = VxLineStyle::Dashed});
    m_context.drawRect(m_focusRect);
    // Switches the dashes off again, so that the borders drawn after the painter come out solid.
    m_context.setLineAttributes({});
}

} // namespace

void VxGraphic::draw(VxDrawingContext& context, const VxRectangle&, bool isolated, bool sprite)
{
    // A gradient is drawn in a group of its own, and a printed fill gradient too.
    const bool isPrinted = context.getType() == VxDrawingContextType::Printer;
    const bool forced = getGradient(VxGraphicPaint::Stroke) || (isPrinted && getGradient(VxGraphicPaint::Fill));
    // When isolated, the layer is the caller's business, so none is begun here and none is ended
    // below. If beginLayer fails, there is no layer to end either.
    if (!isolated && !beginLayer(context, sprite, m_rect, forced))
        return;
    context.setQuality(getFlag(Antialiased));
    if (Vxlook == VxLook::Motif && getState(VxObjectState::KeyboardFocus))
        drawFocusBorder(context, m_rect);
    GraphicPainter(*this, context).paint();
    // Smoothing is meant for the shape and its label only, so it goes off before the borders are
    // drawn.
    context.setQuality(false);

    if (getFlag(VxObjectFlags::ShowBorder) && getFlag(VxObjectFlags::ThreeD))
        draw3DBorder(context, m_rect, VxBevelStyle::Raised, appearance().borderWidth);
    else if (getFlag(VxObjectFlags::ShowBorder))
        drawBorder(context, m_rect, appearance().borderWidth);

    if (isolated)
        return;
    // The handles are drawn after the layer has ended, so they do not become part of it, and an
    // isolated drawing leaves them out altogether.
    context.end();
    if (m_editTool)
        m_editTool->drawHandles(context);
    context.setQuality(false);
}
