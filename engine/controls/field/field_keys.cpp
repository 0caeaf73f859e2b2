// What a field does with keys: the bindings of editing actions, caret movement and scrolling.

#include "engine/controls/field/field.h"
#include "engine/drawing/redraw.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/input_state.h"
#include "engine/kernel/settings/input.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_keys.h"
#include "engine/text/paragraph_list.h"
#include "platform/screen_device.h"

namespace {

using enum VxFieldEditAction;

// Modifier patterns of the table: Shift 1, Command 2, Control 4, Option 8.
constexpr uint8_t kAny = 0xFF;
constexpr uint8_t kShiftIgnored = 0x80;
constexpr uint8_t kNone = 0x00;
constexpr uint8_t kShift = 0x01;
constexpr uint8_t kCommand = 0x02;
constexpr uint8_t kControl = 0x04;
constexpr uint8_t kOption = 0x08;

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
    return key >= VxKeys::Left && key <= VxKeys::Down;
}

bool isWheel(uint32_t key)
{
    return key >= VxWheelKeys::VerticalNegative && key <= VxWheelKeys::HorizontalPositive;
}

// Actions that change the text, which a locked field swallows.
bool changesText(VxFieldEditAction action)
{
    const auto code = static_cast<uint8_t>(action);
    return code <= static_cast<uint8_t>(DeleteToParagraphEnd) || action == Undo || action == Cut || action == Copy ||
           action == Paste || action == ParagraphBreak || action == OpenLine;
}

} // namespace

std::optional<VxFieldEditAction> VxField::lookupKeyBinding(uint32_t key, uint16_t modifiers)
{
    // Letters arrive in either case, depending on Shift and Caps Lock.
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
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
        if (binding.modifiers == kAny || binding.modifiers == pattern ||
            ((binding.modifiers & kShiftIgnored) && (binding.modifiers & 0x7F) == (pattern & ~kShift)))
            return binding.action;
    }
    return std::nullopt;
}

bool VxField::keyDown(VxStringRef text, uint32_t key)
{
    if (getState(VxFieldState::Importing))
        return false;
    const VxObjectPin pin(*this);
    if (key == VxKeys::Tab || key == VxKeys::Return || key == VxKeys::KeypadEnter) {
        if (sendMessageWithNumbers(VxNames::RawKeyDown, {key}) == VxExecStatus::Normal)
            return true;
        if (key != VxKeys::Tab) {
            const VxExecStatus status =
                sendMessage(key == VxKeys::Return ? VxNames::ReturnInField : VxNames::EnterInField);
            if (status == VxExecStatus::Error || status == VxExecStatus::Normal)
                return true;
        }
    } else {
        if (isArrow(key) && !Vxtextarrows)
            return VxControl::keyDown(text, key);
        if (VxControl::keyDown(text, key))
            return true;
    }

    if (!isWheel(key) &&
        !((focusedParagraph() && Vxactivefield == this) || getState(VxFieldState::MenuList) || isList()))
        return false;
    if (const std::optional<VxFieldEditAction> action = lookupKeyBinding(key, Vxmodifierstate);
        action && key != VxKeys::Escape) {
        runEditAction(*action, text);
        return true;
    }
    if (key == VxKeys::Escape || (Vxmodifierstate & (VxModifiers::Command | VxModifiers::Control)))
        return false;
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
    default: moveCaret(action); break;
    }
}

void VxField::tabAction(VxStringRef text)
{
    const VxObjectPin pin(*this);
    if (sendMessageWithValues(VxNames::TabKey, {text}) == VxExecStatus::Normal)
        return;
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
    const int32_t lineHeight = getEffectiveTextHeight();
    const int32_t pageHeight = getInnerHeight();

    if (isList()) {
        const int32_t top = getParagraphTop(*paragraph);
        int32_t y = 0;
        switch (action) {
        case CharLeft:
        case LineUp: y = top - 8; break;
        case CharRight:
        case LineDown: y = top + paragraph->getHeight() + 4; break;
        case PageUp: y = top - pageHeight + lineHeight; break;
        case PageDown: y = top + pageHeight - lineHeight; break;
        default: showCaret(false, false); return;
        }
        clearSelection();
        startSelection(getTextOriginX(), getTextOriginY() + y, false);
        setState(VxFieldState::DragSelecting, false);
        Vxselectgesture = {};
        showCaret(true, false);
        sendMessage(VxNames::SelectionChanged);
        return;
    }

    const bool extending = (Vxmodifierstate & VxModifiers::Shift) != 0;
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    if (extending) {
        setState(VxFieldState::DragSelecting, true);
        Vxselectgesture.extend = true;
        if (paragraph->getSelectionAnchor() == kVxNoTextIndex || !paragraph->hasSelection()) {
            if (!selection.first || selection.first == selection.last) {
                selection.first = selection.last = paragraph;
                const uint32_t focus = paragraph->getFocusIndex();
                paragraph->setSelection(focus, focus);
            }
        }
    } else if ((action == CharLeft || action == CharRight) &&
               (paragraph->hasSelection() || selection.first != selection.last)) {
        const std::optional<VxIndexRange> range = findSelection(false, true);
        clearSelection();
        if (range) {
            const VxTextPosition place = m_paragraphs->findIndex(action == CharLeft ? range->start : range->end);
            selection = {place.paragraph, nullptr, nullptr};
            place.paragraph->setFocusIndex(place.index);
        }
        showCaret(true, true);
        sendMessage(VxNames::SelectionChanged);
        return;
    } else {
        clearSelection();
    }
    paragraph = focusedParagraph();
    if (!paragraph)
        return;

    VxTextRect caret = paragraph->getCaretRect(paragraph->getFocusIndex(), true);
    VxTextPoint target{caret.x, caret.y + caret.height / 2};
    const VxParagraph* frame = paragraph;
    switch (action) {
    case LineUp: target = {Vxcaret.goalX, caret.y - 4}; break;
    case LineDown: target = {Vxcaret.goalX, caret.y + caret.height + 4}; break;
    case PageUp: target.y = caret.y - pageHeight + lineHeight; break;
    case PageDown: target.y = caret.y + pageHeight - lineHeight; break;
    case LineStart: target.x = (getFirstIndent() < 0 ? getFirstIndent() : 0) - m_hScroll - (1 << 20); break;
    case LineEnd: target.x = m_margins.left + getTextWidth() + getFirstIndent() + m_rect.width + (1 << 20); break;
    case TextStart:
        target = {-(m_rect.width + m_hScroll) - (1 << 20), -(m_rect.height + m_vScroll) - getParagraphTop(*paragraph)};
        break;
    case TextEnd:
        target = {m_margins.left + getTextWidth() + (1 << 20),
                  m_margins.top + getTextHeight() - getParagraphTop(*paragraph) + m_vScroll};
        break;
    default: {
        const std::optional<VxFieldEditAction> onward = paragraph->moveFocus(action);
        VxParagraph* neighbour = nullptr;
        if (onward && (*onward == CharBack || *onward == WordBack || *onward == ParagraphBack) && paragraph->prev()) {
            neighbour = paragraph->prev();
            neighbour->setFocusIndex(neighbour->getLength());
            if (*onward != CharBack)
                (void)neighbour->moveFocus(*onward, true);
        } else if (onward && (*onward == CharForward || *onward == WordForward || *onward == ParagraphForward) &&
                   paragraph->next()) {
            neighbour = paragraph->next();
            neighbour->setFocusIndex(0);
            if (*onward != CharForward)
                (void)neighbour->moveFocus(*onward, true);
        }
        if (neighbour)
            frame = neighbour;
        VxParagraph& moved = neighbour ? *neighbour : *paragraph;
        const VxTextRect rect = moved.getCaretRect(moved.getFocusIndex(), true);
        target = {rect.x, rect.y + rect.height / 2};
        break;
    }
    }

    // The point goes through the mouse's way of placing the caret, which also extends the selection.
    const int32_t frameTop = getParagraphTop(*frame);
    const uint32_t focus = frame->getFocusIndex();
    if (frame != paragraph || (action != LineUp && action != LineDown && action != PageUp && action != PageDown &&
                               action != LineStart && action != LineEnd && action != TextStart && action != TextEnd)) {
        // Character, word and paragraph moves are exact: place the caret by index.
        VxParagraph& moved = *const_cast<VxParagraph*>(frame);
        if (extending) {
            const VxTextRect rect = moved.getCaretRect(focus, true);
            moved.setFocusIndex(focus);
            setCaretFromPoint(getTextOriginX() + rect.x, getTextOriginY() + frameTop + rect.y + rect.height / 2);
        } else {
            selection = {&moved, nullptr, nullptr};
            moved.setFocusIndex(focus);
        }
    } else {
        setCaretFromPoint(getTextOriginX() + target.x, getTextOriginY() + frameTop + target.y);
    }

    showCaret(true, action != LineUp && action != LineDown);
    if (getState(VxFieldState::DragSelecting)) {
        setState(VxFieldState::DragSelecting, false);
        Vxundos.clear();
    }
    sendMessage(VxNames::SelectionChanged);
    Vxselectgesture = {};
}
