// Turns what the toolkit says about a window into events.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"
#include "platform/linux/gtk/keyboard.h"

namespace {

// X numbers buttons from 1, and gives the next four after the third to the wheels.
constexpr guint kFirstExtraButton = 8;
constexpr guint kWheelButtonCount = 4;

template<typename Event>
VxPointerState pointerOf(const Event* event)
{
    return VxGtkPointerState(event->x_root, event->y_root, event->state);
}

VxButtonChanged describe(const GdkEventButton* event)
{
    // From X's numbers to a count from 0 that leaves out the wheels: 1 becomes 0, 3 becomes 2, and
    // 8 becomes 3. The toolkit reports 4 to 7 as scroll events.
    const guint button = event->button - 1 - (event->button >= kFirstExtraButton ? kWheelButtonCount : 0);
    // Whatever is not a plain press counts as a release here, so the caller must keep out the
    // extra presses of a double or triple click.
    return {pointerOf(event), button, event->type == GDK_BUTTON_PRESS};
}

VxWheelTurned describe(const GdkEventScroll* event)
{
    switch (event->direction) {
    case GDK_SCROLL_UP: return {pointerOf(event), 0, 1};
    case GDK_SCROLL_DOWN: return {pointerOf(event), 0, -1};
    case GDK_SCROLL_LEFT: return {pointerOf(event), 1, 0};
    case GDK_SCROLL_RIGHT: return {pointerOf(event), -1, 0};
    // Smooth scrolling counts down and right as positive, the opposite of the cases above, so both
    // signs turn: a delta_y of 1.5 gives -1.5.
    default: return {pointerOf(event), -event->delta_x, -event->delta_y};
    }
}

} // namespace

// Answers that the event is dealt with, so a handler can return this call itself and the toolkit
// goes no further with the event.
gboolean VxGtkWindow::post(uint32_t time, decltype(VxBackendEvent::what) what)
{
    m_backend.post({this, time, std::move(what)});
    return GDK_EVENT_STOP;
}

void VxGtkWindow::connectWindowSignals()
{
    VxGtkConnect(m_content, "draw", this, [](GtkWidget*, cairo_t* cairo, VxGtkWindow* self) -> gboolean {
        self->paint(cairo);
        self->repainted(cairo);
        return GDK_EVENT_STOP;
    });
    // Tested once, here: m_shadow has to be set before the signals are connected, or drawing the
    // window paints no shadow.
    if (m_shadow) {
        VxGtkConnect(m_window, "draw", this, [](GtkWidget*, cairo_t* cairo, VxGtkWindow* self) -> gboolean {
            self->paintShadow(cairo);
            return GDK_EVENT_PROPAGATE; // The content draws itself over it.
        });
    }
    // Stopping the event keeps the toolkit from destroying the window, which it does by default;
    // closing is left to the engine.
    VxGtkConnect(m_window, "delete-event", this, [](GtkWidget*, GdkEvent*, VxGtkWindow* self) {
        return self->post(0, VxWindowChange::CloseRequested);
    });
    VxGtkConnect(m_window, "configure-event", this, [](GtkWidget*, GdkEvent*, VxGtkWindow* self) -> gboolean {
        self->configured();
        return GDK_EVENT_PROPAGATE;
    });
    // The rectangle in points may be the same as before, so this goes out without the comparison
    // in reportGeometry, which would hold it back.
    VxGtkConnect(m_window, "notify::scale-factor", this, [](GObject*, GParamSpec*, VxGtkWindow* self) {
        self->post(0, VxWindowReshaped{self->m_geometry.content});
    });
    VxGtkConnect(m_window, "focus-in-event", this, [](GtkWidget*, GdkEvent*, VxGtkWindow* self) -> gboolean {
        self->m_backend.focusEntered(*self);
        if (self->m_traits.hasTitleBar)
            self->m_backend.getFrameInsets(self); // Known from now on, for windows that have yet to open.
        return GDK_EVENT_PROPAGATE;
    });
    VxGtkConnect(m_window, "focus-out-event", this, [](GtkWidget*, GdkEvent*, VxGtkWindow* self) -> gboolean {
        self->m_backend.focusLeft();
        return GDK_EVENT_PROPAGATE;
    });
    VxGtkConnect(m_window, "window-state-event", this,
                 [](GtkWidget* widget, GdkEventWindowState* event, VxGtkWindow* self) -> gboolean {
                     // Other changes of state, such as maximizing, come by this signal too, so
                     // changed_mask has to show that this bit is among them.
                     const bool isIconic = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
                     if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) && gtk_widget_get_visible(widget))
                         self->post(0, isIconic ? VxWindowChange::Iconified : VxWindowChange::Uniconified);
                     return GDK_EVENT_PROPAGATE;
                 });
}

void VxGtkWindow::connectInputSignals()
{
    gtk_widget_add_events(m_content, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                         GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                                         GDK_SMOOTH_SCROLL_MASK);
    VxGtkConnect(m_content, "motion-notify-event", this, [](GtkWidget*, GdkEventMotion* event, VxGtkWindow* self) {
        return self->post(event->time, VxPointerMoved{pointerOf(event)});
    });
    // Crossing the edge counts as a move, so the engine gets the pointer's place even when no
    // motion event follows.
    for (const char* signal : {"enter-notify-event", "leave-notify-event"}) {
        VxGtkConnect(m_content, signal, this, [](GtkWidget*, GdkEventCrossing* event, VxGtkWindow* self) {
            return self->post(event->time, VxPointerMoved{pointerOf(event)});
        });
    }
    for (const char* signal : {"button-press-event", "button-release-event"}) {
        // The press is copied because the toolkit frees its own event after the handlers. A repeat
        // is stopped without a post, as its plain press came through already. Since this handler
        // stops the emission, the press handler of connectFocusSignals has to be connected earlier
        // to run.
        VxGtkConnect(m_content, signal, this, [](GtkWidget*, GdkEventButton* event, VxGtkWindow* self) -> gboolean {
            // The engine counts clicks itself.
            const bool isRepeat = event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS;
            // A drag that the engine starts begins from the press.
            if (event->type == GDK_BUTTON_PRESS)
                self->m_lastPress.reset(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
            return isRepeat || self->post(event->time, describe(event));
        });
    }
    VxGtkConnect(m_content, "scroll-event", this, [](GtkWidget*, GdkEventScroll* event, VxGtkWindow* self) {
        return self->post(event->time, describe(event));
    });
    // Caught on the toplevel, where keys arrive before the toolkit hands them to the widget with
    // the focus.
    for (const char* signal : {"key-press-event", "key-release-event"}) {
        VxGtkConnect(m_window, signal, this, [](GtkWidget*, GdkEventKey* event, VxGtkWindow* self) -> gboolean {
            // A native view with the focus has the keys.
            if (self->m_focusedViewId != 0)
                return GDK_EVENT_PROPAGATE;
            return self->post(event->time, VxGtkDescribeKey(*event));
        });
    }
}
