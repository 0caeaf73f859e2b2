/*
 * Takes a script to a card, keeps the visited and pushed cards moving, and closes stacks. Going to
 * a given card runs a Journey, which picks the mode and place, takes over another stack's window
 * if asked, and then sets the card and opens the stack. Relative moves go through the shared list
 * Vxrecentcards instead, while pushing and popping use Vxpushedcards. Handlers may run at many of
 * these steps, so cards and stacks needed afterwards are held by handles or pins.
 */
#include "engine/exec/interface/navigation/navigation.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/exec/variables/variable.h"
#include "engine/media/player.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>
#include <cmath>

namespace VxExecErrors {
constexpr VxExecError GoMenuNeedsButton{230};
}

namespace {

struct GoOptions {
    VxStackMode mode = VxStackMode::Default;
    VxStringRef window = nullptr;
    bool inThisWindow = false;
    bool visible = true;

    // Both ways of naming a window lead to takeOverWindow, and both keep the stack's own style
    // from choosing the mode.
    bool reusesWindow() const { return window != nullptr || inThisWindow; }
};

// One "go" to a card, whose stack may open in a window of its own or move into another's.
class Journey {
public:
    // The pin is made from m_stack, so m_stack must stay declared before m_pin.
    Journey(VxExecutionContext& context, VxCard& card, const GoOptions& options)
        : m_context(context),
          m_options(options),
          m_card(&card),
          m_stack(*card.getStack()),
          m_pin(m_stack),
          m_mode(options.mode)
    {}

    // The steps depend on each other: the place gives the mode and base that arrive uses, and a
    // takeover may replace that mode.
    void run()
    {
        if (!choosePlace())
            return m_context.throwError(VxExecErrors::GoMenuNeedsButton);
        // Read before the stack changes windows, since finishTakeOver reports it as the old size.
        const VxRectangle oldRect = m_stack.getRect();
        if (m_options.reusesWindow() && !takeOverWindow())
            return m_context.throwError(VxExecErrors::GoWindow);
        // Only a mode that the caller asked for forces the screen open. One that choosePlace took
        // from the stack's style does not.
        if (!m_options.reusesWindow() && m_options.mode != VxStackMode::Default && m_mode >= VxStackMode::Modeless)
            VxRedrawForceUnlockScreen();

        const bool arrived = arrive(oldRect);
        // A stack that ends up in another mode, such as a sheet or a menu, leaves the default
        // stack as it was.
        if (m_stack.getMode() == VxStackMode::TopLevel || m_stack.getMode() == VxStackMode::LockedTopLevel)
            Vxdefaultstack = &m_stack;
        if (Vxmousestack)
            Vxmousestack->resetCursor(true);
        // An abort raised along the way fails the statement even though the card was reached.
        if (!arrived || Vxabortscript)
            m_context.setError();
    }

private:
    bool choosePlace()
    {
        // A menu hangs from the button whose script is running, and that button's rectangle in
        // window coordinates is its place. m_base stays null on this path.
        if (VxStackModeIsMenu(m_mode)) {
            VxObject* button = m_context.object();
            if (!button || button->getType() != VxObjectType::Button || !VxInterfaceBeginStackMenu(*button, m_stack))
                return false;
            m_reference = button->getStack()->stackToWindowRect(button->getRect());
            return true;
        }
        VxStack* running = VxInterfaceGetRunningStack(m_context);
        // When the running stack is closed, the top stack stands in for it, so the new window is
        // placed by one that is open.
        m_base = &VxInterfaceOpenOrTopStack(running ? *running : m_stack);
        m_reference = m_base->getRect();
        // A stack with a style of its own opens in the mode that lies kVxModeLessStyle above the
        // style's number.
        if (m_mode == VxStackMode::Default && m_stack.getStyle() != 0 && !m_options.reusesWindow())
            m_mode = static_cast<VxStackMode>(m_stack.getStyle() + kVxModeLessStyle);
        return true;
    }

    VxStack* findWindowOwner() const
    {
        if (m_options.inThisWindow)
            return Vxdefaultstack;
        // A number is tried as a window id first. If no window has it, the text is still looked up
        // as a stack, so a stack named "12" can be reached.
        if (int32_t number = 0; VxUtilStringToInt32(m_options.window, number)) {
            if (VxPlatformWindow* window = Vxscreen->getWindowWithId(static_cast<uint32_t>(number)))
                return Vxdispatcher->findStackForWindow(window);
        }
        VxStack* running = VxInterfaceGetRunningStack(m_context);
        return running ? running->findStackByString(m_options.window) : nullptr;
    }

    // The movies of the window's players close, and the players made for video clips go with them.
    static void closePlayersOf(const VxStack& owner)
    {
        // Players are collected before they are stopped, because stopping one may delete it and
        // break the walk along the list. The handles turn null for those that go meanwhile.
        std::vector<VxHandleOf<VxPlayer>> playing;
        for (VxPlayer* player = Vxplayers; player; player = player->next())
            if (player->isPrepared() && player->getStack() == &owner)
                playing.emplace_back(player);
        for (const VxHandleOf<VxPlayer>& held : playing)
            if (VxPlayer* player = held.get())
                std::ignore = player->playStop();
    }

    bool takeOverWindow()
    {
        VxStack* owner = findWindowOwner();
        if (owner == nullptr || !owner->isOpen())
            return false;
        // The stack is in that window already. Without a screen lock, arrive skips the steps that
        // finish a takeover.
        if (owner == &m_stack)
            return true;
        const VxStackMode mode = owner->getWindowMode();
        if (mode == VxStackMode::Modal || mode == VxStackMode::Sheet)
            return false;

        const VxObjectPin pin(*owner);
        // The picture for a queued effect has to be taken while the former owner still shows its
        // card, and before the lock below.
        if (VxVisualEffectsAreQueued() && !VxRedrawIsScreenLocked())
            VxStackSnapshotForEffect(*owner, owner->getCard()->getRect());
        // Besides holding back drawing, the lock tells arrive that a window is changing hands. If
        // takeWindow fails, it is released with the Journey.
        m_screenLock.emplace();
        m_formerOwner = owner;
        owner->focusOut();
        m_stack.close();
        closePlayersOf(*owner);
        // The window keeps its mode, whatever mode the caller gave.
        m_mode = mode;
        return m_stack.takeWindow(*owner);
    }

    bool arrive(const VxRectangle& oldRect)
    {
        const VxOpeningScope opening(m_context);
        if (!m_options.visible && m_stack.isVisible()) {
            if (VxPlatformWindow* window = m_stack.getWindow())
                Vxscreen->closeWindow(window);
            m_stack.setFlag(VxObjectFlags::Visible, false);
        }
        VxStack* parent = m_mode == VxStackMode::Sheet || m_mode == VxStackMode::Drawer ? m_base.get() : nullptr;
        // Setting the card may run handlers that delete the parent, so the handle is read only
        // after that, when the window opens.
        const VxHandleOf<VxStack> heldParent = parent;
        // If the card itself was deleted meanwhile, the stack opens with the card it has.
        const bool arrived = (!m_card || m_stack.setCard(*m_card.get(), true, true)) &&
                             m_stack.openWindow(m_reference, m_mode, heldParent.get());
        // Done even when arriving failed, since the lock must end and the former owner must still
        // be closed.
        if (m_screenLock)
            finishTakeOver(oldRect);
        return arrived;
    }

    void finishTakeOver(const VxRectangle& oldRect)
    {
        const VxRectangle rect = m_stack.getCard()->getRect();
        // The new size comes first, then the old: a stack of 400 by 300 that now shows a card of
        // 640 by 480 sends 640, 480, 400, 300.
        m_stack.getCard()->sendMessageWithNumbers(VxNames::ResizeStack,
                                                  {rect.width, rect.height, oldRect.width, oldRect.height});
        // Unlocked before the effects play, so that they can be seen.
        m_screenLock.reset();
        if (VxVisualEffectsAreQueued())
            VxStackPlayVisualEffects(m_stack, m_stack.getCard()->getRect());
        // It has had its closing messages already.
        if (m_formerOwner) {
            // Messages are locked for this close alone, so the focusIn that follows is not
            // affected.
            const VxScopedValue lock(Vxlockmessages, true);
            m_formerOwner->close();
        }
        m_stack.focusIn();
    }

    VxExecutionContext& m_context;
    const GoOptions& m_options;
    const VxHandleOf<VxCard> m_card;
    VxStack& m_stack;
    const VxObjectPin m_pin;
    // Starts as the caller's mode; choosePlace may derive it from the style, and takeOverWindow
    // replaces it with the owner's.
    VxStackMode m_mode;
    VxRectangle m_reference{};
    VxHandleOf<VxStack> m_base;
    VxHandleOf<VxStack> m_formerOwner;
    std::optional<VxScreenLock> m_screenLock; // Held while a window changes hands.
};

void VxInterfaceGoCard(VxExecutionContext& context, VxCard* card, const GoOptions& options)
{
    if (card)
        Journey(context, *card, options).run();
    else
        VxInterfaceSetResultIfClear("No such card");
}

} // namespace

void VxInterfaceSetResultIfClear(const char* text)
{
    if (Vxresult->isClear())
        VxExecutionContext::setTheResultToCString(text);
}

void VxInterfaceExecGoCardAsMode(VxExecutionContext& context, VxCard* card, VxStackMode mode, bool visible,
                                 bool inThisWindow)
{
    VxInterfaceGoCard(context, card, {.mode = mode, .inThisWindow = inThisWindow, .visible = visible});
}

void VxInterfaceExecGoCardInWindow(VxExecutionContext& context, VxCard* card, VxStringRef window, bool visible)
{
    // The mode counts only if the stack is in that window already. A window that changes hands
    // brings its own.
    VxInterfaceGoCard(context, card, {.mode = VxStackMode::Modeless, .window = window, .visible = visible});
}

void VxInterfaceExecGoHome(VxExecutionContext& context, VxCard* card)
{
    // Closing the default stack may delete this card. The handle then gives null, and the go ends
    // with the text for a missing card.
    const VxHandleOf<VxCard> home = card;
    if (card && card->getStack() != Vxdefaultstack)
        VxInterfaceExecCloseDefaultStack(context);
    VxInterfaceGoCard(context, home.get(), {});
}

void VxInterfaceExecGoRecentCard(VxExecutionContext&)
{
    Vxrecentcards.go(-1);
}

void VxInterfaceExecGoCardRelative(VxExecutionContext&, bool forward, double count)
{
    // Going back 3 gives -3, and a count of 100000 is cut to 32767. A NaN passes through the
    // clamp, and converting it to an integer would be undefined, so it becomes no step at all.
    const double steps = std::clamp<double>(forward ? count : -count, INT16_MIN, INT16_MAX);
    Vxrecentcards.go(std::isnan(steps) ? 0 : static_cast<int32_t>(steps));
}

void VxInterfaceExecGoCardEnd(VxExecutionContext&, bool toStart)
{
    Vxrecentcards.goEnd(toStart);
}

void VxInterfaceExecPushCard(VxExecutionContext&, VxCard& card)
{
    Vxpushedcards.push(&card);
}

void VxInterfaceExecPushCurrentCard(VxExecutionContext& context)
{
    VxInterfaceExecPushCard(context, Vxdefaultstack->ensureCurrentCard());
}

void VxInterfaceExecPushRecentCard(VxExecutionContext& context)
{
    if (VxCard* card = Vxrecentcards.peek(-1))
        VxInterfaceExecPushCard(context, *card);
    else
        context.throwError(VxExecErrors::PushNoCard);
}

void VxInterfaceExecPopToLast(VxExecutionContext& context)
{
    // The card is used without a test, so pop has to deliver one even when nothing was pushed.
    VxCard& card = *Vxpushedcards.pop();
    VxStack& stack = *card.getStack();
    const VxObjectPin pin(stack);
    const VxScopedValue untraced(Vxtrace, false);
    // Set before the card changes, so that handlers run by the change already see this stack as
    // the default.
    Vxdefaultstack = &stack;
    if (!stack.setCard(card) || !stack.openWindow(stack.getRect(), VxStackMode::Default))
        context.setError();
}

void VxInterfaceExecPop(VxExecutionContext&, VxOwnedString& longId)
{
    // The card is taken off the list but not visited; the caller gets only its long id.
    longId = Vxpushedcards.pop()->getLongId();
}

void VxInterfaceExecCloseStack(VxExecutionContext&, VxStack& stack)
{
    // Closing may delete the stack, and checkDestroy may be called only if it is still there.
    const VxHandleOf<VxStack> held = &stack;
    stack.close();
    if (held)
        stack.checkDestroy();
}

void VxInterfaceExecCloseDefaultStack(VxExecutionContext& context)
{
    VxInterfaceExecCloseStack(context, *Vxdefaultstack);
}
