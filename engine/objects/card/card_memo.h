// A card's answer to a lookup of a control by number, found again from the memo of an earlier one for as long as
// nothing that could change the answer has changed. Inline, since loops that name controls by number ask it for
// every property that they read or set.

#pragma once

#include "engine/objects/card.h"
#include "engine/objects/control_counts.h"
#include "engine/objects/control_names.h"
#include "engine/objects/stack/stack.h"

inline bool VxCard::holds(const VxNumberLookupMemo& memo, VxObjectType type, VxControlFilter filter) const
{
    // A card that owns its controls, or is in no stack, is never remembered, and leaving the stack moves the generation
    // on, as does every other change that could make the card answer otherwise.
    return memo.card == this && memo.generation == VxControlCounts::generation() && memo.type == type &&
           memo.asked == filter;
}

inline VxControl* VxCard::findRemembered(uint32_t number, VxObjectType type, VxControlFilter filter,
                                         const VxNumberLookupMemo& memo)
{
    if (number == 0 || !holds(memo, type, filter) || number > memo.list->size())
        return nullptr;
    const VxNumberedControl& found = (*memo.list)[number - 1];
    adopt(*found.onCard);
    return found.control;
}

inline VxControl* VxCard::findRememberedByName(VxObjectType type, VxControlFilter filter, const VxNameLookupMemo& memo)
{
    // The index is not asked while a background is edited, so what it found then would not be found now.
    if (memo.control == nullptr || !holds(memo.state, type, filter) || memo.names != VxControlNames::generation() ||
        static_cast<const VxStack*>(getOwner())->isEditingBackground())
        return nullptr;
    adopt(*memo.onCard);
    return memo.control;
}
