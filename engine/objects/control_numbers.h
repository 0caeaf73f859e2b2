// The controls of a card in the order in which a lookup by number counts them, so that `button 1500` is found without
// a walk over the 1,499 controls before it.
//
// A list holds while the card's references, the lists that hold controls and the background flags stay as they were,
// which is what the kept counts (control_counts.h) go by too. A list is made only once the walks over the card since
// its last change have cost about as much as making it: a script that changes the card between lookups of its first
// few controls pays nothing more than the walk.

#pragma once

#include "engine/core/object_type.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class VxControl;
enum class VxControlFilter : uint8_t;

// A control that a lookup by number can answer, and the control directly on the card that holds it (or itself).
struct VxNumberedControl {
    VxControl* control;
    VxControl* onCard;
};

// The kept list that lookups of one type on a card went by, which a caller may keep, with the card and the generation
// of the kept counts that it was made at: every change that could make the card answer otherwise (its references, the
// lists of controls, the background flags, its stack's addressing, its leaving the stack) moves the generation on, so
// while both are the same the list stays the card's, and answers any number as the card would. A control that leaves
// its stack leaves the stack's list of controls, which moves the generation on too.
struct VxNumberLookupMemo {
    const void* card = nullptr;
    uint64_t generation = 0;
    VxObjectType type{};
    VxControlFilter asked{}; // Before the stack's addressing, which may turn no filter into one, has had its say.
    const std::vector<VxNumberedControl>* list = nullptr;
};

// What a lookup of a control on a card by a name found through the index of names, with the card's state as a memo by
// number keeps it (its list aside): the answer holds while that state and the index stay as they were.
struct VxNameLookupMemo {
    VxNumberLookupMemo state;
    uint64_t names = 0;
    VxControl* control = nullptr; // Null while nothing is remembered.
    VxControl* onCard = nullptr;
};

class VxControlNumbers {
public:
    using List = std::vector<VxNumberedControl>;

    // Forgets every list when the card or the lists of controls have changed since.
    void follow(uint64_t references, uint64_t generation);
    // The kept list for the type and filter, or null.
    const List* find(VxObjectType type, VxControlFilter filter) const;
    // Counts a walk of about `steps` controls over a card of `controls`; true when a list should be made instead.
    bool noteWalk(uint32_t steps, size_t controls);
    const List& keep(VxObjectType type, VxControlFilter filter, List list);
    // A card whose references do not all find their controls is walked until it changes.
    void refuse() { m_refused = true; }

private:
    static constexpr size_t kTypes =
        static_cast<size_t>(VxObjectType::Field) - static_cast<size_t>(VxObjectType::Group) + 1;
    static constexpr size_t kFilters = 3;
    static size_t place(VxObjectType type, VxControlFilter filter);

    uint64_t m_references = 0;
    uint64_t m_generation = 0;
    uint64_t m_walked = 0;
    bool m_refused = false;
    std::array<std::optional<List>, kTypes * kFilters> m_lists;
};
