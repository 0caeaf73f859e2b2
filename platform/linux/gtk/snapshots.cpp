// Reading the screen, and the veil on which the user drags out the area to read.

#include "platform/linux/gtk/gtk_backend.h"

#include <algorithm>

namespace {

// Every window that the toolkit has to repaint does so before the screen is read.
void settle(GdkDisplay* display)
{
    // The first sync waits until the server has handled what was sent, so the repaint events that
    // this caused are queued before the loop looks for them. The last one waits for the repainting
    // itself. The loop runs whatever handlers are pending, so other code of the program can run in
    // here.
    gdk_display_flush(display);
    gdk_display_sync(display);
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    gdk_display_sync(display);
}

// The constructor shows the veil and grabs the pointer; the signal handlers then move the two
// corners, and the release of the button ends it through finish(). The handlers hold a bare
// pointer to this object, so it must stay where it is while they are connected.
class VxGtkAreaChooser final : public VxChooserPeer<VxBackendRect> {
public:
    VxGtkAreaChooser(VxGtkBackend& backend, GdkDisplay* display)
        : m_backend(backend), m_display(display), m_window(gtk_window_new(GTK_WINDOW_POPUP))
    {
        // The union grows from an empty rectangle at 0, 0: monitors of 1920x1080 at 0, 0 and
        // 1280x1024 at 1920, 0 give 3200x1080.
        GdkRectangle all{};
        for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
            GdkRectangle frame;
            gdk_monitor_get_geometry(gdk_display_get_monitor(display, index), &frame);
            gdk_rectangle_union(&all, &frame, &all);
        }
        m_origin = {all.x, all.y};
        GtkWindow* window = GTK_WINDOW(m_window);
        gtk_window_move(window, all.x, all.y);
        // The toolkit refuses a size of zero, which is what no monitors would give.
        gtk_window_resize(window, std::max(all.width, 1), std::max(all.height, 1));
        gtk_window_set_keep_above(window, TRUE);
        gtk_widget_set_app_paintable(m_window, TRUE);
        // The visual has to be chosen before the window is realized, which showing it does below.
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(m_window)))
            gtk_widget_set_visual(m_window, visual);
        // This applies to the window as a whole, so paint() can use opaque colours.
        gtk_widget_set_opacity(m_window, 0.5);
        gtk_widget_add_events(m_window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);

        VxGtkConnect(m_window, "draw", this, [](GtkWidget*, cairo_t* cairo, VxGtkAreaChooser* self) -> gboolean {
            self->paint(cairo);
            return GDK_EVENT_STOP;
        });
        VxGtkConnect(m_window, "button-press-event", this,
                     [](GtkWidget*, GdkEventButton* event, VxGtkAreaChooser* self) -> gboolean {
                         // Both corners start at the press, so a click without movement gives an
                         // area of zero size. They are kept in root coordinates, as
                         // captureScreen() takes them.
                         self->m_start = self->m_end = {int32_t(event->x_root), int32_t(event->y_root)};
                         self->m_isDragging = true;
                         return GDK_EVENT_STOP;
                     });
        VxGtkConnect(m_window, "motion-notify-event", this,
                     [](GtkWidget* widget, GdkEventMotion* event, VxGtkAreaChooser* self) -> gboolean {
                         if (self->m_isDragging) {
                             self->m_end = {int32_t(event->x_root), int32_t(event->y_root)};
                             gtk_widget_queue_draw(widget);
                         }
                         return GDK_EVENT_STOP;
                     });
        VxGtkConnect(m_window, "button-release-event", this,
                     [](GtkWidget*, GdkEventButton* event, VxGtkAreaChooser* self) -> gboolean {
                         if (self->m_isDragging) {
                             self->m_end = {int32_t(event->x_root), int32_t(event->y_root)};
                             self->finish();
                         }
                         return GDK_EVENT_STOP;
                     });

        // The native window exists only once the widget is realized, and both the cursor and the
        // grab need it.
        gtk_widget_show(m_window);
        GdkWindow* native = gtk_widget_get_window(m_window);
        const VxGtkOwned<GdkCursor> crosshair(gdk_cursor_new_for_display(display, GDK_CROSSHAIR));
        gdk_window_set_cursor(native, crosshair.get());
        // The veil hears the mouse wherever it goes, over other programs' windows too.
        gdk_seat_grab(gdk_display_get_default_seat(display), native, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE,
                      crosshair.get(), nullptr, nullptr, nullptr);
        gdk_display_flush(display);
    }

    ~VxGtkAreaChooser() override
    {
        // Goes first, so that destroying the window calls no handler with a half-destroyed object.
        g_signal_handlers_disconnect_by_data(m_window, this);
        if (!m_isDone)
            finish();
        gtk_widget_destroy(m_window);
    }

    bool isDone() const override { return m_isDone; }
    std::optional<VxBackendRect> getChoice() const override { return chosenArea(); }

private:
    VxBackendRect chosenArea() const
    {
        // The drag may go in any direction: from 300, 200 to 100, 250 gives x 100, y 200, width
        // 200 and height 50.
        return VxBackendRect{std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), std::abs(m_end.x - m_start.x),
                             std::abs(m_end.y - m_start.y)};
    }

    void paint(cairo_t* cairo) const
    {
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cairo, 0.5, 0.5, 0.5, 1);
        cairo_paint(cairo);
        if (!m_isDragging)
            return;
        const VxBackendRect area = chosenArea();
        // The window's own coordinates start at m_origin. The half puts the line on the middle of
        // the pixels, so that it fills one row instead of blurring over two.
        cairo_rectangle(cairo, area.x - m_origin.x + 0.5, area.y - m_origin.y + 0.5, area.width, area.height);
        cairo_set_source_rgba(cairo, 1, 1, 1, 1);
        cairo_set_line_width(cairo, 1);
        cairo_stroke(cairo);
    }

    void finish()
    {
        // The state is set before the backend hears of it, so that isDone() is already true by
        // then. The grab is released and the veil hidden first too, and the flush sends both on
        // their way.
        m_isDone = true;
        m_isDragging = false;
        gdk_seat_ungrab(gdk_display_get_default_seat(m_display));
        gtk_widget_hide(m_window);
        gdk_display_flush(m_display);
        m_backend.chooserAnswered();
    }

    // Used even from the destructor, through finish(), so the backend must outlive the chooser.
    VxGtkBackend& m_backend;
    GdkDisplay* m_display;
    GtkWidget* m_window;
    VxBackendPoint m_origin, m_start, m_end;
    bool m_isDragging = false;
    bool m_isDone = false;
};

} // namespace

// Gives the pixels row by row from the top, each as 0xAARRGGBB, or an empty vector when the area
// is empty or can't be read.
std::vector<uint32_t> VxGtkBackend::captureScreen(const VxBackendRect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return {};
    settle(m_display);
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(m_display));
    VxGtkOwned<GdkPixbuf> pixbuf(gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height));
    if (!pixbuf)
        return {};
    // A screen of more pixels than points gives more than was asked for.
    if (gdk_pixbuf_get_width(pixbuf.get()) != area.width || gdk_pixbuf_get_height(pixbuf.get()) != area.height)
        pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), area.width, area.height, GDK_INTERP_BILINEAR));
    // Scaling can fail as well, hence the second look at the pointer. The loop below reads one
    // byte for each sample.
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8)
        return {};

    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    // Rows may be padded, so the step between them can be more than width times channels.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf.get());
    std::vector<uint32_t> pixels(size_t(area.width) * area.height);
    for (int32_t y = 0; y < area.height; ++y) {
        const guchar* from = bytes + size_t(y) * stride;
        // Steps by 3 or 4 bytes; a fourth, alpha, is ignored and the result is always opaque.
        // Bytes 12, 34, 56 in hexadecimal become 0xFF123456.
        for (int32_t x = 0; x < area.width; ++x, from += channels)
            pixels[size_t(y) * area.width + x] =
                0xFF000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
    }
    return pixels;
}

std::unique_ptr<VxChooserPeer<VxBackendRect>> VxGtkBackend::showAreaChooser()
{
    return std::make_unique<VxGtkAreaChooser>(*this, m_display);
}
