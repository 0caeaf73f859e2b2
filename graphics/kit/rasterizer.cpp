#include "graphics/kit/rasterizer.h"

#include <cairo.h>
#include <cstring>
#include <numbers>

#include "graphics/kit/hairline.h"
#include "graphics/kit/polylines.h"

using enum VxGPathCommand;

namespace {

// Cairo's pixels change a little where its surface cuts a curve. A shape up to this size is rasterised whole, so that
// redrawing a part of it gives the same pixels.
constexpr int64_t kModestArea = 1 << 20;
constexpr int32_t kModestSide = 4096;

// Cairo refuses large surfaces, and its coordinates wrap at 8 million. These limits, in pixels, keep well clear.
constexpr int32_t kTileSide = kModestSide;
constexpr int32_t kFenceMargin = 4096;
constexpr double kMaximumPenWidth = 1 << 15;
constexpr double kMaximumMiterLength = 1 << 18;

// Beyond this number of dashes times the pen's width a line is stroked solid, since dashing it might take hours.
constexpr double kMaximumDashWork = 1e6;

// The smallest step of Cairo's coordinates. A hard edge moved by it never passes exactly through a pixel's centre.
constexpr double kSubpixel = 1.0 / 256;

// A fresh Cairo context for one tile of a mask. It takes device coordinates.
class Canvas {
public:
    Canvas(VxGMask& mask, const VxGBox& tile, bool antialias)
        : m_mask(mask),
          m_tile(tile),
          m_antialias(antialias),
          m_origin(VxGVector{double(tile.left), double(tile.top)} - VxGVector{kSubpixel, kSubpixel} * !antialias)
    {
        cairo_surface_t* surface = antialias ? createSurfaceOnMask() : createDoubledSurface();
        m_cairo = cairo_create(surface);
        cairo_surface_destroy(surface);
        cairo_set_antialias(m_cairo, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }
    Canvas(const Canvas&) = delete;
    ~Canvas()
    {
        if (!m_antialias)
            copyEvenColumns();
        cairo_destroy(m_cairo);
    }

    operator cairo_t*() const { return m_cairo; }

    void moveTo(VxGVector point) { cairo_move_to(m_cairo, point.x - m_origin.x, point.y - m_origin.y); }
    void lineTo(VxGVector end) { cairo_line_to(m_cairo, end.x - m_origin.x, end.y - m_origin.y); }
    void cubicTo(VxGVector first, VxGVector second, VxGVector end)
    {
        cairo_curve_to(m_cairo, first.x - m_origin.x, first.y - m_origin.y, second.x - m_origin.x,
                       second.y - m_origin.y, end.x - m_origin.x, end.y - m_origin.y);
    }
    void close() { cairo_close_path(m_cairo); }

    void add(std::span<const VxGVertex> vertices, bool isClosed)
    {
        moveTo(vertices[0].position);
        for (const VxGVertex& vertex : vertices.subspan(1))
            lineTo(vertex.position);
        if (isClosed)
            close();
    }

private:
    cairo_surface_t* createSurfaceOnMask()
    {
        return cairo_image_surface_create_for_data(m_mask.at(m_tile.left, m_tile.top), CAIRO_FORMAT_A8, m_tile.width(),
                                                   m_tile.height(), static_cast<int>(m_mask.stride()));
    }

    // Without antialiasing Cairo fills every gap in a row that is one pixel wide, which would make a dotted line solid.
    // So it gets twice as many columns, of which the even ones have their centres on ours.
    cairo_surface_t* createDoubledSurface() const
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 2 * m_tile.width(), m_tile.height());
        cairo_surface_set_device_scale(surface, 2, 1);
        cairo_surface_set_device_offset(surface, -0.5, 0);
        return surface;
    }

    void copyEvenColumns()
    {
        constexpr int32_t kRun = 16;
        static constexpr uint8_t kBlankRun[2 * kRun] = {};
        cairo_surface_t* surface = cairo_get_target(m_cairo);
        cairo_surface_flush(surface);
        const uint8_t* doubled = cairo_image_surface_get_data(surface);
        const int32_t width = m_tile.width(), stride = cairo_image_surface_get_stride(surface);
        for (int32_t y = m_tile.top; doubled && y < m_tile.bottom; ++y, doubled += stride) {
            uint8_t* row = m_mask.at(m_tile.left, y);
            for (int32_t start = 0; start < width; start += kRun) {
                if (start + kRun <= width && std::memcmp(doubled + 2 * start, kBlankRun, sizeof kBlankRun) == 0)
                    continue;
                for (int32_t x = start; x < std::min(start + kRun, width); ++x)
                    row[x] = doubled[2 * x];
            }
        }
    }

    VxGMask& m_mask;
    const VxGBox m_tile;
    const bool m_antialias;
    const VxGVector m_origin;
    cairo_t* m_cairo;
};

// An outline in device space.
struct Shape {
    Shape(const VxGOutline& outline, const VxGAffineTransform& transform)
        : outline(outline), matrix(VxGMatrix::of(transform))
    {
        VxGVector least{INFINITY, INFINITY}, most{-INFINITY, -INFINITY};
        for (VxGPoint point : outline.points()) {
            const VxGVector mapped = matrix.map(point);
            if (!std::isfinite(mapped.x + mapped.y))
                return;
            least = {std::min(least.x, mapped.x), std::min(least.y, mapped.y)};
            most = {std::max(most.x, mapped.x), std::max(most.y, mapped.y)};
        }
        if (!outline.points().empty())
            bounds = VxGBox::around(least.x, least.y, most.x + kSubpixel, most.y + kSubpixel);
    }

    // Adds it to the canvas's path, curves and all unless it passes the fence.
    void trace(Canvas& canvas, const VxGBox& fence, bool closeAll) const
    {
        if (fence.contains(bounds))
            return VxGTraceOutline(outline, matrix, canvas);
        for (const VxGPolyline& polyline : VxGFlattenOutline(outline, matrix, fence, closeAll))
            canvas.add(polyline.vertices, polyline.isClosed);
    }

    const VxGOutline& outline;
    const VxGMatrix matrix;
    VxGBox bounds; // Empty when it cannot be drawn.
};

// Calls `draw(canvas, fence)` for each tile. The drawing stays within `reach` pixels of the shape's points.
std::optional<VxGCoverage> render(const Shape& shape, int32_t reach, const VxGRasterJob& job, auto draw)
{
    const VxGBox bounds = shape.bounds.grown(reach, reach), wanted = bounds.intersection(job.window);
    if (shape.bounds.isEmpty() || wanted.isEmpty())
        return VxGCoverage{};
    const bool isModest = bounds.area() <= kModestArea && std::max(bounds.width(), bounds.height()) <= kModestSide;
    const VxGBox area = isModest ? bounds : wanted;
    if (!job.scratch.reset(area))
        return std::nullopt;

    for (int32_t y = area.top; y < area.bottom; y += kTileSide) {
        for (int32_t x = area.left; x < area.right; x += kTileSide) {
            const VxGBox tile = area.intersection({x, y, x + kTileSide, y + kTileSide});
            Canvas canvas(job.scratch, tile, job.antialias);
            draw(canvas, tile.grown(reach + kFenceMargin, reach + kFenceMargin));
        }
    }
    return VxGCoverage{wanted, &job.scratch};
}

// The pixels of a rectangle that needs no mask.
std::optional<VxGBox> asBox(VxGPoint corner, VxGPoint oppositeCorner, const VxGRasterJob& job)
{
    if (!job.transform.isAxisAligned())
        return std::nullopt;
    const VxGMatrix matrix = VxGMatrix::of(job.transform);
    const VxGVector first = matrix.map(corner), second = matrix.map(oppositeCorner);
    if (!std::isfinite(first.x + first.y + second.x + second.y))
        return VxGBox{};
    const auto isWhole = [](double edge) { return std::abs(edge - std::floor(edge + 0.5)) < kSubpixel / 2; };
    if (job.antialias && !(isWhole(first.x) && isWhole(first.y) && isWhole(second.x) && isWhole(second.y)))
        return std::nullopt;
    return job.window.intersection(VxGBox::nearest(std::min(first.x, second.x), std::min(first.y, second.y),
                                                   std::max(first.x, second.x), std::max(first.y, second.y)));
}

bool isRectangle(const VxGOutline& outline)
{
    static constexpr VxGPathCommand kCommands[] = {MoveTo, LineTo, LineTo, LineTo, Close};
    const std::span<const VxGPoint> p = outline.points();
    return std::ranges::equal(outline.commands(), kCommands) && p[1] == VxGPoint{p[2].x, p[0].y} &&
           p[3] == VxGPoint{p[0].x, p[2].y};
}

std::optional<VxGCoverage> renderHairlines(const Shape& shape, const VxGDashes* dashes, const VxGRasterJob& job)
{
    const VxGBox area = shape.bounds.intersection(job.window);
    if (area.isEmpty())
        return VxGCoverage{};
    if (!job.scratch.reset(area))
        return std::nullopt;
    const VxGBox fence = area.grown(kFenceMargin, kFenceMargin);
    for (const VxGPolyline& polyline : VxGFlattenOutline(shape.outline, shape.matrix, fence, false))
        VxGDrawHairline(polyline, dashes, job.scratch);
    return VxGCoverage{area, &job.scratch};
}

// A pen in the units that Cairo gets: user space, scaled so that no length grows on its way to the device.
class Stroker {
public:
    Stroker(const Shape& shape, const VxGPen& pen) : m_shape(shape), m_pen(pen), m_scale(shape.matrix.largestScale())
    {
        const VxGMatrix& matrix = shape.matrix;
        if (pen.width != 0) {
            m_toDevice = {matrix.a / m_scale, matrix.b / m_scale, matrix.c / m_scale, matrix.d / m_scale};
            m_width = std::min(pen.width * m_scale, kMaximumPenWidth);
        }
        if (pen.join == VxGJoinStyle::Miter && pen.miterLimit > 1)
            m_miterLimit = std::min<double>(pen.miterLimit, kMaximumMiterLength / m_width);
    }

    int32_t reach() const { return VxSaturate<int32_t>(m_width / 2 * std::max(m_miterLimit, std::numbers::sqrt2)) + 2; }

    void draw(Canvas& canvas, const VxGBox& fence) const
    {
        cairo_set_line_width(canvas, m_width);
        cairo_set_miter_limit(canvas, m_miterLimit);
        cairo_set_line_join(canvas, m_pen.join == VxGJoinStyle::Miter   ? CAIRO_LINE_JOIN_MITER
                                    : m_pen.join == VxGJoinStyle::Round ? CAIRO_LINE_JOIN_ROUND
                                                                        : CAIRO_LINE_JOIN_BEVEL);
        cairo_set_line_cap(canvas, m_pen.cap == VxGCapStyle::Square  ? CAIRO_LINE_CAP_SQUARE
                                   : m_pen.cap == VxGCapStyle::Round ? CAIRO_LINE_CAP_ROUND
                                                                     : CAIRO_LINE_CAP_BUTT);
        if (!m_pen.dashes || !drawDashed(canvas, fence)) {
            m_shape.trace(canvas, fence, false);
            stroke(canvas);
        }
        if (m_pen.cap == VxGCapStyle::Square)
            drawSquareDots(canvas, fence);
    }

private:
    void stroke(Canvas& canvas) const
    {
        const cairo_matrix_t matrix{m_toDevice.a, m_toDevice.b, m_toDevice.c, m_toDevice.d, 0, 0};
        cairo_set_matrix(canvas, &matrix);
        cairo_stroke(canvas);
        cairo_identity_matrix(canvas);
    }

    // The path is taken to begin `distance` into its subpath.
    void strokeDashed(Canvas& canvas, double distance) const
    {
        std::vector<double> lengths = m_pen.dashes->lengths;
        for (double& length : lengths)
            length *= m_scale;
        cairo_set_dash(canvas, lengths.data(), static_cast<int>(lengths.size()),
                       m_pen.dashes->offsetAt(distance) * m_scale);
        stroke(canvas);
    }

    // False, with nothing drawn, when there would be too many dashes.
    bool drawDashed(Canvas& canvas, const VxGBox& fence) const
    {
        const std::vector<VxGPolyline> polylines = VxGFlattenOutline(m_shape.outline, m_shape.matrix, fence, false);
        if (!(countDashes(polylines) * std::max(m_width, 1.0) <= kMaximumDashWork))
            return false;
        if (fence.contains(m_shape.bounds)) {
            m_shape.trace(canvas, fence, false);
            strokeDashed(canvas, 0);
            return true;
        }

        // Detours are shorter than what they stand for, so the pattern is set anew after each.
        for (const VxGPolyline& polyline : polylines) {
            for (auto start = polyline.vertices.begin(), end = start; start != polyline.vertices.end(); start = end) {
                end = std::ranges::find_if(start + 1, polyline.vertices.end(), &VxGVertex::isDetour);
                canvas.add({start, end}, false);
                strokeDashed(canvas, start->distance);
            }
        }
        return true;
    }

    double countDashes(const std::vector<VxGPolyline>& polylines) const
    {
        const VxGMatrix fromDevice = m_toDevice.inverted().value_or(VxGMatrix());
        // Cairo rounds each point, and under a flattening transform that alone can add much length.
        const double rounding = fromDevice.largestScale() * kSubpixel;
        double length = 0;
        for (const VxGPolyline& polyline : polylines) {
            const std::vector<VxGVertex>& vertices = polyline.vertices;
            for (size_t i = 1; i < vertices.size(); ++i) {
                if (!vertices[i].isDetour)
                    length +=
                        fromDevice.mapDistance(vertices[i].position - vertices[i - 1].position).length() + rounding;
            }
        }
        return length / (m_pen.dashes->period * m_scale) * static_cast<double>(m_pen.dashes->lengths.size());
    }

    // Cairo gives a subpath of no length its round caps, but not its square ones.
    void drawSquareDots(Canvas& canvas, const VxGBox& fence) const
    {
        const VxGVector across = m_toDevice.mapDistance({m_width / 2, 0}),
                        down = m_toDevice.mapDistance({0, m_width / 2});
        for (const VxGPolyline& polyline : VxGFlattenOutline(m_shape.outline, m_shape.matrix, fence, false)) {
            if (polyline.vertices.size() == 1 || polyline.vertices.back().distance != 0)
                continue;
            const VxGVector center = polyline.vertices[0].position;
            canvas.add({{{center - across - down},
                         {center + across - down},
                         {center + across + down},
                         {center - across + down}}},
                       true);
        }
        cairo_fill(canvas);
    }

    const Shape& m_shape;
    const VxGPen& m_pen;
    const double m_scale;
    VxGMatrix m_toDevice;
    double m_width = 1, m_miterLimit = 1;
};

} // namespace

std::optional<VxGCoverage> VxGRasterizeRectangle(const VxGRectangle& rectangle, const VxGRasterJob& job)
{
    if (const std::optional<VxGBox> box = asBox(rectangle.origin(), {rectangle.right(), rectangle.bottom()}, job))
        return VxGCoverage{*box};
    VxGOutline outline;
    outline.addRectangle(rectangle);
    return VxGRasterizeFill(outline, VxGFillRule::NonZero, job);
}

std::optional<VxGCoverage> VxGRasterizeFill(const VxGOutline& outline, VxGFillRule rule, const VxGRasterJob& job)
{
    if (isRectangle(outline)) {
        if (const std::optional<VxGBox> box = asBox(outline.points()[0], outline.points()[2], job))
            return VxGCoverage{*box};
    }
    const Shape shape(outline, job.transform);
    return render(shape, 0, job, [&](Canvas& canvas, const VxGBox& fence) {
        shape.trace(canvas, fence, true);
        cairo_set_fill_rule(canvas, rule == VxGFillRule::NonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(canvas);
    });
}

std::optional<VxGCoverage> VxGRasterizeStroke(const VxGOutline& outline, const VxGPen& pen, const VxGRasterJob& job)
{
    const Shape shape(outline, job.transform);
    if (pen.width == 0 && !job.antialias)
        return renderHairlines(shape, pen.dashes.get(), job);
    if (pen.width < 0 || !std::isfinite(pen.width) || !shape.matrix.inverted())
        return VxGCoverage{};
    const Stroker stroker(shape, pen);
    return render(shape, stroker.reach(), job,
                  [&](Canvas& canvas, const VxGBox& fence) { stroker.draw(canvas, fence); });
}
