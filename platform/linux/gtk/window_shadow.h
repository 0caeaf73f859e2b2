// The soft shadow that a window casts, painted in a margin around its content. Where a compositor blends windows with
// what lies behind them, the margin is transparent but for the shadow. Elsewhere nothing can show through, so the
// shadow is painted over a copy of what lay beneath the window when it was shown; where one of our own windows
// beneath changes later, its new pixels are copied in, so that a button that lights up under its menu's shadow does
// not show its old face there.

#pragma once

#include "platform/linux/gtk/toolkit.h"

#include <cstdint>

class VxGtkWindowShadow {
public:
    VxGtkWindowShadow(const VxWindowShadow& shadow, bool blends);

    // Whether the window must have a visual with alpha.
    bool blendsWithDesktop() const { return m_blends; }
    // Around the content, in points: none when the shadow could not be shown.
    const VxFrameInsets& getMargins() const { return m_margins; }

    // Just before the window maps, with the content where it will show on the screen. Without a compositor it copies
    // what the whole window will cover; when that cannot be had the window casts no shadow.
    void prepare(GdkScreen* screen, const VxBackendRect& content, int32_t scale);
    // The margin, into the cairo of the whole window around content of this size. A shaped window shows no shadow,
    // since the shadow's shape is the content's rectangle.
    void paint(cairo_t* cairo, int32_t width, int32_t height, int32_t scale, bool castsShadow);
    // Some pixels of our own window, which shows them from the origin on the screen, changed in the area (on the
    // screen too) and lie beneath this one, whose content is there. False when none of them falls in the margin.
    bool copyBeneath(cairo_surface_t* pixels, VxBackendPoint origin, const cairo_region_t* area,
                     const VxBackendRect& content);
    // The window moved while it showed, so the copy no longer lies beneath it: it casts no shadow until it is shown
    // again. False when it has no copy.
    bool dropCopy();
    // The part of the screen that the whole window covers, as of the latest prepare.
    const VxBackendRect& getOuterRect() const { return m_outer; }

private:
    [[nodiscard]] bool copyScreen(GdkScreen* screen);
    void makeMask(int32_t width, int32_t height, int32_t scale);

    VxWindowShadow m_shadow;
    bool m_blends;
    VxFrameInsets m_margins;
    VxFrameInsets m_fullMargins; // What the blur and the drop need.
    VxBackendRect m_outer;
    VxCairoSurface m_mask; // The shadow's coverage over the whole window, made for the content's size.
    int32_t m_maskWidth = 0, m_maskHeight = 0, m_maskScale = 0;
    VxCairoSurface m_beneath; // What lay beneath, without a compositor.
};
