// One frame of a card for the tile cache: its layers from the top down, and how each is drawn when the cache asks.

#include "engine/drawing/graphics_context.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/device_rects.h"
#include "graphics/context.h"

#include <utility>

namespace {

void drawSelectionLayer(VxCard& card, VxDrawingContext& context, const VxRectangle&)
{
    card.drawSelection(context);
}

void drawBackgroundLayer(VxCard& card, VxDrawingContext& context, const VxRectangle& dirty)
{
    // The layer's region is this same rectangle, so nothing is painted past what the stack shows.
    context.clipToRect(card.getStack()->getVisibleRect());
    card.drawBackground(context, dirty);
}

void drawSceneryLayer(VxControl& control, VxDrawingContext& context, const VxRectangle& dirty)
{
    control.drawInRect(context, dirty);
}

// The compositor applies a sprite's ink and opacity.
void drawSpriteLayer(VxControl& control, VxDrawingContext& context, const VxRectangle& localDirty)
{
    const VxRectangle area = control.layerGetArea();
    // The cache asks in the sprite's own coordinates, while draw expects card coordinates. With
    // the area at 100,50, a local rectangle from 0,0 to 10,10 becomes 100,50 to 110,60, and what
    // falls outside the area is cut off.
    const VxRectangle dirty = VxUtilRectIntersect(VxUtilRectOffset(localDirty, area.x, area.y), area);
    if (dirty.isEmpty())
        return;
    // Puts card point 100,50 back at 0,0 of the sprite's pixels. It precedes the clip because
    // dirty is already in card coordinates.
    context.setOrigin(-area.x, -area.y);
    context.clipToRect(dirty);
    control.draw(context, dirty, false, true);
}

// Draw and IsSprite are template arguments so that each instantiation is a plain function the
// cache can hold as a callback. Object must be the very type whose address went into the layer's
// context, since the cast from void* checks nothing.
template<typename Object, void (*Draw)(Object&, VxDrawingContext&, const VxRectangle&), bool IsSprite = false>
bool renderLayer(void* layerObject, VxGContextRef graphics, const VxGIntegerRectangle& pixels)
{
    Object& object = *static_cast<Object*>(layerObject);
    const VxStack& stack = *object.getStack();
    const VxGAffineTransform transform = IsSprite ? VxStackGetSpriteTransform(stack) : stack.getDeviceTransform();

    VxGContextSave(graphics);
    VxGContextConcatCTM(graphics, transform);
    VxGraphicsContext context(graphics);
    context.setInk(VxInkMode::SrcCopy);
    context.setOpacity(kVxOpaque);
    // The inverse transform takes device pixels back to the coordinates the object draws in: under
    // a scale of 2, pixels 20 to 40 become 10 to 20.
    Draw(object, context,
         VxRectangleFromGraphics(VxGRectangleApplyAffineTransform(VxGIntegerRectangleToRectangle(pixels),
                                                                  VxGAffineTransformInvert(transform))));
    VxGContextRestore(graphics);
    return true;
}

// What a control shows. A group clips its children to its own bounds when it draws, so those bound its layer too,
// though its draw bounds, and the pixels of its layer, take in the children beyond them.
VxRectangle shownBounds(const VxControl& control)
{
    return control.isGroup() ? control.VxControl::getDrawBounds() : control.getDrawBounds();
}

VxTileCacheLayer describeLayer(VxControl& control, const VxStack& stack)
{
    VxTileCacheLayer layer{.id = control.layer().id,
                           .opaque = control.layer().isOpaque,
                           .opacity = control.appearance().getAlpha(),
                           .ink = static_cast<VxInkMode>(control.appearance().ink),
                           .context = &control};
    // A control that does not show keeps the default region and clip, but still goes to the cache
    // like the others.
    if (control.isVisible(false) || control.showsInvisibleObjects()) {
        layer.region = VxStackRectToDevice(stack, control.layerGetArea());
        layer.clip = VxStackRectToDevice(stack, VxUtilRectIntersect(shownBounds(control), stack.getVisibleRect()));
    }
    return layer;
}

void renderControl(VxTileCache& cache, VxControl& control, const VxStack& stack)
{
    // Read before the attributes are computed again, which may turn a sprite into scenery or the
    // reverse. The id belongs to a layer of the old kind, so on a change that layer is removed and
    // the id set to 0 before the control is rendered as the new kind.
    const bool wasSprite = control.layer().isSprite();
    control.layerComputeAttributes(true);
    VxTileCacheLayer layer = describeLayer(control, stack);

    if (control.layer().isSprite()) {
        if (!wasSprite && layer.id != 0)
            VxTileCacheRemoveScenery(cache, std::exchange(layer.id, 0), layer.region);
        layer.callback = renderLayer<VxControl, drawSpriteLayer, true>;
        VxTileCacheRenderSprite(cache, layer);
    } else {
        if (wasSprite && layer.id != 0)
            VxTileCacheRemoveSprite(cache, std::exchange(layer.id, 0));
        // Scenery is registered with just the part that shows, while a sprite keeps its whole area
        // and leaves the cut to clip.
        layer.region = VxGIntegerRectangleIntersection(layer.region, layer.clip);
        layer.callback = renderLayer<VxControl, drawSceneryLayer>;
        VxTileCacheRenderScenery(cache, layer);
    }
    control.layer().id = layer.id;
}

} // namespace

void VxCard::renderLayers()
{
    const VxStack& stack = *getStack();
    VxTileCache& cache = *stack.getTileCache();
    const bool isFlushed = VxTileCacheIsFlushed(cache);
    const VxGIntegerRectangle visible = VxStackRectToDevice(stack, stack.getVisibleRect());
    const auto renderOwnLayer = [&](uint32_t id, const VxGIntegerRectangle& region, bool opaque,
                                    VxTileCacheLayer::Callback callback) {
        VxTileCacheLayer layer{
            .id = id, .region = region, .opaque = opaque, .clip = visible, .callback = callback, .context = this};
        VxTileCacheRenderScenery(cache, layer);
        return layer.id;
    };

    // Layers go in from the top down: the selection, the controls from last to first, then the
    // background. Without a selection the id returns to 0.
    const std::optional<VxRectangle> selection = getSelectionBounds();
    m_selectionLayerId = selection ? renderOwnLayer(m_selectionLayerId, VxStackRectToDevice(stack, *selection), false,
                                                    renderLayer<VxCard, drawSelectionLayer>)
                                   : 0;

    const std::vector<VxControl*> controls = getControls();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        // Has to come before renderControl, which reads the control's previous attributes.
        if (isFlushed)
            (*control)->layerResetAttributes();
        renderControl(cache, **control, stack);
    }
    m_backgroundLayerId = renderOwnLayer(m_backgroundLayerId, visible, true, renderLayer<VxCard, drawBackgroundLayer>);
}
