/*
 * Keeps each window's settings in its members and passes them on to the native window if there is
 * one; realize() makes that window and hands it everything set so far. Showing and hiding change
 * what is wanted, and updatePresence() compares that with what is on the screen and calls the peer
 * only on a difference. Calls into the engine can run scripts that release windows or change them
 * again, so show(), showAsSheet() and hide() hold a reference to their window while they work, and
 * state is stored before the engine is told.
 */
#include "platform/windows/platform_window.h"

#include "engine/core/util/scoped_value.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/input/mouse_tracking.h"
#include "platform/theme/palette.h"
#include "platform/windows/window_mask.h"
#include "platform/windows/window_roles.h"

#include <algorithm>

namespace {

using Style = VxPlatformWindowStyle;

// Plain pointers in order of creation. They hold no reference, so being listed keeps no window
// alive; the constructor adds an entry and the destructor removes it.
std::vector<VxPlatformWindow*> everyWindow;

// A window that a script opens because the focus has moved does not take the focus back.
bool isReportingFocus = false;

// Relies on the order of the style enumerators: a style placed between Document and Utility can
// take a sheet too.
bool canTakeSheet(const VxPlatformWindow* parent)
{
    return parent && parent->isVisible() && parent->getStyle() >= Style::Document &&
           parent->getStyle() <= Style::Utility;
}

} // namespace

VxOwnedWindow VxPlatformCreateWindow(const VxWindowTraits& traits)
{
    return VxOwnedWindow::adopted(new VxPlatformWindow(traits));
}

VxPlatformWindow* VxPlatformRetainWindow(VxPlatformWindow* window)
{
    if (window)
        ++window->m_references;
    return window;
}

void VxPlatformReleaseWindow(VxPlatformWindow* window)
{
    if (window && --window->m_references == 0)
        delete window;
}

VxPlatformWindow::VxPlatformWindow(const VxWindowTraits& traits) : m_traits(traits)
{
    everyWindow.push_back(this);
}

VxPlatformWindow::~VxPlatformWindow()
{
    // Leaves the list first, so that all() cannot retain a window that is being destroyed. The
    // queue is told here in the body because m_peer still exists; members are destroyed only
    // afterwards.
    std::erase(everyWindow, this);
    if (m_peer)
        Vxinputqueue.forgetWindow(*m_peer);
}

std::vector<VxOwnedWindow> VxPlatformWindow::all()
{
    std::vector<VxOwnedWindow> windows;
    windows.reserve(everyWindow.size());
    // Each entry holds a reference, so a window released during the caller's walk lives until the
    // vector goes.
    for (VxPlatformWindow* window : everyWindow)
        windows.push_back(VxOwnedWindow::retained(window));
    return windows;
}

VxPlatformWindow* VxPlatformWindow::forPeer(const VxWindowPeer* peer)
{
    const auto found = std::ranges::find(everyWindow, peer, &VxPlatformWindow::getPeer);
    // Windows that are not realized have a null peer, so a search for null could find one of them.
    // Testing the argument turns that match away.
    return peer && found != everyWindow.end() ? *found : nullptr;
}

// Settings

void VxPlatformWindow::setTitle(std::string utf8)
{
    m_title = std::move(utf8);
    if (m_peer)
        m_peer->setTitle(m_title);
}

void VxPlatformWindow::setOpacity(float opacity)
{
    m_opacity = opacity;
    if (m_peer)
        m_peer->setOpacity(opacity);
}

void VxPlatformWindow::setMask(std::shared_ptr<const VxPlatformWindowMask> mask)
{
    // A mask also changes the format of the kept pixels, hence the full redraw. On a hidden window
    // invalidate() does nothing, and becomeVisible() makes up for it.
    m_mask = std::move(mask);
    applyShape();
    invalidate(nullptr);
}

void VxPlatformWindow::setIgnoresMouseEvents(bool ignores)
{
    m_ignoresMouseEvents = ignores;
    applyShape();
}

void VxPlatformWindow::applyShape()
{
    if (!m_peer)
        return;
    // The raster is a local that setShape() gets by address; a null pointer stands for a window
    // without a mask.
    const VxBackendRaster mask = m_mask ? VxBackendRasterFrom(m_mask->getRaster()) : VxBackendRaster{};
    m_peer->setShape(m_mask ? &mask : nullptr, m_ignoresMouseEvents);
}

void VxPlatformWindow::setHidesOnDeactivate(bool hides)
{
    m_hidesOnDeactivate = hides;
    updatePresence();
}

void VxPlatformWindow::setCursor(VxPlatformCursor* cursor)
{
    m_cursor = VxOwnedCursor::retained(cursor);
    VxPlatformUpdateCursor(*this);
}

// Geometry

void VxPlatformWindow::setContentRect(const VxRectangle& rect)
{
    // The new rectangle is stored before anything else, since the calls below read it from the
    // member. Without a peer it waits there for realize().
    const VxRectangle earlier = std::exchange(m_contentRect, rect);
    if (!m_peer || rect == earlier)
        return;
    // A reshape still queued would reach handleReshape() and put an older rectangle back over this
    // one.
    Vxinputqueue.forgetReshapes(*m_peer);
    updateSizeLimits();
    // A mere move keeps the pixels as they are.
    if (rect.width != earlier.width || rect.height != earlier.height)
        invalidate(nullptr);
    // A rectangle that becomes empty takes the window off the screen, and one that stops being
    // empty can bring it back.
    updatePresence();
}

// A script may give a window any size, so the limits stretch to hold the present one.
void VxPlatformWindow::updateSizeLimits()
{
    if (!m_peer)
        return;
    // Without a size box both limits equal the present size, so the user cannot resize. With one,
    // the engine's answers are widened: for a window of 100 by 80 and engine limits of 200 by 150
    // and 600 by 400, the peer gets 100 by 80 and 600 by 400.
    const VxWindowSize size{m_contentRect.width, m_contentRect.height};
    const VxWindowSize least = m_traits.hasSizeBox ? VxEngineHandleWindowConstrain(*this, {0, 0}) : size;
    const VxWindowSize most =
        m_traits.hasSizeBox ? VxEngineHandleWindowConstrain(*this, {UINT16_MAX, UINT16_MAX}) : size;
    m_peer->setGeometry({VxBackendRectFrom(m_contentRect), std::min(least.width, size.width),
                         std::min(least.height, size.height), std::max(most.width, size.width),
                         std::max(most.height, size.height)});
}

VxFrameInsets VxPlatformWindow::getFrameInsets() const
{
    return m_traits.hasTitleBar ? Vxbackend->getFrameInsets(m_peer.get()) : VxFrameInsets{};
}

VxRectangle VxPlatformWindow::getFrameRect() const
{
    // Content at 100, 100 of size 300 by 200, with insets of 4 left, 24 top, 4 right and 4 bottom,
    // gives a frame at 96, 76 of size 308 by 228.
    const auto [left, top, right, bottom] = getFrameInsets();
    const VxRectangle& rect = m_contentRect;
    return VxUtilMakeRect(rect.x - left, rect.y - top, rect.width + left + right, rect.height + top + bottom);
}

VxPoint VxPlatformWindow::mapPointFromScreenToWindow(VxPoint point) const
{
    return VxUtilMakePoint(point.x - m_contentRect.x, point.y - m_contentRect.y);
}

VxPoint VxPlatformWindow::mapPointFromWindowToScreen(VxPoint point) const
{
    return VxUtilMakePoint(point.x + m_contentRect.x, point.y + m_contentRect.y);
}

// The native window

void VxPlatformWindow::setMenubar(std::vector<VxBackendMenuItem> menus)
{
    if (menus.empty() && m_menubar.empty())
        return;
    m_menubar = std::move(menus);
    if (m_peer)
        m_peer->setMenubar(m_menubar);
}

VxWindowPeer& VxPlatformWindow::realize()
{
    if (m_peer)
        return *m_peer;
    // A copy, because m_traits is constant and still has to say whether the window was asked for
    // as opaque; update() goes by that even when there is a mask.
    VxWindowTraits traits = m_traits;
    traits.isOpaque = traits.isOpaque && !m_mask;
    if (traits.style == Style::Popup)
        traits.shadow = {VxThemePalette::MenuShadowBlur, VxThemePalette::MenuShadowDrop, VxThemePalette::MenuShadow};
    // The peer must be stored before the calls below, because applyShape() and updateSizeLimits()
    // return at once without one.
    m_peer = Vxbackend->createWindow(traits);
    m_peer->setTitle(m_title);
    m_peer->setOpacity(m_opacity);
    m_peer->configureTextInput(m_isTextInputActive);
    m_peer->setMenubar(m_menubar);
    applyShape();
    updateSizeLimits();
    // Walks a copy, since an attachment may attach or detach objects and so change the list.
    for (const auto& [context, attachment] : std::vector(m_attachments))
        attachment(true);
    return *m_peer;
}

void VxPlatformWindow::attachObject(const void* context, const Attachment& attachment)
{
    m_attachments.emplace_back(context, attachment);
    if (m_peer)
        attachment(true);
}

void VxPlatformWindow::detachObject(const void* context)
{
    const auto found = std::ranges::find(m_attachments, context, [](const auto& entry) { return entry.first; });
    if (found == m_attachments.end())
        return;
    // Taken out of the list before it is called, so the callback may change the list itself. It
    // hears false only if there is a peer, which is also when it has been told true.
    const Attachment attachment = std::move(found->second);
    m_attachments.erase(found);
    if (m_peer)
        attachment(false);
}

// State

void VxPlatformWindow::show()
{
    if (m_isVisible)
        return;
    const VxOwnedWindow grip = VxOwnedWindow::retained(this);
    // The session begins before the window appears, so that updatePresence() finds the dialog's
    // owner and shows it above that.
    if (getStyle() == Style::Dialog)
        VxPlatformBeginModalSession(*this);
    becomeVisible();
    if (getStyle() == Style::Dialog)
        VxPlatformCancelMouseTracking();
}

void VxPlatformWindow::showAsSheet(VxPlatformWindow* parent)
{
    if (m_isVisible)
        return;
    const VxOwnedWindow grip = VxOwnedWindow::retained(this);
    // canTakeSheet() turns a null parent away before it is dereferenced. As with a dialog, the
    // role is recorded before the window is shown.
    if (!canTakeSheet(parent) || !VxPlatformBeginSheet(*this, *parent))
        return VxEngineHandleWindowCancel(*this);
    becomeVisible();
    VxPlatformCancelMouseTracking();
}

void VxPlatformWindow::becomeVisible()
{
    // The order matters: invalidate() and update() do nothing until m_isVisible is set, and
    // drawing comes before updatePresence() so that the window appears with its content.
    realize();
    m_isVisible = true;
    updateSizeLimits();
    invalidate(nullptr);
    update();
    updatePresence(true);
}

void VxPlatformWindow::hide()
{
    // Clearing the flag in the test makes a second call, even one from within this one, return
    // here.
    if (!std::exchange(m_isVisible, false))
        return;
    const VxOwnedWindow grip = VxOwnedWindow::retained(this);
    m_isIconified = false;
    // Both roles end before updatePresence(), because a modal session alone keeps a window on the
    // screen. If another session is still running inside this one, the dialog stays until
    // VxPlatformEndModalSession() removes both.
    VxPlatformEndSheet(*this);
    VxPlatformEndModalSession(*this);
    updatePresence();
    VxPlatformSyncMousePosition();
}

void VxPlatformWindow::updatePresence(bool mayTakeFocus)
{
    const bool belongsOnScreen = (m_isVisible || VxPlatformHasModalSession(*this)) && !m_contentRect.isEmpty() &&
                                 !(m_hidesOnDeactivate && VxPlatformPalettesAreHidden());
    // The peer is tested first, so m_isOnScreen can become true only once there is one. focus(),
    // raise() and iconify() rely on that when they use m_peer without a test.
    if (!m_peer || std::exchange(m_isOnScreen, belongsOnScreen) == belongsOnScreen)
        return;
    if (!belongsOnScreen)
        return m_peer->hide();
    const VxPlatformWindow* owner = VxPlatformGetOwnerWindow(*this);
    // A window with an owner passes true whatever the caller asked. Any other does so only if the
    // caller allows it and no focus change is being reported.
    m_peer->show(owner ? owner->getPeer() : nullptr, owner || (mayTakeFocus && !isReportingFocus));
}

void VxPlatformWindow::focus()
{
    if (m_isOnScreen && !isReportingFocus)
        m_peer->focus();
}

void VxPlatformWindow::focusView(uint32_t viewId)
{
    if (m_peer)
        m_peer->focusView(viewId);
}

void VxPlatformWindow::raise()
{
    if (m_isOnScreen)
        m_peer->raise();
}

void VxPlatformWindow::iconify()
{
    // The flag changes only for a window on the screen, and a second call finds it set and does
    // not reach the peer.
    if (m_isOnScreen && !std::exchange(m_isIconified, true))
        m_peer->iconify();
}

void VxPlatformWindow::uniconify()
{
    if (m_isOnScreen && std::exchange(m_isIconified, false))
        m_peer->uniconify();
}

// Text input

void VxPlatformWindow::configureTextInput(bool isOn)
{
    // Without a peer the flag is still stored, and realize() passes it on.
    if (std::exchange(m_isTextInputActive, isOn) != isOn && m_peer)
        m_peer->configureTextInput(isOn);
}

void VxPlatformWindow::resetTextInput()
{
    if (m_isTextInputActive && m_peer)
        m_peer->resetTextInput();
}

// What the window system has done

void VxPlatformWindow::handleReshape(const VxRectangle& contentRect)
{
    // Stored directly, as setContentRect() would send the geometry back to the window system and
    // drop reshapes still queued.
    m_contentRect = contentRect;
    VxEngineHandleWindowReshape(*this);
    update();
}

void VxPlatformWindow::handleChange(VxWindowChange change)
{
    switch (change) {
    case VxWindowChange::CloseRequested: VxEngineHandleWindowCloseRequest(*this); break;
    case VxWindowChange::Focused:
    case VxWindowChange::Unfocused: {
        // While the engine's handler runs, focus() does nothing and a window without an owner is
        // shown without taking the focus.
        const VxScopedValue reporting(isReportingFocus, true);
        m_isFocused = change == VxWindowChange::Focused;
        m_isFocused ? VxEngineHandleWindowFocus(*this) : VxEngineHandleWindowUnfocus(*this);
        break;
    }
    case VxWindowChange::Iconified:
    case VxWindowChange::Uniconified:
        // A hidden window ignores these reports; hide() has already cleared m_isIconified.
        if (!m_isVisible)
            break;
        // Set before the engine is told, so that a handler calling uniconify() right away finds
        // the flag in place.
        m_isIconified = change == VxWindowChange::Iconified;
        m_isIconified ? VxEngineHandleWindowIconify(*this) : VxEngineHandleWindowUniconify(*this);
        break;
    }
}
