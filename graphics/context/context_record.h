// What is behind a context handle. For the library's own files.

#pragma once

#include <variant>
#include <vector>

#include "graphics/context.h"
#include "graphics/effects.h"
#include "graphics/kit/blitter.h"
#include "graphics/kit/rasterizer.h"
#include "graphics/paths/path_record.h"

struct VxGGradient;

struct VxGPattern {
    VxGOwnedImage image;
    VxGAffineTransform transform; // From the image's pixels to user space.
    VxGImageFilter filter;
};

// What fills, or what strokes.
struct VxGPaintSettings {
    VxGColor color = 0xFF000000;
    VxGPaintStyle style = VxGPaintStyle::Plain;
    std::variant<std::monostate, VxGPattern, std::shared_ptr<const VxGGradient>> shading;
};

struct VxGContextState {
    float opacity = 1;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    float flatness = 0;
    bool antialias = false;
    VxGPaintSettings fill, stroke;
    VxGFillRule fillRule = VxGFillRule::NonZero;
    VxGPen pen;

    uint8_t alpha() const { return VxSaturate<uint8_t>(opacity * 255); }
    // Whether a layer that ends in this state is just drawn over what is below.
    bool isPlain() const { return opacity == 1 && blendMode == VxGBlendMode::SourceOver; }
};

// How user space lies on a layer's pixels.
struct VxGView {
    VxGAffineTransform transform;
    VxGClip clip;
};

struct VxGContextLayer {
    VxGBitmap bitmap;
    VxGView view;
    std::vector<VxGView> savedViews;
    size_t firstState = 0; // The states from this index on are its own.
    uint32_t nesting = 0;  // Layers that were begun on it and needed no bitmap.
    VxGBox area;           // Where it lies on the layer below.
    std::optional<VxGBitmapEffects> effects;
};

struct VxGContext {
    // Neither is ever empty, and the last of each is the current one.
    std::vector<VxGContextState> states;
    std::vector<VxGContextLayer> layers;

    VxGPath path;
    bool isPathPending = false;
    VxGMask scratch;
    int64_t blurBudget = 0; // Pixels that the blurs of shadows and glows may still make before an image is taken.
    bool isValid = true;
    uint32_t references = 1;

    VxGContextState& state() { return states.back(); }
    VxGContextLayer& layer() { return layers.back(); }
    VxGView& view() { return layer().view; }

    VxGRasterJob rasterJob(bool antialias) { return {view().transform, antialias, view().clip.bounds(), scratch}; }
    void blit(const VxGCoverage& shape, const VxGPaint& paint) { VxGBlit(layer().bitmap, view().clip, shape, paint); }
};

// Paints a shape with the fill or the stroke settings. No shape means that there was no memory for it.
void VxGContextPaint(VxGContext& context, const std::optional<VxGCoverage>& shape, const VxGPaintSettings& settings);
