// Painting a card and what is on it: the background, the controls from the bottom up, the handles of the selected
// controls, the border and the rubber band. Drawing part of an open card visits only the controls that its spatial
// index finds there.

#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_spatial_index.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"

namespace {

constexpr uint16_t kClassicMacBorderWidth = 3;

bool isDialogMode(VxStackMode mode)
{
    return mode >= VxStackMode::Pulldown && mode <= VxStackMode::Cascade;
}

// A metal window's card may leave its background to the theme.
bool isMetal(const VxCard& card)
{
    return (card.getStack()->windowSettings().decorations & VxDecorations::Metal) != 0;
}

} // namespace

void VxCard::draw(VxDrawingContext& context, const VxRectangle& dirty)
{
    drawBackground(context, dirty);
    for (VxControl* control : getControlsMeeting(dirty))
        control->drawInRect(context, dirty);
    drawSelection(context);
}

std::vector<VxControl*> VxCard::getControlsMeeting(const VxRectangle& rect)
{
    // A whole redraw visits every control anyway, and is what a change of anything that all of them depend on asks for.
    VxCardSpatialIndex* index = VxUtilRectContainsRect(m_rect, rect) ? nullptr : getSpatialIndex();
    return index ? index->find(rect) : getControls();
}

VxCardSpatialIndex* VxCard::getSpatialIndex()
{
    // Only the references of an open card in a stack tell all that it shows, and only its controls tell of their
    // changes.
    if (!isOpen() || getState(VxCardState::OwnsControls) || getOwner() == nullptr) {
        m_spatialIndex.reset();
        return nullptr;
    }
    purgeReferences();
    const uint64_t removals = getStack()->getRemovedControlCount();
    if (m_spatialIndex && m_spatialIndexVersion == m_references.getVersion() && m_spatialIndexRemovals == removals)
        return m_spatialIndex.get();

    m_spatialIndex.reset();
    std::vector<VxControl*> controls;
    controls.reserve(m_references.size());
    for (const VxObjectRef& reference : m_references) {
        // A reference that finds no control may find one later, and one met twice is drawn twice: both are left to
        // the walk.
        VxControl* control = reference.getObject(*this);
        if (control == nullptr || m_references.countOf(reference.getId()) != 1)
            return nullptr;
        controls.push_back(control);
    }
    m_spatialIndex = std::make_unique<VxCardSpatialIndex>(controls, m_rect);
    m_spatialIndexVersion = m_references.getVersion();
    m_spatialIndexRemovals = removals;
    return m_spatialIndex.get();
}

void VxCard::noteReferenceChange(uint64_t before, uint64_t after, size_t index, VxControl& control, bool added)
{
    // Anything else that changed the references since the index was made, or a control that has left the stack
    // unseen, makes the index start afresh.
    const bool isCurrent = m_spatialIndex && m_spatialIndexVersion == before && m_references.getVersion() == after &&
                           getOwner() != nullptr && m_spatialIndexRemovals == getStack()->getRemovedControlCount() &&
                           (!added || m_references.countOf(control.getId()) == 1);
    if (!isCurrent) {
        m_spatialIndex.reset();
        return;
    }
    if (added)
        m_spatialIndex->insert(index, control);
    else
        m_spatialIndex->remove(control);
    m_spatialIndexVersion = after;
}

void VxCard::noteIndexedBounds(const VxControl& control)
{
    m_spatialIndex->noteBoundsChanged(control);
}

void VxCard::forgetControlBounds()
{
    m_spatialIndex.reset();
}

void VxCard::drawBackground(VxDrawingContext& context, const VxRectangle& dirty)
{
    const VxSavedDrawingState saved(context);
    if (!(isMetal(*this) && Vxcurtheme && Vxcurtheme->drawBackground(context, dirty, m_rect, *this))) {
        setForeground(context, VxColorSlot::Background);
        context.fillRect(dirty);
    }
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    drawCardBorder(context, dirty);
}

bool VxCard::paintsOpaqueBackground() const
{
    return !isMetal(*this) && getEffectiveColor(VxColorSlot::Background).color.has_value();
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
