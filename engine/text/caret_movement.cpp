// Moving the caret inside a paragraph, in the order of the text or in the order in which it is shown.

#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph.h"
#include "engine/text/text_client.h"

using enum VxFieldEditAction;

// Nothing is returned when the move is finished here, or when the action is not one handled below.
// An action is returned when the caret already stood at the edge it was heading for.
std::optional<VxFieldEditAction> VxParagraph::moveFocus(VxFieldEditAction action, bool forceLogical)
{
    const bool sideways = action == CharLeft || action == WordLeft || action == CharRight || action == WordRight;
    const VxTextClient* field = getOwner();
    if (sideways && !forceLogical && field && field->getCursorMovement() != VxCursorMovement::Logical)
        return moveFocusVisually(action);
    return moveFocusLogically(action);
}

std::optional<VxFieldEditAction> VxParagraph::moveFocusLogically(VxFieldEditAction action)
{
    switch (action) {
    case CharLeft:
    case CharBack:
    case WordLeft:
    case WordBack:
        m_affinity = VxCaretAffinity::Leading;
        // A word move also comes back as a move by one character, so at the edge only the
        // direction is kept.
        if (m_focus == 0)
            return CharBack;
        m_focus =
            action == WordLeft || action == WordBack ? previousWordStart(m_focus) : previousCharacterIndex(m_focus);
        return std::nullopt;
    case CharRight:
    case CharForward:
    case WordRight:
    case WordForward:
        m_affinity = VxCaretAffinity::Trailing;
        if (m_focus == getLength())
            return CharForward;
        m_focus = action == WordRight || action == WordForward ? nextWordEnd(m_focus) : nextCharacterIndex(m_focus);
        return std::nullopt;
    // The caret goes to the edge in either case, but the action is returned only if it was there
    // already. With a length of 5, a caret at 3 moves to 5 and nothing is returned; a second
    // ParagraphForward returns itself.
    case ParagraphBack: return std::exchange(m_focus, 0) == 0 ? std::optional(action) : std::nullopt;
    case ParagraphForward:
        return std::exchange(m_focus, getLength()) == getLength() ? std::optional(action) : std::nullopt;
    case ParagraphStart: m_focus = 0; return std::nullopt;
    case ParagraphEnd: m_focus = getLength(); return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<VxFieldEditAction> VxParagraph::moveFocusVisually(VxFieldEditAction action)
{
    const bool leftwards = action == CharLeft || action == WordLeft;
    const bool byWords = action == WordLeft || action == WordRight;
    const VxParagraphLayout& lines = layout();
    const VxTextPiece& piece = lines.findPiece(m_focus, m_affinity);
    // Left is backwards in a left-to-right piece, but forwards in a right-to-left one.
    const bool backwards = leftwards != piece.isRightToLeft();

    const bool atEdge = m_focus == (backwards ? piece.range.start : piece.range.end);
    // Word moves skip this step and follow the text order, as do moves with no neighbour on that
    // side.
    if (const VxTextPiece* beside = atEdge && !byWords ? lines.findVisualNeighbour(piece, leftwards) : nullptr) {
        // Going left enters a left-to-right piece at its end and a right-to-left piece at its
        // start. The caret also passes one character: entering a piece of 5 to 9 at its end puts
        // it at 8, if each character takes one index.
        const bool entersAtEnd = leftwards != beside->isRightToLeft();
        m_focus = entersAtEnd ? previousCharacterIndex(beside->range.end) : nextCharacterIndex(beside->range.start);
        // Of a piece with one character this is the far edge, where the caret must still count as inside it.
        m_affinity = entersAtEnd ? VxCaretAffinity::Leading : VxCaretAffinity::Trailing;
        return std::nullopt;
    }
    if (byWords)
        return moveFocusLogically(backwards ? WordBack : WordForward);
    return moveFocusLogically(backwards ? CharBack : CharForward);
}
