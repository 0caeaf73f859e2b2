/*
 * Works from two widgets: the one last found under the mouse and the one on which a press began.
 * mouseMove() keeps the first up to date, mouseDown() makes it the second, and mouseUp() ends the
 * press with a click or a cancel, so a press relies on an earlier move. Handlers are called
 * through bubble(), which walks from a widget to its root. As a handler may delete widgets or call
 * back into the manager, references are held across the calls, and state is often cleared before
 * them.
 */
#include "widget/event_manager.h"

#include <cfloat>
#include <cmath>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/services.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/objects/object_flags.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "foundation/foundation.h"
#include "widget/widget.h"
#include "widget/widget_names.h"

namespace {

std::unique_ptr<VxWidgetEventManager> manager;

const VxStartupStep makeManager{VxStartupStage::Widgets, [] {
                                    manager = std::make_unique<VxWidgetEventManager>();
                                    return true;
                                }};
const VxShutdownStep dropManager{VxShutdownStage::Objects, [] { manager.reset(); }};

VxTool toolOf(const VxWidget& host)
{
    // A control that is not on a stack is treated as if Browse were chosen.
    return host.getStack() ? host.getStack()->getEffectiveTool(host) : VxTool::Browse;
}

bool isRunTool(const VxWidget& host)
{
    const VxTool tool = toolOf(host);
    return tool == VxTool::Browse || tool == VxTool::Help;
}

VxWidget* hostOf(VxWidgetRef widget)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    return implementation ? implementation->getHost() : nullptr;
}

bool isRoot(VxWidgetRef widget)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    return implementation && implementation->isRoot();
}

} // namespace

VxWidgetEventManager& VxWidgetEvents()
{
    // Covers calls made while no manager exists, so the reference can be relied on.
    if (manager == nullptr)
        manager = std::make_unique<VxWidgetEventManager>();
    return *manager;
}

// No 16-bit coordinate equals FLT_MAX, so the first move counts as a move and the first click is
// far from any earlier one. The double-click settings are read once, here, and later changes to
// them are not seen.
VxWidgetEventManager::VxWidgetEventManager()
    : m_mousePosition{FLT_MIN, FLT_MAX},
      m_clickPosition(m_mousePosition),
      m_doubleClickTime(Vxdoubleclickinterval),
      m_doubleClickDistance(float(Vxdoubleclickdelta))
{}

bool VxWidgetEventManager::belongsTo(VxWidgetRef widget, const VxWidget& host) const
{
    return widget != nullptr && hostOf(widget) == &host;
}

// From the widget up to the root. Each widget sees as its target the one below it on the chain.
void VxWidgetEventManager::bubble(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments,
                                  bool alwaysToRoot)
{
    const VxWidgetRef saved = m_target;
    // The chain is collected and retained before any handler runs, so a handler that moves or
    // deletes widgets does not change who hears of this event.
    std::vector<VxOwned<VxWidgetRef>> chain;
    for (VxWidgetRef at = widget; at != nullptr;) {
        chain.push_back(VxRetained(at));
        const VxWidgetBase* implementation = VxWidgetImplementationOf(at);
        at = implementation ? implementation->getOwner() : nullptr;
    }
    // For a child C in a root R, C is called first. If C passes the event on, or `alwaysToRoot` is
    // set, R is called next with C as its target.
    for (const VxOwned<VxWidgetRef>& step : chain) {
        // The target left from an outer walk can be this very widget, and a widget must not see
        // itself as its target.
        if (m_target == step.get())
            m_target = nullptr;
        const bool passes = VxWidgetCallMouseHandler(step, handler, arguments);
        if (m_target == nullptr)
            m_target = step;
        if (!passes && !alwaysToRoot)
            break;
        m_target = step;
    }
    // Walks can nest, when a handler causes another event, so the outer target is put back.
    m_target = saved;
}

void VxWidgetEventManager::enter(VxWidgetRef widget)
{
    bubble(widget, VxWidgetNames::OnMouseEnter, {}, true);
}

void VxWidgetEventManager::leave(VxWidgetRef widget)
{
    bubble(widget, VxWidgetNames::OnMouseLeave, {}, true);
    // The host is looked up after the handlers have run, since one of them may have deleted it.
    // The tip goes only when the mouse leaves the root, not one of its children.
    if (VxWidget* host = hostOf(widget); isRoot(widget) && Vxtooltip && host && Vxtooltip->getControl() == host)
        Vxtooltip->clearTip();
}

bool VxWidgetEventManager::mouseMove(VxWidget& host, int16_t x, int16_t y)
{
    if (!isRunTool(host))
        return false;
    const VxObjectPin pin(host);
    const VxOwned<VxWidgetRef> root = VxRetained(host.getImplementation());
    VxOwned<VxWidgetRef> hit = VxRetained(VxWidgetHitTest(root, x, y));
    // A resize handle of a selected control counts as its root even where the hit test finds
    // nothing.
    if (hit == nullptr && host.getState(VxObjectState::Selected) && host.getResizeHandle(x, y) != 0)
        hit = root;
    // A miss here says nothing about a widget of another control. Without this test, a move heard
    // by control B would make the manager leave a widget of control A.
    if (hit == nullptr) {
        if ((m_mouseWidget && !belongsTo(m_mouseWidget, host)) ||
            (m_pressedWidget && !belongsTo(m_pressedWidget, host)))
            return false;
    }

    const VxGPoint position{float(x), float(y)};
    // moveAgain() repeats the last position to find what now lies under the mouse. That can cause
    // enter and leave, but normally no OnMouseMove.
    const bool moved = position.x != m_mousePosition.x || position.y != m_mousePosition.y;
    m_mousePosition = position;

    // During a press, only the pressed widget and its owners hear of the mouse. Press A and drag
    // onto B: A is left, B is not entered, and the moves still go to A. Back over A, A is entered
    // again.
    if (m_pressedWidget) {
        const VxOwned<VxWidgetRef> pressed = m_pressedWidget;
        if (hit.get() != m_mouseWidget.get()) {
            if (hit.get() == pressed.get())
                enter(pressed);
            else
                leave(pressed);
        }
        // Still follows the mouse during a press, because mouseUp() compares it with the pressed
        // widget to tell a click from a cancel.
        m_mouseWidget = hit;
        if (moved)
            bubble(pressed, VxWidgetNames::OnMouseMove, {}, true);
        return true;
    }
    if (hit) {
        if (hit.get() != m_mouseWidget.get()) {
            // The member is emptied before the handlers run, so an event that they cause does not
            // leave the same widget twice.
            if (const VxOwned<VxWidgetRef> old = std::move(m_mouseWidget))
                leave(old);
            m_mouseWidget = hit;
            enter(hit);
            if (toolOf(host) == VxTool::Browse && Vxtooltip)
                Vxtooltip->setTip(host.getTooltip());
        }
        // The enter handlers may have closed the control and so cleared the member; hence the
        // second test.
        if (moved && m_mouseWidget)
            bubble(VxOwned<VxWidgetRef>(m_mouseWidget), VxWidgetNames::OnMouseMove, {}, true);
        return true;
    }
    if (const VxOwned<VxWidgetRef> old = std::move(m_mouseWidget))
        leave(old);
    return false;
}

bool VxWidgetEventManager::mouseDown(VxWidget& host, uint16_t button)
{
    const VxOwned<VxWidgetRef> widget = m_mouseWidget;
    // Buttons 1 to 32 fit the bits of the mask; a larger shift would be undefined.
    if (widget == nullptr || button == 0 || button > 32)
        return false;
    // Button 3, for example, has bit 1 << 2 = 4.
    const uint32_t bit = 1u << (button - 1);
    if (m_pressedButtons & bit)
        return true;
    // The first button down fixes the pressed widget and the button that counts as the click.
    // Buttons added while it is held only join the mask.
    if (m_pressedButtons == 0) {
        m_pressedWidget = widget;
        m_clickButton = button;
    }
    m_pressedButtons |= bit;
    if (VxWidget* pressedHost = hostOf(widget))
        pressedHost->setState(VxObjectState::MousePressed, true);
    if (!isRunTool(host))
        return false;
    if (button != m_clickButton)
        return true;

    const uint32_t now = Vxeventtime;
    // A click soon after the last one and close to it counts on from it.
    const bool isSoon = now <= m_clickTime + m_doubleClickTime;
    const bool isClose = std::fabs(m_mousePosition.x - m_clickPosition.x) <= m_doubleClickDistance &&
                         std::fabs(m_mousePosition.y - m_clickPosition.y) <= m_doubleClickDistance;
    // Each axis is measured by itself. With a distance of 4, a timely click at (13, 12) after one
    // at (10, 10) gives a count of 2, while one at (15, 10) starts again at 1.
    m_clickCount = isSoon && isClose ? m_clickCount + 1 : 1;
    m_clickPosition = m_mousePosition;
    m_clickTime = now;
    m_clickButton = button;
    bubble(VxOwned<VxWidgetRef>(m_pressedWidget), VxWidgetNames::OnMouseDown, {}, false);
    return true;
}

bool VxWidgetEventManager::mouseUp(VxWidget& host, uint16_t button, bool releasedOutside)
{
    if (!isRunTool(host) || !belongsTo(m_pressedWidget, host))
        return false;
    // Ends the whole press, whichever button was released and whichever others are still held.
    if (releasedOutside) {
        cancel(VxOwned<VxWidgetRef>(m_pressedWidget));
        return true;
    }
    const uint32_t bit = button == 0 || button > 32 ? 0 : 1u << (button - 1);
    // A release without a matching press, or of a button out of range, changes nothing.
    if ((m_pressedButtons & bit) == 0)
        return true;
    m_pressedButtons &= ~bit;
    // Only the last release ends the press. With buttons 1 and 2 down the mask is 3; letting go of
    // 1 leaves 2, and nothing is sent until button 2 is up as well.
    if (m_pressedButtons != 0)
        return true;
    // A press dragged off its widget and let go there is backed out of, as a release outside the window is: the
    // widget was told that the mouse left it, and was not told that it came back.
    if (m_mouseWidget.get() != m_pressedWidget.get()) {
        cancel(VxOwned<VxWidgetRef>(m_pressedWidget));
        return true;
    }
    // Taken out before the handlers run, so that one which closes the control or removes the
    // widget finds no press left to cancel.
    const VxOwned<VxWidgetRef> widget = std::move(m_pressedWidget);
    if (VxWidget* pressedHost = hostOf(widget))
        pressedHost->setState(VxObjectState::MousePressed, false);
    bubble(widget, VxWidgetNames::OnMouseUp, {}, false);
    bubble(widget, VxWidgetNames::OnClick, {}, false);
    // Cleared last, so that the handlers for the release and the click can still ask for the
    // button.
    m_clickButton = 0;
    return true;
}

bool VxWidgetEventManager::doubleDown(VxWidget& host, uint16_t button)
{
    // The second press of a double click is an ordinary press in the run tools; scripts can tell
    // it by the click count.
    return isRunTool(host) ? mouseDown(host, button) : host.VxControl::doubleDown(button);
}

bool VxWidgetEventManager::doubleUp(VxWidget& host, uint16_t button)
{
    if (!isRunTool(host))
        return host.VxControl::doubleUp(button);
    return belongsTo(m_pressedWidget, host) && mouseUp(host, button, false);
}

bool VxWidgetEventManager::scrollKey(VxWidget& host, uint32_t key)
{
    struct Delta {
        uint32_t key;
        int32_t x, y;
    };
    constexpr Delta kDeltas[] = {{VxWheelKeys::VerticalNegative, 0, 1},
                                 {VxWheelKeys::VerticalPositive, 0, -1},
                                 {VxWheelKeys::HorizontalNegative, 1, 0},
                                 {VxWheelKeys::HorizontalPositive, -1, 0}};
    const auto found = std::ranges::find(kDeltas, key, &Delta::key);
    if (!isRunTool(host) || found == std::end(kDeltas) || m_mouseWidget == nullptr)
        return false;
    VxOwnedNumber x, y;
    if (!VxNumberCreateWithInteger(found->x, x.out()) || !VxNumberCreateWithInteger(found->y, y.out()))
        return VxErrorDiscard(), false;
    VxValueRef deltas[] = {x, y};
    bubble(VxOwned<VxWidgetRef>(m_mouseWidget), VxWidgetNames::OnMouseScroll, deltas, false);
    // False is returned on every path, so the result does not tell whether a handler ran.
    return false;
}

void VxWidgetEventManager::cancel(VxWidgetRef widget)
{
    // The argument may be held by nothing but the manager's own member, which is emptied below.
    const VxOwned<VxWidgetRef> kept = VxRetained(widget);
    m_clickButton = m_pressedButtons = 0;
    if (const VxOwned<VxWidgetRef> pressed = std::move(m_pressedWidget)) {
        // The pressed state comes off the host of the pressed widget, while OnMouseCancel starts
        // at `widget`, which may be one of its ancestors.
        if (VxWidget* host = hostOf(pressed))
            host->setState(VxObjectState::MousePressed, false);
    }
    VxWidget* host = hostOf(widget);
    if (host && isRunTool(*host))
        bubble(widget, VxWidgetNames::OnMouseCancel, {}, false);
}

void VxWidgetEventManager::cancelMouse(VxWidget& host)
{
    if (belongsTo(m_pressedWidget, host))
        cancel(VxOwned<VxWidgetRef>(m_pressedWidget));
    if (m_mouseWidget && m_mouseWidget.get() == host.getImplementation())
        leave(VxOwned<VxWidgetRef>(std::move(m_mouseWidget)));
}

void VxWidgetEventManager::open(VxWidget& host)
{
    const VxOwned<VxWidgetRef> root = VxRetained(host.getImplementation());
    // Only a tool other than Browse is announced, and only once the widget has opened.
    if (VxWidgetOpen(root) && Vxtool != VxTool::Browse)
        static_cast<void>(VxWidgetToolChanged(root, Vxtool));
}

void VxWidgetEventManager::close(VxWidget& host)
{
    const VxOwned<VxWidgetRef> root = VxRetained(host.getImplementation());
    // The press is cancelled and the mouse taken away before the widget closes, so the handlers
    // for both come ahead of the closing.
    if (belongsTo(m_pressedWidget, host))
        cancel(VxOwned<VxWidgetRef>(m_pressedWidget));
    if (belongsTo(m_mouseWidget, host))
        leave(VxOwned<VxWidgetRef>(std::move(m_mouseWidget)));
    static_cast<void>(VxWidgetClose(root));
}

void VxWidgetEventManager::toolChanged(VxWidget& host, VxTool tool)
{
    static_cast<void>(VxWidgetToolChanged(VxOwned<VxWidgetRef>(VxRetained(host.getImplementation())), tool));
}

void VxWidgetEventManager::moveAgain(VxWidgetRef child)
{
    if (VxWidget* host = hostOf(child)) {
        // Converting a float outside the range of int16_t is undefined, and the starting position
        // of FLT_MAX is such a value: it becomes 32767. NaN cannot be clamped, so it becomes 0.
        const auto clamp = [](float value) {
            return static_cast<int16_t>(std::isnan(value) ? 0 : std::clamp<float>(value, INT16_MIN, INT16_MAX));
        };
        mouseMove(*host, clamp(m_mousePosition.x), clamp(m_mousePosition.y));
    }
}

void VxWidgetEventManager::childPlaced(VxWidgetRef child)
{
    // A new child can only come between the mouse and a widget that contains it; elsewhere nothing
    // changes.
    if (m_mouseWidget && VxWidgetIsAncestorOf(m_mouseWidget, child))
        moveAgain(child);
}

void VxWidgetEventManager::childUnplaced(VxWidgetRef child)
{
    if (m_mouseWidget && VxWidgetIsAncestorOf(child, m_mouseWidget))
        moveAgain(child);
    // A press inside the part being removed can no longer end as a click. The cancel starts at the
    // removed child, not at the pressed widget below it.
    if (m_pressedWidget && VxWidgetIsAncestorOf(child, m_pressedWidget))
        cancel(child);
}
