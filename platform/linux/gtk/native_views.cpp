// The views of native layers: widgets of the toolkit that a module made, placed over a window's content in the
// stacking order of their controls.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"

#include <algorithm>

namespace {

constexpr const char* kPeerKey = "norvane-view-peer";

// The container's windows clip the views inside; where there is none, events go to what lies under it.
void passEventsThrough(GtkWidget* container, gpointer)
{
    if (GdkWindow* window = gtk_widget_get_window(container))
        gdk_window_set_pass_through(window, TRUE);
    if (GdkWindow* window = gtk_layout_get_bin_window(GTK_LAYOUT(container)))
        gdk_window_set_pass_through(window, TRUE);
}

// A layout takes no size from what it holds, so it shows only what lies within it.
GtkWidget* makeClippingLayout()
{
    GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
    g_signal_connect_after(layout, "realize", G_CALLBACK(passEventsThrough), nullptr);
    return layout;
}

VxBackendRect intersect(const VxBackendRect& first, const VxBackendRect& second)
{
    const int64_t left = std::max(first.x, second.x);
    const int64_t top = std::max(first.y, second.y);
    const int64_t right = std::min(int64_t{first.x} + first.width, int64_t{second.x} + second.width);
    const int64_t bottom = std::min(int64_t{first.y} + first.height, int64_t{second.y} + second.height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}

// The view lies in a clip of its own, which is what goes into the window or a group's container: the clip covers the
// part of the view's frame inside its viewport, and the view is placed in it so that it keeps its frame.
class VxGtkViewPeer final : public VxViewPeer {
public:
    VxGtkViewPeer(GtkWidget* view, bool isContainer)
        : m_view(GTK_WIDGET(g_object_ref_sink(view))),
          m_clip(GTK_WIDGET(g_object_ref_sink(makeClippingLayout()))),
          m_isContainer(isContainer)
    {
        g_object_set_data(G_OBJECT(m_view), kPeerKey, this);
        g_object_set_data(G_OBJECT(m_clip), kPeerKey, this);
        gtk_layout_put(GTK_LAYOUT(m_clip), m_view, 0, 0);
    }
    ~VxGtkViewPeer() override
    {
        detach();
        // The views inside belong to layers of their own, and would go with the container; the view is the module's.
        if (m_isContainer) {
            for (GtkWidget* child : childrenOf(m_view))
                gtk_container_remove(GTK_CONTAINER(m_view), child);
        }
        gtk_container_remove(GTK_CONTAINER(m_clip), m_view);
        g_object_set_data(G_OBJECT(m_clip), kPeerKey, nullptr);
        g_object_set_data(G_OBJECT(m_view), kPeerKey, nullptr);
        g_object_unref(m_clip);
        g_object_unref(m_view);
    }

    void* getView() const override { return m_view; }
    void setViewId(uint32_t viewId) override { m_viewId = viewId; }
    uint32_t getViewId() const { return m_viewId; }
    bool isContainer() const { return m_isContainer; }

    void attach(VxWindowPeer& window, VxViewPeer* below) override
    {
        attachTo(GTK_CONTAINER(static_cast<VxGtkWindow&>(window).getViewContainer()), below);
    }

    void attachInside(VxViewPeer& container, VxViewPeer* below) override
    {
        attachTo(GTK_CONTAINER(static_cast<VxGtkViewPeer&>(container).m_view), below);
    }

    void detach() override
    {
        if (GtkWidget* parent = gtk_widget_get_parent(m_clip))
            gtk_container_remove(GTK_CONTAINER(parent), m_clip);
    }

    void setVisible(bool visible) override
    {
        m_isVisible = visible;
        gtk_widget_set_visible(m_view, visible);
        showClip();
    }

    void setFrame(const VxBackendRect& frame) override
    {
        m_frame = frame;
        gtk_widget_set_size_request(m_view, std::max(frame.width, 0), std::max(frame.height, 0));
        place();
        if (m_isContainer) {
            for (GtkWidget* child : childrenOf(m_view)) {
                if (auto* peer = static_cast<VxGtkViewPeer*>(g_object_get_data(G_OBJECT(child), kPeerKey)))
                    peer->place();
            }
        }
    }

    void setViewport(const VxBackendRect& viewport) override
    {
        m_viewport = viewport;
        place();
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
    static std::vector<GtkWidget*> childrenOf(GtkWidget* container)
    {
        GList* children = gtk_container_get_children(GTK_CONTAINER(container));
        std::vector<GtkWidget*> list;
        for (GList* item = children; item; item = item->next)
            list.push_back(GTK_WIDGET(item->data));
        g_list_free(children);
        return list;
    }

    // Frames are in the window's coordinates; a container's views are placed from its own top left.
    static VxBackendPoint originOf(GtkWidget* container)
    {
        const auto* peer = static_cast<const VxGtkViewPeer*>(g_object_get_data(G_OBJECT(container), kPeerKey));
        return peer ? VxBackendPoint{peer->m_frame.x, peer->m_frame.y} : VxBackendPoint{0, 0};
    }

    // The window's views are in a fixed container; a group's, in a layout.
    static void put(GtkContainer* container, GtkWidget* view, int32_t x, int32_t y)
    {
        if (GTK_IS_LAYOUT(container))
            gtk_layout_put(GTK_LAYOUT(container), view, x, y);
        else
            gtk_fixed_put(GTK_FIXED(container), view, x, y);
    }

    static void move(GtkWidget* container, GtkWidget* view, int32_t x, int32_t y)
    {
        if (GTK_IS_LAYOUT(container))
            gtk_layout_move(GTK_LAYOUT(container), view, x, y);
        else if (GTK_IS_FIXED(container))
            gtk_fixed_move(GTK_FIXED(container), view, x, y);
    }

    VxBackendRect shownPart() const { return intersect(m_frame, m_viewport); }

    // A view wholly outside its viewport shows nothing, but keeps its own visibility.
    void showClip() { gtk_widget_set_visible(m_clip, m_isVisible && shownPart().width > 0); }

    void place()
    {
        const VxBackendRect shown = shownPart();
        gtk_widget_set_size_request(m_clip, shown.width, shown.height);
        move(m_clip, m_view, m_frame.x - shown.x, m_frame.y - shown.y);
        showClip();
        if (GtkWidget* parent = gtk_widget_get_parent(m_clip)) {
            const VxBackendPoint origin = originOf(parent);
            move(parent, m_clip, shown.x - origin.x, shown.y - origin.y);
        }
    }

    void attachTo(GtkContainer* container, VxViewPeer* below)
    {
        if (gtk_widget_get_parent(m_clip) != GTK_WIDGET(container)) {
            detach();
            put(container, m_clip, 0, 0);
            place();
        }
        restack(container, below ? static_cast<VxGtkViewPeer*>(below)->m_clip : nullptr);
    }

    // The container draws its children in order: this view goes directly before the other, or last.
    void restack(GtkContainer* container, GtkWidget* below)
    {
        std::vector<GtkWidget*> order = childrenOf(GTK_WIDGET(container));
        std::erase(order, m_clip);
        const auto place = std::ranges::find(order, below);
        const size_t from = static_cast<size_t>(place - order.begin());
        order.insert(place, m_clip);
        for (size_t index = from; index < order.size(); ++index) {
            GtkWidget* child = order[index];
            gint x = 0, y = 0;
            gtk_container_child_get(GTK_CONTAINER(container), child, "x", &x, "y", &y, nullptr);
            g_object_ref(child);
            gtk_container_remove(GTK_CONTAINER(container), child);
            put(container, child, x, y);
            g_object_unref(child);
        }
    }

    GtkWidget* m_view;
    GtkWidget* m_clip;
    bool m_isContainer;
    bool m_isVisible = false;
    VxBackendRect m_frame{};
    VxBackendRect m_viewport{INT16_MIN, INT16_MIN, UINT16_MAX, UINT16_MAX};
    uint32_t m_viewId = 0;
};

const VxGtkViewPeer* peerOf(GtkWidget* widget)
{
    return static_cast<const VxGtkViewPeer*>(g_object_get_data(G_OBJECT(widget), kPeerKey));
}

constexpr const char* kContainerKey = "norvane-container";

} // namespace

uint32_t VxGtkViewIdAround(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget)) {
        if (const VxGtkViewPeer* peer = peerOf(widget); peer && peer->getViewId() != 0)
            return peer->getViewId();
    }
    return 0;
}

GtkWidget* VxGtkFindView(GtkWidget* container, uint32_t viewId)
{
    if (!GTK_IS_CONTAINER(container))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    GtkWidget* found = nullptr;
    for (GList* item = children; item && found == nullptr; item = item->next) {
        GtkWidget* child = GTK_WIDGET(item->data);
        const VxGtkViewPeer* peer = peerOf(child);
        if (peer && peer->getViewId() == viewId)
            found = static_cast<GtkWidget*>(peer->getView());
        else if (peer && peer->isContainer())
            found = VxGtkFindView(static_cast<GtkWidget*>(peer->getView()), viewId);
    }
    g_list_free(children);
    return found;
}

std::unique_ptr<VxViewPeer> VxGtkBackend::adoptView(void* view)
{
    if (view == nullptr || !GTK_IS_WIDGET(view) || GTK_IS_WINDOW(view))
        return nullptr;
    const bool isContainer = g_object_get_data(G_OBJECT(view), kContainerKey) != nullptr;
    return std::make_unique<VxGtkViewPeer>(GTK_WIDGET(view), isContainer);
}

void* VxGtkBackend::makeContainerView()
{
    GtkWidget* container = makeClippingLayout();
    g_object_set_data(G_OBJECT(container), kContainerKey, container);
    return container;
}
