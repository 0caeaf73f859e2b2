// The field's part in focus, the mouse and timers.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"
#include "platform/clipboard/clipboard.h"

namespace {

// With Command held, an editable field treats a press and its release as a locked one does: links
// can be armed and the mouse messages go out.
bool commandHeld()
{
    return (Vxmodifierstate & VxModifiers::Command) != 0;
}

} // namespace

// Focus

bool VxField::requestFocus()
{
    VxCard* card = getStack() ? getCard() : nullptr;
    // A field that is closed, or that has no stack or card, cannot take the focus. One that
    // already has it answers true without asking the card again.
    if (!card || !isOpen())
        return false;
    if (getState(VxObjectState::KeyboardFocus))
        return true;
    const VxObjectPin pin(*this);
    // The entry of a combo box is no control of the card: it has the focus while its box has it.
    VxObject* owner = getOwner();
    const bool isEntry = owner && owner->getType() == VxObjectType::Button;
    card->setKeyboardFocus(isEntry ? static_cast<VxControl&>(*owner) : *this);
    // The answer is the state as it stands after the card's call, not an assumption that the call
    // worked. A focus that was refused, or lost again by then, reads as false.
    return getState(VxObjectState::KeyboardFocus);
}

void VxField::moveFocusOnCard(bool backwards)
{
    VxCard* card = getStack() ? getCard() : nullptr;
    if (!card)
        return;
    const VxObjectPin pin(*this);
    (void)(backwards ? card->focusPrevious(false) : card->focusNext(false));
}

// Where a drop would put the text, while something is dragged over the field.
void VxField::showDropCaret()
{
    VxParagraphList* paragraphs = m_paragraphs.get();
    if (!paragraphs || !isOpen())
        return;
    hideCaret();
    const int16_t x = Vxmousex, y = Vxmousey;
    // The window position becomes a position in the text: with y 50, origin 40, margin 4 and
    // scroll 100 it is 106. A mouse above the text would give a negative number, so it is raised
    // to 0 to find the top of the text.
    VxParagraph* under = paragraphs->findAtY(std::max(y - getTextOriginY() - m_margins.top + m_vScroll, 0));
    if (!under)
        return;
    const uint32_t index = under->getIndexAtPoint({x - getTextOriginX(), y - paragraphWindowY(*under)});
    // A focused paragraph with no first and last is a bare caret, so the drop point replaces
    // whatever selection the list had. The old caret was hidden before this, while its place was
    // still known.
    paragraphs->selection() = {under, nullptr, nullptr};
    under->setFocusIndex(index);
    showCaret(true, false);
    // Text dragged within the engine moves, unless Option is held or the source forbids it; any other is copied.
    const bool moves = Vxdispatcher->isDragSource() && !(Vxmodifierstate & VxModifiers::Option) &&
                       (Vxallowabledragactions & static_cast<uint32_t>(VxDragAction::Move));
    Vxdragaction = moves ? VxDragAction::Move : VxDragAction::Copy;
}

// Shows the caret at once and then starts the Internal2 timer. After the first delay, timer()
// keeps that timer going at Vxsyncrate for as long as DropTarget is set.
void VxField::startDropTracking()
{
    // This has to be set before the timer fires, as timer() gives up without it. The blink timer
    // also stops renewing itself while it sees this state.
    setState(VxFieldState::DropTarget, true);
    showDropCaret();
    Vxscreen->addTimer(*this, VxNames::Internal2, Vxdragenterdelay);
}

void VxField::focusIn()
{
    if (!isOpen() || getState(VxObjectState::KeyboardFocus) || !getFlag(VxObjectFlags::TraversalOn))
        return;
    const VxObjectPin pin(*this);
    // Set before any message goes out, so a handler that asks for the focus again gets true from
    // requestFocus() and does not start a second round.
    setState(VxObjectState::KeyboardFocus, true);
    // Only one field is active at a time. A field that lost the focus with text still selected
    // stays active (see the end of focusOut), so its selection is cleared here, before the pointer
    // moves on.
    if (VxField* active = Vxactivefield.get(); active && active != this)
        active->clearSelection(true);
    Vxactivefield = this;
    clearFoundText();
    const uint16_t focusWidth = getFocusBorderWidth();

    if (isList()) {
        VxParagraph* focused = focusedParagraph();
        // A list whose only line is empty, or already selected entirely, gets no new hilite on
        // focus.
        const bool lonelyEmpty = m_paragraphs && m_paragraphs->first() == m_paragraphs->last() && focused &&
                                 (focused->isEmpty() || focused->isSelectedEntirely());
        if (!getFlag(VxFieldFlags::ToggleHilites) && focused && !lonelyEmpty)
            focused->setSelectedEntirely(true);
        layerRedrawOutset(focusWidth);
        showCaret(false, false);
        sendMessage(VxNames::FocusIn);
    } else {
        layerRedrawOutset(focusWidth);
        // Starts the blinking. Each run of timer() toggles the caret and adds the next timer,
        // until focusOut() cancels it.
        Vxscreen->addTimer(*this, VxNames::Internal, Vxblinkrate);
        // AutoTab selects the whole text when the focus arrives by other means than the mouse.
        // During a press this is skipped, because the press goes on to place a selection of its
        // own.
        if (getFlag(VxFieldFlags::AutoTab) && !getState(VxObjectState::MousePressed) && m_paragraphs)
            setSelection({0, m_paragraphs->getLength() + 1}, false, false);
        const bool editable = getFlag(VxObjectFlags::TraversalOn) && !getFlag(VxFieldFlags::LockText);
        // An editable field gets OpenField, later answered by CloseField or ExitField. A locked
        // one gets FocusIn, later answered by FocusOut.
        sendMessage(editable ? VxNames::OpenField : VxNames::FocusIn);
        // The text stays where it was scrolled: a press goes on to put the caret under the mouse, and only that
        // brings it into view.
        showCaret(false, true);
    }
    // The focus is tested again because a handler of the messages above may have moved it. Without
    // the test, text input would be switched on for a field that no longer has the focus.
    if (!getFlag(VxFieldFlags::LockText) && getState(VxObjectState::KeyboardFocus))
        Vxscreen->setTextInputActive(true);
}

void VxField::focusOut()
{
    if (!getState(VxObjectState::KeyboardFocus))
        return;
    const VxObjectPin pin(*this);
    if (VxStack* stack = getStack())
        stack->resetCursor(false);
    // The composition ends while the field still has the focus and text input is still active;
    // both are taken away just below.
    endComposition(false, true);
    Vxscreen->setTextInputActive(false);
    setState(VxObjectState::KeyboardFocus, false);
    const uint16_t focusWidth = Vxfocuswidth;

    if (isList()) {
        if (Vxactivefield == this)
            clearSelection();
        layerRedrawOutset(focusWidth);
        hideCaret();
        sendMessage(VxNames::FocusOut);
    } else {
        Vxscreen->cancelMessageObject(*this, VxNames::Internal);
        hideCaret();
        layerRedrawOutset(focusWidth);
        if (getFlag(VxFieldFlags::LockText)) {
            // Which message goes out depends on the text: a locked field sends FocusOut, one
            // changed since it got the focus sends CloseField, and an unchanged one sends
            // ExitField.
            sendMessage(VxNames::FocusOut);
        } else if (getState(VxFieldState::ChangedSinceFocus)) {
            sendMessage(VxNames::CloseField);
            // If the handler of CloseField gave the focus back, the flag stays set, so the edits
            // still count and the next loss of focus sends CloseField again.
            if (!getState(VxObjectState::KeyboardFocus))
                setState(VxFieldState::ChangedSinceFocus, false);
        } else {
            sendMessage(VxNames::ExitField);
        }
    }
    // The field stops being the active one only when nothing but a caret is left. With a selection
    // from one paragraph into another, first and last differ, so it stays active without the focus
    // and keeps its selection. A handler that gave the focus back, or made another field active,
    // also leaves the pointer alone.
    if (!getState(VxObjectState::KeyboardFocus) && Vxactivefield == this && m_paragraphs) {
        const VxParagraph* focused = focusedParagraph();
        const VxParagraphList::Selection& selection = m_paragraphs->selection();
        if (!focused || (!focused->hasSelection() && selection.first == selection.last))
            Vxactivefield.reset();
    }
}

void VxField::select()
{
    if (Vxactivefield == this)
        clearSelection();
    VxControl::select();
}

// Links

void VxField::armLink(VxParagraph& paragraph, uint32_t index)
{
    // At most one link is armed. Arming a second without this would lose the range of the first
    // and leave its runs hilited.
    disarmLink();
    const VxIndexRange link = paragraph.getLinkRange(index);
    if (link.isEmpty())
        return;
    const uint32_t start = m_paragraphs->startOf(paragraph);
    // The range is kept in offsets of the whole field, as forEachInRange() needs it later. In a
    // paragraph that starts at 40, a link at 5 to 12 is stored as 45 to 52.
    m_armedLink = {start + link.start, start + link.end};
    // Kept in window coordinates, so that mouseMove() can test the mouse against it directly and
    // the hilite can be redrawn without finding the paragraph again.
    m_armedLinkRect = paragraph.getRangeExtent(link).offsetBy(getTextOriginX(), paragraphWindowY(paragraph)).clipped();
    m_armedLinkHilited = true;
    paragraph.changeRuns(link, [](VxTextRun& run) { run.setFlag(VxTextRunFlags::LinkHilited, true); });
    paragraph.invalidateLayout();
    redrawRect(m_armedLinkRect);
}

void VxField::disarmLink()
{
    if (m_armedLink.isEmpty())
        return;
    // The member is emptied before anything else, so a second call returns at once, and the link
    // also counts as disarmed when there are no paragraphs left to change.
    const VxIndexRange link = std::exchange(m_armedLink, {});
    if (!m_paragraphs)
        return;
    m_paragraphs->forEachInRange(link, [](VxParagraph& paragraph, VxIndexRange range) {
        paragraph.changeRuns(range, [](VxTextRun& run) { run.setFlag(VxTextRunFlags::LinkHilited, false); });
        paragraph.invalidateLayout();
    });
    redrawRect(m_armedLinkRect);
}

// The mouse

void VxField::sendMouse(VxNameRef message, uint16_t button)
{
    sendMessageWithNumbers(message, {button});
}

// A press is offered in turn to an open menu, the scrollbars, the handling of other buttons, the
// tools other than Browse, and last the text. What reaches startSelection() is finished by
// mouseUp() through endSelectingPress().
bool VxField::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    // While one button is down, a press of another is refused, so the state always belongs to a
    // single press.
    if (getState(VxObjectState::MousePressed))
        return false;
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    setState(VxFieldState::PressedInSelection, false);
    const bool locked = getFlag(VxFieldFlags::LockText);
    // Copied before any handler runs: taking the focus sends messages, and the global mouse
    // position may have changed when they return.
    const int16_t x = Vxmousex, y = Vxmousey;

    if (Vxtool == VxTool::Browse &&
        routeScrollbarMouseDown(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    if (button != VxMouseButton::Left) {
        // The middle button in editable text sends nothing on the press; its work is the paste in
        // mouseUp().
        if (button == VxMouseButton::Middle && !locked && Vxtool == VxTool::Browse)
            return true;
        Vxclickfield = this;
        sendMouse(VxNames::MouseDown, button);
        return true;
    }
    if (Vxtool != VxTool::Browse) {
        if (Vxtool == VxTool::Field || Vxtool == VxTool::Pointer) {
            if (isList())
                unhiliteAllLines();
            else
                clearSelection();
            editModeMouseDown(true);
            return true;
        }
        return Vxtool == VxTool::Help;
    }

    Vxclickfield = this;
    // The place of the press is kept for endSelectingPress(), which may need it after the mouse
    // has moved a little.
    Vxclickx = x;
    Vxclicky = y;
    if (!m_paragraphs)
        return true;
    // An empty result means that the press goes on to select; otherwise its value is what this
    // method returns.
    const std::optional<bool> handled = locked || commandHeld() ? pressOnLockedText(x, y) : pressOnEditableText(locked);
    if (handled)
        return *handled;
    // Tested a second time because the focus and mouse messages sent in between can run handlers
    // that leave the field without paragraphs.
    if (!m_paragraphs)
        return true;

    const bool onlyEmpty = m_paragraphs->first() == m_paragraphs->last() && m_paragraphs->first()->isEmpty();
    // With a top margin of 4, a text height of 60 and no scroll, the lines end at 64, so a press
    // 70 below the field's top is under them. Scrolled by 20, the limit is 44. Such a press
    // hilites no line.
    const bool belowList = isList() && m_margins.top + getTextHeight() - m_vScroll < y - m_rect.y;
    if (onlyEmpty || belowList) {
        if (locked || commandHeld())
            sendMouse(VxNames::MouseDown, VxMouseButton::Left);
        return true;
    }
    startSelection(x, y, false);
    if (locked || isList())
        sendMouse(VxNames::MouseDown, VxMouseButton::Left);
    // A press on a link in a list ends the drag at once, so that moving the mouse follows the link
    // and does not go on hiliting lines.
    if (isList() && !m_armedLink.isEmpty())
        endDragSelect();
    return true;
}

// Locked text arms a link under the press. Nothing more happens there but in a list, which goes on to hilite lines.
std::optional<bool> VxField::pressOnLockedText(int16_t x, int16_t y)
{
    VxParagraph* under = m_paragraphs->findAtY(y - getTextOriginY() - m_margins.top + m_vScroll);
    if (under) {
        const VxIndexRange chunk = under->getChunkAtPoint({x - getTextOriginX(), y - paragraphWindowY(*under)}, false);
        if (!chunk.isEmpty() && under->findRunAtIndex(chunk.start).isLink())
            armLink(*under, chunk.start);
    }
    // A list sends no message here because mouseDown() sends it once the line is hilited, or when
    // the press fell below the lines.
    if (isList())
        return std::nullopt;
    sendMouse(VxNames::MouseDown, VxMouseButton::Left);
    return true;
}

// A field that can take the focus takes it first; one that cannot only gets the message. Nothing when the press goes
// on to select.
std::optional<bool> VxField::pressOnEditableText(bool locked)
{
    if (getFlag(VxObjectFlags::TraversalOn) && !getFlag(VxFieldFlags::NoAutoHilite) &&
        !getState(VxObjectState::KeyboardFocus)) {
        // mouseUp() clears this flag. If it is gone once requestFocus() returns, the button was
        // released while the focus was changing, and selecting now would start a drag that no
        // release ends.
        setState(VxFieldState::FocusRequestedByPress, true);
        if (!requestFocus()) {
            // The press is taken back, so the release that follows finds no MousePressed and is
            // ignored by mouseUp().
            setState(VxObjectState::MousePressed, false);
            return false;
        }
        if (!getState(VxFieldState::FocusRequestedByPress))
            return true;
    }
    if (!getFlag(VxObjectFlags::TraversalOn) && (!locked || !isList())) {
        sendMouse(VxNames::MouseDown, VxMouseButton::Left);
        return true;
    }
    return std::nullopt;
}

bool VxField::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);
    // A release counts only after a press that this field accepted.
    if (!getState(VxObjectState::MousePressed))
        return false;
    const VxObjectPin pin(*this);
    // Both states are cleared before any message goes out, so a handler sees the press as over and
    // a new one can begin.
    setState(VxObjectState::MousePressed, false);
    setState(VxFieldState::FocusRequestedByPress, false);
    // A handler of the press grabbed the field, which has followed the mouse since.
    if (getState(VxControlState::Grabbed)) {
        disarmLink();
        endGrab(button);
        return true;
    }
    if (routeScrollbarMouseUp(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
        return true;
    const bool inside = !releasedOutside && VxUtilRectContainsPoint(m_rect, Vxmousex, Vxmousey);
    const bool locked = getFlag(VxFieldFlags::LockText);

    if (button != VxMouseButton::Left) {
        // The counterpart of the silent middle press in mouseDown(): the paste takes the place of
        // a mouse message.
        if (button == VxMouseButton::Middle && !locked && Vxtool == VxTool::Browse)
            pasteSelectionAtMouse();
        else
            sendMouse(inside ? VxNames::MouseUp : VxNames::MouseRelease, button);
        return true;
    }
    if (Vxtool == VxTool::Field || Vxtool == VxTool::Pointer) {
        endEditGesture(true, releasedOutside);
        return true;
    }
    if (Vxtool == VxTool::Help) {
        sendHelp();
        return true;
    }
    if (Vxtool != VxTool::Browse)
        return true;

    // Comes before the split between locked and editable, since a drag can have selected text in
    // either. An editable field without Command then stops here and gets no mouse message for the
    // release.
    endSelectingPress();
    if (!locked && !commandHeld()) {
        disarmLink();
        return true;
    }
    if (!inside) {
        sendMouse(VxNames::MouseRelease, VxMouseButton::Left);
        disarmLink();
        return true;
    }
    // The same test as in mouseDown(), so a press and release under the lines, or on a lone empty
    // line, end in MouseRelease and not in MouseUp.
    const bool belowList = isList() && m_paragraphs &&
                           (m_margins.top + getTextHeight() - m_vScroll < Vxmousey - m_rect.y ||
                            (m_paragraphs->first() == m_paragraphs->last() && m_paragraphs->first()->isEmpty()));
    if (belowList) {
        // An armed link is clicked only if it is still hilited, that is, if the mouse was over it
        // at the last move. Otherwise the release is an ordinary MouseUp.
        sendMouse(VxNames::MouseRelease, VxMouseButton::Left);
    } else if (!m_armedLink.isEmpty() && m_armedLinkHilited && m_paragraphs) {
        clickArmedLink();
    } else {
        sendMouse(VxNames::MouseUp, VxMouseButton::Left);
    }
    disarmLink();
    return true;
}

// Where the screen has a selection that the middle button pastes, its text is typed at the mouse.
void VxField::pasteSelectionAtMouse()
{
    if (!Vxscreen->hasFeature(VxScreenFeature::MiddleButtonPaste))
        return;
    VxClipboard& selection = Vxselection();
    const VxClipboard::Hold hold(selection);
    VxOwnedString text;
    // The caret moves only once there is text to type, so a failed copy leaves the present
    // selection as it was.
    if (selection.copyAsText(text)) {
        setCaretFromPoint(Vxmousex, Vxmousey);
        typeText(text);
    }
}

// A press in the selection that started no drag puts the caret where it was; a drag that selected ends.
void VxField::endSelectingPress()
{
    if (getState(VxFieldState::PressedInSelection)) {
        setState(VxFieldState::PressedInSelection, false);
        clearSelection();
        // Setting DragSelecting sends this case through the block below as well, so a plain click
        // in a selection ends with the same cleanup and SelectionChanged message as a drag. The
        // caret goes to the point of the press, not of the release.
        setState(VxFieldState::DragSelecting, true);
        setCaretFromPoint(Vxclickx, Vxclicky);
    }
    if (getState(VxFieldState::DragSelecting)) {
        endDragSelect();
        Vxundos.clear();
        showCaret(false, true);
        sendMessage(VxNames::SelectionChanged);
    }
}

// The link is marked visited and "linkClicked" goes with its link text, or else its own text. When no handler takes
// that message, the field gets "mouseUp".
void VxField::clickArmedLink()
{
    // A copy, because disarmLink() empties the member and the range is still needed to mark the
    // runs as visited.
    const VxIndexRange link = m_armedLink;
    VxOwnedString target = VxRetained(kVxEmptyString);
    const VxTextPosition start = m_paragraphs->findIndex(link.start);
    if (start.paragraph) {
        const VxRunStyle& style = start.paragraph->findRunAtIndex(start.index).getStyle();
        // The first run of the link decides. The text is held in an owned string before the runs
        // change, so the message does not depend on a style that may be replaced.
        target = style.linkText ? VxRetained(style.linkText.get()) : m_paragraphs->getText(link);
    }
    disarmLink();
    m_paragraphs->forEachInRange(link, [](VxParagraph& paragraph, VxIndexRange range) {
        paragraph.changeRuns(range, [](VxTextRun& run) { run.setFlag(VxTextRunFlags::LinkVisited, true); });
        paragraph.invalidateLayout();
    });
    if (sendMessageWithValues(VxNames::LinkClicked, {target}) != VxExecStatus::Normal)
        sendMouse(VxNames::MouseUp, VxMouseButton::Left);
}

bool VxField::doubleDown(uint16_t button)
{
    if (button == VxMouseButton::Left && Vxtool == VxTool::Browse) {
        if (routeScrollbarDoubleDown(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
            return true;
        // In a list that toggles lines, a quick second click is a press like any other, so that
        // two clicks toggle a line twice.
        if (isList() && getFlag(VxFieldFlags::ToggleHilites))
            return mouseDown(button);
        if (!getFlag(VxFieldFlags::LockText) && !commandHeld() &&
            (Vxactivefield == this || !getFlag(VxObjectFlags::TraversalOn))) {
            const VxObjectPin pin(*this);
            // mouseDown() is not run for this press, so its state is set here; doubleUp() clears
            // it when the drag ends.
            setState(VxObjectState::MousePressed, true);
            Vxclickfield = this;
            startSelection(Vxmousex, Vxmousey, true);
            return true;
        }
    }
    return VxControl::doubleDown(button);
}

bool VxField::doubleUp(uint16_t button)
{
    if (button == VxMouseButton::Left && Vxtool == VxTool::Browse) {
        if (routeScrollbarDoubleUp(button, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get()))
            return true;
        if (isList() && getFlag(VxFieldFlags::ToggleHilites))
            return mouseUp(button, false);
        if (getState(VxFieldState::DragSelecting)) {
            const VxObjectPin pin(*this);
            setState(VxObjectState::MousePressed, false);
            endDragSelect();
            Vxundos.clear();
            showCaret(false, true);
            sendMessage(VxNames::SelectionChanged);
            return true;
        }
    }
    return VxControl::doubleUp(button);
}

bool VxField::mouseMove(int16_t x, int16_t y)
{
    if (getState(VxFieldState::Importing))
        return false;
    const VxObjectPin pin(*this);
    // The same position can be reported more than once. Hiliting and drag selection act only on a
    // real move, while timer() uses the stored position to go on when the mouse stands still.
    const bool moved = x != m_lastMouseX || y != m_lastMouseY;
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (getState(VxControlState::HorizontalScrollbarHeld | VxControlState::VerticalScrollbarHeld) &&
        routeScrollbarMouseMove(x, y, m_scrollbars.horizontal.get(), m_scrollbars.vertical.get())) {
        dropIbeam();
        return true;
    }
    if (isArmedList() && moved && m_paragraphs) {
        VxParagraph* under = m_paragraphs->findAtY(y - getTextOriginY() - m_margins.top + m_vScroll);
        // A line that is already hilited is left alone, which avoids a redraw for each move within
        // it. Otherwise the hilite passes from all other lines to this one.
        if (under && VxUtilRectContainsPoint(getTextRect(), x, y) && !under->isSelectedEntirely()) {
            unhiliteAllLines();
            under->setSelectedEntirely(true);
            m_paragraphs->selection().focused = under;
            redrawRect(getTextRect());
        }
        return VxControl::mouseMove(x, y);
    }
    if (getState(VxFieldState::DragSelecting)) {
        if (moved)
            dragSelect(x, y);
        // In editable text a drag ends the matter. A locked field goes on, so it also tracks an
        // armed link and gets the ordinary handling of the move.
        if (!getFlag(VxFieldFlags::LockText))
            return true;
    }
    if (getState(VxFieldState::DropTarget) && moved)
        showDropCaret();
    if (!m_armedLink.isEmpty()) {
        const bool over = VxUtilRectContainsPoint(m_armedLinkRect, x, y);
        // The hilite goes out when the mouse leaves the armed link and returns when it comes back.
        // Runs are changed only at those crossings, and mouseUp() reads the result to tell a click
        // from a release elsewhere.
        if (over != m_armedLinkHilited && m_paragraphs) {
            m_armedLinkHilited = over;
            m_paragraphs->forEachInRange(m_armedLink, [over](VxParagraph& paragraph, VxIndexRange range) {
                paragraph.changeRuns(range, [over](VxTextRun& run) { run.setFlag(VxTextRunFlags::LinkHilited, over); });
                paragraph.invalidateLayout();
            });
            redrawRect(m_armedLinkRect);
        }
    }
    const bool handled = VxControl::mouseMove(x, y);
    if (handled && isOpen())
        followMouseCursor(x, y);
    else
        dropIbeam();
    return handled;
}

void VxField::followMouseCursor(int16_t x, int16_t y)
{
    VxStack* stack = getStack();
    if (!stack || getFlag(VxFieldFlags::LockText))
        return;
    const VxRectangle area = getTextRect();
    const bool overText = Vxtool == VxTool::Browse && VxUtilRectContainsPoint(area, x, y);
    const bool raised = getState(VxFieldState::RaisedIBeam);
    if (overText && !raised) {
        setState(VxFieldState::RaisedIBeam, true);
        stack->setIbeamCursor();
    } else if (!overText && raised) {
        dropIbeam();
    }
    if (overText && Vxactivefield == this)
        updateCursor();
    else if (overText == raised)
        stack->resetCursor(false);
}

void VxField::dropIbeam()
{
    // The state pairs each setIbeamCursor() with one clearIbeamCursor(), so callers may call this
    // at any time.
    if (!getState(VxFieldState::RaisedIBeam))
        return;
    setState(VxFieldState::RaisedIBeam, false);
    if (VxStack* stack = getStack())
        stack->clearIbeamCursor();
}

void VxField::updateCursor()
{
    showSelectionCursor(false);
}

// A release leaves the mouse at the end of what it selected, which then still counts as the selection.
void VxField::showSelectionCursor(bool endIsInside)
{
    VxStack* stack = getStack();
    const std::optional<VxIndexRange> selection = findSelection();
    if (!stack || !selection || selection->isEmpty())
        return;
    const std::optional<VxIndexRange> under = locateTextAtPoint({Vxmousex, Vxmousey}, false, false, false);
    const uint32_t index = under ? under->start : kVxNoTextIndex;
    // For a selection of 5 to 9, index 8 is inside and gets the arrow. Index 9 is inside only with
    // endIsInside; otherwise it gets the I-beam.
    const bool inside =
        index >= selection->start && (index < selection->end || (endIsInside && index == selection->end));
    stack->setCursor(Vxcursors[inside ? kVxArrowCursorId : kVxIbeamCursorId], false);
}

void VxField::mouseLeave()
{
    // Clearing this also ends the Internal2 timer, which does not renew itself once the field
    // neither selects nor is a drop target.
    setState(VxFieldState::DragSelecting, false);
    dropIbeam();
    disarmLink();
    Vxselectgesture = {};
    VxControl::mouseLeave();
}

void VxField::timer(VxNameRef message, VxArguments arguments)
{
    if (message == VxNames::Internal) {
        // Returning without a new timer is what stops the blinking.
        if (!isOpen() || !getState(VxObjectState::KeyboardFocus) || getState(VxFieldState::DropTarget))
            return;
        if (Vxcaret.visible && Vxcaret.field == this)
            hideCaret();
        else
            showCaret(false, false);
        Vxscreen->addTimer(*this, VxNames::Internal, Vxblinkrate);
        return;
    }
    if (message == VxNames::Internal2) {
        const bool selecting = getState(VxFieldState::DragSelecting);
        if (!isOpen() || (!selecting && !getState(VxFieldState::DropTarget)))
            return;
        // A mouse held still outside the text sends no moves, so the selection or drop caret is
        // carried on from here. An x of INT16_MIN is not taken as a position.
        if (!VxUtilRectContainsPoint(getTextRect(), m_lastMouseX, m_lastMouseY) && m_lastMouseX != INT16_MIN) {
            if (selecting)
                dragSelect(m_lastMouseX, m_lastMouseY);
            else
                showDropCaret();
        }
        // Renewed even while the mouse is over the text, so that a later move outside is picked up
        // without starting the timer again.
        Vxscreen->addTimer(*this, VxNames::Internal2, Vxsyncrate);
        return;
    }
    VxControl::timer(message, arguments);
}
