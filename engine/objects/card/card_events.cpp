// The card between its stack and its controls: the keyboard focus, the keys, which control the mouse is over, the
// presses that fall on the card itself, and the rubber band of the pointer tool.
//
// Handlers run in the middle of all of these, so every walk over the controls is over handles taken beforehand.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/objects/templates.h"
#include "platform/color_picking.h"

#include <algorithm>

namespace {

using enum VxTool;
using Handles = std::vector<VxHandleOf<VxControl>>;

// The engine has one rubber band at a time.
struct RubberBand {
    // The point of the press. It stays fixed while the opposite corner follows the mouse, in any
    // direction.
    int16_t startX = 0;
    int16_t startY = 0;
    VxRectangle rect{};
    // Set when the band first changes the selection, so that the start message is sent once per
    // band, and the end message only if there was a start.
    bool selectionStarted = false;
};
// Shared by all cards; the SelectingByDrag state of a card tells whether the band is on it.
RubberBand rubberBand;

bool isDragging()
{
    return Vxdispatcher && Vxdispatcher->isDragTarget();
}

VxNameRef moveMessage()
{
    return isDragging() ? VxNames::DragMove : VxNames::MouseMove;
}

VxTool toolOf(const VxObject& object)
{
    return object.getStack()->getEffectiveTool(object);
}

bool isButtonDown(uint16_t button)
{
    // Button numbers start at 1 and the bits at 0: button 1 tests mask 1, button 3 tests mask 4.
    return (Vxbuttonstate & (1u << (button - 1))) != 0;
}

std::optional<VxObjectType> typeCreatedBy(VxTool tool)
{
    switch (tool) {
    case Button: return VxObjectType::Button;
    case Field: return VxObjectType::Field;
    case Graphic: return VxObjectType::Graphic;
    case Image: return VxObjectType::Image;
    case Scrollbar: return VxObjectType::Scrollbar;
    case Player: return VxObjectType::Player;
    default: return std::nullopt;
    }
}

bool isPaintTool(VxTool tool)
{
    switch (tool) {
    case Brush:
    case Bucket:
    case Curve:
    case Line:
    case Oval:
    case Pencil:
    case Polygon:
    case Rectangle:
    case RegularPolygon:
    case RoundedRectangle:
    case Spray:
    case Text: return true;
    default: return false;
    }
}

// Whether the control lies in the rectangle, by the selection mode.
bool isInBand(VxControl& control, const VxRectangle& band)
{
    // In this mode the whole control must lie inside the band; touching it is not enough.
    if (Vxselectionmode == VxSelectionMode::Surround)
        return VxUtilRectContainsRect(control.getRect(), band);
    if (control.intersectsRect(band))
        return true;
    VxRectangle rect = control.getRect();
    if (rect.width != 0 && rect.height != 0)
        return false;
    // A line that is straight across or down has no area for the test to find.
    if (rect.width == 0) {
        // The line is given a thickness of one pixel: one at x 12 becomes 12 to 13 and meets a
        // band from 10 to 20. A line left of the band grows to the left, away from it.
        rect.width = 1;
        if (rect.x < band.x)
            --rect.x;
    }
    if (rect.height == 0) {
        rect.height = 1;
        if (rect.y < band.y)
            --rect.y;
    }
    return !VxUtilRectIntersect(rect, band).isEmpty();
}

void collectSelectable(VxControl& control, Handles& found)
{
    VxGroup* group = VxAsGroup(&control);
    // A group is looked into only if grouped controls can be selected, the group is visible and it
    // does not rule its children out.
    const bool walksInto =
        group && Vxselectgroupedcontrols && group->isVisible() && !group->getFlag(VxGroupFlags::ChildrenNotSelectable);
    if (walksInto) {
        for (VxControl& child : group->getControls())
            collectSelectable(child, found);
        // A group that was looked into is not a candidate itself, so the band selects its children
        // or the group, not both.
        return;
    }
    if (control.isSelectable())
        found.emplace_back(&control);
}

} // namespace

Handles VxCard::snapshotControls()
{
    // A handle reads as null once its control is gone, which is why each walk over the list skips
    // null entries.
    Handles handles;
    for (VxControl* control : getControls())
        handles.emplace_back(control);
    return handles;
}

// The keyboard focus

void VxCard::giveFocus(VxControl& control)
{
    // The focus is recorded before the control hears of it, so that its handlers already find it
    // as the focused one.
    m_focus.keyboard = &control;
    control.focusIn();
    showFocusInNativeView();
}

// The keys go where the focus is: to the native view of the control that has it, inside the groups that hold it, and
// else to the engine. A group's own view only holds the views of its controls, and has no keys of its own.
void VxCard::showFocusInNativeView()
{
    VxStack* stack = getStack();
    if (stack == nullptr || stack->getWindow() == nullptr)
        return;
    const VxControl* focused = getFocusedControl();
    // The id 0 stands for no native view, which leaves the keys with the engine.
    const bool hasView = focused && focused->getNativeLayer();
    Vxscreen->focusNativeView(stack->getWindow(), hasView ? focused->getId() : 0);
}

void VxCard::takeFocus(VxControl& control)
{
    // A field that can be edited gives up its selection along with the focus; a locked one keeps
    // it.
    if (VxField* field = VxField::from(&control); field && !field->getFlag(VxFieldFlags::LockText))
        field->clearSelection(true);
    control.focusOut();
}

void VxCard::restoreDefaultLook()
{
    // The earlier default button looks like the default only while no other button has that role.
    // If it is the default button itself, its look is left alone.
    VxControl* previous = m_previousDefaultButton.get();
    if (previous && previous != m_defaultButton)
        previous->setDefaultLook(m_defaultButton == nullptr);
}

// Asks each control at most once whether it takes the focus, beginning at the focused one or at an
// end of the list and wrapping round. The result is false for a closed card, one without controls,
// or when the old control is lost on the way; a walk that finds no taker still returns true.
bool VxCard::walkFocus(bool forwards, bool fromStart)
{
    if (!isOpen())
        return false;
    const Handles controls = snapshotControls();
    if (controls.empty()) {
        m_focus.keyboard.reset();
        m_focus.previousKeyboard.reset();
        return false;
    }
    const VxObjectPin pin(*this);
    if (forwards)
        m_defaultButton.reset();

    const size_t count = controls.size();
    size_t start = forwards ? 0 : count - 1;
    // The walk begins at the focused control itself, not at the one after it, so that a group can
    // first move the focus on among its own controls.
    if (!fromStart && m_focus.keyboard) {
        const auto found = std::ranges::find(controls, m_focus.keyboard.get(), &VxHandleOf<VxControl>::get);
        if (found != controls.end())
            start = static_cast<size_t>(found - controls.begin());
    }
    for (size_t step = 0; step < count; ++step) {
        // With four controls and a start of 1, forwards visits 1, 2, 3, 0 and backwards 1, 0, 3,
        // 2. Adding count before subtracting keeps the unsigned value from dropping below zero.
        const size_t index = forwards ? (start + step) % count : (start + count - step) % count;
        VxControl* control = controls[index].get();
        if (control == nullptr)
            continue;
        const VxObjectPin controlPin(*control);
        const bool accepts = forwards ? control->focusNext(fromStart) : control->focusPrevious(fromStart);
        if (!accepts)
            continue;
        // If the same control accepts, the focus has moved inside it at most, and neither losing
        // nor gaining it is announced.
        if (m_focus.keyboard != control) {
            if (VxControl* old = m_focus.keyboard.get()) {
                // The handle is set before the old control hears that it loses the focus. If it is
                // empty after those handlers have run, the walk stops without giving the focus to
                // the new control.
                m_focus.previousKeyboard = old;
                m_focus.keyboard.reset();
                takeFocus(*old);
                if (!m_focus.previousKeyboard)
                    return false;
            }
            giveFocus(*control);
        }
        restoreDefaultLook();
        return true;
    }

    // No control accepted, so the one that still has the focus is asked to begin again at its own
    // first or last place. A group whose last field had the focus can wrap round to its first this
    // way.
    if (VxControl* focused = m_focus.keyboard.get()) {
        const VxObjectPin focusedPin(*focused);
        if (forwards ? focused->focusNext(true) : focused->focusPrevious(true)) {
            restoreDefaultLook();
            return true;
        }
    }
    // Nothing took the focus, so the card itself is told that it has it.
    if (forwards)
        sendMessage(VxNames::FocusIn);
    restoreDefaultLook();
    return true;
}

bool VxCard::focusNext(bool fromStart)
{
    return walkFocus(true, fromStart);
}

bool VxCard::focusPrevious(bool fromEnd)
{
    return walkFocus(false, fromEnd);
}

void VxCard::focusIn()
{
    const VxObjectPin pin(*this);
    // The control that had the focus when the card lost it gets it back. Without one, or if the
    // focus is gone again after its handlers, the first control that accepts takes it.
    if (!m_focus.keyboard && m_focus.previousKeyboard) {
        VxControl& control = *m_focus.previousKeyboard.get();
        const VxObjectPin controlPin(control);
        giveFocus(control);
    }
    if (!m_focus.keyboard)
        focusNext(true);
}

void VxCard::focusOut()
{
    const VxObjectPin pin(*this);
    VxControl* focused = m_focus.keyboard.get();
    // With no focused control the card hears the message itself. Forgetting the previous control
    // makes the next focusIn search from the start.
    if (focused == nullptr) {
        sendMessage(VxNames::FocusOut);
        m_focus.previousKeyboard.reset();
        return;
    }
    const VxObjectPin controlPin(*focused);
    // Remembered for the next focusIn. The focus is cleared before takeFocus, so the control's
    // handlers no longer find it focused.
    m_focus.previousKeyboard = focused;
    m_focus.keyboard.reset();
    takeFocus(*focused);
}

void VxCard::setKeyboardFocus(VxControl& target)
{
    const Handles controls = snapshotControls();
    if (controls.empty())
        return;
    const VxObjectPin pin(*this);
    if (VxControl* focused = m_focus.keyboard.get()) {
        // Nothing to do if the target has the focus, either directly or as the innermost control
        // of a focused group.
        if (focused == &target || getFocusedControl() == &target)
            return;
        // Also a group that holds the target gives the focus up, and takes it again below: while it has the focus,
        // it does not move it from one of its controls to another.
        const VxObjectPin focusedPin(*focused);
        m_focus.keyboard.reset();
        takeFocus(*focused);
    }
    for (const VxHandleOf<VxControl>& handle : controls) {
        VxControl* control = handle.get();
        // Each control on the card answers whether it is the target or holds it. The card records
        // the control that answers, which can be a group, and the group keeps track of the rest.
        if (control == nullptr || !control->setKeyboardFocus(target))
            continue;
        const VxObjectPin controlPin(*control);
        giveFocus(*control);
        restoreDefaultLook();
        return;
    }
    // No control claimed the target. The old one has already been told that it lost the focus, so
    // the card is left without any.
    m_focus.keyboard.reset();
}

void VxCard::clearDefaultButton(const VxControl& button)
{
    // Drops the handles only; the look of either button is not touched here.
    if (m_defaultButton == &button)
        m_defaultButton.reset();
    if (m_previousDefaultButton == &button)
        m_previousDefaultButton.reset();
}

// Keys

bool VxCard::keyDown(VxStringRef text, uint32_t key)
{
    if (Vxtooltip)
        Vxtooltip->dismiss();
    // The focused control gets keys under the browse tool. Under any other tool they are the
    // card's own.
    if (VxControl* focused = m_focus.keyboard.get(); focused && toolOf(*this) == Browse) {
        const VxObjectPin pin(*focused);
        return focused->keyDown(text, key);
    }
    return VxObject::keyDown(text, key);
}

bool VxCard::keyUp(VxStringRef text, uint32_t key)
{
    if (VxControl* focused = m_focus.keyboard.get(); focused && toolOf(*this) == Browse) {
        const VxObjectPin pin(*focused);
        return focused->keyUp(text, key);
    }
    return VxObject::keyUp(text, key);
}

// Which control the mouse is over

void VxCard::leaveControl(VxControl& control)
{
    const VxObjectPin pin(control);
    VxGroup* group = VxAsGroup(&control);
    // A group with no child under the mouse has nobody to tell, so its state is just cleared.
    if (group && group->getMouseFocusChild() == nullptr)
        group->clearMouseState();
    else
        control.mouseLeave();
}

// Moves the mouse from the control that had it to this one. The result is always true, so that a
// hit test can return it directly.
bool VxCard::takePoint(VxControl& control, int16_t x, int16_t y)
{
    VxControl* old = m_focus.mouse.get();
    if (old == &control)
        return true;
    if (old) {
        // The old control is let go before its handler runs, so that the handler does not find it
        // still holding the mouse.
        m_focus.mouse.reset();
        old->mouseLeave();
    }
    m_focus.mouse = &control;
    const bool isWidget = control.getType() == VxObjectType::Widget;
    // Groups, and widgets outside a drag, get no enter or move message from here.
    if (control.isGroup() || (isWidget && !isDragging()))
        return true;
    control.mouseEnter();
    // The enter handler can send the mouse elsewhere, and then the move is no longer this
    // control's.
    if (m_focus.mouse == &control)
        control.mouseMove(x, y);
    return true;
}

bool VxCard::hitTestInEditMode(const Handles& controls, int16_t x, int16_t y)
{
    // Later controls are painted over earlier ones, so walking backwards meets the topmost first.
    for (auto handle = controls.rbegin(); handle != controls.rend(); ++handle) {
        VxControl* control = handle->get();
        if (control == nullptr)
            continue;
        const VxObjectPin pin(*control);
        if (VxGroup* group = VxAsGroup(control); group && group->trackMouseChild(x, y, true)) {
            m_focus.mouse = group;
            return true;
        }
        // A handle code of 0 means that the point is on no handle. Because this test runs before
        // the normal one, the handle of a selected control wins over an unselected control that
        // covers it.
        if (!control->getState(VxObjectState::Selected) || control->getResizeHandle(x, y) == 0)
            continue;
        control->mouseMove(x, y);
        return takePoint(*control, x, y);
    }
    return false;
}

bool VxCard::hitTestNormally(const Handles& controls, int16_t x, int16_t y)
{
    // When the control that had the mouse turns the point down, it is told to leave and the search
    // starts over from the top, since its handlers may have changed what lies there. With the
    // mouse already let go, the next round runs through unless a handler gives a control the mouse
    // again.
    for (bool again = true; again;) {
        again = false;
        for (auto handle = controls.rbegin(); handle != controls.rend(); ++handle) {
            VxControl* control = handle->get();
            if (control == nullptr)
                continue;
            const VxObjectPin pin(*control);
            if (control->mouseMove(x, y))
                return takePoint(*control, x, y);
            if (m_focus.mouse == control) {
                m_focus.mouse.reset();
                leaveControl(*control);
                again = true;
                break;
            }
        }
    }
    return false;
}

bool VxCard::mouseMove(int16_t x, int16_t y)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseMove(x, y);
    const VxObjectPin pin(*this);
    // A press keeps the card inside even when the mouse goes beyond its edge; otherwise mouseUp
    // would ignore a release out there.
    setState(VxCardState::MouseInside, m_focus.mousePressed || VxUtilRectContainsPoint(m_rect, x, y));

    bool taken = false;
    const Handles controls = snapshotControls();
    if (controls.empty()) {
        sendMessageWithNumbers(moveMessage(), {x, y});
        m_focus.mouse.reset();
    } else if (m_focus.mousePressed && !m_focus.mouse) {
        // The press fell on the card itself, so until the release no control gets the mouse,
        // whatever the pointer crosses.
        if (getState(VxCardState::SelectingByDrag))
            dragRubberBand(x, y);
        sendMessageWithNumbers(VxNames::MouseMove, {x, y});
        taken = true;
    } else {
        // A pressed control keeps the mouse while it wants it; when it lets go, the point is looked up anew.
        if (VxControl* focused = m_focus.mousePressed ? m_focus.mouse.get() : nullptr) {
            const VxObjectPin focusedPin(*focused);
            taken = focused->mouseMove(x, y);
            // A control that refuses the move but still has the mouse and the press is asked once
            // more, as its first answer may have changed its state. A second refusal ends the
            // press.
            if (!taken && m_focus.mouse == focused && m_focus.mousePressed)
                taken = focused->mouseMove(x, y);
            if (!taken)
                m_focus.mousePressed = false;
        }
        // The order matters: a pressed control comes first, then handles and children being
        // edited, then the ordinary search. The first that takes the point ends it.
        taken = taken || hitTestInEditMode(controls, x, y) || hitTestNormally(controls, x, y);
        if (!taken) {
            if (Vxtooltip)
                Vxtooltip->clearTip();
            sendMessageWithNumbers(moveMessage(), {x, y});
        }
    }
    // The tip stays where it is during a press.
    if (Vxtooltip && !m_focus.mousePressed)
        Vxtooltip->setPosition(x, y, getMouseControl());
    return taken;
}

void VxCard::takeMouseFocus(VxObject& object)
{
    // Only a control that sits directly on this card can take the mouse. One inside a group has
    // the group as its owner and is turned away, and the mouse leaves instead.
    if (!object.isControl() || !hasControlId(object.getId()) || object.getOwner() != this) {
        mouseLeave();
        return;
    }
    auto& control = static_cast<VxControl&>(object);
    const VxObjectPin pin(control);
    if (m_focus.mouse && m_focus.mouse != &control)
        mouseLeave();
    m_focus.mouse = &control;
    control.mouseMove(Vxmousex, Vxmousey);
}

void VxCard::mouseLeave()
{
    const VxObjectPin pin(*this);
    if (Vxtooltip)
        Vxtooltip->clearTip();
    setState(VxCardState::MouseInside, false);
    VxControl* focused = m_focus.mouse.get();
    // A pressed control keeps the mouse when the pointer leaves the card, so that it still gets
    // the release; the card hears the message in its place.
    if (focused == nullptr || m_focus.mousePressed) {
        sendMessage(isDragging() ? VxNames::DragLeave : VxNames::MouseLeave);
        return;
    }
    const VxObjectPin focusedPin(*focused);
    m_focus.mouse.reset();
    focused->mouseLeave();
}

void VxCard::startDrag()
{
    // A drag starts from a press under the browse tool, and belongs to the pressed control or else
    // to the card.
    if (!m_focus.mousePressed || toolOf(*this) != Browse)
        return;
    if (VxControl* focused = m_focus.mouse.get()) {
        const VxObjectPin pin(*focused);
        return focused->startDrag();
    }
    VxObject::startDrag();
}

// The rubber band

VxRectangle VxCard::getRubberBandRect()
{
    return rubberBand.rect;
}

void VxCard::drawRubberBand(VxDrawingContext& context)
{
    if (getState(VxCardState::SelectingByDrag))
        drawMarquee(context, rubberBand.rect);
}

void VxCard::dragRubberBand(int16_t x, int16_t y)
{
    const VxRectangle before = rubberBand.rect;
    const VxRectangle after = VxUtilRectFromPoints(rubberBand.startX, rubberBand.startY, x, y);
    rubberBand.rect = after;
    Handles candidates;
    // Gathered anew on every move, because handlers called during the last one may have added or
    // removed controls.
    for (VxControl* control : getControls())
        collectSelectable(*control, candidates);

    // The old and the new band together cover what must be erased and what must be drawn; the loop
    // widens this by each control whose selection changes.
    VxRectangle changed = VxUtilRectUnion(before, after);
    for (const VxHandleOf<VxControl>& handle : candidates) {
        VxControl* control = handle.get();
        if (control == nullptr)
            continue;
        const bool wasIn = isInBand(*control, before);
        const bool isIn = isInBand(*control, after);
        // Only a control that enters or leaves the band changes. One that was selected beforehand
        // with shift and lies outside both rectangles stays selected.
        if (wasIn == isIn)
            continue;
        // Sent ahead of the first change, so the handler still sees the selection as it was.
        if (!std::exchange(rubberBand.selectionStarted, true))
            sendMessage(VxNames::ObjectSelectionStarted);
        const VxObjectPin pin(*control);
        isIn ? Vxselected.add(*control, true) : Vxselected.remove(*control, true);
        changed = VxUtilRectUnion(changed, control->getDrawBounds());
    }
    layerSelectionRectChanged(before, changed);
}

void VxCard::endRubberBand()
{
    const VxRectangle last = rubberBand.rect;
    // The state and the rectangle are cleared before the redraw, so that the old area is painted
    // without the band.
    setState(VxCardState::SelectingByDrag, false);
    rubberBand.rect = {};
    layerSelectionRectChanged(last, last);
    if (std::exchange(rubberBand.selectionStarted, false))
        sendMessage(VxNames::ObjectSelectionEnded);
}

// Presses

void VxCard::scheduleStillDown(VxObject& object)
{
    // The timer is set only if something in the object's message chain handles the message; the
    // card's own timer method then renews it for as long as it is needed.
    if (object.handlesInChain(VxNames::MouseStillDown))
        Vxscreen->addTimer(object, VxNames::Idle, Vxidlerate);
}

// Ends a press whose button came up while handlers were still running. Messages are locked, so the
// objects reset their state without scripts hearing a release. The control is asked as well if the
// card does not take it.
void VxCard::releaseAtOnce(uint16_t button, VxControl* control)
{
    const VxScopedValue silent(Vxlockmessages, true);
    if (!mouseUp(button, false) && control)
        control->mouseUp(button, false);
}

bool VxCard::createControl(VxTool tool, int16_t x, int16_t y)
{
    const std::optional<VxObjectType> type = typeCreatedBy(tool);
    // A tool that creates nothing, or a type without a template, ends here with false and leaves
    // the card unchanged.
    auto* templateControl = static_cast<VxControl*>(type ? VxObjectTemplate::find(*type) : nullptr);
    if (templateControl == nullptr)
        return false;
    VxStack& stack = *getStack();
    std::unique_ptr<VxControl> copy = templateControl->clone();
    copy->setOwner(this);
    copy->setId(stack.newObjectId());
    VxControl& control = stack.appendControl(std::move(copy));
    const VxObjectPin pin(control);
    newControl(control);
    // The new control gets the mouse, so the moves and the release that follow shape it as part of
    // the same gesture.
    m_focus.mouse = &control;
    control.beginCreateGesture(x, y);
    return true;
}

bool VxCard::startPainting(int16_t x, int16_t y)
{
    // A new image is made only for a card that has none.
    if (getObjectByOrdinal(VxChunkType::First, VxObjectType::Image) != nullptr)
        return false;
    auto* templateImage = static_cast<VxControl*>(VxObjectTemplate::find(VxObjectType::Image));
    if (templateImage == nullptr)
        return false;
    VxStack& stack = *getStack();
    // The template itself is resized before it is cloned, so the new image covers the whole card.
    templateImage->setRect(m_rect);
    std::unique_ptr<VxControl> copy = templateImage->clone();
    copy->setOwner(this);
    copy->setId(stack.newObjectId());
    VxControl& image = stack.appendControl(std::move(copy));
    const VxObjectPin pin(image);
    newControl(image);
    m_focus.mouse = &image;
    // The image must know the point before the press, since mouseDown carries no position.
    image.mouseMove(x, y);
    image.mouseDown(VxMouseButton::Left);
    return true;
}

bool VxCard::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseDown(button);
    const VxObjectPin pin(*this);
    if (Vxtooltip)
        Vxtooltip->dismiss();
    Vxfocus.clickField.reset();
    // Set before any handler runs. Until it is cleared, moves go to the pressed control, or to the
    // card if it was pressed itself.
    m_focus.mousePressed = true;
    if (VxControl* focused = m_focus.mouse.get())
        return pressControl(*focused, button);

    scheduleStillDown(*this);
    if (button == VxMouseButton::Middle || button == VxMouseButton::Right) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return false;
    }
    // The left button depends on the tool. Any button beyond the three is reported as taken, with
    // nothing done.
    return button != VxMouseButton::Left || pressWithTool(toolOf(*this), Vxinput);
}

// The control that has the mouse takes the press; under the browse tool the card hears what the control leaves.
bool VxCard::pressControl(VxControl& control, uint16_t button)
{
    const VxObjectPin pin(control);
    // The repeated message is meant for the control right under the mouse, which can be deep
    // inside a group, whereas the press goes in through the outermost one.
    if (VxControl* innermost = getMouseControl())
        scheduleStillDown(*innermost);
    if (!control.mouseDown(button) && toolOf(*this) == Browse)
        sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
    // The handlers may have run longer than the press. The control is read again from m_focus, as
    // they may also have moved the mouse to another one.
    if (!isButtonDown(button))
        releaseAtOnce(button, m_focus.mouse.get());
    return true;
}

// A press of the left button on the card itself. The input is read as it is after the handlers that it calls.
bool VxCard::pressWithTool(VxTool tool, const VxInputState& input)
{
    switch (tool) {
    case Browse:
        // A click on the bare card takes the keyboard focus away from its control before the card
        // hears of the press.
        focusOut();
        sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
        if (!isButtonDown(VxMouseButton::Left))
            releaseAtOnce(VxMouseButton::Left, nullptr);
        return true;
    case Pointer: return startSelecting(input);
    case Dropper:
        VxScreenPickPaintColorAtPoint(getStack()->getWindow(), getStack()->stackToWindow({input.mouseX, input.mouseY}));
        sendMessage(VxNames::ColorChanged);
        return true;
    case Help: return true;
    default:
        // Tools that create controls are tried before the paint tools; a tool in neither group
        // leaves the press untaken.
        if (typeCreatedBy(tool))
            return createControl(tool, input.mouseX, input.mouseY);
        if (isPaintTool(tool))
            return startPainting(input.mouseX, input.mouseY);
        return false;
    }
}

// Unless a handler takes the press of the pointer tool, it starts a rubber band, which adds to the selection with
// shift.
bool VxCard::startSelecting(const VxInputState& input)
{
    // A handler that ran normally keeps the press for itself, unless it left Vxexittop set: then
    // the band starts all the same. The flag is cleared so that it counts for this press alone.
    const bool handled = sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left}) == VxExecStatus::Normal;
    if (handled && !Vxexittop)
        return true;
    Vxexittop = false;
    if (!(input.modifiers & VxModifiers::Shift))
        Vxselected.clear(true);
    setState(VxCardState::SelectingByDrag, true);
    // The band begins as a single pixel at the press, and no selection message has been sent yet.
    rubberBand = {input.mouseX, input.mouseY, {input.mouseX, input.mouseY, 1, 1}, false};
    return true;
}

bool VxCard::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxObject::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    if (VxControl* focused = m_focus.mouse.get()) {
        // Cleared before the control hears of the release, so a move sent from its handler already
        // finds no press.
        m_focus.mousePressed = false;
        const VxObjectPin focusedPin(*focused);
        return focused->mouseUp(button, releasedOutside);
    }
    // A release that is neither inside the card nor the end of a band does no more than end the
    // press.
    if (!getState(VxCardState::MouseInside) && !getState(VxCardState::SelectingByDrag)) {
        m_focus.mousePressed = false;
        return false;
    }
    const VxNameRef message = releasedOutside ? VxNames::MouseRelease : VxNames::MouseUp;
    if (button == VxMouseButton::Middle || button == VxMouseButton::Right) {
        sendMessageWithNumbers(message, {button});
    } else if (button == VxMouseButton::Left) {
        // The band ends first, so that a mouseUp handler finds the selection complete.
        if (getState(VxCardState::SelectingByDrag))
            endRubberBand();
        // Read only now, because a handler of the message that ends the selection can change the
        // tool.
        const VxTool tool = toolOf(*this);
        if (tool == Browse || tool == Pointer)
            sendMessageWithNumbers(message, {VxMouseButton::Left});
        else if (tool == Help)
            sendHelp();
    }
    m_focus.mousePressed = false;
    return true;
}

bool VxCard::doubleDown(uint16_t button)
{
    const VxObjectPin pin(*this);
    m_focus.mousePressed = true;
    if (VxControl* focused = m_focus.mouse.get()) {
        const VxObjectPin focusedPin(*focused);
        if (!focused->doubleDown(button) && toolOf(*this) == Browse)
            sendMessageWithNumbers(VxNames::MouseDoubleDown, {VxMouseButton::Left});
        // As with a single press, the button may be up already. The release is then played through
        // with messages locked, and the control is looked up again because the handlers can have
        // taken it away.
        if (!isButtonDown(button)) {
            const VxScopedValue silent(Vxlockmessages, true);
            if (!doubleUp(button) && m_focus.mouse)
                m_focus.mouse->doubleUp(button);
        }
        return true;
    }
    const VxTool tool = toolOf(*this);
    if (button == VxMouseButton::Middle || button == VxMouseButton::Right)
        sendMessageWithNumbers(VxNames::MouseDoubleDown, {button});
    else if (button == VxMouseButton::Left && (tool == Browse || tool == Pointer))
        sendMessageWithNumbers(VxNames::MouseDoubleDown, {VxMouseButton::Left});
    return false;
}

bool VxCard::doubleUp(uint16_t button)
{
    const VxObjectPin pin(*this);
    m_focus.mousePressed = false;
    if (VxControl* focused = m_focus.mouse.get()) {
        const VxObjectPin focusedPin(*focused);
        return focused->doubleUp(button);
    }
    if (button == VxMouseButton::Middle || button == VxMouseButton::Right) {
        sendMessageWithNumbers(VxNames::MouseDoubleUp, {button});
        return false;
    }
    const VxTool tool = toolOf(*this);
    if (button == VxMouseButton::Left && tool == Pointer) {
        // A double click with the pointer tool on the card itself drops the stack's focus. With
        // the option key it opens the card's script and sends no message; without it the card
        // becomes the whole selection.
        getStack()->setFocus(nullptr);
        if (Vxmodifierstate & VxModifiers::Option) {
            editScript();
            return true;
        }
        Vxselected.selectOnly(*this);
    }
    if (button == VxMouseButton::Left && (tool == Browse || tool == Pointer))
        sendMessageWithNumbers(VxNames::MouseDoubleUp, {VxMouseButton::Left});
    return false;
}

// Idle time

void VxCard::timer(VxNameRef message, VxArguments arguments)
{
    if (!VxNameIsEqualToCaseless(message, VxNames::Idle))
        return VxObject::timer(message, arguments);
    // No timer is added on this path, so the idle messages stop when the card closes or the tool
    // changes.
    if (!isOpen() || toolOf(*this) != Browse)
        return;
    const VxObjectPin pin(*this);
    bool stillDownSent = false;
    // The card repeats the message only for a press of its own; when a control has the mouse, its
    // press was scheduled on the innermost control.
    if (!m_focus.mouse && Vxbuttonstate != 0) {
        const VxExecStatus status = sendMessageIfHandled(VxHandlerCache::MouseStillDown, VxNames::MouseStillDown);
        if (status == VxExecStatus::Error)
            sendErrorDialog();
        else
            stillDownSent = handlesInChain(VxNames::MouseStillDown);
    }
    // At most one timer is renewed per pass. A card that handles idle goes on for as long as its
    // handler runs without error; after an error the timer is not renewed, so the dialog does not
    // come up again at each beat.
    if (getHandlerCache(VxHandlerCache::Idle)) {
        if (sendMessage(VxNames::Idle, {}, true, true) == VxExecStatus::Error)
            sendErrorDialog();
        else
            Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
    } else if (stillDownSent) {
        // Without an idle handler the timer lives only as long as a button is held and the
        // still-down message has a handler.
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
    }
}
