// Draws a field.

#include "engine/controls/field/field.h"
#include "engine/drawing/context.h"
#include "engine/text/paragraph_list.h"

// TODO(#9): ink and effects, the frame, the background, rule and grid lines, marks, the caret and the scrollbars.
void VxField::draw(VxDrawingContext& context, const VxRectangle& dirty, bool, bool)
{
    const VxRectangle area = VxUtilRectIntersect(getTextRect(), dirty);
    if (!m_paragraphs || area.isEmpty())
        return;
    const VxSavedDrawingState saved(context);
    context.clipToRect(area);

    VxParagraph* paragraph = m_paragraphs->findAtY(area.y - getParagraphOrigin(*m_paragraphs->first()).y);
    for (VxTextPoint origin = getParagraphOrigin(*paragraph); paragraph && origin.y < area.bottom();
         paragraph = paragraph->next()) {
        paragraph->draw(context, origin);
        origin.y += paragraph->getHeight();
    }
}

void VxField::draw3DHilite(VxDrawingContext& context, const VxRectangle& rect) const
{
    if (!getFlag(VxFieldFlags::ThreeDHilite))
        return;
    draw3DBorder(context, rect, VxBevelStyle::Raised, appearance().borderWidth);
    (getOwner() ? getOwner() : this)->setForeground(context, VxColorSlot::Foreground);
}
