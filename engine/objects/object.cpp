/*
 * Gives the objects of a document their shared behaviour: copying, opening and closing, climbing
 * to their owners, and letting go of what refers to them. The climbs follow m_owner, and getStack
 * falls back on Vxdefaultstack when it meets no stack. Calls of open and close are counted in
 * m_openCount and have to balance; the destructor makes up for missing closes before it cuts the
 * handles, pending messages and undo steps. Some operations are mere fallbacks for classes that
 * don't override them.
 */
#include "engine/objects/object.h"
#include "engine/system/sockets/socket.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/appearance.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/control.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/property_set.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdio>

VxObject::VxObject(VxObjectType type)
    : m_type(type),
      m_name(VxRetained(kVxEmptyName)),
      m_script(VxRetained(kVxEmptyString)),
      m_tooltip(VxRetained(kVxEmptyString)),
      m_deletionPool(VxDeletionPoolGetCurrent())
{}

// Members missing from this list start from their defaults in the class, so the copy has no
// handler list or handler cache and must parse its script for itself.
VxObject::VxObject(const VxObject& source)
    : m_rect(source.m_rect),
      m_flags(source.m_flags),
      m_state(source.m_state & ~VxObjectState::Selected),
      m_type(source.m_type),
      m_extraFlags(source.m_extraFlags),
      m_altId(source.m_altId),
      m_owner(source.m_owner ? source.m_owner : Vxdefaultstack),
      m_name(source.m_name),
      m_script(source.m_script),
      m_appearance(source.m_appearance),
      m_tooltip(source.m_tooltip),
      m_deletionPool(VxDeletionPoolGetCurrent())
{
    for (const auto& set : source.m_propertySets) {
        // A set whose clone comes back null is left out, so the copy can hold fewer sets than its
        // source.
        if (std::unique_ptr<VxObjectPropertySet> copy = set->clone())
            m_propertySets.push_back(std::move(copy));
    }
    if (source.m_parentScriptUse)
        m_parentScriptUse = source.m_parentScriptUse->clone(*this);
}

// The owner may be gone already, so nothing here reaches for it.
VxObject::~VxObject()
{
    closeCompletely();
    VxSocketsCloseForObject(*this);
    if (Vxhasbreakpoints)
        VxDebuggerClearBreakpoints(this);
    detachHandles();
    VxParentScript::unlinkObject(*this);
    if (Vxscreen)
        Vxscreen->cancelMessageObject(*this);
    Vxundos.removeStepsOf(*this, true);
}

// Handles

void VxObject::detachHandles()
{
    // Handles that share the cell find null from now on. The cell must be cleared before the
    // reset, which gives up this object's way to it.
    if (m_handle.m_cell)
        m_handle.m_cell->object = nullptr;
    m_handle.reset();
}

// Owners

VxStack* VxObject::getStack() const
{
    for (auto* object = const_cast<VxObject*>(this); object; object = object->m_owner) {
        if (object->isStack())
            return static_cast<VxStack*>(object);
    }
    return Vxdefaultstack;
}

VxCard* VxObject::getCard(uint32_t cardId) const
{
    VxStack* stack = getStack();
    if (stack == nullptr)
        return nullptr;
    return cardId == 0 ? &stack->ensureCurrentCard() : stack->findCardById(cardId);
}

VxPlatformWindow* VxObject::getStackWindow() const
{
    const VxStack* stack = getStack();
    return stack ? stack->getWindow() : nullptr;
}

bool VxObject::isSelfOrInside(const VxObject& other) const
{
    const VxObject* object = &other;
    // For anything but a group the loop never runs, which leaves a plain identity test. For a
    // group the climb from the other object ends here or at null, and null gives false.
    while (isGroup() && object && object != this)
        object = object->m_owner;
    return object == this;
}

bool VxObject::isVisible(bool effective) const
{
    const VxObject* object = this;
    // The climb goes on only through groups. A visible button in a hidden group gives false, but
    // true when effective is false, since its own flag then decides alone.
    while (object->getFlag(VxObjectFlags::Visible)) {
        object = object->m_owner;
        if (!effective || object == nullptr || !object->isGroup())
            return true;
    }
    return false;
}

bool VxObject::showsInvisibleObjects() const
{
    const VxStack* stack = getStack();
    if (stack == nullptr || stack->getShowInvisibles() == VxShowInvisibles::Inherit)
        return Vxshowinvisibles;
    return stack->getShowInvisibles() == VxShowInvisibles::Yes;
}

bool VxObject::isSelectable(bool selfOnly) const
{
    const VxObject* object = this;
    // Unlike visibility, this climbs through cards as well, so a card marked CantSelect makes the
    // controls on it unselectable too.
    while (!object->getExtraFlag(VxExtraFlags::CantSelect)) {
        object = object->m_owner;
        if (selfOnly || object == nullptr || !(object->isCard() || object->isControl()))
            return true;
    }
    return false;
}

// Life

void VxObject::open()
{
    VxNoteMessagePathChange();
    if (m_openCount++ != 0)
        return;
    // An object without an owner keeps id 0 on opening, and one that has an id already keeps it.
    if (m_id == 0 && m_owner)
        m_id = getStack()->newObjectId();
    mapFont();
    loadPatterns();
    m_appearance.paints.computePixels();
    nativeLayerOpen();
}

void VxObject::close()
{
    VxNoteMessagePathChange();
    // The test for 0 comes first, since decrementing an unsigned 0 would wrap. With two openings,
    // the first close leaves 1 and returns here; the second does the work below, when isOpen() is
    // already false.
    if (m_openCount == 0 || --m_openCount != 0)
        return;
    nativeLayerClose();
    if (getState(VxObjectState::MenuOpen))
        closeMenu(false, true);
    m_appearance.paints.unloadPatterns();
    m_font.reset();
    Vxselected.remove(*this, false);
    if (Vxdragsource == this)
        Vxdragsource.reset();
    if (Vxdragtarget == this)
        Vxdragtarget.reset();

    // The next message parses the script again. Script locals would not survive that.
    if (m_handlerList && !isRunningHandler() && VxHandlerListLocalCount(*m_handlerList) == 0)
        discardHandlerList();
}

void VxObject::closeCompletely()
{
    // Counted, since a close that finds another one under way does nothing.
    for (uint32_t openings = m_openCount; openings != 0; --openings)
        close();
}

void VxObject::discardHandlerList()
{
    VxNoteMessagePathChange();
    m_handlerList.reset();
}

// Only the shared part: the owner's list and m_owner are left as they are. Existing handles turn
// empty here, although the object itself lives on until its unique_ptr lets it go.
bool VxObject::deleteObject()
{
    VxNoteMessagePathChange();
    VxParentScript::unlinkObject(*this);
    detachHandles();
    return true;
}

bool VxObjectRefuseDeletion()
{
    Vxexecerrors.add(VxExecErrors::ObjectCantBeDeleted, 0, 0);
    return false;
}

void VxObject::scheduleDeletion()
{
    if (std::unique_ptr<VxObject> self = VxObjectTakeBack(*this))
        VxDeletionPoolQueue(std::move(self));
}

void VxObject::paste()
{
    std::fprintf(stderr, "Object: ERROR tried to paste %s\n", VxStringConvertToUTF8(VxNameGetString(m_name)).c_str());
}

void VxObject::undo(VxUndoRecord&)
{
    std::fprintf(stderr, "Object: ERROR tried to undo %s\n", VxStringConvertToUTF8(VxNameGetString(m_name)).c_str());
}

// There is no list of children at this level. The control arrives with its ownership, so it is
// handed to the deletion pool instead of being destroyed when the parameter goes.
void VxObject::insertChild(std::unique_ptr<VxControl> control, VxControl*)
{
    VxDeletionPoolQueue(std::move(control));
}

std::unique_ptr<VxControl> VxObject::removeChild(VxControl&)
{
    return nullptr;
}

void VxObject::noteErrorPlace()
{
    // The first object noted stays, so callers further out that pass on the same error don't
    // replace it.
    if (!Vxerrorobject)
        Vxerrorobject = this;
}

// Geometry

void VxObject::setRectAndUpdateLayer(const VxRectangle& rect)
{
    setRect(rect);
    geometryChanged(rect);
}

VxRectangle VxObject::getEffectiveRect(bool effective) const
{
    return effective ? VxUtilRectInset(m_rect, -getFocusBorderWidth()) : m_rect;
}

void VxObject::positionRelativeToRect(const VxRectangle& other, VxPlacement horizontal, VxPlacement vertical)
{
    // Along either axis the five placements come in the same order: before, start, centre, end, after.
    const auto place = [](int16_t& origin, int32_t size, int32_t start, int32_t end, VxPlacement placement,
                          VxPlacement before) {
        // With size 20 between 100 and 150 the origins are 80, 100, 115, 130 and 150. The shift
        // rounds down, also for a negative difference.
        const int32_t origins[] = {start - size, start, start - ((size - (end - start)) >> 1), end - size, end};
        // A placement that belongs to the other axis gives an index outside the table, wrapping to
        // a huge one if it lies below, and the origin stays as it was.
        const size_t index = static_cast<size_t>(placement) - static_cast<size_t>(before);
        if (index < std::size(origins))
            origin = static_cast<int16_t>(origins[index]);
    };
    // Writes m_rect directly, so neither setRect nor geometryChanged is called.
    place(m_rect.x, m_rect.width, other.x, other.right(), horizontal, VxPlacement::LeftOf);
    place(m_rect.y, m_rect.height, other.y, other.bottom(), vertical, VxPlacement::Above);
}

// Events

bool VxObject::acceptsFocus() const
{
    // Only the object's own Visible flag counts here, not those of its groups. An object that
    // already has the keyboard focus doesn't accept it again.
    return getFlag(VxObjectFlags::TraversalOn) && !getState(VxObjectState::KeyboardFocus) && !isDisabled() &&
           (isVisible(false) || showsInvisibleObjects());
}

void VxObject::takeMouseFocus(VxObject& object)
{
    if (m_owner)
        m_owner->takeMouseFocus(object);
}

void VxObject::startDrag()
{
    // Taken before the message, because a dragStart handler may delete this object. The handle is
    // then empty, where a use of "this" after the message would reach a dead object.
    const VxObjectHandle self = this;
    sendMessage(VxNames::DragStart);
    Vxdragsource = self;
}
