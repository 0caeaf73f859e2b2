// How the canvas values are compared, hashed and described.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/images/reps/image_rep.h"
#include "foundation/foundation.h"
#include "foundation/hash.h"
#include "graphics/path.h"
#include "modules/canvas/values.h"

namespace {

// Gives each kind of canvas value a type record with its name and, where needed, a base type and
// functions to compare, hash and describe it. Values made of floats alone share plainType, which
// works on their bits. The others combine those bits with object identity or with comparisons of
// their own fields. In each record the hash draws on fields that equality also compares, and a
// change to one must keep that true, or equal values could hash differently.
template<typename Floats>
using FloatBits = std::array<uint32_t, sizeof(Floats) / sizeof(float)>;

// The bits of a value made of floats alone. Copying the bits of a constant fails to compile where the value has
// padding, whose bytes are not set.
template<typename Floats>
FloatBits<Floats> bitsOf(const Floats& floats)
{
    // The array is not empty, so the condition itself holds. What matters is that the compiler has
    // to evaluate the cast.
    static_assert(!std::bit_cast<FloatBits<Floats>>(Floats{}).empty(), "a value without padding");
    return std::bit_cast<FloatBits<Floats>>(floats);
}

// So 0 and -0 differ, and a NaN equals itself.
template<typename Floats>
bool haveSameBits(const Floats& left, const Floats& right)
{
    return bitsOf(left) == bitsOf(right);
}

// Hashes exactly the bits that haveSameBits compares, so values that are equal get the same hash.
template<typename Floats>
uint32_t hashBits(const Floats& floats)
{
    const FloatBits<Floats> bits = bitsOf(floats);
    return VxHashBytes(bits.data(), sizeof bits);
}

// The type must be written out in the call, because a lambda passed as describe converts to the
// function pointer but cannot be used to deduce it.
template<typename Floats>
VxTypeInfoRef plainType(const char* name, VxOwnedString (*describe)(const Floats&) = nullptr,
                        VxTypeInfoRef base = nullptr)
{
    return VxCustomTypeOf<Floats>({name, base, haveSameBits, hashBits, describe});
}

// Feeds the hash so far into the next command, so the order of the commands counts as well as
// their points. A path without commands hashes to 0.
uint32_t hashOutline(const VxGOwnedPath& path)
{
    uint32_t hash = 0;
    VxGPathIterate(path, [&](VxGPathCommand command, std::span<const VxGPoint> points) {
        hash =
            VxHashBytesStream(VxHashCombine(hash, static_cast<uint32_t>(command)), points.data(), points.size_bytes());
        // Returning true continues to the next command.
        return true;
    });
    return hash;
}

} // namespace

VxTypeInfoRef VxCanvasRectangleTypeInfo()
{
    return plainType<VxGRectangle>("com.norvane.canvas.Rectangle", [](const VxGRectangle& rectangle) {
        // Prints two corners, not a size: a rectangle at (10, 20) with right edge 40 and bottom 60
        // reads (10, 20) - (40, 60).
        return VxStringFormatted("<rectangle (%g, %g) - (%g, %g)>", rectangle.x, rectangle.y, rectangle.right(),
                                 rectangle.bottom());
    });
}

VxTypeInfoRef VxCanvasPointTypeInfo()
{
    return plainType<VxGPoint>("com.norvane.canvas.Point",
                               [](const VxGPoint& point) { return VxStringFormatted("(%g, %g)", point.x, point.y); });
}

VxTypeInfoRef VxCanvasColorTypeInfo()
{
    return plainType<VxCanvasColor>("com.norvane.canvas.Color", [](const VxCanvasColor& color) {
        const auto [red, green, blue, alpha] = color;
        // The alpha is printed just for colors that are not opaque. At alpha 0.5 there are four
        // numbers, at 1 there are three.
        return alpha >= 1 ? VxStringFormatted("<color: %g, %g, %g>", red, green, blue)
                          : VxStringFormatted("<color: %g, %g, %g, %g>", red, green, blue, alpha);
    });
}

VxTypeInfoRef VxCanvasTransformTypeInfo()
{
    return plainType<VxGAffineTransform>("com.norvane.canvas.Transform");
}

// Images are compared and hashed by identity, so two images with the same pixels but separate
// objects are different values.
VxTypeInfoRef VxCanvasImageTypeInfo()
{
    return VxCustomTypeOf<VxImageRepRef>({
        .name = "com.norvane.canvas.Image",
        .equal = [](auto& left, auto& right) { return left == right; },
        .hash = [](auto& image) { return VxHashPointer(image.get()); },
        .describe =
            [](auto& image) {
                // The size may be unavailable, and the text then leaves it out. The constant
                // string is retained so that both branches return an owned string.
                const std::optional<VxImageSize> size = image->getGeometry();
                return size ? VxStringFormatted("<image %ux%u>", size->width, size->height)
                            : VxRetained(VxSTR("<image>"));
            },
    });
}

// The common base of solid paints, patterns and gradients. It has a name but no functions, as the
// derived types bring their own.
VxTypeInfoRef VxCanvasPaintTypeInfo()
{
    return VxCustomTypeOf<VxCanvasPaint>({.name = "com.norvane.canvas.Paint"});
}

VxTypeInfoRef VxCanvasSolidPaintTypeInfo()
{
    return plainType<VxCanvasSolidPaint>("com.norvane.canvas.SolidPaint", nullptr, VxCanvasPaintTypeInfo());
}

// Equal patterns share the very same image object and have the same transform bits. The hash uses
// these two fields and no others.
VxTypeInfoRef VxCanvasPatternTypeInfo()
{
    return VxCustomTypeOf<VxCanvasPattern>({
        .name = "com.norvane.canvas.Pattern",
        .base = VxCanvasPaintTypeInfo(),
        .equal = [](auto& left,
                    auto& right) { return left.image == right.image && haveSameBits(left.transform, right.transform); },
        .hash = [](auto& pattern) { return VxHashPointer(pattern.image.get()) ^ hashBits(pattern.transform); },
    });
}

// The hash leaves out the function and the flags. Gradients that differ in mirror alone therefore
// share a hash and are told apart by equal.
VxTypeInfoRef VxCanvasGradientTypeInfo()
{
    return VxCustomTypeOf<VxCanvasGradient>({
        .name = "com.norvane.canvas.Gradient",
        .base = VxCanvasPaintTypeInfo(),
        .equal =
            [](auto& left, auto& right) {
                // The single fields are compared first, so the ramp's list is compared only when
                // everything else matches.
                return left.function == right.function && left.mirror == right.mirror && left.wrap == right.wrap &&
                       left.repeat == right.repeat && haveSameBits(left.transform, right.transform) &&
                       VxProperListIsEqualTo(left.ramp, right.ramp);
            },
        .hash = [](auto& gradient) { return VxValueHash(gradient.ramp.get()) ^ hashBits(gradient.transform); },
    });
}

// The offset is compared as a number, the color by its bits.
VxTypeInfoRef VxCanvasGradientStopTypeInfo()
{
    return VxCustomTypeOf<VxCanvasGradientStop>({
        .name = "com.norvane.canvas.GradientStop",
        .equal = [](auto& left,
                    auto& right) { return left.offset == right.offset && haveSameBits(left.color, right.color); },
        .hash = [](auto& stop) { return hashBits(stop.color) ^ VxHashDouble(stop.offset); },
    });
}

// Paths are compared by their outlines and not by identity, so two that were built separately can
// be equal.
VxTypeInfoRef VxCanvasPathTypeInfo()
{
    return VxCustomTypeOf<VxGOwnedPath>({
        .name = "com.norvane.canvas.Path",
        .equal = [](auto& left, auto& right) { return VxGPathIsEqualTo(left, right); },
        .hash = hashOutline,
    });
}

// The hash takes in the color and the type alone. Effects that differ elsewhere, say in size, may
// collide, and equal then separates them.
VxTypeInfoRef VxCanvasEffectTypeInfo()
{
    return VxCustomTypeOf<VxCanvasEffect>({
        .name = "com.norvane.canvas.Effect",
        .equal =
            [](auto& left, auto& right) {
                return left.type == right.type && left.blendMode == right.blendMode &&
                       haveSameBits(left.color, right.color) && left.size == right.size &&
                       left.spread == right.spread && left.distance == right.distance && left.angle == right.angle &&
                       left.knockout == right.knockout && left.source == right.source;
            },
        .hash = [](auto& effect) { return VxHashCombine(hashBits(effect.color), static_cast<uint32_t>(effect.type)); },
    });
}

// The payload is a shared pointer, so copies of it refer to one font object.
VxTypeInfoRef VxCanvasFontTypeInfo()
{
    return VxCustomTypeOf<std::shared_ptr<VxFont>>({.name = "com.norvane.canvas.Font"});
}
