// Finding and counting the controls of a card.

#include "engine/objects/card.h"
#include "engine/objects/card/card_memo.h"
#include "engine/objects/card/recent_name_lookups.h"
#include "engine/objects/control_names.h"
#include "engine/objects/control_numbers.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/stack/card_search.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <algorithm>
#include <span>

namespace {

// Below this many controls of one name, asking each where it lies costs less than counting the card's controls.
constexpr size_t kNamedBeforeWalk = 8;

// Whether a lookup asks this control, which is directly on the card.
bool isAsked(const VxControl& control, VxObjectType type, VxControlFilter filter)
{
    // A group counts as background unless its NotBackground flag is set, and then as part of the
    // card, so the two filters split the groups between them. Without a filter, or when groups
    // themselves are wanted, the flag plays no part.
    if (filter == VxControlFilter::None || type == VxObjectType::Group)
        return true;
    const bool flagged = control.getFlag(VxGroupFlags::NotBackground);
    if (filter == VxControlFilter::Background)
        return control.isGroup() != flagged;
    return !control.isGroup() || flagged;
}

// Gathers fields depth first in layer order. A group with DontSearch drops out with everything
// inside it, nested groups included.
void collectSearchableFields(VxControl& control, std::vector<VxHandleOf<VxControl>>& fields)
{
    if (control.getType() == VxObjectType::Field) {
        fields.emplace_back(&control);
    } else if (const VxGroup* group = VxAsGroup(&control); group && !group->getFlag(VxGroupFlags::DontSearch)) {
        for (VxControl& child : group->getControls())
            collectSearchableFields(child, fields);
    }
}

// As findByNumber counts: the control itself, then what lies inside it.
void listInside(VxControl& control, VxObjectType type, VxControl& onCard, VxControlNumbers::List& list)
{
    // Each entry carries onCard because a lookup adopts the control directly on the card, not the
    // nested one it returns. For a group G holding A and B, a list of all controls runs G, A, B.
    if (control.matchesType(type))
        list.push_back({&control, &onCard});
    if (const VxGroup* group = VxAsGroup(&control)) {
        for (VxControl& child : group->getControls())
            listInside(child, type, onCard, list);
    }
}

} // namespace

// With getHcAddressing set on the stack, a lookup that names no filter means the background for
// fields and the card for other types. Control, Menu and explicit filters pass unchanged, so
// applying this twice does no harm.
VxControlFilter VxCard::getEffectiveFilter(VxObjectType type, VxControlFilter filter) const
{
    if (filter != VxControlFilter::None || type == VxObjectType::Control || type == VxObjectType::Menu)
        return filter;
    if (const VxStack* stack = getStack(); stack == nullptr || !stack->getHcAddressing())
        return filter;
    return type == VxObjectType::Field ? VxControlFilter::Background : VxControlFilter::Card;
}

// The walk that the faster paths fall back on. It asks the controls directly on the card from the
// bottom up and stops at the first that answers, so ask may carry state, such as a countdown, from
// one control to the next. Only the control that holds the find is adopted.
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

VxControlTally VxCard::countAll()
{
    purgeReferences();
    // The tally is reused until the references change version or the counts move to a new
    // generation.
    if (m_counts && m_counts->references == m_references.getVersion() &&
        m_counts->generation == VxControlCounts::generation())
        return m_counts->tally;

    VxCardCounts counts{.references = m_references.getVersion(), .generation = VxControlCounts::generation()};
    bool resolved = true;
    for (const VxObjectRef& reference : m_references) {
        if (const VxControl* control = reference.getObject(*this))
            counts.tally.add(*control);
        else
            resolved = false;
    }
    // A reference that finds no control may find one that comes later, which nothing here would notice; a card that
    // owns its controls finds them without its stack.
    if (resolved && !getState(VxCardState::OwnsControls))
        m_counts = counts;
    return counts.tally;
}

// Returns true when stop is reached, and count is then the number of stop, which getLayerOf relies
// on. With no stop, count is the total, taken from the tally for the types it covers and from a
// walk for the others.
bool VxCard::countObjects(VxObjectType type, VxControlFilter filter, const VxObject* stop, uint32_t& count,
                          bool useDefaultFilter)
{
    count = 0;
    if (useDefaultFilter)
        filter = getEffectiveFilter(type, filter);
    if (stop == nullptr && VxControlTally::covers(type)) {
        count = countAll().get(type, filter);
        return false;
    }
    return findControl(type, filter,
                       [&](VxControl& control) { return control.count(type, stop, count) ? &control : nullptr; });
}

// Needs m_numbers to exist and the references to be purged. One reference that finds no control
// rules out the whole list, since its control would shift the numbers after it.
const VxControlNumbers::List* VxCard::listByNumber(VxObjectType type, VxControlFilter filter)
{
    VxControlNumbers::List list;
    for (const VxObjectRef& reference : m_references) {
        VxControl* control = reference.getObject(*this);
        if (control == nullptr) {
            // It may find a control that comes later, which nothing here would notice.
            m_numbers->refuse();
            return nullptr;
        }
        if (isAsked(*control, type, filter))
            listInside(*control, type, *control, list);
    }
    return &m_numbers->keep(type, filter, std::move(list));
}

// No value means that the list cannot answer and the caller must walk, while a null pointer means
// that the card has no such number. The number must be at least 1 and the filter already the
// effective one.
std::optional<VxControl*> VxCard::findByNumberInList(uint32_t number, VxObjectType type, VxControlFilter filter,
                                                     VxNumberLookupMemo* memo)
{
    // Menus are buttons of some styles only; a card that owns its controls finds them without its stack.
    if (!VxControlTally::covers(type) || getState(VxCardState::OwnsControls) || getOwner() == nullptr)
        return std::nullopt;
    purgeReferences();
    if (!m_numbers)
        m_numbers = std::make_unique<VxControlNumbers>();
    m_numbers->follow(m_references.getVersion(), VxControlCounts::generation());
    const VxControlNumbers::List* list = m_numbers->find(type, filter);
    // Until noteWalk agrees, no list is built and the caller walks, which spares an occasional
    // lookup the cost of listing everything.
    if (list == nullptr && m_numbers->noteWalk(number, m_references.size()))
        list = listByNumber(type, filter);
    if (list == nullptr)
        return std::nullopt;
    if (memo) {
        *memo = {
            .card = this, .generation = VxControlCounts::generation(), .type = type, .asked = filter, .list = list};
    }
    if (number > list->size())
        return nullptr;
    // Numbers start at 1: in a list of 3, number 3 is index 2, and number 4 has already returned
    // null.
    const VxNumberedControl& found = (*list)[number - 1];
    adopt(*found.onCard);
    return found.control;
}

VxControl* VxCard::getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter)
{
    if (number == 0)
        return nullptr;
    filter = getEffectiveFilter(type, filter);
    if (const std::optional<VxControl*> found = findByNumberInList(number, type, filter))
        return *found;
    // One countdown serves the whole walk, starting at 0 for number 1, and is passed on from each
    // control to the next.
    uint32_t countdown = number - 1;
    return findControl(type, filter, [&](VxControl& control) { return control.findByNumber(type, countdown); });
}

// Answers from memo while it still holds, and then a number past the end of its list is known to
// be absent without a walk. The list belongs to the card, so memo.list must not be read before
// that check.
VxControl* VxCard::getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter,
                                     VxNumberLookupMemo& memo)
{
    if (number == 0)
        return nullptr;
    if (holds(memo, type, filter))
        return number > memo.list->size() ? nullptr : findRemembered(number, type, filter, memo);
    const VxControlFilter asked = filter;
    filter = getEffectiveFilter(type, filter);
    // Cleared first, so that a lookup which ends in the walk does not leave an outdated card in
    // the memo.
    memo.card = nullptr;
    if (const std::optional<VxControl*> found = findByNumberInList(number, type, filter, &memo)) {
        // findByNumberInList stored the effective filter, but later calls are compared by the
        // filter the caller passes.
        memo.asked = asked;
        return *found;
    }
    uint32_t countdown = number - 1;
    return findControl(type, filter, [&](VxControl& control) { return control.findByNumber(type, countdown); });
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

VxControl* VxCard::findIndexedById(uint32_t id, VxObjectType type, VxControlFilter filter)
{
    // Null here does not prove that the card lacks the id, which is why getObjectById goes on to
    // walk.
    return findByIdInIndex(id, type, getEffectiveFilter(type, filter));
}

VxControl* VxCard::findByIdInIndex(uint32_t id, VxObjectType type, VxControlFilter filter)
{
    VxObject* known = getOwner() ? getStack()->lookupId(id) : nullptr;
    if (known && known->isControl() && (type == VxObjectType::Control || type == known->getType())) {
        // The index is the stack's, not the card's, so the outermost holder must also be
        // referenced by this card and pass the filter.
        VxControl& outermost = static_cast<VxControl*>(known)->getOutermostControl();
        if (hasControlId(outermost.getId()) && isAsked(outermost, type, filter)) {
            adopt(outermost);
            return static_cast<VxControl*>(known);
        }
    }
    return nullptr;
}

VxControl* VxCard::getObjectById(uint32_t id, VxObjectType type, VxControlFilter filter)
{
    filter = getEffectiveFilter(type, filter);
    if (VxControl* indexed = findByIdInIndex(id, type, filter))
        return indexed;
    if (VxControl* found = findControl(type, filter, [&](VxControl& each) { return each.findById(type, id, true); }))
        return found;

    // While a background is edited, its controls are on the card that stands in for this one.
    VxCard* current = getOwner() ? getStack()->getCurrentCard() : nullptr;
    // The call goes at most one card further: on the current card this test is false, because
    // current is then this.
    const bool standsIn = current && current != this && &getStack()->getRealCard(*current) == this;
    return standsIn ? current->getObjectById(id, type, filter) : nullptr;
}

// No value when the card refers to the id more than once, as one place in layer order cannot then
// be given. Otherwise true only if the single reference leads to this very control, not just to
// its id.
std::optional<bool> VxCard::showsOnce(const VxControl& control) const
{
    const size_t references = m_references.countOf(control.getId());
    if (references > 1)
        return std::nullopt;
    const std::optional<size_t> index = m_references.indexOf(control.getId(), references);
    return index && m_references[*index].getObject(*this) == &control;
}

// No value means that the caller must walk; null means that no control of this name and type on
// the card passes the filter.
std::optional<VxControl*> VxCard::findByNameInIndex(VxNameRef name, VxObjectType type, VxControlFilter filter,
                                                    VxControl** onCard)
{
    // Detached cards, and the card that stands in for one while a background is edited, find their controls in
    // their own ways; menus are buttons of some styles only.
    if (type == VxObjectType::Menu || getState(VxCardState::OwnsControls) || getOwner() == nullptr ||
        getStack()->isEditingBackground())
        return std::nullopt;
    const std::optional<std::span<VxControl* const>> named = VxControlNames::find(name);
    if (!named)
        return std::nullopt;
    // A name that many cards' controls share (a field "F" on each card) is quicker found by walking this card's own.
    if (named->size() > kNamedBeforeWalk &&
        named->size() > countAll().get(VxObjectType::Control, VxControlFilter::None))
        return std::nullopt;

    purgeReferences();
    VxControl* found = nullptr;
    VxControl* foundOnCard = nullptr;
    for (VxControl* candidate : *named) {
        if (!candidate->matchesType(type))
            continue;
        VxControl* onCard = candidate->findOutermostHolder();
        if (onCard == nullptr || !isAsked(*onCard, type, filter))
            continue;
        const std::optional<bool> shown = showsOnce(*onCard);
        if (!shown)
            return std::nullopt;
        if (!*shown)
            continue;
        // Which of two comes first in layer order, only the walk tells.
        if (found)
            return std::nullopt;
        found = candidate;
        foundOnCard = onCard;
    }
    // Left until the candidates have all been tried, since a second match sends the lookup to the
    // walk instead.
    if (foundOnCard)
        adopt(*foundOnCard);
    if (onCard)
        *onCard = foundOnCard;
    return found;
}

std::optional<VxControl*> VxCard::findNamedInIndex(VxNameRef name, VxObjectType type, VxControlFilter asked,
                                                   VxNameLookupMemo& memo)
{
    // A null control marks the memo as empty. It is filled for a find but not for a miss, so a
    // miss is looked up afresh each time.
    memo.control = nullptr;
    VxControl* onCard = nullptr;
    const std::optional<VxControl*> found = findByNameInIndex(name, type, getEffectiveFilter(type, asked), &onCard);
    // The index answers only for a card of a stack; what it found it finds again while nothing has changed.
    if (found && *found != nullptr && getOwner()->isStack()) {
        memo = {.state = {.card = this, .generation = VxControlCounts::generation(), .type = type, .asked = asked},
                .names = VxControlNames::generation(),
                .control = *found,
                .onCard = onCard};
    }
    return found;
}

VxControl* VxCard::getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter)
{
    // Only the cards of a stack keep answers, in one table of the stack's (a card in no stack, such as the template
    // card, has no owner); a name kept is no number, which the lookup takes first.
    const VxObject* owner = getOwner();
    const VxRecentNameLookups* recent =
        owner != nullptr && owner->isStack() ? static_cast<const VxStack*>(owner)->recentNameLookups() : nullptr;
    // A kept answer that no longer holds gives null, and the lookup goes on as if nothing had been
    // kept.
    if (const VxNameLookupMemo* kept = recent != nullptr ? recent->find(name, type, filter) : nullptr) {
        if (VxControl* control = findRememberedByName(type, filter, *kept))
            return control;
    }
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return getObjectByNumber(*number, type, filter);
    VxNameLookupMemo memo;
    if (const std::optional<VxControl*> found = findNamedInIndex(name, type, filter, memo)) {
        // What the index found is remembered only on a card of a stack.
        if (memo.control != nullptr)
            static_cast<VxStack*>(getOwner())->keepRecentNameLookups().remember(name, memo);
        return *found;
    }
    // Resolved only now, because the steps above take the filter as the caller gave it.
    filter = getEffectiveFilter(type, filter);
    return findControl(type, filter, [&](VxControl& control) { return control.findByName(type, name); });
}

VxControl* VxCard::getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter, VxNameLookupMemo& memo)
{
    memo.control = nullptr;
    // A name that reads as a number goes to the other overload and leaves the memo empty, so a
    // numbered control is not remembered under a name.
    if (VxLookupNameAsNumber(name))
        return getObjectByName(name, type, filter);
    if (const std::optional<VxControl*> found = findNamedInIndex(name, type, filter, memo))
        return *found;
    filter = getEffectiveFilter(type, filter);
    return findControl(type, filter, [&](VxControl& control) { return control.findByName(type, name); });
}

VxControl* VxCard::getControlByNumber(int64_t number)
{
    // Checked in 64 bits before the cast, which would turn 4294967297 into 1.
    const bool isInRange = number >= 1 && number <= UINT16_MAX;
    return isInRange ? getObjectByNumber(static_cast<uint32_t>(number), VxObjectType::Control) : nullptr;
}

VxObject& VxCard::hitTest(int16_t x, int16_t y)
{
    const std::vector<VxControl*> controls = getControls();
    // Tried from the top down, so the topmost control at the point wins. A point that hits none
    // belongs to the card.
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
            // Reuses number for the button's count; the return that follows keeps the loop from
            // going on with the changed value.
            getCard()->countObjects(VxObjectType::Button, filter, button, number);
            return background ? VxStringFormatted("bkgnd button %d", number)
                              : VxStringFormatted("card button %d", number);
        }
    }
    return VxRetained(kVxEmptyString);
}

bool VxCard::find(VxValueContext& context, VxFindMode mode, VxStringRef text, bool continuing, bool record)
{
    if (getFlag(VxCardFlags::DontSearch))
        return false;
    // Handles, because a search may delete fields that are still to come; those that have gone are
    // skipped.
    std::vector<VxHandleOf<VxControl>> fields;
    for (VxControl* control : getControls()) {
        adopt(*control);
        collectSearchableFields(*control, fields);
    }
    // A continued search starts at the field found last, not after it, and runs to the top without
    // wrapping round to earlier fields. If that field is not in the list, the search starts at the
    // first.
    const auto resumed = continuing ? std::find(fields.begin(), fields.end(), VxGetFoundField()) : fields.end();
    return std::any_of(resumed != fields.end() ? resumed : fields.begin(), fields.end(),
                       [&](const auto& field) { return field && field->find(context, m_id, mode, text, record); });
}
