// The room that a field has for its text, and where that text lies in the window.

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/current_controls.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph_list.h"

namespace {

// The margins count from this far outside the border.
constexpr int32_t kOriginOutsetX = 2;
constexpr int32_t kOriginOutsetY = 6;

int32_t extentOrZero(int32_t extent)
{
    return extent > 0 && extent < UINT16_MAX ? extent : 0;
}

} // namespace

void VxField::recomputeLayout(bool force)
{
    if (!m_paragraphs)
        return;
    const auto width = getLayoutWidth();
    // A line height still to be worked out has not been gone by since, so no layout can have an old one: it stays to
    // be worked out, and only the width can make the text's layout out of date.
    if (m_fixedLineHeightPending && !force) {
        if (width != m_laidOutWidth)
            m_paragraphs->invalidateLayout();
        m_laidOutWidth = width;
        return layoutSettled();
    }
    const int32_t lineHeight = currentFixedLineHeight();
    if (force || lineHeight != m_fixedLineHeight || width != m_laidOutWidth)
        m_paragraphs->invalidateLayout();
    m_fixedLineHeight = lineHeight;
    m_fixedLineHeightPending = false;
    m_laidOutWidth = width;
    layoutSettled();
}

// Every shown paragraph is new and has no layout yet, so none can have gone by the present settings: the width is
// taken now, as for any change, and the fixed line height, which has to look up the font, only when a line's height
// or a drawing first asks for it. A script that fills fields that nobody measures or draws never needs it.
void VxField::recomputeLayoutOfNewText()
{
    m_laidOutWidth = getLayoutWidth();
    m_fixedLineHeightPending = true;
    layoutSettled();
}

void VxField::layoutSettled()
{
    if (m_scrollbars.horizontal || m_scrollbars.vertical)
        updateScrollbars(false);
    if (Vxclickfield == this)
        Vxclickfield.reset();
    if (Vxcaret.field == this) {
        hideCaret();
        showCaret(false, false);
    }
}

int32_t VxField::currentFixedLineHeight() const
{
    return getFlag(VxFieldFlags::FixedLineHeight) ? getEffectiveTextHeight() : 0;
}

int32_t VxField::getFixedLineHeight() const
{
    if (m_fixedLineHeightPending) [[unlikely]] {
        m_fixedLineHeight = currentFixedLineHeight();
        m_fixedLineHeightPending = false;
    }
    return m_fixedLineHeight;
}

bool VxField::imageChanged(VxImage& image, bool)
{
    if (!m_paragraphs || !m_paragraphs->forgetImage(image))
        return false;
    recomputeLayout(true);
    redrawIfOpen();
    return true;
}

// Runs with a font of their own may inherit the part that has changed, even if the field's font comes out the same.
bool VxField::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    if (!VxControl::recomputeFonts(parentFont, force) || !m_paragraphs)
        return false;
    m_spaceWidth.reset();
    m_paragraphs->invalidateLayout();
    return true;
}

void VxField::setRect(const VxRectangle& rect)
{
    const bool widthChanges = rect.width != m_rect.width;
    VxControl::setRect(rect);
    layoutScrollbars();
    if (widthChanges)
        recomputeLayout(false);
    if (Vxcaret.field == this && Vxcaret.visible) {
        hideCaret();
        showCaret(false, false);
    }
}

void VxField::setMargins(const VxMargins& margins)
{
    VxControl::setMargins(margins);
    recomputeLayout(true);
}

int32_t VxField::getTextWidth() const
{
    return m_paragraphs ? m_paragraphs->getMetrics().width : 0;
}

int32_t VxField::getTextHeight() const
{
    return m_paragraphs ? m_paragraphs->getMetrics().height : 0;
}

int32_t VxField::getMaxAscent() const
{
    if (!m_paragraphs)
        return 0;
    const int32_t fixed = getFixedLineHeight();
    return fixed != 0 ? fixed - getMaxDescent() : m_paragraphs->getMetrics().ascent;
}

int32_t VxField::getMaxDescent() const
{
    return m_paragraphs ? m_paragraphs->getMetrics().descent : 0;
}

int32_t VxField::getSpaceWidth() const
{
    if (!m_font)
        return 0;
    if (!m_spaceWidth)
        m_spaceWidth = VxFontMeasureSpace(m_font.get());
    return *m_spaceWidth;
}

int32_t VxField::getShadowOffset() const
{
    return getFlag(VxObjectFlags::Shadow) ? appearance().shadowOffset : 0;
}

// The area overlaps each scrollbar by a pixel.
VxRectangle VxField::getTextRect() const
{
    const VxRectangle inside = VxUtilRectInset(m_rect, appearance().borderWidth);
    int32_t width = inside.width;
    int32_t height = inside.height;
    if (getShadowOffset() < std::min(width, height)) {
        width -= getShadowOffset();
        height -= getShadowOffset();
    }
    if (m_scrollbars.horizontal && m_scrollbars.width < height)
        height += 1 - m_scrollbars.horizontal->getRect().height;
    if (m_scrollbars.vertical && m_scrollbars.width < width)
        width += 1 - m_scrollbars.vertical->getRect().width;
    return VxUtilMakeRect(inside.x, inside.y, std::max(width, 0), std::max(height, 0));
}

int32_t VxField::getInnerWidth() const
{
    const int32_t border = appearance().borderWidth;
    return extentOrZero(m_rect.width + (border != 0 ? 2 * (kOriginOutsetX - border) : 0) - getShadowOffset() -
                        (m_scrollbars.vertical ? m_scrollbars.vertical->getRect().width : 0));
}

int32_t VxField::getInnerHeight() const
{
    return extentOrZero(m_rect.height - 2 * appearance().borderWidth - getShadowOffset() -
                        (m_scrollbars.horizontal ? m_scrollbars.horizontal->getRect().height : 0));
}

int32_t VxField::getLayoutWidth() const
{
    return std::max(getInnerWidth() - m_margins.left - m_margins.right, 1);
}

int32_t VxField::getTextOriginX() const
{
    return m_rect.x + appearance().borderWidth - kOriginOutsetX - m_hScroll + m_margins.left;
}

int32_t VxField::getTextOriginY() const
{
    return m_rect.y + appearance().borderWidth - kOriginOutsetY + getEntryCentring();
}

// The entry of a combo box shows its text in the middle of the box, a single line a little below it. The caret and
// the mouse go by the same origin as the drawing.
int32_t VxField::getEntryCentring() const
{
    const VxObject* owner = getOwner();
    if (!owner || owner->getType() != VxObjectType::Button || !m_paragraphs || !m_paragraphs->first())
        return 0;
    VxParagraph& first = *m_paragraphs->first();
    const bool oneLine = first.next() == nullptr && first.getLineCount() == 1;
    double height = getTextHeight();
    double below = 0;
    if (oneLine) {
        const VxTextLine& line = first.layout().lines.front();
        height = std::min<double>(height, line.ascent + line.descent);
        below = (line.ascent - line.descent) * 0.25;
    }
    const double room = getInnerHeight() - height;
    return room > 0 ? int32_t(room * 0.5 + below) : 0;
}

int32_t VxField::getParagraphTop(const VxParagraph& paragraph) const
{
    return m_margins.top - m_vScroll + paragraph.getList()->topOf(paragraph);
}

VxTextPoint VxField::getParagraphOrigin(const VxParagraph& paragraph) const
{
    return {getTextOriginX(), getTextOriginY() + getParagraphTop(paragraph)};
}
