// What a change of a card's layers, size or selection makes stale.

#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/device_rects.h"

void VxCard::layerAdded(VxControl& control)
{
    VxStack& stack = *getStack();
    const VxRectangle bounds = control.getDrawBounds();
    stack.dirtyRect(bounds);
    VxTileCache* cache = stack.getTileCache();
    if (cache == nullptr)
        return;

    // The control gets its layer at the next frame. Tiles are matched by their outermost layers only, so those that it
    // may now lie within have to go.
    control.layerResetAttributes();
    control.layerComputeAttributes(true);
    if (!control.layer().isSprite())
        VxTileCacheInsertScenery(*cache, VxStackRectToDevice(stack, bounds));
}

void VxCard::layerRemoved(VxControl& control, size_t index)
{
    VxStack& stack = *getStack();
    const VxRectangle bounds = control.getDrawBounds();
    stack.dirtyRect(bounds);
    VxTileCache* cache = stack.getTileCache();
    const VxControlLayer layer = control.layer();
    if (cache == nullptr || layer.id == 0)
        return;

    control.layerResetAttributes();
    if (layer.isSprite()) {
        VxTileCacheRemoveSprite(*cache, layer.id);
        return;
    }
    VxTileCacheRemoveScenery(*cache, layer.id, VxStackRectToDevice(stack, bounds));

    // Controls without a layer that lay directly above this one join the scenery below it.
    VxControl* below = index == 0 ? nullptr : m_references[index - 1].getObject(*this);
    if (below == nullptr || below->layer().id == 0 || below->layer().isSprite())
        return;
    for (; index < m_references.size(); ++index) {
        VxControl* above = m_references[index].getObject(*this);
        if (above == nullptr || above->layer().id != 0 || above->layer().isSprite())
            break;
        above->layer().id = below->layer().id;
    }
}

void VxCard::layerSetSize(uint16_t width, uint16_t height)
{
    const VxRectangle old = m_rect;
    setSize(width, height);
    VxStack& stack = *getStack();
    if (getFlag(VxObjectFlags::ShowBorder)) {
        stack.dirtyRect(m_rect);
        return;
    }
    if (width > old.width)
        stack.dirtyRect(VxUtilMakeRect(old.width, 0, width - old.width, height));
    if (height > old.height)
        stack.dirtyRect(VxUtilMakeRect(0, old.height, width, height - old.height));
}

void VxCard::layerSelectionRectChanged(const VxRectangle& before, const VxRectangle& after)
{
    VxStack& stack = *getStack();
    if (VxTileCache* cache = stack.getTileCache())
        VxTileCacheReshapeScenery(*cache, m_selectionLayerId, VxStackRectToDevice(stack, before),
                                  VxStackRectToDevice(stack, after));
    stack.dirtyRect(before);
    stack.dirtyRect(after);
}
