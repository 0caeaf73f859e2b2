// The mouse, the keyboard and the edit gestures of every control, and the handles of a selected one.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "foundation/string.h"
#include "platform/clipboard/clipboard.h"

#include <algorithm>
#include <cmath>

namespace {

using enum VxTool;

constexpr uint32_t kLeft = VxObjectState::ResizingLeft;
constexpr uint32_t kRight = VxObjectState::ResizingRight;
constexpr uint32_t kTop = VxObjectState::ResizingTop;
constexpr uint32_t kBottom = VxObjectState::ResizingBottom;
// endEditGesture picks Moving, Creating and Resizing out of this mask, so it has to cover all
// three.
constexpr uint32_t kGestureBits = VxObjectState::EditGesture | VxObjectState::Creating;

bool isCreationTool(VxTool tool)
{
    return tool == Button || tool == Field || tool == Graphic || tool == Image || tool == Scrollbar || tool == Player;
}

bool isDragging()
{
    return Vxdispatcher && Vxdispatcher->isDragTarget();
}

VxNameRef moveMessage()
{
    return isDragging() ? VxNames::DragMove : VxNames::MouseMove;
}

bool isShownOrInvisibleShown(const VxControl& control)
{
    return control.isVisible(false) || control.showsInvisibleObjects();
}

// The name belongs to storage, so the result is good only while storage lives. It is null when the
// name cannot be made.
VxNameRef creationMessageOf(const VxControl& control, VxOwnedName& storage)
{
    const std::string text = std::string("new") + control.getTypeString();
    return VxNameCreateWithCString(text.c_str(), storage.out()) ? storage.get() : nullptr;
}

} // namespace

// Lets a creation tool also edit existing controls of its own type: mouseDown and mouseUp treat a
// match like the pointer tool. Types without a case here, such as groups, never match.
bool VxControl::isOwnCreationTool(VxTool tool) const
{
    switch (getType()) {
    case VxObjectType::Button: return tool == Button;
    case VxObjectType::Field: return tool == Field;
    case VxObjectType::Graphic: return tool == Graphic;
    case VxObjectType::Image: return tool == Image;
    case VxObjectType::Scrollbar: return tool == Scrollbar;
    case VxObjectType::Player: return tool == Player;
    default: return false;
    }
}

// Mouse moves

bool VxControl::mouseMove(int16_t x, int16_t y)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseMove(x, y);
    const VxTool tool = getStack()->getEffectiveTool(*this);
    // A disabled control ignores the mouse in the browse tool alone; with other tools it can still
    // be selected and moved.
    if (!isShownOrInvisibleShown(*this) || (isDisabled() && tool == Browse))
        return false;

    // The messages sent below run handlers, which may delete this control while the method is
    // still using it.
    const VxObjectPin pin(*this);
    if (getState(VxControlState::Grabbed)) {
        m_mousePosition = {x, y};
        // beginGrab measured the offset from the top left corner, which keeps the grabbed point
        // under the pointer: grabbed at 110 with the edge at 100, a move to 130 puts the edge at
        // 120.
        const VxRectangle moved{static_cast<int16_t>(x - Vxgesturexoffset), static_cast<int16_t>(y - Vxgestureyoffset),
                                m_rect.width, m_rect.height};
        if (moved != m_rect)
            layerSetRect(moved, false);
    } else if (getState(VxObjectState::Moving)) {
        m_mousePosition = {x, y};
        // Moves the whole selection, not this control alone.
        Vxselected.moveTo(x, y);
    } else if (getState(VxObjectState::Resizing)) {
        resizeTowards(x, y);
    } else {
        m_mousePosition = {x, y};
        bool isHit = intersectsRect({x, y, 1, 1});
        // The handles stick out of the rectangle, so a selected control is also hit there. Mind
        // that getResizeHandle writes the gesture offsets as it answers; this line must not be
        // reached during a grab or a resize, which rely on them.
        if (!isHit && getState(VxObjectState::Selected) && VxUtilRectContainsPoint(getDrawBounds(), x, y))
            isHit = getResizeHandle(x, y) != 0;
        // A pressed control goes on receiving moves after the pointer has left it.
        const bool isPressedInside = getState(VxObjectState::MousePressed);
        if ((isHit || isPressedInside) && (Vxmousecontrol == this || tool == Pointer))
            sendMessageWithNumbers(moveMessage(), {x, y});
        // With a creation tool an unselected control takes the move only while pressed, even if
        // the pointer is over it.
        if (isCreationTool(tool))
            return getState(VxObjectState::Selected) ? isHit : isPressedInside;
        if (tool == Browse || tool == Help || tool == Pointer)
            return isHit || isPressedInside;
        return false;
    }
    // Grabbing, moving and resizing all end here, after the geometry has changed, so a handler
    // sees the new rectangle.
    sendMessageWithNumbers(VxNames::MouseMove, {x, y});
    return true;
}

// Works out the new edges from the held handle, applies the shape constraints, swaps handles if
// the pointer has crossed the opposite side, mirrors the growth when Vxcentered is set, and then
// sets the rectangle. It starts from the current rectangle, not from the one at the start of the
// gesture.
void VxControl::resizeTowards(int16_t x, int16_t y)
{
    const VxRectangle old = m_rect;
    int32_t left = old.x;
    int32_t top = old.y;
    int32_t right = old.right();
    int32_t bottom = old.bottom();
    const auto snapped = [](int32_t value) {
        // Clamped before narrowing, as a large value would otherwise wrap round to the other side.
        // The added zeros give both limits the type int, since clamp needs one type for all its
        // arguments.
        int16_t coordinate = static_cast<int16_t>(std::clamp(value, INT16_MIN + 0, INT16_MAX + 0));
        VxUtilSnapToGrid(coordinate);
        return int32_t{coordinate};
    };
    // The offsets were measured from the held edge by getResizeHandle, inwards on both sides,
    // hence the minus for left and the plus for right. An edge stops at the opposite one, so
    // neither width nor height is negative here.
    if (getState(kLeft))
        left = std::min(snapped(x - Vxgesturexoffset), right);
    else if (getState(kRight))
        right = std::max(snapped(x + Vxgesturexoffset), left);
    if (getState(kTop))
        top = std::min(snapped(y - Vxgestureyoffset), bottom);
    else if (getState(kBottom))
        bottom = std::max(snapped(y + Vxgestureyoffset), top);
    int32_t width = right - left;
    int32_t height = bottom - top;

    if ((Vxmodifierstate & VxModifiers::Shift) && Vxgestureaspect) {
        const double aspect = *Vxgestureaspect;
        // The side that is too long for the shape gives way, so the result fits inside the dragged
        // box. With an aspect of 0.5, 100 by 80 becomes 100 by 50, and 100 by 30 becomes 60 by 30.
        // A width of 0 is divided as 1.
        if (aspect < static_cast<double>(height) / std::max(width, 1)) {
            height = static_cast<int32_t>(width * aspect);
            // The edge opposite the handle must stay put, so the shortened side is taken off at
            // the dragged edge.
            if (getState(kTop))
                top = bottom - height;
        } else {
            width = static_cast<int32_t>(height / aspect);
            if (getState(kLeft))
                left = right - width;
        }
    } else if (Vxmodifierstate & VxModifiers::Option) {
        // Option makes a square from the shorter side, again anchored at the edge that is not
        // dragged. It applies under Shift as well when there is no aspect to keep.
        const int32_t side = std::min(width, height);
        if (getState(kTop))
            top = bottom - side;
        if (getState(kLeft))
            left = right - side;
        width = height = side;
    }

    m_mousePosition = {x, y};
    // The pointer has passed the opposite edge, so the gesture goes on with the other handle and
    // the content is mirrored. Dragging the left edge of 100 to 150 to x = 170 stops it at 150
    // with width 0; the handle becomes the right one, and the next move grows the control from
    // 150.
    if (getState(kRight) && x < left) {
        setState(kLeft | kRight, false);
        setState(kLeft, true);
        flipHorizontally();
    } else if (getState(kLeft) && x > left + width) {
        setState(kLeft | kRight, false);
        setState(kRight, true);
        flipHorizontally();
    }
    if (getState(kBottom) && y < top) {
        setState(kTop | kBottom, false);
        setState(kTop, true);
        flipVertically();
    } else if (getState(kTop) && y > top + height) {
        setState(kTop | kBottom, false);
        setState(kBottom, true);
        flipVertically();
    }

    // Repeats the change on the opposite side so that the centre stays. With x = 100 and width 50,
    // dragging the right edge to a width of 60 gives left = 100 + 50 - 60 = 90 and width = 100 +
    // 60 - 90 = 70: 90 to 160, still centred on 125. Dragging the left edge to 90 gives the same.
    if (Vxcentered) {
        if (left == old.x)
            left = old.x + old.width - width;
        width = old.x + width - left;
        if (top == old.y)
            top = old.y + old.height - height;
        height = old.y + height - top;
    }
    // The mirrored size goes negative when the edge is dragged past the centre: a width of 20 in
    // the example above gives left 130 and width -10, which becomes 0.
    layerSetRect(VxUtilMakeRect(left, top, std::max(width, 0), std::max(height, 0)), true);
    resizeParentGroup();
}

// Entering and leaving

void VxControl::leaveMouseControl()
{
    VxControl* previous = Vxmousecontrol.get();
    if (previous == nullptr)
        return;
    const VxObjectPin pin(*previous);
    // Cleared before any message goes out, so a handler that causes another leave finds nothing to
    // leave and the message is not sent twice.
    Vxmousecontrol.reset();
    if (isDragging()) {
        if (VxField* field = VxField::from(previous)) {
            // Undoes what startDropTracking may have left showing in a field, before the drag's
            // action and target are forgotten.
            field->hideCaret();
            field->setState(VxFieldState::DropTarget, false);
        }
        Vxdragaction = VxDragAction::None;
        Vxdragtarget.reset();
        previous->sendMessage(VxNames::DragLeave);
    } else {
        previous->sendMessage(VxNames::MouseLeave);
    }
}

void VxControl::mouseEnter()
{
    const VxObjectPin pin(*this);
    // The previous control gets its leave message before this one gets its enter message.
    if (Vxmousecontrol && Vxmousecontrol != this)
        leaveMouseControl();
    if (isDragging()) {
        // Reset before the message, so that a value set by the handler survives.
        Vxdragaction = VxDragAction::None;
        Vxdragtarget = this;
        // A handler that takes "dragEnter" decides itself what a drop would do.
        const bool handled = sendMessage(VxNames::DragEnter) == VxExecStatus::Normal;
        VxField* field = VxField::from(this);
        // The built-in text drop applies if no handler took the message, the field is not locked,
        // and the drag holds text or something that converts to it.
        if (!handled && field && !field->getFlag(VxFieldFlags::LockText) && Vxdragboard().hasTextOrConvertible()) {
            setState(VxObjectState::MousePressed, false);
            field->startDropTracking();
        }
    } else {
        sendMessage(VxNames::MouseEnter);
    }
    // Starts the ticks that timer() sends on as mouseWithin. A control with the Idle bit in its
    // handler cache gets no timer here; timer() renews that one by itself.
    if (handlesInChain(VxNames::MouseWithin) && !getHandlerCache(VxHandlerCache::Idle))
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
    if (getStack()->getEffectiveTool(*this) == Browse && Vxtooltip)
        Vxtooltip->setTip(getTooltip());
    Vxmousecontrol = this;
}

void VxControl::mouseLeave()
{
    const VxObjectPin pin(*this);
    if (Vxmousecontrol == this) {
        // A leave during a press ends the press: one last move at the known position, then
        // mouseRelease in place of a leave message. Vxmousecontrol is not cleared on this path.
        if (getState(VxObjectState::MousePressed)) {
            mouseMove(m_mousePosition.x, m_mousePosition.y);
            setState(VxObjectState::MousePressed | VxControlState::Grabbed, false);
            sendMessageWithNumbers(VxNames::MouseRelease, {VxMouseButton::Left});
        } else {
            leaveMouseControl();
        }
    }
    // One pixel outside the top left corner, so that later checks of the remembered position, in
    // timer() and getThemeInfo() for instance, find the pointer outside.
    m_mousePosition = VxUtilMakePoint(m_rect.x - 1, m_rect.y - 1);
}

// Presses, for a class that has nothing of its own to do with them

bool VxControl::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseDown(button);
    // A second button pressed during a press is refused, which keeps one press matched with one
    // release.
    if (getState(VxObjectState::MousePressed))
        return false;
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    const VxTool tool = getStack()->getEffectiveTool(*this);
    // The press is taken without a message; for the help tool, mouseUp does the work.
    if (button > VxMouseButton::Right || tool == Help)
        return true;
    // Only the left button edits. The other buttons send their plain message even with the pointer
    // tool.
    if ((tool == Pointer || isOwnCreationTool(tool)) && button == VxMouseButton::Left)
        editModeMouseDown(true);
    else if (tool == Browse || tool == Pointer || isOwnCreationTool(tool))
        sendMessageWithNumbers(VxNames::MouseDown, {button});
    return true;
}

bool VxControl::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseUp(button, releasedOutside);
    // A release without a press that this control took is not its business.
    if (!getState(VxObjectState::MousePressed))
        return false;
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    // A grab is finished before the tool is looked at, so it ends properly even if the tool
    // changed meanwhile.
    if (getState(VxControlState::Grabbed)) {
        endGrab(button);
        return true;
    }
    const VxTool tool = getStack()->getEffectiveTool(*this);
    if (tool == Help) {
        sendHelp();
    } else if ((tool == Pointer || isOwnCreationTool(tool)) && button == VxMouseButton::Left) {
        endEditGesture(true, releasedOutside);
    } else if (tool == Browse || tool == Pointer || isOwnCreationTool(tool)) {
        // mouseUp means released over the control itself, mouseRelease anywhere else; both the
        // caller's word and the shape are asked.
        const bool isInside = !releasedOutside && intersectsRect({m_mousePosition.x, m_mousePosition.y, 1, 1});
        sendMessageWithNumbers(isInside ? VxNames::MouseUp : VxNames::MouseRelease, {button});
    }
    return true;
}

bool VxControl::doubleDown(uint16_t button)
{
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDoubleDown, {button});
        return true;
    }
    const VxTool tool = getStack()->getEffectiveTool(*this);
    if (tool != Browse && tool != Pointer && !isCreationTool(tool))
        return false;
    sendMessageWithNumbers(VxNames::MouseDoubleDown, {button});
    return true;
}

bool VxControl::doubleUp(uint16_t button)
{
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDoubleUp, {button});
        return true;
    }
    const VxTool tool = getStack()->getEffectiveTool(*this);
    if (tool != Browse && tool != Pointer && !isCreationTool(tool))
        return false;
    const VxObjectPin pin(*this);
    // The gesture is closed without its own mouseUp, since mouseDoubleUp follows.
    if (tool != Browse)
        endEditGesture(false, false);
    sendMessageWithNumbers(VxNames::MouseDoubleUp, {button});
    return true;
}

// Idle time

void VxControl::timer(VxNameRef message, VxArguments arguments)
{
    if (!VxNameIsEqualToCaseless(message, VxNames::Idle))
        return VxObject::timer(message, arguments);
    if (!isOpen() || getStack()->getEffectiveTool(*this) != Browse)
        return;

    const VxObjectPin pin(*this);
    // The pin keeps the object usable during this call; the handle tells whether a handler has
    // deleted it in the meantime.
    const VxObjectHandle self = this;
    const bool isWithin = VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    const bool isPressed = getState(VxObjectState::MousePressed);
    bool keepsWithin = isWithin;
    bool keepsPressed = isPressed;
    // After an error this reason no longer asks for another tick, so a failing handler does not
    // bring up the dialog again and again by itself.
    const auto sendTick = [&](VxNameRef name, uint8_t bit, bool& keeps) {
        if (sendMessageIfHandled(bit, name) == VxExecStatus::Error) {
            sendErrorDialog();
            keeps = false;
        }
    };
    if (isWithin)
        sendTick(VxNames::MouseWithin, VxHandlerCache::MouseWithin, keepsWithin);
    if (isPressed && self)
        sendTick(VxNames::MouseStillDown, VxHandlerCache::MouseStillDown, keepsPressed);
    if (!self || !isOpen())
        return;
    // With an idle handler the ticks go on wherever the pointer is.
    if (getHandlerCache(VxHandlerCache::Idle)) {
        if (sendMessage(VxNames::Idle, {}, true, true) == VxExecStatus::Error)
            sendErrorDialog();
        else if (self)
            Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
        return;
    }
    // Otherwise they go on while the pointer is inside or the button is held. If mouseWithin
    // failed during a press, the press alone still keeps the timer going.
    if (keepsWithin || keepsPressed)
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
}

// The keyboard and the focus

bool VxControl::keyDown(VxStringRef text, uint32_t key)
{
    if (offerKey(text, key))
        return true;
    if (key != VxKeys::Space && key != VxKeys::Return && key != VxKeys::KeypadEnter)
        return false;
    sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    return true;
}

void VxControl::focusIn()
{
    if (!getFlag(VxObjectFlags::TraversalOn))
        return;
    const VxObjectPin pin(*this);
    setState(VxObjectState::KeyboardFocus, true);
    // The border is drawn outside the rectangle, so redrawing the rectangle alone would miss it.
    layerRedrawOutset(Vxfocuswidth);
    sendMessage(VxNames::FocusIn);
}

void VxControl::focusOut()
{
    // Stops unless the control really had the focus, so callers such as editModeMouseDown can call
    // this without checking first.
    if (!changeState(VxObjectState::KeyboardFocus, false))
        return;
    const VxObjectPin pin(*this);
    layerRedrawOutset(Vxfocuswidth);
    sendMessage(VxNames::FocusOut);
}

uint16_t VxControl::getFocusBorderWidth() const
{
    const bool shows =
        getState(VxObjectState::KeyboardFocus) && Vxlook == VxLook::Motif && !getExtraFlag(VxExtraFlags::NoFocusBorder);
    return shows ? Vxfocuswidth : 0;
}

// Edit gestures

std::array<VxRectangle, 8> VxControl::getHandleRects() const
{
    const int32_t size = Vxhandlesize;
    const int32_t columns[] = {m_rect.x - size / 2, m_rect.x + (m_rect.width - size) / 2,
                               m_rect.x - size / 2 + m_rect.width};
    const int32_t rows[] = {m_rect.y - size / 2, m_rect.y + (m_rect.height - size) / 2,
                            m_rect.y - size / 2 + m_rect.height};
    const auto at = [&](int column, int row) { return VxUtilMakeRect(columns[column], rows[row], size, size); };
    return {at(0, 0), at(1, 0), at(2, 0), at(0, 1), at(2, 1), at(0, 2), at(1, 2), at(2, 2)};
}

// Returns the edge bits of the handle at the point, or 0. Although const, it also stores the
// distance from the pointer to the held edges in the shared gesture offsets, which resizeTowards
// adds back so that the edge does not jump. An axis that the handle does not size keeps its old
// offset.
uint32_t VxControl::getResizeHandle(int16_t x, int16_t y) const
{
    if (getFlag(VxObjectFlags::LockLocation))
        return 0;
    const std::array<VxRectangle, 8> handles = getHandleRects();
    // Tested from the bottom right, which is where a new control is sized from.
    static constexpr std::pair<size_t, uint32_t> kOrder[] = {
        {7, kBottom | kRight}, {6, kBottom}, {5, kBottom | kLeft}, {4, kRight}, {3, kLeft},
        {2, kTop | kRight},    {1, kTop},    {0, kTop | kLeft},
    };
    for (const auto& [index, bits] : kOrder) {
        // The target is one pixel larger on each side than the drawn handle. On a small control
        // the handles overlap and the first match wins.
        if (!VxUtilRectContainsPoint(VxUtilRectInset(handles[index], -1), x, y))
            continue;
        if (bits & kRight)
            Vxgesturexoffset = static_cast<int16_t>(m_rect.right() - x);
        else if (bits & kLeft)
            Vxgesturexoffset = static_cast<int16_t>(x - m_rect.x);
        if (bits & kBottom)
            Vxgestureyoffset = static_cast<int16_t>(m_rect.bottom() - y);
        else if (bits & kTop)
            Vxgestureyoffset = static_cast<int16_t>(y - m_rect.y);
        return bits;
    }
    return 0;
}

// Offers the press to the handlers, then updates the selection and starts a resize or a move. With
// startGesture false it stops after the selection, leaving the edge bits set; beginCreateGesture
// uses that to size a new control without an undo record.
void VxControl::editModeMouseDown(bool startGesture)
{
    const VxObjectPin pin(*this);
    const VxExecStatus status = sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
    // A handler that took the message keeps the gesture from starting, unless Vxexittop is set.
    // The flag is used up here so that it does not affect the next press.
    const bool mayStart = status != VxExecStatus::Normal || Vxexittop;
    Vxexittop = false;
    if (!mayStart)
        return;

    if (VxStack* stack = getStack())
        stack->setFocus(nullptr);
    focusOut();
    const uint32_t handle = getResizeHandle(m_mousePosition.x, m_mousePosition.y);
    // These bits tell resizeTowards which edges to drag. With no handle hit the value is 0 and
    // nothing is set.
    setState(handle, true);

    const bool hasShift = (Vxmodifierstate & VxModifiers::Shift) != 0;
    if (getState(VxObjectState::Selected)) {
        // Shift on a selected control takes it out of the selection, but not on a handle, where
        // Shift means keeping the shape.
        if (hasShift && handle == 0) {
            Vxselected.remove(*this, true);
            return;
        }
        Vxselected.makePrimary(*this);
    } else if (hasShift) {
        Vxselected.add(*this, true);
    } else {
        Vxselected.selectOnly(*this);
    }

    // The button may have come up while the handler ran. The gesture bits are dropped then, or the
    // control would follow the pointer with no button held. Creating stays, so that endEditGesture
    // can still finish a new control.
    if (Vxbuttonstate == 0) {
        setState(kGestureBits & ~VxObjectState::Creating, false);
        return;
    }
    if (!startGesture)
        return;
    if (getState(VxObjectState::Resizing)) {
        // The record holds the rectangle from before the first change; undo() swaps it with the
        // current one.
        Vxundos.clear();
        (void)Vxundos.push(*this, {.kind = VxUndoKind::Resize, .rect = m_rect});
        // A control with no width or no height has no shape to keep.
        Vxgestureaspect = m_rect.width != 0 && m_rect.height != 0
                              ? std::optional<double>(static_cast<double>(m_rect.height) / m_rect.width)
                              : std::nullopt;
        return;
    }
    setState(VxObjectState::Moving, true);
    const uint16_t held = Vxmodifierstate & (VxModifiers::Shift | VxModifiers::Command | VxModifiers::Option);
    const uint16_t copyKey = VxLookIsClassicMac() ? VxModifiers::Option : VxModifiers::Command;
    // Copying needs exactly the copy key: with Shift held as well the comparison fails and the
    // move is a plain one.
    Vxselected.beginMove(m_mousePosition.x, m_mousePosition.y, held == copyKey);
}

void VxControl::beginCreateGesture(int16_t x, int16_t y)
{
    VxUtilSnapToGrid(x);
    VxUtilSnapToGrid(y);
    // A grid size of 0 still gives a control of one pixel, as an empty one would have no pixel for
    // the pointer to be on.
    const uint16_t size = std::max<uint16_t>(Vxgridsize, 1);
    setRect({x, y, size, size});
    // Puts the remembered position on the last pixel, so that getResizeHandle finds the bottom
    // right handle. With x = 40 and a size of 8 that is 47, one short of the right edge, so the
    // offset becomes 1.
    m_mousePosition = VxUtilMakePoint(x + size - 1, y + size - 1);
    // Creating must be set before the press is offered, and MousePressed is set by hand because
    // mouseDown is not involved.
    setState(VxObjectState::Creating | VxObjectState::MousePressed, true);
    editModeMouseDown(false);
    mouseMove(x, y);
}

void VxControl::endEditGesture(bool sendMouseUp, bool released)
{
    const VxObjectPin pin(*this);
    // Read first, then cleared before any message, so handlers see a control at rest and a nested
    // call finds no gesture to end twice.
    const uint32_t gesture = getStateWord() & kGestureBits;
    setState(kGestureBits, false);
    if (gesture & VxObjectState::Moving) {
        if (Vxselected.endMove())
            sendMessage(VxNames::MoveControl);
    } else if (gesture & VxObjectState::Creating) {
        VxOwnedName storage;
        if (const VxNameRef message = creationMessageOf(*this, storage))
            sendMessage(message);
        finishCreation();
    } else if (gesture & VxObjectState::Resizing) {
        sendMessage(VxNames::ResizeControl);
    }
    layerRedrawAll();
    if (sendMouseUp)
        sendMessageWithNumbers(released ? VxNames::MouseRelease : VxNames::MouseUp, {VxMouseButton::Left});
}

// Works only during a press. From here on mouseMove drags the control by the stored offset until
// mouseUp calls endGrab.
bool VxControl::beginGrab()
{
    if (!getState(VxObjectState::MousePressed))
        return false;
    setState(VxControlState::Grabbed, true);
    Vxgesturexoffset = static_cast<int16_t>(m_mousePosition.x - m_rect.x);
    Vxgestureyoffset = static_cast<int16_t>(m_mousePosition.y - m_rect.y);
    return true;
}

void VxControl::endGrab(uint16_t button)
{
    const VxObjectPin pin(*this);
    setState(VxControlState::Grabbed, false);
    layerRedrawAll();
    // Sends mouseUp wherever the pointer is, unlike an ordinary release.
    sendMessageWithNumbers(VxNames::MouseUp, {button});
}

// Scrollbars along the edges

namespace {

// Goes by the owner's held bits, not by the pointer, and ignores a bit whose scrollbar is absent.
// The horizontal one wins if both are set.
VxControl* heldScrollbar(const VxControl& owner, VxControl* horizontal, VxControl* vertical)
{
    if (horizontal && owner.getState(VxControlState::HorizontalScrollbarHeld))
        return horizontal;
    if (vertical && owner.getState(VxControlState::VerticalScrollbarHeld))
        return vertical;
    return nullptr;
}

// Whatever is not the horizontal scrollbar counts as the vertical one, so the argument has to be
// one of the two.
uint32_t heldBitOf(VxControl* scrollbar, VxControl* horizontal)
{
    return scrollbar == horizontal ? VxControlState::HorizontalScrollbarHeld : VxControlState::VerticalScrollbarHeld;
}

} // namespace

// True means that the move has been dealt with here; false lets the caller treat it as a move over
// its own content.
bool VxControl::routeScrollbarMouseMove(int16_t x, int16_t y, VxControl* horizontal, VxControl* vertical)
{
    const VxObjectPin pin(*this);
    // A held scrollbar gets the moves even when the pointer has slid off it. readScrollbars comes
    // before the message, so the owner is up to date when its handler runs.
    if (VxControl* held = heldScrollbar(*this, horizontal, vertical)) {
        held->mouseMove(x, y);
        readScrollbars();
        m_mousePosition = {x, y};
        sendMessageWithNumbers(VxNames::MouseMove, {x, y});
        return true;
    }
    const auto contains = [&](VxControl* bar) { return bar && VxUtilRectContainsPoint(bar->getRect(), x, y); };
    if (!getState(VxObjectState::Selected) && (contains(horizontal) || contains(vertical))) {
        m_mousePosition = {x, y};
        // Over a group's scrollbar the message goes to the card, if there is one, and not to the
        // group.
        VxObject& receiver = isGroup() && getCard() ? static_cast<VxObject&>(*getCard()) : *this;
        receiver.sendMessageWithNumbers(moveMessage(), {x, y});
        return true;
    }
    // The pointer is on neither scrollbar, so both are told that it has left.
    if (horizontal)
        horizontal->mouseLeave();
    if (vertical)
        vertical->mouseLeave();
    return false;
}

bool VxControl::routeScrollbarMouseDown(uint16_t button, VxControl* horizontal, VxControl* vertical)
{
    for (VxControl* bar : {horizontal, vertical}) {
        if (bar == nullptr || !VxUtilRectContainsPoint(bar->getRect(), m_mousePosition.x, m_mousePosition.y))
            continue;
        const VxObjectPin pin(*this);
        setState(heldBitOf(bar, horizontal), true);
        // The scrollbar learns the position first, because its press handling goes by its own
        // remembered position. The held bit is already set, so moves during the press reach it.
        bar->mouseMove(m_mousePosition.x, m_mousePosition.y);
        bar->mouseDown(button);
        readScrollbars();
        return true;
    }
    return false;
}

bool VxControl::routeScrollbarMouseUp(uint16_t button, VxControl* horizontal, VxControl* vertical)
{
    VxControl* held = heldScrollbar(*this, horizontal, vertical);
    if (held == nullptr)
        return false;
    const VxObjectPin pin(*this);
    // Cleared before the scrollbar is called, so that anything its release sets off no longer
    // finds it held.
    setState(heldBitOf(held, horizontal), false);
    held->mouseUp(button, false);
    readScrollbars();
    return true;
}

bool VxControl::routeScrollbarDoubleDown(uint16_t button, VxControl* horizontal, VxControl* vertical)
{
    for (VxControl* bar : {horizontal, vertical}) {
        if (bar == nullptr || !VxUtilRectContainsPoint(bar->getRect(), m_mousePosition.x, m_mousePosition.y))
            continue;
        const VxObjectPin pin(*this);
        // Held as after a single press; routeScrollbarDoubleUp finds the scrollbar through this
        // bit.
        setState(heldBitOf(bar, horizontal), true);
        bar->doubleDown(button);
        readScrollbars();
        return true;
    }
    return false;
}

bool VxControl::routeScrollbarDoubleUp(uint16_t button, VxControl* horizontal, VxControl* vertical)
{
    VxControl* held = heldScrollbar(*this, horizontal, vertical);
    if (held == nullptr)
        return false;
    const VxObjectPin pin(*this);
    setState(heldBitOf(held, horizontal), false);
    held->doubleUp(button);
    readScrollbars();
    return true;
}

// The handles of a selected control

void VxControl::drawSelectionHandles(VxDrawingContext& context)
{
    if (!isOpen() || !isShownOrInvisibleShown(*this))
        return;
    const VxSavedDrawingState saved(context);
    // The handles are drawn opaque and in plain copy mode, so a control's own ink or transparency
    // does not make them fade. The saved state puts the caller's settings back on return.
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    context.setQuality(true);
    drawMarquee(context, m_rect);
    context.setForeground(Vxselectionhandlecolor.color);
    for (const VxRectangle& handle : getHandleRects())
        context.fillArc(handle, 0, 360);
    context.setQuality(false);
}
