// The cards of a stack: finding them, and adding, moving and removing them.

#include "engine/core/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

// Hands out a card even when the stack has none: a copy of the template card is then appended, and
// appendCard makes it current. So a mere question about the current card can add a card to the
// stack.
VxCard& VxStack::ensureCurrentCard()
{
    return m_currentCard ? *m_currentCard : appendCardFromTemplate();
}

VxCard& VxStack::appendCardFromTemplate()
{
    return appendCard(std::make_unique<VxCard>(*Vxtemplatecard));
}

// Takes ownership and puts the card last. A card that arrives with an id keeps it, which
// copyContents relies on when it sets the old id beforehand; id 0 asks for a new one.
VxCard& VxStack::appendCard(std::unique_ptr<VxCard> newCard)
{
    VxCard& card = m_cards.append(std::move(newCard));
    card.setOwner(this);
    if (card.getId() == 0)
        card.setId(newObjectId());
    // The id has to be settled before this, since the table finds the card by it.
    addToIdTable(card);
    if (m_currentCard == nullptr)
        m_currentCard = &card;
    return card;
}

// The card goes in at the end first, then behind the current card, and becomes current itself. In
// a stack without a current card appendCard has already made it so, and the move is skipped.
VxExecStatus VxStack::addCard(std::unique_ptr<VxCard> newCard)
{
    const VxObjectPin stackPin(*this);
    stopEditingBackground();
    VxCard& card = appendCard(std::move(newCard));
    const VxObjectPin pin(card);
    // Changing cards can run handlers that delete the new one. The handle is empty then, and the
    // message is left out.
    const VxObjectHandle alive = &card;
    if (&card != m_currentCard) {
        // The index counts from 0 and the number from 1, hence + 2: with the current card at index
        // 2, the third card, the new one gets number 4. Its own place at the end does not shift
        // the others when it is taken out.
        insertCardAt(card, static_cast<int64_t>(m_cards.indexOf(m_currentCard).value()) + 2);
        setCard(card);
    }
    return alive ? card.sendMessage(VxNames::NewCard) : VxExecStatus::Normal;
}

// Gives the card back to the caller, or null when it stays. A stack left by its current card goes
// to another one first, by setCard, and by switchCard if that did not lead away.
std::unique_ptr<VxCard> VxStack::removeCard(VxCard& card)
{
    const VxObjectPin pin(card);
    // The handlers that run on the way may come back to the card, or a closing stack may refuse to go anywhere.
    const auto successor = [&]() -> VxCard& {
        // The last card is replaced by a copy of the template, so the stack does not end up empty.
        // Otherwise the next card follows, going round: index 3 of 4 gives (3 + 1) % 4 = 0.
        if (m_cards.size() == 1)
            return appendCardFromTemplate();
        return m_cards[(*m_cards.indexOf(&card) + 1) % m_cards.size()];
    };
    stopEditingBackground();
    if (m_currentCard == &card)
        setCard(successor());
    // Background editing was stopped above, but a handler may have started it again on this card,
    // and then the card is still in use.
    if (m_editing.realCard == &card)
        return nullptr;
    if (m_currentCard == &card)
        switchCard(successor());

    // The id table and the lists of recent and pushed cards must let go of the card before its
    // ownership leaves the stack.
    removeFromIdTable(card);
    markTitle();
    Vxrecentcards.removeCard(card);
    Vxpushedcards.removeCard(card);
    return m_cards.take(card);
}

// The number counts from 1 among the cards that remain once this one is taken out, and is clamped:
// with 5 remaining, 0 gives index 0 and 99 gives index 5, the end. A card of another stack changes
// nothing.
void VxStack::insertCardAt(VxCard& card, int64_t number)
{
    std::unique_ptr<VxCard> moved = m_cards.take(card);
    if (!moved)
        return;
    const int64_t index = std::clamp<int64_t>(number, 1, static_cast<int64_t>(m_cards.size()) + 1) - 1;
    m_cards.insert(static_cast<size_t>(index), std::move(moved));
    markTitle();
}

void VxStack::reorderCards(const std::vector<VxCard*>& order)
{
    std::unordered_map<const VxCard*, size_t> ranks;
    // A card that is listed twice keeps its first rank, as emplace leaves an existing entry alone.
    for (const VxCard* card : order)
        ranks.emplace(card, ranks.size());
    std::vector<std::unique_ptr<VxCard>> cards = m_cards.takeAll();
    // Cards that are not listed share a rank behind the listed ones, and the stable sort keeps
    // them in their old order: A B C D with the order C, A becomes C A B D.
    std::ranges::stable_sort(cards, {}, [&](const std::unique_ptr<VxCard>& card) {
        const auto rank = ranks.find(card.get());
        return rank != ranks.end() ? rank->second : ranks.size();
    });
    for (std::unique_ptr<VxCard>& card : cards)
        m_cards.append(std::move(card));
    markTitle();
}

// Lookups

void VxStack::setBackgroundFilter(const VxGroup& background)
{
    // Id 0 means that no background is asked for, see passesFilters.
    m_backgroundFilter = background.getId();
}

bool VxStack::passesFilters(const VxCard& card) const
{
    return (!getState(VxStackState::MarkedFilter) || card.isMarked()) &&
           (m_backgroundFilter == 0 || card.hasControlId(m_backgroundFilter));
}

// Goes once round, ending with the current card itself.
VxCard* VxStack::getNeighborCard(bool forwards)
{
    const size_t count = m_cards.size();
    const size_t current = m_cards.indexOf(&getRealCard(*m_currentCard)).value_or(0);
    for (size_t step = 1; step <= count; ++step) {
        // Going back adds the count before it subtracts, because the index is unsigned: from 0 of
        // 4 cards, one step back is (0 + 4 - 1) % 4 = 3.
        VxCard& card = m_cards[(forwards ? current + step : current + count - step) % count];
        if (passesFilters(card))
            return &card;
    }
    return nullptr;
}

VxCard* VxStack::getCardByPosition(VxChunkType position)
{
    VxCard& current = ensureCurrentCard();
    if (position == VxChunkType::This)
        return &current;
    if (position == VxChunkType::Next || position == VxChunkType::Previous)
        return getNeighborCard(position == VxChunkType::Next);
    return getCardByNumber(VxLookupOrdinalAsNumber(position, [&] { return countObjects(VxObjectType::Card); }));
}

// Numbers start at 1 and count just the cards that pass the filters: when only cards 2 and 5 are
// marked, the marked filter makes number 2 the fifth card.
VxCard* VxStack::getCardByNumber(uint32_t number)
{
    ensureCurrentCard();
    if (number == 0 || number > m_cards.size())
        return nullptr;
    if (!getState(VxStackState::MarkedFilter) && m_backgroundFilter == 0)
        return &m_cards[number - 1];
    for (VxCard& card : m_cards) {
        if (passesFilters(card) && --number == 0)
            return &card;
    }
    return nullptr;
}

VxCard* VxStack::getCardById(uint32_t id)
{
    const auto hasId = [&](const VxCard& card) { return card.getId() == id || (id != 0 && card.getAltId() == id); };
    // The current card is found even if it fails the filters. During background editing this
    // shortcut is skipped, so that the real card comes back.
    if (hasId(ensureCurrentCard()) && !isEditingBackground())
        return m_currentCard;
    if (VxCard* card = findCardById(id); card && passesFilters(getRealCard(*card)))
        return &getRealCard(*card);
    // findCardById knows nothing of alternative ids, so those need a search of their own.
    for (VxCard& card : m_cards) {
        if (hasId(card) && passesFilters(card))
            return &card;
    }
    return nullptr;
}

VxCard* VxStack::getCardByName(VxNameRef name)
{
    ensureCurrentCard();
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return getCardByNumber(*number);
    for (VxCard& card : m_cards) {
        if (VxLookupNameMatches(name, card) && passesFilters(card))
            return &card;
    }
    return nullptr;
}

// Ignores the filters and may return the card used for background editing, so callers that want
// the one in the list go through getRealCard. A card found by the search enters the id table for
// the next time.
VxCard* VxStack::findCardById(uint32_t id)
{
    if (m_editing.card && m_editing.card->getId() == id)
        return m_editing.card.get();
    if (VxObject* known = lookupId(id); known && known->isCard())
        return static_cast<VxCard*>(known);
    for (VxCard& card : m_cards) {
        if (card.getId() == id) {
            addToIdTable(card);
            return &card;
        }
    }
    return nullptr;
}

uint32_t VxStack::countGroups()
{
    // The count is kept until the generation of the control counts moves on, and is then taken
    // again.
    if (!m_groupCount || m_groupCount->first != VxControlCounts::generation()) {
        uint32_t groups = 0;
        for (const VxControl& control : m_controls)
            groups += control.isGroup() ? 1 : 0;
        m_groupCount.emplace(VxControlCounts::generation(), groups);
    }
    return m_groupCount->second;
}

// With upTo the result is the number of that object among its kind, as it is counted before the
// loop stops; without it, the total. The card being edited is replaced by its real card, the one
// that the list holds.
uint32_t VxStack::countObjects(VxObjectType type, const VxObject* upTo)
{
    if (upTo && upTo == m_editing.card.get())
        upTo = m_editing.realCard;
    uint32_t count = 0;
    const auto countIn = [&](const auto& objects, auto counts) {
        for (const auto& object : objects) {
            count += counts(object) ? 1 : 0;
            if (&object == upTo)
                break;
        }
    };
    const auto always = [](const VxObject&) { return true; };

    if (type == VxObjectType::Stack)
        countIn(m_substacks, always);
    else if (type == VxObjectType::AudioClip || type == VxObjectType::VideoClip)
        countIn(getClips(type), always);
    else if (type == VxObjectType::Card)
        countIn(m_cards, [&](const VxCard& card) { return passesFilters(card); });
    else if (type == VxObjectType::Background && upTo == nullptr)
        count = countGroups();
    else if (type == VxObjectType::Background)
        countIn(m_controls, [](const VxControl& control) { return control.isGroup(); });
    else
        ensureCurrentCard().countObjects(type, VxControlFilter::None, upTo, count);
    return count;
}

// An unknown card id falls back to the current card. Both the card and its real card are asked, as
// they can differ during background editing.
bool VxStack::isObjectOnCard(uint32_t cardId, uint32_t objectId)
{
    VxCard* card = findCardById(cardId);
    VxCard& shown = card ? *card : ensureCurrentCard();
    return shown.hasControlId(objectId) || getRealCard(shown).hasControlId(objectId);
}
