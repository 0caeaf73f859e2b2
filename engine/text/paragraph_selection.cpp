// The part of the selection that lies in one paragraph, and how the mouse changes it.

#include "engine/text/paragraph.h"

// Keeps the selected range of one paragraph and changes it as the mouse moves. The range is held
// as two indices plus two flags that say the selection runs on past the paragraph's start or end;
// the anchor stays put while the focus follows the mouse. setFocusFromPoint is the way in for a
// gesture: it sends a point above, below or inside to its own handler, and the side returned tells
// the caller where to go on. An anchor of kVxNoTextIndex means that the gesture began in another
// paragraph.
void VxParagraph::setSelection(uint32_t start, uint32_t end, bool fromStart, bool toEnd)
{
    // Marked both before and after the change, since the old range and the new one may cover
    // different lines.
    markSelectionForRedraw();
    const auto clamped = [this](uint32_t index) {
        return index == kVxNoTextIndex ? index : std::min(index, getLength());
    };
    m_selectionStart = m_anchor = clamped(start);
    m_selectionEnd = clamped(end);
    // Without an end the focus stays where it was, so getSelectionRange still has a caret position
    // to return.
    if (end != kVxNoTextIndex)
        m_focus = m_selectionEnd;
    m_selectedFromStart = fromStart;
    m_selectedToEnd = toEnd;
    markSelectionForRedraw();
}

void VxParagraph::setSelectedEntirely(bool selected)
{
    if (m_selectedFromStart != selected || m_selectedToEnd != selected)
        markLinesForRedraw(0, getLength());
    m_selectedFromStart = m_selectedToEnd = selected;
    m_selectionStart = m_selectionEnd = kVxNoTextIndex;
}

void VxParagraph::swapAnchor()
{
    // Calling this twice restores the anchor: with 3 to 8 selected, it goes from 3 to 8 and back.
    m_anchor = m_anchor == m_selectionStart ? m_selectionEnd : m_selectionStart;
}

VxIndexRange VxParagraph::getSelectionRange() const
{
    if (isSelectedEntirely())
        return {0, getLength()};
    if (!hasSelection())
        return {m_focus, m_focus};
    // The text may be shorter than when the indices were set, so both are limited: 8 to 12 in a
    // paragraph of length 5 becomes {5, 5}.
    const uint32_t end = std::min(m_selectionEnd, getLength());
    return {std::min(m_selectionStart, end), end};
}

void VxParagraph::markSelectionForRedraw()
{
    if (isSelectedEntirely())
        markLinesForRedraw(0, getLength());
    else
        markLinesForRedraw(m_selectionStart, m_selectionEnd);
}

VxParagraphSide VxParagraph::setFocusFromPoint(VxTextPoint point, const VxSelectionGesture& gesture)
{
    const int32_t height = getHeight();
    markSelectionForRedraw();
    VxParagraphSide side = VxParagraphSide::Within;
    // The y is measured from the paragraph's top, and the height itself is already outside: with a
    // height of 20, 0 to 19 are within and 20 is below.
    if (point.y < 0) {
        side = focusAbove(gesture);
    } else if (point.y >= height) {
        side = focusBelow(gesture);
    } else {
        m_focus = getIndexAtPoint(point);
        if (gesture.extending)
            extendSelectionToFocus(gesture);
        else
            startSelectionAtFocus(gesture);
    }
    markSelectionForRedraw();
    return side;
}

VxParagraphSide VxParagraph::focusAbove(const VxSelectionGesture& gesture)
{
    const VxParagraphSide onwards = m_prev ? VxParagraphSide::Before : VxParagraphSide::Within;
    if (!gesture.extending) {
        if (gesture.clearsOld)
            clearSelection();
        if (!m_prev)
            m_focus = 0;
        return onwards;
    }
    // The selection came from above, and has now left this paragraph again.
    if (m_selectedFromStart) {
        if (m_prev)
            clearSelection();
        return onwards;
    }

    // With no anchor here the gesture began further down, so the whole paragraph is taken, from 0
    // to its length.
    if (m_anchor == kVxNoTextIndex) {
        m_selectedToEnd = true;
        m_anchor = getLength();
    } else if (m_anchor != getLength()) {
        m_selectedToEnd = false;
        // The anchor moves out to the far edge of its paragraph or word, so that the unit the
        // gesture began in stays selected.
        if (gesture.byParagraphs)
            m_anchor = getLength();
        else if (gesture.byWords && m_anchor <= m_focus && !isWhiteSpaceAt(m_anchor))
            m_anchor = followingWordBoundary(m_anchor);
    }
    m_selectedFromStart = true;
    // The focus may change only now, because the word test above compares the anchor with the old
    // focus.
    m_selectionStart = m_focus = 0;
    m_selectionEnd = m_anchor;
    return VxParagraphSide::Before;
}

VxParagraphSide VxParagraph::focusBelow(const VxSelectionGesture& gesture)
{
    const VxParagraphSide onwards = m_next ? VxParagraphSide::After : VxParagraphSide::Within;
    if (!gesture.extending) {
        if (gesture.clearsOld)
            clearSelection();
        if (!m_next) {
            m_focus = getLength();
            collapseSelection();
        }
        return onwards;
    }
    if (m_selectedToEnd) {
        if (m_next)
            clearSelection();
        return onwards;
    }

    // The mirror image of focusAbove: a gesture that began further up anchors at 0 and takes
    // everything to the end.
    if (m_anchor == kVxNoTextIndex) {
        m_selectedFromStart = true;
        m_anchor = 0;
    } else if (m_anchor != 0) {
        m_selectedFromStart = false;
        if (gesture.byParagraphs)
            m_anchor = 0;
        else if (gesture.byWords && m_focus < m_anchor)
            m_anchor = precedingWordBoundary(m_anchor);
    }
    m_selectedToEnd = true;
    m_selectionEnd = m_focus = getLength();
    m_selectionStart = m_anchor;
    return VxParagraphSide::After;
}

void VxParagraph::startSelectionAtFocus(const VxSelectionGesture& gesture)
{
    m_selectedFromStart = m_selectedToEnd = false;
    collapseSelection();
    if (gesture.byParagraphs) {
        m_selectionStart = m_anchor = 0;
        m_selectionEnd = getLength();
    } else if (gesture.byWords) {
        // On white space, or at the end, it is the word before that is meant.
        const bool onWord = m_focus < getLength() && !isWhiteSpaceAt(m_focus);
        // Looking back starts one character after the chosen one, so that character is itself part
        // of what is searched. In "ab cd" with the focus on the space at 2, inside is 1, the
        // search starts at 2 and the word found is "ab".
        const uint32_t inside = onWord ? m_focus : previousCharacterIndex(m_focus);
        m_selectionStart = m_anchor = precedingWordBoundary(nextCharacterIndex(inside));
        m_selectionEnd = m_focus = followingWordBoundary(m_focus);
    }
}

void VxParagraph::extendSelectionToFocus(const VxSelectionGesture& gesture)
{
    // The side reached last tells where the anchor lies. Before means the gesture came up from
    // below, so with a length of 20 and the focus at 12, the selection is 12 to 20 and runs on
    // past the end.
    if (m_anchor == kVxNoTextIndex) {
        m_selectedToEnd = gesture.previous == VxParagraphSide::Before;
        m_selectedFromStart = gesture.previous == VxParagraphSide::After;
        m_anchor = m_selectedToEnd ? getLength() : m_selectedFromStart ? 0 : m_focus;
        m_selectionStart = m_selectionEnd = m_anchor;
    } else {
        // The end that follows the mouse is inside this paragraph now. Only the anchored end can reach beyond it.
        m_selectedFromStart = m_selectedFromStart && m_anchor == 0 && gesture.previous != VxParagraphSide::After;
        m_selectedToEnd = m_selectedToEnd && m_anchor == getLength() && gesture.previous != VxParagraphSide::Before;
    }

    if (gesture.byParagraphs) {
        m_selectionStart = 0;
        m_selectionEnd = getLength();
        return;
    }
    // Going back past the anchor would drop what was selected after it. With 5 to 9 selected,
    // anchor 5 and focus 2, the anchor moves to 9 and the result is 2 to 9, not 2 to 5. This has
    // to read m_selectionEnd before it is overwritten below.
    if (gesture.onlyGrows && m_focus < m_anchor && m_selectionEnd != kVxNoTextIndex)
        m_anchor = std::max(m_anchor, m_selectionEnd);
    if (gesture.byWords)
        snapToWords();
    m_selectionStart = std::min(m_focus, m_anchor);
    m_selectionEnd = std::max(m_focus, m_anchor);
}

// The word in which the gesture began stays selected, whichever way the mouse goes from there.
void VxParagraph::snapToWords()
{
    if (m_focus < m_anchor) {
        // The last selection ran forwards from the anchor, so the anchor changes to the other end
        // of its word. In "hello world" with 6 to 11 selected and anchor 6, a focus of 2 gives
        // anchor 11 and focus 0.
        if (m_selectionEnd != kVxNoTextIndex && m_selectionEnd > m_anchor)
            m_anchor = std::min(m_selectionEnd, followingWordBoundary(m_anchor));
        m_focus = precedingWordBoundary(nextCharacterIndex(m_focus));
    } else if (m_focus > m_anchor) {
        if (!isWhiteSpaceAt(m_focus))
            m_focus = followingWordBoundary(m_focus);
        // The reverse turn: an anchor that is not the start was left at the end of its word, and
        // goes back to that word's beginning.
        if (m_anchor != m_selectionStart)
            m_anchor = precedingWordBoundary(m_anchor);
    }
}
