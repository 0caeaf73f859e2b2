// What effects cover, and their form for the graphics library.

#include "engine/drawing/bitmap_effects.h"

#include "graphics/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using enum VxBitmapEffectType;

// Edges in 32 bits, since a long shadow leaves the range of a rectangle.
struct Edges {
    int32_t left, top, right, bottom;

    explicit Edges(const VxRectangle& rect) : left(rect.x), top(rect.y), right(rect.right()), bottom(rect.bottom()) {}
    Edges(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Also true for crossed edges, which within() leaves when two rectangles do not meet: 0 to 10
    // within 20 to 30 gives left 20 and right 10.
    bool isEmpty() const { return right <= left || bottom <= top; }
    Edges moved(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Edges grown(int32_t size) const { return {left - size, top - size, right + size, bottom + size}; }

    Edges within(const Edges& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    void include(const Edges& other)
    {
        // An empty rectangle still has edges, and taking their minimum and maximum would stretch
        // the result towards a place where nothing lies.
        if (other.isEmpty())
            return;
        *this = isEmpty() ? other
                          : Edges{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                                  std::max(bottom, other.bottom)};
    }

    VxRectangle toRectangle() const
    {
        const int32_t x = std::clamp<int32_t>(left, INT16_MIN, INT16_MAX);
        const int32_t y = std::clamp<int32_t>(top, INT16_MIN, INT16_MAX);
        // The size is measured from the clamped corner, so the far edge stays put: left -40000 and
        // right 100 give x -32768 and width 32868. Crossed edges give a size of 0.
        return VxUtilMakeRect(x, y, std::clamp<int32_t>(right - x, 0, UINT16_MAX),
                              std::clamp<int32_t>(bottom - y, 0, UINT16_MAX));
    }
};

struct Offset {
    int32_t x, y;
};

// The y axis points down, so a positive sine moves the shadow down: 90 degrees at distance 5 gives
// 0, 5.
Offset offsetOf(const VxBitmapEffect& shadow)
{
    const double radians = shadow.angle * std::numbers::pi / 180;
    // Rounds to the nearest whole pixel. The floor matters for negative shares: 180 degrees at
    // distance 5 gives -4.5 after the half is added, which the cast alone would cut to -4 instead
    // of -5.
    const auto along = [&](double share) { return static_cast<int32_t>(std::floor(share * shadow.distance + 0.5)); };
    return {along(std::cos(radians)), along(std::sin(radians))};
}

VxGBlendMode blendModeOf(const VxBitmapEffect& effect)
{
    using enum VxGBlendMode;
    // Indexed by the number of the blend mode, so the order is fixed: Multiply must stay at 1 and
    // ColorDodge at 6.
    constexpr VxGBlendMode kModes[] = {SourceOver, Multiply,   Screen,    Overlay,   Darken,     Lighten,
                                       ColorDodge, ColorBurn,  HardLight, SoftLight, Difference, Exclusion,
                                       Hue,        Saturation, Color,     Luminosity};
    // The remainder keeps the index inside the table whatever number the effect holds.
    return kModes[static_cast<size_t>(effect.blendMode) % std::size(kModes)];
}

// Fills the fields that glows and shadows have in common; glowOf and shadowOf add the rest. The
// spread goes from 0 to 255 into 0 to 1, so 51 becomes 0.2.
template<typename Blur>
Blur blurOf(const VxBitmapEffect& effect)
{
    return {.color = effect.color,
            .blendMode = blendModeOf(effect),
            .size = static_cast<float>(effect.size),
            .spread = effect.spread / 255.0f};
}

VxGGlowEffect glowOf(const VxBitmapEffect& effect)
{
    auto glow = blurOf<VxGGlowEffect>(effect);
    glow.source = effect.source == VxBitmapEffectSource::Edge ? VxGGlowSource::Edge : VxGGlowSource::Center;
    return glow;
}

VxGShadowEffect shadowOf(const VxBitmapEffect& effect, bool knockout)
{
    auto shadow = blurOf<VxGShadowEffect>(effect);
    const Offset offset = offsetOf(effect);
    shadow.xOffset = static_cast<float>(offset.x);
    shadow.yOffset = static_cast<float>(offset.y);
    shadow.knockout = knockout;
    return shadow;
}

} // namespace

// Only the drop shadow and the outer glow can enlarge the result, which starts from the shape
// itself. A shape from 0 to 100 across, with a shadow at angle 0, distance 5 and size 5, gives 0
// to 110.
VxRectangle VxBitmapEffectsComputeBounds(const VxBitmapEffects* effects, const VxRectangle& rect)
{
    if (effects == nullptr)
        return rect;
    const Edges shape(rect);
    Edges bounds = shape;
    if (const auto& shadow = (*effects)[DropShadow]) {
        const Offset offset = offsetOf(*shadow);
        bounds.include(shape.moved(offset.x, offset.y).grown(shadow->size));
    }
    if (const auto& glow = (*effects)[OuterGlow])
        bounds.include(shape.grown(glow->size));
    return bounds.toRectangle();
}

// Works backwards from the clip to the pixels that cast what shows there, hence the negated
// offset. With an object from 0 to 100 across, a clip from 105 to 110 and a shadow at angle 0,
// distance 20 and size 5, the clip moves to 85 to 90 and grows to 80 to 95.
VxRectangle VxBitmapEffectsComputeInputRect(const VxBitmapEffects& effects, const VxRectangle& object,
                                            const VxRectangle& clip)
{
    const Edges shape(object), wanted(clip);
    Edges input = wanted.within(shape);
    // The color overlay is left out because it has neither offset nor blur, and so needs no pixels
    // from outside the clip.
    for (const VxBitmapEffectType type : {DropShadow, InnerShadow, OuterGlow, InnerGlow}) {
        const auto& effect = effects[type];
        // An empty clip has to be skipped, since growing it would make it a real area.
        if (!effect || wanted.isEmpty())
            continue;
        // Glows carry an angle and a distance too, at their defaults if nothing else, and these
        // must not shift them.
        const Offset offset = type == DropShadow || type == InnerShadow ? offsetOf(*effect) : Offset{};
        // Grown before it is cut, since a clip that meets only the halo still needs the edge that casts it.
        input.include(wanted.moved(-offset.x, -offset.y).grown(effect->size).within(shape));
    }
    return input.toRectangle();
}

VxGBitmapEffects VxBitmapEffectsToGraphics(const VxBitmapEffects& effects)
{
    VxGBitmapEffects converted;
    if (const auto& overlay = effects[ColorOverlay])
        converted.colorOverlay = VxGLayerEffect{overlay->color, blendModeOf(*overlay)};
    if (const auto& glow = effects[InnerGlow])
        converted.innerGlow = glowOf(*glow);
    // The knockout is forced off, as the field is true by default and scripts can set it only on a
    // drop shadow.
    if (const auto& shadow = effects[InnerShadow])
        converted.innerShadow = shadowOf(*shadow, false);
    if (const auto& glow = effects[OuterGlow])
        converted.outerGlow = glowOf(*glow);
    if (const auto& shadow = effects[DropShadow])
        converted.dropShadow = shadowOf(*shadow, shadow->knockout);
    return converted;
}
