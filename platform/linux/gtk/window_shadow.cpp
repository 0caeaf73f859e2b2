/*
 * Paints a soft shadow in the margin around a window's content and keeps the toolkit's layout in
 * step with that margin. At each showing prepare sets the margins and the outer rectangle and,
 * where windows do not blend, copies the screen. Then paint fills the margin with that copy, or
 * with clear pixels, and lays a blurred mask over it. While the window shows, copyBeneath renews
 * the copy from a window below, and dropCopy gives it up together with the margins. The window's
 * own methods pass the margins on to the widgets, so they have to run after whatever changes them.
 */
#include "platform/linux/gtk/window_shadow.h"

#include "platform/linux/gtk/gtk_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Three standard deviations hold all but a trace of a blurred edge.
constexpr float kReachInDeviations = 3;

VxFrameInsets marginsFor(const VxWindowShadow& shadow)
{
    // No blur gives no margins, and paint then returns before makeMask, so blurredSpan does not
    // come to divide by a deviation of 0.
    if (shadow.blur <= 0)
        return {};
    const auto reach = static_cast<int32_t>(std::ceil(shadow.blur * kReachInDeviations));
    // The drop moves part of the margin from above to below, and stays within the reach so that
    // the top is not negative: a blur of 4 and a drop of 3 give a reach of 12 and margins of 12,
    // 9, 12 and 15.
    const int32_t drop = std::clamp(shadow.drop, 0, reach);
    return {reach, reach - drop, reach, reach + drop};
}

// How much of each pixel of a row the blurred span from `start` to `end` covers: a box seen through a Gaussian, whose
// value at a point is the difference of two error functions.
std::vector<float> blurredSpan(int32_t pixels, double start, double end, double deviation, int32_t scale)
{
    const double spread = deviation * std::numbers::sqrt2;
    std::vector<float> coverage(size_t(std::max(pixels, 0)));
    for (int32_t pixel = 0; pixel < pixels; ++pixel) {
        const double at = (pixel + 0.5) / scale;
        coverage[size_t(pixel)] = float(0.5 * (std::erf((at - start) / spread) - std::erf((at - end) / spread)));
    }
    return coverage;
}

double channel(uint32_t color, int shift)
{
    return double((color >> shift) & 0xFF) / 0xFF;
}

} // namespace

VxGtkWindowShadow::VxGtkWindowShadow(const VxWindowShadow& shadow, bool blends)
    : m_shadow(shadow), m_blends(blends), m_margins(marginsFor(shadow)), m_fullMargins(m_margins)
{}

// Through the toolkit's screen grab, as a cairo source of the root window leaves popups out. Off the screen nothing
// shows, and asking for it there could fail the whole copy.
bool VxGtkWindowShadow::copyScreen(GdkScreen* screen)
{
    GdkWindow* root = gdk_screen_get_root_window(screen);
    const GdkRectangle whole{0, 0, gdk_window_get_width(root), gdk_window_get_height(root)};
    const GdkRectangle outer{m_outer.x, m_outer.y, m_outer.width, m_outer.height};
    GdkRectangle shown;
    if (!gdk_rectangle_intersect(&outer, &whole, &shown))
        return true;
    const VxGtkOwned<GdkPixbuf> pixels(gdk_pixbuf_get_from_window(root, shown.x, shown.y, shown.width, shown.height));
    if (!pixels || cairo_surface_status(m_beneath.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    const VxGtkOwned<cairo_t, cairo_destroy> cairo(cairo_create(m_beneath.get()));
    // Just the part on the screen was fetched: with the outer left edge at -10 and the shown part
    // at 0, it goes 10 points in.
    cairo_translate(cairo.get(), shown.x - m_outer.x, shown.y - m_outer.y);
    // A screen of more pixels than points gives more than was asked for.
    cairo_scale(cairo.get(), double(shown.width) / gdk_pixbuf_get_width(pixels.get()),
                double(shown.height) / gdk_pixbuf_get_height(pixels.get()));
    gdk_cairo_set_source_pixbuf(cairo.get(), pixels.get(), 0, 0);
    cairo_set_operator(cairo.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo.get());
    return cairo_status(cairo.get()) == CAIRO_STATUS_SUCCESS;
}

void VxGtkWindowShadow::prepare(GdkScreen* screen, const VxBackendRect& content, int32_t scale)
{
    // An earlier failure or dropCopy may have emptied the margins, so a showing starts again from
    // the full ones. The mask goes too, since makeMask compares the size and the scale but not the
    // margins.
    m_margins = m_fullMargins;
    m_mask.reset();
    const auto [left, top, right, bottom] = m_margins;
    m_outer = {content.x - left, content.y - top, content.width + left + right, content.height + top + bottom};
    if (m_blends)
        return;
    m_beneath.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_outer.width * scale, m_outer.height * scale));
    cairo_surface_set_device_scale(m_beneath.get(), scale, scale);
    if (copyScreen(screen))
        return;
    m_beneath.reset();
    m_margins = {};
    m_outer = content;
}

void VxGtkWindowShadow::makeMask(int32_t width, int32_t height, int32_t scale)
{
    if (m_mask && m_maskWidth == width && m_maskHeight == height && m_maskScale == scale)
        return;
    m_maskWidth = width, m_maskHeight = height, m_maskScale = scale;
    const auto [left, top, right, bottom] = m_margins;
    const int32_t columns = (width + left + right) * scale, rows = (height + top + bottom) * scale;
    const double shadowTop = top + m_shadow.drop;
    // The blur of a rectangle is the product of its blur across and its blur down, so the error
    // functions are worked out once for a column and once for a row, not for each pixel.
    const std::vector<float> across = blurredSpan(columns, left, left + width, m_shadow.blur, scale);
    const std::vector<float> down = blurredSpan(rows, shadowTop, shadowTop + height, m_shadow.blur, scale);

    m_mask.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, columns, rows));
    if (cairo_surface_status(m_mask.get()) != CAIRO_STATUS_SUCCESS)
        return;
    // Cairo wants a flush before its bytes are written directly and a mark_dirty after, or it may
    // go on with stale contents. The device scale set at the end lets paint place the mask in
    // points.
    cairo_surface_flush(m_mask.get());
    unsigned char* bytes = cairo_image_surface_get_data(m_mask.get());
    const int stride = cairo_image_surface_get_stride(m_mask.get());
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x)
            bytes[size_t(y) * stride + x] = static_cast<unsigned char>(std::lround(across[x] * down[y] * 0xFF));
    }
    cairo_surface_mark_dirty(m_mask.get());
    cairo_surface_set_device_scale(m_mask.get(), scale, scale);
}

void VxGtkWindowShadow::paint(cairo_t* cairo, int32_t width, int32_t height, int32_t scale, bool castsShadow)
{
    const auto [left, top, right, bottom] = m_margins;
    if (left + top + right + bottom == 0)
        return;
    cairo_save(cairo);
    // Under the even-odd rule the inner rectangle is a hole, so nothing painted below touches the
    // content.
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cairo, 0, 0, width + left + right, height + top + bottom);
    cairo_rectangle(cairo, left, top, width, height);
    cairo_clip(cairo);
    // Replaces what is there, so that a repeated draw starts from the copy or from clear pixels.
    // Blended over the last shadow, the new one would grow darker at each draw.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    if (m_beneath)
        cairo_set_source_surface(cairo, m_beneath.get(), 0, 0);
    else
        cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_paint(cairo);
    makeMask(width, height, scale);
    if (castsShadow && m_mask) {
        const uint32_t color = m_shadow.color;
        cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cairo, channel(color, 16), channel(color, 8), channel(color, 0), channel(color, 24));
        cairo_mask_surface(cairo, m_mask.get(), 0, 0);
    }
    cairo_restore(cairo);
}

// True tells the caller that the margins are gone and must be applied to the widgets again. A
// blending window has no copy, so it keeps its shadow as it moves.
bool VxGtkWindowShadow::dropCopy()
{
    if (!m_beneath)
        return false;
    m_beneath.reset();
    m_margins = {};
    return true;
}

bool VxGtkWindowShadow::copyBeneath(cairo_surface_t* pixels, VxBackendPoint origin, const cairo_region_t* area,
                                    const VxBackendRect& content)
{
    if (!m_beneath)
        return false;
    const VxCairoRegion margin(cairo_region_copy(area));
    const cairo_rectangle_int_t outer{m_outer.x, m_outer.y, m_outer.width, m_outer.height};
    const cairo_rectangle_int_t inner{content.x, content.y, content.width, content.height};
    // What stays is the part of the change in the margin: the whole window less its content. It is
    // still in screen coordinates until the shift by the outer corner below.
    cairo_region_intersect_rectangle(margin.get(), &outer);
    cairo_region_subtract_rectangle(margin.get(), &inner);
    if (cairo_region_is_empty(margin.get()))
        return false;

    cairo_region_translate(margin.get(), -m_outer.x, -m_outer.y);
    const VxGtkOwned<cairo_t, cairo_destroy> cairo(cairo_create(m_beneath.get()));
    gdk_cairo_region(cairo.get(), margin.get());
    cairo_clip(cairo.get());
    cairo_set_source_surface(cairo.get(), pixels, origin.x - m_outer.x, origin.y - m_outer.y);
    cairo_set_operator(cairo.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo.get());
    return true;
}

// The window's side

void VxGtkWindow::prepareShadow()
{
    if (!m_shadow)
        return;
    m_shadow->prepare(gtk_widget_get_screen(m_window), m_geometry.content, getScale());
    applyShadowMargins();
}

void VxGtkWindow::applyShadowMargins()
{
    const auto [left, top, right, bottom] = m_shadow->getMargins();
    gtk_widget_set_margin_start(m_layout, left);
    gtk_widget_set_margin_top(m_layout, top);
    gtk_widget_set_margin_end(m_layout, right);
    gtk_widget_set_margin_bottom(m_layout, bottom);
    // Where the window itself lies within the toplevel, for whoever places or composes it.
    gdk_window_set_shadow_width(toplevel(), left, right, top, bottom);
    // The size limits include the margins, so they have to be set again whenever the margins
    // change.
    applySizeLimits();
    applyShape();
}

void VxGtkWindow::paintShadow(cairo_t* cairo)
{
    const VxBackendRect& content = m_geometry.content;
    m_shadow->paint(cairo, content.width, content.height, getScale(), !m_shape);
}

// Renews the copy and redraws the margin after the window below has changed. The area, on the
// screen, loses the whole rectangle of this window whether or not anything was copied, so on
// return it holds what this window leaves uncovered.
void VxGtkWindow::showBeneath(const VxGtkWindow& below, cairo_region_t* area)
{
    const VxBackendRect& content = below.m_geometry.content;
    if (m_shadow && below.m_backing && gtk_widget_get_mapped(m_window) &&
        m_shadow->copyBeneath(below.m_backing.get(), {content.x, content.y}, area, m_geometry.content)) {
        // At once, as the window below was drawn: a running script gives the toolkit no turn.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        const VxGtkOwned<cairo_t, cairo_destroy> cairo(gdk_cairo_create(toplevel()));
        G_GNUC_END_IGNORE_DEPRECATIONS
        paintShadow(cairo.get());
        cairo_surface_flush(cairo_get_target(cairo.get()));
        flush();
    }
    const VxBackendRect& outer = m_shadow ? m_shadow->getOuterRect() : m_geometry.content;
    const cairo_rectangle_int_t covered{outer.x, outer.y, outer.width, outer.height};
    cairo_region_subtract_rectangle(area, &covered);
}
