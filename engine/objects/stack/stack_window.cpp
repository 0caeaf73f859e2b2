// The window of a stack and its geometry.

#include "engine/drawing/redraw.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/settings/paint.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/tool_id.h"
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

void VxStack::realizeWindow()
{
    // TODO(#7): make the platform window.
    // TODO(#17): load the plug-in libraries of the externals, with or without a window.
}

void VxStack::applyWindowRect()
{
    // TODO(#7): give the rectangle to the window, or leave that to the next update while the screen is locked.
}

void VxStack::showWindow()
{
    redrawAll();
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

void VxStack::destroyWindow()
{
    if (m_window && !getState(VxStackState::ForeignWindow))
        Vxscreen->destroyWindow(m_window);
}

void VxStack::markTitle()
{
    setState(VxStackState::TitleChanged, true);
    if (m_window)
        VxRedrawDirtyScreen();
}

void VxStack::redrawAll()
{
    // TODO(#7): mark the whole card dirty.
}

void VxStack::resetCursor(bool)
{
    // TODO(#7): give the window the cursor of the effective tool.
}

void VxStack::updateMenubar()
{
    // TODO(#7): install the stack's menu bar while it has the focus.
}
