/*
 * Drives the desktop through GTK 3 on X11 for an engine that asks for things through `VxBackend`
 * and hears of events through the sink. The engine calls `pump` for each turn; toolkit handlers
 * run inside it, and what they post reaches the sink from there. Windows report back by way of
 * `popupShown`, `windowHidden`, `focusEntered`, `focusLeft` and `windowDestroyed`, which keep two
 * pieces of shared state: the popups in stacking order and the focused window. Both hold plain
 * pointers, so a window has to report its destruction before it goes.
 */
#include "platform/linux/gtk/gtk_backend.h"

#include "platform/linux/gtk/gtk_window.h"
#include "platform/linux/gtk/keyboard.h"

#include <algorithm>
#include <cmath>
#include <gdk/gdkx.h>
#include <poll.h>
#include <utility>

namespace {

// Long enough for the window manager to pass the focus from one of our windows to the next.
constexpr guint kFocusSettlingMilliseconds = 100;

// The toolkit's selection colour is meant for white text; a third of it over white suits text that stays black.
constexpr double kSelectionTint = 0.35;

VxBackendRect rectOf(const GdkRectangle& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

GdkDevice* pointerOf(GdkDisplay* display)
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(display));
}

// Mixes each channel with white and packs the result as 0xRRGGBB. A full channel stays at 255,
// while an empty one becomes 255 * 0.65, rounded to 166, so pure blue gives 0xA6A6FF. A theme that
// does not define the colour name yields no value.
std::optional<uint32_t> themeSelectionColor()
{
    const VxGtkOwned<GtkStyleContext> style(gtk_style_context_new());
    GdkRGBA color;
    if (!gtk_style_context_lookup_color(style.get(), "theme_selected_bg_color", &color))
        return std::nullopt;
    const auto byteOf = [](double level) {
        return static_cast<uint32_t>(std::lround(255 * (1 - kSelectionTint * (1 - level))));
    };
    return byteOf(color.red) << 16 | byteOf(color.green) << 8 | byteOf(color.blue);
}

// Uses ppoll because poll counts in whole milliseconds: 0.0125 seconds becomes 0 s and 12,500,000
// ns. The time must not be negative, as ppoll rejects such a timeout. Its result is not needed,
// since callers look at revents.
void sleepOn(std::span<GPollFD> descriptors, double seconds)
{
    static_assert(sizeof(GPollFD) == sizeof(pollfd));
    double whole;
    const double fraction = std::modf(seconds, &whole);
    const timespec timeout{static_cast<time_t>(whole), static_cast<long>(fraction * 1e9)};
    ppoll(reinterpret_cast<pollfd*>(descriptors.data()), descriptors.size(), &timeout, nullptr);
}

} // namespace

VxGtkBackend::VxGtkBackend(VxBackendSink& sink, GdkDisplay* display) : m_sink(sink), m_display(display)
{
    VxGtkConnect(gdk_display_get_default_screen(display), "monitors-changed", this,
                 [](GdkScreen*, VxGtkBackend* self) { self->post({.what = VxDesktopChange::ScreensChanged}); });
}

VxGtkBackend::~VxGtkBackend()
{
    // The screen belongs to the toolkit and can outlive this object; a handler left connected
    // would call back with a dangling `self`.
    g_signal_handlers_disconnect_by_data(gdk_display_get_default_screen(m_display), this);
    gdk_display_flush(m_display);
}

// One turn of the toolkit's loop, taken apart so that its sleep is as fine as ours and includes our descriptors.
bool VxGtkBackend::pump(double seconds, std::span<const int> descriptors)
{
    GMainContext* context = g_main_context_default();
    // A context must be owned by the calling thread before it may be prepared, queried and
    // checked.
    g_main_context_acquire(context);
    gint priority, milliseconds, count;
    g_main_context_prepare(context, &priority);
    // The query returns how many entries it needs, even when the array is too small to take them.
    // So the array grows and the query is repeated until everything fits.
    while ((count = g_main_context_query(context, priority, &milliseconds, m_polled.data(),
                                         static_cast<gint>(m_polled.size()))) > std::ssize(m_polled))
        m_polled.resize(count);

    // Also cuts off what the previous turn left behind, its extra descriptors included, so that
    // ours start exactly at index `count`.
    m_polled.resize(count);
    for (const int descriptor : descriptors)
        m_polled.push_back({descriptor, G_IO_IN, 0});
    // A negative value means that the toolkit has no deadline, and the caller's limit stands
    // alone. Otherwise the nearer one wins: with 0.0125 seconds asked for, a toolkit timeout of 5
    // ms sleeps 5 ms, and one of 16 ms sleeps 12.5 ms.
    sleepOn(m_polled, milliseconds < 0 ? seconds : std::min(seconds, milliseconds / 1000.0));
    const bool isReadable =
        std::any_of(m_polled.begin() + count, m_polled.end(), [](const GPollFD& polled) { return polled.revents; });

    // Only the first `count` entries are handed back, because the context knows nothing of the
    // descriptors appended after them.
    if (g_main_context_check(context, priority, m_polled.data(), count))
        g_main_context_dispatch(context);
    // A turn takes one event only, and the rest of what has arrived belongs in the sink as well.
    while (gdk_events_pending() && g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_release(context);
    // The exchange clears the flag as it reads it. It is skipped when a descriptor was readable,
    // and the flag then stays set for the next pump.
    return isReadable || std::exchange(m_chooserAnswered, false);
}

// The desktop

std::vector<VxBackendScreen> VxGtkBackend::getScreens()
{
    std::vector<VxBackendScreen> screens;
    for (int index = 0; index < gdk_display_get_n_monitors(m_display); ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(m_display, index);
        GdkRectangle viewport, workArea;
        gdk_monitor_get_geometry(monitor, &viewport);
        gdk_monitor_get_workarea(monitor, &workArea);
        // The primary monitor goes to the front and the others keep their order: A, B, C with B as
        // primary comes out as B, A, C.
        screens.insert(gdk_monitor_is_primary(monitor) ? screens.begin() : screens.end(),
                       {rectOf(viewport), rectOf(workArea), static_cast<float>(gdk_monitor_get_scale_factor(monitor))});
    }
    return screens;
}

VxBackendSettings VxGtkBackend::getSettings()
{
    guint doubleClickTime = 0, blinkCycle = 0;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleClickTime, "gtk-cursor-blink-time",
                 &blinkCycle, nullptr);
    // The toolkit gives the length of a full blink, on and off together; halved, 1200 ms becomes
    // 600 ms for each phase.
    return {doubleClickTime, blinkCycle / 2, themeSelectionColor()};
}

void VxGtkBackend::beep()
{
    gdk_display_beep(m_display);
    // Requests wait in a buffer on our side until flushed, and the beep would otherwise sound only
    // at some later traffic.
    gdk_display_flush(m_display);
}

void VxGtkBackend::showAlert(const std::string& message, const std::string& detail)
{
    // The texts go in as arguments to "%s", so a percent sign in them is shown and not read as a
    // format. `gtk_dialog_run` turns the main loop itself until the user answers, so other
    // handlers may run before this returns.
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

// Pointer and keyboard

VxPointerState VxGtkBackend::getPointer()
{
    gint x, y;
    GdkModifierType state;
    gdk_window_get_device_position(gdk_get_default_root_window(), pointerOf(m_display), &x, &y, &state);
    return VxGtkPointerState(x, y, state);
}

void VxGtkBackend::warpPointer(VxBackendPoint position)
{
    gdk_device_warp(pointerOf(m_display), gdk_display_get_default_screen(m_display), position.x, position.y);
    gdk_display_flush(m_display);
}

std::vector<uint32_t> VxGtkBackend::getKeysDown()
{
    return VxGtkGetKeysDown(m_display);
}

std::unique_ptr<VxAbortKeyProbe> VxGtkBackend::createAbortKeyProbe()
{
    return VxGtkCreateAbortKeyProbe(m_display);
}

std::unique_ptr<VxCursorPeer> VxGtkBackend::createCursor(VxCursorShape shape)
{
    // Indexed by the enumerator's value, so the names must stay in the order of `VxCursorShape`,
    // and a new shape needs an entry here.
    constexpr const char* kNames[] = {"none", "default", "crosshair", "text"};
    return std::make_unique<VxGtkCursor>(gdk_cursor_new_from_name(m_display, kNames[static_cast<size_t>(shape)]));
}

std::unique_ptr<VxCursorPeer> VxGtkBackend::createCursor(const VxBackendRaster& picture, VxBackendPoint hotSpot)
{
    const VxCairoSurface surface = VxCairoWrap(picture, CAIRO_FORMAT_ARGB32, 1);
    return std::make_unique<VxGtkCursor>(gdk_cursor_new_from_surface(m_display, surface.get(), hotSpot.x, hotSpot.y));
}

// Clipboards and drags

VxBoardPeer& VxGtkBackend::getBoard(VxBoardKind kind)
{
    if (kind == VxBoardKind::Drag)
        return m_dragBoard;
    if (!m_clipboard)
        m_clipboard = std::make_unique<VxGtkClipboard>(m_display);
    return *m_clipboard;
}

std::optional<std::string> VxGtkBackend::convertImageToPng(const std::string& image)
{
    return VxGtkConvertImageToPng(image);
}

// Gives nothing when there is no icon theme or it has no icon of that name. The lookup is forced
// to the size asked for, so an icon found in another size is scaled.
std::optional<std::string> VxGtkBackend::loadThemeIcon(const std::string& name, int size)
{
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    const VxGtkOwned<GdkPixbuf> icon(
        theme ? gtk_icon_theme_load_icon(theme, name.c_str(), size, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr) : nullptr);
    return icon ? VxGtkEncodePng(icon.get()) : std::nullopt;
}

std::unique_ptr<VxChooserPeer<uint32_t>> VxGtkBackend::startDrag(VxWindowPeer& window, uint32_t allowedActions,
                                                                 const VxBackendRaster* picture, VxBackendPoint offset)
{
    return static_cast<VxGtkWindow&>(window).startDrag(allowedActions, picture, offset);
}

// Windows

std::unique_ptr<VxWindowPeer> VxGtkBackend::createWindow(const VxWindowTraits& traits)
{
    return std::make_unique<VxGtkWindow>(*this, traits);
}

// Descends from the root, through the window manager's frames. Any of these windows may vanish on the way.
VxWindowPeer* VxGtkBackend::getWindowAt(VxBackendPoint point)
{
    Display* connection = gdk_x11_display_get_xdisplay(m_display);
    const Window root = gdk_x11_get_default_root_xwindow();
    // Points arrive in the toolkit's units but Xlib counts device pixels: at scale 2, (100, 50) is
    // looked up as (200, 100).
    const int scale = gdk_window_get_scale_factor(gdk_get_default_root_window());

    // Without the trap, an X error from a window that has just vanished would end the program.
    gdk_x11_display_error_trap_push(m_display);
    VxGtkWindow* found = nullptr;
    // Each step resets `child` to None before the next query. A query that fails leaves it so, and
    // the walk ends instead of asking about the same window again.
    for (Window parent = root, child = None; parent != None && !found; parent = std::exchange(child, None)) {
        int x, y;
        XTranslateCoordinates(connection, root, parent, point.x * scale, point.y * scale, &x, &y, &child);
        found = VxGtkWindow::of(gdk_x11_window_lookup_for_display(m_display, child));
    }
    gdk_x11_display_error_trap_pop_ignored(m_display);
    return found;
}

VxFrameInsets VxGtkBackend::getFrameInsets(VxWindowPeer* window)
{
    VxGtkWindow* native = static_cast<VxGtkWindow*>(window);
    // A window that cannot be measured yet, or no window at all, gets the insets measured last.
    if (const auto insets = native ? native->measureFrame() : std::nullopt)
        m_lastFrameInsets = *insets;
    // The menu bar is added to a copy, since it belongs to one window only. With 30 remembered and
    // a menu bar of 25, the caller gets 55 and 30 stays remembered.
    VxFrameInsets insets = m_lastFrameInsets;
    if (native)
        insets.top += native->getMenubarHeight();
    return insets;
}

void VxGtkBackend::popupShown(VxGtkWindow& popup)
{
    m_popups.push_back(&popup);
    updateGrab();
}

void VxGtkBackend::windowHidden(VxGtkWindow& window)
{
    // Hiding a window that is not a popup leaves the grab alone.
    if (std::erase(m_popups, &window) != 0)
        updateGrab();
}

// Popups show above every other window, each above those shown before it.
void VxGtkBackend::presented(const VxGtkWindow& window, std::span<const VxBackendRect> areas)
{
    const auto shown = std::ranges::find(m_popups, &window);
    // A window that is not in the list lies beneath every popup. For the second of three popups,
    // only the third is above.
    const auto above = shown == m_popups.end() ? m_popups.begin() : shown + 1;
    if (above == m_popups.end())
        return;
    const VxBackendRect content = window.getContentRect();
    // Gathered in screen coordinates, the one system that the window and the popups share.
    const VxCairoRegion changed(cairo_region_create());
    for (const VxBackendRect& area : areas) {
        const cairo_rectangle_int_t onScreen{content.x + area.x, content.y + area.y, area.width, area.height};
        cairo_region_union_rectangle(changed.get(), &onScreen);
    }
    for (auto popup = above; popup != m_popups.end() && !cairo_region_is_empty(changed.get()); ++popup)
        (*popup)->showBeneath(window, changed.get());
}

// Takes the first match in the toolkit's list, without regard to stacking. The frame includes the
// window manager's decorations, and its right and bottom edges are exclusive: x = 100 with width
// 50 covers 100 to 149.
VxGtkWindow* VxGtkBackend::getToplevelAt(VxBackendPoint point) const
{
    GList* toplevels = gdk_screen_get_toplevel_windows(gdk_display_get_default_screen(m_display));
    VxGtkWindow* found = nullptr;
    for (GList* each = toplevels; each && !found; each = each->next) {
        auto* toplevel = static_cast<GdkWindow*>(each->data);
        GdkRectangle frame;
        if (VxGtkWindow::of(toplevel) == nullptr || !gdk_window_is_visible(toplevel))
            continue;
        gdk_window_get_frame_extents(toplevel, &frame);
        if (point.x >= frame.x && point.y >= frame.y && point.x < frame.x + frame.width &&
            point.y < frame.y + frame.height)
            found = VxGtkWindow::of(toplevel);
    }
    // Frees the list alone; the windows in it are not ours to release.
    g_list_free(toplevels);
    return found;
}

void VxGtkBackend::windowDestroyed(VxGtkWindow& window)
{
    // Without a point, this forgets the drag answer only if it came from this very window.
    dragAnswered(&window, std::nullopt);
    windowHidden(window);
    if (m_focusedWindow == &window) {
        // Cleared before the focus settles, or `setFocusedWindow` would later call `focusChanged`
        // on a destroyed window.
        m_focusedWindow = nullptr;
        focusLeft();
    }
}

void VxGtkBackend::updateGrab()
{
    // The grab follows the end of the list, so closing a nested popup hands the pointer back to
    // the one that opened before it. TRUE lets our own windows go on receiving their pointer
    // events as usual.
    GdkSeat* seat = gdk_display_get_default_seat(m_display);
    if (m_popups.empty())
        gdk_seat_ungrab(seat);
    else
        gdk_seat_grab(seat, m_popups.back()->getContentWindow(), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr,
                      nullptr, nullptr, nullptr);
}

// The focus. A window is also told that it has lost the focus when the window manager merely borrows the keyboard, as
// it does during a move, so a loss counts only once the server confirms it.

void VxGtkBackend::focusEntered(VxGtkWindow& window)
{
    // Drops a loss still waiting to be confirmed. If one window loses the focus and another gains
    // it 40 ms later, no `Deactivated` is posted in between.
    m_focusTimer.stop();
    post({.what = VxDesktopChange::Activated});
    setFocusedWindow(&window);
}

void VxGtkBackend::focusLeft()
{
    m_focusTimer.start(kFocusSettlingMilliseconds, [this] { settleFocus(); });
}

void VxGtkBackend::settleFocus()
{
    GdkWindow* holder = getWindowWithInputFocus();
    // The holder may be a toplevel that is no `VxGtkWindow`, such as a toolkit dialog. Then no
    // window of ours counts as focused, yet the program remains active.
    setFocusedWindow(VxGtkWindow::of(holder));
    if (holder == nullptr) {
        m_focusTimer.stop();
        post({.what = VxDesktopChange::Deactivated});
    }
}

GdkWindow* VxGtkBackend::getWindowWithInputFocus() const
{
    Window focus;
    int revertTo;
    XGetInputFocus(gdk_x11_display_get_xdisplay(m_display), &focus, &revertTo);
    GdkWindow* window = gdk_x11_window_lookup_for_display(m_display, focus);
    // The server may also name no window, the root or another program's window; these all count as
    // the focus being elsewhere. The focus can sit on an inner window, hence the step up to its
    // toplevel.
    const bool isOurs = window && gdk_window_get_window_type(window) != GDK_WINDOW_FOREIGN &&
                        gdk_window_get_window_type(window) != GDK_WINDOW_ROOT;
    return isOurs ? gdk_window_get_toplevel(window) : nullptr;
}

void VxGtkBackend::setFocusedWindow(VxGtkWindow* window)
{
    // The field changes before anyone is told, and the loss is reported before the gain. Setting
    // the same window again tells nobody.
    VxGtkWindow* earlier = std::exchange(m_focusedWindow, window);
    if (earlier && earlier != window)
        earlier->focusChanged(false);
    if (window && earlier != window)
        window->focusChanged(true);
}

// The caller owns the result, and the sink must outlive it. Returns null when the display cannot
// be opened. The calls before `gtk_init_check` take effect only if made ahead of it, and
// `XInitThreads` has to precede other Xlib calls.
extern "C" [[gnu::visibility("default")]] VxBackend* VxBackendCreate(VxBackendSink* sink, const char* displayName)
{
    // Numbers must be read and written alike in every language.
    gtk_disable_setlocale();
    XInitThreads();
    // Only X11 lets a program place its windows and move the pointer.
    gdk_set_allowed_backends("x11");

    std::string program = program_invocation_short_name;
    std::string option = std::string("--display=") + (displayName ? displayName : "");
    // The toolkit takes the display from a command line, so one is made up: ":1" gives the
    // program's name and "--display=:1", with a count of 2. Without a name the count is 1 and the
    // toolkit picks its default display.
    char* words[] = {program.data(), displayName ? option.data() : nullptr, nullptr};
    char** arguments = words;
    int count = displayName ? 2 : 1;
    if (!gtk_init_check(&count, &arguments))
        return nullptr;
    return new VxGtkBackend(*sink, gdk_display_get_default());
}
