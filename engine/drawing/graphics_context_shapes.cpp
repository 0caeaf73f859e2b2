// The shapes of the graphics context. Whole coordinates lie between pixels, so thin lines are moved onto their centres.

#include "engine/drawing/coordinates.h"
#include "engine/drawing/graphics_context.h"
#include "graphics/context.h"

namespace {

// Serves both as the size of one half pixel in pixels and as the offset from a whole coordinate to
// the centre of its pixel.
constexpr float kHalf = 0.5f;
// Keeps the slanted edges of a polygon from running through the centres of pixels.
constexpr float kPolygonOffset = 0.25f;
constexpr float kDotMiterLimit = 4;

VxGRectangle toRectangle(const VxHalfRectangle& bounds)
{
    const auto pixels = [](int32_t halves) { return static_cast<float>(halves) * kHalf; };
    return {pixels(bounds.x), pixels(bounds.y), pixels(bounds.width), pixels(bounds.height)};
}

VxGPoint toPoint(VxPoint point, float offset)
{
    return {point.x + offset, point.y + offset};
}

// The shift drops whatever is finer than half a pixel, so 300 becomes 2 halves and then 1.0, not
// 1.17. Negative values go down, not towards zero: -1 becomes -0.5.
VxGPoint toPoint(VxFixedPoint point)
{
    return {static_cast<float>(point.x >> VxFixedPoint::kHalfShift) * kHalf,
            static_cast<float>(point.y >> VxFixedPoint::kHalfShift) * kHalf};
}

} // namespace

// A line of width 0 is always moved in, even when `inside` is false. fillBounds then insets by one
// half pixel, which puts the line on the centres of the edge pixels.
VxHalfRectangle VxGraphicsContext::strokeBounds(const VxRectangle& rect, bool inside) const
{
    return fillBounds(rect, inside || m_line.width == 0);
}

// The inset is the line width read as half pixels, which is half the line width in pixels. With
// width 3, a rectangle 10 wide at 0 becomes 7 wide at 1.5, and a stroke 3 wide along it covers
// exactly 0 to 10.
VxHalfRectangle VxGraphicsContext::fillBounds(const VxRectangle& rect, bool inside) const
{
    return VxHalfRectangle::from(rect, inside ? std::max<int32_t>(m_line.width, 1) : 0);
}

// The result views m_points, so it holds only until the next call refills that buffer.
std::span<const VxGPoint> VxGraphicsContext::convertPoints(std::span<const VxPoint> points, float offset)
{
    m_points.clear();
    for (const VxPoint point : points)
        m_points.push_back(toPoint(point, offset));
    return m_points;
}

// Replays the commands while `next` walks the points, each command taking as many as its kind
// needs. Nothing checks the count, so the two lists must match. Returns false for a path without
// commands, which tells the callers to skip the stroke or fill.
bool VxGraphicsContext::convertPath(const VxPath& path)
{
    const VxFixedPoint* next = path.points.data();
    for (const VxPathCommand command : path.commands) {
        switch (command) {
        case VxPathCommand::MoveTo: VxGContextMoveTo(m_graphics, toPoint(*next++)); break;
        case VxPathCommand::LineTo: VxGContextLineTo(m_graphics, toPoint(*next++)); break;
        case VxPathCommand::QuadraticTo:
            VxGContextQuadraticTo(m_graphics, toPoint(next[0]), toPoint(next[1]));
            next += 2;
            break;
        case VxPathCommand::CubicTo:
            VxGContextCubicTo(m_graphics, toPoint(next[0]), toPoint(next[1]), toPoint(next[2]));
            next += 3;
            break;
        case VxPathCommand::Close: VxGContextCloseSubpath(m_graphics); break;
        }
    }
    return !path.isEmpty();
}

// `cornerSize` is passed on as a radius in half pixels, so it is the corner's diameter in pixels:
// 8 gives a radius of 4 pixels. The outline always has commands, so the result of convertPath
// isn't needed.
void VxGraphicsContext::addRoundRectPath(const VxHalfRectangle& bounds, uint16_t cornerSize)
{
    m_outline.clear();
    m_outline.addRoundedRectangle(bounds, cornerSize);
    convertPath(m_outline);
}

// Empty bounds or an angle of 0 leave m_outline empty, and the result is then false. The clearing
// must come first, since m_outline still holds the shape drawn before.
bool VxGraphicsContext::addSectorPath(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle)
{
    m_outline.clear();
    if (!bounds.isEmpty())
        m_outline.addSector(bounds, start, angle);
    return convertPath(m_outline);
}

void VxGraphicsContext::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    VxGContextAddLine(m_graphics, toPoint({x1, y1}, kHalf), toPoint({x2, y2}, kHalf));
    VxGContextStroke(m_graphics);
}

void VxGraphicsContext::drawLines(std::span<const VxPoint> points, bool closed)
{
    // A single point has no direction to stroke along, so it is added as a dot with its own join,
    // cap and miter limit, set while `saved` is in scope. `closed` makes no difference here.
    if (points.size() == 1) {
        const VxSavedDrawingState saved(*this);
        VxGContextSetStrokeJoinStyle(m_graphics, VxGJoinStyle::Miter);
        VxGContextSetStrokeCapStyle(m_graphics, VxGCapStyle::Butt);
        VxGContextSetStrokeMiterLimit(m_graphics, kDotMiterLimit);
        VxGContextAddDot(m_graphics, toPoint(points[0], kHalf));
        VxGContextStroke(m_graphics);
    } else if (!points.empty()) {
        (closed ? VxGContextAddPolygon : VxGContextAddPolyline)(m_graphics, convertPoints(points, kHalf));
        VxGContextStroke(m_graphics);
    }
}

void VxGraphicsContext::drawSegments(std::span<const VxSegment> segments)
{
    if (segments.empty())
        return;
    for (const VxSegment& segment : segments)
        VxGContextAddLine(m_graphics, VxPointToGraphics({segment.x1, segment.y1}),
                          VxPointToGraphics({segment.x2, segment.y2}));
    VxGContextStroke(m_graphics);
}

void VxGraphicsContext::drawRect(const VxRectangle& rect, bool inside)
{
    VxGContextAddRectangle(m_graphics, toRectangle(strokeBounds(rect, inside)));
    VxGContextStroke(m_graphics);
}

// Takes fillBounds and not strokeBounds, so a line width of 0 shrinks the fill only when `inside`
// is set.
void VxGraphicsContext::fillRect(const VxRectangle& rect, bool inside)
{
    VxGContextAddRectangle(m_graphics, toRectangle(fillBounds(rect, inside)));
    VxGContextFill(m_graphics);
}

void VxGraphicsContext::fillRects(std::span<const VxRectangle> rects)
{
    if (rects.empty())
        return;
    for (const VxRectangle& rect : rects)
        VxGContextAddRectangle(m_graphics, VxRectangleToGraphics(rect));
    VxGContextFill(m_graphics);
}

// A vertex at (3, 5) goes to (3.25, 5.25), not to the pixel centre that drawLines uses.
void VxGraphicsContext::fillPolygon(std::span<const VxPoint> points)
{
    if (points.empty())
        return;
    VxGContextAddPolygon(m_graphics, convertPoints(points, kPolygonOffset));
    VxGContextFill(m_graphics);
}

void VxGraphicsContext::drawRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside)
{
    addRoundRectPath(strokeBounds(rect, inside), cornerSize);
    VxGContextStroke(m_graphics);
}

void VxGraphicsContext::fillRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside)
{
    addRoundRectPath(fillBounds(rect, inside), cornerSize);
    VxGContextFill(m_graphics);
}

void VxGraphicsContext::drawArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    const VxHalfRectangle bounds = strokeBounds(rect, inside);
    // addArc doesn't test the bounds itself. An angle of 0 needs no test here, because it adds no
    // commands and drawPath then strokes nothing.
    if (bounds.isEmpty())
        return;
    m_outline.clear();
    m_outline.addArc(bounds, start, angle);
    drawPath(m_outline);
}

void VxGraphicsContext::drawSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    if (addSectorPath(strokeBounds(rect, inside), start, angle))
        VxGContextStroke(m_graphics);
}

// Fills the pie piece through the centre, not the area between the arc and its chord.
void VxGraphicsContext::fillArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    if (addSectorPath(fillBounds(rect, inside), start, angle))
        VxGContextFill(m_graphics);
}

void VxGraphicsContext::drawPath(const VxPath& path)
{
    if (convertPath(path))
        VxGContextStroke(m_graphics);
}

void VxGraphicsContext::fillPath(const VxPath& path, bool evenOdd)
{
    // Must stay in scope until after the fill, which depends on the fill rule set below.
    const VxSavedDrawingState saved(*this);
    if (evenOdd)
        VxGContextSetFillRule(m_graphics, VxGFillRule::EvenOdd);
    if (convertPath(path))
        VxGContextFill(m_graphics);
}
