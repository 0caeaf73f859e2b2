// A group towards the user: the keyboard focus among its children, the child under the mouse, and its drawing.

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using enum VxTool;
using Handles = std::vector<VxHandleOf<VxControl>>;

// Counted from the inner edge of the border; the opening for the label in the frame starts here.
constexpr int32_t kLabelIndent = 6;
// Added to the width of the text to give the width of the opening. The text is drawn 2 to the
// right of the opening's left end, which leaves 2 on either side of it.
constexpr int32_t kLabelGap = 4;
// The theme puts the top of a group box this far below the rectangle that it is given for the label.
constexpr int32_t kThemedBoxGapBelowLabel = 2;
// How far a turn of the wheel scrolls a group, in hundredths of what shows: as far as it scrolls a field.
constexpr int32_t kWheelPercent = 15;

// Having no dispatcher counts as no drag.
bool isDragging()
{
    return Vxdispatcher && Vxdispatcher->isDragTarget();
}

// An invisible control passes as well while showsInvisibleObjects() holds, so that it can still
// take the focus and the mouse.
bool isShownOrInvisibleShown(const VxControl& control)
{
    return control.isVisible(false) || control.showsInvisibleObjects();
}

} // namespace

// Walks that call into the children go over this copy, since such a call may add, remove or
// reorder m_children. The handle of a child that has gone in the meantime reads as null, so test
// each one before use.
VxGroup::Handles VxGroup::snapshotChildren() const
{
    Handles handles;
    handles.reserve(m_children.size());
    for (VxControl& child : m_children)
        handles.emplace_back(&child);
    return handles;
}

// Gives 0 where the group is on no card.
uint32_t VxGroup::currentCardId() const
{
    const VxCard* card = getCard();
    return card ? card->getId() : 0;
}

// The keyboard focus

void VxGroup::focusIn()
{
    // A repeated call must not start another walk, which could carry the focus on to a different
    // child.
    if (getState(VxObjectState::KeyboardFocus))
        return;
    const VxObjectPin pin(*this);
    // The child that had the focus last gets it back. The group's own focus and state are set
    // before the child is told, so that whatever focusIn() sets off already finds the group
    // focused.
    if (VxControl* previous = m_focus.previousKeyboard.get()) {
        m_focus.keyboard = previous;
        setState(VxObjectState::KeyboardFocus, true);
        previous->focusIn();
        return;
    }
    // With no child remembered, the walk starts at the first one. If none accepts, the card is
    // asked to go on from here, so that the focus does not stay with a group that cannot use it.
    if (!focusNext(true))
        if (VxCard* card = getCard())
            card->focusNext(false);
}

// Asks the children one after another to take the focus, and stops at the first that does. The
// walk begins with the focused child itself, since that may be a group with further children to
// step through: with A, B and C and the focus on B, going forwards asks B, then C, but not A.
// False means that the focus has to go on outside the group.
bool VxGroup::walkChildren(bool forwards, bool fromStart)
{
    const Handles children = snapshotChildren();
    if (children.empty())
        return false;
    const VxObjectPin pin(*this);
    size_t start = forwards ? 0 : children.size() - 1;
    if (!fromStart && m_focus.keyboard) {
        const auto found = std::ranges::find(children, m_focus.keyboard.get(), &VxHandleOf<VxControl>::get);
        if (found != children.end())
            start = static_cast<size_t>(found - children.begin());
    }
    for (size_t index = start; index < children.size(); forwards ? ++index : --index) {
        // A handler run for an earlier child may have deleted this one.
        VxControl* child = children[index].get();
        if (child != nullptr) {
            const VxObjectPin childPin(*child);
            if (forwards ? child->focusNext(fromStart) : child->focusPrevious(fromStart)) {
                // With no child focused so far, the one that accepts is just noted in
                // previousKeyboard, from where keyDown() or a later focusIn() picks it up. The
                // group's state is not touched here.
                if (!m_focus.keyboard) {
                    m_focus.previousKeyboard = child;
                    return true;
                }
                if (m_focus.keyboard != child) {
                    VxControl* old = m_focus.keyboard.get();
                    // Cleared before focusOut(), so that a focus set by the old child's handler
                    // can be told from the old one. If the field is filled afterwards, that newer
                    // choice stands and the walk gives up its own.
                    m_focus.keyboard.reset();
                    const VxObjectPin oldPin(*old);
                    old->focusOut();
                    if (m_focus.keyboard)
                        return true;
                    m_focus.keyboard = child;
                    child->focusIn();
                    if (VxCard* card = getCard())
                        card->showFocusInNativeView();
                    if (forwards)
                        setState(VxObjectState::KeyboardFocus, true);
                }
                return true;
            }
        }
        // Leaves before the unsigned index would wrap around below 0.
        if (!forwards && index == 0)
            break;
    }
    // No child took the focus, so it is leaving the group and the focused child is told. The child
    // then goes back into m_focus.keyboard, unless its handler chose another, so that the next
    // walk knows where to begin. With the KeyboardFocus bit off this is skipped, which keyDown()
    // relies on to try a second walk without a focusOut() in between.
    if (getState(VxObjectState::KeyboardFocus) && m_focus.keyboard) {
        VxControl* old = m_focus.keyboard.get();
        const VxObjectPin oldPin(*old);
        m_focus.keyboard.reset();
        old->focusOut();
        if (m_focus.keyboard)
            return true;
        m_focus.keyboard = old;
    }
    return false;
}

bool VxGroup::focusNext(bool fromStart)
{
    // A tab group is a single stop: once it has the focus it refuses to step further, and the
    // caller moves on to the next control outside. The arrow keys get past this because keyDown()
    // takes the KeyboardFocus bit away for the length of the walk.
    const bool leavesTabGroup = getFlag(VxGroupFlags::TabGroupBehavior) && getState(VxObjectState::KeyboardFocus);
    if (leavesTabGroup || !getFlag(VxObjectFlags::TraversalOn) || !isShownOrInvisibleShown(*this))
        return false;
    // While keyDown() or mouseUp() passes an event to a child, that child is pending. A request
    // for the focus in that time is answered with it, without a walk.
    if (VxControl* pending = m_focus.pending.get()) {
        m_focus.keyboard = pending;
        return true;
    }
    return walkChildren(true, fromStart);
}

// Refuses in the same cases as focusNext(), but takes no notice of a pending child. With fromEnd
// the walk begins at the last child.
bool VxGroup::focusPrevious(bool fromEnd)
{
    const bool leavesTabGroup = getFlag(VxGroupFlags::TabGroupBehavior) && getState(VxObjectState::KeyboardFocus);
    if (leavesTabGroup || !getFlag(VxObjectFlags::TraversalOn) || !isShownOrInvisibleShown(*this))
        return false;
    return walkChildren(false, fromEnd);
}

// The first call moves the focused child into previousKeyboard, for focusIn() to return to. A
// second call in a row finds no focused child and forgets the remembered one too.
void VxGroup::focusOut()
{
    const VxObjectPin pin(*this);
    if (VxControl* focused = m_focus.keyboard.get()) {
        const VxObjectPin focusedPin(*focused);
        m_focus.keyboard.reset();
        focused->focusOut();
        // If the child's handler has set a new focus in the group, the old child must not be
        // recorded over it.
        if (!m_focus.keyboard)
            m_focus.previousKeyboard = focused;
    } else {
        m_focus.previousKeyboard.reset();
    }
    setState(VxObjectState::KeyboardFocus, false);
}

// Each child is asked in turn, and a nested group passes the question on to its own children, so
// the target may lie at any depth. Every group on the way notes the child that leads to it. If the
// target is not in here, the group gives up the focus it had.
bool VxGroup::setKeyboardFocus(VxControl& target)
{
    for (const VxHandleOf<VxControl>& handle : snapshotChildren()) {
        if (handle && handle->setKeyboardFocus(target)) {
            m_focus.previousKeyboard = handle.get();
            return true;
        }
    }
    focusOut();
    return false;
}

bool VxGroup::keyDown(VxStringRef text, uint32_t key)
{
    // Covers the child that walkChildren() has just noted without focusing it, and the one kept by
    // focusOut().
    if (!m_focus.keyboard)
        m_focus.keyboard = m_focus.previousKeyboard;
    VxControl* child = m_focus.keyboard.get();
    if (child == nullptr)
        return false;
    const VxObjectPin pin(*this);
    const VxObjectPin childPin(*child);
    // An ordinary group leaves all keys to the child; those below have a meaning of their own in a
    // tab group alone.
    if (!getFlag(VxGroupFlags::TabGroupBehavior))
        return child->keyDown(text, key);

    switch (key) {
    case VxKeys::Left:
    case VxKeys::Up:
        // The bit is off during the walk, since focusPrevious() would refuse with it on. If
        // nothing before the focused child accepts, the second call begins at the last child, so
        // the arrows go round in a circle.
        setState(VxObjectState::KeyboardFocus, false);
        if (!focusPrevious(false))
            focusPrevious(true);
        setState(VxObjectState::KeyboardFocus, true);
        return true;
    case VxKeys::Right:
    case VxKeys::Down:
        // With A, B and C and the focus on C, Right first looks from C onwards; when nothing
        // accepts, focusNext(true) starts over at A. The bit has to come back afterwards, or Tab
        // would step through the children instead of leaving the group.
        setState(VxObjectState::KeyboardFocus, false);
        if (!focusNext(false))
            focusNext(true);
        setState(VxObjectState::KeyboardFocus, true);
        return true;
    case VxKeys::Tab:
        // The card carries the focus out of the group, backwards with Shift. The key counts as
        // handled even where there is no card.
        if (VxCard* card = getCard())
            (Vxmodifierstate & VxModifiers::Shift) ? card->focusPrevious(false) : card->focusNext(false);
        return true;
    default: {
        // Pending for as long as the child handles the key, so that focusNext() answers with this
        // child. The radio behavior follows only a key that the child has used.
        m_focus.pending = child;
        const bool handled = child->keyDown(text, key);
        if (handled)
            applyRadioBehavior(currentCardId(), child);
        m_focus.pending.reset();
        return handled;
    }
    }
}

// False tells the caller to try the group further out: the key is not a wheel key, the group is
// closed, or it has no scrollbar in that direction.
bool VxGroup::scrollByWheel(uint32_t key)
{
    using namespace VxWheelKeys;
    // Relies on the wheel keys being numbered in a row, from VerticalNegative to
    // HorizontalPositive.
    if (key < VerticalNegative || key > HorizontalPositive || !isOpen())
        return false;
    // As in a field: Shift turns the one way into the other, and the amount is a part of what shows.
    const bool shifted = (Vxmodifierstate & VxModifiers::Shift) != 0;
    // The comparison works as an exclusive or: a horizontal key with Shift gives true != true,
    // hence vertical, and a vertical key with Shift gives false != true, hence horizontal.
    const bool across = (key == HorizontalNegative || key == HorizontalPositive) != shifted;
    const VxScrollAxis axis = across ? VxScrollAxis::Horizontal : VxScrollAxis::Vertical;
    if (!getFlag(VxEmbeddedScrollbars::flagOf(axis)))
        return false;
    const VxObjectPin pin(*this);
    // A positive distance raises the scroll offset, which moves the content up or to the left.
    const int32_t direction = key == VerticalNegative || key == HorizontalNegative ? 1 : -1;
    const VxRectangle view = getViewRect();
    // Multiplied before dividing, as 15 / 100 would be 0 in whole numbers. A view 200 high scrolls
    // by 200 * 15 / 100 = 30; one of 6 or less comes to 0 and does not move.
    scrollAlong(axis, direction * ((across ? view.width : view.height) * kWheelPercent / 100), true);
    updateScrollbars(true);
    return true;
}

// Starts with the control itself if it is a group, otherwise with its owner, and goes outwards to
// the first group that takes the key. A group with the right scrollbar takes it even when its
// content is already at the end, so the groups around it then stay still. The search stops at the
// first owner that is not a group.
bool VxGroupScrollAroundByWheel(VxControl& control, uint32_t key)
{
    VxObject* around = control.isGroup() ? &control : control.getOwner();
    for (VxGroup* group = VxAsGroup(around); group != nullptr; group = VxAsGroup(group->getOwner())) {
        if (group->scrollByWheel(key))
            return true;
    }
    return false;
}

// Unlike keyDown(), this does not fall back on the remembered child: without a focused child the
// release is not taken.
bool VxGroup::keyUp(VxStringRef text, uint32_t key)
{
    VxControl* child = m_focus.keyboard.get();
    if (child == nullptr)
        return false;
    const VxObjectPin pin(*child);
    return child->keyUp(text, key);
}

// The mouse

void VxGroup::clearMouseState()
{
    // Sends nothing: the child under the mouse is forgotten without a mouseLeave(), in contrast to
    // dropMouseChild().
    m_focus.mouseGrabbed = false;
    m_focus.mouse.reset();
    setState(VxObjectState::MousePressed | VxControlState::HorizontalScrollbarHeld |
                 VxControlState::VerticalScrollbarHeld,
             false);
}

// Finds the child under the point and makes it m_focus.mouse, and returns whether there is one.
// With edit set it looks for a resize handle of a selected child instead of asking children by
// mouseMove().
bool VxGroup::trackMouseChild(int16_t x, int16_t y, bool edit)
{
    const Handles children = snapshotChildren();
    const VxObjectPin pin(*this);
    VxControl* found = nullptr;
    // Goes from the last child to the first, because draw() paints them in list order and the last
    // one lies on top. Once a child is found, those beneath it are not asked.
    for (auto handle = children.rbegin(); handle != children.rend() && found == nullptr; ++handle) {
        VxControl* child = handle->get();
        if (child == nullptr)
            continue;
        const VxObjectPin childPin(*child);
        if (edit) {
            // Inner groups are searched first. Each group on the way down points to the next one
            // through m_focus.mouse, so that a later press can be handed along the same path.
            if (VxGroup* group = VxAsGroup(child); group && group->trackMouseChild(x, y, true)) {
                m_focus.mouse = group;
                return true;
            }
            if (child->getState(VxObjectState::Selected) && child->getResizeHandle(x, y) != 0)
                found = child;
        } else if (child->mouseMove(x, y)) {
            found = child;
        } else if (m_focus.mouse == child) {
            // Forgotten before it is told, so that its handler no longer finds it as the child
            // under the mouse.
            m_focus.mouse.reset();
            if (VxGroup* group = VxAsGroup(child))
                group->clearMouseState();
            else
                child->mouseLeave();
        }
    }
    if (found == nullptr)
        return false;
    VxControl* old = m_focus.mouse.get();
    // The same child as before: in the plain walk it has already had this position through
    // mouseMove() above.
    if (old == found)
        return true;
    m_focus.mouse = found;
    // The old child may lie beneath the new one, in which case the loop ended before reaching it
    // and it still has to hear that the mouse has left.
    if (old) {
        const VxObjectPin oldPin(*old);
        old->mouseLeave();
    }
    const bool isWidget = found->getType() == VxObjectType::Widget;
    // A newly entered child hears mouseEnter() and then the position, so that a move follows the
    // entry. Groups are left out, and so are widgets unless something is being dragged.
    if (!found->isGroup() && (!isWidget || isDragging())) {
        found->mouseEnter();
        found->mouseMove(x, y);
    }
    return true;
}

// Does nothing where no child has the mouse. The field is cleared first, so that the child's
// handler finds it empty.
void VxGroup::dropMouseChild()
{
    if (VxControl* child = m_focus.mouse.get()) {
        const VxObjectPin pin(*child);
        m_focus.mouse.reset();
        child->mouseLeave();
    }
}

bool VxGroup::mouseMove(int16_t x, int16_t y)
{
    const VxTool tool = getStack()->getEffectiveTool(*this);
    // Being disabled shuts the mouse out with the browse tool alone; the other tools still reach a
    // disabled group.
    if (!isShownOrInvisibleShown(*this) || (isDisabled() && tool == Browse))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseMove(x, y);
    // During a gesture or a grab the group itself follows the mouse, and the children do not hear
    // of the moves.
    const bool isGesture = getState(VxObjectState::EditGesture | VxControlState::Grabbed);
    if (isGesture || (tool != Browse && tool != Help && tool != Pointer))
        return VxControl::mouseMove(x, y);

    const VxObjectPin pin(*this);
    m_mousePosition = {x, y};
    // After a press, the pressed child is asked before anything else, the scrollbars included, and
    // may keep the mouse. When it turns a move down the grab is over, and the move is handled like
    // any other.
    if (m_focus.mouseGrabbed) {
        if (VxControl* child = m_focus.mouse.get()) {
            const VxObjectPin childPin(*child);
            if (child->mouseMove(x, y))
                return true;
        }
        m_focus.mouseGrabbed = false;
    }
    // The group's own scrollbars take the pointer over them, and while they are dragged.
    if (routeScrollbarMouseMove(x, y, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get())) {
        dropMouseChild();
        return true;
    }
    // The group's own answer comes first, with the mouseMove that the pointer tool hears from every control it is over;
    // then the child under the pointer, within the part of the group that shows them.
    if (VxControl::mouseMove(x, y)) {
        // A scrolled child may reach beyond the group, so the point must first lie in the part
        // that the outer groups also leave visible. A selected group takes the move even with no
        // child under it.
        if ((VxUtilRectContainsPoint(getVisibleRect(), x, y) && trackMouseChild(x, y, false)) ||
            getState(VxObjectState::Selected))
            return true;
    }
    dropMouseChild();
    return false;
}

// Decides who gets a click of the pointer tool. It goes to a child only if one is under the mouse,
// grouped controls may be selected, and this group does not rule that out for its children.
bool VxGroup::clickBelongsToGroup() const
{
    const bool selectsChildren = Vxselectgroupedcontrols && !getFlag(VxGroupFlags::ChildrenNotSelectable);
    return !m_focus.mouse || !selectsChildren;
}

bool VxGroup::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    const VxTool tool = getStack()->getEffectiveTool(*this);
    if (tool == Pointer && clickBelongsToGroup()) {
        // Buttons other than the left one send their message but start no edit gesture.
        if (button != VxMouseButton::Left) {
            sendMessageWithNumbers(VxNames::MouseDown, {button});
            return true;
        }
        if (!changeState(VxObjectState::MousePressed, true))
            return false;
        editModeMouseDown(true);
        return true;
    }
    if (tool == Browse && routeScrollbarMouseDown(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    VxControl* child = m_focus.mouse.get();
    if (child == nullptr)
        return false;
    const VxObjectPin childPin(*child);
    // Both are set before the child hears of the press, so that its handler sees the group
    // pressed, and are taken back if the child declines.
    m_focus.mouseGrabbed = true;
    setState(VxObjectState::MousePressed, true);
    if (child->mouseDown(button))
        return true;
    m_focus.mouseGrabbed = false;
    setState(VxObjectState::MousePressed, false);
    return false;
}

bool VxGroup::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    // A group that a script grabbed hands the release to the child that was pressed, where the pointer is now.
    if (getState(VxControlState::Grabbed)) {
        // The group's own grab ends before the child is called, so the child's handler finds the
        // group released.
        m_focus.mouseGrabbed = false;
        setState(VxObjectState::MousePressed | VxControlState::Grabbed, false);
        layerRedrawAll();
        VxControl* child = m_focus.mouse.get();
        if (child == nullptr)
            return false;
        const VxObjectPin childPin(*child);
        // During the grab mouseMove() kept the moves from the child, so it has to catch up on the
        // position before it can judge the release.
        child->mouseMove(m_mousePosition.x, m_mousePosition.y);
        return child->mouseUp(button, releasedOutside);
    }
    if (routeScrollbarMouseUp(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    const VxTool tool = getStack()->getEffectiveTool(*this);
    if (tool != Pointer || !clickBelongsToGroup()) {
        setState(VxObjectState::MousePressed, false);
        VxControl* child = m_focus.mouse.get();
        if (child == nullptr) {
            m_focus.mouseGrabbed = false;
            return false;
        }
        const VxObjectPin childPin(*child);
        m_focus.pending = child;
        // Read before the child's handler runs, since that may go to another card. Both calls of
        // applyRadioBehavior() have to refer to the card on which the click was made.
        const uint32_t cardId = currentCardId();
        // Applied before the child's mouseUp(), so that its handler finds it done, and again after
        // it, as the handler may have changed something. The second call is left out if
        // m_focus.pending no longer names this child.
        if (tool != Pointer)
            applyRadioBehavior(cardId, child);
        const bool handled = child->mouseUp(button, releasedOutside);
        if (tool != Pointer && m_focus.pending == child)
            applyRadioBehavior(cardId, child);
        m_focus.pending.reset();
        m_focus.mouseGrabbed = false;
        return handled;
    }
    if (button != VxMouseButton::Left) {
        // As with the press, these buttons end no gesture; which message goes out depends on where
        // the button was released.
        sendMessageWithNumbers(releasedOutside ? VxNames::MouseRelease : VxNames::MouseUp, {button});
        return true;
    }
    if (!changeState(VxObjectState::MousePressed, false))
        return false;
    endEditGesture(true, releasedOutside);
    return true;
}

bool VxGroup::doubleDown(uint16_t button)
{
    const VxObjectPin pin(*this);
    if (routeScrollbarDoubleDown(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    if (getStack()->getEffectiveTool(*this) == Pointer && clickBelongsToGroup()) {
        sendMessageWithNumbers(VxNames::MouseDoubleDown, {button});
        return true;
    }
    VxControl* child = m_focus.mouse.get();
    if (child == nullptr)
        return false;
    const VxObjectPin childPin(*child);
    m_focus.mouseGrabbed = true;
    setState(VxObjectState::MousePressed, true);
    child->doubleDown(button);
    // Not the child's own answer but whether the grab is still there: a handler that makes the
    // mouse leave the group clears it, and the result is then false.
    return m_focus.mouseGrabbed;
}

bool VxGroup::doubleUp(uint16_t button)
{
    const VxObjectPin pin(*this);
    if (routeScrollbarDoubleUp(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    if (getStack()->getEffectiveTool(*this) == Pointer && clickBelongsToGroup()) {
        // The gesture ends before the message goes out, so that a handler finds it finished.
        endEditGesture(false, false);
        sendMessageWithNumbers(VxNames::MouseDoubleUp, {button});
        return true;
    }
    m_focus.mouseGrabbed = false;
    setState(VxObjectState::MousePressed, false);
    VxControl* child = m_focus.mouse.get();
    // With no child under the mouse the event still counts as taken, unlike in mouseUp().
    if (child == nullptr)
        return true;
    const VxObjectPin childPin(*child);
    return child->doubleUp(button);
}

// The innermost object hears of the leaving: a child that has the mouse is told, and the group
// sends its own message only when there is none.
void VxGroup::mouseLeave()
{
    const VxObjectPin pin(*this);
    m_focus.mouseGrabbed = false;
    if (VxControl* child = m_focus.mouse.get()) {
        const VxObjectPin childPin(*child);
        m_focus.mouse.reset();
        child->mouseLeave();
    } else {
        sendMessage(VxNames::MouseLeave);
    }
    // Comes after the calls above, which may run handlers; the pin keeps the group in existence
    // until here.
    setState(VxObjectState::MousePressed | VxControlState::HorizontalScrollbarHeld |
                 VxControlState::VerticalScrollbarHeld,
             false);
}

void VxGroup::startDrag()
{
    const bool holdsScrollbar =
        getState(VxControlState::HorizontalScrollbarHeld | VxControlState::VerticalScrollbarHeld);
    // A drag needs a press that a child has taken. Moving the thumb of a scrollbar must not turn
    // into one, and the editing tools have gestures of their own.
    if (!m_focus.mouseGrabbed || holdsScrollbar || getStack()->getEffectiveTool(*this) != Browse)
        return;
    if (VxControl* child = m_focus.mouse.get()) {
        const VxObjectPin pin(*child);
        return child->startDrag();
    }
    VxObject::startDrag();
}

// The point must lie in the group's own rectangle; the group's test of a rectangle would ask its controls, and an
// opaque group is hit between them too.
VxControl* VxGroup::hitTest(int16_t x, int16_t y)
{
    if (!isShownOrInvisibleShown(*this) || (isDisabled() && getStack()->getEffectiveTool(*this) == Browse) ||
        !VxControl::intersectsRect({x, y, 1, 1}))
        return nullptr;
    // From the topmost child down; the test in the loop condition lowers the index, so it runs
    // from size() - 1 to 0 and not at all for an empty group.
    for (size_t index = m_children.size(); index-- > 0;) {
        if (VxControl* hit = m_children[index].hitTest(x, y))
            return hit;
    }
    // The gaps between the children of a group that is not opaque let the point through to
    // whatever lies behind.
    return getFlag(VxObjectFlags::Opaque) ? this : nullptr;
}

bool VxGroup::intersectsRect(const VxRectangle& rect)
{
    if (!VxControl::intersectsRect(rect))
        return false;
    for (VxControl* bar : {m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()}) {
        if (bar && !VxUtilRectIntersect(bar->getRect(), rect).isEmpty())
            return true;
    }
    // An empty group has no child to be hit by, so outside the browse tool its whole rectangle
    // counts; otherwise it could not be picked for editing.
    if (m_children.empty())
        return getStack()->getEffectiveTool(*this) != Browse;
    for (VxControl& child : m_children) {
        if (child.intersectsRect(rect))
            return true;
    }
    return false;
}

// The handles of selected children

void VxGroup::drawSelectionHandles(VxDrawingContext& context)
{
    // A closed or hidden group shows no handles, and neither do the groups inside it, since the
    // recursion stops here.
    if (!isOpen() || !isShownOrInvisibleShown(*this))
        return;
    for (VxControl& child : m_children) {
        if (child.getState(VxObjectState::Selected))
            child.drawSelectionHandles(context);
        if (VxGroup* group = VxAsGroup(&child))
            group->drawSelectionHandles(context);
    }
}

// Selected children count at any depth, even in groups that are not selected themselves. A
// rectangle that already has a width on entry is widened rather than replaced, and it stays
// unchanged when nothing is selected.
bool VxGroup::getSelectedBounds(VxRectangle& bounds)
{
    bool found = false;
    for (VxControl& child : m_children) {
        VxRectangle inner{};
        bool has = false;
        if (child.getState(VxObjectState::Selected)) {
            inner = child.getDrawBounds();
            has = true;
        }
        if (VxGroup* group = VxAsGroup(&child)) {
            VxRectangle nested = inner;
            if (group->getSelectedBounds(nested)) {
                inner = has ? VxUtilRectUnion(inner, nested) : nested;
                has = true;
            }
        }
        if (has) {
            // With an empty start, a child at {40, 30, 20, 10} replaces the bounds, and a second
            // one at {70, 30, 10, 10} extends them to {40, 30, 40, 10}.
            bounds = found || bounds.width != 0 ? VxUtilRectUnion(bounds, inner) : inner;
            found = true;
        }
    }
    return found;
}

// Drawing

void VxGroup::draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite)
{
    // The test has to match the one around end() at the bottom, or begin() and end() would not
    // pair up.
    if (!isolated) {
        if (!sprite) {
            context.setOpacity(appearance().getAlpha());
            context.setInk(static_cast<VxInkMode>(appearance().ink));
        }
        context.begin(!sprite && appearance().ink != static_cast<uint8_t>(VxInkMode::SrcCopy));
    }
    // A scrolling layer holds the whole content, and the cache shows the part within the group; any other group keeps
    // to its own rectangle, as on a plain draw.
    const bool drawsContent = sprite && layer().isScrolling();
    // The theme shows a menu bar for the stack, so the group draws no background of its own.
    if (getFlag(VxObjectFlags::Opaque) && !isShownAsMenubar()) {
        const bool isMetal = (getStack()->windowSettings().decorations & VxDecorations::Metal) != 0;
        if (isThemedBox()) {
            drawThemedBox(context, true);
        } else if (!(isMetal && Vxcurtheme && Vxcurtheme->drawBackground(context, dirty, m_rect, *this))) {
            // Reached for a stack that is not metal, without a theme, or when the theme declines
            // to draw the background.
            setForeground(context, VxColorSlot::Background);
            context.fillRect(drawsContent ? dirty : VxUtilRectIntersect(m_rect, dirty));
        }
    }
    // Children are cut to the view, which keeps them off the border, the label and the scrollbars.
    // The scrollbars follow after them, and the frame and label come last and lie on top.
    const VxRectangle clip = VxUtilRectIntersect(drawsContent ? dirty : getViewRect(), dirty);
    if (!clip.isEmpty()) {
        for (VxControl& child : m_children)
            child.drawInRect(context, clip);
    }
    const VxRectangle barArea = VxUtilRectIntersect(dirty, m_rect);
    for (VxControl* bar : {m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()}) {
        if (bar && !VxUtilRectIntersect(bar->getRect(), barArea).isEmpty())
            bar->drawInRect(context, barArea);
    }
    // The frame and the label are drawn with these settings, whatever the drawing before them has
    // left in the context.
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    drawFrameAndLabel(context);
    if (!isolated)
        context.end();
}

// The name stands in for an empty label. Null means that there is nothing to show, either by the
// flag or because the text is empty, so callers need to test for null alone.
VxStringRef VxGroup::getShownLabel() const
{
    const VxStringRef label = VxStringIsEmpty(m_label) ? VxNameGetString(getName()) : m_label.get();
    return getFlag(VxGroupFlags::ShowName) && label && !VxStringIsEmpty(label) ? label : nullptr;
}

bool VxGroup::isShownAsMenubar() const
{
    const VxNameRef menubar = getStack()->windowSettings().menubar;
    return VxThemeIsNative() && !VxNameIsEmpty(menubar) && VxNameIsEqualToCaseless(getName(), menubar);
}

// Only the plain look is left to the theme: a three-dimensional border exactly 2 wide and no
// background color or pattern of the group's own. Any other setting would be lost in the theme's
// drawing.
bool VxGroup::isThemedBox() const
{
    const VxObjectPaints& paints = appearance().paints;
    return VxThemeSupports(VxThemeWidgetType::GroupFrame) && VxThemeIsNative() && appearance().borderWidth == 2 &&
           getFlag(VxObjectFlags::ShowBorder) && getFlag(VxObjectFlags::ThreeD) &&
           !paints.color(VxColorSlot::Background) && !paints.pattern(VxColorSlot::Background);
}

// A box within a group that shows a border of its own is drawn in the secondary form.
void VxGroup::drawThemedBox(VxDrawingContext& context, bool filled)
{
    const VxGroup* parent = VxAsGroup(getOwner());
    const bool isNested = parent && parent->getFlag(VxObjectFlags::ShowBorder);
    // Relies on four types following each other from GroupFrame: plain, filled, nested, and nested
    // filled. A filled box in a bordered group is thus GroupFrame + 3.
    const auto type = static_cast<VxThemeWidgetType>(static_cast<int32_t>(VxThemeWidgetType::GroupFrame) +
                                                     (filled ? 1 : 0) + (isNested ? 2 : 0));
    VxThemeWidgetInfo widget = getThemeInfo(type);
    // The box's top runs through the middle of the label, which the theme is given as the rectangle above it.
    if (const VxStringRef label = getShownLabel()) {
        const int32_t halfAscent = getLabelAscent() / 2;
        // An ascent of 12 gives a height of 12 / 2 - 2 = 4. With an ascent of 3 the result would
        // be -1, which is raised to 0.
        widget.data =
            VxUtilMakeRect(m_rect.x + kLabelIndent + appearance().borderWidth, m_rect.y,
                           measureText(label).width + kLabelGap, std::max(halfAscent - kThemedBoxGapBelowLabel, 0));
    }
    Vxcurtheme->drawWidget(context, widget, m_rect);
}

void VxGroup::drawFrameAndLabel(VxDrawingContext& context)
{
    const VxStringRef label = getShownLabel();
    const bool showsLabel = label != nullptr;
    const uint16_t width = appearance().borderWidth;
    const bool showsBorder = getFlag(VxObjectFlags::ShowBorder);
    if (isThemedBox()) {
        // An opaque group has had its box drawn beneath its children.
        if (!getFlag(VxObjectFlags::Opaque))
            drawThemedBox(context, false);
        if (showsLabel) {
            setForeground(context, VxColorSlot::Foreground);
            drawDirectionalText(context, static_cast<int16_t>(m_rect.x + kLabelIndent + width + 2),
                                static_cast<int16_t>(m_rect.y + width / 2 - 2 + getLabelAscent()), label,
                                getFont().get());
        }
        return;
    }
    // Without a label the border runs around the whole rectangle and needs no opening.
    if (!showsLabel) {
        if (!showsBorder)
            return;
        if (getFlag(VxObjectFlags::ThreeD))
            draw3DBorder(context, m_rect, VxBevelStyle::Raised, width);
        else
            drawBorder(context, m_rect, width);
        return;
    }

    const int32_t ascent = getLabelAscent();
    // With x at 10, a border of 2 and a text 50 wide, the opening runs from 18 to 72, and the text
    // is drawn from 20 to 70.
    const int32_t labelLeft = m_rect.x + kLabelIndent + width;
    const int32_t labelRight = labelLeft + measureText(label).width + kLabelGap;
    if (showsBorder && width > 0) {
        // The frame begins half an ascent lower, so that its top line meets the middle of the
        // label: for y = 100, a height of 80 and an ascent of 12 it starts at 106 and is 74 high.
        const VxRectangle frame = VxUtilMakeRect(m_rect.x, m_rect.y + ascent / 2, m_rect.width,
                                                 std::max<int32_t>(m_rect.height - ascent / 2, 0));
        // Round by round from the outside in, leaving the place of the label open.
        for (int32_t round = 0; round < std::max<int32_t>(width, 1); ++round) {
            const int32_t left = frame.x + round;
            const int32_t top = frame.y + round;
            const int32_t right = frame.right() - 1 - round;
            const int32_t bottom = frame.bottom() - 1 - round;
            // A border thicker than half the frame would cross itself; the remaining rounds are
            // dropped.
            if (right <= left || bottom <= top)
                break;
            // The outer half takes the colors one way round and the inner half the other, which
            // makes a groove or a ridge. For a width of 3, rounds 0 and 1 are outer and round 2 is
            // inner.
            const bool isOuter = round < (width + 1) / 2;
            const VxColorSlot light = isOuter ? VxColorSlot::Bottom : VxColorSlot::Top;
            const VxColorSlot dark = isOuter ? VxColorSlot::Top : VxColorSlot::Bottom;
            const bool threeD = getFlag(VxObjectFlags::ThreeD);
            setForeground(context, threeD ? light : VxColorSlot::Border);
            // This line starts at the left end of the opening and the next one stops at its right
            // end, so nothing is drawn between the two.
            const VxPoint upperLeft[] = {VxUtilMakePoint(labelLeft, top), VxUtilMakePoint(left, top),
                                         VxUtilMakePoint(left, bottom)};
            context.drawLines(upperLeft);
            const VxPoint upperRight[] = {VxUtilMakePoint(right, top), VxUtilMakePoint(labelRight, top)};
            context.drawLines(upperRight);
            setForeground(context, threeD ? dark : VxColorSlot::Border);
            const VxPoint lowerRight[] = {VxUtilMakePoint(left, bottom), VxUtilMakePoint(right, bottom),
                                          VxUtilMakePoint(right, top)};
            context.drawLines(lowerRight);
        }
    }
    setForeground(context, VxColorSlot::Foreground);
    drawDirectionalText(context, static_cast<int16_t>(labelLeft + 2),
                        static_cast<int16_t>(m_rect.y - 2 + width / 2 + ascent), label, getFont().get());
}
