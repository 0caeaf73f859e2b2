// The views of native layers: widgets of the toolkit that a module made, placed over a window's content in the
// stacking order of their controls.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"

#include <algorithm>

namespace {

class VxGtkViewPeer final : public VxViewPeer {
public:
    explicit VxGtkViewPeer(GtkWidget* view) : m_view(GTK_WIDGET(g_object_ref_sink(view))) {}
    ~VxGtkViewPeer() override
    {
        detach();
        g_object_unref(m_view);
    }

    void* getView() const override { return m_view; }

    void attach(VxWindowPeer& window, VxViewPeer* below) override
    {
        GtkFixed* container = static_cast<VxGtkWindow&>(window).getViewContainer();
        if (gtk_widget_get_parent(m_view) != GTK_WIDGET(container)) {
            detach();
            gtk_fixed_put(container, m_view, m_frame.x, m_frame.y);
        }
        restack(container, below ? static_cast<GtkWidget*>(below->getView()) : nullptr);
    }

    void detach() override
    {
        if (GtkWidget* parent = gtk_widget_get_parent(m_view))
            gtk_container_remove(GTK_CONTAINER(parent), m_view);
    }

    void setVisible(bool visible) override { gtk_widget_set_visible(m_view, visible); }

    void setFrame(const VxBackendRect& frame) override
    {
        m_frame = frame;
        gtk_widget_set_size_request(m_view, std::max(frame.width, 0), std::max(frame.height, 0));
        if (GtkWidget* parent = gtk_widget_get_parent(m_view); parent && GTK_IS_FIXED(parent))
            gtk_fixed_move(GTK_FIXED(parent), m_view, frame.x, frame.y);
    }

    bool render(const VxBackendRaster& raster) override
    {
        if (!gtk_widget_get_realized(m_view))
            return false;
        const VxCairoSurface surface = VxCairoWrap(raster, CAIRO_FORMAT_ARGB32, 1);
        cairo_t* cairo = cairo_create(surface.get());
        gtk_widget_draw(m_view, cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(surface.get());
        return true;
    }

private:
    // The container draws its children in order: this view goes directly before the other, or last.
    void restack(GtkFixed* container, GtkWidget* below)
    {
        GList* children = gtk_container_get_children(GTK_CONTAINER(container));
        std::vector<GtkWidget*> order;
        for (GList* item = children; item; item = item->next) {
            if (item->data != m_view)
                order.push_back(GTK_WIDGET(item->data));
        }
        g_list_free(children);
        const auto place = std::ranges::find(order, below);
        const size_t from = static_cast<size_t>(place - order.begin());
        order.insert(place, m_view);
        for (size_t index = from; index < order.size(); ++index) {
            GtkWidget* child = order[index];
            gint x = 0, y = 0;
            gtk_container_child_get(GTK_CONTAINER(container), child, "x", &x, "y", &y, nullptr);
            g_object_ref(child);
            gtk_container_remove(GTK_CONTAINER(container), child);
            gtk_fixed_put(container, child, x, y);
            g_object_unref(child);
        }
    }

    GtkWidget* m_view;
    VxBackendRect m_frame;
};

} // namespace

std::unique_ptr<VxViewPeer> VxGtkBackend::adoptView(void* view)
{
    if (view == nullptr || !GTK_IS_WIDGET(view) || GTK_IS_WINDOW(view))
        return nullptr;
    return std::make_unique<VxGtkViewPeer>(GTK_WIDGET(view));
}
