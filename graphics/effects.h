// Shadows, glows and the colour overlay of a transparency layer. All are made from the layer's alpha when it ends.
// The alpha of an effect's colour is its opacity; sizes and offsets are in user space; a spread is a share of the size.

#pragma once

#include <optional>

#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "graphics/paint.h"

struct VxGLayerEffect {
    VxGColor color = 0;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
};

enum class VxGGlowSource : uint8_t { Center = 0, Edge = 1 };

struct VxGGlowEffect {
    VxGColor color = 0;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    float size = 0, spread = 0;
    VxGGlowSource source = VxGGlowSource::Edge; // For an inner glow only.
};

struct VxGShadowEffect {
    VxGColor color = 0;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    float size = 0, spread = 0;
    float xOffset = 0, yOffset = 0;
    bool knockout = false; // For a drop shadow only: leaves no shadow under the shape.
};

struct VxGBitmapEffects {
    std::optional<VxGLayerEffect> colorOverlay;
    std::optional<VxGGlowEffect> innerGlow;
    std::optional<VxGShadowEffect> innerShadow;
    std::optional<VxGGlowEffect> outerGlow;
    std::optional<VxGShadowEffect> dropShadow;
};

// Begins a layer, to be ended by VxGContextEnd, for a shape that lies within `shape`. The layer is not clipped: it
// holds every part of the shape that can cast an effect into the clip.
void VxGContextBeginWithEffects(VxGContextRef context, const VxGRectangle& shape, const VxGBitmapEffects& effects);
