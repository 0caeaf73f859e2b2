// The geometry of a group: fitting it to its children, moving it, and scrolling its content.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/global_names.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/group.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

// The line step of a scrollbar where the font setting gives no text height.
constexpr uint16_t kDefaultLineIncrement = 8;

// A rectangle of no width stands for none.
VxRectangle including(const VxRectangle& bounds, const VxControl& child)
{
    // Hidden children do not count towards the size of the content.
    if (!child.isVisible(false))
        return bounds;
    return bounds.width == 0 ? child.getRect() : VxUtilRectUnion(bounds, child.getRect());
}

VxRectangle withoutTop(const VxRectangle& rect, int32_t amount)
{
    return VxUtilMakeRect(rect.x, rect.y + amount, rect.width, std::max(rect.height - amount, 0));
}

// How far a position lies before or beyond a span.
int32_t overshoot(int32_t position, int32_t start, int32_t end)
{
    // For a span from 10 to 100, position 5 gives -5, 50 gives 0 and 120 gives 20. The start must
    // not lie beyond the end, as std::clamp requires.
    return position - std::clamp(position, start, end);
}

} // namespace

// Areas

int32_t VxGroup::getBorderInset() const
{
    return getFlag(VxObjectFlags::ShowBorder) ? appearance().borderWidth : 0;
}

int32_t VxGroup::getScrollbarSpace(VxScrollAxis axis) const
{
    return getFlag(VxEmbeddedScrollbars::flagOf(axis)) ? m_scrollbars.width : 0;
}

int32_t VxGroup::getLabelAscent()
{
    // The measured y runs from the baseline up to the top and is negative: -12 gives an ascent of
    // 12.
    return getFlag(VxGroupFlags::ShowName) ? -measureText(kVxEmptyString).y : 0;
}

int32_t VxGroup::getLabelHeight()
{
    return getFlag(VxGroupFlags::ShowName) ? measureText(kVxEmptyString).height : 0;
}

// The border is still part of this area; getViewRect() takes it off as well. A group of 200 by 100
// with an ascent of 12, a vertical scrollbar of 16 and a border of 2 has a scroll area of 184 by
// 88 and a view of 180 by 84.
VxRectangle VxGroup::getScrollArea()
{
    const VxRectangle area = withoutTop(m_rect, getLabelAscent());
    return VxUtilMakeRect(area.x, area.y, std::max(area.width - getScrollbarSpace(VxScrollAxis::Vertical), 0),
                          std::max(area.height - getScrollbarSpace(VxScrollAxis::Horizontal), 0));
}

VxRectangle VxGroup::getViewRect()
{
    return VxUtilRectInset(getScrollArea(), getBorderInset());
}

// Goes outwards through all enclosing groups, so a group scrolled out of sight yields an empty
// part.
VxRectangle VxGroup::getVisibleRect() const
{
    const VxGroup* outer = VxAsGroup(getOwner());
    return outer ? VxUtilRectIntersect(m_rect, outer->getVisibleRect()) : m_rect;
}

VxRectangle VxGroup::getDrawBounds() const
{
    VxRectangle bounds = VxControl::getDrawBounds();
    for (const VxControl& child : m_children)
        bounds = VxUtilRectUnion(bounds, child.getDrawBounds());
    return bounds;
}

// Bounds

void VxGroup::noteNewTopChild()
{
    // The cached bounds cover every child but the last. Once a child has been added on top, the
    // former last one, at size() - 2, belongs to them too, so this must run after the insertion.
    if (m_lowerChildrenBounds && m_children.size() > 1)
        m_lowerChildrenBounds = including(*m_lowerChildrenBounds, m_children[m_children.size() - 2]);
}

// Keeps the bounds of the lower children apart, so that dragging the topmost child costs one union
// instead of a pass over all.
VxRectangle VxGroup::measureChildren()
{
    if (!m_lowerChildrenBounds) {
        m_lowerChildrenBounds = VxRectangle{};
        // Written as index + 1 because size() - 1 would wrap around for an empty group.
        for (size_t index = 0; index + 1 < m_children.size(); ++index)
            m_lowerChildrenBounds = including(*m_lowerChildrenBounds, m_children[index]);
    }
    const VxRectangle bounds =
        m_children.empty() ? VxRectangle{} : including(*m_lowerChildrenBounds, *m_children.last());
    // With no visible child, an empty rectangle is placed within the margins, so that taking off
    // the margins again leads back to the group's corner.
    return bounds.width != 0 ? bounds : VxUtilMakeRect(m_rect.x + m_margins.left, m_rect.y + m_margins.top, 0, 0);
}

// For changes that may concern any child; followChild() keeps the cached bounds if only the last
// one has changed.
bool VxGroup::computeBounds(bool scrolling)
{
    m_lowerChildrenBounds.reset();
    return updateBounds(scrolling);
}

bool VxGroup::followChild(const VxControl& child)
{
    // Dropped even while updates are locked, or the refit on unlocking would work with old bounds.
    if (&child != m_children.last())
        m_lowerChildrenBounds.reset();
    return !m_lockUpdates && updateBounds(child.getState(VxObjectState::EditGesture));
}

bool VxGroup::updateBounds(bool scrolling)
{
    const VxObjectPin pin(*this);
    const VxRectangle oldRect = m_rect;
    const VxRectangle oldContent = m_formattedRect;
    const bool isFixed = getFlag(VxGroupFlags::FixedBoundingRect);
    if (!isFixed) {
        // Children at {50, 40, 100, 60} with margins of 5 make {45, 35, 110, 70}; the negative
        // inset then adds a border of 2, for {43, 33, 114, 74}.
        const VxRectangle children = measureChildren();
        m_formattedRect =
            VxUtilRectInset(VxUtilMakeRect(children.x - m_margins.left, children.y - m_margins.top,
                                           std::max(children.width + m_margins.left + m_margins.right, 0),
                                           std::max(children.height + m_margins.top + m_margins.bottom, 0)),
                            -getBorderInset());
    }

    // Either the group takes the size of its content, or it keeps its rectangle and the content is
    // brought into line with it.
    if (canResize() && !m_clipsToRect) {
        fitToContent();
    } else {
        alignContentOrigin();
        if (scrolling && isFixed)
            scrollTowardsMouse();
        updateScrollbars(false);
    }

    // The layer is told how far the view has moved over the content: content going from x = 0 to
    // -30 is a scroll of 30.
    if (layer().isScrolling() && (m_formattedRect.x != oldContent.x || m_formattedRect.y != oldContent.y))
        layerContentScrolled(oldContent.x - m_formattedRect.x, oldContent.y - m_formattedRect.y);
    if (m_rect != oldRect)
        return showNewRect(oldRect, scrolling);
    if (hasScrollbar() && m_formattedRect != oldContent)
        layerRedrawAll();
    return false;
}

void VxGroup::fitToContent()
{
    // The label sits over the top border, so that part is not counted twice: a label 16 high over
    // a border of 2 raises the top by 14.
    const int32_t label = getFlag(VxGroupFlags::ShowName) ? getLabelHeight() - appearance().borderWidth : 0;
    m_rect = VxUtilMakeRect(m_formattedRect.x, m_formattedRect.y - label,
                            m_formattedRect.width + getScrollbarSpace(VxScrollAxis::Vertical),
                            std::max(m_formattedRect.height + label, 0) + getScrollbarSpace(VxScrollAxis::Horizontal));
    // All of the content shows, so nothing is left scrolled. The scrollbars were given room beside
    // the content and cover none of it.
    m_scrolling = {};
    layoutScrollbars();
}

void VxGroup::scrollTowardsMouse()
{
    const VxRectangle view = getViewRect();
    // Scrolls by half the distance on each call, so it goes faster the further out the mouse is:
    // 40 beyond the edge gives 20.
    if (const int32_t distance = overshoot(m_mousePosition.x, view.x, view.right()))
        scrollHorizontally(distance >> 1, true);
    if (const int32_t distance = overshoot(m_mousePosition.y, view.y, view.bottom()))
        scrollVertically(distance >> 1, true);
}

bool VxGroup::showNewRect(const VxRectangle& oldRect, bool scrolling)
{
    // The outer group tells from this bit that a gesture is under way.
    const bool marksGesture = scrolling && changeState(VxObjectState::Moving, true);
    // The outer group goes first. Only if it has not dealt with the drawing does this one update
    // its own layer: in full, or just the edges where the layer scrolls.
    bool redrawn = resizeParentGroup();
    if (!redrawn) {
        redrawn = !layer().isScrolling();
        if (!redrawn)
            redrawEdgesBetween(oldRect, m_rect);
        layerChangeRect(oldRect, redrawn);
    }
    if (marksGesture)
        setState(VxObjectState::Moving, false);
    geometryChanged(m_rect);
    return redrawn;
}

// What lies in both rectangles stays in the tile cache.
void VxGroup::redrawEdgesBetween(const VxRectangle& first, const VxRectangle& second)
{
    const VxRectangle outer = VxUtilRectUnion(first, second);
    const VxRectangle inner = VxUtilRectIntersect(first, second);
    if (inner.isEmpty())
        return layerRedrawRect(outer);
    // The side strips have the full height and the other two only the inner width, so no corner is
    // drawn twice. Growing from 100 to 120 in width leaves a single strip, 20 wide, on the right.
    for (const VxRectangle& strip :
         {VxUtilMakeRect(outer.x, outer.y, inner.x - outer.x, outer.height),
          VxUtilMakeRect(inner.right(), outer.y, outer.right() - inner.right(), outer.height),
          VxUtilMakeRect(inner.x, outer.y, inner.width, inner.y - outer.y),
          VxUtilMakeRect(inner.x, inner.bottom(), inner.width, outer.bottom() - inner.bottom())}) {
        if (!strip.isEmpty())
            layerRedrawRect(strip);
    }
}

void VxGroup::refit(bool scrolling)
{
    if (computeBounds(scrolling))
        layerRedrawAll();
}

void VxGroup::setMargins(const VxMargins& margins)
{
    VxControl::setMargins(margins);
    setFlag(VxGroupFlags::MarginsStored, margins != VxMargins{});
    refit(false);
}

void VxGroup::setBoundingRect(const std::optional<VxRectangle>& rect)
{
    // A given rectangle takes the place of the measured content until it is removed, when the
    // children are measured again.
    setFlag(VxGroupFlags::FixedBoundingRect, rect.has_value());
    if (rect) {
        m_formattedRect = *rect;
        updateScrollbars(false);
    } else {
        computeBounds(false);
    }
    layerRedrawAll();
}

void VxGroup::setLockUpdates(bool locked)
{
    m_lockUpdates = locked;
    // Makes up for the updates that followChild() skipped during the lock.
    if (!locked)
        refit(true);
}

void VxGroup::setClipsToRect(bool clips)
{
    m_clipsToRect = clips;
    refit(true);
}

// Moving

void VxGroup::moveContent(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (VxControl& child : m_children)
        child.setRectAndUpdateLayer(VxUtilRectOffset(child.getRect(), dx, dy));
    m_formattedRect = VxUtilRectOffset(m_formattedRect, dx, dy);
    // The cached bounds are absolute positions and no longer hold after a move.
    m_lowerChildrenBounds.reset();
}

// The scroll is what the content has moved past the view, and its scrollbars show it: content moved here moves both.
void VxGroup::alignContentOrigin()
{
    if (!hasScrollbar() || getFlag(VxGroupFlags::FixedBoundingRect))
        return;
    // Content may begin before the group's edge, as it does when scrolled, but not after it: with
    // the group at 10, content at 25 moves by -15, while content at -20 stays.
    const int32_t dx = std::min(m_rect.x - m_formattedRect.x, 0);
    const int32_t dy = std::min(m_rect.y - m_formattedRect.y, 0);
    if (dx == 0 && dy == 0)
        return;
    moveContent(dx, dy);
    updateScrollbars(true);
    // Moving its children draws nothing of itself.
    if (isOpen())
        layerRedrawAfterScroll();
}

void VxGroup::setRect(const VxRectangle& rect)
{
    const VxRectangle old = m_rect;
    const bool keepsFarCorner = rect.right() == old.right() && rect.bottom() == old.bottom();
    if (m_children.empty()) {
        m_rect = rect;
        layoutScrollbars();
    } else if (getState(VxObjectState::Resizing) || keepsFarCorner) {
        if (hasScrollbar()) {
            m_scrolling.horizontalOffset += old.x - rect.x;
            m_scrolling.verticalOffset += old.y - rect.y;
        }
        m_rect = rect;
        layoutScrollbars();
        alignContentOrigin();
    } else {
        moveTo(rect);
    }

    // The bit keeps a handler that resizes the group again from setting off another message inside
    // the first.
    if ((rect.width != old.width || rect.height != old.height) && changeState(VxGroupState::SendingResize, true)) {
        const VxObjectPin pin(*this);
        sendMessageIfHandled(VxHandlerCache::ResizeControl, VxNames::ResizeControl);
        setState(VxGroupState::SendingResize, false);
    }
}

// The content is scrolled again from the start, since a new size may allow less of it.
void VxGroup::moveTo(const VxRectangle& rect)
{
    const VxGroupScrolling scrolled = std::exchange(m_scrolling, {});
    // First the scroll is undone together with the move, then it is applied anew. Scrolled by 30
    // and moved by 10, the content goes 40 forward and 30 back; if the new size allows only 20, it
    // goes back 20. The new rectangle must be in place before that, since the limits come from it.
    moveContent(rect.x - m_rect.x + scrolled.horizontalOffset, rect.y - m_rect.y + scrolled.verticalOffset);
    m_rect = rect;
    layoutScrollbars();
    shiftContent(VxScrollAxis::Horizontal, scrolled.horizontalOffset);
    shiftContent(VxScrollAxis::Vertical, scrolled.verticalOffset);
    updateScrollbars(false);
}

void VxGroup::setBackSize(VxPoint size)
{
    const VxRectangle old = std::exchange(m_rect, VxUtilMakeRect(m_rect.x, m_rect.y, size.x, size.y));
    layerChangeRect(old, true);
}

// Scrolling

bool VxGroup::shiftContent(VxScrollAxis axis, int32_t delta)
{
    const bool isHorizontal = axis == VxScrollAxis::Horizontal;
    int32_t& offset = isHorizontal ? m_scrolling.horizontalOffset : m_scrolling.verticalOffset;
    // Well inside the range, so that sums and differences of offsets fit.
    int64_t least = INT32_MIN / 4;
    int64_t most = INT32_MAX / 4;
    // Free scrolling needs its flag and no scrollbar on that axis; otherwise the offset stays
    // between 0 and what does not fit in the view.
    if (getFlag(VxEmbeddedScrollbars::flagOf(axis)) ||
        !getFlag(isHorizontal ? VxGroupFlags::UnboundedHorizontalScroll : VxGroupFlags::UnboundedVerticalScroll)) {
        const VxRectangle view = getViewRect();
        least = 0;
        most = std::max(isHorizontal ? m_formattedRect.width - view.width : m_formattedRect.height - view.height, 0);
    }

    // Added in 64 bits, so that a huge delta is cut to the limit instead of overflowing.
    const auto wanted = static_cast<int32_t>(std::clamp(int64_t{offset} + delta, least, most));
    // Old offset minus new: at 30 with a delta of 50 and a limit of 60, the offset becomes 60 and
    // the children move by -30.
    const int32_t distance = std::exchange(offset, wanted) - wanted;
    moveContent(isHorizontal ? distance : 0, isHorizontal ? 0 : distance);
    return distance != 0;
}

bool VxGroup::scroll(VxScrollAxis axis, int32_t delta, bool redraw)
{
    // Returns true even when the content is already at its limit; in that case nothing is redrawn
    // and no message goes out.
    if (!shiftContent(axis, delta) || !isOpen())
        return true;
    if (redraw)
        layerRedrawAfterScroll();
    if (isOpenInOpenStack())
        sendMessageWithNumbers(VxNames::ScrollbarDrag, {axis == VxScrollAxis::Horizontal ? m_scrolling.horizontalOffset
                                                                                         : m_scrolling.verticalOffset});
    return true;
}

bool VxGroup::scrollHorizontally(int32_t offset, bool redraw)
{
    return scroll(VxScrollAxis::Horizontal, offset, redraw);
}

bool VxGroup::scrollVertically(int32_t offset, bool redraw)
{
    return scroll(VxScrollAxis::Vertical, offset, redraw);
}

void VxGroup::layoutScrollbars()
{
    if (!hasScrollbar())
        return;
    const VxRectangle frame = withoutTop(VxUtilRectInset(m_rect, getBorderInset()), getLabelHeight() / 2);
    const int32_t width = m_scrollbars.width;
    // Where the two meet they share a line.
    const int32_t corner = m_scrollbars.horizontal && m_scrollbars.vertical ? width - 1 : 0;
    // With a frame 200 wide and bars of 16, the horizontal bar covers 0 to 184 and the vertical
    // one starts at 184.
    if (VxControl* bar = m_scrollbars.horizontal.get())
        bar->setRect(VxUtilMakeRect(frame.x, frame.bottom() - width, std::max(frame.width - corner, 0), width));
    if (VxControl* bar = m_scrollbars.vertical.get())
        bar->setRect(VxUtilMakeRect(frame.right() - width, frame.y, width, std::max(frame.height - corner, 0)));
    updateScrollbars(false);
}

void VxGroup::updateScrollbars(bool thumbOnly)
{
    if (!hasScrollbar())
        return;
    const uint16_t textHeight = appearance().font.textHeight;
    const auto update = [&](VxScrollAxis axis, int32_t& offset, int32_t hidden, int32_t shown, int32_t content) {
        if (!getFlag(VxEmbeddedScrollbars::flagOf(axis)))
            return;
        // Worked out anew from where the content lies, and written back to m_scrolling through the
        // reference, even if there is no scrollbar object yet.
        offset = std::max(hidden, 0);
        VxScrollbar* bar = VxScrollbar::from(m_scrollbars.along(axis).get());
        if (bar == nullptr)
            return;
        // Inside a border the view is smaller than the scrollbar's length, and a script or the wheel may scroll the
        // content further than the scrollbar goes: the range then grows, so that its arrows do not pull it back.
        const VxScrollbarThemeValues& values = bar->values();
        if (thumbOnly && offset <= values.end - values.thumbSize)
            return bar->moveThumbTo(offset);
        // For content of 500 with 200 showing, 100 hidden gives an end of 100 + 400 = 500. With
        // 350 hidden only 150 would remain, so the end becomes 350 + 200 = 550.
        bar->setScrollParameters(offset, shown, textHeight != 0 ? textHeight : kDefaultLineIncrement,
                                 offset + std::max(shown, content - hidden));
        if (thumbOnly)
            bar->redraw();
    };
    const VxRectangle area = getScrollArea();
    const VxRectangle& content = m_formattedRect;
    update(VxScrollAxis::Horizontal, m_scrolling.horizontalOffset, area.x - content.x, area.width, content.width);
    update(VxScrollAxis::Vertical, m_scrolling.verticalOffset, area.y - content.y, area.height, content.height);
}

void VxGroup::readScrollbars()
{
    const VxObjectPin pin(*this);
    // Turns the position of the thumb into a distance from the present offset. The vertical offset
    // is read after the horizontal scroll, whose message may have changed it.
    const auto follow = [&](VxScrollAxis axis, int32_t offset) {
        if (const VxScrollbar* bar = VxScrollbar::from(m_scrollbars.along(axis).get()))
            scroll(axis, VxSaturate<int32_t>(std::trunc(bar->queryThumbPosition()) - offset), true);
    };
    follow(VxScrollAxis::Horizontal, m_scrolling.horizontalOffset);
    follow(VxScrollAxis::Vertical, m_scrolling.verticalOffset);
}

// What platform views have to follow

void VxGroup::visibilityChanged(bool visible)
{
    VxControl::visibilityChanged(visible);
    // A child that is hidden itself stays hidden when the group appears.
    for (VxControl& child : m_children)
        child.visibilityChanged(visible && child.isVisible(false));
}

// The views inside show only within the group, which itself shows only within the groups around it.
void VxGroup::geometryChanged(const VxRectangle& rect)
{
    VxControl::geometryChanged(rect);
    const VxGroup* outer = VxAsGroup(getOwner());
    // A group in no other group is limited only by the range of coordinates.
    viewportChanged(outer ? outer->getVisibleRect() : VxRectangle{INT16_MIN, INT16_MIN, UINT16_MAX, UINT16_MAX});
}

void VxGroup::viewportChanged(const VxRectangle& viewport)
{
    VxControl::viewportChanged(viewport);
    // Each level cuts the area down further, so a nested group passes on only what all groups
    // around it leave visible.
    const VxRectangle inside = VxUtilRectIntersect(viewport, m_rect);
    for (VxControl& child : m_children)
        child.viewportChanged(inside);
}
