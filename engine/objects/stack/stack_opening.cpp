// Opening and closing a stack, with the messages that go with each. Any of their handlers may close the stack, delete
// it or go to another card, so the state is looked at again after every message.

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/nested_state.h"
#include "engine/core/defined_above/signals.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/redraw.h"
#include "engine/media/player.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/objects/stack/stack_list.h"
#include "platform/native_layer.h"

namespace {

constexpr double kModalWaitSeconds = 10;

bool isModal(VxStackMode mode)
{
    return mode == VxStackMode::Modal || mode == VxStackMode::Sheet;
}

// The stack whose window a sheet can hang from.
VxStack* findSheetParent(VxStack* wanted, const VxStack& sheet)
{
    for (VxStack* candidate : {wanted, Vxdefaultstack, Vxtopstack}) {
        if (candidate && candidate != &sheet && candidate->getWindow())
            return candidate;
    }
    return nullptr;
}

} // namespace

VxStackMode VxStack::getMode() const
{
    if (!isOpen())
        return VxStackMode::Closed;
    return getState(VxStackState::Iconic) ? VxStackMode::Iconic : m_mode;
}

VxStackMode VxStack::getModeOfStyle() const
{
    return getStyle() != 0 ? static_cast<VxStackMode>(getStyle() + kVxModeLessStyle) : VxStackMode::TopLevel;
}

VxStackMode VxStack::resolveMode(VxStackMode mode) const
{
    if (mode == VxStackMode::Default)
        mode = isOpen() && m_mode != VxStackMode::Closed ? m_mode : getModeOfStyle();
    return mode == VxStackMode::TopLevel && getCantModify() ? VxStackMode::LockedTopLevel : mode;
}

void VxStack::open()
{
    openWindow(m_rect, VxStackMode::Default);
}

bool VxStack::openWindow(const VxRectangle& around, VxStackMode mode, VxStack* parent, VxPlacement position,
                         VxPlacement alignment)
{
    if (getState(VxStackState::Opening | VxStackState::Closing | VxStackState::BeingDestroyed))
        return true;
    const VxObjectPin pin(*this);
    // A stack that a script has made is open as an object already: its window takes those openings over, so that its
    // card and controls keep what the script did to them before it showed.
    const bool openAsObject = std::exchange(m_isOpenAsObject, false);
    // The caller may have given the stack's own rectangle, which is about to change.
    const VxRectangle reference = around;
    Vxtodestroy.remove(getMainStack());
    mode = resolveMode(mode);

    // A stack that only changes its mode does so without messages.
    std::optional<VxScopedValue<bool>> messageLock;
    if (isOpen() && !openAsObject) {
        if (parent == nullptr && mode == m_mode) {
            bringToFront();
            return true;
        }
        messageLock.emplace(Vxlockmessages, true);
        close();
    }

    if (mode == VxStackMode::Sheet) {
        parent = findSheetParent(parent, *this);
        if (parent == nullptr)
            mode = VxStackMode::Modal;
    }
    if (parent || mode != m_mode)
        destroyWindow();
    m_mode = mode;
    m_windowPosition = position;
    m_windowAlignment = alignment;
    if (parent)
        m_parentStack = parent;
    if (!hasWindow())
        realizeWindow();

    if (openAsObject) {
        // The views of its controls were attached while there was no window to show them in.
        forEachNativeLayer([](VxNativeLayer& layer) {
            if (layer.isAttached())
                layer.onAttach();
        });
    } else if (getStackFlag(VxStackTraits::PreOpened)) {
        stepOpenCount(1);
    } else {
        VxObject::open();
    }
    placeWindow(reference, parent);
    if (isTopLevel())
        Vxbasedefaultstack = this;
    showCurrentCard(!openAsObject || m_currentCard == nullptr || !m_currentCard->isOpen());

    // Dialogs, palettes and menus are not bound by the locks of the handler that opens them.
    std::optional<VxNestedState> freshState;
    if (!isTopLevel())
        freshState.emplace(true);
    return runOpening(reference);
}

void VxStack::openAsObject()
{
    if (isOpen())
        return;
    m_isOpenAsObject = true;
    if (getStackFlag(VxStackTraits::PreOpened))
        stepOpenCount(1);
    else
        VxObject::open();
    ensureCurrentCard().open();
    updateCardRect();
}

void VxStack::closeAsObject()
{
    if (!std::exchange(m_isOpenAsObject, false))
        return;
    if (m_currentCard)
        m_currentCard->close();
    if (getStackFlag(VxStackTraits::PreOpened))
        stepOpenCount(-1);
    else
        VxObject::close();
}

void VxStack::bringToFront()
{
    Vxstacks.moveToTop(this);
    raiseWindow();
    noteDynamicCard();
}

void VxStack::noteDynamicCard()
{
    if (getFlag(VxStackFlags::DynamicPaths))
        Vxdynamiccard = m_currentCard;
}

void VxStack::showCurrentCard(bool openCard)
{
    const VxScreenLock lock;
    Vxstacks.push(*this);
    VxCard& card = ensureCurrentCard();
    if (openCard)
        card.open();
    updateCardRect();
}

bool VxStack::runOpening(const VxRectangle& reference)
{
    VxCard& card = *m_currentCard;
    const VxObjectPin pin(card);
    keepWindowOnDisplay();
    setState(VxStackState::Opening, true);
    noteDynamicCard();

    bool succeeded;
    {
        const VxPlayersDetachedScope detached(*this);
        succeeded = sendOpeningMessages(card, true);
    }
    if (succeeded)
        fitMenuOnScreen(reference);
    applyWindowRect();
    if (succeeded) {
        if (isShowing(card) && isTopLevel())
            Vxrecentcards.addCard(card);
        markTitle();
        openIcon();
        if (isOpen() && isVisible())
            showWindow();
        succeeded = sendOpeningMessages(card, false);
    }
    setState(VxStackState::Opening, false);
    if (succeeded && Vxmousestack == this)
        resetCursor(true);
    if (succeeded && isModal(m_mode))
        runModalLoop();
    return succeeded;
}

void VxStack::openIcon()
{
    if (isOpen() && m_windowSettings.iconId != 0)
        m_openIcon = getControlById(VxObjectType::Image, m_windowSettings.iconId);
    if (m_openIcon)
        m_openIcon->open();
}

// A failure counts only while the card is still the one on show.
bool VxStack::sendOpeningMessages(VxCard& card, bool preOpen)
{
    const auto send = [&](VxNameRef message) { return card.sendMessage(message) != VxExecStatus::Error; };
    return runWhileShowing(card, {[&] { return send(preOpen ? VxNames::PreOpenStack : VxNames::OpenStack); },
                                  [&] { return card.openBackgrounds(preOpen, nullptr); },
                                  [&] { return send(preOpen ? VxNames::PreOpenCard : VxNames::OpenCard); },
                                  [&] { return card.openControls(preOpen); }}) ||
           !isShowing(card);
}

void VxStack::runModalLoop()
{
    while (isOpen() && isModal(m_mode) && !Vxquit) {
        VxUtilStateReset(true);
        VxUtilRunDeferredActions(kVxDeferredRedraw);
        VxDispatchPendingSignals();
        Vxscreen->wait(kModalWaitSeconds, true, true);
    }
    // A loop left because the engine quits leaves the dialog no longer running as one; a stack that a handler opened
    // again in another mode meanwhile keeps that mode.
    if (isModal(m_mode))
        m_mode = VxStackMode::Closed;
}

void VxStack::close()
{
    // A handler of a closing message may close the stack again: the close that is under way does the work.
    if (!isOpen() || getState(VxStackState::Closing))
        return;
    const VxObjectPin pin(*this);
    if (m_isOpenAsObject)
        return closeAsObject();
    const VxScreenLock lock;
    if (m_menu.isMenuStack && m_menu.scroll != 0)
        scrollMenu(-m_menu.scroll, false);
    // Its pending steps go with the window.
    m_menu.scrolling = VxMenuScrolling::None;
    setState(VxStackState::Closing, true);
    stopEditingBackground();
    sendClosingMessages();
    setState(VxStackState::Suspended, false);
    m_currentCard->close();

    if (m_vScroll != 0) {
        m_rect.height = static_cast<uint16_t>(m_rect.height + std::exchange(m_vScroll, 0));
        applyWindowRect();
    }
    if (Vxopenmenustack == this)
        Vxopenmenustack.reset();
    setIconicState(false);
    for (VxStack** global : {&Vxmousestack, &Vxclickstack, &Vxfocusedstack}) {
        if (*global == this)
            *global = nullptr;
    }
    Vxstacks.remove(*this);

    hideWindow();
    if (m_openIcon)
        std::exchange(m_openIcon, nullptr)->close();
    if (getFlag(VxStackFlags::DestroyWindow) && this != Vxdispatcher->getHomeStack()) {
        destroyWindow();
        setState(VxStackState::Moved, false);
    }
    if (getStackFlag(VxStackTraits::PreOpened))
        stepOpenCount(-1);
    else
        VxObject::close();
    setState(VxObjectState::MouseInside | VxStackState::Closing | VxObjectState::KeyboardFocus, false);
}

void VxStack::sendClosingMessages()
{
    m_currentCard->closeControls();
    m_currentCard->sendMessage(VxNames::CloseCard);
    m_currentCard->closeBackgrounds(nullptr);
    m_currentCard->sendMessage(VxNames::CloseStack);
}

void VxStack::preOpen(bool force)
{
    if ((m_substacks.empty() && !force) || !setStackFlag(VxStackTraits::PreOpened, true))
        return;
    VxObject::open();
    stepOpenCount(-1);
}

void VxStack::undoPreOpen()
{
    if (!setStackFlag(VxStackTraits::PreOpened, false))
        return;
    stepOpenCount(1);
    VxObject::close();
}

void VxStack::checkDestroy()
{
    VxStack& mainStack = getMainStack();
    if (!Vxdispatcher->isMainStack(&mainStack) || &mainStack == Vxdispatcher->getHomeStack() ||
        !mainStack.getFlag(VxStackFlags::DestroyStack))
        return;
    if (mainStack.visitStackAndSubstacks([](VxStack& stack) { return !stack.isOpen(); }))
        Vxtodestroy.push(mainStack);
}
