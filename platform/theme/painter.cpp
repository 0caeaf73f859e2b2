/*
 * Draws the basic shapes of one theme element into a graphics context. A shape is added to the
 * context's path, then filled or stroked in one plain colour, and the element's state picks the
 * colours of faces. The constructor saves the context and opens a group, and the destructor closes
 * both in reverse order, so the painter must live through the whole drawing. It keeps a reference
 * to the element, which must outlive it.
 */
#include "platform/theme/painter.h"

#include "graphics/context.h"

#include <algorithm>

namespace {

namespace Palette = VxThemePalette;

constexpr float kChevronWidth = 1.5f;

// A side shorter than twice the inset becomes 0, not negative: 5 wide, inset by 3, gives 0.
VxGRectangle insetBy(const VxRectangle& rect, float inset)
{
    return {rect.x + inset, rect.y + inset, std::max(rect.width - 2 * inset, 0.0f),
            std::max(rect.height - 2 * inset, 0.0f)};
}

} // namespace

VxThemePainter::VxThemePainter(VxGContextRef graphics, const VxThemeDrawInfo& element)
    : m_graphics(graphics), m_element(element)
{
    VxGContextSave(graphics);
    VxGContextClipToRect(graphics, insetBy(element.rect, 0));
    // The ink and the opacity apply to the element as a whole.
    VxGContextBegin(graphics, false);
    VxGContextSetShouldAntialias(graphics, true);
    VxGContextSetStrokeDashes(graphics, 0, {});
    VxGContextSetStrokeCapStyle(graphics, VxGCapStyle::Round);
    VxGContextSetStrokeJoinStyle(graphics, VxGJoinStyle::Round);
}

VxThemePainter::~VxThemePainter()
{
    VxGContextEnd(m_graphics);
    VxGContextRestore(m_graphics);
}

VxThemeFace VxThemePainter::plainFace(bool pressed) const
{
    // Disabled wins, even when the caller passes true for pressed.
    if (isDisabled())
        return {Palette::FaceDisabled, Palette::OutlineDisabled};
    return {pressed ? Palette::FacePressed : Palette::Face, Palette::Outline};
}

VxThemeFace VxThemePainter::accentFace() const
{
    if (isDisabled())
        return {Palette::OutlineDisabled};
    return {isPressed() ? Palette::AccentPressed : Palette::Accent};
}

void VxThemePainter::box(const VxRectangle& rect, float radius, VxThemeFace face)
{
    if (rect.isEmpty())
        return;
    // With a radius of 4 the fill gets corners of 3.5 and ends in the middle of the ring.
    if (face.fill != Palette::None) {
        // Under an outline the fill stops short, or it would fringe the corners.
        addBox(rect, face.outline != Palette::None && radius > 0 ? 0.5f : 0, radius);
        fill(face.fill);
    }
    if (face.outline != Palette::None)
        ring(rect, radius, 1, face.outline);
}

void VxThemePainter::partOfBox(const VxRectangle& window, const VxRectangle& rect, float radius, VxThemeFace face)
{
    VxGContextSave(m_graphics);
    // The corners come from the whole rect, so an edge cut by the window stays straight.
    VxGContextClipToRect(m_graphics, insetBy(window, 0));
    box(rect, radius, face);
    VxGContextRestore(m_graphics);
}

// Filled rather than stroked, so that straight edges cover whole pixels exactly.
void VxThemePainter::ring(const VxRectangle& rect, float radius, float width, VxGColor color)
{
    // Of two nested shapes in one path, even-odd fills the band between them. The inner corner is
    // smaller by the width, which keeps the band even: radius 4 and width 1 give corners of 4 and
    // 3.
    VxGContextSetFillRule(m_graphics, VxGFillRule::EvenOdd);
    addBox(rect, 0, radius);
    addBox(rect, width, radius);
    fill(color);
}

void VxThemePainter::polygon(std::initializer_list<VxGPoint> points, VxThemeFace face)
{
    VxGContextAddPolygon(m_graphics, points);
    fill(face.fill);
    // The fill has used up the path, so the points are added again for the outline.
    VxGContextAddPolygon(m_graphics, points);
    stroke(1, face.outline);
}

void VxThemePainter::polyline(std::initializer_list<VxGPoint> points, float width, VxGColor color)
{
    VxGContextAddPolyline(m_graphics, points);
    stroke(width, color);
}

void VxThemePainter::chevron(VxGPoint center, float reach, VxThemeDirection direction, VxGColor color)
{
    using enum VxThemeDirection;
    const auto [x, y] = center;
    // Half the depth, signed towards the tip. Down with a reach of 4 around (10, 10) gives (6, 8),
    // (10, 12), (14, 8).
    const float tip = (direction == Up || direction == Left ? -reach : reach) / 2;
    if (direction == Up || direction == Down)
        polyline({{x - reach, y - tip}, {x, y + tip}, {x + reach, y - tip}}, kChevronWidth, color);
    else
        polyline({{x - tip, y - reach}, {x + tip, y}, {x - tip, y + reach}}, kChevronWidth, color);
}

void VxThemePainter::addBox(const VxRectangle& rect, float inset, float radius)
{
    const VxGRectangle shape = insetBy(rect, inset);
    // A radius of 0 with an inset of 1 gives -1 here, and so square corners.
    const float corner = std::min({radius - inset, shape.width / 2, shape.height / 2});
    if (corner > 0)
        VxGContextAddRoundedRectangle(m_graphics, shape, {corner, corner});
    else
        VxGContextAddRectangle(m_graphics, shape);
}

void VxThemePainter::fill(VxGColor color)
{
    VxGContextSetFillPaintStyle(m_graphics, VxGPaintStyle::Plain);
    VxGContextSetFillColor(m_graphics, color);
    VxGContextFill(m_graphics);
}

void VxThemePainter::stroke(float width, VxGColor color)
{
    VxGContextSetStrokePaintStyle(m_graphics, VxGPaintStyle::Plain);
    VxGContextSetStrokeColor(m_graphics, color);
    VxGContextSetStrokeWidth(m_graphics, width);
    VxGContextStroke(m_graphics);
}
