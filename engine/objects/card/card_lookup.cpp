// Finding and counting the controls of a card.

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/stack/card_search.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <algorithm>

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

void collectSearchableFields(VxControl& control, std::vector<VxHandleOf<VxControl>>& fields)
{
    if (control.getType() == VxObjectType::Field) {
        fields.emplace_back(&control);
    } else if (const VxGroup* group = VxAsGroup(&control); group && !group->getFlag(VxGroupFlags::DontSearch)) {
        for (VxControl& child : group->getControls())
            collectSearchableFields(child, fields);
    }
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
    if (VxControl* found = findControl(type, filter, [&](VxControl& each) { return each.findById(type, id, true); }))
        return found;

    // While a background is edited, its controls are on the card that stands in for this one.
    VxCard* current = getOwner() ? getStack()->getCurrentCard() : nullptr;
    const bool standsIn = current && current != this && &getStack()->getRealCard(*current) == this;
    return standsIn ? current->getObjectById(id, type, filter) : nullptr;
}

VxControl* VxCard::getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter)
{
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return getObjectByNumber(*number, type, filter);
    return findControl(type, getEffectiveFilter(type, filter),
                       [&](VxControl& control) { return control.findByName(type, name); });
}

VxControl* VxCard::getControlByNumber(int64_t number)
{
    const bool isInRange = number >= 1 && number <= UINT16_MAX;
    return isInRange ? getObjectByNumber(static_cast<uint32_t>(number), VxObjectType::Control) : nullptr;
}

VxObject& VxCard::hitTest(int16_t x, int16_t y)
{
    const std::vector<VxControl*> controls = getControls();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        if (VxControl* hit = (*control)->hitTest(x, y))
            return *hit;
    }
    return *this;
}

VxOwnedString VxCard::getSelectedButtonName(uint16_t family, bool background)
{
    const VxControlFilter filter = background ? VxControlFilter::Background : VxControlFilter::Card;
    for (uint32_t number = 1; VxControl* button = getObjectByNumber(number, VxObjectType::Button, filter); ++number) {
        if (button->getFamily() == family && button->getHiliteOnCard(m_id)) {
            getCard()->countObjects(VxObjectType::Button, filter, button, number);
            return background ? VxStringFormatted("bkgnd button %d", number)
                              : VxStringFormatted("card button %d", number);
        }
    }
    return VxRetained(kVxEmptyString);
}

bool VxCard::find(VxExecutionContext& context, VxFindMode mode, VxStringRef text, bool continuing, bool record)
{
    if (getFlag(VxCardFlags::DontSearch))
        return false;
    std::vector<VxHandleOf<VxControl>> fields;
    for (VxControl* control : getControls()) {
        adopt(*control);
        collectSearchableFields(*control, fields);
    }
    const auto resumed = continuing ? std::find(fields.begin(), fields.end(), VxGetFoundField()) : fields.end();
    return std::any_of(resumed != fields.end() ? resumed : fields.begin(), fields.end(),
                       [&](const auto& field) { return field && field->find(context, m_id, mode, text, record); });
}
