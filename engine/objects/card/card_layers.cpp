// Moving a control to a layer number, which may take it into a group or out of one.

#include "engine/core/settings/input.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"

namespace {

// Null when the child is the top one.
VxControl* childAbove(const VxGroup& group, const VxControl& child)
{
    const VxObjectList<VxControl>& children = group.getControls();
    const size_t index = children.indexOf(&child).value() + 1;
    return index < children.size() ? &children[index] : nullptr;
}

} // namespace

uint32_t VxCard::getLayerOf(const VxControl& control)
{
    uint32_t layer = 0;
    countObjects(VxObjectType::Control, VxControlFilter::None, &control, layer);
    return layer;
}

bool VxCard::setLayer(VxControl& control, int32_t layer)
{
    VxGroup* oldGroup = VxAsGroup(control.getOwner());
    const VxControl& outermost = control.getOutermostControl();
    if (!isOpen() || (oldGroup && !Vxrelayergroupedcontrols) || outermost.getOwner() != this ||
        !hasControlId(outermost.getId()))
        return false;

    const VxObjectPin pin(control);
    {
        const VxScreenLock lock;
        placeAtLayer(control.getOwner()->removeChild(control), layer);
    }
    if (oldGroup && control.getOwner() != oldGroup)
        oldGroup->clearFocusReferences(control);
    else if (control.getOwner() != this)
        clearFocusReferences(control);
    control.layerChanged();
    followMouseOver(control);
    return true;
}

void VxCard::placeAtLayer(std::unique_ptr<VxControl> control, int32_t layer)
{
    const auto controlAt = [&](size_t index) {
        return index < m_references.size() ? m_references[index].getObject(*this) : nullptr;
    };
    if (layer <= 1)
        return insertChild(std::move(control), controlAt(0));
    VxControl* below = getObjectByNumber(static_cast<uint32_t>(layer) - 1, VxObjectType::Control);
    if (below == nullptr)
        return insertChild(std::move(control), nullptr);

    if (Vxrelayergroupedcontrols) {
        if (VxGroup* group = VxAsGroup(below))
            return group->insertChild(std::move(control), group->getControls().first());
        if (VxGroup* group = VxAsGroup(below->getOwner()))
            return group->insertChild(std::move(control), childAbove(*group, *below));
    }

    VxControl& outermost = below->getOutermostControl();
    VxControl* above = controlAt(m_references.indexOf(outermost.getId()).value() + 1);
    // A layer within a group stands for the place below that group. The layer just past the group's last child is
    // above the group, where that child is the topmost control of all.
    uint32_t pastGroup = 0;
    if (above) {
        pastGroup = getLayerOf(*above);
    } else {
        countObjects(VxObjectType::Control, VxControlFilter::None, nullptr, pastGroup);
        ++pastGroup;
    }
    const bool isWithinGroup = &outermost != below && static_cast<uint32_t>(layer) < pastGroup;
    insertChild(std::move(control), isWithinGroup ? &outermost : above);
}
