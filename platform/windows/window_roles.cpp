/*
 * Records which windows shut out others: a stack of modal sessions, a list of sheets, the backdrop
 * and whether palettes are hidden. Windows enter and end their roles while being shown and hidden,
 * and then ask here for their owner and whether they may be on the screen. Input is led from a
 * window to the one that shuts it out. The record holds counted references, so a window lives at
 * least as long as its role.
 */
#include "platform/windows/window_roles.h"

#include "platform/desktop/engine_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"

#include <algorithm>

namespace {

using Style = VxPlatformWindowStyle;

// The owner is chosen once, at the start, and may be null. isDone marks a session that has ended
// but waits for those inside it.
struct ModalSession {
    VxOwnedWindow window;
    VxOwnedWindow owner;
    bool isDone = false;
};

struct Sheet {
    VxOwnedWindow window;
    VxOwnedWindow parent;
};

struct Roles {
    std::vector<ModalSession> sessions; // The innermost is last.
    std::vector<Sheet> sheets;
    VxOwnedWindow backdrop;
    bool palettesAreHidden = false;
} roles;

// The member pointer lets one search serve either side of an entry. The result points into the
// vector, so it holds only until the vector changes.
template<typename Entry>
Entry* findEntry(std::vector<Entry>& entries, VxOwnedWindow Entry::*member, const VxPlatformWindow& window)
{
    const auto found = std::ranges::find_if(entries, [&](Entry& entry) { return (entry.*member).get() == &window; });
    return found == entries.end() ? nullptr : &*found;
}

// Goes through the windows in order of creation, so the oldest match wins. The result is borrowed,
// since the references taken for the walk end with it.
template<typename Condition>
VxPlatformWindow* findVisibleWindow(Condition condition)
{
    for (const VxOwnedWindow& window : VxPlatformWindow::all()) {
        if (window->isVisible() && condition(*window.get()))
            return window;
    }
    return nullptr;
}

// One that stays on the screen, and by which the user can come back to the application.
bool isAnchor(const VxPlatformWindow& window)
{
    return window.getStyle() >= Style::Document && window.getStyle() <= Style::Utility &&
           !window.getHidesOnDeactivate();
}

VxPlatformWindow* chooseDialogOwner()
{
    if (!roles.sessions.empty())
        return roles.sessions.back().window;
    VxPlatformWindow* focused = findVisibleWindow([](auto& window) { return window.isFocused() && isAnchor(window); });
    return focused ? focused : findVisibleWindow(isAnchor);
}

} // namespace

void VxPlatformBeginModalSession(VxPlatformWindow& window)
{
    // Chosen before the push; afterwards the new dialog would be the last session and become its
    // own owner.
    VxPlatformWindow* owner = chooseDialogOwner();
    roles.sessions.push_back({VxOwnedWindow::retained(&window), VxOwnedWindow::retained(owner)});
}

void VxPlatformEndModalSession(VxPlatformWindow& window)
{
    // If A ends while B runs inside it, A is only marked, as B is last and not done. When B ends,
    // the loop removes B and then A.
    for (ModalSession& session : roles.sessions)
        session.isDone = session.isDone || session.window.get() == &window;
    while (!roles.sessions.empty() && roles.sessions.back().isDone) {
        // Held across the pop, so the window survives it, and updatePresence() then no longer
        // finds the session that kept it on the screen.
        const VxOwnedWindow ended = std::move(roles.sessions.back().window);
        roles.sessions.pop_back();
        ended->updatePresence();
    }
}

bool VxPlatformHasModalSession(const VxPlatformWindow& window)
{
    return findEntry(roles.sessions, &ModalSession::window, window) != nullptr;
}

bool VxPlatformBeginSheet(VxPlatformWindow& sheet, VxPlatformWindow& parent)
{
    if (findEntry(roles.sheets, &Sheet::parent, parent))
        return false;
    roles.sheets.push_back({VxOwnedWindow::retained(&sheet), VxOwnedWindow::retained(&parent)});
    return true;
}

void VxPlatformEndSheet(VxPlatformWindow& sheet)
{
    std::erase_if(roles.sheets, [&](const Sheet& entry) { return entry.window.get() == &sheet; });
}

VxPlatformWindow* VxPlatformGetOwnerWindow(const VxPlatformWindow& window)
{
    if (const Sheet* sheet = findEntry(roles.sheets, &Sheet::window, window))
        return sheet->parent;
    const ModalSession* session = findEntry(roles.sessions, &ModalSession::window, window);
    return session ? session->owner.get() : nullptr;
}

VxPlatformWindow& VxPlatformGetInputWindow(VxPlatformWindow& window)
{
    // A popup gets its own input even while a dialog is open.
    if (window.getStyle() == Style::Popup)
        return window;
    VxPlatformWindow* receiver = roles.sessions.empty() ? &window : roles.sessions.back().window.get();
    // Sheets may hang from sheets. Counting them ends the walk even where a script has hung them in a ring.
    for (size_t step = 0; step < roles.sheets.size(); ++step) {
        // Each round goes down one sheet. With B on A and C on B there are two entries, so the
        // walk from A reaches B and then C; once nothing hangs from the receiver, further rounds
        // change nothing.
        if (const Sheet* sheet = findEntry(roles.sheets, &Sheet::parent, *receiver))
            receiver = sheet->window;
    }
    return *receiver;
}

VxPlatformWindow* VxPlatformGetWindowAtPoint(VxPoint point)
{
    VxPlatformWindow* window = VxPlatformWindow::forPeer(Vxbackend->getWindowAt({point.x, point.y}));
    // A dialog that has been hidden but stays up for a session inside it counts as no window here.
    return window && window->isVisible() ? window : nullptr;
}

VxPlatformWindow* VxPlatformGetWindowWithId(uint32_t number)
{
    for (const VxOwnedWindow& window : VxPlatformWindow::all()) {
        if (window->getPeer() && window->getPeer()->getNumber() == number)
            return window;
    }
    return nullptr;
}

bool VxPlatformCancelPopups()
{
    bool hadPopups = false;
    const std::vector<VxOwnedWindow> windows = VxPlatformWindow::all();
    // Newest first. Visibility is tested at each step, because the engine's handler for one popup
    // may already have hidden another.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if ((*window)->getStyle() != Style::Popup || !(*window)->isVisible())
            continue;
        hadPopups = true;
        (*window)->hide();
        VxEngineHandleWindowPopupCancel(*window->get());
    }
    return hadPopups;
}

void VxPlatformHidePalettes(bool hide)
{
    // The flag is set before the walk, since updatePresence() reads it for each window. With no
    // anchor visible it stays false even when hiding is asked for.
    roles.palettesAreHidden = hide && findVisibleWindow(isAnchor);
    for (const VxOwnedWindow& window : VxPlatformWindow::all())
        window->updatePresence();
}

bool VxPlatformPalettesAreHidden()
{
    return roles.palettesAreHidden;
}

void VxPlatformSetBackdropWindow(VxPlatformWindow* window)
{
    roles.backdrop = VxOwnedWindow::retained(window);
    VxPlatformSyncBackdrop();
}

void VxPlatformSyncBackdrop()
{
    // Does nothing for a backdrop without a native window, so it has to be called again once there
    // is one.
    if (roles.backdrop && roles.backdrop->getPeer())
        roles.backdrop->getPeer()->stackBehindOthers();
}

void VxPlatformForgetWindowRoles()
{
    roles = {};
}
