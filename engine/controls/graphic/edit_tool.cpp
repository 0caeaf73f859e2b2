/*
 * Turns mouse events into changes of a graphic's points, and draws a handle on each point. A press
 * looks for a handle through the subclass's findHandle and starts a drag; each move then goes to
 * dragTo, until endDrag or mouseUp clears the drag flag. The polygon editor passes the new
 * position to the graphic, while the gradient editor changes the gradient's points itself inside
 * changeShape and then sends a message.
 */
#include "engine/controls/graphic/edit_tool.h"

#include "engine/controls/graphic/point_runs.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"

namespace {

VxRectangle handleAt(VxPoint point)
{
    if (VxUtilPointIsBreak(point))
        return {};
    return VxUtilMakeRect(point.x - Vxhandlesize / 2, point.y - Vxhandlesize / 2, Vxhandlesize, Vxhandlesize);
}

} // namespace

bool VxGraphicEditTool::isOnHandle(VxPoint handle, VxPoint point)
{
    return VxUtilRectContainsPoint(handleAt(handle), point.x, point.y);
}

VxRectangle VxGraphicEditTool::getHandlesRect() const
{
    VxRectangle all{};
    for (const VxPoint point : getPoints())
        all = VxUtilRectUnion(all, handleAt(point));
    return all;
}

bool VxGraphicEditTool::mouseDown(VxPoint point)
{
    const std::optional<size_t> handle = findHandle(point);
    m_isDragging = handle.has_value();
    if (handle) {
        const VxPoint center = getPoints()[*handle];
        // The grip keeps the point from jumping to the mouse. With the point at 100,100 and a
        // press at 102,99 the grip is 2,-1, so a move to 112,99 puts the point at 110,100.
        m_grip = VxUtilMakePoint(point.x - center.x, point.y - center.y);
        beginDrag(*handle);
    }
    return m_isDragging;
}

bool VxGraphicEditTool::mouseMove(VxPoint point)
{
    // With no drag going on, the answer only tells whether the mouse is over a handle.
    if (!m_isDragging)
        return findHandle(point).has_value();
    // Nothing of the editor may be used after this call, as a script that it runs can delete the
    // editor.
    dragTo(VxPointClamped(point.x - m_grip.x, point.y - m_grip.y), point);
    return true;
}

void VxGraphicEditTool::prepareToDraw(VxDrawingContext& context) const
{
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    context.setFillStyle({});
    context.setLineAttributes({.width = 1});
    context.setQuality(m_graphic.getFlag(VxGraphicFlags::Antialiased));
}

void VxGraphicEditTool::fillHandles(VxDrawingContext& context) const
{
    context.setForeground(Vxselectionhandlecolor.color);
    for (const VxPoint point : getPoints()) {
        if (!VxUtilPointIsBreak(point))
            context.fillArc(handleAt(point), 0, VxGraphicParameters::kFullTurn);
    }
}

// Vertices

std::optional<size_t> VxPolygonEditTool::findHandle(VxPoint point) const
{
    const VxGraphic::Points& points = m_graphic.getPointList();
    // The first match wins, so of the two equal ends of a closed run it is the starting one that
    // is found, which beginDrag relies on.
    const auto found = std::ranges::find_if(points, [&](VxPoint handle) { return isOnHandle(handle, point); });
    return found == points.end() ? std::nullopt : std::optional<size_t>(found - points.begin());
}

void VxPolygonEditTool::drawHandles(VxDrawingContext& context) const
{
    prepareToDraw(context);
    fillHandles(context);
}

void VxPolygonEditTool::beginDrag(size_t handle)
{
    const VxGraphic::Points& points = m_graphic.getPointList();
    m_index = m_twin = handle;
    // A closed run repeats its first point at its end, and both must move together or the shape
    // would open. A closed run of 5 points that starts at index 4 has its twin at 4 + 5 - 1 = 8.
    for (const VxPointRun run : VxPointsGetRuns(points)) {
        if (run.data() == &points[handle] && run.back() == run.front())
            m_twin = handle + run.size() - 1;
    }
}

void VxPolygonEditTool::dragTo(VxPoint position, VxPoint)
{
    m_graphic.setPoint(m_index, m_twin, position);
}

// Gradients

VxGraphic::Points VxGradientEditTool::getPoints() const
{
    return {m_gradient.origin, m_gradient.primary, m_gradient.secondary};
}

std::optional<size_t> VxGradientEditTool::findHandle(VxPoint point) const
{
    const VxGraphic::Points points = getPoints();
    // Tried in the reverse of the order in which fillHandles draws them, so where handles overlap
    // the one on top is caught.
    for (const Handle handle : {Secondary, Primary, Origin}) {
        if (isOnHandle(points[handle], point))
            return handle;
    }
    return std::nullopt;
}

void VxGradientEditTool::drawHandles(VxDrawingContext& context) const
{
    if (Vxscreen->isClickInProgress)
        return;
    prepareToDraw(context);
    context.setForeground(VxDrawingContext::getBlack());
    for (const VxPoint end : {m_gradient.primary, m_gradient.secondary})
        context.drawLine(m_gradient.origin.x, m_gradient.origin.y, end.x, end.y);
    // Filled last, so that the handles cover the ends of the lines.
    fillHandles(context);
}

void VxGradientEditTool::beginDrag(size_t handle)
{
    m_handle = handle;
    // movePrimary works from these positions through the whole drag, not from the last step, so
    // rounding does not build up.
    m_basePrimary = m_gradient.primary;
    m_baseSecondary = m_gradient.secondary;
}

void VxGradientEditTool::dragTo(VxPoint position, VxPoint mouse)
{
    m_graphic.changeShape([&] {
        // Read at every move, so pressing or releasing Shift takes effect in the middle of a drag.
        const bool alone = Vxmodifierstate & VxModifiers::Shift;
        if (m_handle == Origin)
            moveOrigin(position, alone);
        else if (m_handle == Primary)
            movePrimary(position, alone);
        else
            m_gradient.secondary = position;
        m_gradient.reference.reset();
    });
    // Sent last, once the shape has changed, with the place of the mouse itself and not that of
    // the dragged point.
    m_graphic.sendMessageWithNumbers(VxNames::MouseMove, {mouse.x, mouse.y});
}

void VxGradientEditTool::moveOrigin(VxPoint position, bool alone)
{
    // The old origin is kept to move both ends by the same distance: from 10,10 to 15,8 takes an
    // end at 40,10 to 45,8.
    const VxPoint from = std::exchange(m_gradient.origin, position);
    if (alone)
        return;
    for (VxPoint* end : {&m_gradient.primary, &m_gradient.secondary})
        *end = VxPointClamped(end->x + position.x - from.x, end->y + position.y - from.y);
}

// The secondary axis is turned and stretched as the primary one has been.
void VxGradientEditTool::movePrimary(VxPoint position, bool alone)
{
    m_gradient.primary = position;
    if (alone)
        return beginDrag(Primary);

    const auto fromOrigin = [origin = m_gradient.origin](VxPoint point) {
        return std::pair<int64_t, int64_t>(point.x - origin.x, point.y - origin.y);
    };
    const auto [baseX, baseY] = fromOrigin(m_basePrimary);
    const auto [newX, newY] = fromOrigin(position);
    const auto [x, y] = fromOrigin(m_baseSecondary);
    const int64_t squaredLength = baseX * baseX + baseY * baseY;
    // Divided by the squared length, these are the cosine and sine of the turn, times the stretch.
    // From base 10,0 to 0,20 they are 0 and 200 over 100, which takes a secondary of 0,10 to
    // -20,0: a quarter turn at twice the length.
    const int64_t dot = newX * baseX + newY * baseY, cross = baseX * newY - newX * baseY;
    // A primary point that lay on the origin gives no direction to turn from, so the secondary one
    // stays where it is.
    if (squaredLength != 0)
        m_gradient.secondary = VxPointClamped(m_gradient.origin.x + (x * dot - y * cross) / squaredLength,
                                              m_gradient.origin.y + (x * cross + y * dot) / squaredLength);
}
