/*
 * Carries a control through its life: attached to a stack or group, opened, selected, asked for by
 * lookups, drawn and deleted. New and cloned controls both go through attachNew, which places the
 * control, gives it an id, hands it over to its holder and then sends messages; deletion sends its
 * messages first and takes the control out afterwards. Handlers of those messages may delete the
 * control, so pins and handles guard the steps around them. The lookups and drawing here serve a
 * single control, and what concerns cards goes through its outermost group.
 */
#include "engine/objects/control.h"

#include "engine/core/global_names.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_spatial_index.h"
#include "engine/objects/control_names.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

#include <algorithm>
#include <string>

namespace {

// The position -1, -1 marks a control that nobody has placed yet, which attachNew tests for. The
// size is 128 by 32.
constexpr VxRectangle kUnplacedRect{-1, -1, 16 * kVxNewObjectUnit, 4 * kVxNewObjectUnit};

VxNameRef deletionMessageOf(VxObjectType type)
{
    switch (type) {
    case VxObjectType::Group: return VxNames::DeleteGroup;
    case VxObjectType::Button: return VxNames::DeleteButton;
    case VxObjectType::Scrollbar: return VxNames::DeleteScrollbar;
    case VxObjectType::Player: return VxNames::DeletePlayer;
    case VxObjectType::Image: return VxNames::DeleteImage;
    case VxObjectType::Graphic: return VxNames::DeleteGraphic;
    case VxObjectType::Eps: return VxNames::DeleteEPS;
    case VxObjectType::Widget: return VxNames::DeleteWidget;
    case VxObjectType::Field: return VxNames::DeleteField;
    default: return nullptr;
    }
}

} // namespace

VxControl::VxControl(VxObjectType type) : VxObject(type)
{
    m_rect = kUnplacedRect;
    VxControlNames::enter(*this);
}

// The copy shares the effects but takes just the requested mode of the layer. Its layer id starts
// at 0 and its attributes are due for computing, so it never claims its original's place in the
// tile cache.
VxControl::VxControl(const VxControl& source)
    : VxObject(source), m_margins(source.m_margins), m_effects(source.m_effects), m_layer{.mode = source.m_layer.mode}
{
    setState(VxObjectState::KeyboardFocus, false);
    VxControlNames::enter(*this);
}

// A move of the control holds it by a handle, and ends by itself.
VxControl::~VxControl()
{
    VxControlNames::leave(*this);
    VxControlCounts::noteChange();
}

std::unique_ptr<VxControl> VxControl::cloneWithIds() const
{
    std::unique_ptr<VxControl> copy = clone();
    copy->setId(getId());
    return copy;
}

// The owner must be set beforehand, since it decides where the control goes. The reference stays
// good after the pointer is moved, because the object itself does not move.
VxHandleOf<VxControl> VxControl::attachNew(std::unique_ptr<VxControl> loose, VxPlacement placement, bool invisible)
{
    VxControl& control = *loose;
    VxStack& stack = *control.getStack();
    VxObject* owner = control.getOwner();
    VxCard& card = owner && owner->isCard() ? static_cast<VxCard&>(*owner) : stack.ensureCurrentCard();

    // Centering leaves a control alone once its x or y differs from the unplaced position.
    if (placement == VxPlacement::Offset)
        control.setRect(VxUtilRectOffset(control.m_rect, Vxpasteoffset, Vxpasteoffset));
    else if (placement == VxPlacement::Center && control.m_rect.x == kUnplacedRect.x &&
             control.m_rect.y == kUnplacedRect.y)
        control.positionRelativeToRect(card.getRect(), VxPlacement::Center, VxPlacement::Middle);
    control.assignMissingIds();
    if (invisible)
        control.setFlag(VxObjectFlags::Visible, false);

    // A group takes ownership itself. Otherwise the stack owns the control and the card is told of
    // it.
    if (VxGroup* group = VxAsGroup(owner))
        group->appendControl(std::move(loose));
    else
        card.newControl(stack.appendControl(std::move(loose)));

    // Taken before the messages, so that it can come back empty if a handler deletes the control.
    VxHandleOf<VxControl> handle = &control;
    control.sendCreationMessages();
    return handle;
}

bool VxControl::isOpenInOpenStack() const
{
    const VxStack* stack = getStack();
    return isOpen() && stack && !stack->isOpenAsObjectOnly();
}

VxHandleOf<VxControl> VxControl::cloneAndAttach(VxPlacement placement, bool invisible)
{
    const VxObjectPin pin(*this);
    VxHandleOf<VxControl> copy = attachNew(clone(), placement, invisible);
    if (isGroup())
        getCard()->sendMessage(VxNames::NewBackground);
    return copy;
}

// An id that is already there is kept, so a copy with the ids of its original stays as it is.
void VxControl::assignMissingIds()
{
    if (m_id == 0)
        m_id = getStack()->newObjectId();
}

void VxControl::sendCreationMessages()
{
    const VxObjectPin pin(*this);
    VxOwnedName message;
    if (VxNameCreateWithCString((std::string("new") + getTypeString()).c_str(), message.out()))
        sendMessage(message);
    if (isGroup())
        sendMessage(VxNames::NewBackground);
}

// The reset applies to the first of nested opens. State bits outside the mask are dropped then, so
// a new state that must survive opening has to be added to it.
void VxControl::open()
{
    if (!isOpen()) {
        if (!getState(VxControlState::KeepsLayer))
            layerResetAttributes();
        m_state &= VxObjectState::NoMessages | VxObjectState::Selected | VxControlState::KeptOnOpen |
                   VxControlState::KeepsLayer;
    }
    VxObject::open();
}

void VxControl::close()
{
    // An open count of 1 means that this is the last close. The mouse must not stay with a control
    // that is no longer open.
    if (m_openCount == 1 && Vxmousecontrol == this)
        Vxmousecontrol.reset();
    VxObject::close();
}

bool VxControl::deleteObject()
{
    if (getOwner() == nullptr || isRunningHandler() || getStack()->getCantModify())
        return VxObjectRefuseDeletion();

    const VxObjectPin pin(*this);
    sendDeletionMessages();
    std::unique_ptr<VxControl> self = takeFromOwner();
    if (!self)
        return false;
    // The control is set aside rather than destroyed, because the base class still works on it in
    // the next line.
    VxObjectSetAside(std::move(self));
    return VxObject::deleteObject();
}

void VxControl::sendDeletionMessages()
{
    if (const VxNameRef message = deletionMessageOf(getType()))
        sendMessage(message);
    if (isGroup())
        sendMessage(VxNames::DeleteBackground);
}

std::unique_ptr<VxControl> VxControl::takeFromOwner()
{
    if (VxGroup* group = VxAsGroup(getOwner()))
        return group->removeControl(*this, true);

    // Closed cards drop their references when they are next used; the open card has to close the control now.
    VxStack& stack = *getStack();
    // A closed control is taken from the card that owns it; an open one, or one owned by the
    // stack, from the current card.
    VxCard* card = getOwner()->isCard() && !isOpen() ? static_cast<VxCard*>(getOwner()) : stack.getCurrentCard();
    // Null here makes deleteObject return false, after the deletion messages have gone out.
    if (card && card->getState(VxCardState::OwnsControls))
        return nullptr;
    if (card && card->removeReference(*this, true))
        return card->takeFromStack(*this);
    return stack.removeControl(*this);
}

void VxControl::select()
{
    VxObject::select();
    focusOut();
    m_layer.needsRecomputing = true;
    layerRedrawAll();
}

void VxControl::deselect()
{
    if (!getState(VxObjectState::Selected))
        return;
    // The redraw comes before the state is cleared: the draw bounds include the handles just while
    // Selected is set, and the handles have to be erased.
    m_layer.needsRecomputing = true;
    layerRedrawAll();
    setState(VxObjectState::Selected | VxObjectState::Creating | VxObjectState::EditGesture, false);
}

VxControl& VxControl::getOutermostControl()
{
    VxControl* outermost = this;
    while (VxGroup* group = VxAsGroup(outermost->getOwner()))
        outermost = group;
    return *outermost;
}

// Cards are told of the outermost control, not of a child in a group. Without any spatial index
// there is nobody to tell.
void VxControl::noteDrawBoundsChanged()
{
    if (!VxCardSpatialIndex::anyExists())
        return;
    VxControl& outermost = getOutermostControl();
    VxObject* owner = outermost.getOwner();
    VxCard* card = owner && owner->isCard() ? static_cast<VxCard*>(owner) : nullptr;
    if (card)
        card->noteControlBounds(outermost);
    // A group that several cards show is drawn on the current one. The stack is the card's, where it has one.
    VxObject* cardOwner = card ? card->getOwner() : nullptr;
    VxStack* stack = cardOwner && cardOwner->isStack() ? static_cast<VxStack*>(cardOwner) : getStack();
    // The comparison keeps the same card from being told twice.
    if (VxCard* current = stack ? stack->getCurrentCard() : nullptr; current && current != card)
        current->noteControlBounds(outermost);
}

VxControl* VxControl::findOutermostHolder()
{
    VxControl* outermost = this;
    while (VxGroup* group = VxAsGroup(outermost->getOwner())) {
        if (!group->getControls().contains(outermost))
            return nullptr;
        outermost = group;
    }
    return outermost;
}

// The outermost group alone decides; whether a group further in is a background makes no
// difference.
bool VxControl::isCardControlByAddressing() const
{
    const VxGroup* outermost = nullptr;
    for (VxGroup* group = VxAsGroup(getOwner()); group; group = VxAsGroup(group->getOwner()))
        outermost = group;
    return outermost == nullptr || !outermost->isBackground();
}

void VxControl::setMargins(const VxMargins& margins)
{
    m_margins = margins;
    layerRedrawAll();
}

bool VxControl::scrollAlong(VxScrollAxis axis, int32_t offset, bool redraw)
{
    return axis == VxScrollAxis::Horizontal ? scrollHorizontally(offset, redraw) : scrollVertically(offset, redraw);
}

bool VxControl::scrollFromScript(VxScrollAxis axis, int32_t from, int32_t to)
{
    if (!isOpen())
        return true;
    const VxObjectPin pin(*this);
    // The difference is taken in 64 bits and then clamped. From -2000000000 to 2000000000 is
    // 4000000000, which becomes 2147483647 instead of overflowing.
    const int64_t distance = std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX);
    const bool scrolled = scrollAlong(axis, static_cast<int32_t>(distance), true);
    updateScrollbars(true);
    return scrolled;
}

// Lookups

VxControl* VxControl::findByNumber(VxObjectType type, uint32_t& countdown)
{
    // Other types leave the countdown alone. Starting from 2, the first two matches bring it to 0
    // and the third is found, which wraps the unsigned value, so it means nothing after a find.
    return matchesType(type) && countdown-- == 0 ? this : nullptr;
}

VxControl* VxControl::findByName(VxObjectType type, VxNameRef name)
{
    return matchesType(type) && VxLookupNameMatches(name, *this) ? this : nullptr;
}

VxControl* VxControl::findById(VxObjectType type, uint32_t id, bool alternate)
{
    // An id of 0 is not compared with alternate ids, or it would match controls whose alternate id
    // is 0.
    const bool hasId = getId() == id || (alternate && id != 0 && getAltId() == id);
    return hasId && matchesType(type) ? this : nullptr;
}

// The control to stop at is counted before the stop is reported, so the total includes it.
bool VxControl::count(VxObjectType type, const VxObject* stop, uint32_t& total)
{
    if (matchesType(type))
        ++total;
    return stop == this;
}

bool VxControl::intersectsRect(const VxRectangle& rect)
{
    return (isVisible(false) || showsInvisibleObjects()) && !VxUtilRectIntersect(rect, m_rect).isEmpty();
}

VxControl* VxControl::hitTest(int16_t x, int16_t y)
{
    // Under the browse tool a disabled control lets the point through, while other tools can still
    // hit it.
    if (isDisabled() && getStack()->getEffectiveTool(*this) == VxTool::Browse)
        return nullptr;
    return intersectsRect({x, y, 1, 1}) ? this : nullptr;
}

// Drawing

VxRectangle VxControl::getDrawBounds() const
{
    const int32_t handles = getState(VxObjectState::Selected) ? Vxhandlesize : 0;
    // The negative inset enlarges the rectangle. A focus border of 2 and handles of 8 add 10 on
    // each side, before the effects extend it.
    return VxBitmapEffectsComputeBounds(m_effects.get(), VxUtilRectInset(m_rect, -(getFocusBorderWidth() + handles)));
}

void VxControl::drawInRect(VxDrawingContext& context, const VxRectangle& dirty)
{
    if (!isOpen() || !(isVisible(false) || showsInvisibleObjects()))
        return;
    const VxRectangle clip = VxUtilRectIntersect(getDrawBounds(), dirty);
    if (clip.isEmpty())
        return;
    const VxSavedDrawingState saved(context);
    context.setOpacity(kVxOpaque);
    context.setInk(VxInkMode::SrcCopy);
    context.clipToRect(clip);
    draw(context, clip, false, false);
}
