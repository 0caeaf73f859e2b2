// The caret of the field that has the keyboard focus, and redrawing after an edit.

#include "engine/controls/field/field.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"
#include "engine/text/paragraph_list.h"
#include "foundation/numeric.h"

namespace {

// A selection hides the caret under the Macintosh look; the others show both.
bool hidesCaretWithSelection()
{
    return Vxlook == VxLook::Macintosh;
}

} // namespace

// Null when no text is shown or the shown text has no focus. Code that scrolls must ask again
// afterwards, since a pointer got earlier may no longer be the focus.
VxParagraph* VxField::focusedParagraph() const
{
    return m_paragraphs ? m_paragraphs->selection().focused : nullptr;
}

// A paragraph that starts at 10 with its focus at 3 gives 13. Without a focus the result is 0,
// which is also the index of the top of the text.
uint32_t VxField::getFocusIndex() const
{
    const VxParagraph* paragraph = focusedParagraph();
    return paragraph ? m_paragraphs->startOf(*paragraph) + paragraph->getFocusIndex() : 0;
}

// The result stays in 32 bits, as a paragraph far down lies outside window coordinates. Clip
// before storing it in a VxRectangle.
int32_t VxField::paragraphWindowY(const VxParagraph& paragraph) const
{
    return getTextOriginY() + getParagraphTop(paragraph);
}

// A list puts one caret, as wide as its text area, in slot 0. Other fields place both halves of a
// split caret, slot 0 last, so that its x is the one that rememberX keeps.
void VxField::showCaret(bool scroll, bool rememberX)
{
    VxParagraph* paragraph = focusedParagraph();
    if (!isOpen() || !paragraph)
        return;
    if (isList()) {
        placeCaret(scroll, rememberX, paragraph->getCaretRect(paragraph->getFocusIndex(), true), 0);
        return;
    }
    uint32_t index = paragraph->getFocusIndex();
    // With composed text from 20 and the caret 2 into it, the caret is drawn at 22 while the focus
    // index stays as it is. If 22 falls in another paragraph, the focus index is used.
    if (m_composing && m_compositionLength != 0) {
        const VxTextPosition caret = m_paragraphs->findIndex(m_compositionStart + m_compositionCaret);
        if (caret.paragraph == paragraph)
            index = caret.index;
    }
    placeCaret(scroll, rememberX, paragraph->getSplitCaretRect(index, false, false), 1);
    // Placing the first half may scroll and so run a handler that moves the focus. The old pointer
    // is only compared here, and used again only if it is still the focus.
    if (focusedParagraph() == paragraph)
        placeCaret(scroll, rememberX, paragraph->getSplitCaretRect(index, false, true), 0);
}

// Takes a rectangle in the paragraph's coordinates, and stores it in window coordinates for
// drawCaret to paint at the next redraw.
void VxField::placeCaret(bool scroll, bool rememberX, VxTextRect rect, size_t slot)
{
    const VxParagraph* paragraph = focusedParagraph();
    if (!paragraph)
        return;
    const int32_t grow = isList() && Vxlook != VxLook::Windows95 ? 2 : 1;
    rect.y -= grow;
    rect.height += 2 * grow;
    // Taken before the scroll offset is added and before the returns below, so scrolling does not
    // shift it and it is kept even when no caret is shown.
    if (rememberX)
        Vxcaret.goalX = rect.x;

    VxTextRect window = rect.offsetBy(getTextOriginX(), paragraphWindowY(*paragraph));
    if (scroll) {
        // Far down a long text the caret lies beyond what window coordinates hold, so the distance to scroll is
        // worked out before it is narrowed to them.
        VxTextRect caret = window;
        scrollIntoView(caret);
        // A handler of "scrollbarDrag" may have changed the text.
        paragraph = focusedParagraph();
        if (!paragraph)
            return;
        // Worked out afresh from the paragraph's coordinates, because a handler may have changed
        // the paragraph or its top as well as the scroll offset.
        window = rect.offsetBy(getTextOriginX(), paragraphWindowY(*paragraph));
    }

    const bool focused = getState(VxObjectState::KeyboardFocus);
    const bool dropTarget = getState(VxFieldState::DropTarget);
    // A field that something is dragged over shows its caret without the focus, and also beside a
    // selection. The scrolling above has been done in either case.
    if (!focused && !dropTarget)
        return;
    if (getFlag(VxFieldFlags::LockText) && !isList())
        return;
    if (!dropTarget && !isList() && paragraph->hasSelection() && hidesCaretWithSelection())
        return;

    const VxRectangle area = getTextRect();
    VxRectangle shown = VxUtilRectIntersect(window.clipped(), area);
    if (shown.isEmpty() || !isOpen()) {
        Vxcaret.visible = false;
        return;
    }
    if (isList()) {
        const int32_t inset = Vxlook == VxLook::Windows95 ? 2 : 1;
        shown.x = VxSaturate<int16_t>(area.x + inset);
        shown.width = VxSaturate<uint16_t>(std::max(area.width - 2 * inset, 0));
    }
    // The fields share one caret. Both slots are emptied when it changes hands, or this field
    // would paint a rectangle left by the other.
    if (Vxcaret.field != this) {
        Vxcaret.rects[0] = Vxcaret.rects[1] = {};
        Vxcaret.field = this;
    }
    Vxcaret.rects[slot] = shown;
    Vxcaret.visible = true;
    layerRedrawRect(shown);
}

// Scrolls the text so that the caret, in window coordinates, comes into the text area, and moves it along.
void VxField::scrollIntoView(VxTextRect& caret)
{
    const VxRectangle area = getTextRect();
    const int32_t room = area.bottom() - caret.y - caret.height;
    int32_t vertical = 0;
    // With the area from 50 to 150, a caret 16 high at 40 scrolls by -11 and lands at 51, just
    // inside. At 145 it ends at 161 and scrolls by 11, so that it ends at 150.
    if (caret.y <= area.y && room > 0)
        vertical = caret.y - area.y - 1;
    else if (room < 0)
        vertical = -room;
    if (vertical != 0) {
        const int32_t before = m_vScroll;
        scrollVertically(vertical, true);
        // Scrolling is clamped to the text, so the caret moves by what the offset really changed
        // and not by what was asked.
        caret.y -= m_vScroll - before;
        updateScrollbars(true);
    }
    if (isList())
        return;

    const int32_t left = area.x + m_margins.left - 2;
    const int32_t right = area.right();
    const int32_t textEnd =
        m_margins.left + m_rect.x + appearance().borderWidth + getTextWidth() + m_margins.right - m_hScroll - 4;
    int32_t horizontal = 0;
    // Bringing the caret into view comes first. Otherwise a gap after the text is closed by
    // scrolling back, but not past the start: a gap of 20 gives -20 at an offset of 50, and -5 at
    // an offset of 5.
    if (caret.x < left)
        horizontal = caret.x - left;
    else if (caret.x + caret.width > right)
        horizontal = caret.x + caret.width - right;
    else if (textEnd < right)
        horizontal = std::max(textEnd - right, -m_hScroll);
    if (horizontal != 0) {
        const int32_t before = m_hScroll;
        scrollHorizontally(horizontal, true);
        caret.x -= m_hScroll - before;
        updateScrollbars(true);
    }
}

void VxField::hideCaret()
{
    // A list goes on even when its caret is marked as not visible, so that its stored frame is
    // cleared and redrawn too.
    if (!isOpen() || Vxcaret.field != this || (!Vxcaret.visible && !isList()))
        return;
    Vxcaret.visible = false;
    Vxcaret.field.reset();
    // Each slot is emptied before its redraw is asked for, so the redraw finds no caret there to
    // paint.
    for (VxRectangle& rect : Vxcaret.rects)
        layerRedrawRect(std::exchange(rect, {}));
}

void VxField::drawCaret(VxDrawingContext& context)
{
    if (!isList()) {
        // Over an opaque background the caret inverts what it covers, so that it shows on any colour.
        const bool inverts = context.changeOpaque(true);
        (void)context.changeOpaque(inverts);
        if (inverts) {
            context.setInk(VxInkMode::SrcXor);
            context.begin(true);
        }
        // White under exclusive-or flips every bit of a colour, so black turns white and white
        // turns black.
        context.setForeground(inverts ? kVxWhite : kVxBlack);
        context.setFillStyle({});
        // Only the position and height of a slot count here: the bar is one pixel wide, and an
        // empty slot has no height.
        for (const VxRectangle& rect : Vxcaret.rects) {
            if (rect.height > 0)
                context.fillRect(VxUtilMakeRect(rect.x, rect.y, 1, rect.height));
        }
        if (inverts) {
            context.end();
            context.setInk(VxInkMode::SrcCopy);
        }
        setForeground(context, VxColorSlot::Foreground);
        return;
    }
    const VxParagraph* paragraph = focusedParagraph();
    if (!paragraph || paragraph->isEmpty() || Vxlook == VxLook::Macintosh || getState(VxFieldState::MenuList))
        return;
    // Under Windows 95 the focused line has a dotted frame that inverts what it crosses.
    const bool dotted = Vxlook == VxLook::Windows95;
    if (dotted) {
        static constexpr uint8_t kDots[] = {1, 1};
        context.setForeground(kVxWhite);
        context.setBackground(kVxBlack);
        context.setFillStyle({});
        context.setLineAttributes({0, VxLineStyle::Dashed});
        context.setDashes(0, kDots);
        context.setInk(VxInkMode::SrcXor);
    } else {
        setForeground(context, VxColorSlot::Foreground);
    }
    for (const VxRectangle& rect : Vxcaret.rects) {
        if (!rect.isEmpty())
            context.drawRect(rect, true);
    }
    // The ink mode has to go back to copying, or whatever is drawn next would invert as well.
    if (dotted) {
        context.setInk(VxInkMode::SrcCopy);
        context.setLineAttributes({});
        setForeground(context, VxColorSlot::Foreground);
    }
}

void VxField::relayoutFocused(bool relayout, bool force, bool redraw)
{
    VxParagraph* paragraph = focusedParagraph();
    if (!paragraph)
        return;
    if (relayout) {
        // The list sums heights and widths again by itself; only whether they changed matters here.
        const int32_t height = paragraph->getHeight();
        const int32_t widest = getTextWidth();
        if (force)
            paragraph->invalidateLayout();
        const int32_t width = paragraph->getWidth();
        force = force || paragraph->getHeight() != height || (width > widest && width > getInnerWidth());
    }
    VxRectangle rect = m_rect;
    // A forced change may move everything below the paragraph, so the whole field is redrawn.
    // Otherwise only the strip of dirty lines is, across the full text area.
    if (force) {
        updateScrollbars(false);
    } else {
        const VxTextRect dirty = paragraph->getDirtyRect();
        const VxRectangle area = getTextRect();
        rect =
            VxTextRect{area.x, paragraphWindowY(*paragraph) + dirty.y, area.width, std::max(dirty.height, 0)}.clipped();
    }
    // Cleared even when redraw is false, so a caller that passes false must see to the redraw
    // itself.
    paragraph->clearDirty();
    if (redraw && rect.height > 0)
        redrawRect(rect);
}

void VxField::redrawRect(const VxRectangle& rect)
{
    if (!isOpen())
        return;
    // A field owned by a button redraws its whole layer. Others clip to their own rectangle, so an
    // edit does not redraw their surroundings.
    if (getOwner() && getOwner()->getType() == VxObjectType::Button)
        layerRedrawAll();
    else
        layerRedrawRect(VxUtilRectIntersect(rect, m_rect));
}
