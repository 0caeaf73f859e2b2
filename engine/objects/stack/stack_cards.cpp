// The cards of a stack: finding them, adding and removing them, and going from one to another.

#include "engine/kernel/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

VxCard& VxStack::ensureCurrentCard()
{
    return m_currentCard ? *m_currentCard : appendCardFromTemplate();
}

VxCard& VxStack::appendCardFromTemplate()
{
    return appendCard(std::make_unique<VxCard>(*Vxtemplatecard));
}

VxCard& VxStack::appendCard(std::unique_ptr<VxCard> newCard)
{
    VxCard& card = m_cards.append(std::move(newCard));
    card.setOwner(this);
    if (card.getId() == 0)
        card.setId(newObjectId());
    addToIdTable(card);
    if (m_currentCard == nullptr)
        m_currentCard = &card;
    return card;
}

VxExecStatus VxStack::addCard(std::unique_ptr<VxCard> newCard)
{
    VxCard& card = appendCard(std::move(newCard));
    const VxObjectPin pin(card);
    if (&card != m_currentCard) {
        insertCardAt(card, static_cast<int64_t>(*m_cards.indexOf(m_currentCard)) + 2);
        setCard(card);
    }
    return card.sendMessage(VxNames::NewCard);
}

std::unique_ptr<VxCard> VxStack::removeCard(VxCard& card)
{
    const VxObjectPin pin(card);
    // The handlers that run on the way may come back to the card, or a closing stack may refuse to go anywhere.
    const auto successor = [&]() -> VxCard& {
        if (m_cards.size() == 1)
            return appendCardFromTemplate();
        return m_cards[(*m_cards.indexOf(&card) + 1) % m_cards.size()];
    };
    if (m_currentCard == &card)
        setCard(successor());
    if (m_currentCard == &card)
        switchCard(successor());

    removeFromIdTable(card);
    markTitle();
    // TODO(#5): drop the card from the recent and the pushed cards.
    return m_cards.take(card);
}

void VxStack::insertCardAt(VxCard& card, int64_t number)
{
    std::unique_ptr<VxCard> moved = m_cards.take(card);
    if (!moved)
        return;
    const int64_t index = std::clamp<int64_t>(number, 1, static_cast<int64_t>(m_cards.size()) + 1) - 1;
    m_cards.insert(static_cast<size_t>(index), std::move(moved));
    markTitle();
}

// The new card opens first, so that the backgrounds which both have stay open.
void VxStack::switchCard(VxCard& card)
{
    VxCard* previous = std::exchange(m_currentCard, &card);
    if (previous == nullptr || previous == &card || !previous->isOpen())
        return;
    card.open();
    previous->close();
    updateCardRect();
}

bool VxStack::setCard(VxCard& card, bool, bool)
{
    if (getState(VxStackState::Closing))
        return true;
    // TODO(#5): stop editing the background. A stack with a window also sends the closing and opening messages, records
    // the recent and the dynamic card, and plays the visual effects.
    switchCard(card);
    return true;
}

// Lookups

void VxStack::setBackgroundFilter(const VxGroup& background)
{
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
    const size_t current = m_cards.indexOf(m_currentCard).value_or(0);
    for (size_t step = 1; step <= count; ++step) {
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
    if (hasId(ensureCurrentCard()))
        return m_currentCard;
    if (VxCard* card = findCardById(id); card && passesFilters(*card))
        return card;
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

VxCard* VxStack::findCardById(uint32_t id)
{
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

uint32_t VxStack::countObjects(VxObjectType type, const VxObject* upTo)
{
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
    else if (type == VxObjectType::Background)
        countIn(m_controls, [](const VxControl& control) { return control.isGroup(); });
    else
        ensureCurrentCard().countObjects(type, VxControlFilter::None, upTo, count);
    return count;
}

bool VxStack::isObjectOnCard(uint32_t cardId, uint32_t objectId)
{
    const VxCard* card = findCardById(cardId);
    return (card ? *card : ensureCurrentCard()).hasControlId(objectId);
}
