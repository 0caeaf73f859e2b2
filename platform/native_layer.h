// A view of the window system shown in a stack window in place of a control, among the controls that the engine draws.
//
// The control owns its layer. The layer keeps the view's frame, visibility and stacking in step with the control, hides
// it while an edit tool is chosen, and holds geometry changes back while it is hidden, unless the view can be drawn
// into the engine's contexts, in which case it follows the control even then.

#pragma once

#include <memory>

#include "engine/core/util/geometry.h"
#include "graphics/handles.h"

class VxControl;
class VxViewPeer;
enum class VxTool : uint8_t;

class VxNativeLayer {
public:
    // Null when the view is null or the window system cannot take it.
    static std::unique_ptr<VxNativeLayer> create(VxControl& control, void* view);

    virtual ~VxNativeLayer();
    VxNativeLayer(const VxNativeLayer&) = delete;
    VxNativeLayer& operator=(const VxNativeLayer&) = delete;

    void onAttach();
    void onDetach();
    // Into a context whose origin is the control's top left.
    [[nodiscard]] bool paintInto(VxGContextRef context);
    void onGeometryChanged(const VxRectangle& rect);
    void onViewportGeometryChanged(const VxRectangle& rect);
    void onVisibilityChanged(bool visible);
    void onToolChanged(VxTool tool);
    void onLayerChanged();

    void* getNativeView() const;
    bool getCanRenderToContext() const { return m_canRenderToContext; }
    // True.
    bool setCanRenderToContext(bool canRender);
    bool shouldShowLayer() const { return m_toolAllows && m_visible; }

    bool isAttached() const { return m_attached; }
    const VxRectangle& getGeometry() const { return m_geometry; }

    VxNativeLayer(VxControl& control, std::unique_ptr<VxViewPeer> peer);

private:
    void updateShown();
    void doAttach();
    void doDetach();
    void doSetGeometry(const VxRectangle& rect);
    // The view shows only what lies inside this part of the card.
    void doSetViewportGeometry(const VxRectangle& rect);
    void doRelayer();
    // The next control above this one, among its owner's children, that has a layer of its own.
    VxNativeLayer* findLayerAbove() const;
    // The layer of the enclosing group, whose view holds this one, made when the group has none yet. Null outside a
    // group, or when the window system has no container views.
    VxNativeLayer* findGroupContainer() const;

    VxControl& m_object;
    std::unique_ptr<VxViewPeer> m_peer;
    bool m_attached = false;
    bool m_visible = false;
    bool m_toolAllows = false;
    bool m_canRenderToContext = true;
    VxRectangle m_geometry{};
    VxRectangle m_viewport{};
    bool m_deferred = false;
    VxRectangle m_deferredGeometry{};
    VxRectangle m_deferredViewport{};
};
