// The window of a stack and its geometry.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/redraw.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/windows/platform_window.h"

#include <algorithm>
#include <cmath>

// Geometry

void VxStack::setRect(const VxRectangle& rect)
{
    const VxRectangle old = std::exchange(m_rect, rect);
    if (old.x != rect.x || old.y != rect.y)
        setState(VxStackState::Moved, true);
    m_restoreRect = rect;
    // Reset before resizeCard, because the card's height includes the scroll.
    m_menu.scroll = 0;

    if (getWindow()) {
        // An open menu takes the new size but stays where it is. With the minimum and maximum
        // height both set to the new height, constrainSize can give no other.
        if (m_mode == VxStackMode::Pulldown || m_mode == VxStackMode::Option) {
            m_rect.x = old.x;
            m_rect.y = old.y;
            m_windowSettings.minHeight = m_windowSettings.maxHeight = m_menu.fullHeight = rect.height;
        }
        // A locked screen holds the window where it is until the update that shows the change.
        if (VxRedrawIsScreenLocked() && isOpen() && isVisible()) {
            // rebuildWindowIfNeeded clears this bit and applies the rectangle then. The stack's
            // own m_rect is already the new one.
            setState(VxStackState::WindowUpdatePending, true);
            VxRedrawDirtyScreen();
        } else {
            applyWindowRect();
        }
    }
    // Runs last, since it may send a message, and a handler should find the rectangle and the
    // window state already settled.
    resizeCard({old.width, old.height});
}

// Takes over a position or size that the window got from outside the stack, the reverse of
// setRect. A window that still matches m_view.window is ignored, so the stack does not react again
// to geometry it already knows.
void VxStack::syncWindowGeometry(bool notify)
{
    const VxRectangle old = m_rect;
    VxRectangle window;
    if (getWindow() == nullptr || !Vxscreen->getWindowRect(m_window, window) || window == m_view.window)
        return;
    m_view.window = window;
    // In fullscreen the window belongs to the display, so m_rect is left alone and only the view
    // is worked out again.
    if (getStackFlag(VxStackTraits::Fullscreen)) {
        recomputeView();
        return;
    }
    // The scale maps the window back to the stack; a window that only moved keeps the stack's size exactly.
    const float scaleX = m_view.transform.scaleX;
    const float scaleY = m_view.transform.scaleY;
    // Mapping the size back can lose a pixel: at a scale of 0.5 a width of 101 shows as 50 or 51,
    // which would come back as 100 or 102. Comparing in window pixels avoids this drift when the
    // window was merely moved.
    const bool sameSize = window.width == m_view.transform.apply(VxUtilMakeRect(0, 0, old.width, old.height)).width &&
                          window.height == m_view.transform.apply(VxUtilMakeRect(0, 0, old.width, old.height)).height;
    m_rect = VxUtilMakeRect(std::lround(window.x / scaleX), std::lround(window.y / scaleY),
                            sameSize ? old.width : std::lround(window.width / scaleX),
                            sameSize ? old.height : std::lround(window.height / scaleY));
    recomputeView();
    const bool hasMoved = m_rect.x != old.x || m_rect.y != old.y;
    // The card is resized even when notify is false; notify holds back only the move message and
    // the Moved state.
    resizeCard({old.width, old.height});
    if (hasMoved && notify) {
        setState(VxStackState::Moved, true);
        ensureCurrentCard().sendMessageWithNumbers(VxNames::MoveStack, {m_rect.x, m_rect.y});
    }
    // Sheets and drawers that hang from this window have moved with it.
    const VxObjectPin pin(*this);
    // Walks a snapshot of handles, because the messages sent by a child can run scripts that open
    // or delete stacks. A handle whose stack is gone tests false.
    for (const VxHandleOf<VxStack>& child : Vxstacks.snapshot()) {
        if (child && child.get() != this && child->getParentStack() == this && child->getWindow())
            child->syncWindowGeometry(true);
    }
}

VxStackSize VxStack::constrainSize(VxStackSize size) const
{
    const VxWindowSettings& limits = m_windowSettings;
    // The minimum wins when the limits contradict each other: a width of 500 with a maximum of 300
    // and a minimum of 400 gives 400. std::clamp would be undefined for such limits.
    return {std::max(std::min(size.width, limits.maxWidth), limits.minWidth),
            std::max(std::min(size.height, limits.maxHeight), limits.minHeight)};
}

// Scales first and then takes off the scroll, which is counted in window units. With a scale of 2
// and a scroll of 40, y 100 becomes 200 and then 160. Adding 0 makes the limit an int, as std::max
// needs both arguments of one type.
VxPoint VxStack::stackToWindow(VxPoint point) const
{
    const VxPoint inWindow = m_view.transform.apply(point);
    return VxUtilMakePoint(inWindow.x, std::max(inWindow.y - m_vScroll, INT16_MIN + 0));
}

VxPoint VxStack::windowToStack(VxPoint point) const
{
    // Undoes stackToWindow in the opposite order: y 160 plus a scroll of 40 is 200, which a scale
    // of 2 maps back to 100.
    return m_view.transform.invert(VxUtilMakePoint(point.x, std::min(point.y + m_vScroll, INT16_MAX + 0)));
}

void VxStack::updateCardRect()
{
    // The card is taller than the stack by the scroll, so that the scrolled view still lies on it:
    // a height of 400 scrolled by 50 shows 50 to 450 of a card 450 high.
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
    // Compares the card's own size before and after, so a mere move sends nothing.
    if (after.width != before.width || after.height != before.height)
        m_currentCard->sendMessageWithNumbers(VxNames::ResizeStack,
                                              {after.width, after.height, oldSize.width, oldSize.height});
}

// The help tool works in any mode. Other tools work only in a toplevel stack, and the pointer only
// on an object that can be selected; everywhere else the answer is the browse tool.
VxTool VxStack::getEffectiveTool(const VxObject& object) const
{
    if (Vxtool == VxTool::Help)
        return Vxtool;
    if (getMode() != VxStackMode::TopLevel || (Vxtool == VxTool::Pointer && !object.isSelectable()))
        return VxTool::Browse;
    return Vxtool;
}

VxPoint VxStack::stackToGlobal(VxPoint point) const
{
    const VxPoint inWindow = stackToWindow(point);
    // The sum is made in int and then limited to what a 16-bit coordinate holds: 30000 plus 5000
    // gives 32767 instead of wrapping to a negative number.
    return VxUtilMakePoint(std::clamp(inWindow.x + m_rect.x, INT16_MIN + 0, INT16_MAX + 0),
                           std::clamp(inWindow.y + m_rect.y, INT16_MIN + 0, INT16_MAX + 0));
}

VxPoint VxStack::globalToStack(VxPoint point) const
{
    return windowToStack(VxUtilMakePoint(std::clamp(point.x - m_rect.x, INT16_MIN + 0, INT16_MAX + 0),
                                         std::clamp(point.y - m_rect.y, INT16_MIN + 0, INT16_MAX + 0)));
}

VxPoint VxStack::convertPoint(const VxStack& from, const VxStack& to, VxPoint point)
{
    // Global coordinates are the common ground, so the two stacks may differ in scale and scroll.
    return to.globalToStack(from.stackToGlobal(point));
}

// The platform window

void VxStack::showWindow()
{
    redrawAll();
    // Written before the window opens, so that it does not appear with an old title.
    updateWindowTitle();
    if (m_window)
        Vxscreen->openWindow(m_window);
}

void VxStack::raiseWindow()
{
    if (m_window == nullptr)
        return;
    if (getState(VxStackState::Iconic)) {
        Vxscreen->uniconifyWindow(m_window);
        return;
    }
    // The update that shows what a locked screen holds back raises it, and so does the update that shows a window
    // which is not on the screen yet.
    if (VxRedrawIsScreenLocked() || !m_window->isVisible()) {
        // applyUpdates calls this method again once the window is visible. A hidden window asks
        // for no redraw here, since the update that shows it will come anyway.
        setState(VxStackState::RaisePending, true);
        if (m_window->isVisible())
            VxRedrawDirtyScreen();
        return;
    }
    setState(VxStackState::RaisePending, false);
    Vxscreen->raiseWindow(m_window);
    // Relies on the order of VxStackMode: menus, drawers and tooltips come after Sheet and do not
    // take the focus, and palettes are left out by name.
    const bool takesFocus = m_mode <= VxStackMode::Sheet && m_mode != VxStackMode::Palette;
    if (takesFocus && isVisible() && Vxfocusedstack != this && !getState(VxStackState::Closing | VxStackState::Opening))
        Vxscreen->setInputFocus(m_window);
}

void VxStack::hideWindow()
{
    if (m_window && !getState(VxStackState::ForeignWindow))
        Vxscreen->closeWindow(m_window);
}

void VxStack::updateWindowTitle()
{
    // The bit is tested last, so it is cleared only when the title can really be written. Without
    // a window, or while unnamed, the stack keeps the mark for later.
    if (m_window == nullptr || isUnnamed() || !changeState(VxStackState::TitleChanged, false))
        return;
    const bool hasOwnTitle = !VxStringIsEmpty(m_windowSettings.title);
    const VxStringRef base = hasOwnTitle ? m_windowSettings.title.get() : VxNameGetString(getName());
    VxOwnedString title;
    const bool isEditable = m_mode == VxStackMode::TopLevel;
    // Editing a background takes precedence over the other forms, even over a title set by a
    // script: Notes becomes Notes (background "Header").
    if (const VxGroup* group = getEditedBackground()) {
        title =
            VxStringFormatted("%@ (%s \"%@\")", base, "background", group->getNameForm(VxNameForm::ShortName).get());
    } else if (!hasOwnTitle && (isEditable || m_mode == VxStackMode::LockedTopLevel)) {
        // Only a stack without a title of its own shows the card number and the mark. With five
        // cards and the third one current, Notes reads Notes (3) * when editable and Notes (3)
        // when locked; with one card it reads Notes *.
        const uint32_t cards = countObjects(VxObjectType::Card);
        const uint32_t number = m_currentCard ? countObjects(VxObjectType::Card, m_currentCard) : 1;
        const char* mark = isEditable ? " *" : "";
        title = cards <= 1 ? VxStringFormatted("%@%s", base, mark) : VxStringFormatted("%@ (%u)%s", base, number, mark);
    } else {
        title = VxRetained(base);
    }
    Vxscreen->setWindowTitle(m_window, title);
}

void VxStack::markTitle()
{
    // Set even without a window, so that a later one gets its title. Several changes before the
    // next update cost a single write.
    setState(VxStackState::TitleChanged, true);
    if (m_window)
        VxRedrawDirtyScreen();
}

void VxStack::redrawAll()
{
    if (m_currentCard && isOpen()) {
        // Marks each control's layer so that it is worked out afresh and not reused from the last
        // frame.
        for (VxControl* control : m_currentCard->getControls())
            control->layer().needsRecomputing = true;
    }
    // The colours of the card or of the stack may show in any tile, also where no control lies.
    if (m_tileCache)
        VxTileCacheFlush(*m_tileCache);
    dirtyAll();
}

// The cursor

namespace {

// These ids are indexes into Vxcursors.
constexpr uint32_t kArrowCursor = 8;
constexpr uint32_t kBusyCursor = 16;
constexpr uint32_t kOtherToolCursor = 13;

// Not asked for the browse tool, whose cursor getToolCursor chooses itself.
uint32_t cursorIdOfTool(VxTool tool)
{
    switch (tool) {
    case VxTool::Pointer: return 1;
    case VxTool::Brush: return 2;
    case VxTool::Spray: return 3;
    case VxTool::Eraser: return 4;
    case VxTool::Bucket: return 5;
    case VxTool::Pencil: return 11;
    case VxTool::Dropper: return 12;
    case VxTool::Help: return 15;
    default: return kOtherToolCursor;
    }
}

} // namespace

VxPlatformCursor* VxStack::getToolCursor() const
{
    VxTool tool = Vxtool;
    const VxControl* first = m_controls.first();
    // With a magnifier as its first control, the stack shows the chosen tool's cursor whatever its
    // mode. Otherwise the rules are those of getEffectiveTool.
    const bool isMagnifier = first && first->getType() == VxObjectType::Magnifier;
    if (!isMagnifier && tool != VxTool::Help) {
        if (getMode() != VxStackMode::TopLevel || (tool == VxTool::Pointer && !isSelectable()))
            tool = VxTool::Browse;
    }
    if (tool != VxTool::Browse)
        return Vxcursors[cursorIdOfTool(tool)];
    if (Vxibeamdepth > 0)
        return Vxcursors[kVxIbeamCursorId];
    return Vxdefaultcursor ? Vxdefaultcursor : Vxcursors[kArrowCursor];
}

void VxStack::setCursor(VxPlatformCursor* cursor, bool force)
{
    if (m_window == nullptr)
        return;
    // Vxcursor overrides everything, then the busy cursor; the one passed in is used only when
    // neither is set.
    if (Vxcursor)
        cursor = Vxcursor;
    else if (Vxbusycursor && Vxcursors[kBusyCursor])
        cursor = Vxcursors[kBusyCursor];
    // force sends the cursor even if it is the one last set here.
    if (!force && cursor == m_cursor)
        return;
    m_cursor = cursor;
    Vxscreen->setWindowCursor(m_window, cursor);
}

void VxStack::resetCursor(bool force)
{
    setCursor(getToolCursor(), force);
}

void VxStack::setIbeamCursor()
{
    if (!isOpen())
        return;
    // The depth is shared by all stacks and counts nested requests, so two calls need two of
    // clearIbeamCursor before the normal cursor returns.
    ++Vxibeamdepth;
    resetCursor(true);
}

void VxStack::clearIbeamCursor()
{
    if (!isOpen())
        return;
    // The test keeps an unmatched call from taking the depth below zero.
    if (Vxibeamdepth > 0)
        --Vxibeamdepth;
    resetCursor(true);
}

void VxStack::forgetStandardCursor()
{
    // Forgetting a cursor of the shared table makes the next setCursor pass its comparison even if
    // a new cursor has the same address. A cursor from elsewhere is kept.
    if (std::ranges::find(Vxcursors, m_cursor) != Vxcursors.end())
        m_cursor = nullptr;
}

void VxStack::updateMenubar()
{
    // Only the open stack with the keyboard focus decides the menubar, and nothing changes while
    // menus are locked.
    if (!isOpen() || !getState(VxObjectState::KeyboardFocus) || Vxlockmenus)
        return;
    VxGroup* menubar = nullptr;
    // While the stack is edited with a tool other than browse, and a default menubar exists, its
    // own menubar is not looked up and Vxmenubar becomes null.
    const bool editsWithDefault =
        m_mode == VxStackMode::TopLevel && getEffectiveTool(*this) != VxTool::Browse && Vxdefaultmenubar;
    if (!VxNameIsEmpty(m_windowSettings.menubar) && !editsWithDefault)
        menubar = VxAsGroup(getObjectByName(VxObjectType::Group, m_windowSettings.menubar));
    Vxmenubar = menubar;
    Vxscreen->updateMenubar();
}
