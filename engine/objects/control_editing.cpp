// What creating, pasting and undoing do to a control.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

void VxControl::finishCreation()
{
    setState(VxObjectState::Creating, false);
    resizeParentGroup();
    if (isOpen())
        getCard()->followMouseOver(*this);
}

// The mode is checked before the object is taken back, so a refused paste leaves its ownership
// untouched.
void VxControl::paste()
{
    if (Vxdefaultstack->getMode() != VxStackMode::TopLevel)
        return;
    std::unique_ptr<VxControl> self = VxObjectTakeBack(*this);
    if (!self)
        return;

    VxCard& card = Vxdefaultstack->ensureCurrentCard();
    setOwner(&card);
    forgetIds();
    // Judged by the control's centre: one that mostly hangs off the card is moved to the middle at
    // its old size.
    if (!VxUtilRectContainsPoint(card.getRect(), m_rect.x + m_rect.width / 2, m_rect.y + m_rect.height / 2))
        setRect(VxUtilRectCenterIn(card.getRect(), m_rect.width, m_rect.height));

    // Ownership goes away here, so this object is touched afterwards only if the returned handle
    // is set.
    const VxHandleOf<VxControl> placed = attachNew(std::move(self), VxPlacement::None, false);
    if (!placed || Vxtool != VxTool::Pointer || !isOpen())
        return;
    const VxObjectPin pin(*this);
    Vxselected.clear(false);
    Vxselected.add(*this, true);
    layerRedrawAll();
}

// Each branch leaves in the record what the opposite step needs, so running the same record again
// redoes the change. A move of (5, -3) is stored back as (-5, 3) and applied; the next run turns
// it round again.
void VxControl::undo(VxUndoRecord& record)
{
    const auto takeRect = [this](const VxRectangle& rect) {
        layerSetRect(rect, false);
        resizeParentGroup();
    };
    if (record.kind == VxUndoKind::Move && canResize()) {
        record.offset = VxUtilMakePoint(-record.offset.x, -record.offset.y);
        takeRect(VxUtilRectOffset(m_rect, record.offset.x, record.offset.y));
    } else if (record.kind == VxUndoKind::Resize) {
        // Swaps the rectangles: the control takes the old one and the record keeps the current
        // one.
        takeRect(std::exchange(record.rect, m_rect));
    } else if (record.kind == VxUndoKind::Deleted) {
        // The kind changes first: the handlers that run may clear the undo list.
        record.kind = VxUndoKind::Restored;
        restoreAtLayer(record.layer);
    } else if (record.kind == VxUndoKind::Restored) {
        record.kind = VxUndoKind::Deleted;
        deleteObject();
    }
}

// Does nothing without an owner or when the object cannot be taken back.
void VxControl::restoreAtLayer(uint32_t layer)
{
    std::unique_ptr<VxControl> self = getOwner() ? VxObjectTakeBack(*this) : nullptr;
    if (!self)
        return;
    const VxObjectPin pin(*this);
    VxStack& stack = *getStack();
    VxCard& card = stack.ensureCurrentCard();
    card.newControl(stack.appendControl(std::move(self)));
    {
        // The inner block limits the setting to the relayering alone.
        const VxScopedValue intoGroups(Vxrelayergroupedcontrols, true);
        card.setLayer(*this, static_cast<int32_t>(layer));
    }
    // Selecting runs with messages locked; the change of selection is announced by the delayed
    // message instead.
    const VxScopedValue lock(Vxlockmessages, true);
    Vxselected.add(*this, false);
    Vxscreen->delayMessage(*this, VxNames::SelectedObjectChanged);
}
