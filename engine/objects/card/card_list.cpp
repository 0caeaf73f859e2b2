/*
 * Keeps cards in a ring of handles with a position and a start mark, two indexes that insert and
 * erase adjust as entries come and go. Visits and pushes both go in after the position, while
 * going back or forward moves the position and then opens the card found there. A deleted card can
 * leave a null handle behind, so a lookup may give null even when the list has entries.
 */
#include "engine/objects/card/card_list.h"

#include "engine/core/engine_state.h"
#include "engine/core/services.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/list.h"
#include "foundation/string.h"

VxCardList Vxrecentcards;
VxCardList Vxpushedcards;

namespace {

const VxShutdownStep forgetCards{VxShutdownStage::Objects, [] {
                                     Vxrecentcards.clear();
                                     Vxpushedcards.clear();
                                 }};

} // namespace

void VxCardList::insert(VxCard& card)
{
    const size_t index = m_entries.empty() ? 0 : m_position + 1;
    // The mark stays with its entry: with A B C, position 0 and start 2, X goes in at 1 and start
    // becomes 3, still C.
    if (!m_entries.empty() && m_start >= index)
        ++m_start;
    m_entries.emplace(m_entries.begin() + static_cast<ptrdiff_t>(index), &card);
    m_position = index;
}

// A mark on the entry passes to the visit before it.
void VxCardList::erase(size_t index)
{
    m_entries.erase(m_entries.begin() + static_cast<ptrdiff_t>(index));
    // With A B C and a mark on A, erasing A moves the mark to (0 + 2 - 1) % 2 = 1, which is C.
    for (size_t* mark : {&m_position, &m_start}) {
        if (m_entries.empty())
            *mark = 0;
        else if (*mark >= index)
            *mark = (*mark + m_entries.size() - 1) % m_entries.size();
    }
}

template<typename Condition>
void VxCardList::eraseIf(Condition condition)
{
    // Runs backwards so that erasing does not shift entries still to be tested. Null handles go
    // too.
    for (size_t index = m_entries.size(); index-- > 0;) {
        if (!m_entries[index] || condition(*m_entries[index].get()))
            erase(index);
    }
}

size_t VxCardList::indexAt(int32_t steps) const
{
    // The list must not be empty, as its size is the divisor. With 3 entries, position 0 and steps
    // -4, 0 - 1 + 3 gives index 2.
    const auto size = static_cast<int64_t>(m_entries.size());
    return static_cast<size_t>((static_cast<int64_t>(m_position) + steps % size + size) % size);
}

void VxCardList::addCard(VxCard& card)
{
    if (Vxlockrecent || peek(0) == &card)
        return;
    insert(card);
    if (m_entries.size() > kMaxVisits) {
        // One step forward in the ring is also the entry the most steps back.
        const size_t furthest = indexAt(1);
        if (m_start == furthest)
            m_start = m_position;
        erase(furthest);
    }
}

void VxCardList::removeCard(const VxCard& card)
{
    eraseIf([&](const VxCard& entry) { return &entry == &card; });
}

void VxCardList::removeStack(const VxStack& stack)
{
    eraseIf([&](const VxCard& entry) { return entry.getOwner() == &stack; });
}

void VxCardList::clear()
{
    *this = {};
}

void VxCardList::go(int32_t steps)
{
    if (m_entries.empty())
        return;
    m_position = indexAt(steps);
    goToPosition();
}

void VxCardList::goEnd(bool toStart)
{
    if (m_entries.empty())
        return;
    m_position = m_start;
    go(toStart ? 0 : -1);
}

void VxCardList::goToPosition()
{
    // Closing and opening stacks may delete the card or its stack, so both are held by handles and
    // tested again afterwards.
    const VxHandleOf<VxCard> card = m_entries[m_position];
    if (card && Vxdefaultstack && card->getStack() != Vxdefaultstack && Vxdefaultstack->getHcStack())
        Vxdefaultstack->close();
    if (!card)
        return;
    const VxHandleOf<VxStack> stack = card->getStack();
    stack->setCard(*card.get());
    if (stack)
        stack->open();
    if (stack)
        Vxdefaultstack = stack.get();
}

VxCard* VxCardList::peek(int32_t steps) const
{
    return m_entries.empty() ? nullptr : m_entries[indexAt(steps)].get();
}

VxOwnedString VxCardList::copyNames(const VxStack* stack, VxNameForm form) const
{
    VxOwnedList names;
    bool succeeded = VxListCreateMutable('\n', names.out());
    for (int32_t steps = 0; steps < static_cast<int32_t>(m_entries.size()); ++steps) {
        if (const VxCard* card = peek(-steps); card && (stack == nullptr || card->getStack() == stack))
            succeeded = succeeded && VxListAppend(names, card->getNameForm(form).get());
    }
    VxOwnedString text;
    return succeeded && VxListCopyAsString(names, text.out()) ? text : nullptr;
}

void VxCardList::push(VxCard* card)
{
    // The temporary card of a background that is being edited does not outlast the editing.
    if (card)
        insert(card->getStack()->getRealCard(*card));
}

VxCard* VxCardList::pop()
{
    // Read before erase moves the position. A null entry is removed as well, and the home stack's
    // card is returned instead.
    VxCard* card = peek(0);
    if (!m_entries.empty())
        erase(m_position);
    VxStack* home = Vxdispatcher->getHomeStack();
    return card || home == nullptr ? card : &home->ensureCurrentCard();
}
