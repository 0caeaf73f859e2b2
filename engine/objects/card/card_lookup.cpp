// Finding and counting the controls of a card.

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/stack/stack.h"

namespace {

// Whether a lookup asks this control, which is directly on the card.
bool isAsked(const VxControl& control, VxObjectType type, VxControlFilter filter)
{
    if (filter == VxControlFilter::None || type == VxObjectType::Group)
        return true;
    const bool flagged = control.getFlag(VxGroupFlags::NotBackground);
    if (filter == VxControlFilter::Background)
        return control.isGroup() != flagged;
    return !control.isGroup() || flagged;
}

} // namespace

VxControlFilter VxCard::getEffectiveFilter(VxObjectType type, VxControlFilter filter) const
{
    if (filter != VxControlFilter::None || type == VxObjectType::Control || type == VxObjectType::Menu)
        return filter;
    if (const VxStack* stack = getStack(); stack == nullptr || !stack->getHcAddressing())
        return filter;
    return type == VxObjectType::Field ? VxControlFilter::Background : VxControlFilter::Card;
}

template<typename Ask>
VxControl* VxCard::findControl(VxObjectType type, VxControlFilter filter, Ask ask)
{
    purgeReferences();
    for (const VxObjectRef& reference : m_references) {
        VxControl* control = reference.getObject(*this);
        if (control == nullptr || !isAsked(*control, type, filter))
            continue;
        if (VxControl* found = ask(*control)) {
            adopt(*control);
            return found;
        }
    }
    return nullptr;
}

bool VxCard::countObjects(VxObjectType type, VxControlFilter filter, const VxObject* stop, uint32_t& count,
                          bool useDefaultFilter)
{
    count = 0;
    return findControl(type, useDefaultFilter ? getEffectiveFilter(type, filter) : filter,
                       [&](VxControl& control) { return control.count(type, stop, count) ? &control : nullptr; });
}

VxControl* VxCard::getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter)
{
    if (number == 0)
        return nullptr;
    uint32_t countdown = number - 1;
    return findControl(type, getEffectiveFilter(type, filter),
                       [&](VxControl& control) { return control.findByNumber(type, countdown); });
}

VxControl* VxCard::getObjectByOrdinal(VxChunkType ordinal, VxObjectType type, VxControlFilter filter)
{
    const auto countAll = [&] {
        uint32_t total = 0;
        countObjects(type, filter, nullptr, total);
        return total;
    };
    return getObjectByNumber(VxLookupOrdinalAsNumber(ordinal, countAll), type, filter);
}

VxControl* VxCard::getObjectById(uint32_t id, VxObjectType type, VxControlFilter filter)
{
    filter = getEffectiveFilter(type, filter);

    VxObject* known = getOwner() ? getStack()->lookupId(id) : nullptr;
    if (known && known->isControl() && (type == VxObjectType::Control || type == known->getType())) {
        VxControl& outermost = static_cast<VxControl*>(known)->getOutermostControl();
        if (hasControlId(outermost.getId()) && isAsked(outermost, type, filter)) {
            adopt(outermost);
            return static_cast<VxControl*>(known);
        }
    }
    // TODO(#5): while a background is edited, search the card that stands in for this one too.
    return findControl(type, filter, [&](VxControl& control) { return control.findById(type, id, true); });
}

VxControl* VxCard::getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter)
{
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return getObjectByNumber(*number, type, filter);
    return findControl(type, getEffectiveFilter(type, filter),
                       [&](VxControl& control) { return control.findByName(type, name); });
}
