/*
 * Builds a native window from nested GTK widgets: a vertical box puts the menu bar over an
 * overlay, which holds a drawing area for the engine's pixels and, once asked for, a container for
 * native views. The constructor realizes this tree at once, so the X window exists before it is
 * shown. The engine hands over its pixels with setBacking; present then copies changed areas to
 * the screen without the main loop, and paint draws from the same surface. Text input depends on
 * two stored facts, the engine's wish and the focus, which configureTextInput brings together.
 * Events go back to the engine through post.
 */
#include "platform/linux/gtk/gtk_window.h"

#include "platform/linux/gtk/gtk_backend.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr const char* kPeerKey = "norvane-window";

using Style = VxPlatformWindowStyle;

// These are placed by the engine alone, and never take the keyboard.
bool bypassesWindowManager(Style style)
{
    return style == Style::Popup || style == Style::Tooltip;
}

GdkWindowTypeHint typeHintOf(Style style)
{
    // Styles without a case of their own, such as Document and Backdrop, count as normal windows.
    switch (style) {
    case Style::Palette:
    case Style::Utility: return GDK_WINDOW_TYPE_HINT_UTILITY;
    case Style::Dialog: return GDK_WINDOW_TYPE_HINT_DIALOG;
    case Style::Popup: return GDK_WINDOW_TYPE_HINT_POPUP_MENU;
    case Style::Tooltip: return GDK_WINDOW_TYPE_HINT_TOOLTIP;
    default: return GDK_WINDOW_TYPE_HINT_NORMAL;
    }
}

} // namespace

// GTK fixes the window type at creation, so the style has to decide it here: a Popup or Tooltip
// becomes an override-redirect window, which the window manager neither frames nor places.
VxGtkWindow::VxGtkWindow(VxGtkBackend& backend, const VxWindowTraits& traits)
    : m_backend(backend),
      m_traits(traits),
      m_window(gtk_window_new(bypassesWindowManager(traits.style) ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL)),
      m_layout(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
      m_layers(gtk_overlay_new()),
      m_content(gtk_drawing_area_new())
{
    // Has to run before anything is realized: it may choose a visual with alpha, and a GdkWindow
    // keeps the visual it was created with.
    applyTraits();
    connectWindowSignals();
    connectFocusSignals(); // Before the content's own handling of presses.
    connectInputSignals();
    connectDragSignals();
    gtk_container_add(GTK_CONTAINER(m_layers), m_content);
    gtk_box_pack_end(GTK_BOX(m_layout), m_layers, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(m_window), m_layout);
    gtk_widget_show(m_layout);
    gtk_widget_show(m_layers);
    gtk_widget_show(m_content);
    // Realizing the content realizes its ancestors too, so toplevel() and getContentWindow() are
    // real from here on, though nothing is mapped yet. The peer key and the window manager
    // functions below need the GdkWindow.
    gtk_widget_realize(m_content);
    g_object_set_data(G_OBJECT(toplevel()), kPeerKey, this);
    applyWindowManagerFunctions();
}

VxGtkWindow::~VxGtkWindow()
{
    forgetDrop();
    endOwnDrop(0);
    // The backend hears of the end while the widgets still exist, so it can still ask this window
    // for its handles.
    m_backend.windowDestroyed(*this);
    // The input method's client window is the content's GdkWindow, so it has to let go before the
    // widgets are destroyed.
    m_inputMethod.reset();
    // Other holders of a reference may keep the GdkWindow alive for longer than this object;
    // without the key, of() gives them null instead of a dangling pointer.
    g_object_set_data(G_OBJECT(toplevel()), kPeerKey, nullptr);
    // Destroying widgets emits signals, and their handlers would otherwise run on an object that
    // is half gone.
    g_signal_handlers_disconnect_by_data(m_content, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    m_menubar.reset();
    gtk_widget_destroy(m_window);
}

// Made when the first view comes. It lets the mouse through to the content wherever it has no view.
GtkFixed* VxGtkWindow::getViewContainer()
{
    if (m_views == nullptr) {
        m_views = gtk_fixed_new();
        gtk_overlay_add_overlay(GTK_OVERLAY(m_layers), m_views);
        gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(m_layers), m_views, TRUE);
        gtk_widget_show(m_views);
    }
    return GTK_FIXED(m_views);
}

// Reads back the pointer that the constructor stored on the GdkWindow, so windows met in GDK's own
// lists, as in stackBehindOthers, can be matched to their objects.
VxGtkWindow* VxGtkWindow::of(GdkWindow* toplevel)
{
    return toplevel ? static_cast<VxGtkWindow*>(g_object_get_data(G_OBJECT(toplevel), kPeerKey)) : nullptr;
}

void VxGtkWindow::applyTraits()
{
    const Style style = m_traits.style;
    gtk_window_set_type_hint(gtkWindow(), typeHintOf(style));
    gtk_window_set_decorated(gtkWindow(), m_traits.hasTitleBar);
    gtk_window_set_keep_above(gtkWindow(), style == Style::Palette || style == Style::Utility);
    gtk_window_set_accept_focus(gtkWindow(), style != Style::Backdrop && !bypassesWindowManager(style));
    gtk_window_set_skip_taskbar_hint(gtkWindow(), style != Style::Document && style != Style::Dialog);
    // With static gravity, a requested position is that of the window itself and not of its
    // frame's corner, so the frame's thickness does not shift the content.
    gtk_window_set_gravity(gtkWindow(), GDK_GRAVITY_STATIC);
    gtk_widget_set_app_paintable(m_window, TRUE);

    GdkScreen* screen = gtk_widget_get_screen(m_window);
    GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
    const bool canBlend = visual && gdk_screen_is_composited(screen);
    // A visual with alpha is not enough: without a compositor nothing would blend it. The flag
    // then stays false, and applyShape cuts the window to its shape instead.
    m_blendsWithDesktop = !m_traits.isOpaque && canBlend;
    if (m_traits.shadow.blur > 0)
        m_shadow.emplace(m_traits.shadow, canBlend);
    // An opaque window may still need the alpha visual, for its shadow alone.
    if (m_blendsWithDesktop || (m_shadow && m_shadow->blendsWithDesktop()))
        gtk_widget_set_visual(m_window, visual);
}

void VxGtkWindow::applyWindowManagerFunctions()
{
    // The mask lists what is allowed. Zooming also asks for a size box: a window with hasZoomBox
    // as its sole box gets GDK_FUNC_MOVE and nothing else.
    const int functions = GDK_FUNC_MOVE | (m_traits.hasCloseBox ? GDK_FUNC_CLOSE : 0) |
                          (m_traits.hasCollapseBox ? GDK_FUNC_MINIMIZE : 0) |
                          (m_traits.hasZoomBox && m_traits.hasSizeBox ? GDK_FUNC_MAXIMIZE : 0) |
                          (m_traits.hasSizeBox ? GDK_FUNC_RESIZE : 0);
    gdk_window_set_functions(toplevel(), static_cast<GdkWMFunction>(functions));
}

// A script may run on for a long time after it has changed a window.
void VxGtkWindow::flush()
{
    gdk_display_flush(gtk_widget_get_display(m_window));
}

// Settings

uint32_t VxGtkWindow::getNumber() const
{
    return static_cast<uint32_t>(gdk_x11_window_get_xid(toplevel()));
}

void VxGtkWindow::setTitle(const std::string& title)
{
    // GTK expects valid UTF-8, so bad bytes are replaced first. The length of -1 reads up to the
    // first null byte, where a title with one inside ends.
    const VxGtkOwned<gchar, g_free> valid(g_utf8_make_valid(title.c_str(), -1));
    gtk_window_set_title(gtkWindow(), valid.get());
    flush();
}

void VxGtkWindow::setOpacity(float opacity)
{
    gtk_widget_set_opacity(m_window, opacity);
    flush();
}

void VxGtkWindow::setShape(const VxBackendRaster* mask, bool ignoresMouse)
{
    // No mask leaves no region, which stands for a plain rectangle. A region made from a mask
    // holds its own rectangles and does not refer to the mask's pixels.
    m_shape.reset();
    if (mask)
        m_shape.reset(gdk_cairo_region_create_from_surface(VxCairoWrap(*mask, CAIRO_FORMAT_A8, getScale()).get()));
    m_ignoresMouse = ignoresMouse;
    applyShape();
}

// The shadow's margin takes no pointer: what lies behind it has it. A shaped window casts no shadow, so only its shape
// shows, unless a compositor shows the shape's soft edges, which a shape would cut off.
void VxGtkWindow::applyShape()
{
    const auto [left, top, right, bottom] = getShadowMargins();
    const bool hasMargin = left + top + right + bottom != 0;
    VxCairoRegion shape(m_shape ? cairo_region_copy(m_shape.get()) : nullptr);
    if (shape)
        cairo_region_translate(shape.get(), left, top);
    else if (hasMargin) {
        // Regions are in the toplevel's coordinates, which start at the shadow's corner. With
        // margins of 10 on the left and 8 at the top, content of 200 by 100 gives {10, 8, 200,
        // 100}. Without shape or margin the region stays null.
        const cairo_rectangle_int_t content{left, top, m_geometry.content.width, m_geometry.content.height};
        shape.reset(cairo_region_create_rectangle(&content));
    }
    // GTK takes null as no restriction and an empty region as nothing at all, so a window that
    // ignores the mouse needs the empty one.
    const VxCairoRegion nothing(cairo_region_create());
    // This governs just what is seen. The input region below still follows the shape, so a blended
    // window lets clicks outside its shape through.
    const bool showsWhole = m_blendsWithDesktop || !m_shape;
    gtk_widget_shape_combine_region(m_window, showsWhole ? nullptr : shape.get());
    gtk_widget_input_shape_combine_region(m_window, m_ignoresMouse ? nothing.get() : shape.get());
}

void VxGtkWindow::setCursor(const VxCursorPeer& cursor)
{
    GdkCursor* native = static_cast<const VxGtkCursor&>(cursor).get();
    if (gdk_window_get_cursor(getContentWindow()) == native)
        return;
    gdk_window_set_cursor(getContentWindow(), native);
    flush();
}

// Showing and stacking

void VxGtkWindow::show(VxWindowPeer* owner, bool takeFocus)
{
    // The owner, the modal hint and the focus wish are set before mapping, since a window manager
    // reads them as the window appears. A null owner also clears the one from an earlier showing.
    gtk_window_set_transient_for(gtkWindow(), owner ? static_cast<VxGtkWindow*>(owner)->gtkWindow() : nullptr);
    // Only the hint: the toolkit's own modality would also cut off the popups of a dialog.
    gdk_window_set_modal_hint(toplevel(), owner != nullptr);
    gtk_window_set_focus_on_map(gtkWindow(), takeFocus);
    gtk_window_deiconify(gtkWindow());
    prepareShadow();
    // Requests from an earlier showing no longer count, so requestGeometry starts from an empty
    // list.
    m_requested.clear();
    requestGeometry();
    gtk_widget_show(m_window);
    if (m_traits.style == Style::Popup)
        m_backend.popupShown(*this);
    flush();
}

void VxGtkWindow::hide()
{
    m_backend.windowHidden(*this);
    // Keeps a waiting geometry request from firing once the window is hidden.
    m_requestTimer.stop();
    gtk_widget_hide(m_window);
    flush();
}

void VxGtkWindow::focus()
{
    // applyTraits refuses focus for backdrops, popups and tooltips, and for these only the flush
    // remains. The time comes fresh from the server, at the price of a round trip, because window
    // managers may ignore a focus request that carries an old one.
    if (gtk_window_get_accept_focus(gtkWindow()))
        gdk_window_focus(toplevel(), gdk_x11_get_server_time(toplevel()));
    flush();
}

void VxGtkWindow::raise()
{
    gdk_window_raise(toplevel());
    flush();
}

void VxGtkWindow::iconify()
{
    gtk_window_iconify(gtkWindow());
    flush();
}

void VxGtkWindow::uniconify()
{
    gtk_window_deiconify(gtkWindow());
    focus();
}

void VxGtkWindow::stackBehindOthers()
{
    // Gathers the application's other windows at the top in their present order, then puts this
    // one below them. With Back, this and Front from the bottom up, Front is raised, Back goes
    // right below it and this below Back. If the window manager publishes no stack, the list is
    // null and nothing moves.
    GList* bottomFirst = gdk_screen_get_window_stack(gtk_widget_get_screen(m_window));
    GdkWindow* above = nullptr;
    for (GList* link = g_list_last(bottomFirst); link; link = link->prev) {
        const VxGtkWindow* other = of(GDK_WINDOW(link->data));
        if (other == nullptr || other == this)
            continue;
        above ? gdk_window_restack(other->toplevel(), above, FALSE) : gdk_window_raise(other->toplevel());
        above = other->toplevel();
    }
    if (above)
        gdk_window_restack(toplevel(), above, FALSE);
    // The caller owns both the list and a reference to each window in it.
    g_list_free_full(bottomFirst, g_object_unref);
    flush();
}

// Pixels

void VxGtkWindow::setBacking(const VxBackendRaster& raster)
{
    // RGB24 makes cairo ignore the fourth byte of a pixel, so what it holds does not matter for a
    // raster without alpha.
    m_backing = VxCairoWrap(raster, raster.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, getScale());
}

// Draws now, without waiting for the toolkit's next frame: a running script gives it no turn.
void VxGtkWindow::present(std::span<const VxBackendRect> areas)
{
    if (!m_backing || !gtk_widget_get_mapped(m_content))
        return;
    // The pixels change without cairo's knowledge, so it has to be told before it reads the
    // surface again.
    cairo_surface_mark_dirty(m_backing.get());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const VxGtkOwned<cairo_t, cairo_destroy> cairo(gdk_cairo_create(getContentWindow()));
    G_GNUC_END_IGNORE_DEPRECATIONS
    for (const VxBackendRect& area : areas)
        cairo_rectangle(cairo.get(), area.x, area.y, area.width, area.height);
    // The clip is the union of the areas, so overlapping ones do no harm. An empty span leaves an
    // empty path, and the clip then lets nothing through.
    cairo_clip(cairo.get());
    paint(cairo.get());
    // Two buffers lie between here and the screen: this empties cairo's, and flush() at the end
    // sends Xlib's.
    cairo_surface_flush(cairo_get_target(cairo.get()));
    m_backend.presented(*this, areas);
    flush();
}

void VxGtkWindow::paint(cairo_t* cairo)
{
    if (!m_backing)
        return;
    cairo_set_source_surface(cairo, m_backing.get(), 0, 0);
    // While the window grows ahead of its pixels, their edge is less jarring than black.
    if (m_traits.isOpaque)
        cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    // Replaces what is there, alpha included. Blending over it instead would make translucent
    // pixels denser at each repaint.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
}

// Pixels shown again that the engine did not draw anew, as where a window that lay over this one has gone: those under
// a popup's shadow were copied from the screen while the other window still covered them, perhaps as the popup opened.
void VxGtkWindow::repainted(cairo_t* cairo)
{
    const VxGtkOwned<cairo_rectangle_list_t, cairo_rectangle_list_destroy> clip(cairo_copy_clip_rectangle_list(cairo));
    std::vector<VxBackendRect> areas;
    if (clip && clip->status == CAIRO_STATUS_SUCCESS) {
        for (const cairo_rectangle_t& area : std::span(clip->rectangles, size_t(std::max(clip->num_rectangles, 0)))) {
            // Rounds outward so that partly covered pixels count: x 10.4 with width 5.2 ends at
            // 15.6, which gives left 10 and width 6.
            const auto left = int32_t(std::floor(area.x)), top = int32_t(std::floor(area.y));
            areas.push_back({left, top, int32_t(std::ceil(area.x + area.width)) - left,
                             int32_t(std::ceil(area.y + area.height)) - top});
        }
    } else if (GdkRectangle bounds; gdk_cairo_get_clip_rectangle(cairo, &bounds)) {
        // A clip that cannot be told as rectangles is reported by its bounds, which may be too
        // much but not too little.
        areas.push_back({bounds.x, bounds.y, bounds.width, bounds.height});
    }
    m_backend.presented(*this, areas);
}

// The menu bar

void VxGtkWindow::setMenubar(std::span<const VxBackendMenuItem> menus)
{
    if (!m_menubar && menus.empty())
        return;
    if (!m_menubar) {
        m_menubar.emplace([this](decltype(VxBackendEvent::what) what) { post(0, std::move(what)); });
        gtk_box_pack_start(GTK_BOX(m_layout), m_menubar->getWidget(), FALSE, FALSE, 0);
    }
    // setMenus can show, hide or resize the bar, so its height is compared across the call. A
    // hidden window needs no request here, as show makes one.
    const int32_t before = m_menubar->getHeight();
    m_menubar->setMenus(menus);
    // The content stays where it was, so the window grows or shrinks at its top.
    if (m_menubar->getHeight() != before && gtk_widget_get_visible(m_window))
        requestGeometry();
    flush();
}

// Text input

void VxGtkWindow::configureTextInput(bool isOn)
{
    // The wish is kept apart from the focus, so focusChanged can pass it in again. Turned on in an
    // unfocused window, the input method is made but stays inactive until focus comes.
    m_isTextInputOn = isOn;
    if (isOn && !m_inputMethod)
        m_inputMethod.emplace(getContentWindow(), [this](VxTextEntered text) { post(0, std::move(text)); });
    if (m_inputMethod)
        m_inputMethod->setActive(isOn && m_isFocused);
}

void VxGtkWindow::resetTextInput()
{
    if (m_inputMethod)
        m_inputMethod->reset();
}

void VxGtkWindow::setTextInputArea(const VxBackendRect& caret)
{
    if (m_inputMethod)
        m_inputMethod->setCaret(caret);
}

// An empty optional means that the key was not taken and is still to be handled as a key; that is
// also the answer before text input was first turned on.
std::optional<std::vector<VxTextEntered>> VxGtkWindow::filterKey(const VxKeyChanged& key, uint32_t time)
{
    return m_inputMethod ? m_inputMethod->filterKey(key, time) : std::nullopt;
}

void VxGtkWindow::focusChanged(bool isFocused)
{
    // Has to be stored first, because configureTextInput reads it to switch the input method.
    m_isFocused = isFocused;
    configureTextInput(m_isTextInputOn);
    post(0, isFocused ? VxWindowChange::Focused : VxWindowChange::Unfocused);
}
