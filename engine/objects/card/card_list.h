// The two lists of cards that scripts navigate by: those that were visited, and those that were pushed.
//
// A list is a ring with a position. A new entry becomes the position, and the entries that were passed over by going
// back stay. Cards that are deleted drop out.

#pragma once

#include "engine/objects/object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VxCardList {
public:
    static constexpr size_t kMaxVisits = 32;

    // Records a visit, unless lockRecent is set or the card is the one at the position.
    void addCard(VxCard& card);
    void removeCard(const VxCard& card);
    void removeStack(const VxStack& stack);
    void clear();

    // Negative steps lead to earlier visits. The card's stack opens and becomes the default stack.
    void go(int32_t steps);
    // To the first visit, or else to the last.
    void goEnd(bool toStart);
    // Null when the list is empty.
    VxCard* peek(int32_t steps) const;
    // One card to a line, from the position backwards. With a stack, only the cards of that stack.
    VxOwnedString copyNames(const VxStack* stack, VxNameForm form) const;

    void push(VxCard* card);
    // With nothing pushed, the current card of the home stack.
    VxCard* pop();

private:
    void insert(VxCard& card);
    void erase(size_t index);
    template<typename Condition>
    void eraseIf(Condition condition);
    size_t indexAt(int32_t steps) const;
    void goToPosition();

    std::vector<VxHandleOf<VxCard>> m_entries; // Later visits follow earlier ones.
    size_t m_position = 0;
    size_t m_start = 0;
};

extern VxCardList Vxrecentcards;
extern VxCardList Vxpushedcards;
