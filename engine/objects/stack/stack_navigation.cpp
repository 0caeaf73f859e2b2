// Going from one card to another. Any handler on the way may go elsewhere, close the stack or delete either card, so
// the state is looked at again after every message.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/redraw.h"
#include "engine/media/player.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_search.h"
#include "engine/objects/stack/stack.h"

namespace {

bool send(VxCard& card, VxNameRef message)
{
    return card.sendMessage(message) != VxExecStatus::Error;
}

} // namespace

bool VxStack::runWhileShowing(const VxCard& card, std::initializer_list<std::function<bool()>> steps)
{
    for (const auto& step : steps) {
        if (!isShowing(card) || !step())
            return false;
    }
    return isShowing(card);
}

// The new card opens first, so that the backgrounds which both have stay open. A card takes the size of its stack
// whether or not the stack is open, so that what is placed on it is placed as on a shown card.
void VxStack::switchCard(VxCard& card)
{
    VxCard* previous = std::exchange(m_currentCard, &card);
    if (previous != nullptr && previous != &card && previous->isOpen()) {
        card.open();
        previous->close();
        if (getWindow() && getMenubarScroll() != m_vScroll) {
            applyWindowRect();
            updateMenubar();
        }
    }
    updateCardRect();
}

void VxStack::returnToCard(VxCard* card)
{
    if (card)
        m_currentCard = card;
    if (isOpen() && !m_currentCard->isOpen()) {
        m_currentCard->open();
        updateCardRect();
    }
    for (VxCard& other : m_cards) {
        if (!isShowing(other))
            other.close();
    }
}

bool VxStack::setCard(VxCard& card, bool recordRecent, bool setDynamicCard)
{
    if (getState(VxStackState::Closing))
        return true;
    const VxObjectPin pin(card);
    const VxHandleOf<VxCard> target = &card;
    if (&card != m_currentCard)
        stopEditingBackground();
    if (!target)
        return true;
    if (getWindow() == nullptr || !m_currentCard->isOpen()) {
        switchCard(card);
        // With nothing to show them in, the effects are dropped as if they had played.
        if (VxVisualEffectsAreQueued() && !VxRedrawIsScreenLocked())
            VxStackPlayVisualEffects(*this, card.getRect());
        return true;
    }

    // While the screen is locked the effects wait for it to be unlocked.
    const bool withEffects = VxVisualEffectsAreQueued() && !VxRedrawIsScreenLocked();
    if (withEffects)
        VxStackSnapshotForEffect(*this, m_currentCard->getRect());
    VxCard& previous = *m_currentCard;
    if (&card == &previous) {
        if (withEffects)
            VxStackPlayVisualEffects(*this, card.getRect());
        return true;
    }

    const VxObjectPin previousPin(previous);
    const bool hadFocus = getState(VxObjectState::KeyboardFocus);
    std::optional<VxScreenLock> screenLock(std::in_place);
    if (!leaveCard(previous, card))
        return !isShowing(previous);
    if (!target)
        return true;
    if (!enterCard(card, previous, setDynamicCard)) {
        redrawAll();
        markTitle();
        return !isShowing(card);
    }
    {
        const VxScopedValue messageLock(Vxlockmessages, true);
        if (isTopLevel()) {
            markTitle();
            if (recordRecent)
                Vxrecentcards.addCard(card);
        }
        redrawAll();
        screenLock.reset();
        if (withEffects && VxVisualEffectsAreQueued())
            VxStackPlayVisualEffects(*this, card.getRect());
    }
    return finishCardChange(card, previous, hadFocus);
}

bool VxStack::leaveCard(VxCard& card, const VxCard& next)
{
    VxClearFoundText();
    if (Vxmousestack == this)
        card.mouseLeave();
    if (getState(VxObjectState::KeyboardFocus))
        card.focusOut();
    return runWhileShowing(card, {[&] { return card.closeControls(); }, [&] { return send(card, VxNames::CloseCard); },
                                  [&] { return card.closeBackgrounds(&next); }});
}

bool VxStack::enterCard(VxCard& card, VxCard& previous, bool setDynamicCard)
{
    if (setDynamicCard && getFlag(VxStackFlags::DynamicPaths))
        Vxdynamiccard = &card;
    Vxscreen->cancelMessageObject(previous, VxNames::Idle);
    switchCard(card);
    const VxPlayersDetachedScope detached(*this);
    return runWhileShowing(card,
                           {[&] { return card.openBackgrounds(true, &previous); },
                            [&] { return send(card, VxNames::PreOpenCard); }, [&] { return card.openControls(true); }});
}

bool VxStack::finishCardChange(VxCard& card, VxCard& previous, bool hadFocus)
{
    const bool opened = runWhileShowing(card, {[&] { return card.openBackgrounds(false, &previous); },
                                               [&] { return send(card, VxNames::OpenCard); },
                                               [&] { return card.openControls(false); }});
    if (!isShowing(card))
        return true;
    if (hadFocus)
        VxRedrawIsScreenLocked() ? card.focusIn() : focusIn();
    if (Vxmousestack == this && !mouseMove(Vxmousex, Vxmousey))
        m_currentCard->sendMessage(VxNames::MouseEnter);
    return opened;
}

void VxStack::flipCards(uint32_t count)
{
    const VxObjectPin pin(*this);
    const bool markedOnly = getState(VxStackState::MarkedFilter);
    const VxScopedValue anyBackground(m_backgroundFilter, 0u);
    for (; count != 0; --count) {
        setState(VxStackState::MarkedFilter, markedOnly);
        VxCard* next = getCardByPosition(VxChunkType::Next);
        // The handlers of the card see every card.
        clearMarkedFilter();
        if (next == nullptr)
            break;
        setCard(*next);
        if (Vxscreen->checkAbortKey()) {
            Vxexecerrors.add(VxExecErrors::RepeatAborted, 0, 0);
            break;
        }
    }
    setState(VxStackState::MarkedFilter, markedOnly);
}
