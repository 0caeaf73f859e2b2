// How the card lies in the window, and what of it has to be painted again.

#include "engine/core/defined_above/screen_device.h"
#include "engine/drawing/graphics_context.h"
#include "engine/drawing/platform_surface.h"
#include "engine/drawing/redraw.h"
#include "engine/drawing/region.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "graphics/context.h"
#include "platform/windows/platform_window.h"

namespace {

// More parts than this are drawn as one.
constexpr size_t kMostPartsRedrawnApart = 16;

// A few parts that lie apart, such as where a control was and where it went, are drawn each by itself, so that what
// lies between them is not drawn only to be clipped away. Many parts, or parts that fill most of their bounds, are
// drawn as one.
std::vector<VxGIntegerRectangle> partsToRedraw(VxGRegionRef region)
{
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);
    std::vector<VxGIntegerRectangle> parts = VxGRegionGetRectangles(region);
    int64_t covered = 0;
    for (const VxGIntegerRectangle& part : parts)
        covered += int64_t{part.width} * part.height;
    if (parts.size() > kMostPartsRedrawnApart || 2 * covered > int64_t{bounds.width} * bounds.height)
        return {bounds};
    return parts;
}

} // namespace

void VxStack::recomputeView()
{
    const bool fullscreen = getStackFlag(VxStackTraits::Fullscreen);
    const VxDisplay* display = fullscreen && Vxscreen ? Vxscreen->getNearestDisplay(m_rect) : nullptr;
    const VxStackView view = VxStackComputeView(m_rect, m_windowSettings.scaleFactor, display != nullptr,
                                                m_windowSettings.fullscreenMode, display ? display->viewport : m_rect);
    const bool changed = view.transform != m_view.transform || view.visible != m_view.visible;
    m_view = view;
    if (changed)
        dirtyAll();
}

VxRectangle VxStack::getVisibleRect() const
{
    const VxRectangle visible =
        m_view.visible.isEmpty() ? VxUtilMakeRect(0, 0, m_rect.width, m_rect.height) : m_view.visible;
    return VxUtilRectOffset(visible, 0, m_vScroll);
}

VxRectangle VxStack::stackToWindowRect(const VxRectangle& rect) const
{
    return VxUtilRectOffset(m_view.transform.apply(rect), 0, -m_vScroll);
}

VxGAffineTransform VxStack::getViewTransform() const
{
    const VxStackViewTransform& view = m_view.transform;
    return {view.scaleX, 0, 0, view.scaleY, view.offsetX, view.offsetY - static_cast<float>(m_vScroll)};
}

VxGAffineTransform VxStack::getDeviceTransform() const
{
    return VxGAffineTransformPostScale(getViewTransform(), m_backingScale, m_backingScale);
}

void VxStack::setBackingScale(float scale)
{
    if (scale <= 0 || scale == m_backingScale)
        return;
    m_backingScale = scale;
    // A shape is made in device pixels.
    if (m_windowSettings.shapeId != 0) {
        updateWindowShape();
        if (m_window)
            m_window->setMask(m_windowShape);
    }
    dirtyAll();
}

VxGAffineTransform VxStack::getRootTransform() const
{
    VxGAffineTransform transform = getViewTransform();
    transform.tx += m_view.window.width != 0 ? m_view.window.x : m_rect.x;
    transform.ty += m_view.window.width != 0 ? m_view.window.y : m_rect.y;
    return transform;
}

void VxStack::surfaceChanged()
{
    const bool hasSurface = m_window != nullptr || m_tileCache;
    if (std::exchange(m_hasSurface, hasSurface) != hasSurface)
        VxControl::layerSurfaceCountChanged(hasSurface);
}

void VxStack::configureTileCache()
{
    const std::optional<VxCompositorSettings>& settings = m_windowSettings.compositor;
    if (!settings) {
        m_tileCache.reset();
        surfaceChanged();
        return;
    }
    const auto type = static_cast<VxTileCacheCompositorType>(settings->type);
    if (!m_tileCache) {
        m_tileCache = VxTileCacheCreate(settings->tileSize, settings->cacheLimit);
        surfaceChanged();
        if (!m_tileCache)
            return;
        VxTileCacheSetCompositorType(*m_tileCache, type);
    } else if (VxTileCacheGetCompositorType(*m_tileCache) != type) {
        VxTileCacheSetCompositorType(*m_tileCache, type);
    }
    VxTileCacheSetTileSize(*m_tileCache, settings->tileSize);
    VxTileCacheSetCacheLimit(*m_tileCache, settings->cacheLimit);
}

namespace {

// The backdrop reaches beyond any window, so that it covers the tiles that the window's right and bottom edges cut,
// which are then composited like the others.
constexpr VxGIntegerRectangle kBackdropArea{0, 0, 8192, 8192};

bool drawBackdrop(void*, VxGContextRef graphics, const VxGIntegerRectangle& rect)
{
    VxGContextSetFillColor(graphics, 0xFF000000);
    VxGContextAddRectangle(graphics, VxGIntegerRectangleToRectangle(rect));
    VxGContextFill(graphics);
    return true;
}

} // namespace

void VxStack::renderTileCache()
{
    VxTileCache& cache = *m_tileCache;
    if (!VxTileCacheIsActive(cache))
        VxTileCacheFlush(cache);
    VxTileCacheSetViewport(cache,
                           VxUtilMakeRect(0, 0, m_window->getContentRect().width, m_window->getContentRect().height));
    VxTileCacheBeginFrame(cache);
    ensureCurrentCard().renderLayers();
    // Beyond the card, as in a letterboxed fullscreen window, the window is black.
    VxTileCacheLayer backdrop{.id = m_tileCacheSceneryId,
                              .region = kBackdropArea,
                              .opaque = true,
                              .clip = kBackdropArea,
                              .ink = VxInkMode::BlendSrcOver,
                              .callback = drawBackdrop};
    VxTileCacheRenderScenery(cache, backdrop);
    m_tileCacheSceneryId = backdrop.id;
    VxTileCacheEndFrame(cache);
}

void VxStack::dirtyRect(const VxRectangle& rect)
{
    if (getWindow() == nullptr || (!m_dirtyRegion && !VxGRegionCreate(m_dirtyRegion)))
        return;
    VxRegionIncludeRect(m_dirtyRegion, stackToWindowRect(rect));
    VxRedrawDirtyScreen();
}

void VxStack::dirtyAll()
{
    // What asks for a whole redraw may have changed what the draw bounds of every control depend on.
    if (m_currentCard)
        m_currentCard->forgetControlBounds();
    dirtyRect(getVisibleRect());
}

void VxStack::applyUpdates()
{
    VxStackReleaseEffectSnapshot(*this);
    // An opacity that waited for effects that never played.
    syncWindowOpacity();
    updateWindowTitle();
    if (getState(VxStackState::RaisePending) && isOpen() && m_window && m_window->isVisible())
        raiseWindow();
    if (const VxOwnedRegion region = std::exchange(m_dirtyRegion, nullptr))
        updateWindow(region);
}

void VxStack::redrawWindow(VxPlatformSurface& surface, VxGRegionRef region)
{
    if (m_tileCache && surface.getBackingScaleFactor() == 1) {
        renderTileCache();
        if (VxTileCacheComposite(*m_tileCache, surface, region))
            return;
    }
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);
    const VxGOwnedContext graphics = surface.lockGraphics(bounds);
    if (!graphics)
        return;
    VxRectangle area = VxRectangleFromIntegerRectangle(bounds);
    // Beyond the stack, as in a letterboxed fullscreen window, the window is black, and the card must not paint its
    // colour over it.
    if (m_view.transform != VxStackViewTransform{}) {
        VxGContextSetFillColor(graphics, 0xFF000000);
        VxGContextAddRectangle(graphics, {float(bounds.x), float(bounds.y), float(bounds.width), float(bounds.height)});
        VxGContextFill(graphics);
        area = VxUtilRectIntersect(area, stackToWindowRect(getVisibleRect()));
    }
    // The surface counts in points, and turns them into device pixels itself.
    VxGContextConcatCTM(graphics, getViewTransform());
    VxGraphicsContext context(graphics);
    // The screen's colour shows only where the card leaves some of what a pixel held before: under a theme's backdrop
    // or a pattern, and along the edges of a scaled view, which cover part of a pixel.
    const bool needsUnderlay =
        m_view.transform != VxStackViewTransform{} || !ensureCurrentCard().paintsOpaqueBackground();
    for (const VxGIntegerRectangle& part : partsToRedraw(region)) {
        const VxRectangle dirty = m_view.transform.invert(
            VxUtilRectOffset(VxUtilRectIntersect(area, VxRectangleFromIntegerRectangle(part)), 0, m_vScroll));
        // Each pixel is drawn in one part alone, as it would be in one drawing of the whole.
        const VxSavedDrawingState saved(context);
        context.clipToRect(dirty);
        if (needsUnderlay) {
            context.setForeground(Vxscreen->background());
            context.fillRect(dirty);
        }
        render(context, dirty);
    }
}

void VxStack::render(VxDrawingContext& context, const VxRectangle& dirty)
{
    context.setInk(VxInkMode::SrcCopy);
    context.setOpacity(kVxOpaque);
    ensureCurrentCard().draw(context, dirty);
    if (m_menu.isMenuStack && (m_menu.scroll < 0 || isMenuCut()))
        drawMenuScrollArrows(context, dirty);
}

bool VxStack::rebuildWindowIfNeeded()
{
    if (!changeState(VxStackState::WindowUpdatePending, false))
        return false;
    applyWindowRect();
    openWindow(m_rect, VxStackMode::Default);
    return true;
}
