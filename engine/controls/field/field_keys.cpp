// What a field does with keys: the bindings of editing actions, caret movement and scrolling.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_keys.h"
#include "engine/text/paragraph_list.h"

namespace {

using enum VxFieldEditAction;

// Modifier patterns of the table: Shift 1, Command 2, Control 4, Option 8.
constexpr uint8_t kAny = 0xFF;
// This bit lies outside the four modifier bits, so a row can carry it along with its pattern. Rows
// without it need Shift to match exactly: Command+Shift+Z does not reach the Undo row.
constexpr uint8_t kShiftIgnored = 0x80;
constexpr uint8_t kNone = 0x00;
constexpr uint8_t kShift = 0x01;
constexpr uint8_t kCommand = 0x02;
constexpr uint8_t kControl = 0x04;
constexpr uint8_t kOption = 0x08;

// Letters are stored in upper case because lookupKeyBinding folds the key before comparing. A row
// for a lower-case letter would never match.
struct KeyBinding {
    uint32_t key;
    uint8_t modifiers;
    VxFieldEditAction action;
};

// The first row that matches wins.
constexpr KeyBinding kBindings[] = {
    {VxKeys::Tab, kAny, Tab},
    {VxKeys::Return, kAny, ParagraphBreak},
    {VxKeys::KeypadEnter, kAny, ParagraphBreak},
    {'O', kControl, OpenLine},
    {'C', kCommand, Copy},
    {'X', kCommand, Cut},
    {'V', kCommand, Paste},
    {'Y', kCommand, Paste},
    {'Z', kCommand, Undo},
    {VxWheelKeys::VerticalPositive, kAny, ScrollUp},
    {VxWheelKeys::VerticalNegative, kAny, ScrollDown},
    {VxWheelKeys::HorizontalNegative, kAny, ScrollRight},
    {VxWheelKeys::HorizontalPositive, kAny, ScrollLeft},
    {'P', kShiftIgnored | kControl, LineUp},
    {VxKeys::Up, kShiftIgnored | kNone, LineUp},
    {VxKeys::Up, kShiftIgnored | kCommand, TextStart},
    {VxKeys::Up, kControl, ScrollPageUp},
    {VxKeys::Up, kShiftIgnored | kOption, ParagraphBack},
    {'A', kShiftIgnored | kControl, ParagraphStart},
    {'N', kShiftIgnored | kControl, LineDown},
    {VxKeys::Down, kShiftIgnored | kNone, LineDown},
    {VxKeys::Down, kShiftIgnored | kCommand, TextEnd},
    {VxKeys::Down, kControl, ScrollPageDown},
    {VxKeys::Down, kShiftIgnored | kOption, ParagraphForward},
    {'E', kShiftIgnored | kControl, ParagraphEnd},
    {'B', kShiftIgnored | kControl, CharBack},
    {'B', kShiftIgnored | kControl | kOption, WordBack},
    {VxKeys::Left, kShiftIgnored | kNone, CharLeft},
    {VxKeys::Left, kShiftIgnored | kCommand, LineStart},
    {VxKeys::Left, kShiftIgnored | kControl, LineStart},
    {VxKeys::Left, kShiftIgnored | kOption, WordLeft},
    {'F', kShiftIgnored | kControl, CharForward},
    {'F', kShiftIgnored | kControl | kOption, WordForward},
    {VxKeys::Right, kShiftIgnored | kNone, CharRight},
    {VxKeys::Right, kShiftIgnored | kCommand, LineEnd},
    {VxKeys::Right, kShiftIgnored | kControl, LineEnd},
    {VxKeys::Right, kShiftIgnored | kOption, WordRight},
    {VxKeys::PageUp, kNone, ScrollPageUp},
    {VxKeys::PageUp, kShift, PageUp},
    {VxKeys::PageUp, kShiftIgnored | kOption, PageUp},
    {VxKeys::Home, kNone, ScrollToTop},
    {VxKeys::Home, kShift, TextStart},
    {VxKeys::PageDown, kNone, ScrollPageDown},
    {VxKeys::PageDown, kShift, PageDown},
    {VxKeys::PageDown, kShiftIgnored | kOption, PageDown},
    {VxKeys::End, kNone, ScrollToEnd},
    {VxKeys::End, kShift, TextEnd},
    {VxKeys::Delete, kNone, DeleteCharAfter},
    {VxKeys::Delete, kOption, DeleteWordAfter},
    {'D', kControl, DeleteCharAfter},
    {'K', kControl, DeleteToParagraphEnd},
    {VxKeys::BackSpace, kShiftIgnored | kNone, DeleteCharBefore},
    {VxKeys::BackSpace, kCommand, DeleteToLineStart},
    {VxKeys::BackSpace, kControl, DeleteCodePointBefore},
    {VxKeys::BackSpace, kOption, DeleteWordBefore},
    {VxKeys::BackSpace, kControl | kOption, DeleteWordBefore},
    {'L', kControl, CenterCaretLine},
    {'T', kControl, StayPut},
};

bool isArrow(uint32_t key)
{
    // The range test relies on the arrow codes lying together, with Left the lowest and Down the
    // highest.
    return key >= VxKeys::Left && key <= VxKeys::Down;
}

bool isWheel(uint32_t key)
{
    return key >= VxWheelKeys::VerticalNegative && key <= VxWheelKeys::HorizontalPositive;
}

// Actions that change the text, which a locked field swallows.
bool changesText(VxFieldEditAction action)
{
    // The comparison depends on the order of the enumeration: whatever is numbered up to
    // DeleteToParagraphEnd counts as a change. Tab is left out on purpose, since tabAction looks
    // at the lock itself and still has to move the focus out of a locked field.
    const auto code = static_cast<uint8_t>(action);
    return code <= static_cast<uint8_t>(DeleteToParagraphEnd) || action == Undo || action == Cut || action == Copy ||
           action == Paste || action == ParagraphBreak || action == OpenLine;
}

// Far enough past any text that the caret goes to the nearest end.
constexpr int32_t kBeyondText = 1 << 20;

// Moves by lines, pages and to the ends aim at a point; the others move the focus by index.
bool movesToPoint(VxFieldEditAction action)
{
    // moveCaret uses this answer to choose between caretTarget and stepFocus. An action added here
    // needs a case in caretTarget too, or it aims at the caret's present place.
    switch (action) {
    case LineUp:
    case LineDown:
    case PageUp:
    case PageDown:
    case LineStart:
    case LineEnd:
    case TextStart:
    case TextEnd: return true;
    default: return false;
    }
}

// Moves the focus a character, word or paragraph, onto the neighbouring paragraph when it runs off this one. Gives
// the paragraph that holds the focus afterwards.
VxParagraph& stepFocus(VxParagraph& paragraph, VxFieldEditAction action)
{
    // An empty result means that the move ended inside this paragraph. Otherwise the result names
    // the move to carry on with next door, and one that is neither a Back nor a Forward kind
    // leaves the focus here.
    const std::optional<VxFieldEditAction> onward = paragraph.moveFocus(action);
    if (!onward)
        return paragraph;
    const bool back = *onward == CharBack || *onward == WordBack || *onward == ParagraphBack;
    const bool forward = *onward == CharForward || *onward == WordForward || *onward == ParagraphForward;
    if (back && paragraph.prev()) {
        VxParagraph& neighbour = *paragraph.prev();
        neighbour.setFocusIndex(neighbour.getLength());
        // Crossing the boundary already counts as the one character, so CharBack stops at the
        // neighbour's end: from index 0 after a paragraph "ab", the caret lands at index 2 of
        // "ab". Word and paragraph moves go on from that end. The second result is dropped, so one
        // call crosses at most one boundary.
        if (*onward != CharBack)
            (void)neighbour.moveFocus(*onward, true);
        return neighbour;
    }
    if (forward && paragraph.next()) {
        VxParagraph& neighbour = *paragraph.next();
        neighbour.setFocusIndex(0);
        // As with the way back, stepping to index 0 of the next paragraph is the whole of a
        // CharForward, while longer moves continue from there.
        if (*onward != CharForward)
            (void)neighbour.moveFocus(*onward, true);
        return neighbour;
    }
    // In the first or last paragraph there is no neighbour to go to, and the focus stays where
    // moveFocus left it.
    return paragraph;
}

} // namespace

std::optional<VxFieldEditAction> VxField::lookupKeyBinding(uint32_t key, uint16_t modifiers)
{
    // Letters arrive in either case, depending on Shift and Caps Lock.
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    // The event's modifiers are repacked into the table's own bits. Others that may be set are
    // dropped here, so they cannot spoil an exact match.
    uint8_t pattern = 0;
    if (modifiers & VxModifiers::Shift)
        pattern |= kShift;
    if (modifiers & VxModifiers::Command)
        pattern |= kCommand;
    if (modifiers & VxModifiers::Control)
        pattern |= kControl;
    if (modifiers & VxModifiers::Option)
        pattern |= kOption;
    for (const KeyBinding& binding : kBindings) {
        if (binding.key != key)
            continue;
        // kAny has to be tested first, as it contains the kShiftIgnored bit as well. Shift+Left
        // gives pattern 0x01; the row holds 0x80, and both sides become 0 once the flag and Shift
        // are masked off, so it matches. Control+Shift+D gives 0x05, which the plain 0x04 row
        // refuses.
        if (binding.modifiers == kAny || binding.modifiers == pattern ||
            ((binding.modifiers & kShiftIgnored) && (binding.modifiers & 0x7F) == (pattern & ~kShift)))
            return binding.action;
    }
    return std::nullopt;
}

// True means that the key is used up. Messages to scripts come first, then the bindings, and
// typing the text comes last.
bool VxField::keyDown(VxStringRef text, uint32_t key)
{
    if (getState(VxFieldState::Importing))
        return false;
    // The pin is taken before the first message goes out, because the field's members are still
    // used after handlers have run.
    const VxObjectPin pin(*this);
    if (key == VxKeys::Tab || key == VxKeys::Return || key == VxKeys::KeypadEnter) {
        // Tab has no further message here, since tabAction sends its own before it acts.
        if (sendMessageWithNumbers(VxNames::RawKeyDown, {key}) == VxExecStatus::Normal)
            return true;
        if (key != VxKeys::Tab) {
            const VxExecStatus status =
                sendMessage(key == VxKeys::Return ? VxNames::ReturnInField : VxNames::EnterInField);
            // An error in the handler also ends the key, so a failing script does not get a
            // paragraph break on top.
            if (status == VxExecStatus::Error || status == VxExecStatus::Normal)
                return true;
        }
    } else {
        // The object's key messages only: a control's own use of space and Return, as a click, is not a field's.
        if (isArrow(key) && !Vxtextarrows)
            return offerKey(text, key);
        // Arrows come this far only when Vxtextarrows is set. Otherwise offerKey alone decides
        // about them and the caret does not move.
        if (offerKey(text, key))
            return true;
    }

    // Wheel keys pass without a caret, so a field can scroll while another one has the focus.
    // Other keys need the caret in this field, or a field that works as a list.
    if (!isWheel(key) &&
        !((focusedParagraph() && Vxactivefield == this) || getState(VxFieldState::MenuList) || isList()))
        return false;
    // A bound key counts as used even when runEditAction does nothing, as with a paste into a
    // locked field.
    if (const std::optional<VxFieldEditAction> action = lookupKeyBinding(key, Vxmodifierstate);
        action && key != VxKeys::Escape) {
        runEditAction(*action, text);
        return true;
    }
    // This comes after the table, so bound combinations have already run and the rest go back to
    // the caller. Option is not tested, because it may take part in typing a character.
    if (key == VxKeys::Escape || (Vxmodifierstate & (VxModifiers::Command | VxModifiers::Control)))
        return false;
    // The lock is tested before the empty text, so a locked field also uses up unbound keys that
    // carry no text.
    if (getFlag(VxFieldFlags::LockText))
        return true;
    if (VxStringIsEmpty(text))
        return false;
    Vxscreen->hideCursorUntilMouseMoves();
    insertText(text);
    return true;
}

void VxField::runEditAction(VxFieldEditAction action, VxStringRef text)
{
    if (changesText(action) && getFlag(VxFieldFlags::LockText))
        return;
    const VxObjectPin pin(*this);
    switch (action) {
    case DeleteCharBefore:
    case DeleteCodePointBefore:
    case DeleteWordBefore:
    case DeleteCharAfter:
    case DeleteWordAfter:
    case DeleteToLineStart:
    case DeleteToLineEnd:
    case DeleteToParagraphStart:
    case DeleteToParagraphEnd: deleteByAction(action); break;
    case Undo: Vxundos.undo(); break;
    case Cut: cutSelection(); break;
    case Copy: (void)copySelection(); break;
    case Paste: (void)pasteClipboard(); break;
    case Tab: tabAction(text); break;
    case ParagraphBreak:
    case OpenLine: returnAction(action); break;
    case CenterCaretLine: centerCaretLine(); break;
    case ScrollUp:
    case ScrollDown:
    case ScrollRight:
    case ScrollLeft:
    case ScrollToTop:
    case ScrollPageUp:
    case ScrollToEnd:
    case ScrollPageDown: scrollAction(action); break;
    // Moves of the caret have no case of their own. PageUp therefore ends here and moves the
    // caret, while ScrollPageUp above goes to scrollAction.
    default: moveCaret(action); break;
    }
}

void VxField::tabAction(VxStringRef text)
{
    const VxObjectPin pin(*this);
    if (sendMessageWithValues(VxNames::TabKey, {text}) == VxExecStatus::Normal)
        return;
    // A tab character goes in only when there are tab stops and the text may change. In other
    // cases the key moves the focus on the card, backwards with Shift.
    if (!m_tabStops.empty() && !getFlag(VxFieldFlags::LockText))
        insertText(VxSTR("\t"));
    else
        moveFocusOnCard((Vxmodifierstate & VxModifiers::Shift) != 0);
}

void VxField::moveCaret(VxFieldEditAction action)
{
    VxParagraph* paragraph = focusedParagraph();
    if (!paragraph || !isOpen())
        return;
    const VxObjectPin pin(*this);
    hideCaret();
    if (isList())
        return moveListHilite(*paragraph, action);

    const bool extending = (Vxmodifierstate & VxModifiers::Shift) != 0;
    const VxParagraphList::Selection& selection = m_paragraphs->selection();
    // Shift keeps or starts an anchor, a sideways arrow on a selection collapses it, and any other
    // move drops the selection before stepping.
    if (extending) {
        anchorExtension(*paragraph);
    } else if ((action == CharLeft || action == CharRight) &&
               (paragraph->hasSelection() || selection.first != selection.last)) {
        // Collapsing is the whole move: with characters 3 to 7 selected, Left puts the caret at 3,
        // not at 2.
        return collapseSelection(action == CharLeft);
    } else {
        clearSelection();
    }
    // The calls above change the selection, so the focused paragraph is asked for again instead of
    // trusting the earlier pointer.
    paragraph = focusedParagraph();
    if (!paragraph)
        return;

    // Line, page and end moves go through the mouse's way of placing the caret, which also extends the selection.
    if (movesToPoint(action)) {
        // The target is relative to the paragraph, so the text origin and the paragraph's top are
        // added to get window coordinates.
        const VxTextPoint target = caretTarget(*paragraph, action);
        setCaretFromPoint(getTextOriginX() + target.x, getTextOriginY() + getParagraphTop(*paragraph) + target.y);
    } else {
        placeFocusExactly(stepFocus(*paragraph, action), extending);
    }

    // The two moves that pass false are the same two for which caretTarget takes x from
    // Vxcaret.goalX and not from the caret.
    showCaret(true, action != LineUp && action != LineDown);
    // anchorExtension sets this state for a Shift move. No mouse release follows a key, so it has
    // to be ended here.
    if (getState(VxFieldState::DragSelecting)) {
        setState(VxFieldState::DragSelecting, false);
        Vxundos.clear();
    }
    sendMessage(VxNames::SelectionChanged);
    // This also drops the extend mark set by anchorExtension, which would otherwise carry over to
    // the next placing of the caret.
    Vxselectgesture = {};
}

// A list moves its hilite a line or a page, as a click there would.
void VxField::moveListHilite(VxParagraph& paragraph, VxFieldEditAction action)
{
    const int32_t lineHeight = getEffectiveTextHeight();
    const int32_t pageHeight = getInnerHeight();
    const int32_t top = getParagraphTop(paragraph);
    int32_t y = 0;
    // Each y is measured from the text origin and falls just outside the present paragraph. With
    // top 40 and height 16, a line up aims at 32 and a line down at 60. Pages are shortened by one
    // line, so a line of context remains.
    switch (action) {
    case CharLeft:
    case LineUp: y = top - 8; break;
    case CharRight:
    case LineDown: y = top + paragraph.getHeight() + 4; break;
    case PageUp: y = top - pageHeight + lineHeight; break;
    case PageDown: y = top + pageHeight - lineHeight; break;
    // Other moves mean nothing in a list, but moveCaret has already hidden the caret, so it is
    // brought back without a SelectionChanged message.
    default: showCaret(false, false); return;
    }
    clearSelection();
    startSelection(getTextOriginX(), getTextOriginY() + y, false);
    setState(VxFieldState::DragSelecting, false);
    Vxselectgesture = {};
    showCaret(true, false);
    sendMessage(VxNames::SelectionChanged);
}

// Shift extends the selection from where it is, or from the caret when there is none.
void VxField::anchorExtension(VxParagraph& paragraph)
{
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    setState(VxFieldState::DragSelecting, true);
    Vxselectgesture.extend = true;
    // A selection that exists keeps its anchor, so repeated Shift moves grow or shrink it from the
    // same end.
    if (paragraph.getSelectionAnchor() != kVxNoTextIndex && paragraph.hasSelection())
        return;
    // A selection over several paragraphs is left alone. Otherwise an empty one is put at the
    // caret, such as 5 to 5, to give the move something to extend.
    if (!selection.first || selection.first == selection.last) {
        selection.first = selection.last = &paragraph;
        const uint32_t focus = paragraph.getFocusIndex();
        paragraph.setSelection(focus, focus);
    }
}

// Left and right arrows without Shift put the caret at the start or the end of the selection.
void VxField::collapseSelection(bool toStart)
{
    // The range has to be read before clearSelection removes it.
    const std::optional<VxIndexRange> range = findSelection(false, true);
    clearSelection();
    if (range) {
        // The range counts through the whole field, so findIndex turns its end back into a
        // paragraph and an index within it.
        const VxTextPosition place = m_paragraphs->findIndex(toStart ? range->start : range->end);
        m_paragraphs->selection() = {place.paragraph, nullptr, nullptr};
        place.paragraph->setFocusIndex(place.index);
    }
    showCaret(true, true);
    sendMessage(VxNames::SelectionChanged);
}

// Where a move by lines, pages or to an end aims, in the paragraph's coordinates. Moves to the ends aim far beyond
// the text, so that the nearest place is the end itself.
VxTextPoint VxField::caretTarget(VxParagraph& paragraph, VxFieldEditAction action)
{
    const int32_t lineHeight = getEffectiveTextHeight();
    const int32_t pageHeight = getInnerHeight();
    const VxTextRect caret = paragraph.getCaretRect(paragraph.getFocusIndex(), true);
    // Half the caret's height keeps the point inside the present line, so LineStart and LineEnd do
    // not slip onto a neighbouring one.
    const VxTextPoint here{caret.x, caret.y + caret.height / 2};
    switch (action) {
    // Four units above or below the caret are enough to reach the adjoining line.
    case LineUp: return {Vxcaret.goalX, caret.y - 4};
    case LineDown: return {Vxcaret.goalX, caret.y + caret.height + 4};
    case PageUp: return {here.x, caret.y - pageHeight + lineHeight};
    case PageDown: return {here.x, caret.y + pageHeight - lineHeight};
    case LineStart: return {(getFirstIndent() < 0 ? getFirstIndent() : 0) - m_hScroll - kBeyondText, here.y};
    case LineEnd: return {m_margins.left + getTextWidth() + getFirstIndent() + m_rect.width + kBeyondText, here.y};
    // Subtracting the paragraph's top cancels the one that moveCaret adds, which leaves a point
    // above and left of all the text.
    case TextStart:
        return {-(m_rect.width + m_hScroll) - kBeyondText, -(m_rect.height + m_vScroll) - getParagraphTop(paragraph)};
    // Once moveCaret adds the top back, y is the top margin plus the text height plus the scroll.
    // The text's bottom lies at the same sum minus the scroll, so with a scroll of 30 the aim is
    // 60 below it.
    case TextEnd:
        return {m_margins.left + getTextWidth() + kBeyondText,
                m_margins.top + getTextHeight() - getParagraphTop(paragraph) + m_vScroll};
    default: return here;
    }
}

// Character, word and paragraph moves are exact: the caret goes to the paragraph's focus by index, and with Shift
// the selection is extended to it.
void VxField::placeFocusExactly(VxParagraph& paragraph, bool extending)
{
    const int32_t top = getParagraphTop(paragraph);
    const uint32_t focus = paragraph.getFocusIndex();
    // Extending goes through setCaretFromPoint, which works on the selection as the mouse does, so
    // the index is first turned into a point at mid-height of its caret.
    if (extending) {
        const VxTextRect rect = paragraph.getCaretRect(focus, true);
        paragraph.setFocusIndex(focus);
        setCaretFromPoint(getTextOriginX() + rect.x, getTextOriginY() + top + rect.y + rect.height / 2);
    } else {
        // Without Shift no range may remain, so the selection is replaced by one that names just
        // the caret's paragraph.
        m_paragraphs->selection() = {&paragraph, nullptr, nullptr};
        paragraph.setFocusIndex(focus);
    }
}
