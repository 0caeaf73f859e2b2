/*
 * Runs the life of a card and keeps its references to controls, which the stack owns until the
 * card is deleted. Walks over the controls go through getControls, which purges stale references
 * when the stack has removed controls and resolves the rest, bottom layer first. insertChild,
 * removeChild and relayerChild change the order through insertReference and eraseReference, which
 * pass on the versions around each change and, on an open card, report the layer. Deletion sends
 * its messages first, then leaves the stack, and last takes over the controls that are not shared.
 */
#include "engine/objects/card.h"

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/objects/card/card_spatial_index.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/group.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"

#include <algorithm>

namespace {

bool isSharedGroup(VxControl& control)
{
    return control.isGroup() && static_cast<VxGroup&>(control).isShared();
}

// Follows a focus down through the groups.
VxControl* innermost(VxControl* control, VxControl* (VxGroup::*focusedChild)() const)
{
    while (const VxGroup* group = VxAsGroup(control))
        control = (group->*focusedChild)();
    return control;
}

} // namespace

VxCard::VxCard() : VxObject(VxObjectType::Card)
{
    setFlag(VxObjectFlags::ShowBorder, false);
}

VxCard::VxCard(const VxCard& source) : VxObject(source)
{
    // The copy holds ids and no controls, so it must not claim to own any, even where the source
    // did.
    setState(VxCardState::OwnsControls, false);
    for (const VxObjectRef& reference : source.m_references)
        m_references.append(VxObjectRef(reference.getId()));
}

VxCard::~VxCard()
{
    // Closes first, while the controls that the card owns still exist.
    closeCompletely();
    m_ownedControls.clear();
}

void VxCard::setSize(uint16_t width, uint16_t height)
{
    m_rect = {0, 0, width, height};
    m_spatialIndex.reset();
    geometryChanged(m_rect);
}

VxRectangle VxCard::getFormattedRect()
{
    // A width of 0 means that nothing has been gathered yet, so the first visible control replaces
    // this centre point instead of being joined with it. A card of 400 by 300 with nothing visible
    // answers an empty rectangle at 200, 150.
    VxRectangle bounds = VxUtilMakeRect(m_rect.width / 2, m_rect.height / 2, 0, 0);
    for (const VxControl* control : getControls()) {
        if (control->isVisible())
            bounds = bounds.width == 0 ? control->getRect() : VxUtilRectUnion(bounds, control->getRect());
    }
    return bounds;
}

uint32_t VxCard::getThemeClass() const
{
    const uint32_t own = appearance().themeClass;
    return own != kVxThemeClassNone ? own : kVxThemeClassWindow;
}

// Life

void VxCard::open()
{
    VxObject::open();
    for (VxControl* control : getControls()) {
        control->setOwner(this);
        control->open();
        // A shared group that the previous card still shows has that card's font.
        if (isSharedGroup(*control) && control->getOpenCount() > 1 && control->recomputeFonts(m_font))
            control->recompute();
    }
    // Taken after the controls have opened, so that a default button set meanwhile is the one
    // getDefaultButton falls back on.
    m_previousDefaultButton = m_defaultButton;
    m_focus = {};
}

void VxCard::close()
{
    if (!isOpen())
        return;
    if (getStack()->getMode() <= VxStackMode::Sheet)
        focusOut();
    VxObject::close();
    for (VxControl* control : getControls())
        control->close();
    m_defaultButton.reset();
    m_previousDefaultButton.reset();
    m_spatialIndex.reset();
    if (Vxtooltip)
        Vxtooltip->forgetControl(*this);
}

bool VxCard::canDelete()
{
    // The owner is tested first, since the stack is used below without a check.
    if (getOwner() == nullptr || isRunningHandler() || getFlag(VxCardFlags::CantDelete))
        return false;
    if (getStack()->getCantModify() || getStack()->isEditingBackground())
        return false;
    return std::ranges::none_of(getControls(), &VxObject::isRunningHandler);
}

bool VxCard::deleteObject()
{
    if (!canDelete())
        return VxObjectRefuseDeletion();

    // The messages below can run handlers, so the card is pinned until the method ends.
    const VxObjectPin pin(*this);
    Vxselected.remove(*this, true);
    closeControls();
    sendMessage(VxNames::CloseCard);
    sendMessage(VxNames::DeleteCard);
    Vxundos.clear();

    // The closing messages have gone out by now, and the removal itself runs with messages off.
    // They are allowed again before either way out.
    allowMessages(false);
    std::unique_ptr<VxCard> self = getStack()->removeCard(*this);
    allowMessages(true);
    if (!self)
        return false;
    // This still needs getStack to answer the stack that the card has just left.
    takeControlsFromStack();
    // Set aside rather than destroyed here, because the call below still uses this object.
    VxObjectSetAside(std::move(self));
    return VxObject::deleteObject();
}

// Shared groups stay behind, less the content that they had on this card.
void VxCard::takeControlsFromStack()
{
    VxStack& stack = *getStack();
    // Gathered before the flag is set, while the references still resolve in the stack.
    const std::vector<VxControl*> controls = getControls();
    setState(VxCardState::OwnsControls, true);
    // What the card's lookups found in the stack is not what it finds now.
    VxControlCounts::noteChange();
    for (VxControl* control : controls) {
        control->takeCardData(m_id, false, m_savedCardData);
        if (isSharedGroup(*control)) {
            // A shared group that is open under another card keeps that card as its owner.
            if (!control->isOpen() || control->getOwner() == this)
                control->setOwner(&stack);
        } else if (std::unique_ptr<VxControl> owned = stack.removeControl(*control)) {
            m_ownedControls.append(std::move(owned)).setOwner(this);
        }
    }
}

// References

void VxCard::purgeReferences()
{
    if (m_references.empty() || getState(VxCardState::OwnsControls) || getOwner() == nullptr)
        return;
    const uint64_t removals = getStack()->getRemovedControlCount();
    // Purges once for each change in the count. If the last check was at 4 removals, nothing
    // happens while the count is 4; at 5 the references are purged and 5 is remembered. The first
    // call finds no remembered count and so purges too.
    if (std::exchange(m_purgedAtRemoval, removals) != removals)
        m_references.purge(*this);
}

// The list is the caller's own, so a walk over it does not iterate m_references while a call
// changes them. References that find no control are left out.
std::vector<VxControl*> VxCard::getControls()
{
    purgeReferences();
    std::vector<VxControl*> controls;
    controls.reserve(m_references.size());
    for (const VxObjectRef& reference : m_references) {
        if (VxControl* control = reference.getObject(*this))
            controls.push_back(control);
    }
    return controls;
}

void VxCard::newControl(VxControl& control)
{
    // The versions are read on either side of the append alone, before opening the control can
    // change the references again.
    const uint64_t before = m_references.getVersion();
    m_references.append(VxObjectRef(control));
    const uint64_t after = m_references.getVersion();
    control.setOwner(this);
    if (isOpen()) {
        control.open();
        noteReferenceChange(before, after, m_references.size() - 1, control, true);
        layerAdded(control);
    }
}

void VxCard::addReferenceById(uint32_t id)
{
    // A repeated id is ignored, so the control keeps its first place. Nothing is resolved here,
    // hence no owner is set and no layer added.
    if (!m_references.contains(id))
        m_references.append(VxObjectRef(id));
}

bool VxCard::removeReference(VxControl& control, bool clearFocus)
{
    const std::optional<size_t> index = m_references.indexOf(control.getId());
    if (!index)
        return false;
    if (clearFocus)
        clearFocusReferences(control);
    eraseReference(*index, control);
    if (isOpen())
        control.close();
    // A shared group may belong to another card by now, and then its owner stays.
    if (control.getOwner() == this)
        control.setOwner(getStack());
    return true;
}

// The control's own reference must be gone already. Earlier removals are purged first, and then
// the new count is adopted: if this removal takes it from 7 to 8, 8 is remembered and the next
// getControls need not purge for it.
std::unique_ptr<VxControl> VxCard::takeFromStack(VxControl& control)
{
    purgeReferences();
    std::unique_ptr<VxControl> taken = getStack()->removeControl(control);
    m_purgedAtRemoval = getStack()->getRemovedControlCount();
    return taken;
}

void VxCard::renameReference(uint32_t oldId, uint32_t newId)
{
    // Replaced in place, so the control keeps its layer.
    if (const std::optional<size_t> index = m_references.indexOf(oldId))
        m_references.replace(*index, VxObjectRef(newId));
}

void VxCard::insertReference(VxControl& control, const VxControl* before)
{
    // Without a control to go before, or with one that is not on the card, the new one goes on
    // top. With ids 5, 8 and 9, going before 8 gives index 1, and going before none gives 3.
    const size_t index = (before ? m_references.indexOf(before->getId()) : std::nullopt).value_or(m_references.size());
    const uint64_t previous = m_references.getVersion();
    m_references.insert(index, VxObjectRef(control));
    noteReferenceChange(previous, m_references.getVersion(), index, control, true);
    if (isOpen())
        layerAdded(control);
}

void VxCard::eraseReference(size_t index, VxControl& control)
{
    const uint64_t before = m_references.getVersion();
    m_references.remove(index);
    noteReferenceChange(before, m_references.getVersion(), index, control, false);
    // The index is the place that the reference had, since it has been taken out above.
    if (isOpen())
        layerRemoved(control, index);
}

void VxCard::insertChild(std::unique_ptr<VxControl> control, VxControl* before)
{
    VxControl& child = getStack()->appendControl(std::move(control));
    child.setOwner(this);
    insertReference(child, before);
}

std::unique_ptr<VxControl> VxCard::removeChild(VxControl& control)
{
    const std::optional<size_t> index = m_references.indexOf(control.getId());
    if (!index)
        return nullptr;
    // The reference goes first, as takeFromStack requires. Unlike removeReference, this neither
    // closes the control nor clears the focus.
    eraseReference(*index, control);
    return takeFromStack(control);
}

void VxCard::relayerChild(VxControl& control, VxControl* before)
{
    const std::optional<size_t> index = m_references.indexOf(control.getId());
    // Going before itself must change nothing. Otherwise the erased reference would not be found
    // again, and the control would land on top.
    if (!index || before == &control)
        return;
    eraseReference(*index, control);
    insertReference(control, before);
}

bool VxCard::visit(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    // Another card's part answers true without visiting anything, so that the caller's walk goes
    // on. With id 1004, a part of 0 or 1004 visits this card and 1005 passes it by.
    return (part != 0 && part != m_id) || VxObject::visit(style, part, visitor);
}

bool VxCard::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onCard(*this);
}

bool VxCard::visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    return std::ranges::all_of(getControls(), [&](VxControl* control) { return control->visit(style, part, visitor); });
}

// Focus

VxControl* VxCard::getMouseControl() const
{
    return innermost(m_focus.mouse.get(), &VxGroup::getMouseFocusChild);
}

VxControl* VxCard::getFocusedControl() const
{
    return innermost(m_focus.keyboard.get(), &VxGroup::getKeyboardFocusChild);
}

VxControl* VxCard::getMouseStackControl()
{
    if (Vxmousestack == nullptr)
        return nullptr;
    const VxCard& card = Vxmousestack->ensureCurrentCard();
    if (VxControl* control = card.getMouseControl())
        return control;
    // The global mouse control counts only if its outermost control belongs to the stack's current
    // card.
    return Vxmousecontrol && Vxmousecontrol->getOutermostControl().getOwner() == &card ? Vxmousecontrol.get() : nullptr;
}

void VxCard::setDefaultButton(VxControl* button)
{
    m_defaultButton = button;
    if (isOpen())
        m_previousDefaultButton = button;
}

VxControl* VxCard::getDefaultButton() const
{
    return m_defaultButton ? m_defaultButton.get() : m_previousDefaultButton.get();
}

void VxCard::followMouseOver(const VxControl& control)
{
    // Repeats the last mouse position, so that the card tests again what lies under it.
    if (getStack() == Vxmousestack && VxUtilRectContainsPoint(control.getRect(), Vxmousex, Vxmousey))
        mouseMove(Vxmousex, Vxmousey);
}

void VxCard::clearFocusReferences(const VxControl& control)
{
    if (m_focus.keyboard == &control)
        m_focus.keyboard.reset();
    if (m_focus.previousKeyboard == &control)
        m_focus.previousKeyboard.reset();
    // The pressed state goes with the control, so that it does not carry over to the next one
    // under the mouse.
    if (m_focus.mouse == &control) {
        m_focus.mouse.reset();
        m_focus.mousePressed = false;
    }
}

// Passed on to every control

void VxCard::recompute()
{
    for (VxControl* control : getControls())
        control->recompute();
}

bool VxCard::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    if (!VxObject::recomputeFonts(parentFont, force))
        return false;
    bool changed = false;
    // Every control is asked, even after one has changed. The answer tells whether any control's
    // fonts changed, not whether the card's did.
    for (VxControl* control : getControls())
        changed |= control->recomputeFonts(m_font, force);
    return changed;
}

void VxCard::toolChanged(VxTool tool)
{
    for (VxControl* control : getControls())
        control->toolChanged(tool);
}

void VxCard::geometryChanged(const VxRectangle& rect)
{
    VxObject::geometryChanged(rect);
    // The controls of a closed card are not told of the new size.
    if (isOpen()) {
        for (VxControl* control : getControls())
            control->viewportChanged(rect);
    }
}

void VxCard::installAccelerators(VxStack& stack)
{
    for (VxControl* control : getControls())
        control->installAccelerators(stack);
}

void VxCard::removeAccelerators(VxStack& stack)
{
    for (VxControl* control : getControls())
        control->removeAccelerators(stack);
}
