// How the card lies in the window, and what of it has to be painted again.

#include "engine/drawing/graphics_context.h"
#include "engine/drawing/redraw.h"
#include "engine/drawing/region.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "graphics/context.h"
#include "platform/screen_device.h"
#include "platform/windows/surface.h"

// TODO(#7): scale all of these by the view and by the display.

VxRectangle VxStack::getVisibleRect() const
{
    return VxUtilMakeRect(0, m_vScroll, m_rect.width, m_rect.height);
}

VxRectangle VxStack::stackToWindowRect(const VxRectangle& rect) const
{
    return VxUtilRectOffset(rect, 0, -m_vScroll);
}

VxGAffineTransform VxStack::getDeviceTransform() const
{
    return VxGAffineTransformMakeTranslation(0, static_cast<float>(-m_vScroll));
}

VxGAffineTransform VxStack::getRootTransform() const
{
    return VxGAffineTransformMakeTranslation(m_rect.x, static_cast<float>(m_rect.y - m_vScroll));
}

VxTileCache* VxStack::getTileCache() const
{
    // TODO(#12): the cache of a stack with accelerated rendering.
    return nullptr;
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
    dirtyRect(getVisibleRect());
}

void VxStack::applyUpdates()
{
    updateWindowTitle();
    if (const VxOwnedRegion region = std::exchange(m_dirtyRegion, nullptr))
        updateWindow(region);
}

void VxStack::redrawWindow(VxPlatformSurface& surface, VxGRegionRef region)
{
    // TODO(#7): draw through the view.
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);
    const VxGOwnedContext graphics = surface.lockGraphics(bounds);
    if (!graphics)
        return;
    VxGContextTranslateCTM(graphics, 0, static_cast<float>(-m_vScroll));
    VxGraphicsContext context(graphics);
    const VxRectangle dirty = VxUtilRectOffset(VxRectangleFromIntegerRectangle(bounds), 0, m_vScroll);
    context.setForeground(Vxscreen->background());
    context.fillRect(dirty);
    render(context, dirty);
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
