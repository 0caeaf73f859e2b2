// The mouse on an image, by the tool in effect.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/objects/stack/stack.h"

namespace {

using enum VxTool;
using Session = std::shared_ptr<VxEditableImageRep>;

bool isFreehand(VxTool tool)
{
    // With these tools a press with the Command key opens or closes the magnifier.
    return tool == Brush || tool == Eraser || tool == Pencil || tool == Spray;
}

} // namespace

bool VxImage::mouseMove(int16_t x, int16_t y)
{
    const VxTool tool = getStack()->getEffectiveTool(*this);
    // A disabled image ignores the mouse only for the Browse tool, so it can still be edited.
    if ((!isVisible(false) && !showsInvisibleObjects()) || (isDisabled() && tool == Browse))
        return false;

    // Stored before anything else may return, because presses and releases carry no position of
    // their own and read this one.
    m_mousePosition = {x, y};
    if (m_magnifierDragPoint) {
        dragMagnifier(*m_magnifierDragPoint);
        return true;
    }
    // A session sees the movement before the control does, and may keep it to itself.
    if (const Session session = getPaintSession(); session && session->mouseMove(x, y))
        return true;
    if (tool == Browse || tool == Help || tool == Image || tool == Pointer)
        return VxControl::mouseMove(x, y);
    // What remains are paint tools over an image that no session has claimed the movement for.
    // Scripts hear of it only inside the rectangle.
    if (!VxToolPaints(tool) || isReferenced() || !VxUtilRectContainsPoint(m_rect, x, y))
        return false;
    sendMessageWithNumbers(VxNames::MouseMove, {x, y});
    return true;
}

void VxImage::pressForEditing()
{
    if (isMagnified())
        closeMagnifier(true);
    // Moving and resizing work on stored content, so the session is ended before the gesture
    // begins.
    commitPaintSession();
    editModeMouseDown(true);
    // editModeMouseDown decides whether this press resizes, so the state is read after it. The
    // Command key makes the resize a crop: the size kept here holds the pixels still until
    // finishCroppingResize uses it.
    if (getState(VxObjectState::Resizing) && Vxmodifierstate & VxModifiers::Command)
        m_gestureSize = getRectSize();
}

void VxImage::pressForPainting(uint16_t button, VxTool tool)
{
    if (beginMagnifierDrag())
        return;
    if (isFreehand(tool) && Vxmodifierstate & VxModifiers::Command) {
        if (isMagnified())
            closeMagnifier(true);
        else
            openMagnifier(VxUtilMakePoint(m_mousePosition.x - m_rect.x, m_mousePosition.y - m_rect.y));
        return;
    }
    // Asked before startPaintSession, after which old and new sessions look alike. A new one has
    // seen no movement yet, so it is told the position before the press.
    const bool isNew = !getPaintSession();
    if (const Session session = startPaintSession()) {
        if (isNew)
            session->mouseMove(m_mousePosition.x, m_mousePosition.y);
        session->mouseDown(button);
    }
}

bool VxImage::mouseDown(uint16_t button)
{
    // A second button is refused while one is held down, so press and release stay paired.
    if (getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);

    // The messages below can run scripts, so the image is pinned until the call ends.
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    const VxTool tool = getStack()->getEffectiveTool(*this);
    const bool edits = tool == Image || tool == Pointer;
    // Further buttons, and Help with any button but the middle one, are accepted without action
    // here; help is sent on release.
    if (button > VxMouseButton::Right || (tool == Help && button != VxMouseButton::Middle))
        return true;
    if (edits && button == VxMouseButton::Left)
        pressForEditing();
    else if (edits || tool == Browse || button == VxMouseButton::Middle)
        sendMessageWithNumbers(VxNames::MouseDown, {button});
    else
        pressForPainting(button, tool);
    return true;
}

void VxImage::sendRelease(uint16_t button, bool releasedOutside, bool mustHit)
{
    // A release counts as a click only over the image. With mustHit a probe of one point is used,
    // so a release over a transparent pixel sends MouseRelease.
    const bool isClick = !releasedOutside && (!mustHit || intersectsRect({m_mousePosition.x, m_mousePosition.y, 1, 1}));
    sendMessageWithNumbers(isClick ? VxNames::MouseUp : VxNames::MouseRelease, {button});
}

bool VxImage::mouseUp(uint16_t button, bool releasedOutside)
{
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);

    const VxObjectPin pin(*this);
    // Cleared before the branches below, so that none of their early returns leaves the image
    // pressed.
    setState(VxObjectState::MousePressed, false);
    if (getState(VxControlState::Grabbed)) {
        endGrab(button);
        return true;
    }
    // Ends a drag of the magnifier and uses up the release, so that no message is sent for it.
    if (std::exchange(m_magnifierDragPoint, std::nullopt))
        return true;
    if (const Session session = getPaintSession(); session && session->mouseUp())
        return true;

    const VxTool tool = getStack()->getEffectiveTool(*this);
    const bool edits = tool == Image || tool == Pointer;
    if (edits && button == VxMouseButton::Left) {
        // This comes before the gesture is closed, because it reads through
        // getResizeGestureGeometry which sides are being dragged.
        finishCroppingResize();
        endEditGesture(false, releasedOutside);
        redrawInMagnifier(m_rect);
    }
    if (edits || tool == Browse)
        sendRelease(button, releasedOutside, tool == Browse || button == VxMouseButton::Left);
    else if (tool == Help)
        sendHelp();
    return true;
}

bool VxImage::doubleDown(uint16_t button)
{
    const Session session = getPaintSession();
    // The control gets the press only if there is no session or the session did not take it.
    return (session && session->doubleDown(button)) || VxControl::doubleDown(button);
}

bool VxImage::doubleUp(uint16_t button)
{
    const Session session = getPaintSession();
    return (session && session->doubleUp(button)) || VxControl::doubleUp(button);
}
