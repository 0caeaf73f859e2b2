// Where a window is. The window manager carries out requests later, in steps, and perhaps not as they were made. The
// engine must hear of none of those steps, or its scripts would be told of moves that they made themselves.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"

#include <algorithm>

namespace {

// How long after its first answer the window manager may take to arrive at what was asked.
constexpr guint kRequestPatienceMilliseconds = 500;

constexpr int32_t kLargestSide = 32767;

// Holds a side to a usable length: 0 becomes 1, and 40000 becomes 32767.
int32_t sideOf(int32_t length)
{
    return std::clamp(length, 1, kLargestSide);
}

} // namespace

// Keeps the new geometry even for a hidden window, whose move is then not requested here. The
// limits go in before the request, or a new size could still be held to the old ones.
void VxGtkWindow::setGeometry(const VxWindowGeometry& geometry)
{
    const VxWindowGeometry earlier = std::exchange(m_geometry, geometry);
    if (geometry == earlier)
        return;

    applySizeLimits();
    if (!gtk_widget_get_visible(m_window))
        return;
    if (geometry.content != earlier.content)
        requestGeometry();
    gtk_container_check_resize(GTK_CONTAINER(m_window));
    flush();
}

void VxGtkWindow::applySizeLimits()
{
    // The toolkit measures the whole window, shadow and all.
    const auto [left, top, right, bottom] = getShadowMargins();
    GdkGeometry limits{};
    limits.min_width = sideOf(m_geometry.minWidth) + left + right;
    limits.min_height = sideOf(m_geometry.minHeight) + top + bottom;
    limits.max_width = sideOf(m_geometry.maxWidth) + left + right;
    limits.max_height = sideOf(m_geometry.maxHeight) + top + bottom;
    gtk_window_set_geometry_hints(
        gtkWindow(), nullptr, &limits,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE | GDK_HINT_USER_POS));
}

void VxGtkWindow::requestGeometry()
{
    // The copy beneath fits just the old place. Dropping it takes the margins to nothing, so this
    // has to come before getShadowMargins is read for the sums below.
    if (m_shadow && gtk_widget_get_visible(m_window) && m_shadow->dropCopy())
        applyShadowMargins();
    const VxBackendRect& content = m_geometry.content;
    m_requested.push_back(content);
    m_requestTimer.stop();
    const int32_t bar = getMenubarHeight();
    const auto [left, top, right, bottom] = getShadowMargins();
    gtk_window_resize(gtkWindow(), sideOf(content.width) + left + right, sideOf(content.height + bar) + top + bottom);
    // The toplevel starts outside the menu bar and the shadow: content at 100, 100 with a bar of
    // 20 and margins of 12 left and 9 top puts it at 88, 71.
    gtk_window_move(gtkWindow(), content.x - left, content.y - bar - top);
    if (m_shadow)
        applyShape();
}

VxBackendRect VxGtkWindow::measureContent() const
{
    VxBackendRect content;
    gdk_window_get_geometry(toplevel(), nullptr, nullptr, &content.width, &content.height);
    gdk_window_get_origin(toplevel(), &content.x, &content.y);
    const int32_t bar = getMenubarHeight();
    const auto [left, top, right, bottom] = getShadowMargins();
    content.x += left;
    content.y += bar + top;
    content.width -= left + right;
    content.height -= bar + top + bottom;
    return content;
}

std::optional<VxFrameInsets> VxGtkWindow::measureFrame() const
{
    if (!gtk_widget_get_mapped(m_window))
        return std::nullopt;
    VxBackendRect content = measureContent();
    content.y -= getMenubarHeight();
    content.height += getMenubarHeight();
    GdkRectangle frame;
    gdk_window_get_frame_extents(toplevel(), &frame);
    // A frame no taller than the content with its menu bar has no title bar to measure.
    if (frame.height <= content.height)
        return std::nullopt;
    return VxFrameInsets{content.x - frame.x, content.y - frame.y, frame.x + frame.width - content.x - content.width,
                         frame.y + frame.height - content.y - content.height};
}

void VxGtkWindow::configured()
{
    if (!gtk_widget_get_visible(m_window))
        return;
    if (m_requested.empty())
        return reportGeometry();

    // Reaching a request settles the ones before it too: with A, B and C waiting and the window at
    // B, just C stays. A place that matches none leaves the queue as it was.
    const auto done = std::ranges::find(m_requested, measureContent());
    if (done != m_requested.end())
        m_requested.erase(m_requested.begin(), done + 1);
    // While requests remain, a further answer starts the wait anew; when it runs out,
    // reportGeometry gives up the queue and takes the window as it stands.
    m_requestTimer.stop();
    if (!m_requested.empty())
        m_requestTimer.start(kRequestPatienceMilliseconds, [this] { reportGeometry(); });
}

void VxGtkWindow::reportGeometry()
{
    m_requestTimer.stop();
    m_requested.clear();
    const VxBackendRect content = measureContent();
    // Compared with what the engine last knew, so a window that ended where it was asked to be
    // posts nothing.
    if (std::exchange(m_geometry.content, content) != content)
        post(0, VxWindowReshaped{content});
}
