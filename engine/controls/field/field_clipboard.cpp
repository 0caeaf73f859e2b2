// Copying, cutting and pasting a field's text, and dragging text out of a field and into one.

#include "engine/controls/field/field.h"
#include "engine/controls/field/field_undo.h"
#include "engine/controls/field/styled_text.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"
#include "foundation/string.h"
#include "platform/clipboard/clipboard.h"

namespace {

using Kind = VxFieldUndoStep::Kind;

bool pickle(VxField& field, std::unique_ptr<VxParagraphList> paragraphs, VxOwnedData& data)
{
    VxStyledText text;
    text.setOwner(&field);
    text.setParagraphs(std::move(paragraphs));
    return VxPickleObject(text, 0, data);
}

// Under one lock, so that the clipboard goes out once, with the text, and is never offered empty in between.
bool replaceClipboard(VxDataRef pickle)
{
    VxClipboard& clipboard = Vxclipboard();
    (void)clipboard.lock();
    clipboard.clear();
    const bool isAdded = clipboard.addStyledText(pickle);
    return clipboard.unlock() && isAdded;
}

} // namespace

bool VxField::copySelection()
{
    const std::optional<VxIndexRange> range = m_paragraphs ? findSelection() : std::nullopt;
    if (!range || range->isEmpty())
        return false;
    VxOwnedData data;
    if (!pickle(*this, m_paragraphs->copyRange(*range), data))
        return false;
    return replaceClipboard(data);
}

// The text of a locked field is only copied.
void VxField::cutSelection()
{
    if (!copySelection() || getFlag(VxFieldFlags::LockText))
        return;
    {
        const VxScreenLock lock;
        hideCaret();
        (void)deleteSelectedText();
        recomputeLayout(false);
        redrawRect(getTextRect());
        showCaret(true, true);
        setState(VxFieldState::ChangedSinceFocus, true);
    }
    sendTextChanged();
}

bool VxField::copyRange(uint32_t cardId, VxIndexRange range)
{
    const VxCard* card = getStack() ? getStack()->getCard() : nullptr;
    if (!card || (cardId != 0 && cardId != card->getId()))
        return false;
    VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    range.end = std::min(range.end, paragraphs.getLength());
    if (range.isEmpty())
        return false;
    VxOwnedData data;
    if (!pickle(*this, paragraphs.copyRange(range), data))
        return false;
    return replaceClipboard(data);
}

bool VxField::cutRange(uint32_t cardId, VxIndexRange range)
{
    if (!copyRange(cardId, range))
        return false;
    const VxObjectPin pin(*this);
    range.end = std::min(range.end, getParagraphsForCard(cardId).getLength());
    replaceTextRange(cardId, range, kVxEmptyString);
    sendTextChanged();
    return true;
}

bool VxField::acceptsDroppedText()
{
    const VxStack* stack = getStack();
    return isOpen() && m_paragraphs && !getFlag(VxFieldFlags::LockText) && stack && !stack->getCantModify();
}

bool VxField::pasteClipboard()
{
    if (!acceptsDroppedText())
        return false;
    VxClipboard& clipboard = Vxclipboard();
    if (!clipboard.lock() || !clipboard.hasTextOrConvertible()) {
        (void)clipboard.unlock();
        return false;
    }
    std::unique_ptr<VxParagraphList> paragraphs = clipboard.copyAsParagraphs(*this);
    (void)clipboard.unlock();
    return paragraphs && pasteParagraphs(std::move(paragraphs));
}

bool VxField::pasteParagraphs(std::unique_ptr<VxParagraphList> paragraphs)
{
    if (!paragraphs || !acceptsDroppedText() || !focusedParagraph())
        return false;
    const VxObjectPin pin(*this);
    {
        const VxScreenLock lock;
        hideCaret();
        Vxundos.clear();
        (void)deleteSelectedText();
        if (!m_paragraphs || !focusedParagraph())
            return false;
        disarmLink();
        m_found = {};
        const uint32_t start = getFocusIndex();
        const uint32_t length = paragraphs->getLength();
        const VxTextPosition end = m_paragraphs->insertParagraphs(start, *paragraphs);
        m_paragraphs->selection() = {end.paragraph, nullptr, nullptr};
        if (end.paragraph)
            end.paragraph->setFocusIndex(end.index);
        recordTyping(start, length);
        recomputeLayout(false);
        redrawRect(getTextRect());
        showCaret(true, true);
        setState(VxFieldState::ChangedSinceFocus, true);
    }
    sendTextChanged();
    return true;
}

uint32_t VxField::getDropIndex()
{
    VxParagraphList* paragraphs = m_paragraphs.get();
    if (!paragraphs || !isOpen())
        return 0;
    VxParagraph* under = paragraphs->findAtY(std::max(Vxmousey - getTextOriginY() - m_margins.top + m_vScroll, 0));
    if (!under)
        return paragraphs->getLength();
    const uint32_t index = under->getIndexAtPoint({Vxmousex - getTextOriginX(), Vxmousey - paragraphWindowY(*under)});
    return paragraphs->startOf(*under) + index;
}

void VxField::moveText(VxIndexRange range, uint32_t index)
{
    if (!m_paragraphs || range.isEmpty() || (index > range.start && index < range.end))
        return;
    const VxObjectPin pin(*this);
    const VxScreenLock lock;
    hideCaret();
    clearSelection();
    std::unique_ptr<VxParagraphList> moved = m_paragraphs->copyRange(range);
    (void)m_paragraphs->replaceRange(range, kVxEmptyString);
    if (index >= range.end)
        index -= range.length();
    m_paragraphs->insertParagraphs(index, *moved);
    disarmLink();
    m_found = {};
    Vxundos.clear();
    auto step = std::make_shared<VxFieldUndoStep>();
    step->kind = Kind::Move;
    step->start = index;
    step->length = range.length();
    step->from = range.start;
    Vxundos.push(*this, {.kind = VxUndoKind::Text, .text = std::move(step)});
    recomputeLayout(false);
    setSelection({index, index + range.length()}, true, false);
    redrawRect(getTextRect());
    setState(VxFieldState::ChangedSinceFocus, true);
}

bool VxField::deleteRangeForMove(VxIndexRange range)
{
    if (!m_paragraphs)
        return false;
    range.end = std::min(range.end, m_paragraphs->getLength());
    std::unique_ptr<VxParagraphList> deleted = m_paragraphs->copyRange(range);
    if (range.isEmpty() || !deleted || deleted->getLength() == 0)
        return false;
    const VxObjectPin pin(*this);
    const VxScreenLock lock;
    hideCaret();
    clearSelection();
    recordDeletion(range.start, std::move(deleted), false);
    (void)m_paragraphs->replaceRange(range, kVxEmptyString);
    disarmLink();
    m_found = {};
    recomputeLayout(false);
    redrawRect(getTextRect());
    setState(VxFieldState::ChangedSinceFocus, true);
    return true;
}

VxOwnedString VxField::describeDropPosition(uint32_t index)
{
    const VxIndexRange characters = mapIndicesToCharRange(0, {index, index});
    return VxStringFormatted("char %u to %u of %s %u", characters.start + 1, characters.start, getFieldWord(),
                             getFieldNumber());
}

// A press in the selection of an unlocked field may drag the selected text, unless "dragStart" puts something else on
// the drag board. A locked field, such as a list, only asks "dragStart"; elsewhere in an unlocked field the press
// selects, and the field is only the source.
void VxField::startDrag()
{
    if (getState(VxControlState::HorizontalScrollbarHeld | VxControlState::VerticalScrollbarHeld))
        return;
    const VxObjectPin pin(*this);
    const bool inSelection = getState(VxFieldState::PressedInSelection);
    if (!inSelection && !getFlag(VxFieldFlags::LockText)) {
        Vxdragsource = this;
        return;
    }
    const VxExecStatus status = sendMessage(VxNames::DragStart);
    Vxdragsource = this;
    if (status == VxExecStatus::Normal || !inSelection || !m_paragraphs)
        return;
    const std::optional<VxIndexRange> range = findSelection();
    VxOwnedData data;
    if (!range || range->isEmpty() || !pickle(*this, m_paragraphs->copyRange(*range), data) ||
        !Vxdragboard().addStyledText(data)) {
        Vxallowabledragactions = static_cast<uint32_t>(VxDragAction::None);
        return;
    }
    m_draggedRange = range;
    setState(VxFieldState::PressedInSelection, false);
    Vxallowabledragactions = static_cast<uint32_t>(VxDragAction::Move) | static_cast<uint32_t>(VxDragAction::Copy);
}

void VxField::endTextDrag()
{
    m_draggedRange.reset();
    setState(VxFieldState::DropTarget, false);
    if (VxStack* stack = getStack())
        stack->resetCursor(false);
}
