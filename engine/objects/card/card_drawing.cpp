// Painting a card and what is on it: the background, the controls from the bottom up, the handles of the selected
// controls, the border and the rubber band.

#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"

namespace {

constexpr uint16_t kClassicMacBorderWidth = 3;

bool isDialogMode(VxStackMode mode)
{
    return mode >= VxStackMode::Pulldown && mode <= VxStackMode::Cascade;
}

} // namespace

void VxCard::draw(VxDrawingContext& context, const VxRectangle& dirty)
{
    drawBackground(context, dirty);
    for (VxControl* control : getControls())
        control->drawInRect(context, dirty);
    drawSelection(context);
}

void VxCard::drawBackground(VxDrawingContext& context, const VxRectangle& dirty)
{
    const VxSavedDrawingState saved(context);
    const bool isMetal = (getStack()->windowSettings().decorations & VxDecorations::Metal) != 0;
    if (!(isMetal && Vxcurtheme && Vxcurtheme->drawBackground(context, dirty, m_rect, *this))) {
        setForeground(context, VxColorSlot::Background);
        context.fillRect(dirty);
    }
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    drawCardBorder(context, dirty);
}

void VxCard::drawCardBorder(VxDrawingContext& context, const VxRectangle& dirty)
{
    if (!getFlag(VxObjectFlags::ShowBorder) || context.getType() == VxDrawingContextType::Printer)
        return;
    const bool isClassicMac = VxLookIsClassicMac() && isDialogMode(getStack()->getMode());
    const uint16_t width = isClassicMac ? kClassicMacBorderWidth : appearance().borderWidth;
    if (width == 0 || VxUtilRectContainsRect(dirty, VxUtilRectInset(m_rect, width)))
        return;
    const VxSavedDrawingState saved(context);
    context.clipToRect(dirty);
    if (isClassicMac) {
        drawBorder(context, m_rect, 1);
        draw3DBorder(context, VxUtilRectInset(m_rect, 1), VxBevelStyle::Raised, width - 1);
    } else if (getFlag(VxObjectFlags::ThreeD)) {
        draw3DBorder(context, m_rect, VxBevelStyle::Raised, width);
    } else {
        drawBorder(context, m_rect, width);
    }
}

void VxCard::drawSelection(VxDrawingContext& context)
{
    drawSelectionHandles(context);
    drawRubberBand(context);
}

void VxCard::drawSelectionHandles(VxDrawingContext& context)
{
    // Handles belong to selected objects only, and walking every control of a large card for none would cost as much
    // as drawing the few that a small change touches.
    if (Vxselected.isEmpty())
        return;
    for (VxControl* control : getControls()) {
        if (control->getState(VxObjectState::Selected))
            control->drawSelectionHandles(context);
        if (VxGroup* group = VxAsGroup(control))
            group->drawSelectionHandles(context);
    }
}

std::optional<VxRectangle> VxCard::getSelectionBounds()
{
    std::optional<VxRectangle> bounds;
    const auto include = [&](const VxRectangle& rect) { bounds = bounds ? VxUtilRectUnion(*bounds, rect) : rect; };
    for (VxControl* control : getControls()) {
        if (control->getState(VxObjectState::Selected))
            include(control->getDrawBounds());
        if (VxGroup* group = VxAsGroup(control)) {
            VxRectangle inner{};
            if (group->getSelectedBounds(inner))
                include(inner);
        }
    }
    if (getState(VxCardState::SelectingByDrag))
        include(VxUtilRectInset(getRubberBandRect(), -1));
    return bounds;
}
