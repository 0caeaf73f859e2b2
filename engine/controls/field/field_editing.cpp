// Typing, deleting and breaking paragraphs at the caret of a field, and undoing it.

#include "engine/controls/field/field.h"
#include "engine/controls/field/field_undo.h"
#include "engine/core/global_names.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "foundation/string.h"

namespace {

// Shorter texts are typed one character at a time, with messages that may keep any of them out.
constexpr uint32_t kTypedOneByOne = 32;

using Kind = VxFieldUndoStep::Kind;

std::unique_ptr<VxParagraphList> listOf(std::unique_ptr<VxParagraph> paragraph)
{
    auto list = std::make_unique<VxParagraphList>();
    list->append(paragraph ? std::move(paragraph) : std::make_unique<VxParagraph>());
    return list;
}

// Two empty paragraphs: one break.
std::unique_ptr<VxParagraphList> paragraphBreak()
{
    auto list = listOf(nullptr);
    list->append();
    return list;
}

} // namespace

void VxField::sendTextChanged()
{
    if (getState(VxFieldState::SendingTextChanged))
        return;
    const VxObjectPin pin(*this);
    setState(VxFieldState::SendingTextChanged, true);
    sendMessage(VxNames::TextChanged);
    setState(VxFieldState::SendingTextChanged, false);
}

bool VxField::hasUndoStep()
{
    const VxUndoRecord* record = Vxundos.findLast(*this);
    return record && record->kind == VxUndoKind::Text && record->text;
}

void VxField::recordTyping(uint32_t start, uint32_t length)
{
    if (VxUndoRecord* record = Vxundos.findLast(*this); record && record->kind == VxUndoKind::Text && record->text) {
        VxFieldUndoStep& step = *record->text;
        if ((step.kind == Kind::Deletion || step.kind == Kind::Typing) && step.start + step.length == start) {
            step.length = step.kind == Kind::Deletion ? length : step.length + length;
            step.kind = Kind::Typing;
            return;
        }
    }
    Vxundos.clear();
    auto step = std::make_shared<VxFieldUndoStep>();
    step->kind = Kind::Typing;
    step->start = start;
    step->length = length;
    Vxundos.push(*this, {.kind = VxUndoKind::Text, .text = std::move(step)});
}

void VxField::recordDeletion(uint32_t start, std::unique_ptr<VxParagraphList> deleted, bool isBreak)
{
    Vxundos.clear();
    auto step = std::make_shared<VxFieldUndoStep>();
    step->kind = Kind::Deletion;
    step->start = start;
    step->paragraphs = isBreak ? paragraphBreak() : std::move(deleted);
    Vxundos.push(*this, {.kind = VxUndoKind::Text, .text = std::move(step)});
}

void VxField::insertText(VxStringRef text)
{
    if (VxStringIsEmpty(text) || !m_paragraphs || !focusedParagraph())
        return;
    if (m_composing)
        return replaceComposedText(text);
    const VxObjectPin pin(*this);
    const VxScreenLock lock;
    setState(VxFieldState::ChangedSinceFocus, true);
    hideCaret();
    (void)deleteSelectedText();
    disarmLink();
    if (!m_paragraphs || !focusedParagraph())
        return;

    VxParagraph& paragraph = *focusedParagraph();
    const uint32_t start = getFocusIndex();
    VxParagraph& end = paragraph.insertText(text);
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    selection = {&end, nullptr, nullptr};
    if (isOpen()) {
        if (&end != &paragraph) {
            recomputeLayout(false);
            redrawRect(getTextRect());
        } else {
            relayoutFocused(true, false, true);
        }
        showCaret(true, true);
    }
    recordTyping(start, getFocusIndex() - start);
    sendTextChanged();
}

bool VxField::deleteSelectedText(bool force)
{
    VxParagraph* focused = focusedParagraph();
    if (!focused)
        return false;
    VxParagraphList::Selection& selection = m_paragraphs->selection();
    const bool spans = selection.first && selection.last && selection.first != selection.last;
    if (!force && !focused->hasSelection() && !spans)
        return false;
    if (getState(VxFieldState::DragSelecting))
        endDragSelect();

    const std::optional<VxIndexRange> range = findSelection(false, true);
    if (range && !range->isEmpty()) {
        for (VxParagraph& paragraph : *m_paragraphs)
            paragraph.clearSelection();
        std::unique_ptr<VxParagraphList> deleted = m_paragraphs->copyRange(*range);
        const VxTextPosition end = m_paragraphs->replaceRange(*range, kVxEmptyString);
        disarmLink();
        m_found = {};
        recordDeletion(range->start, std::move(deleted), false);
        selection = {end.paragraph, nullptr, nullptr};
        if (end.paragraph)
            end.paragraph->setFocusIndex(end.index);
        if (spans) {
            recomputeLayout(false);
            redrawRect(getTextRect());
        }
    }
    relayoutFocused(true, false, true);
    selection.first = selection.last = nullptr;
    return true;
}

void VxField::deleteByAction(VxFieldEditAction action)
{
    VxParagraph* paragraph = focusedParagraph();
    if (!paragraph)
        return;
    const VxObjectPin pin(*this);
    const VxScreenLock lock;
    hideCaret();
    if (!deleteSelectedText()) {
        paragraph = focusedParagraph();
        paragraph->removeEmptyRuns();
        std::unique_ptr<VxParagraph> deleted;
        VxParagraphList::Selection& selection = m_paragraphs->selection();
        switch (paragraph->deleteAtFocus(action, deleted)) {
        case VxParagraphSide::Before: {
            VxParagraph* previous = paragraph->prev();
            if (!previous || !previous->joinNext()) {
                showCaret(false, false);
                return;
            }
            selection = {previous, nullptr, nullptr};
            recordDeletion(getFocusIndex(), nullptr, true);
            recomputeLayout(false);
            redrawRect(getTextRect());
            break;
        }
        case VxParagraphSide::After:
            if (!paragraph->next() || !paragraph->joinNext()) {
                showCaret(false, false);
                return;
            }
            selection.first = selection.last = nullptr;
            recordDeletion(getFocusIndex(), nullptr, true);
            recomputeLayout(false);
            redrawRect(getTextRect());
            break;
        case VxParagraphSide::Within:
            recordDeletion(getFocusIndex(), listOf(std::move(deleted)), false);
            relayoutFocused(true, false, true);
            break;
        }
        disarmLink();
        m_found = {};
    }
    showCaret(true, true);
    setState(VxFieldState::ChangedSinceFocus, true);
    sendTextChanged();
}

void VxField::returnAction(VxFieldEditAction action)
{
    if (!focusedParagraph())
        return;
    const VxObjectPin pin(*this);
    // The caret may be off in its blink; where it stands decides all the same.
    if (getFlag(VxFieldFlags::AutoTab) && Vxcaret.field != this)
        showCaret(false, false);
    if (getFlag(VxFieldFlags::AutoTab) && Vxcaret.field == this) {
        const VxRectangle& upper = Vxcaret.rects[0];
        const int32_t bottom = upper.y + 2 * (upper.height + Vxcaret.rects[1].height);
        if (bottom > m_rect.y + getInnerHeight()) {
            moveFocusOnCard(false);
            return;
        }
    }
    {
        const VxScreenLock lock;
        hideCaret();
        if (!deleteSelectedText())
            focusedParagraph()->removeEmptyRuns();
        // A break leaves no step, and the indices of an older one would no longer hold.
        Vxundos.removeStepsOf(*this);
        disarmLink();
        m_found = {};
        VxParagraph& paragraph = *focusedParagraph();
        VxParagraph& next = paragraph.splitAtFocus();
        paragraph.clearSelection();
        next.setFocusIndex(0);
        m_paragraphs->selection() = {&next, nullptr, nullptr};
        recomputeLayout(false);
        redrawRect(getTextRect());
        showCaret(true, true);
        setState(VxFieldState::ChangedSinceFocus, true);
    }
    sendTextChanged();
    if (action == VxFieldEditAction::OpenLine)
        moveCaret(VxFieldEditAction::CharLeft);
}

void VxField::typeText(VxStringRef text)
{
    if (VxStringIsEmpty(text) || !focusedParagraph())
        return;
    const VxObjectPin pin(*this);
    if (Vxactivefield == this)
        clearSelection();
    VxOwnedString kept = VxRetained(text);
    const VxTextView view = VxStringGetView(text);
    if (view.length() < kTypedOneByOne) {
        std::u16string chosen;
        for (uint32_t index = 0; index < view.length();) {
            const uint32_t next = index + VxUnicodeCodepointWidth(view.codepointAt(index));
            VxOwnedString character;
            if (!VxStringCopySubstring(text, {index, next - index}, character.out()))
                break;
            if (sendMessageWithValues(VxNames::KeyDown, {character}) != VxExecStatus::Normal) {
                for (uint32_t unit = index; unit < next && unit < view.length(); ++unit)
                    chosen.push_back(view[unit]);
            }
            sendMessageWithValues(VxNames::KeyUp, {character});
            index = next;
        }
        kept = VxStringFromUTF16(chosen);
    }
    VxParagraph* paragraph = m_paragraphs ? focusedParagraph() : nullptr;
    if (!paragraph || VxStringIsEmpty(kept))
        return;

    const VxScreenLock lock;
    setState(VxFieldState::ChangedSinceFocus, true);
    Vxundos.removeStepsOf(*this);
    disarmLink();
    m_found = {};
    hideCaret();
    paragraph->setFocusIndex(paragraph->getSelectionRange().start);
    paragraph->clearSelection();
    VxParagraph& end = paragraph->insertText(kept);
    m_paragraphs->selection() = {&end, nullptr, nullptr};
    recomputeLayout(false);
    redrawRect(getTextRect());
    showCaret(true, true);
    sendTextChanged();
}

// Undo

void VxField::undo(VxUndoRecord& record)
{
    if (record.kind != VxUndoKind::Text) {
        VxControl::undo(record);
        return;
    }
    if (!record.text || !isOpen() || !m_paragraphs)
        return;
    const VxObjectPin pin(*this);
    const std::shared_ptr<VxFieldUndoStep> step = record.text;
    {
        const VxScreenLock lock;
        if (!getState(VxObjectState::KeyboardFocus))
            (void)requestFocus();
        if (!m_paragraphs)
            return;
        undoText(*step);
    }
    sendTextChanged();
}

void VxField::undoText(VxFieldUndoStep& step)
{
    hideCaret();
    clearSelection();
    for (VxParagraph& paragraph : *m_paragraphs)
        paragraph.clearSelection();
    disarmLink();
    m_found = {};
    const auto insert = [&](uint32_t at, const VxParagraphList& paragraphs) {
        VxParagraphList copy(paragraphs);
        const uint32_t length = copy.getLength();
        m_paragraphs->insertParagraphs(at, copy);
        return length;
    };

    const uint32_t total = m_paragraphs->getLength();
    step.start = std::min(step.start, total);
    switch (step.kind) {
    case Kind::Deletion:
        if (step.paragraphs) {
            step.length = insert(step.start, *step.paragraphs);
            step.kind = Kind::Restoration;
        }
        break;
    case Kind::Restoration: {
        const uint32_t length = step.paragraphs ? step.paragraphs->getLength() : 0;
        (void)m_paragraphs->replaceRange({step.start, step.start + length}, kVxEmptyString);
        step.kind = Kind::Deletion;
        step.length = 0;
        break;
    }
    case Kind::Move: {
        const VxIndexRange moved{step.start, std::min(step.start + step.length, total)};
        std::unique_ptr<VxParagraphList> text = m_paragraphs->copyRange(moved);
        (void)m_paragraphs->replaceRange(moved, kVxEmptyString);
        const uint32_t back = std::min(step.from, m_paragraphs->getLength());
        m_paragraphs->insertParagraphs(back, *text);
        step.from = step.start;
        step.start = back;
        break;
    }
    case Kind::Typing: {
        const VxIndexRange typed{step.start, std::min(step.start + step.length, total)};
        std::unique_ptr<VxParagraphList> removed = m_paragraphs->copyRange(typed);
        (void)m_paragraphs->replaceRange(typed, kVxEmptyString);
        step.length = step.paragraphs ? insert(step.start, *step.paragraphs) : 0;
        step.paragraphs = std::move(removed);
        break;
    }
    }

    recomputeLayout(false);
    m_paragraphs->selection() = {m_paragraphs->findIndex(step.start).paragraph, nullptr, nullptr};
    if (step.kind == Kind::Deletion)
        setSelection({step.start, step.start}, false, false);
    else
        setSelection({step.start, step.start + step.length}, false, false);
    setState(VxFieldState::ChangedSinceFocus, true);
    redrawRect(getTextRect());
    showCaret(true, true);
}
