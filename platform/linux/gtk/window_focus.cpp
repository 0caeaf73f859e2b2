// Where the keys of a window go: to the engine, which draws the content, or to the native view that has the toolkit's
// focus. The engine hears when the focus goes into a view or comes back, and moves its own focus with it.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"

#include <utility>

void VxGtkWindow::connectFocusSignals()
{
    VxGtkConnect(m_window, "set-focus", this, [](GtkWindow*, GtkWidget* widget, VxGtkWindow* self) {
        const uint32_t viewId = VxGtkViewIdAround(widget);
        if (std::exchange(self->m_focusedViewId, viewId) != viewId && !self->m_isSwitchingFocus)
            self->post(0, VxViewFocused{viewId});
    });
    // A press on the content takes the keys back from a view.
    VxGtkConnect(m_content, "button-press-event", this, [](GtkWidget*, GdkEventButton*, VxGtkWindow* self) {
        if (self->m_focusedViewId != 0)
            gtk_window_set_focus(self->gtkWindow(), nullptr);
        return GDK_EVENT_PROPAGATE;
    });
}

// A view that takes no focus itself passes it to the first within it that does. A view that has the focus already
// keeps it where it is inside it.
void VxGtkWindow::focusView(uint32_t viewId)
{
    GtkWidget* view = viewId != 0 && m_views ? VxGtkFindView(m_views, viewId) : nullptr;
    if ((view == nullptr && m_focusedViewId == 0) || (view && viewId == m_focusedViewId))
        return;
    m_isSwitchingFocus = true;
    if (view == nullptr)
        gtk_window_set_focus(gtkWindow(), nullptr);
    else if (gtk_widget_get_can_focus(view))
        gtk_widget_grab_focus(view);
    else
        gtk_widget_child_focus(view, GTK_DIR_TAB_FORWARD);
    m_isSwitchingFocus = false;
}
