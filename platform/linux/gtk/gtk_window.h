// A native window: a toplevel whose content area shows the engine's pixels and hears the mouse.

#pragma once

#include "platform/linux/gtk/input_method.h"
#include "platform/linux/gtk/menubar.h"
#include "platform/linux/gtk/window_shadow.h"

class VxGtkBackend;

class VxGtkWindow final : public VxWindowPeer {
public:
    VxGtkWindow(VxGtkBackend& backend, const VxWindowTraits& traits);
    ~VxGtkWindow() override;

    // Null for anything but the toplevel of one of these.
    static VxGtkWindow* of(GdkWindow* toplevel);

    uint32_t getNumber() const override;
    void* getNativeHandle() const override { return m_window; }
    int32_t getScale() const override { return gtk_widget_get_scale_factor(m_window); }
    void setGeometry(const VxWindowGeometry& geometry) override;
    void setTitle(const std::string& title) override;
    void setOpacity(float opacity) override;
    void setShape(const VxBackendRaster* mask, bool ignoresMouse) override;
    void setCursor(const VxCursorPeer& cursor) override;
    void show(VxWindowPeer* owner, bool takeFocus) override;
    void hide() override;
    void focus() override;
    void raise() override;
    void iconify() override;
    void uniconify() override;
    void stackBehindOthers() override;
    void setBacking(const VxBackendRaster& raster) override;
    void present(std::span<const VxBackendRect> areas) override;
    void setMenubar(std::span<const VxBackendMenuItem> menus) override;
    void configureTextInput(bool isOn) override;
    void resetTextInput() override;
    void setTextInputArea(const VxBackendRect& caret) override;
    std::optional<std::vector<VxTextEntered>> filterKey(const VxKeyChanged& key, uint32_t time) override;
    void answerDrag(uint32_t action) override;
    void finishDrop(uint32_t action) override;
    void focusView(uint32_t viewId) override;

    struct DragSource;
    // Whether the window has said what it would do with the drag at that point on the screen, the last time it did.
    bool hasAnsweredDragAt(VxBackendPoint point) const;
    // Drops a drag that one of our windows started and the toolkit let go of, here, at the point on the screen.
    void dropOwnDragHere(VxBackendPoint point, std::shared_ptr<DragSource> drag);
    // Drags what the drag board offers, from the latest press in the window.
    std::unique_ptr<VxChooserPeer<uint32_t>> startDrag(uint32_t actions, const VxBackendRaster* picture,
                                                       VxBackendPoint offset);
    GdkWindow* getContentWindow() const { return gtk_widget_get_window(m_content); }
    // On the screen, as the engine has it.
    const VxBackendRect& getContentRect() const { return m_geometry.content; }
    // Where the views of native layers go, over the content.
    GtkFixed* getViewContainer();
    // Nothing until the window manager has framed it. The menu bar is not in it.
    std::optional<VxFrameInsets> measureFrame() const;
    int32_t getMenubarHeight() const { return m_menubar ? m_menubar->getHeight() : 0; }
    void focusChanged(bool isFocused);
    // These pixels of the window below, in an area of the screen, changed beneath this one's shadow. The area that
    // this window covers is taken out of it, for it hides that from the windows above it.
    void showBeneath(const VxGtkWindow& below, cairo_region_t* area);

private:
    GtkWindow* gtkWindow() const { return GTK_WINDOW(m_window); }
    GdkWindow* toplevel() const { return gtk_widget_get_window(m_window); }
    void applyTraits();
    void applyWindowManagerFunctions();
    void flush();
    void paint(cairo_t* cairo);
    // The toolkit had the window draw the area that cairo is clipped to again.
    void repainted(cairo_t* cairo);
    void applyShape();

    // The shadow's margin around the content, within the toplevel.
    VxFrameInsets getShadowMargins() const { return m_shadow ? m_shadow->getMargins() : VxFrameInsets{}; }
    void prepareShadow();
    void applyShadowMargins();
    void paintShadow(cairo_t* cairo);

    void applySizeLimits();
    void requestGeometry();
    VxBackendRect measureContent() const;
    void configured();
    void reportGeometry();

    void connectWindowSignals();
    void connectInputSignals();
    void connectDragSignals();
    void connectFocusSignals();
    void forgetDrop();
    void endOwnDrop(uint32_t action);
    gboolean post(uint32_t time, decltype(VxBackendEvent::what) what);

    VxGtkBackend& m_backend;
    const VxWindowTraits m_traits;
    GtkWidget* m_window;
    GtkWidget* m_layout; // The menu bar over the content.
    GtkWidget* m_layers; // The content, with the views over it.
    GtkWidget* m_content;
    GtkWidget* m_views = nullptr;
    std::optional<VxGtkMenubar> m_menubar; // Made on first use.
    VxCairoSurface m_backing;
    bool m_blendsWithDesktop = false;
    std::optional<VxGtkWindowShadow> m_shadow;
    VxCairoRegion m_shape; // Within the content; none for a plain rectangle.
    bool m_ignoresMouse = false;
    bool m_isFocused = false;
    uint32_t m_focusedViewId = 0; // Of the native view that has the toolkit's focus, or 0: the keys are the engine's.
    bool m_isSwitchingFocus = false;
    bool m_isTextInputOn = false;
    std::optional<VxGtkInputMethod> m_inputMethod; // Made on first use.

    VxWindowGeometry m_geometry;            // As the engine believes it to be.
    std::vector<VxBackendRect> m_requested; // Oldest first: the window manager has not yet carried these out.
    VxGtkTimer m_requestTimer;

    // Drags: the press that a drag starts from, the drag that this window started, and the one over it.
    VxGtkOwned<GdkEvent, gdk_event_free> m_lastPress;
    std::shared_ptr<DragSource> m_dragSource;
    VxGtkOwned<GdkDragContext> m_dropContext;
    guint32 m_dropTime = 0;
    guint m_leaveIdle = 0;
    VxBackendPoint m_dragShownAt; // The latest point of the drag over the window that the engine was shown.
    // A drag of ours that this window drops itself: it waits for the engine's answer.
    std::shared_ptr<DragSource> m_ownDrop;
};
