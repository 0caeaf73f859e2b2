// What a change of a control makes stale. "Update" tells whether the window is marked as well as the tile cache: a
// sprite keeps its tiles up to date even while it is hidden. Every change that is redrawn here may have moved the
// control's draw bounds, hidden or not, so each also tells the card, whose index of where controls lie reads them
// again.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/card/card_spatial_index.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/device_rects.h"
#include "foundation/numeric.h"

namespace {

uint32_t stacksWithSurface = 0; // Stacks that have a window or tiles, as VxStack::surfaceChanged tells.

bool isShown(const VxControl& control)
{
    return control.isVisible() || control.showsInvisibleObjects();
}

bool hasSameSize(const VxRectangle& first, const VxRectangle& second)
{
    return first.width == second.width && first.height == second.height;
}

} // namespace

bool VxControl::layerIsDrawn() const
{
    return isOpen() && (m_layer.isSprite() || isShown(*this));
}

// A stack that a script has made and not shown yet has neither a window nor tiles, and what it shows is drawn whole
// when it gets them; until then working out what a change makes stale is wasted.
void VxControl::layerSurfaceCountChanged(bool gained)
{
    stacksWithSurface += gained ? 1 : -1;
}

bool VxControl::layerHasSurface() const
{
    if (stacksWithSurface == 0)
        return false;
    const VxStack& stack = *getStack();
    return stack.hasWindow() || stack.getTileCache() != nullptr;
}

bool VxControl::layerNeedsRedrawing() const
{
    // The surface first: it rules out most of what a stack that a script is building does.
    return isOpen() && layerHasSurface() && (m_layer.isSprite() || isShown(*this));
}

void VxControl::layerDirtyRect(const VxRectangle& rect)
{
    noteDrawBoundsChanged();
    getStack()->dirtyRect(rect);
}

void VxControl::layerRedrawAll()
{
    // Without a window or tiles, what is drawn later is drawn whole, and only an index of bounds may need telling.
    if (!isOpen())
        return;
    if (!layerHasSurface()) {
        if (VxCardSpatialIndex::anyExists() && layerIsDrawn())
            noteDrawBoundsChanged();
        return;
    }
    if (layerIsDrawn())
        layerRedrawArea(layerGetArea(), isShown(*this));
}

void VxControl::layerRedrawRect(const VxRectangle& rect)
{
    if (!layerIsDrawn())
        return;
    if (layerHasSurface())
        layerRedrawArea(m_layer.isScrolling() ? rect : VxBitmapEffectsComputeBounds(m_effects.get(), rect),
                        isShown(*this));
    else
        noteDrawBoundsChanged();
}

void VxControl::layerRedrawOutset(int32_t outset)
{
    layerChangeEffectiveRect(VxBitmapEffectsComputeBounds(m_effects.get(), VxUtilRectInset(m_rect, -outset)));
}

void VxControl::layerChangeEffectiveRect(const VxRectangle& oldDrawBounds)
{
    noteDrawBoundsChanged();
    if (layerNeedsRedrawing())
        layerBoundsChanged(oldDrawBounds, true, isShown(*this));
}

void VxControl::layerSetRect(const VxRectangle& rect, bool redrawAll)
{
    noteDrawBoundsChanged();
    if (!layerNeedsRedrawing()) {
        setRectAndUpdateLayer(rect);
        return;
    }
    const VxRectangle before = getDrawBounds();
    redrawAll = redrawAll || (!m_layer.isScrolling() && !hasSameSize(rect, m_rect));
    setRectAndUpdateLayer(rect);
    layerBoundsChanged(before, redrawAll, isShown(*this));
}

void VxControl::layerChangeRect(const VxRectangle& oldRect, bool redrawAll)
{
    noteDrawBoundsChanged();
    if (!layerNeedsRedrawing())
        return;
    const VxRectangle current = std::exchange(m_rect, oldRect);
    const VxRectangle before = getDrawBounds();
    m_rect = current;
    layerBoundsChanged(before, redrawAll || (!m_layer.isScrolling() && !hasSameSize(oldRect, m_rect)), isShown(*this));
}

void VxControl::layerVisibilityChanged(const VxRectangle& oldDrawBounds)
{
    noteDrawBoundsChanged();
    // Only a group hides what it holds.
    const VxGroup* group = VxAsGroup(getOwner());
    if (isOpen() && (group == nullptr || isShown(*group)))
        layerBoundsChanged(isVisible(false) ? VxRectangle{} : oldDrawBounds, false, true);
}

void VxControl::layerContentScrolled(int32_t dx, int32_t dy)
{
    VxTileCache* cache = isOpen() && m_layer.isScrolling() && m_layer.id != 0 ? getStack()->getTileCache() : nullptr;
    if (cache == nullptr)
        return;
    const VxGSize shift =
        VxGSizeApplyAffineTransform({static_cast<float>(dx), static_cast<float>(dy)}, getStack()->getDeviceTransform());
    VxTileCacheScrollSprite(*cache, m_layer.id, VxSaturate<int32_t>(shift.width), VxSaturate<int32_t>(shift.height));
}

void VxControl::layerRedrawAfterScroll()
{
    if (!m_layer.isScrolling())
        layerRedrawAll();
    else if (isOpen() && isShown(*this))
        layerDirtyRect(getDrawBounds());
}

void VxControl::layerRedrawArea(const VxRectangle& rect, bool update)
{
    if (m_layer.isScrolling())
        layerRedrawContentRect(rect, update);
    else
        layerRedrawClippedRect(rect, update);
}

void VxControl::layerRedrawContentRect(const VxRectangle& rect, bool update)
{
    noteDrawBoundsChanged();
    if (rect.isEmpty())
        return;
    VxStack& stack = *getStack();
    if (VxTileCache* cache = stack.getTileCache(); cache && m_layer.id != 0) {
        const VxGIntegerRectangle area = VxStackRectToDevice(stack, layerGetArea());
        VxGIntegerRectangle stale = VxStackRectToDevice(stack, rect);
        stale.x = VxSaturate<int32_t>(static_cast<double>(stale.x) - area.x);
        stale.y = VxSaturate<int32_t>(static_cast<double>(stale.y) - area.y);
        VxTileCacheUpdateSprite(*cache, m_layer.id, stale);
    }
    if (update)
        stack.dirtyRect(VxUtilRectIntersect(rect, getDrawBounds()));
}

void VxControl::layerRedrawClippedRect(VxRectangle rect, bool update)
{
    noteDrawBoundsChanged();
    VxStack& stack = *getStack();
    if (!stack.hasWindow() && stack.getTileCache() == nullptr)
        return;

    VxControl* outermost = this;
    while (VxGroup* group = VxAsGroup(outermost->getOwner())) {
        if (group->m_layer.isScrolling()) {
            group->layerRedrawContentRect(rect, update);
            return;
        }
        // The group's own effects are cast by what is in it.
        rect = VxBitmapEffectsComputeBounds(group->m_effects.get(), rect);
        // A group's draw bounds take a walk over its children, and are never smaller than its rectangle.
        if (!VxUtilRectContainsRect(rect, group->m_rect))
            rect = VxUtilRectIntersect(rect, group->getDrawBounds());
        outermost = group;
    }

    if (VxTileCache* cache = stack.getTileCache()) {
        // Whoever took the layer away has asked for the frame that gives it back.
        const VxControlLayer& layer = outermost->m_layer;
        if (layer.id == 0)
            return;
        if (layer.isSprite()) {
            const VxRectangle area = outermost->getDrawBounds();
            VxTileCacheUpdateSprite(*cache, layer.id,
                                    VxStackSpriteRectToDevice(stack, VxUtilRectOffset(rect, -area.x, -area.y)));
        } else {
            VxTileCacheUpdateScenery(*cache, layer.id, VxStackRectToDevice(stack, rect));
        }
    }
    if (update)
        stack.dirtyRect(rect);
}

void VxControl::layerBoundsChanged(const VxRectangle& before, bool redrawAll, bool update)
{
    noteDrawBoundsChanged();
    const VxRectangle after = isVisible(false) || showsInvisibleObjects() ? getDrawBounds() : VxRectangle{};
    if (after == before) {
        if (redrawAll)
            layerRedrawArea(m_layer.isScrolling() ? layerGetArea() : after, update);
        return;
    }

    VxStack& stack = *getStack();
    VxTileCache* cache = stack.getTileCache();
    if (cache == nullptr || VxAsGroup(getOwner())) {
        layerRedrawClippedRect(before, update);
        layerRedrawClippedRect(after, update);
        return;
    }

    if (update) {
        stack.dirtyRect(before);
        stack.dirtyRect(after);
    }
    if (m_layer.id == 0)
        return;
    if (!m_layer.isSprite()) {
        VxTileCacheReshapeScenery(*cache, m_layer.id, VxStackRectToDevice(stack, before),
                                  VxStackRectToDevice(stack, after));
    } else if (redrawAll) {
        const VxRectangle held = m_layer.isScrolling() ? layerGetArea() : before;
        VxTileCacheUpdateSprite(*cache, m_layer.id, VxStackSpriteRectToDevice(stack, {0, 0, held.width, held.height}));
    }
}
