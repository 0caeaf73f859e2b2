// Drags over a window, which the engine answers, and drags that the engine starts from one.

#include "platform/linux/gtk/gtk_backend.h"
#include "platform/linux/gtk/gtk_window.h"

namespace {

constexpr GdkDragAction kAllActions = static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);

// What a drag carries when the engine offers nothing, so that it still starts.
constexpr const char* kPlaceholderTarget = "com.halvet.norvane.private";

GdkDragAction toolkitActionOf(uint32_t action)
{
    switch (action) {
    case VxDragActions::Copy: return GDK_ACTION_COPY;
    case VxDragActions::Move: return GDK_ACTION_MOVE;
    case VxDragActions::Link: return GDK_ACTION_LINK;
    default: return static_cast<GdkDragAction>(0);
    }
}

GdkDragAction toolkitActionsOf(uint32_t actions)
{
    int result = 0;
    for (const uint32_t action : {VxDragActions::Copy, VxDragActions::Move, VxDragActions::Link}) {
        if (actions & action)
            result |= toolkitActionOf(action);
    }
    return static_cast<GdkDragAction>(result);
}

uint32_t actionOf(GdkDragAction action)
{
    if (action & GDK_ACTION_MOVE)
        return VxDragActions::Move;
    if (action & GDK_ACTION_COPY)
        return VxDragActions::Copy;
    if (action & GDK_ACTION_LINK)
        return VxDragActions::Link;
    return 0;
}

} // namespace

struct VxGtkWindow::DragSource {
    VxCairoSurface picture;
    bool isDone = false;
    bool failed = false;
    // Handed to the window under the pointer, which drops it.
    bool isDroppedHere = false;
    uint32_t action = 0;
};

namespace {

class VxGtkDrag final : public VxChooserPeer<uint32_t> {
public:
    explicit VxGtkDrag(std::shared_ptr<VxGtkWindow::DragSource> source) : m_source(std::move(source)) {}
    bool isDone() const override { return m_source->isDone; }
    std::optional<uint32_t> getChoice() const override { return m_source->action; }

private:
    std::shared_ptr<VxGtkWindow::DragSource> m_source;
};

} // namespace

void VxGtkWindow::connectDragSignals()
{
    gtk_drag_dest_set(m_content, static_cast<GtkDestDefaults>(0), nullptr, 0, kAllActions);

    VxGtkConnect(
        m_content, "drag-motion", this,
        [](GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, VxGtkWindow* self) -> gboolean {
            if (self->m_ownDrop)
                return FALSE;
            if (self->m_leaveIdle != 0)
                g_source_remove(std::exchange(self->m_leaveIdle, 0));
            self->m_dragShownAt = {x, y};
            const bool isNew = self->m_dropContext.get() != context;
            if (isNew)
                self->m_dropContext.reset(GDK_DRAG_CONTEXT(g_object_ref(context)));
            self->m_dropTime = time;
            self->m_backend.getDragBoard().enter(widget, context, time);
            const VxDragPhase phase = isNew ? VxDragPhase::Enter : VxDragPhase::Move;
            self->post(time, VxDragCrossed{phase, {x, y}, self->m_backend.getPointer().modifiers});
            return TRUE;
        });
    // The toolkit also leaves just before a drop, which then follows at once.
    VxGtkConnect(m_content, "drag-leave", this, [](GtkWidget*, GdkDragContext*, guint, VxGtkWindow* self) {
        self->m_backend.dragAnswered(self, std::nullopt);
        if (self->m_leaveIdle != 0 || self->m_ownDrop)
            return;
        self->m_leaveIdle = g_idle_add(
            [](gpointer window) {
                auto* self = static_cast<VxGtkWindow*>(window);
                self->m_leaveIdle = 0;
                self->post(0, VxDragCrossed{VxDragPhase::Leave, {}, 0});
                self->forgetDrop();
                return G_SOURCE_REMOVE;
            },
            self);
    });
    VxGtkConnect(
        m_content, "drag-drop", this,
        [](GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, VxGtkWindow* self) -> gboolean {
            if (self->m_ownDrop)
                return FALSE;
            if (self->m_leaveIdle != 0)
                g_source_remove(std::exchange(self->m_leaveIdle, 0));
            if (self->m_dropContext.get() != context)
                self->m_dropContext.reset(GDK_DRAG_CONTEXT(g_object_ref(context)));
            self->m_dropTime = time;
            self->m_backend.getDragBoard().enter(widget, context, time);
            self->post(time, VxDragCrossed{VxDragPhase::Drop, {x, y}, self->m_backend.getPointer().modifiers});
            return TRUE;
        });
    VxGtkConnect(m_content, "drag-data-received", this,
                 [](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, VxGtkWindow* self) {
                     self->m_backend.getDragBoard().received(data);
                 });

    // As the source
    VxGtkConnect(m_content, "drag-begin", this, [](GtkWidget*, GdkDragContext* context, VxGtkWindow* self) {
        if (self->m_dragSource && self->m_dragSource->picture)
            gtk_drag_set_icon_surface(context, self->m_dragSource->picture.get());
    });
    VxGtkConnect(m_content, "drag-data-get", this,
                 [](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, VxGtkWindow* self) {
                     self->m_backend.getDragBoard().getOffer().serve(data, info);
                 });
    // The toolkit drops only on a window that has already said that it would take the drop. When the drag has only
    // just come over one of our windows, or to another place in it, that window's answer comes after the release, once
    // the engine has looked at the drag: the toolkit finds no taker and gives up. The drag is ours, so the window drops
    // it itself.
    VxGtkConnect(m_content, "drag-failed", this,
                 [](GtkWidget*, GdkDragContext*, GtkDragResult result, VxGtkWindow* self) -> gboolean {
                     if (!self->m_dragSource)
                         return TRUE;
                     const VxBackendPoint pointer = self->m_backend.getPointer().position;
                     VxGtkWindow* under = self->m_backend.getToplevelAt(pointer);
                     if (result == GTK_DRAG_RESULT_NO_TARGET && under && !under->hasAnsweredDragAt(pointer)) {
                         self->m_dragSource->isDroppedHere = true;
                         under->dropOwnDragHere(pointer, self->m_dragSource);
                     } else {
                         self->m_dragSource->failed = true;
                     }
                     return TRUE;
                 });
    VxGtkConnect(m_content, "drag-end", this, [](GtkWidget*, GdkDragContext* context, VxGtkWindow* self) {
        if (self->m_dragSource && self->m_dragSource->isDroppedHere)
            return self->m_dragSource.reset();
        if (const std::shared_ptr<DragSource> source = std::exchange(self->m_dragSource, nullptr)) {
            source->action = source->failed ? 0 : actionOf(gdk_drag_context_get_selected_action(context));
            source->isDone = true;
            self->m_backend.chooserAnswered();
        }
    });
}

void VxGtkWindow::answerDrag(uint32_t action)
{
    if (m_dropContext) {
        gdk_drag_status(m_dropContext.get(), toolkitActionOf(action), m_dropTime);
        m_backend.dragAnswered(this, m_dragShownAt);
    }
}

bool VxGtkWindow::hasAnsweredDragAt(VxBackendPoint point) const
{
    const std::optional<VxBackendPoint> answered = m_backend.getDragAnswer(*this);
    gint left, top;
    gdk_window_get_origin(getContentWindow(), &left, &top);
    return answered && *answered == VxBackendPoint{point.x - left, point.y - top};
}

void VxGtkWindow::dropOwnDragHere(VxBackendPoint point, std::shared_ptr<DragSource> drag)
{
    endOwnDrop(0);
    // What the drag carries is read from our own offer, not through the toolkit's drag.
    forgetDrop();
    gint left, top;
    gdk_window_get_origin(getContentWindow(), &left, &top);
    m_ownDrop = std::move(drag);
    const VxBackendPoint inside{point.x - left, point.y - top};
    const uint32_t modifiers = m_backend.getPointer().modifiers;
    // The pointer may have come over the window as a plain mouse by now: the drag comes in afresh.
    post(0, VxDragCrossed{VxDragPhase::Leave, {}, 0});
    post(0, VxDragCrossed{VxDragPhase::Enter, inside, modifiers});
    post(0, VxDragCrossed{VxDragPhase::Drop, inside, modifiers});
}

void VxGtkWindow::endOwnDrop(uint32_t action)
{
    if (const std::shared_ptr<DragSource> drop = std::exchange(m_ownDrop, nullptr)) {
        drop->action = action;
        drop->isDone = true;
        m_backend.chooserAnswered();
    }
}

void VxGtkWindow::finishDrop(uint32_t action)
{
    endOwnDrop(action);
    if (m_dropContext)
        gtk_drag_finish(m_dropContext.get(), action != 0, action == VxDragActions::Move, m_dropTime);
    forgetDrop();
}

void VxGtkWindow::forgetDrop()
{
    if (m_leaveIdle != 0)
        g_source_remove(std::exchange(m_leaveIdle, 0));
    if (m_dropContext)
        m_backend.getDragBoard().leave(m_dropContext.get());
    m_dropContext.reset();
}

std::unique_ptr<VxChooserPeer<uint32_t>> VxGtkWindow::startDrag(uint32_t actions, const VxBackendRaster* picture,
                                                                VxBackendPoint offset)
{
    auto source = std::make_shared<DragSource>();
    // Without a picture of its own the drag shows an invisible one, rather than the toolkit's.
    source->picture.reset(picture ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height)
                                  : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    if (picture) {
        cairo_surface_flush(source->picture.get());
        const VxCairoSurface from = VxCairoWrap(*picture, CAIRO_FORMAT_ARGB32, 1);
        cairo_t* cairo = cairo_create(source->picture.get());
        cairo_set_source_surface(cairo, from.get(), 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_set_device_offset(source->picture.get(), -offset.x, -offset.y);
    }
    // A button that is up already would leave the drag waiting for a release that has been and gone: the drag is over
    // before the toolkit could begin it, and is dropped where it was let go, if that is on one of our windows.
    if (const VxPointerState pointer = m_backend.getPointer(); (pointer.buttons & 1) == 0) {
        if (VxGtkWindow* under = m_backend.getToplevelAt(pointer.position))
            under->dropOwnDragHere(pointer.position, source);
        else
            source->isDone = true;
        return std::make_unique<VxGtkDrag>(std::move(source));
    }
    GtkTargetList* targets = m_backend.getDragBoard().getOffer().makeTargetList();
    if (m_backend.getDragBoard().getOffer().isEmpty())
        gtk_target_list_add(targets, gdk_atom_intern_static_string(kPlaceholderTarget), GTK_TARGET_SAME_APP, 0);
    m_dragSource = source;
    m_backend.forgetDragAnswer();
    GdkDragContext* context =
        gtk_drag_begin_with_coordinates(m_content, targets, toolkitActionsOf(actions), 1, m_lastPress.get(), -1, -1);
    gtk_target_list_unref(targets);
    if (context == nullptr) {
        m_dragSource.reset();
        source->isDone = true;
    }
    return std::make_unique<VxGtkDrag>(std::move(source));
}
