/*
 * Turns the alpha of a finished layer into shadows, glows and a colour overlay, in two steps.
 * VxGEffectsGetLayerArea comes first: it works out how much of the shape the layer must hold,
 * removes effects that cost too much to blur and charges the others to the budget.
 * VxGCompositeEffects then takes what is left, and its EffectPainter copies the layer's alpha into
 * one mask from which the shadows and glows are blurred, shifted and coloured. The overlay comes
 * last because it changes that shared mask.
 */
#include "graphics/effects/compositor.h"

#include "graphics/effects/blur.h"
#include "graphics/pixel_math.h"
#include "graphics/shading/image_shader.h"

namespace {

// How the blurred shape is combined with the shape itself.
enum class VxGEffectMode { Outer, InnerFromCenter, InnerFromEdge, OuterKnockedOut };

VxGSize toDevice(float x, float y, const VxGAffineTransform& transform)
{
    const auto [width, height] = VxGSizeApplyAffineTransform({x, y}, transform);
    // Each axis that overflows or becomes NaN turns into 0, since VxGBlurMask needs finite sizes.
    return {std::isfinite(width) ? width : 0, std::isfinite(height) ? height : 0};
}

VxGSize deviceSize(float size, const VxGAffineTransform& transform)
{
    const auto [width, height] = toDevice(size, size, transform);
    // A flipped axis gives a negative length, which the blur does not accept. With scales of 2 and
    // -3, a size of 4 becomes 8 by 12.
    return {std::fabs(width), std::fabs(height)};
}

// A glow is a shadow without an offset.
VxGShadowEffect asShadow(const VxGGlowEffect& glow)
{
    return {glow.color, glow.blendMode, glow.size, glow.spread};
}

const VxGShadowEffect& asShadow(const VxGShadowEffect& shadow)
{
    return shadow;
}

// The pixels from which a shadow reaches the box.
VxGBox casting(const VxGShadowEffect& shadow, const VxGBox& box, const VxGAffineTransform& transform)
{
    // Widening an empty box would give it pixels.
    if (box.isEmpty())
        return {};
    const VxGSize size = deviceSize(shadow.size, transform);
    const auto [dx, dy] = toDevice(shadow.xOffset, shadow.yOffset, transform);
    const double reachX = std::ceil(size.width), reachY = std::ceil(size.height);
    // Moves against the offset, from the shadow back to what casts it. For a box from 0 to 100 in
    // x, a reach of 10 and an offset of 5, that is -15 to 105.
    return VxGBox::around(box.left - reachX - dx, box.top - reachY - dy, box.right + reachX - dx,
                          box.bottom + reachY - dy);
}

// Holds references to the target, clip and transform, which must outlive it. takeShape has to come
// before any drawing.
class EffectPainter {
public:
    EffectPainter(const VxGBitmap& target, const VxGClip& clip, const VxGAffineTransform& transform)
        : m_target(target), m_clip(clip), m_transform(transform)
    {}

    // Without memory the shape stays empty, and no effect is drawn.
    void takeShape(const VxGBitmap& layer, const VxGBox& area)
    {
        if (!m_shape.reset(area))
            return;
        // The layer's rows count from 0, while the mask uses the coordinates of the area.
        for (int32_t y = 0; y < area.height(); ++y)
            std::transform(layer.row(y), layer.row(y) + area.width(), m_shape.at(area.left, area.top + y),
                           VxGPixelAlpha);
    }

    void drawShadow(const VxGShadowEffect& shadow, VxGEffectMode mode)
    {
        const auto [dx, dy] = toDevice(shadow.xOffset, shadow.yOffset, m_transform);
        if (!VxGBlurMask(m_shape, deviceSize(shadow.size, m_transform), shadow.spread, m_blurred))
            return;
        // Huge offsets saturate and do not overflow, and a mask that cannot be moved is emptied.
        if (!m_blurred.move(VxSaturate<int32_t>(dx), VxSaturate<int32_t>(dy)))
            m_blurred = {};

        // Where the shape is 255 the factor is 1 and the shift leaves 0; where it is 0 the factor
        // is 256 and the shadow stays exact.
        if (mode == VxGEffectMode::OuterKnockedOut)
            m_blurred.combine(m_shape, [](uint32_t blurred, uint32_t shape) { return (256 - shape) * blurred >> 8; });
        if (mode == VxGEffectMode::Outer || mode == VxGEffectMode::OuterKnockedOut)
            return paint(m_blurred, shadow.color, shadow.blendMode);

        // A mask of its own, because later effects still need the shape unchanged.
        VxGMask inner;
        if (!inner.reset(m_shape.bounds()))
            return;
        inner.combine(m_shape, [](uint8_t, uint8_t shape) { return shape; });
        // From the centre, the glow follows the blurred shape; otherwise it follows the inverse.
        // Where the shape is 255, a blurred value of 255 gives 0 from the edge, and 55 gives 201 *
        // 255 >> 8 = 200.
        if (mode == VxGEffectMode::InnerFromCenter)
            inner.combine(m_blurred, [](uint32_t shape, uint32_t blurred) { return (shape + 1) * blurred >> 8; });
        else
            inner.combine(m_blurred, [](uint32_t shape, uint32_t blurred) { return (256 - blurred) * shape >> 8; });
        paint(inner, shadow.color, shadow.blendMode);
    }

    // Uses up the shape.
    void drawOverlay(const VxGLayerEffect& overlay) { paint(m_shape, overlay.color, overlay.blendMode); }

private:
    // The colour's alpha goes into the mask, which matters for every blend mode but source over.
    void paint(VxGMask& mask, VxGColor color, VxGBlendMode blendMode) const
    {
        // Adding 1 lets an alpha of 255 keep the coverage exactly; an alpha of 127 turns 200 into
        // 100.
        mask.transform([factor = VxGPixelAlpha(color) + 1](uint32_t covered) { return covered * factor >> 8; });
        // The colour is made opaque, or its alpha would count twice.
        VxGBlit(m_target, m_clip, {mask.bounds(), &mask}, {.color = color | kVxGAlphaMask, .blendMode = blendMode});
    }

    const VxGBitmap& m_target;
    const VxGClip& m_clip;
    const VxGAffineTransform& m_transform;
    VxGMask m_shape, m_blurred;
};

} // namespace

VxGBox VxGEffectsGetLayerArea(VxGBitmapEffects& effects, const VxGAffineTransform& transform, const VxGBox& shape,
                              const VxGBox& clip, int64_t& blurBudget)
{
    const VxGBox visible = shape.intersection(clip);
    const auto areaFor = [&] {
        VxGBox area = visible;
        const auto include = [&](const auto& effect, const VxGBox& shownIn) {
            const VxGBox needed =
                effect ? casting(asShadow(*effect), shownIn, transform).intersection(shape) : VxGBox{};
            // Keeps one effect with a vast reach from swelling the layer.
            if (needed.area() <= kVxGMaximumBlurredArea)
                area = area.united(needed);
        };
        include(effects.dropShadow, clip);
        include(effects.outerGlow, clip);
        // Inner effects show only on the shape itself, so what they need is measured from its
        // visible part and not from the whole clip.
        include(effects.innerShadow, visible);
        include(effects.innerGlow, visible);
        return area;
    };
    const VxGBox area = areaFor();
    if (area.isEmpty())
        return area;

    // Each blur is paid for here, from what the layer holds, in the order in which they are drawn. One that the blur
    // would refuse, or that the budget can no longer pay for, is left out now, and so is the part of the shape that
    // only it needed.
    bool isAnyLeftOut = false;
    const auto pay = [&](auto& effect) {
        if (!effect)
            return;
        const VxGShadowEffect shadow = asShadow(*effect);
        // An area of 100 by 100 with a device size of 10 costs 120 * 120 = 14400 pixels, whatever
        // the spread.
        const double cost = VxGBlurredArea(area, deviceSize(shadow.size, transform), shadow.spread);
        if (cost > kVxGMaximumBlurredArea || cost > static_cast<double>(blurBudget))
            effect.reset(), isAnyLeftOut = true;
        else
            blurBudget -= static_cast<int64_t>(cost);
    };
    pay(effects.dropShadow);
    pay(effects.outerGlow);
    pay(effects.innerShadow);
    pay(effects.innerGlow);
    // With fewer effects the area can only shrink, so the blurs that remain cost no more than was
    // paid.
    return isAnyLeftOut ? areaFor() : area;
}

void VxGCompositeEffects(const VxGBitmap& target, const VxGClip& clip, const VxGBitmap& layer, const VxGBox& area,
                         const VxGBitmapEffects& effects, const VxGAffineTransform& transform)
{
    using enum VxGEffectMode;
    EffectPainter painter(target, clip, transform);
    painter.takeShape(layer, area);

    if (effects.dropShadow)
        painter.drawShadow(*effects.dropShadow, effects.dropShadow->knockout ? OuterKnockedOut : Outer);
    if (effects.outerGlow)
        painter.drawShadow(asShadow(*effects.outerGlow), Outer);
    // Drawn between the two groups, so that it covers the outer effects and the inner ones lie on
    // top of it.
    VxGBlitBitmap(target, clip, layer, area.left, area.top, 255, VxGBlendMode::SourceOver);
    if (effects.innerShadow)
        painter.drawShadow(*effects.innerShadow, InnerFromEdge);
    if (const auto& glow = effects.innerGlow)
        painter.drawShadow(asShadow(*glow), glow->source == VxGGlowSource::Center ? InnerFromCenter : InnerFromEdge);
    if (effects.colorOverlay)
        painter.drawOverlay(*effects.colorOverlay);
}
