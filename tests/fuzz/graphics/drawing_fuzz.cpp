// Reads the input as a list of drawing operations whose numbers are small, or any float at all. Nothing may crash or
// hang, and nothing may be drawn outside the bitmap.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/context.h"
#include "graphics/effects.h"
#include "graphics/path.h"
#include "graphics/platform_font.h"
#include "graphics/region.h"
#include "graphics/text.h"

namespace {

// A row is one pixel longer than the bitmap is wide: columns 0 to 39 are drawn on, and column 40
// keeps the guard, which drawing past the right edge would overwrite.
constexpr uint32_t kSide = 40, kRowLength = kSide + 1, kGuard = 0x12345678;
constexpr int kMostOperations = 100;

// Gives zeros after the end.
struct Input {
    std::span<const uint8_t> bytes;

    uint8_t byte() { return bytes.empty() ? 0 : std::exchange(bytes, bytes.subspan(1))[0]; }
    uint32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }
    bool flag() { return byte() & 1; }
    float number()
    {
        // Bytes below 240 give quarters from -10 to 49.75, with 40 as zero; the sixteen above take
        // four more bytes as the bits of a float, so NaN and infinities occur too. After the end
        // of the input this gives -10, not 0.
        const uint8_t small = byte();
        return small < 240 ? (small - 40) / 4.0f : std::bit_cast<float>(word());
    }
    // Sometimes one beyond the last.
    template<typename Enum>
    Enum upTo(Enum last)
    {
        return static_cast<Enum>(byte() % (static_cast<int>(last) + 2));
    }

    VxGPoint point() { return {number(), number()}; }
    VxGSize size() { return {number(), number()}; }
    VxGRectangle rectangle() { return {number(), number(), number(), number()}; }
    VxGAffineTransform transform()
    {
        // A byte of 72 reads as 8 and so as a scale of 1. Small numbers keep the scale between
        // -1.25 and about 6.2.
        return {number() / 8, number() / 32, number() / 32, number() / 8, number(), number()};
    }
    VxGImageFilter filter() { return upTo(VxGImageFilter::High); }
    VxGBlendMode blendMode() { return upTo(VxGBlendMode::LegacyBlendDst); }
    VxGGlowEffect glow() { return {word(), blendMode(), blurSize(), number(), upTo(VxGGlowSource::Edge)}; }
    VxGShadowEffect shadow() { return {word(), blendMode(), blurSize(), number(), offset(), offset(), flag()}; }
    // In device pixels: small, or too large to be drawn. The sizes between are only slow.
    float blurSize()
    {
        // Small numbers end at 49.75 / 8, about 6.2, and pass unchanged; a raw float of 88 becomes
        // 11 and then 11 million. NaN fails the comparison and is returned as it is.
        const float size = number() / 8;
        return std::fabs(size) > 10 ? size * 1e6f : size;
    }
    // In device pixels: near, or too far to be seen. A layer must hold the shape between a shadow and what it is
    // cast from, and one far across is only slow.
    float offset()
    {
        // The small numbers, 49.75 at most, stay below the limit of 64, so only raw floats are
        // thrown far away: 65 becomes 65 million.
        const float offset = number();
        return std::fabs(offset) > 64 ? offset * 1e6f : offset;
    }

    VxGOwnedImage image()
    {
        // Width and height are 0 to 7, so the image stays within these 7 rows of 28 bytes. Its
        // creation may fail, and the image is then returned as it was left.
        std::vector<uint32_t> pixels(7 * 7, word());
        VxGOwnedImage image;
        (void)VxGImageCreateWithRaster({upTo(VxGRasterFormat::Alpha), byte() % 8u, byte() % 8u, 7 * 4, pixels.data()},
                                       image);
        return image;
    }
};

// Begins a layer whose effects were read in device pixels, so that a transform that magnifies cannot make a small
// shadow slow: their sizes and offsets are brought into user space.
void beginWithEffects(VxGContextRef context, const VxGRectangle& shape, VxGBitmapEffects effects)
{
    const VxGAffineTransform transform = VxGContextGetDeviceTransform(context);
    // The larger sum bounds how far the transform stretches along a device axis. With a = 2, d = 3
    // and no skew it is 3, so a blur read as 6 pixels becomes 2 units, which is 6 pixels again
    // along y.
    const float scale =
        std::max(std::fabs(transform.a) + std::fabs(transform.c), std::fabs(transform.b) + std::fabs(transform.d));
    // A scale of zero or NaN fails the comparison, and the sizes stay as they were read.
    const float toUser = scale > 0 ? 1 / scale : 1;
    for (auto* glow : {&effects.innerGlow, &effects.outerGlow}) {
        if (*glow)
            (*glow)->size *= toUser;
    }
    for (auto* shadow : {&effects.innerShadow, &effects.dropShadow}) {
        if (*shadow) {
            (*shadow)->size *= toUser;
            (*shadow)->xOffset *= toUser;
            (*shadow)->yOffset *= toUser;
        }
    }
    VxGContextBeginWithEffects(context, shape, effects);
}

void addArcs(VxGContextRef context, Input& in)
{
    VxGOwnedPath path;
    (void)VxGPathCreateMutable(path);
    VxGPathAddSector(path, in.point(), in.size(), in.number(), in.number(), in.number() * 9);
    VxGPathEllipticArcTo(path, in.size(), in.number(), in.point());
    VxGPathArcTo(path, in.point(), in.point(), in.number());
    VxGContextAddPath(context, path);
}

void setPen(VxGContextRef context, Input& in)
{
    VxGContextSetStrokeWidth(context, in.flag() ? in.number() : 0);
    VxGContextSetStrokeMiterLimit(context, in.number());
    VxGContextSetStrokeJoinStyle(context, in.upTo(VxGJoinStyle::Miter));
    VxGContextSetStrokeCapStyle(context, in.upTo(VxGCapStyle::Square));
    const float lengths[] = {in.number(), in.number(), in.number()};
    VxGContextSetStrokeDashes(context, in.number(), {lengths, in.byte() % 4u});
}

void setGradient(VxGContextRef context, Input& in)
{
    // Small numbers give offsets from -0.25 to about 1.24 in no order, so they also fall outside 0
    // to 1. There are four, as many as the most colors that the span below can take.
    const float offsets[] = {in.number() / 40, in.number() / 40, in.number() / 40, in.number() / 40};
    const VxGColor colors[] = {in.word(), 0, 0xFF00FF00, 0x80FFFFFF};
    VxGContextSetFillGradient(context, in.upTo(VxGGradientFunction::SqrtXY), offsets, {colors, in.byte() % 5u},
                              in.flag(), in.flag(), in.word(), in.transform(), in.filter());
}

void clipToRegion(VxGContextRef context, Input& in)
{
    VxGOwnedRegion region;
    (void)VxGRegionCreate(region);
    for (int i = 0; i < 3; ++i)
        VxGRegionAddRect(region, VxGRectangleGetIntegerBounds(in.rectangle()));
    VxGContextClipToRegion(context, region);
}

void drawText(VxGContextRef context, Input& in)
{
    // The middle units keep the low 16 bits of a word, so lone surrogates occur; the outer ones
    // stay below 256.
    const char16_t text[] = {in.byte(), char16_t(in.word()), char16_t(in.word()), in.byte()};
    const VxGOwnedPlatformFont font = VxGPlatformFontCreate("DejaVu Sans", in.number(), false, false);
    VxGContextDrawPlatformText(context, {text, std::size(text)}, in.point(), {font});
}

using C = VxGContextRef;
// A byte picks its entry by the remainder, so a change in the number of entries gives saved inputs
// another meaning. Saving is chosen for 200 of 256 bytes and restoring for 56: a restore with
// nothing saved makes the context invalid for good, and the operations after it draw nothing.
constexpr void (*kOperations[])(C, Input&) = {
    addArcs,
    setPen,
    setGradient,
    clipToRegion,
    drawText,
    [](C c, Input& in) { VxGContextMoveTo(c, in.point()); },
    [](C c, Input& in) { VxGContextLineTo(c, in.point()); },
    [](C c, Input& in) { VxGContextCubicTo(c, in.point(), in.point(), in.point()); },
    [](C c, Input&) { VxGContextCloseSubpath(c); },
    [](C c, Input& in) { VxGContextAddRoundedRectangle(c, in.rectangle(), in.size()); },
    [](C c, Input& in) { VxGContextAddArc(c, in.point(), in.size(), 0, in.number(), in.number() * 9); },
    [](C c, Input&) { VxGContextFill(c); },
    [](C c, Input&) { VxGContextStroke(c); },
    [](C c, Input& in) { VxGContextSetShouldAntialias(c, in.flag()); },
    [](C c, Input& in) { VxGContextSetBlendMode(c, in.blendMode()); },
    [](C c, Input& in) { VxGContextSetOpacity(c, in.number() / 40); },
    [](C c, Input& in) { VxGContextSetFillPaintStyle(c, in.upTo(VxGPaintStyle::Stippled)); },
    [](C c, Input& in) { VxGContextSetStrokePattern(c, in.image(), in.transform(), in.filter()); },
    [](C c, Input& in) { VxGContextDrawImage(c, in.image(), in.rectangle(), in.filter()); },
    [](C c, Input& in) { VxGContextDrawRectOfImage(c, in.image(), in.rectangle(), in.rectangle(), in.filter()); },
    [](C c, Input& in) { VxGContextResetCTM(c), VxGContextConcatCTM(c, in.transform()); },
    [](C c, Input& in) { (in.flag() ? VxGContextClipToRect : VxGContextSetClipToRect)(c, in.rectangle()); },
    [](C c, Input& in) { (in.byte() < 200 ? VxGContextSave : VxGContextRestore)(c); },
    [](C c, Input& in) { VxGContextBegin(c, in.flag()); },
    [](C c, Input& in) {
        const VxGRectangle shape = in.rectangle();
        beginWithEffects(c, shape, {.innerGlow = in.glow(), .dropShadow = in.shadow()});
    },
    [](C c, Input& in) {
        const VxGRectangle shape = in.rectangle();
        beginWithEffects(c, shape, {.innerShadow = in.shadow(), .outerGlow = in.glow()});
    },
    [](C c, Input&) { VxGContextEnd(c); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Input in{{bytes, size}};
    std::vector<uint32_t> pixels(kRowLength * kSide, kGuard);
    VxGOwnedContext context;
    // The first byte picks the format, which may be one beyond the last, and a refused bitmap ends
    // the run.
    if (!VxGContextCreateWithRaster({in.upTo(VxGRasterFormat::Alpha), kSide, kSide, kRowLength * 4, pixels.data()},
                                    context))
        return 0;

    // The count bounds the operations that a long input can ask for. An operation may start on the
    // last byte and then reads zeros.
    for (int i = 0; i < kMostOperations && !in.bytes.empty(); ++i)
        kOperations[in.byte() % std::size(kOperations)](context, in);
    // An operation begins one layer at most, so this many ends close whatever is open and bring
    // its pixels down to the bitmap before the guards are checked. An end without a layer leaves
    // the context valid.
    for (int i = 0; i < kMostOperations; ++i)
        VxGContextEnd(context);
    for (uint32_t y = 0; y < kSide; ++y) {
        if (pixels[y * kRowLength + kSide] != kGuard)
            std::abort();
    }
    return 0;
}
