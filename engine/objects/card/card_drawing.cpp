// Painting a card and what is on it.

#include "engine/drawing/context.h"
#include "engine/objects/card.h"

void VxCard::draw(VxDrawingContext& context, const VxRectangle& dirty)
{
    drawBackground(context, dirty);
    for (VxControl* control : getControls())
        control->drawInRect(context, dirty);
    drawSelection(context);
}

// TODO(#7): the background and the border, the rubber band and the handles.

void VxCard::drawBackground(VxDrawingContext&, const VxRectangle&) {}

void VxCard::drawSelection(VxDrawingContext&) {}

std::optional<VxRectangle> VxCard::getSelectionBounds()
{
    return std::nullopt;
}
