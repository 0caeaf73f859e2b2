// Each drawing by the graphics library, and the same by plain Cairo. The argument is the size in pixels.

#include <benchmark/benchmark.h>
#include <cmath>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/effects.h"
#include "graphics/platform_font.h"
#include "graphics/text.h"

namespace {

constexpr int kSide = 640, kLines = 20;
constexpr std::string_view kLine = "The quick brown fox jumps over the lazy dog, and then it runs off into the woods.";

// One bitmap to draw on both ways, and a picture to draw.
struct Scene {
    explicit Scene(const benchmark::State& state)
        : side(static_cast<int>(state.range(0))), size(static_cast<float>(side))
    {
        for (int i = 0; i < side * side; ++i)
            picture.push_back(i % 251 * 0x01010001);
        (void)VxGContextCreateWithPixels(kSide, kSide, kSide * 4, pixels.data(), true, context);
        (void)VxGImageCreateWithRasterNoCopy(
            {VxGRasterFormat::Premultiplied, uint32_t(side), uint32_t(side), uint32_t(side) * 4, picture.data()},
            image);
        // Cairo antialiases by default and has a default line width of 2, so these settings make
        // both sides draw the same ring.
        VxGContextSetShouldAntialias(context, true);
        VxGContextSetStrokeWidth(context, 2);

        cairo_surface_t* target = surfaceOn(pixels, kSide);
        cairo = cairo_create(target);
        // The Cairo context holds its own reference to the surface, so this one can be given up
        // here.
        cairo_surface_destroy(target);
        // The image and this surface both point into `picture`, and both contexts into `pixels`,
        // so neither vector may be resized from here on.
        cairoImage = surfaceOn(picture, side);
    }

    // This body runs before the members are destroyed, so Cairo lets go of the pixels while the
    // vectors still exist.
    ~Scene()
    {
        cairo_destroy(cairo);
        cairo_surface_destroy(cairoImage);
    }

    // The surface does not own the pixels. Its stride is in bytes, and at 4 bytes a pixel it meets
    // Cairo's alignment for any width.
    static cairo_surface_t* surfaceOn(std::vector<uint32_t>& pixels, int side)
    {
        return cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(pixels.data()), CAIRO_FORMAT_ARGB32, side,
                                                   side, side * 4);
    }

    const int side;
    const float size;
    // Declared before the context and the image, and so destroyed after them, as both work on this
    // memory.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide, 0xFFFFFFFF), picture;
    VxGOwnedContext context;
    VxGOwnedImage image;
    cairo_t* cairo;
    cairo_surface_t* cairoImage;
};

void rectangle(Scene& scene, float alpha)
{
    VxGContextSetFillRGBAColor(scene.context, 0.2, 0.4, 0.6, alpha);
    VxGContextAddRectangle(scene.context, {10, 10, scene.size, scene.size});
    VxGContextFill(scene.context);
}

void cairoRectangle(Scene& scene, float alpha)
{
    cairo_set_source_rgba(scene.cairo, 0.2, 0.4, 0.6, alpha);
    cairo_rectangle(scene.cairo, 10, 10, scene.size, scene.size);
    cairo_fill(scene.cairo);
}

// The largest case, 400 * 1.5 = 600, still fits in the bitmap of 640, so nothing is lost to
// clipping.
void image(Scene& scene, float scale)
{
    VxGContextDrawImage(scene.context, scene.image, {0, 0, scene.size * scale, scene.size * scale},
                        VxGImageFilter::Low);
}

void cairoImage(Scene& scene, float scale)
{
    // The scale stays in the context between passes, so without this reset it would multiply: 1.5,
    // then 2.25, and so on.
    cairo_identity_matrix(scene.cairo);
    cairo_scale(scene.cairo, scale, scale);
    cairo_set_source_surface(scene.cairo, scene.cairoImage, 0, 0);
    cairo_paint(scene.cairo);
}

// The centre lies off the pixel grid, so the edge covers pixels in part and needs antialiasing.
// `paint` decides between a disc and a ring. The sweep is 360 degrees here, while Cairo takes 2π
// radians.
void circle(Scene& scene, void (*paint)(VxGContextRef))
{
    VxGContextAddArc(scene.context, {300.3, 300.3}, {scene.size / 2, scene.size / 2}, 0, 0, 360);
    paint(scene.context);
}

void cairoCircle(Scene& scene, void (*paint)(cairo_t*))
{
    cairo_arc(scene.cairo, 300.3, 300.3, scene.size / 2, 0, 2 * M_PI);
    paint(scene.cairo);
}

void gradient(Scene& scene, VxGGradientFunction function)
{
    VxGContextSetFillGradient(scene.context, function, {{0, 1}}, {{0xFFFF0000, 0xFF0000FF}}, false, false, 1,
                              {scene.size, 0, 0, scene.size}, VxGImageFilter::None);
    VxGContextAddRectangle(scene.context, {0, 0, scene.size, scene.size});
    VxGContextFill(scene.context);
}

void shadow(Scene& scene, float spread)
{
    // The bounds are those of the rectangle drawn next, which has to come between the begin and
    // the end to get the shadow.
    VxGContextBeginWithEffects(scene.context, {10, 10, scene.size, scene.size},
                               {.dropShadow = {{.color = 0x80000000, .size = 10, .spread = spread}}});
    rectangle(scene, 1);
    VxGContextEnd(scene.context);
}

// The scene is built once, outside the timing, and is not cleared between passes, so each pass
// draws over the last one. The generic parameters let one function serve both libraries.
void draw(benchmark::State& state, auto operation, auto argument)
{
    Scene scene(state);
    for ([[maybe_unused]] auto _ : state)
        operation(scene, argument);
}

// Neither side has to shape its text again.
void paragraph(benchmark::State& state)
{
    Scene scene(state);
    const VxGOwnedPlatformFont font = VxGPlatformFontCreate("DejaVu Sans", scene.size, false, false);
    // Widening each byte to one UTF-16 unit is right only because the line is plain ASCII.
    const std::u16string text(kLine.begin(), kLine.end());
    for ([[maybe_unused]] auto _ : state) {
        // Lines are 13 * 1.5 = 19.5 pixels apart, so the twenty of them end at 390, inside the
        // bitmap.
        for (int line = 1; line <= kLines; ++line)
            VxGContextDrawPlatformText(scene.context, text, {5, line * scene.size * 1.5f}, {font});
    }
}

void cairoParagraph(benchmark::State& state)
{
    Scene scene(state);
    PangoLayout* layout = pango_cairo_create_layout(scene.cairo);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in pixels rather than points, counted in units of 1 / `PANGO_SCALE`,
    // which matches the size given to the other font.
    pango_font_description_set_absolute_size(font, scene.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, kLine.data(), kLine.size());
    for ([[maybe_unused]] auto _ : state) {
        // Pango places a layout by its top left corner, so these lines start from 0. The layout is
        // reused, which keeps its shaped text between passes.
        for (int line = 0; line < kLines; ++line) {
            cairo_move_to(scene.cairo, 5, line * scene.size * 1.5);
            pango_cairo_show_layout(scene.cairo, layout);
        }
    }
    pango_font_description_free(font);
    g_object_unref(layout);
}

// The small size mostly shows the fixed cost of a call and the large one the cost per pixel, with
// 400 pixels against 160,000.
BENCHMARK_CAPTURE(draw, rectangle, rectangle, 1.0f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, rectangle_cairo, cairoRectangle, 1.0f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, translucent_rectangle, rectangle, 0.5f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, translucent_rectangle_cairo, cairoRectangle, 0.5f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, image, image, 1.0f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, image_cairo, cairoImage, 1.0f)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, enlarged_image, image, 1.5f)->Arg(400);
BENCHMARK_CAPTURE(draw, enlarged_image_cairo, cairoImage, 1.5f)->Arg(400);
BENCHMARK_CAPTURE(draw, disc, circle, VxGContextFill)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, disc_cairo, cairoCircle, cairo_fill)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, ring, circle, VxGContextStroke)->Arg(20)->Arg(400);
BENCHMARK_CAPTURE(draw, ring_cairo, cairoCircle, cairo_stroke)->Arg(20)->Arg(400);
BENCHMARK(paragraph)->Arg(13);
BENCHMARK(cairoParagraph)->Arg(13);
BENCHMARK_CAPTURE(draw, linear_gradient, gradient, VxGGradientFunction::Linear)->Arg(400);
BENCHMARK_CAPTURE(draw, radial_gradient, gradient, VxGGradientFunction::Radial)->Arg(400);
BENCHMARK_CAPTURE(draw, shadow, shadow, 0.0f)->Arg(400);
BENCHMARK_CAPTURE(draw, spread_shadow, shadow, 0.5f)->Arg(400);

} // namespace
