// Beginning and ending transparency layers.

#include "graphics/context/context_record.h"
#include "graphics/effects/compositor.h"
#include "graphics/shading/image_shader.h"

namespace {

bool createLayerBitmap(const VxGBox& area, VxGBitmap& bitmap)
{
    return VxGBitmapCreate(VxGRasterFormat::Premultiplied, area.width(), area.height(), bitmap);
}

// The area is in the pixels of the current layer, and the clip in those of the new one.
void pushLayer(VxGContext& context, const VxGBox& area, VxGClip clip, const std::optional<VxGBitmapEffects>& effects)
{
    if (area.isEmpty()) {
        // With no pixels to draw on, the layer is only counted, so that its `VxGContextEnd` still
        // has something to take back.
        ++context.layer().nesting;
        return;
    }
    VxGBitmap bitmap;
    context.isValid = createLayerBitmap(area, bitmap);
    if (!context.isValid)
        return;

    const VxGView view{VxGAffineTransformPostTranslate(context.view().transform, static_cast<float>(-area.left),
                                                       static_cast<float>(-area.top)),
                       std::move(clip)};
    // The view is stored twice, as the current one and as the one that a surplus restore falls
    // back to. `firstState` is the index that the state pushed next will get, so it has to be read
    // before that push.
    context.layers.push_back({.bitmap = std::move(bitmap),
                              .view = view,
                              .savedViews = {view},
                              .firstState = context.states.size(),
                              .area = area,
                              .effects = effects});

    // The opacity and blend mode stay behind, for when the layer ends.
    context.states.push_back(context.state());
    // Otherwise they would count twice, once for each shape and again for the layer: an opacity of
    // 0.5 would show as 0.25.
    context.state().opacity = 1;
    context.state().blendMode = VxGBlendMode::SourceOver;
}

void composite(VxGContext& context, const VxGBitmap& bitmap, const VxGBox& area)
{
    VxGBlitBitmap(context.layer().bitmap, context.view().clip, bitmap, area.left, area.top, context.state().alpha(),
                  context.state().blendMode);
}

void compositeWithEffects(VxGContext& context, const VxGContextLayer& layer, const VxGBitmapEffects& effects)
{
    const auto& [transform, clip] = context.view();
    if (context.state().isPlain())
        return VxGCompositeEffects(context.layer().bitmap, clip, layer.bitmap, layer.area, effects, transform);

    // The opacity and blend mode apply to the shape and its effects as one.
    const VxGBox bounds = clip.bounds();
    VxGBitmap group;
    context.isValid = createLayerBitmap(bounds, group);
    if (!context.isValid)
        return;
    // `group` begins at the corner of the clip's bounds, so the area moves by as much. The clip
    // itself is applied afterwards, by `composite`.
    VxGCompositeEffects(group, VxGClip(group.bounds()), layer.bitmap, layer.area.moved(-bounds.left, -bounds.top),
                        effects, transform);
    composite(context, group, bounds);
}

} // namespace

void VxGContextBegin(VxGContextRef context, bool force)
{
    if (!VxGContextIsValid(context))
        return;
    if (!force && context->state().isPlain()) {
        ++context->layer().nesting;
        return;
    }
    VxGClip clip = context->view().clip;
    // Taken before `adaptToLayer`, because `pushLayer` wants the area in the current layer's
    // pixels but the clip in the new one's.
    const VxGBox area = clip.bounds();
    context->isValid = clip.adaptToLayer();
    if (context->isValid)
        pushLayer(*context, area, std::move(clip), std::nullopt);
}

void VxGContextBeginWithEffects(VxGContextRef context, const VxGRectangle& shape, const VxGBitmapEffects& effects)
{
    if (!VxGContextIsValid(context))
        return;
    const auto& [transform, clip] = context->view();
    const VxGBox bounds = VxGBox::of(VxGRectangleGetIntegerBounds(VxGRectangleApplyAffineTransform(shape, transform)));
    // The layer keeps this copy as `VxGEffectsGetLayerArea` leaves it.
    VxGBitmapEffects drawn = effects;
    const VxGBox area = VxGEffectsGetLayerArea(drawn, transform, bounds, clip.bounds(), context->blurBudget);
    pushLayer(*context, area, VxGClip({0, 0, area.width(), area.height()}), drawn);
}

void VxGContextEnd(VxGContextRef context)
{
    if (!VxGContextIsValid(context))
        return;
    // Layers without a bitmap were begun on top of this one, so they have to end before it does.
    if (context->layer().nesting > 0) {
        --context->layer().nesting;
        return;
    }
    // An end without a beginning is ignored, while a restore without a save is a failure.
    if (context->layers.size() == 1)
        return;

    const VxGContextLayer layer = std::move(context->layer());
    context->layers.pop_back();
    // Drops the layer's own state and any saves left open in it, which brings back the opacity and
    // blend mode from the beginning. This has to come before the compositing, which reads them
    // from the current state.
    context->states.resize(layer.firstState);
    if (layer.effects)
        compositeWithEffects(*context, layer, *layer.effects);
    else
        composite(*context, layer.bitmap, layer.area);
}
