// The mouse and the keyboard on a scrollbar: dragging the thumb, holding an arrow or a page area, and the keys that
// move the thumb.

#include "engine/controls/scrollbar/scrollbar.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/objects/card.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>
#include <cmath>

namespace {

using enum VxTool;
using Mode = VxScrollbarMode;

constexpr int32_t kScaleJumpMargin = 15;
constexpr int32_t kFixedThumbJumpMargin = 8;

bool isShiftDown()
{
    return (Vxmodifierstate & VxModifiers::Shift) != 0;
}

} // namespace

bool VxScrollbar::tracksHover() const
{
    return Vxcurtheme && Vxcurtheme->getPropertyBool(VxThemeProperty::TracksHover);
}

// Keys

bool VxScrollbar::keyDown(VxStringRef text, uint32_t key)
{
    // A key that offerKey reports as taken stops here and moves nothing. With NoMessages set it is
    // not offered at all and goes straight to the thumb.
    if (!getState(VxObjectState::NoMessages) && offerKey(text, key))
        return true;
    const VxObjectPin pin(*this);
    const double position = m_values.position;
    switch (key) {
    case VxKeys::Home: updateThumbPosition(m_values.start, VxNames::ScrollbarBeginning); break;
    case VxKeys::Left:
    case VxKeys::Up: updateThumbPosition(position - m_values.lineIncrement, VxNames::ScrollbarLineDec); break;
    case VxKeys::Right:
    case VxKeys::Down: updateThumbPosition(position + m_values.lineIncrement, VxNames::ScrollbarLineInc); break;
    // The keys move by the whole page increment, while repeatStep takes one line off it for a
    // plain scrollbar. With a page of 10 and a line of 1 the key moves 10 and the mouse 9.
    case VxKeys::PageUp: updateThumbPosition(position - m_values.pageIncrement, VxNames::ScrollbarPageDec); break;
    case VxKeys::PageDown: updateThumbPosition(position + m_values.pageIncrement, VxNames::ScrollbarPageInc); break;
    case VxKeys::End: updateThumbPosition(m_values.end, VxNames::ScrollbarEnd); break;
    default: return false;
    }
    // Sent once the thumb has moved, as at the end of a click, so a handler for that message also
    // hears of moves made by key. A key without a case above has returned before this.
    sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    return true;
}

// The mouse

bool VxScrollbar::mouseMove(int16_t x, int16_t y)
{
    // While the thumb is dragged the mouse may be anywhere, so nothing is tested against m_rect.
    // The position has to be stored first, because dragThumb reads it from m_mousePosition.
    if (getState(VxScrollbarState::Dragging)) {
        m_mousePosition = {x, y};
        const VxObjectPin pin(*this);
        dragThumb();
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    if (tool == Browse && hasNoThumb() && !getState(VxObjectState::MenuOpen))
        return false;
    // The hover part is left as it was while a button is held. The exchange stores the new part
    // and compares it with the old one, so moving about within one part causes no redraw.
    if (tracksHover() && !getState(VxObjectState::MousePressed)) {
        const bool inside = VxUtilRectContainsPoint(m_rect, x, y);
        const VxThemeWidgetType type = getWidgetType();
        const VxThemePart part = inside && VxThemeSupports(type)
                                     ? Vxcurtheme->hitTestWidget(getThemeInfo(type), {x, y}, m_rect)
                                     : VxThemePart::None;
        if (std::exchange(m_hoverPart, part) != part)
            redraw();
    }
    return VxControl::mouseMove(x, y);
}

void VxScrollbar::mouseLeave()
{
    if (tracksHover() && std::exchange(m_hoverPart, VxThemePart::None) != VxThemePart::None)
        redraw();
    VxControl::mouseLeave();
}

bool VxScrollbar::mouseDown(uint16_t button)
{
    // A second button pressed during a press is refused, so the press position and mode of the
    // first stay valid until mouseUp clears the state.
    if (getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    // The fixed point from which dragThumb measures how far the mouse has gone.
    m_pressPosition = m_mousePosition;
    if (!VxLookIsClassicMac() && getFlag(VxObjectFlags::TraversalOn) && !getState(VxObjectState::KeyboardFocus)) {
        if (VxCard* card = getCard())
            card->setKeyboardFocus(*this);
    }

    if (button == VxMouseButton::Middle) {
        // The thumb jumps to the mouse unless the message ended with Normal, so a handler that
        // ends that way replaces the jump.
        if (sendMessageWithNumbers(VxNames::MouseDown, {button}) != VxExecStatus::Normal)
            jumpToMouse();
        return true;
    }
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    // With NoMessages set, a press works the scrollbar whatever the tool. mouseUp makes the same
    // test, so press and release take matching branches as long as the tool stays the same.
    if (tool == Browse || getState(VxObjectState::NoMessages))
        return pressInBrowse();
    // The press is just taken here; the help itself is sent on release, in mouseUp.
    if (tool == Help)
        return true;
    if (tool == Pointer || isOwnCreationTool(tool)) {
        editModeMouseDown(true);
        return true;
    }
    return false;
}

// Starts whatever the pressed part calls for. The message goes out before the mode is worked out,
// so changes a handler makes to the values or the rectangle count in the hit test. A progress bar
// gets the message and nothing more.
bool VxScrollbar::pressInBrowse()
{
    sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
    if (isProgressBar())
        return false;
    m_pressMode = getModeAt(m_mousePosition);
    switch (m_pressMode) {
    case Mode::None:
        // Mode None means the thumb was hit. The value at this moment is kept beside
        // m_pressPosition, and dragThumb works from the two together.
        setState(VxScrollbarState::Dragging, true);
        m_dragStartValue = m_values.position;
        if (Vxcurtheme || VxLookIsClassicMac())
            redraw();
        break;
    // The start, not 0, which may lie anywhere in the range.
    case Mode::Beginning: updateThumbPosition(m_values.start, VxNames::ScrollbarBeginning); break;
    case Mode::End: updateThumbPosition(m_values.end, VxNames::ScrollbarEnd); break;
    case Mode::PageBack:
    // Called directly, not through the screen, so the first step is taken at once. Internal marks
    // it as the first, which makes repeatStep wait the longer-named first delay before the next
    // one.
    case Mode::PageForward: timer(VxNames::Internal, {}); break;
    case Mode::LineBack:
    case Mode::LineForward:
        timer(VxNames::Internal, {});
        redraw();
        break;
    }
    return true;
}

// Tells what a press at this point does. A theme that supports the widget decides by its own hit
// test; otherwise the point is compared along the bar with the arrows and then the thumb. Shift is
// read here once per press, so letting go of it later does not change a mode already stored.
VxScrollbarMode VxScrollbar::getModeAt(VxPoint point) const
{
    const bool shift = isShiftDown();
    if (const VxThemeWidgetType type = getWidgetType(); VxThemeSupports(type)) {
        switch (Vxcurtheme->hitTestWidget(getThemeInfo(type), point, m_rect)) {
        case VxThemePart::BackArrow: return shift ? Mode::Beginning : Mode::LineBack;
        case VxThemePart::ForwardArrow: return shift ? Mode::End : Mode::LineForward;
        case VxThemePart::PageBack: return Mode::PageBack;
        case VxThemePart::PageForward: return Mode::PageForward;
        default: return Mode::None;
        }
    }
    const VxRectangle bar = getBarRect();
    const int32_t arrow = getArrowLength();
    const int32_t at = along(point);
    // A bar that starts at 0, is 200 long and 17 thick has arrows of 16: 15 and below is the back
    // arrow, 185 and above the forward one. A scale has arrows of length 0, so inside its bar just
    // the thumb and the page areas are found.
    if (at < startOf(bar) + arrow)
        return shift ? Mode::Beginning : Mode::LineBack;
    if (at > startOf(bar) + lengthOf(bar) - arrow)
        return shift ? Mode::End : Mode::LineForward;
    const VxRectangle thumb = computeThumbRect(m_values.position);
    if (at < startOf(thumb))
        return Mode::PageBack;
    if (at > startOf(thumb) + lengthOf(thumb))
        return Mode::PageForward;
    return Mode::None;
}

// Moves the thumb to the mouse and goes on as a drag. For a scale without proportional thumbs, on
// a bar of 230 from 0, the margin of 15 leaves a room of 200. A mouse at 115 is 100 into it, which
// in a range of 0 to 100 gives 50.
void VxScrollbar::jumpToMouse()
{
    setState(VxScrollbarState::Dragging, true);
    const VxRectangle bar = getBarRect();
    const int32_t margin = isScale()              ? kScaleJumpMargin
                           : Vxproportionalthumbs ? getArrowLength()
                                                  : kFixedThumbJumpMargin;
    const int32_t room = lengthOf(bar) - 2 * margin;
    if (room != 0) {
        // A proportional thumb is placed by its leading edge, so half its span is taken off to
        // bring its middle under the mouse.
        const double base = Vxproportionalthumbs ? m_values.start - thumbSpan() / 2 : m_values.start;
        const double offset = along(m_mousePosition) - margin - startOf(bar);
        updateThumbPosition(base + range() * offset / room, VxNames::ScrollbarDrag);
    }
    // Taken after the jump, so the drag that follows starts from the new position and not the one
    // before the press.
    m_dragStartValue = m_values.position;
}

// The thumb follows the mouse from where it was pressed, within the positions at the two ends of the range.
void VxScrollbar::dragThumb()
{
    if (range() == 0)
        return;
    // Everything is measured from the state at the press, not from the last move, so rounding does
    // not add up. With first at 17, last at 117 and a length of 40, room is 100. A thumb pressed
    // at 67 and moved by 25 has its centre at 112, 75 past the least of 37, so the fraction is
    // 0.75. In a range of 0 to 100 with a span of 20 that gives 60.
    const double span = thumbSpan();
    const VxRectangle first = computeThumbRect(m_values.start);
    const VxRectangle last = computeThumbRect(m_values.end - span);
    const VxRectangle dragged = computeThumbRect(m_dragStartValue);
    const int32_t half = lengthOf(dragged) / 2;
    const int32_t least = startOf(first) + half;
    int32_t room = startOf(last) + lengthOf(last) - startOf(first) - lengthOf(dragged);
    // A thumb that fills its whole path leaves no room, and the fraction below divides by it.
    if (room == 0)
        room = 1;
    const int32_t centre = along(m_mousePosition) - along(m_pressPosition) + startOf(dragged) + half;
    // The centre is held within the path before dividing, so the fraction stays between 0 and 1
    // however far the mouse goes. The distance is computed from absolute values and turned by
    // forwards, as the range may run downwards.
    const double fraction = (std::min(std::max(centre, least), least + room) - least) / static_cast<double>(room);
    updateThumbPosition(m_values.start + forwards(fraction * (std::abs(range()) - std::abs(span))),
                        VxNames::ScrollbarDrag);
}

bool VxScrollbar::mouseUp(uint16_t button, bool releasedOutside)
{
    // A release without a press that began here is not ours.
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen) || getState(VxControlState::Grabbed))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    // Both conditions are needed for a MouseUp message; a release anywhere else is reported as
    // MouseRelease.
    const bool inside = !releasedOutside && VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    if (button == VxMouseButton::Left) {
        if (tool == Browse || getState(VxObjectState::NoMessages)) {
            if (changeState(VxScrollbarState::Dragging, false)) {
                if (Vxcurtheme || VxLookIsClassicMac())
                    redraw();
            } else {
                // Resetting the mode here makes a repeat timer that is still pending return
                // without a step, even if a new press on the thumb has begun by then.
                const Mode mode = std::exchange(m_pressMode, Mode::None);
                if (Vxcurtheme || mode == Mode::LineBack || mode == Mode::LineForward)
                    redraw();
            }
            sendMessageWithNumbers(inside ? VxNames::MouseUp : VxNames::MouseRelease, {VxMouseButton::Left});
        } else if (tool == Help) {
            sendHelp();
        } else if (tool == Pointer || isOwnCreationTool(tool)) {
            endEditGesture(true, releasedOutside);
        }
        return true;
    }
    if (button == VxMouseButton::Middle && changeState(VxScrollbarState::Dragging, false))
        redraw();
    sendMessageWithNumbers(inside ? VxNames::MouseUp : VxNames::MouseRelease, {button});
    return true;
}

// In Browse the second press of a double click counts as an ordinary press, so quick clicks on an
// arrow give one step each. doubleUp must match it, or the press would not be ended by mouseUp.
bool VxScrollbar::doubleDown(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    return button == VxMouseButton::Left && tool == Browse ? mouseDown(button) : VxControl::doubleDown(button);
}

bool VxScrollbar::doubleUp(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : Browse;
    return button == VxMouseButton::Left && tool == Browse ? mouseUp(button, false) : VxControl::doubleUp(button);
}

// Repetition

void VxScrollbar::timer(VxNameRef message, VxArguments arguments)
{
    if (message == VxNames::Internal || message == VxNames::Internal2)
        return repeatStep(message);
    if (message == VxNames::Internal3) {
        if (isProgressBar()) {
            m_isAnimationPending = false;
            redraw();
        }
        return;
    }
    VxControl::timer(message, arguments);
}

// Takes one step of a held arrow or page area and orders the next. The chain has no timer to
// cancel: once the button is up or the mode is None, the pending timer arrives, returns early and
// orders no other.
void VxScrollbar::repeatStep(VxNameRef message)
{
    const VxObjectPin pin(*this);
    if (!getState(VxObjectState::MousePressed))
        return;
    // The button is up although no release has reached this object, so the press is ended here;
    // otherwise it would stay pressed and go on stepping.
    if (Vxbuttonstate == 0) {
        mouseUp(VxMouseButton::Left, false);
        return;
    }
    if (m_pressMode == Mode::None || m_pressMode == Mode::Beginning || m_pressMode == Mode::End)
        return;
    // A repetition that comes due while the release waits behind it, as on a busy machine, would step once more for
    // a press that had already ended: the release ends it where it stands.
    if (message == VxNames::Internal2 && Vxscreen && Vxscreen->hasMouseReleaseWaiting(VxMouseButton::Left))
        return;
    // Ordered before the step is taken, while the mode is still known to repeat. Without a screen
    // there is one step and no repetition.
    if (Vxscreen)
        Vxscreen->addTimer(*this, VxNames::Internal2,
                           message == VxNames::Internal ? kVxScrollbarFirstRepeatDelay : kVxScrollbarRepeatInterval);

    // A plain scrollbar moves a page less one line, so a line of the old page stays in view; a
    // scale has no such overlap and moves the full page.
    const double page = isScale() ? m_values.pageIncrement : m_values.pageIncrement - m_values.lineIncrement;
    const double position = m_values.position;
    switch (m_pressMode) {
    case Mode::LineBack: updateThumbPosition(position - m_values.lineIncrement, VxNames::ScrollbarLineDec); break;
    case Mode::LineForward: updateThumbPosition(position + m_values.lineIncrement, VxNames::ScrollbarLineInc); break;
    case Mode::PageBack: updateThumbPosition(position - page, VxNames::ScrollbarPageDec); break;
    case Mode::PageForward: updateThumbPosition(position + page, VxNames::ScrollbarPageInc); break;
    default: break;
    }
    // A page step that has carried the thumb past the mouse ends the repetition.
    if (m_pressMode == Mode::PageBack || m_pressMode == Mode::PageForward) {
        const VxRectangle thumb = computeThumbRect(m_values.position);
        const int32_t at = along(m_mousePosition);
        // Paging forward with the mouse at 110, a thumb that starts at 111 stops the repetition,
        // while one from 100 to 140 lies under the mouse and does not.
        if ((m_pressMode == Mode::PageBack && startOf(thumb) + lengthOf(thumb) < at) ||
            (m_pressMode == Mode::PageForward && startOf(thumb) > at))
            m_pressMode = Mode::None;
    }
    // The test for isControl guards the cast. It comes after the step, so the owner reads the new
    // position.
    if (VxObject* parent = getOwner(); parent && !parent->isCard() && parent->isControl())
        static_cast<VxControl*>(parent)->readScrollbars();
}
