// Making a card its stack's current card for a while, without any message, so that what is drawn or printed is
// what that card shows: the fields hold the text of the card that is current.

#pragma once

class VxCard;
class VxStack;

class VxCardVisit {
public:
    // Nothing changes when the card is current already.
    VxCardVisit(VxStack& stack, VxCard& card);
    ~VxCardVisit();
    VxCardVisit(const VxCardVisit&) = delete;
    VxCardVisit& operator=(const VxCardVisit&) = delete;

private:
    VxStack& m_stack;
    VxCard* m_earlier;
    bool m_visiting = false;
};
