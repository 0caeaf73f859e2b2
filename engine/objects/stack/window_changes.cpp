// What can happen to the window of an open stack: it is iconified, made anew, or handed to another stack.

#include "engine/core/global_names.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/objects/stack/tooltip.h"
#include "platform/native_layer.h"

namespace {

constexpr uint32_t kWindowFlags = VxStackFlags::StyleMask | VxObjectFlags::Visible | VxStackFlags::AlwaysBuffer |
                                  VxStackFlags::CantModify | VxStackFlags::CustomDecorations | VxStackFlags::Resizable;
// Iconic is among them because it is counted.
constexpr uint32_t kOwnState =
    VxStackState::BeingDestroyed | VxStackState::Closing | VxStackState::Opening | VxStackState::Iconic;

} // namespace

void VxStack::setIconicState(bool iconic)
{
    if (changeState(VxStackState::Iconic, iconic))
        Vxiconifiedstacks += iconic ? 1 : -1;
}

void VxStack::iconify()
{
    if (getState(VxStackState::Iconic))
        return;
    if (Vxtooltip)
        Vxtooltip->clearTip();
    setIconicState(true);
    Vxstacks.moveToTop(nullptr);
    ensureCurrentCard().sendMessage(VxNames::IconifyStack);
}

void VxStack::uniconify()
{
    if (!getState(VxStackState::Iconic))
        return;
    const VxObjectPin pin(*this);
    setIconicState(false);
    Vxstacks.moveToTop(this);
    ensureCurrentCard().sendMessage(VxNames::UniconifyStack);
    redrawAll();
    resetCursor(true);
    markTitle();
}

void VxStack::reopenWindow()
{
    if (getWindow() == nullptr)
        return;
    if (isVisible())
        hideWindow();
    destroyWindow();
    if (getStyle() != 0)
        m_mode = getModeOfStyle();
    {
        const VxScreenLock lock;
        realizeWindow();
        applyWindowRect();
    }
    // The views went with the old window.
    forEachNativeLayer([](VxNativeLayer& layer) {
        if (layer.isAttached())
            layer.onAttach();
    });
    markTitle();
    if (isVisible())
        showWindow();
}

bool VxStack::takeWindow(VxStack& other)
{
    if (&other == this || !other.isOpen())
        return &other == this;
    const VxObjectPin pin(*this);
    const VxObjectPin otherPin(other);
    const auto send = [&](VxNameRef message) { return other.getCard()->sendMessage(message) != VxExecStatus::Error; };
    if (!send(VxNames::CloseCard) || !other.getCard()->closeBackgrounds(nullptr) || !other.getCard()->closeControls() ||
        !send(VxNames::CloseStack))
        return false;

    destroyWindow();
    m_window = std::exchange(other.m_window, nullptr);
    surfaceChanged();
    other.surfaceChanged();
    VxNoteMessagePathChange();
    m_state = (m_state & kOwnState) | (other.m_state & ~kOwnState);
    setIconicState(other.getState(VxStackState::Iconic));
    m_flags = (m_flags & ~kWindowFlags) | (other.m_flags & kWindowFlags);
    m_rect = other.m_rect;
    m_mode = std::exchange(other.m_mode, VxStackMode::Closed);

    VxWindowSettings& settings = other.m_windowSettings;
    m_windowSettings.iconId = std::exchange(settings.iconId, 0);
    for (const auto field : {&VxWindowSettings::decorations, &VxWindowSettings::minWidth, &VxWindowSettings::minHeight,
                             &VxWindowSettings::maxWidth, &VxWindowSettings::maxHeight})
        m_windowSettings.*field = settings.*field;

    Vxdispatcher->forEachStack([&](VxStack& stack) {
        if (stack.m_parentStack == &other)
            stack.m_parentStack = &stack == this ? nullptr : this;
        return true;
    });
    if (Vxmousestack == &other)
        Vxmousestack = this;
    // The window still shows the other stack, which is what queued effects start from.
    loadExternals();
    return true;
}
