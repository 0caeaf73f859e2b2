// The field as the input method sees it: ranges of its text, and the text being composed.

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/current_controls.h"
#include "engine/text/paragraph_list.h"

VxRange VxField::getSelectionRange() const
{
    const std::optional<VxIndexRange> range = const_cast<VxField*>(this)->findSelection(false, true);
    return range ? VxRange{range->start, range->length()} : VxRange{getFocusIndex(), 0};
}

void VxField::setSelectionRange(VxRange range, bool takeFocus)
{
    const uint32_t length = m_paragraphs ? m_paragraphs->getLength() : 0;
    const VxRange clamped = range.clampedTo(length);
    (void)setSelection({clamped.offset, clamped.end()}, takeFocus, true);
}

VxOwnedString VxField::copyTextRange(VxRange range)
{
    if (!m_paragraphs)
        return VxRetained(kVxEmptyString);
    const VxRange clamped = range.clampedTo(m_paragraphs->getLength());
    return m_paragraphs->getText({clamped.offset, clamped.end()});
}

VxRectangle VxField::getTextRangeRect(VxRange range)
{
    return getRangeRect({range.offset, range.end()});
}

std::optional<uint32_t> VxField::locateTextAtPoint(VxPoint point)
{
    const std::optional<VxIndexRange> found = locateTextAtPoint(point, false, false, false);
    return found ? std::optional(found->start) : std::nullopt;
}

std::optional<VxRange> VxField::getCompositionRange() const
{
    return m_composing ? std::optional(VxRange{m_compositionStart, m_compositionLength}) : std::nullopt;
}

void VxField::startComposition()
{
    if (m_composing)
        return;
    m_composing = true;
    m_compositionLength = 0;
}

void VxField::setCompositionCaretOffset(uint32_t offset)
{
    m_compositionCaret = std::min(offset, m_compositionLength);
    if (Vxcaret.field == this) {
        hideCaret();
        showCaret(false, false);
    }
}

void VxField::endComposition(bool deleteText, bool resetInputMethod)
{
    if (!m_composing)
        return;
    const VxObjectPin pin(*this);
    if (resetInputMethod) {
        // The input method may commit its text at once, and so end the composition itself.
        Vxscreen->resetTextInput(getStackWindow());
        if (!m_composing)
            return;
    }
    if (deleteText && m_paragraphs) {
        hideCaret();
        if (m_compositionLength != 0) {
            const VxTextPosition end = m_paragraphs->replaceRange(
                {m_compositionStart, m_compositionStart + m_compositionLength}, kVxEmptyString);
            m_paragraphs->selection() = {end.paragraph, nullptr, nullptr};
            if (end.paragraph)
                end.paragraph->setFocusIndex(end.index);
            setState(VxFieldState::ChangedSinceFocus, true);
        }
        relayoutFocused(true, false, true);
        showCaret(true, true);
    }
    m_compositionLength = m_compositionCaret = 0;
    m_composing = false;
    redrawRect(getTextRect());
}

// The composed text replaces what was composed before. It records no undo step and sends no "textChanged".
void VxField::replaceComposedText(VxStringRef text)
{
    if (!m_paragraphs || !focusedParagraph())
        return;
    const VxScreenLock lock;
    hideCaret();
    (void)deleteSelectedText();
    if (m_compositionLength != 0) {
        (void)m_paragraphs->replaceRange({m_compositionStart, m_compositionStart + m_compositionLength},
                                         kVxEmptyString);
        setState(VxFieldState::ChangedSinceFocus, true);
    }
    const uint32_t start =
        std::min(m_compositionLength != 0 ? m_compositionStart : getFocusIndex(), m_paragraphs->getLength());
    const VxTextPosition end = m_paragraphs->replaceRange({start, start}, text);
    m_paragraphs->selection() = {end.paragraph, nullptr, nullptr};
    if (end.paragraph)
        end.paragraph->setFocusIndex(end.index);
    m_compositionStart = start;
    m_compositionLength = getFocusIndex() - start;
    m_compositionCaret = m_compositionLength;
    recomputeLayout(false);
    redrawRect(getTextRect());
    showCaret(true, true);
}
