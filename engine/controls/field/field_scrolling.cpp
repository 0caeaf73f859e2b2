// Scrolling the text of a field, by script, by its scrollbars, by keys and by the wheel.

#include "engine/controls/field/field.h"
#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/objects/current_controls.h"
#include "engine/text/paragraph.h"
#include "foundation/numeric.h"

#include <cmath>

namespace {

// Both are one-pixel allowances of the frame, kept so that the last line is not cut.
constexpr int32_t kHorizontalSlack = 4;
constexpr int32_t kVerticalSlack = 12;
// A wheel step moves this share of the text area, in percent.
constexpr int32_t kWheelPercent = 15;

int32_t heightOrZero(int32_t height)
{
    // A height that is not positive, or that reaches UINT16_MAX, counts as none.
    return height > 0 && height < UINT16_MAX ? height : 0;
}

} // namespace

bool VxField::scrollHorizontally(int32_t delta, bool redraw)
{
    return scrollAxis(VxScrollAxis::Horizontal, delta, redraw);
}

bool VxField::scrollVertically(int32_t delta, bool redraw)
{
    return scrollAxis(VxScrollAxis::Vertical, delta, redraw);
}

// Both axes scroll through here, and the offset is kept between 0 and the limit. A delta of 0 is
// useful too: it pulls back an offset that has become too large since the text or the field
// changed size. The result is true in every case.
bool VxField::scrollAxis(VxScrollAxis axis, int32_t delta, bool redraw)
{
    const bool isHorizontal = axis == VxScrollAxis::Horizontal;
    int32_t& offset = isHorizontal ? m_hScroll : m_vScroll;

    VxRectangle area = getTextRect();
    const int32_t border = appearance().borderWidth;
    int32_t visibleWidth = area.width;
    int32_t visibleHeight = area.height;
    // The visible size decides how far the text can go. Without a border it is one pixel smaller,
    // so the limit grows by one. With a border of 2 or more that is not shown it is larger, by 4
    // where the other axis has a scrollbar and by 6 where it has none, and the limit shrinks.
    if (border == 0) {
        --visibleWidth;
        --visibleHeight;
    } else if (border >= 2 && !getFlag(VxObjectFlags::ShowBorder)) {
        visibleWidth += 2 + (m_scrollbars.vertical ? 2 : 4);
        visibleHeight += 2 + (m_scrollbars.horizontal ? 2 : 4);
    }
    // With side margins of 8 each, a text width of 300 and 200 visible, the limit is 8 + 8 + 300 -
    // 4 - 200 = 112. Sums are made in 64 bits so that a large delta cannot overflow before it is
    // clamped.
    const int64_t limit =
        isHorizontal ? int64_t{m_margins.left} + m_margins.right + getTextWidth() - kHorizontalSlack - visibleWidth
                     : int64_t{m_margins.top} + m_margins.bottom + getTextHeight() - kVerticalSlack - visibleHeight;
    const int64_t wanted = std::clamp<int64_t>(int64_t{offset} + delta, 0, std::max<int64_t>(limit, 0));
    if (wanted == offset)
        return true;
    // The offset is a reference to the member, so a closed field is scrolled too; drawing, caret
    // and message are left to open ones.
    offset = static_cast<int32_t>(wanted);
    if (!isOpen())
        return true;

    // The caret is hidden and shown again so that it moves with the text.
    if (Vxcaret.field == this) {
        hideCaret();
        showCaret(false, false);
    }
    if (redraw)
        redrawRect(area);
    if (isOpenInOpenStack())
        sendMessageWithNumbers(VxNames::ScrollbarDrag, {offset});
    return true;
}

void VxField::updateScrollbars(bool thumbOnly)
{
    // Without bars nothing here needs the text's size, and working it out would lay out text that nobody shows.
    if (!m_scrollbars.horizontal && !m_scrollbars.vertical)
        return;
    const auto update = [&](VxScrollAxis axis, int32_t range, int32_t visible, bool fitsWhenEqual) {
        VxScrollbar* bar = VxScrollbar::from(m_scrollbars.along(axis).get());
        if (!bar)
            return;
        // The offset is brought into range before it is read for the bar.
        scrollAxis(axis, 0, false);
        const int32_t offset = axis == VxScrollAxis::Horizontal ? m_hScroll : m_vScroll;
        const bool fits = fitsWhenEqual ? visible >= range : visible > range;
        // Without a border the text may scroll a little further than the scrollbar is long: the range then grows,
        // so that its arrow at the end does not pull the text back.
        const bool beyond = !fits && offset > range - visible;
        // Moving the thumb is enough while the range stays the same. With no border, 100 visible
        // and a range of 300, the text can scroll to 201, one more than 300 - 100. The bar then
        // needs new parameters, with the range raised to 201 + 100 = 301, and a redraw.
        if (thumbOnly && !beyond)
            bar->moveThumbTo(fits ? 0 : offset);
        else if (fits)
            bar->setScrollParameters(0, range, 0, range);
        else
            bar->setScrollParameters(offset, visible, getEffectiveTextHeight(), std::max(range, offset + visible));
        if (thumbOnly && beyond)
            bar->redraw();
    };
    const VxRectangle area = getTextRect();
    update(VxScrollAxis::Horizontal, std::max(m_margins.left + m_margins.right + getTextWidth() - 8, 0), area.width,
           false);
    update(VxScrollAxis::Vertical, std::max(m_margins.top + m_margins.bottom + getTextHeight() - kVerticalSlack, 0),
           area.height, true);
}

void VxField::layoutScrollbars()
{
    if (!m_scrollbars.horizontal && !m_scrollbars.vertical)
        return;
    const int32_t border = appearance().borderWidth;
    // The inset is one less than the border, so the bars overlap its innermost pixel. For a border
    // of 3 the frame is inset by 2.
    const VxRectangle frame = border == 0 ? m_rect : VxUtilRectInset(m_rect, border - 1);
    for (const VxScrollAxis axis : {VxScrollAxis::Horizontal, VxScrollAxis::Vertical}) {
        if (VxScrollbar* bar = VxScrollbar::from(m_scrollbars.along(axis).get())) {
            bar->setBorderWidthKeepingCentre(Vxlook == VxLook::Windows95 ? 0 : 2);
            const VxRectangle& rect = bar->getRect();
            const int32_t thickness = axis == VxScrollAxis::Horizontal ? rect.height : rect.width;
            // The width follows the thickness of the bars only between 16 and 20; another width
            // stays as it was set. The vertical bar comes last, so it decides when both exist.
            if ((m_scrollbars.width == 16 || m_scrollbars.width == 20) && (thickness == 16 || thickness == 20))
                m_scrollbars.width = static_cast<uint16_t>(thickness);
        }
    }

    const int32_t width = m_scrollbars.width;
    int32_t hx = frame.x, hy = frame.bottom() - width, hLength = frame.width;
    int32_t vx = frame.right() - width, vy = frame.y, vLength = frame.height;
    if (getFlag(VxObjectFlags::Shadow)) {
        const int32_t shadow = appearance().shadowOffset;
        if (shadow > 0) {
            hy -= shadow;
            vx -= shadow;
        } else {
            hx += shadow;
            vy += shadow;
        }
        hLength = std::max(hLength - shadow, 0);
        vLength = std::max(vLength - shadow, 0);
    }
    // Each bar gives up the corner but for one pixel, where their edges overlap: with a width of
    // 16 a length of 200 becomes 185.
    if (m_scrollbars.horizontal && m_scrollbars.vertical) {
        hLength = std::max(hLength + 1 - width, 0);
        vLength = std::max(vLength + 1 - width, 0);
    }
    if (VxControl* bar = m_scrollbars.horizontal.get())
        bar->setRect(VxUtilMakeRect(hx, hy, hLength, width));
    if (VxControl* bar = m_scrollbars.vertical.get())
        bar->setRect(VxUtilMakeRect(vx, vy, width, vLength));
    updateScrollbars(false);
}

void VxField::readScrollbars()
{
    // Scrolling can send a message to scripts, so the field is pinned while its members are still
    // in use.
    const VxObjectPin pin(*this);
    hideCaret();
    // A hidden border leaves the text less to scroll than the scrollbar is long: the thumb comes back to the text.
    const auto follow = [&](VxScrollAxis axis, const int32_t& offset) {
        VxScrollbar* bar = VxScrollbar::from(m_scrollbars.along(axis).get());
        if (bar == nullptr)
            return;
        const double wanted = std::trunc(bar->queryThumbPosition());
        scrollAxis(axis, VxSaturate<int32_t>(wanted - offset), true);
        // The bar is looked up again before it is used, as a script that ran during the scrolling
        // may have removed it.
        if (offset != wanted && m_scrollbars.along(axis).get() == bar)
            bar->moveThumbTo(offset);
    };
    follow(VxScrollAxis::Horizontal, m_hScroll);
    follow(VxScrollAxis::Vertical, m_vScroll);
    showCaret(false, false);
}

void VxField::centerCaretLine()
{
    VxParagraph* paragraph = focusedParagraph();
    if (!paragraph)
        return;
    VxParagraph& focused = *paragraph;
    const int32_t caretTop = focused.getCaretRect(focused.getFocusIndex(), true).y;
    const int32_t height = heightOrZero(getInnerHeight());
    scrollVertically(getParagraphTop(focused) + caretTop - height / 2, true);
    updateScrollbars(true);
}

void VxField::scrollAction(VxFieldEditAction action)
{
    using enum VxFieldEditAction;
    // Line scrolling needs the matching scrollbar; the actions for pages, top and end work without
    // one.
    const bool isHorizontal = action == ScrollRight || action == ScrollLeft;
    if (isHorizontal && !m_scrollbars.horizontal)
        return;
    if ((action == ScrollUp || action == ScrollDown) && !m_scrollbars.vertical)
        return;

    const VxObjectPin pin(*this);
    const int32_t lineHeight = getEffectiveTextHeight();
    const int32_t height = heightOrZero(getInnerHeight());
    bool scrolledAcross = false;
    switch (action) {
    case ScrollToTop: scrollVertically(-m_vScroll, true); break;
    // This asks for more than the text can scroll and leaves it to scrollAxis to stop at the
    // limit.
    case ScrollToEnd: scrollVertically(getTextHeight() - m_vScroll, true); break;
    case ScrollPageUp: scrollVertically(lineHeight - height, true); break;
    // A page is one line shorter than the visible height, so that a line of the old page stays in
    // view.
    case ScrollPageDown: scrollVertically(height - lineHeight, true); break;
    default: {
        const int32_t direction = action == ScrollDown || action == ScrollRight ? 1 : -1;
        const bool shifted = (Vxmodifierstate & VxModifiers::Shift) != 0;
        // Shift swaps the axis: down with Shift goes across, and right with Shift goes down. For a
        // width of 200 the step is 200 * 15 / 100 = 30; multiplying first keeps the whole-number
        // division from giving 0.
        if (isHorizontal != shifted) {
            scrolledAcross = true;
            scrollHorizontally(direction * (getTextRect().width * kWheelPercent / 100), true);
        } else {
            scrollVertically(direction * (getTextRect().height * kWheelPercent / 100), true);
        }
    }
    }
    updateScrollbars(true);
    // The message carries the offset of the axis that really moved, which with Shift is not the
    // one the action names.
    sendMessageWithNumbers(VxNames::ScrollbarDrag, {scrolledAcross ? m_hScroll : m_vScroll});
}
