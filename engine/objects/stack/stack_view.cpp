// How the card lies in the window, and what of it has to be painted again.

#include "engine/drawing/redraw.h"
#include "engine/objects/stack/stack.h"
#include "graphics/geometry.h"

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

void VxStack::dirtyRect(const VxRectangle&)
{
    // TODO(#7): add the rectangle to the update region.
    if (getWindow())
        VxRedrawDirtyScreen();
}

void VxStack::dirtyAll()
{
    dirtyRect(getVisibleRect());
}

void VxStack::applyUpdates()
{
    // TODO(#7): give the update region and the title to the window.
}

bool VxStack::rebuildWindowIfNeeded()
{
    if (!changeState(VxStackState::WindowUpdatePending, false))
        return false;
    applyWindowRect();
    openWindow(m_rect, VxStackMode::Default);
    return true;
}
