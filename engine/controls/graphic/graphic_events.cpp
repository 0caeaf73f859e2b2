// The mouse on a graphic: drawing a new polygon, curve or line point by point, and handing presses and moves to the
// editor of its points or gradients.

#include "engine/controls/graphic/edit_tool.h"
#include "engine/controls/graphic/graphic.h"
#include "engine/controls/graphic/point_runs.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/geometry.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"

#include <cmath>
#include <numbers>

namespace {

using enum VxTool;
using Style = VxGraphicStyle;

// Collects the points of a new shape from the mouse, and otherwise passes presses and moves to the
// editing tool, the script or the base class, depending on the current tool. The first move of a
// held button begins the drawing, and each later one goes through drawTo. A curve or line ends on
// release, while a polygon goes on from press to press until it is closed or double-clicked. All
// endings pass through releaseDrawing, which frees the pointer, and m_isDrawing decides in every
// handler which of the two paths applies.
VxPoint snappedToGrid(VxPoint point)
{
    VxUtilSnapToGrid(point.x);
    VxUtilSnapToGrid(point.y);
    return point;
}

// With shift held, a side keeps its length but turns to the nearest of the angles that divide a turn into slices.
VxPoint onNearestSlice(VxPoint anchor, VxPoint point)
{
    const double dx = point.x - anchor.x, dy = point.y - anchor.y;
    const double length = std::hypot(dx, dy);
    // At least one slice is assumed, to avoid dividing by zero.
    const double step = 2 * std::numbers::pi / std::max<uint16_t>(Vxslices, 1);
    // Adding half a step before rounding down picks the nearest multiple. With 16 slices a step is
    // 22.5 degrees, so 30 degrees gives floor(41.25 / 22.5) = 1 and turns to 22.5.
    const double angle = std::floor((step / 2 + std::atan2(dy, dx)) / step) * step;
    return VxPointClamped(anchor.x + VxTruncate<int32_t>(length * std::cos(angle)),
                          anchor.y + VxTruncate<int32_t>(length * std::sin(angle)));
}

} // namespace

// Drawing a new shape

void VxGraphic::beginDrawing()
{
    // The points take the place of the resizing that a new control otherwise gets.
    setState(VxObjectState::Resizing, false);
    m_isDrawing = true;
    Vxdrawinggraphic = this;
    m_anchor = snappedToGrid({m_rect.x, m_rect.y});
    // The reference describes the old points, so it must not survive them.
    m_reference.reset();
    m_points.clear();
    // A line or polygon starts as a fixed point and a second one that follows the mouse, which is
    // why drawTo can rely on back(). A curve starts empty and takes its points from the moves.
    if (getStoredStyle() != Style::Curve)
        m_points = {m_anchor, m_anchor};
    // A polygon is drawn across several presses, so the pointer is held on to between them.
    if (getStoredStyle() == Style::Polygon && Vxscreen)
        Vxscreen->grabPointer(getStackWindow());
}

void VxGraphic::drawTo(VxPoint point)
{
    const VxObjectPin pin(*this);
    changeShape([&] {
        if (getStoredStyle() == Style::Curve) {
            // Once the list is full, further moves of a curve add nothing.
            if (m_points.size() < kMaxListLength)
                m_points.push_back(point);
        } else {
            const VxPoint snapped = snappedToGrid(point);
            // The angle is applied after the grid, so with shift held the point may lie off the
            // grid.
            m_points.back() = (Vxmodifierstate & VxModifiers::Shift) ? onNearestSlice(m_anchor, snapped) : snapped;
        }
        if (!getFlag(VxGraphicFlags::DontResize))
            recomputeRectFromPoints();
    });
    // Sent after the shape has changed, and with the mouse's own position, not the snapped one.
    sendMessageWithNumbers(VxNames::MouseMove, {point.x, point.y});
}

void VxGraphic::releaseDrawing()
{
    m_isDrawing = false;
    // The global is cleared only if it still names this graphic, so another one's drawing is not
    // cut off.
    if (Vxdrawinggraphic.get() == this)
        Vxdrawinggraphic = nullptr;
    if (getStoredStyle() == Style::Polygon && Vxscreen)
        Vxscreen->ungrabPointer();
}

void VxGraphic::stopDrawing()
{
    // Makes a second call harmless; mouseUp calls this whether or not anything was being drawn.
    if (!m_isDrawing)
        return;
    releaseDrawing();
    changeShape([&] {
        if (getFlag(VxGraphicFlags::Filled) && getStoredStyle() == Style::Polygon)
            (void)closePolygons(m_points); // Never longer than a list may be: the drawing stops adding before that.
        if (!getFlag(VxGraphicFlags::DontResize))
            recomputeRectFromPoints();
    });
}

void VxGraphic::finishDrawing()
{
    if (!m_isDrawing)
        return;
    const VxObjectPin pin(*this);
    stopDrawing();
    // The release that follows the closing press then finds nothing pressed, and mouseUp returns
    // false for it.
    setState(VxObjectState::MousePressed, false);
    endEditGesture(true, false);
}

// The mouse

bool VxGraphic::mouseMove(int16_t x, int16_t y)
{
    const VxPoint point{x, y};
    // An existing list of points rules this out, so only a new, still empty shape starts to draw.
    if (!m_isDrawing && getState(VxObjectState::Creating) && getState(VxObjectState::MousePressed) &&
        isDrawnFromPoints() && m_points.empty())
        beginDrawing();
    if (m_isDrawing) {
        m_mousePosition = point;
        drawTo(point);
        return true;
    }

    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if ((isDisabled() && tool == Browse) || !(isVisible(false) || showsInvisibleObjects()))
        return false;
    if (m_editTool && !getState(VxObjectState::MenuOpen)) {
        // The tool's move may destroy the graphic, so the handle is tested before a member is
        // written.
        const VxObjectHandle self = this;
        if (m_editTool->mouseMove(point)) {
            if (self)
                m_mousePosition = point;
            return true;
        }
    }
    return VxControl::mouseMove(x, y);
}

bool VxGraphic::mouseDown(uint16_t button)
{
    if (m_isDrawing) {
        if (getStoredStyle() == Style::Polygon) {
            // A press on the first point closes the polygon and ends it.
            if (m_points.size() > 1 && m_points.back() == m_points.front()) {
                finishDrawing();
            } else {
                // Fixes the point under the mouse and adds a copy to follow it: {A, B} becomes {A,
                // B, B}, and the next move makes it {A, B, C}. When the list is full, the last
                // point simply keeps moving.
                m_anchor = m_points.back();
                if (m_points.size() < kMaxListLength)
                    m_points.push_back(m_anchor);
            }
        }
        return true;
    }
    if (getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (tool == Browse) {
        // The script hears of the press first. The tool is looked up only afterwards, because the
        // handler may have removed it.
        if (VxExecStatusContinues(sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left})) && m_editTool)
            m_editTool->mouseDown(m_mousePosition);
        return true;
    }
    if (tool == Pointer || isOwnCreationTool(tool)) {
        // The editor has first claim on the press; if it does not take it, the press acts on the
        // control as a whole.
        if (!m_editTool || !m_editTool->mouseDown(m_mousePosition))
            editModeMouseDown(true);
        return true;
    }
    return tool == Help;
}

bool VxGraphic::mouseUp(uint16_t button, bool releasedOutside)
{
    // A polygon goes on collecting points from press to press.
    if (m_isDrawing && getStoredStyle() == Style::Polygon)
        return true;
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen) || getState(VxControlState::Grabbed)) {
        stopDrawing();
        return VxControl::mouseUp(button, releasedOutside);
    }
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    // Ends a curve or line. It comes before the test below because it may recompute m_rect.
    stopDrawing();
    const bool inside = !releasedOutside && VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(inside ? VxNames::MouseUp : VxNames::MouseRelease, {button});
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (tool == Browse) {
        if (m_editTool)
            m_editTool->mouseUp();
        sendMessageWithNumbers(inside ? VxNames::MouseUp : VxNames::MouseRelease, {VxMouseButton::Left});
    } else if (tool == Pointer || isOwnCreationTool(tool)) {
        if (m_editTool)
            m_editTool->mouseUp();
        endEditGesture(true, releasedOutside);
    } else if (tool == Help) {
        sendHelp();
    }
    return true;
}

// A double click ends a polygon at the point before the one under the mouse.
bool VxGraphic::doubleUp(uint16_t button)
{
    if (!m_isDrawing)
        return VxControl::doubleUp(button);
    const VxObjectPin pin(*this);
    // Drops the point that was following the mouse, so {A, B, C, C} ends as {A, B, C}. This must
    // precede stopDrawing, which may close the polygon and so add a point at the end.
    if (m_points.size() > 1)
        m_points.pop_back();
    stopDrawing();
    setState(VxObjectState::MousePressed, false);
    endEditGesture(false, false);
    return true;
}
