// The toolkit's objects, signals and timers, as C++ wants them.

#pragma once

#include "platform/backend.h"
#include "platform/linux/glib_owned.h"

#include <functional>
#include <gtk/gtk.h>
#include <utility>

using VxCairoSurface = VxGtkOwned<cairo_surface_t, cairo_surface_destroy>;
using VxCairoRegion = VxGtkOwned<cairo_region_t, cairo_region_destroy>;

// Shares the raster's pixels.
inline VxCairoSurface VxCairoWrap(const VxBackendRaster& raster, cairo_format_t format, int32_t scale)
{
    VxCairoSurface surface(cairo_image_surface_create_for_data(static_cast<unsigned char*>(raster.pixels), format,
                                                               raster.width, raster.height, raster.stride));
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    return surface;
}

// Connects a signal to a lambda without captures, whose last parameter receives the context.
template<typename Handler>
void VxGtkConnect(void* object, const char* signal, void* context, Handler handler)
{
    g_signal_connect_data(object, signal, reinterpret_cast<GCallback>(+handler), context, nullptr, {});
}

// A repeating timer of the toolkit's loop.
class VxGtkTimer {
public:
    VxGtkTimer() = default;
    VxGtkTimer(const VxGtkTimer&) = delete;
    ~VxGtkTimer() { stop(); }

    // Does nothing while it runs already.
    void start(guint milliseconds, std::function<void()> tick)
    {
        if (m_source != 0)
            return;
        m_tick = std::move(tick);
        const auto run = [](void* timer) -> gboolean {
            static_cast<VxGtkTimer*>(timer)->m_tick();
            return G_SOURCE_CONTINUE;
        };
        m_source = g_timeout_add(milliseconds, run, this);
    }

    void stop()
    {
        if (m_source != 0)
            g_source_remove(std::exchange(m_source, 0));
    }

private:
    guint m_source = 0;
    std::function<void()> m_tick;
};
