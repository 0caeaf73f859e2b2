// The window of a stack and its geometry.

#include "engine/drawing/redraw.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/settings/paint.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/tool_id.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/screen_device.h"

#include <algorithm>

// Geometry
// TODO(#7): pass all of it through the view, which scales the stack, and give the window's effective rectangle.

void VxStack::setRect(const VxRectangle& rect)
{
    const VxRectangle old = std::exchange(m_rect, rect);
    if (old.x != rect.x || old.y != rect.y)
        setState(VxStackState::Moved, true);
    m_restoreRect = rect;
    m_menu.scroll = 0;

    if (getWindow()) {
        if (m_mode == VxStackMode::Pulldown || m_mode == VxStackMode::Option) {
            m_rect.x = old.x;
            m_rect.y = old.y;
            m_windowSettings.minHeight = m_windowSettings.maxHeight = m_menu.fullHeight = rect.height;
        }
        applyWindowRect();
    }
    resizeCard({old.width, old.height});
}

void VxStack::syncWindowGeometry(bool notify)
{
    const VxRectangle old = m_rect;
    if (getWindow() == nullptr || !Vxscreen->getWindowRect(m_window, m_rect))
        return;
    const bool hasMoved = m_rect.x != old.x || m_rect.y != old.y;
    resizeCard({old.width, old.height});
    if (hasMoved && notify) {
        setState(VxStackState::Moved, true);
        ensureCurrentCard().sendMessageWithNumbers(VxNames::MoveStack, {m_rect.x, m_rect.y});
    }
}

VxStackSize VxStack::constrainSize(VxStackSize size) const
{
    const VxWindowSettings& limits = m_windowSettings;
    return {std::max(std::min(size.width, limits.maxWidth), limits.minWidth),
            std::max(std::min(size.height, limits.maxHeight), limits.minHeight)};
}

VxPoint VxStack::stackToWindow(VxPoint point) const
{
    return VxUtilMakePoint(point.x, point.y - m_vScroll);
}

VxPoint VxStack::windowToStack(VxPoint point) const
{
    return VxUtilMakePoint(point.x, point.y + m_vScroll);
}

void VxStack::updateCardRect()
{
    if (m_currentCard)
        m_currentCard->layerSetSize(m_rect.width, static_cast<uint16_t>(m_rect.height + m_vScroll));
}

void VxStack::resizeCard(VxStackSize oldSize)
{
    if (m_currentCard == nullptr)
        return;
    const VxRectangle before = m_currentCard->getRect();
    updateCardRect();
    const VxRectangle after = m_currentCard->getRect();
    if (after.width != before.width || after.height != before.height)
        m_currentCard->sendMessageWithNumbers(VxNames::ResizeStack,
                                              {after.width, after.height, oldSize.width, oldSize.height});
}

VxTool VxStack::getEffectiveTool(const VxObject& object) const
{
    if (Vxtool == VxTool::Help)
        return Vxtool;
    if (getMode() != VxStackMode::TopLevel || (Vxtool == VxTool::Pointer && !object.isSelectable()))
        return VxTool::Browse;
    return Vxtool;
}

// The platform window

void VxStack::showWindow()
{
    redrawAll();
    updateWindowTitle();
    if (m_window)
        Vxscreen->openWindow(m_window);
}

void VxStack::raiseWindow()
{
    if (m_window == nullptr)
        return;
    if (getState(VxStackState::Iconic))
        Vxscreen->uniconifyWindow(m_window);
    else
        Vxscreen->raiseWindow(m_window);
    // TODO(#7): wait while the screen is locked, and take the keyboard focus.
}

void VxStack::hideWindow()
{
    if (m_window && !getState(VxStackState::ForeignWindow))
        Vxscreen->closeWindow(m_window);
}

void VxStack::updateWindowTitle()
{
    // TODO(#7): add the number of the card and the marks of editing.
    if (m_window && changeState(VxStackState::TitleChanged, false))
        Vxscreen->setWindowTitle(m_window, VxStringIsEmpty(m_windowSettings.title) ? VxNameGetString(getName())
                                                                                   : m_windowSettings.title.get());
}

void VxStack::markTitle()
{
    setState(VxStackState::TitleChanged, true);
    if (m_window)
        VxRedrawDirtyScreen();
}

void VxStack::redrawAll()
{
    // TODO(#7): also have the controls work out their layers again.
    dirtyAll();
}

void VxStack::resetCursor(bool)
{
    // TODO(#7): give the window the cursor of the effective tool.
}

void VxStack::updateMenubar()
{
    // TODO(#7): install the stack's menu bar while it has the focus.
}
