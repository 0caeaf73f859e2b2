// A window of the desktop. It keeps its settings, which reach the native window when that is made and whenever they
// change, and it keeps its pixels, so that uncovering it never calls the engine.
//
// The stored rectangle is the truth: the window system follows it in its own time. Windows need a back end.

#pragma once

#include "engine/core/util/geometry.h"
#include "graphics/image.h"
#include "platform/backend.h"
#include "platform/windows/handles.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

class VxPlatformWindowMask;

// Hidden, and without a native window.
VxOwnedWindow VxPlatformCreateWindow(const VxWindowTraits& traits);

class VxPlatformWindow {
public:
    // Is told when there is a native window to put views in, and when it is detached from that.
    using Attachment = std::function<void(bool isAttached)>;

    // For a walk during which windows may come and go.
    static std::vector<VxOwnedWindow> all();
    static VxPlatformWindow* forPeer(const VxWindowPeer* peer);

    // Settings

    VxPlatformWindowStyle getStyle() const { return m_traits.style; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(std::string utf8);
    void setOpacity(float opacity);
    float getOpacity() const { return m_opacity; }
    void setMask(std::shared_ptr<const VxPlatformWindowMask> mask);
    void setIgnoresMouseEvents(bool ignores);
    bool getHidesOnDeactivate() const { return m_hidesOnDeactivate; }
    void setHidesOnDeactivate(bool hides);
    VxPlatformCursor* getCursor() const { return m_cursor; }
    void setCursor(VxPlatformCursor* cursor);
    // Shown above the content, as part of the frame. None for no bar.
    void setMenubar(std::vector<VxBackendMenuItem> menus);

    // Geometry

    const VxRectangle& getContentRect() const { return m_contentRect; }
    void setContentRect(const VxRectangle& rect);
    VxRectangle getFrameRect() const;
    // Asks the engine again between which sizes the user may resize the window.
    void updateSizeLimits();
    VxPoint mapPointFromScreenToWindow(VxPoint point) const;
    VxPoint mapPointFromWindowToScreen(VxPoint point) const;

    // The native window

    // Null until it is made.
    VxWindowPeer* getPeer() const { return m_peer.get(); }
    VxWindowPeer& realize();
    // Device pixels to the point: those of the display that shows it, or 1 before it is made.
    int32_t getBackingScale() const { return m_peer ? std::max(m_peer->getScale(), 1) : 1; }
    void attachObject(const void* context, const Attachment& attachment);
    void detachObject(const void* context);

    // State. A call that does not apply in the present state does nothing.

    bool isVisible() const { return m_isVisible; }
    bool isFocused() const { return m_isFocused; }
    // A dialog shuts out every other window until it is hidden.
    void show();
    // A sheet shuts out its parent. When the parent cannot take it, the engine is told to cancel the window.
    void showAsSheet(VxPlatformWindow* parent);
    void hide();
    void focus();
    // Within the window: to a native view, by its control's id, or with 0 to the window's own content.
    void focusView(uint32_t viewId);
    void raise();
    void iconify();
    void uniconify();
    // Puts the native window on the screen or takes it off, as its state and its role now demand.
    void updatePresence(bool mayTakeFocus = false);

    // Drawing

    // In window coordinates; null for everything.
    void invalidate(VxGRegionRef region);
    // Has the engine draw what is invalid, and shows it.
    void update();
    // Device pixels. Empty until the window has been drawn.
    const VxGRaster& getBacking() const { return m_backing; }

    // Text input

    bool isTextInputActive() const { return m_isTextInputActive; }
    void configureTextInput(bool isOn);
    void resetTextInput();

    // What the window system has done

    void handleReshape(const VxRectangle& contentRect);
    void handleChange(VxWindowChange change);

private:
    friend VxOwnedWindow VxPlatformCreateWindow(const VxWindowTraits&);
    friend VxPlatformWindow* VxPlatformRetainWindow(VxPlatformWindow*);
    friend void VxPlatformReleaseWindow(VxPlatformWindow*);

    explicit VxPlatformWindow(const VxWindowTraits& traits);
    ~VxPlatformWindow();

    void becomeVisible();
    VxFrameInsets getFrameInsets() const;
    void applyShape();
    [[nodiscard]] bool prepareBacking();

    uint32_t m_references = 1;
    const VxWindowTraits m_traits;
    std::string m_title;
    float m_opacity = 1;
    std::shared_ptr<const VxPlatformWindowMask> m_mask;
    VxOwnedCursor m_cursor;
    VxRectangle m_contentRect{};
    bool m_ignoresMouseEvents = false;
    bool m_hidesOnDeactivate = false;
    std::vector<VxBackendMenuItem> m_menubar;

    bool m_isVisible = false;
    bool m_isOnScreen = false;
    bool m_isFocused = false;
    bool m_isIconified = false;
    bool m_isTextInputActive = false;
    bool m_isDrawing = false;

    std::vector<std::pair<const void*, Attachment>> m_attachments;
    VxGOwnedRegion m_dirtyRegion;
    std::unique_ptr<void, void (*)(void*)> m_backingPixels{nullptr, std::free};
    VxGRaster m_backing;
    std::unique_ptr<VxWindowPeer> m_peer; // Last, for it borrows the pixels.
};
