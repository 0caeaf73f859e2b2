/*
 * Manages one window that lies behind the others and paints it with a colour or a tiled pattern.
 * The window is created on first use and then kept, hidden or shown as the enabled flag and
 * Vxraisewindows demand.
 */
#include "platform/desktop/backdrop.h"

#include "engine/core/settings/appearance.h"
#include "engine/drawing/coordinates.h"
#include "engine/drawing/graphics_context.h"
#include "engine/drawing/pattern.h"
#include "engine/drawing/platform_surface.h"
#include "engine/objects/appearance/shared_patterns.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "graphics/region.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_roles.h"

VxBackdrop Vxbackdrop;

void VxBackdrop::enable(const VxRectangle& screen)
{
    // Enabling again while enabled does nothing, even with another rectangle.
    if (!std::exchange(m_isEnabled, true))
        show(screen);
}

void VxBackdrop::disable()
{
    if (std::exchange(m_isEnabled, false))
        raiseWindowsChanged();
}

void VxBackdrop::raiseWindowsChanged()
{
    // While the backdrop is enabled its window is shown already, so the setting matters only once
    // it is disabled.
    if (m_isEnabled)
        return;
    // The window stays registered as the backdrop here, but with an empty rectangle.
    if (Vxraisewindows)
        return show({});
    if (m_window)
        m_window->hide();
    VxPlatformSetBackdropWindow(nullptr);
}

void VxBackdrop::show(const VxRectangle& rect)
{
    if (!m_window)
        m_window = VxPlatformCreateWindow({.style = VxPlatformWindowStyle::Backdrop});
    m_window->setContentRect(rect);
    m_window->show();
    VxPlatformSetBackdropWindow(m_window);
}

void VxBackdrop::configure(const VxColor& color, uint32_t patternId)
{
    m_color = VxColorFromComponents(color.red, color.green, color.blue);
    m_patternId = patternId;
    // Before the window exists the values are only stored, and draw picks them up later.
    if (m_window) {
        m_window->invalidate(nullptr);
        m_window->update();
    }
}

void VxBackdrop::draw(VxPlatformSurface& surface, VxGRegionRef region) const
{
    const VxGIntegerRectangle bounds = VxGRegionGetBounds(region);
    const VxGOwnedContext graphics = surface.lockGraphics(bounds);
    if (!graphics)
        return;
    VxGraphicsContext context(graphics);
    context.setForeground(m_color);
    // Without a pattern, whether the id is 0, no default stack exists or the lookup fails, the
    // plain colour fills the area.
    const auto pattern =
        m_patternId != 0 && Vxdefaultstack ? VxPatternListAcquire(m_patternId, *Vxdefaultstack) : nullptr;
    if (pattern)
        context.setFillStyle({VxFillStyle::Tiled, pattern});
    context.fillRect(VxRectangleFromIntegerRectangle(bounds));
}
