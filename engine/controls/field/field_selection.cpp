// Selecting text in a field: by index from scripts, and by presses and drags of the mouse.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/objects/current_controls.h"
#include "engine/text/paragraph_list.h"
#include "foundation/numeric.h"
#include "platform/clipboard/clipboard.h"

namespace {

// Keeps a field's selection as marks in its paragraphs, plus the paragraph list's record of the
// focused, first and last selected paragraphs. Scripts select by character index or line number. A
// mouse press enters at startSelection and a drag at dragSelect; both call setCaretFromPoint,
// which walks the focus to the paragraph under the pointer, and endDragSelect then settles the
// result and resets the shared gesture. A list differs: its selection is the set of lines hilited
// whole, not a character range. Vxactivefield names the field whose text selection counts at the
// moment.
constexpr int32_t kFarLeft = -(1 << 24);
// 1 << 24 is 16,777,216: far outside a line of ordinary width, yet far enough from the limits of
// int32_t to leave room for adding offsets.
constexpr int32_t kFarRight = 1 << 24;

// A locked list with unwrapped lines of fixed height. The vertical scrollbar is left out because
// setupMenuList adds it on request.
constexpr uint32_t kMenuListFlags = VxFieldFlags::ListBehavior | VxFieldFlags::AutoArm | VxFieldFlags::SharedText |
                                    VxFieldFlags::LockText | VxFieldFlags::FixedLineHeight | VxFieldFlags::DontWrap |
                                    VxObjectFlags::TraversalOn | VxObjectFlags::Visible | VxObjectFlags::ThreeD |
                                    VxObjectFlags::Opaque | VxObjectFlags::ShowBorder;
constexpr int16_t kMenuListMargin = 6;

} // namespace

// Selection by index

bool VxField::setSelection(VxIndexRange range, bool takeFocus, bool redraw)
{
    if (!isOpen() || !m_paragraphs || !getFlag(VxObjectFlags::TraversalOn))
        return false;
    const VxObjectPin pin(*this);
    const bool focused = getState(VxObjectState::KeyboardFocus);
    if (VxField* active = Vxactivefield.get()) {
        if (takeFocus && !focused && active != this)
            active->focusOut();
        // Read again, since focusOut may have changed or reset the active field.
        if (VxField* still = Vxactivefield.get())
            still->clearSelection();
        if (VxParagraph* paragraph = focusedParagraph())
            paragraph->clearSelection();
    }
    // The focus is requested before the new range is marked, so a refusal leaves that range unset,
    // though an earlier selection may already be gone.
    if (takeFocus && !getState(VxObjectState::KeyboardFocus) && !requestFocus())
        return false;
    // Tested a second time, as the focus change may have taken the paragraphs away.
    if (!m_paragraphs)
        return false;
    Vxactivefield = this;

    hideCaret();
    if (isList())
        unhiliteAllLines();
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    const VxTextPosition start = m_paragraphs->findIndex(range.start);
    VxParagraph* paragraph = start.paragraph;
    selection.first = paragraph;
    int64_t from = start.index;
    // The end is counted from the start of the first paragraph. With paragraphs of 6 and 8
    // characters, the range 5 to 12 gives from 5 and to 12: the first paragraph is selected from 5
    // to 6 and on past its end, the second from 0 to 5.
    int64_t to = int64_t{range.end} - (range.start - start.index);
    for (; paragraph; paragraph = paragraph->next()) {
        const int64_t length = paragraph->getLength();
        // The clamp keeps the end within the paragraph, and turns an end that lies before the
        // start into an empty selection at the start.
        paragraph->setSelection(static_cast<uint32_t>(from),
                                static_cast<uint32_t>(std::clamp<int64_t>(to, from, length)),
                                paragraph != selection.first, to > length);
        // A list has no partly selected lines, so a range that touches a line hilites all of it.
        if (isList())
            paragraph->setSelectedEntirely(true);
        selection.last = selection.focused = paragraph;
        // The extra 1 is the line break. An end exactly at the paragraph's end gives -1 and stops
        // the loop; an end just past the break gives 0, so the next paragraph is entered with an
        // empty selection.
        to -= length + 1;
        from = 0;
        if (to < 0)
            break;
    }
    if (takeFocus || redraw) {
        redrawRect(getTextRect());
        showCaret(true, true);
    }
    return true;
}

std::optional<VxIndexRange> VxField::findSelection(bool wholeLines, bool evenIfInactive)
{
    if (!m_paragraphs)
        return std::nullopt;
    if (isList()) {
        VxParagraph* first = nullptr;
        VxParagraph* last = nullptr;
        for (VxParagraph& paragraph : *m_paragraphs) {
            if (paragraph.isSelectedEntirely()) {
                first = first ? first : &paragraph;
                last = &paragraph;
            } else if (first) {
                break;
            }
        }
        if (!first)
            return std::nullopt;
        return VxIndexRange{m_paragraphs->startOf(*first), m_paragraphs->startOf(*last) + last->getLength()};
    }
    // Paragraphs can keep their marks while another field is active, so a caller must ask for
    // those explicitly.
    if (Vxactivefield != this && !evenIfInactive)
        return std::nullopt;
    VxParagraph* focused = focusedParagraph();
    if (!focused)
        return std::nullopt;
    const VxParagraphList::Selection& selection = m_paragraphs->selection();
    // With no recorded ends, a selection can lie only in the focused paragraph.
    VxParagraph* first = selection.first ? selection.first : focused;
    VxParagraph* last = selection.last ? selection.last : focused;
    if (focused->hasSelection() || first != last) {
        VxIndexRange range{m_paragraphs->startOf(*first) + first->getSelectionRange().start,
                           m_paragraphs->startOf(*last) + last->getSelectionRange().end};
        if (wholeLines) {
            range.start = m_paragraphs->startOf(*first);
            // Whole lines take in the final line break, which exists only when another paragraph
            // follows.
            range.end = m_paragraphs->startOf(*last) + last->getLength() + (last->next() ? 1 : 0);
        }
        return range;
    }
    // With nothing selected, the caret itself is the answer, as an empty range; callers that want
    // text must test isEmpty.
    const uint32_t caret = getFocusIndex();
    if (!wholeLines)
        return VxIndexRange{caret, caret};
    const uint32_t start = m_paragraphs->startOf(*focused);
    return VxIndexRange{start, start + focused->getLength() + 1};
}

VxOwnedString VxField::getSelectedText()
{
    if (!m_paragraphs)
        return VxRetained(kVxEmptyString);
    if (isList()) {
        VxOwnedString text;
        if (!VxStringCreateMutable(0, text.out()))
            return VxRetained(kVxEmptyString);
        bool any = false;
        for (const VxParagraph& paragraph : *m_paragraphs) {
            if (!paragraph.isSelectedEntirely())
                continue;
            // The exchange is false only for the first hilited line, so breaks come between lines
            // and not in front. A failed append ends the loop, and the text gathered so far is
            // returned.
            if ((std::exchange(any, true) && !VxStringAppendNative(text, "\n")) ||
                !VxStringAppend(text, paragraph.getText()))
                break;
        }
        return text;
    }
    const std::optional<VxIndexRange> range = findSelection();
    return range && !range->isEmpty() ? m_paragraphs->getText(*range) : VxRetained(kVxEmptyString);
}

std::vector<uint32_t> VxField::getHilitedLines() const
{
    std::vector<uint32_t> numbers;
    if (!m_paragraphs || !isList())
        return numbers;
    // Line numbers count from 1, the same numbering that hiliteLineNumbers expects, so a result
    // can be passed back to it.
    uint32_t number = 1;
    for (const VxParagraph& paragraph : *m_paragraphs) {
        if (paragraph.isSelectedEntirely())
            numbers.push_back(number);
        ++number;
    }
    return numbers;
}

void VxField::hiliteLineNumbers(std::span<const uint32_t> numbers, bool scroll)
{
    if (!m_paragraphs || !isList())
        return;
    std::vector<uint32_t> wanted(numbers.begin(), numbers.end());
    std::ranges::sort(wanted);
    uint32_t number = 1;
    VxParagraph* focus = nullptr;
    for (VxParagraph& paragraph : *m_paragraphs) {
        const bool hilited = std::ranges::binary_search(wanted, number);
        // Lines that were not asked for lose their hilite, so an empty span clears the list.
        // Numbers that match no line are ignored.
        paragraph.setSelectedEntirely(hilited);
        if (!numbers.empty() && number == numbers.front())
            focus = &paragraph;
        ++number;
    }
    redrawRect(getTextRect());
    if (focus) {
        hideCaret();
        m_paragraphs->selection().focused = focus;
        showCaret(scroll, false);
    }
}

uint32_t VxField::unhiliteAllLines()
{
    uint32_t count = 0;
    if (!m_paragraphs)
        return count;
    for (VxParagraph& paragraph : *m_paragraphs) {
        if (paragraph.isSelectedEntirely()) {
            paragraph.setSelectedEntirely(false);
            // The count lets a caller decide whether to redraw; nothing is redrawn here.
            ++count;
        }
    }
    return count;
}

void VxField::resetCaretToTop()
{
    if (!m_paragraphs)
        return;
    // Hilites and range are noted before anything is cleared, since the steps below destroy both.
    std::vector<uint32_t> hilited = getHilitedLines();
    std::optional<VxIndexRange> range;
    if (Vxactivefield == this && focusedParagraph()) {
        range = findSelection();
        if (isList())
            unhiliteAllLines();
        clearSelection();
    }
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    // The old ends are dropped, so that restoring the selection starts from a clean record at the
    // first paragraph.
    selection = {m_paragraphs->first(), nullptr, nullptr};
    m_hScroll = m_vScroll = 0;
    // A range that ends at 0 is not restored, since it is just a caret at the top, where the reset
    // has already put it.
    if (isList() && !hilited.empty())
        hiliteLineNumbers(hilited, false);
    else if (range && range->end != 0)
        setSelection(*range, false, false);
}

// The mouse

void VxField::setCaretFromPoint(int32_t x, int32_t y)
{
    VxParagraph* const before = focusedParagraph();
    if (!before)
        return;
    // Measured before the walk moves the focus, for the band to redraw must include the place the
    // caret left.
    const int32_t beforeTop = getParagraphTop(*before);
    VxParagraph& paragraph = walkToPoint(*before, x, y);
    m_paragraphs->selection().focused = &paragraph;
    const bool toggledOff = isList() && hiliteListLines(paragraph);

    // The band between the paragraph where the focus was and where it is now.
    const int32_t afterTop = getParagraphTop(paragraph);
    const int32_t top = std::min(beforeTop, afterTop);
    // If the focus goes from a paragraph at 20 to one at 60, both 20 high, the band runs from 20
    // to 80, and so covers the paragraphs between them too.
    const int32_t bottom = std::max(beforeTop + before->getHeight(), afterTop + paragraph.getHeight());
    const VxRectangle band =
        VxTextRect{m_rect.x, getTextOriginY() + top, m_rect.width, std::max(bottom - top, 0)}.clipped();
    redrawRect(band);
    if (isList())
        redrawRect(getTextRect());

    // Last, for the input method may give its text at once, and a handler of that or of "selectionChanged" may change
    // the text and so every paragraph above.
    if (m_composing && !getFlag(VxFieldFlags::LockText)) {
        // Asked even if inactive, because startSelection makes the field active only after this
        // call.
        const std::optional<VxIndexRange> range = findSelection(false, true);
        // A selection inside the composed text leaves the composition alone. With a start of 10
        // and a length of 4, the range 12 to 14 keeps it and 12 to 15 ends it.
        if (range && (range->start < m_compositionStart || range->end > m_compositionStart + m_compositionLength))
            endComposition(false, true);
    }
    if (toggledOff)
        sendMessage(VxNames::SelectionChanged);
}

// From the focused paragraph up or down to the one that holds the point, which takes the focus there. While
// extending, the selection's end follows. The walk only goes one way, so it ends.
VxParagraph& VxField::walkToPoint(VxParagraph& start, int32_t x, int32_t y)
{
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    const bool list = isList();
    const bool multiple = getFlag(VxFieldFlags::MultipleHilites);
    VxSelectionGesture gesture{Vxselectgesture.extend, Vxselectgesture.words, Vxselectgesture.lines, true,
                               (Vxmodifierstate & VxModifiers::Shift) != 0};
    const int32_t across = x - getTextOriginX();
    const int32_t down = y - getTextOriginY();
    VxParagraph* paragraph = &start;
    for (std::optional<VxParagraphSide> direction;;) {
        const int32_t top = getParagraphTop(*paragraph);
        VxTextPoint point{across, down - top};
        // Above the first paragraph the point becomes the far left of its top row, and below the
        // last one the far right of its bottom row, so a point outside the text still ends the
        // walk within a paragraph.
        if (point.y < 0 && !paragraph->prev())
            point = {kFarLeft, 0};
        else if (point.y >= paragraph->getHeight() && !paragraph->next())
            point = {kFarRight, std::max(paragraph->getHeight() - 1, 0)};
        // A list hilites whole lines, which the field decides afterwards; the paragraph only takes the focus.
        const bool wasHilited = paragraph->isSelectedEntirely();
        // The paragraph moves its own focus and selection here, and reports on which side of it
        // the point lies.
        const VxParagraphSide side = paragraph->setFocusFromPoint(point, gesture);
        if (list)
            paragraph->setSelectedEntirely(wasHilited);
        // A side opposite to the last step means the point falls between two paragraphs that would
        // send the walk back and forth for ever.
        if (side == VxParagraphSide::Within || (direction && side != *direction))
            break;
        VxParagraph* onward = side == VxParagraphSide::Before ? paragraph->prev() : paragraph->next();
        if (!onward)
            break;
        direction = side;
        // A line that is left loses its hilite, except the first line of an extended selection. In
        // a toggling press replace is false, so lines passed on the way keep theirs.
        if (list && Vxselectgesture.replace)
            paragraph->setSelectedEntirely(paragraph == selection.first && multiple && gesture.extending);
        if (gesture.extending) {
            const bool upwards = side == VxParagraphSide::Before;
            // Moving away from the selection moves its near end outwards; moving back into it
            // pulls that same end in. With B to D selected and the focus in D, a step up makes C
            // the last, while a step down from D makes E the last.
            VxParagraph*& end =
                upwards
                    ? (selection.last == paragraph && selection.first != paragraph ? selection.last : selection.first)
                    : (selection.first == paragraph && selection.last != paragraph ? selection.first : selection.last);
            end = onward;
        }
        gesture.previous = side;
        paragraph = onward;
        // A paragraph that the selection does not reach yet has no anchor: one left there by an earlier caret would
        // cut the selection short.
        if (gesture.extending && !list && !paragraph->hasSelection())
            paragraph->clearSelection();
    }
    return *paragraph;
}

// A list hilites the line that took the focus: a plain press toggles it, a press that extends hilites every line
// from the selection's first to its last, and any other press hilites it alone. True when a press took the line's
// hilite away.
bool VxField::hiliteListLines(VxParagraph& paragraph)
{
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    const bool multiple = getFlag(VxFieldFlags::MultipleHilites);
    // Neither flag is set only for the toggling press prepared by startSelection.
    if (!Vxselectgesture.extend && !Vxselectgesture.replace) {
        bool toggledOff = false;
        if (paragraph.isSelectedEntirely()) {
            paragraph.setSelectedEntirely(false);
            selection.first = selection.last = nullptr;
            // Ending the drag also tells startSelection not to record this line as the selection's
            // ends again.
            setState(VxFieldState::DragSelecting, false);
            toggledOff = getState(VxObjectState::MousePressed);
        } else {
            if (!multiple)
                unhiliteAllLines();
            paragraph.setSelectedEntirely(true);
            selection.first = selection.last = &paragraph;
        }
        // The toggle counts once. With replace set again, a drag that follows hilites lines
        // instead of toggling each one it meets.
        Vxselectgesture.lines = Vxselectgesture.words = false;
        Vxselectgesture.replace = true;
        return toggledOff;
    }
    if (multiple && Vxselectgesture.extend && selection.first && selection.last) {
        VxParagraph* from = selection.first;
        VxParagraph* to = selection.last;
        // An upward drag can leave the ends in reverse order, and the loop only goes forward.
        if (m_paragraphs->numberOf(*from) > m_paragraphs->numberOf(*to))
            std::swap(from, to);
        for (VxParagraph* line = from; line; line = line->next()) {
            line->setSelectedEntirely(true);
            if (line == to)
                break;
        }
    } else {
        if (!multiple)
            unhiliteAllLines();
        selection.first = selection.last = &paragraph;
        paragraph.setSelectedEntirely(true);
    }
    return false;
}

void VxField::startSelection(int32_t x, int32_t y, bool doubleClick)
{
    if (getFlag(VxFieldFlags::NoAutoHilite) || !m_paragraphs)
        return;
    const VxObjectPin pin(*this);
    hideCaret();
    Vxselectgesture.words = doubleClick;
    Vxselectgesture.lines = Vxtripleclick;
    // The other field also gives up being active, even if it still has the keyboard focus.
    if (VxField* active = Vxactivefield.get(); active && active != this)
        active->clearSelection(true);

    const bool list = isList();
    const bool multiple = getFlag(VxFieldFlags::MultipleHilites);
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    VxParagraph* focused = focusedParagraph();
    // Shift extends the selection, but a list that allows only one hilite treats the press as a
    // plain one.
    if ((Vxmodifierstate & VxModifiers::Shift) && (!list || multiple) && focused) {
        Vxselectgesture.extend = true;
        // With nothing selected, the extension starts from the caret's paragraph.
        if (!focused->hasSelection() && selection.first == selection.last) {
            selection.first = selection.last = focused;
        } else if (selection.first && selection.last) {
            const int32_t pressY = y - getTextOriginY();
            // A press on the far side of the focused end must grow or shrink the selection from
            // its other end. With paragraphs 2 to 4 selected and the focus in 4, a press in 1
            // swaps the anchors and moves the focus to the start of the selection in 2; the walk
            // then goes on to 1 while the end in 4 stays.
            const bool flipUp = focused == selection.last && pressY < getParagraphTop(*focused);
            const bool flipDown =
                focused == selection.first && pressY >= getParagraphTop(*focused) + focused->getHeight();
            if (flipUp || flipDown) {
                for (VxParagraph* paragraph = selection.first; paragraph; paragraph = paragraph->next()) {
                    paragraph->swapAnchor();
                    if (paragraph == selection.last)
                        break;
                }
                VxParagraph* other = flipUp ? selection.first : selection.last;
                other->setFocusIndex(flipUp ? other->getSelectionRange().start : other->getSelectionRange().end);
                selection.focused = other;
            }
        }
        setState(VxFieldState::DragSelecting, true);
        setCaretFromPoint(x, y);
    } else {
        if (list) {
            if (getFlag(VxFieldFlags::ToggleHilites) ||
                ((Vxmodifierstate & VxModifiers::Command) && getFlag(VxFieldFlags::NoncontiguousHilites))) {
                Vxselectgesture.replace = false;
            } else if (unhiliteAllLines() > 1) {
                redrawRect(getTextRect());
            }
        } else if (!Vxselectgesture.lines) {
            // Only an unlocked, active field can have a press inside its selection treated apart
            // from a new one.
            const std::optional<VxIndexRange> range =
                !getFlag(VxFieldFlags::LockText) && Vxactivefield == this ? findSelection() : std::nullopt;
            if (range && !range->isEmpty()) {
                const VxParagraph* under = m_paragraphs->findAtY(y - getTextOriginY() - m_margins.top + m_vScroll);
                if (under) {
                    VxParagraph& paragraph = *m_paragraphs->findIndex(m_paragraphs->startOf(*under)).paragraph;
                    const uint32_t index =
                        m_paragraphs->startOf(paragraph) +
                        paragraph.getIndexAtPoint({x - getTextOriginX(), y - paragraphWindowY(paragraph)});
                    // The end is exclusive: with 3 to 7 selected, a press at 6 keeps the selection
                    // and returns before any drag starts, while a press at 7 starts a new one.
                    if (index >= range->start && index < range->end) {
                        setState(VxFieldState::PressedInSelection, true);
                        return;
                    }
                }
            }
            clearSelection();
        }
        setState(VxFieldState::DragSelecting, true);
        setCaretFromPoint(x, y);
        // A toggling press that took a hilite away has ended the drag, and its ends must stay
        // null.
        if (getState(VxFieldState::DragSelecting) && m_paragraphs)
            selection.first = selection.last = selection.focused;
    }

    if (getFlag(VxObjectFlags::TraversalOn))
        Vxactivefield = this;
    // A locked field stops here, with a caret shown only for a list; the timer is for unlocked
    // fields.
    if (getFlag(VxFieldFlags::LockText)) {
        if (list)
            showCaret(true, false);
        return;
    }
    showCaret(true, true);
    Vxscreen->addTimer(*this, VxNames::Internal2, Vxsyncrate);
}

void VxField::dragSelect(int32_t x, int32_t y)
{
    if (getFlag(VxFieldFlags::NoAutoHilite) || !m_paragraphs)
        return;
    hideCaret();
    // In a list with a single hilite, extend stays off, so the hilite moves along with the pointer
    // instead of growing.
    if (!isList() || getFlag(VxFieldFlags::MultipleHilites))
        Vxselectgesture.extend = true;
    setCaretFromPoint(x, y);
    showCaret(true, true);
}

void VxField::endDragSelect()
{
    if (getFlag(VxFieldFlags::NoAutoHilite) || !isOpen() || !m_paragraphs)
        return;
    setState(VxFieldState::DragSelecting, false);
    // Read before the next line resets the whole gesture.
    const bool byLines = Vxselectgesture.lines;
    Vxselectgesture = {};

    VxParagraphList::Selection& selection = m_paragraphs->selection();
    VxParagraph* focused = focusedParagraph();
    // A press that selected nothing leaves only a caret, so the ends are dropped and a shared
    // selection that is still owned is given up.
    if (!focused || (!focused->hasSelection() && selection.first == selection.last)) {
        selection.first = selection.last = nullptr;
        if (Vxselection().isOwned())
            Vxselection().clear();
        return;
    }
    // Selecting by lines includes the line break: the last paragraph is marked as selected past
    // its end, and the next one gets an empty selection at 0 and becomes the last. In the final
    // paragraph there is no break to add.
    if (byLines && !isList()) {
        VxParagraph* last = selection.last ? selection.last : focused;
        if (VxParagraph* next = last->next()) {
            const VxIndexRange range = last->getSelectionRange();
            last->setSelection(range.start, range.end, last->isSelectedFromStart(), true);
            next->setSelection(0, 0, true, false);
            selection.last = next;
            if (!selection.first)
                selection.first = last;
        }
    }
    // The text is built only where the screen supports pasting with the middle button.
    if (Vxscreen->hasFeature(VxScreenFeature::MiddleButtonPaste) && Vxselection().addText(getSelectedText()) &&
        getFlag(VxObjectFlags::TraversalOn))
        Vxactivefield = this;
    if (!getFlag(VxFieldFlags::LockText) && VxUtilRectContainsPoint(m_rect, Vxmousex, Vxmousey))
        showSelectionCursor(true);
}

void VxField::clearSelection(bool forgetFocus)
{
    // The drag is settled first, while the ends it needs are still recorded.
    if (getState(VxFieldState::DragSelecting))
        endDragSelect();
    // A field with the keyboard focus stays active unless the caller wants that forgotten too.
    if (Vxactivefield == this && (forgetFocus || !getState(VxObjectState::KeyboardFocus)))
        Vxactivefield.reset();
    VxParagraph* focused = focusedParagraph();
    if (!isOpen() || !focused)
        return;
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    const bool spans = selection.first && selection.last && selection.first != selection.last;
    if (!spans && !focused->hasSelection()) {
        // A caret in the last paragraph leaves no anchor there, which a later drag from above would take for its own.
        if (!focused->next() && !isList())
            focused->clearSelection();
    } else if (spans && !isList()) {
        // The caret's index is noted before the paragraphs are cleared and put back afterwards, so
        // the caret stays where it was.
        const uint32_t caret = focused->getFocusIndex();
        VxParagraph* from = selection.first;
        VxParagraph* to = selection.last;
        if (m_paragraphs->numberOf(*from) > m_paragraphs->numberOf(*to))
            std::swap(from, to);
        for (VxParagraph* paragraph = from; paragraph; paragraph = paragraph->next()) {
            paragraph->clearSelection();
            if (paragraph == to)
                break;
        }
        focused->setFocusIndex(caret);
        redrawRect(getTextRect());
    } else if (!isList() && focused->hasSelection()) {
        const uint32_t caret = focused->getFocusIndex();
        focused->clearSelection();
        focused->setFocusIndex(caret);
        relayoutFocused(false, false, true);
    }
    // In a list only the ends are dropped here; the hilites stay until unhiliteAllLines or a new
    // choice removes them.
    selection.first = selection.last = nullptr;
}

VxRectangle VxField::getRangeRect(VxIndexRange range)
{
    if (!m_paragraphs)
        return {};
    const VxTextPosition start = m_paragraphs->findIndex(range.start);
    VxParagraph& paragraph = *start.paragraph;
    const VxIndexRange line = paragraph.getLineRangeAtIndex(start.index);
    // Only the first laid-out line of the range is measured. In the first paragraph, the range 5
    // to 30 on a line that ends at 12 gives the box of 5 to 12. A range whose end precedes its
    // start counts as empty.
    const uint32_t end =
        std::clamp<uint32_t>(start.index + (range.end - std::min(range.end, range.start)), start.index, line.end);
    const VxTextRect box = paragraph.getRangeExtent({start.index, end});
    return box.offsetBy(getTextOriginX(), paragraphWindowY(paragraph)).clipped();
}

void VxField::clearFoundText()
{
    // An empty range at another index than 0 still counts as something to clear.
    if (m_found.isEmpty() && m_found.start == 0)
        return;
    m_found = {};
    if (Vxfoundfield == this)
        Vxfoundfield.reset();
    if (isOpen())
        layerRedrawAll();
}

void VxField::setupMenuList(VxStringRef text, uint16_t lineHeight, bool withScrollbar)
{
    setFlags(kMenuListFlags);
    if (withScrollbar) {
        // Set after the fixed flags, which do not include it; followFlag then brings the
        // scrollbars into line with the flag.
        setFlag(VxControlFlags::VerticalScrollbar, true);
        m_scrollbars.followFlag(*this, VxScrollAxis::Vertical);
    }
    SetTextHeight(lineHeight);
    VxMargins margins = getMargins();
    margins.top = margins.bottom = kMenuListMargin;
    setMargins(margins);
    appearance().borderWidth = 0;
    replaceAllText(0, text);
    setState(VxFieldState::MenuList, true);
}
