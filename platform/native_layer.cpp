/*
 * Keeps a view of the window system in step with the control it stands for, by way of a peer that
 * the layer owns. Events from the control update the flags and rectangles here, and the view is
 * shown only when both the tool and the control's visibility allow it. While it is hidden and
 * cannot be drawn into a context, geometry is held back and applied on the next show. Stacking is
 * worked out afresh from the control's owner each time.
 */
#include "platform/native_layer.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/tool_id.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/group.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/backend.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"

std::unique_ptr<VxNativeLayer> VxNativeLayer::create(VxControl& control, void* view)
{
    std::unique_ptr<VxViewPeer> peer = view && Vxscreen ? Vxscreen->adoptNativeView(view) : nullptr;
    return peer ? std::make_unique<VxNativeLayer>(control, std::move(peer)) : nullptr;
}

VxNativeLayer::VxNativeLayer(VxControl& control, std::unique_ptr<VxViewPeer> peer)
    : m_object(control), m_peer(std::move(peer))
{}

VxNativeLayer::~VxNativeLayer()
{
    m_peer->detach();
}

void* VxNativeLayer::getNativeView() const
{
    return m_peer->getView();
}

void VxNativeLayer::onAttach()
{
    // Set before attaching, because the restacking within it does nothing for a layer that is not
    // attached.
    m_attached = true;
    doAttach();
}

void VxNativeLayer::onDetach()
{
    m_attached = false;
    doDetach();
}

void VxNativeLayer::onGeometryChanged(const VxRectangle& rect)
{
    // Only the latest rectangle is kept while changes are held back, and the current geometry
    // stays the one last applied.
    if (m_deferred) {
        m_deferredGeometry = rect;
        return;
    }
    doSetGeometry(rect);
    m_geometry = rect;
}

void VxNativeLayer::onViewportGeometryChanged(const VxRectangle& rect)
{
    if (m_deferred) {
        m_deferredViewport = rect;
        return;
    }
    doSetViewportGeometry(rect);
    m_viewport = rect;
}

void VxNativeLayer::onVisibilityChanged(bool visible)
{
    // The combined state is compared, not the flag alone: hiding a control while an edit tool
    // already hides its view needs no update.
    const bool before = shouldShowLayer();
    m_visible = visible;
    if (shouldShowLayer() != before)
        updateShown();
}

void VxNativeLayer::onToolChanged(VxTool)
{
    const bool before = shouldShowLayer();
    // The argument is not used; the stack says which tool is in effect for this very control, and
    // without a stack Browse is assumed. Until the first call the tool flag is false, so the view
    // stays hidden.
    const VxTool tool = m_object.getStack() ? m_object.getStack()->getEffectiveTool(m_object) : VxTool::Browse;
    m_toolAllows = tool == VxTool::Browse || tool == VxTool::Help;
    if (shouldShowLayer() != before)
        updateShown();
    m_object.layerRedrawAll();
}

void VxNativeLayer::onLayerChanged()
{
    doRelayer();
}

bool VxNativeLayer::setCanRenderToContext(bool canRender)
{
    // The new value is stored first, since the update reads it to decide whether geometry is held
    // back.
    if (std::exchange(m_canRenderToContext, canRender) != canRender)
        updateShown();
    return true;
}

void VxNativeLayer::updateShown()
{
    if (shouldShowLayer() || m_canRenderToContext) {
        if (std::exchange(m_deferred, false)) {
            doSetViewportGeometry(m_deferredViewport);
            m_viewport = m_deferredViewport;
            doSetGeometry(m_deferredGeometry);
            m_geometry = m_deferredGeometry;
        }
    } else if (!m_deferred) {
        m_deferred = true;
        // Starting from the current rectangles means that a show with no change in between applies
        // the same geometry again.
        m_deferredGeometry = m_geometry;
        m_deferredViewport = m_viewport;
    }
    // Comes last, so that a view being shown already has its held-back geometry.
    m_peer->setVisible(shouldShowLayer());
}

void VxNativeLayer::doAttach()
{
    m_peer->setViewId(m_object.getId());
    doRelayer();
    // Taken straight from the control, even while geometry changes are being held back.
    doSetGeometry(m_object.getRect());
    m_peer->setVisible(shouldShowLayer());
}

void VxNativeLayer::doDetach()
{
    m_peer->detach();
}

void VxNativeLayer::doSetGeometry(const VxRectangle& rect)
{
    m_peer->setFrame({rect.x, rect.y, rect.width, rect.height});
}

void VxNativeLayer::doSetViewportGeometry(const VxRectangle& rect)
{
    m_peer->setViewport({rect.x, rect.y, rect.width, rect.height});
}

// Relies on the owner's children being visited from the lowest up. For the children A, this
// control, B and C, where A and C have layers, it passes over A and B and finds C; returning false
// then ends the search.
VxNativeLayer* VxNativeLayer::findLayerAbove() const
{
    struct Finder final : VxObjectVisitor {
        const VxControl* self;
        bool passed = false;
        VxNativeLayer* found = nullptr;

        bool onControl(VxControl& control) override
        {
            if (&control == self) {
                passed = true;
            } else if (passed && control.getNativeLayer()) {
                found = control.getNativeLayer();
                return false;
            }
            return true;
        }
    } finder;
    finder.self = &m_object;
    if (VxObject* owner = m_object.getOwner())
        owner->visitChildren(0, 0, finder);
    return finder.found;
}

VxNativeLayer* VxNativeLayer::findGroupContainer() const
{
    VxGroup* group = VxAsGroup(m_object.getOwner());
    if (group == nullptr)
        return nullptr;
    // The first control in the group that needs a container has it made, and later ones find the
    // group's layer in place.
    if (group->getNativeLayer() == nullptr) {
        void* view = Vxbackend ? Vxbackend->makeContainerView() : nullptr;
        if (view == nullptr)
            return nullptr;
        if (!group->setNativeView(view)) {
            // Adopting and dropping it releases the view.
            static_cast<void>(Vxbackend->adoptView(view));
            return nullptr;
        }
    }
    return group->getNativeLayer();
}

// Only the views of the card that the window shows are in it. Those of a group's controls are in the group's view,
// which shows them only within the group's rectangle.
void VxNativeLayer::doRelayer()
{
    VxPlatformWindow* window = m_object.getStackWindow();
    const VxStack* stack = m_object.getStack();
    if (!m_attached || window == nullptr || stack == nullptr || m_object.getCard() != stack->getCurrentCard())
        return;
    const VxNativeLayer* above = findLayerAbove();
    // The view that this one goes beneath. A layer above that is not attached has no place in the
    // window to stack against, so null is passed.
    VxViewPeer* below = above && above->m_attached ? above->m_peer.get() : nullptr;
    if (VxNativeLayer* container = findGroupContainer())
        m_peer->attachInside(*container->m_peer, below);
    else
        m_peer->attach(window->realize(), below);
}

bool VxNativeLayer::paintInto(VxGContextRef context)
{
    const VxRectangle& rect = m_object.getRect();
    // An empty control has nothing to draw, which counts as painted.
    if (rect.isEmpty())
        return true;
    // The pixels start at zero, so whatever the view leaves undrawn stays transparent. A control
    // of 100 by 50 takes 5000 pixels in rows of 400 bytes.
    std::vector<uint32_t> pixels(size_t{rect.width} * rect.height, 0);
    VxBackendRaster raster{rect.width, rect.height, int32_t{rect.width} * 4, pixels.data(), true};
    // On failure the context has not been touched, and the caller learns of it from the result.
    if (!m_peer->render(raster))
        return false;
    const VxGRaster image{VxGRasterFormat::Premultiplied, rect.width, rect.height, uint32_t{rect.width} * 4,
                          pixels.data()};
    VxGContextDrawPixels(context, image, {0, 0, float(rect.width), float(rect.height)}, VxGImageFilter::None);
    return true;
}
