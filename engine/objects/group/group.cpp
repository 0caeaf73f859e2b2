/*
 * Builds, copies and destroys a group, keeps the list of controls it owns, and answers lookups,
 * open and close messages, radio hilites and card data by going down that list. A nested group is
 * a child like any other, so the virtual call on each child carries an operation to any depth.
 * insertChild and removeChild keep the owner or the stack's id table, and the bounds, in step with
 * the list; appendControl and removeControl add opening and closing to them. Where handlers may
 * run, the code pins the group and walks a snapshot of handles, because a handler can delete
 * children.
 */
#include "engine/objects/group.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/control_names.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

// A new group has no border, is not opaque, takes keyboard traversal and applies radio behavior.
// It is not a background, as NotBackground starts set.
VxGroup::VxGroup() : VxControl(VxObjectType::Group), m_label(VxRetained(kVxEmptyString))
{
    setFlag(VxObjectFlags::ShowBorder | VxObjectFlags::Opaque, false);
    setFlag(VxObjectFlags::TraversalOn | VxGroupFlags::RadioBehavior | VxGroupFlags::NotBackground, true);
}

// Clones the whole tree below the source, with keepIds passed down through the choice of clone
// method. Focus, cached bounds and counts, the former layer and the update lock are left out and
// start at their defaults; copied focus handles would refer to the source's children.
VxGroup::VxGroup(const VxGroup& source, bool keepIds)
    : VxControl(source),
      m_scrolling(source.m_scrolling),
      m_label(source.m_label),
      m_formattedRect(source.m_formattedRect),
      m_clipsToRect(source.m_clipsToRect)
{
    if (keepIds)
        m_id = source.m_id;
    for (const VxControl& child : source.m_children)
        m_children.append(keepIds ? child.cloneWithIds() : child.clone()).setOwner(this);
    m_scrollbars.copyFrom(*this, source.m_scrollbars);
}

VxGroup::~VxGroup()
{
    // Done here because in the base destructor a virtual call no longer reaches this class's
    // overrides, and the children would already be gone.
    closeCompletely();
    m_children.clear();
    // The bar that showed this group's menus goes with it.
    const bool wasMenubar = Vxmenubar.get() == this || Vxdefaultmenubar.get() == this;
    // wasMenubar is worked out beforehand, since these resets would hide the answer. Both globals
    // are cleared before the screen updates, so that it does not find a group that is half
    // destroyed.
    if (Vxmenubar.get() == this)
        Vxmenubar = nullptr;
    if (Vxdefaultmenubar.get() == this)
        Vxdefaultmenubar = nullptr;
    if (wasMenubar && Vxscreen)
        Vxscreen->updateMenubar();
}

void VxGroup::setBackground(bool background)
{
    // The flag is stored inverted: setBackground(true) clears NotBackground. The remembered
    // backgrounds are dropped only when changeFlag returns true.
    if (changeFlag(VxGroupFlags::NotBackground, !background))
        VxObjectRefList::forgetAllBackgrounds();
}

std::unique_ptr<VxControl> VxGroup::clone() const
{
    return std::make_unique<VxGroup>(*this, false);
}

std::unique_ptr<VxControl> VxGroup::cloneWithIds() const
{
    return std::make_unique<VxGroup>(*this, true);
}

void VxGroup::setLabel(VxStringRef label)
{
    m_label = VxRetained(label);
    // Set for an empty label too, so the flag alone does not tell whether there is text.
    setFlag(VxGroupFlags::LabelStored, true);
    layerRedrawAll();
}

void VxGroup::open()
{
    VxControl::open();
    for (VxControl& child : m_children)
        child.open();
    m_scrollbars.open();
    // Each call opens the children again, so that their open counts follow the group's. Focus is
    // reset and the layout done only for the first open, when the base call has brought the count
    // to 1.
    if (m_openCount == 1) {
        m_focus = {};
        computeBounds(false);
        layoutScrollbars();
    }
}

void VxGroup::close()
{
    // Without this test, closing a group that is not open would still close its children. The
    // order below reverses open: the contents first, the group itself last.
    if (!isOpen())
        return;
    for (VxControl& child : m_children)
        child.close();
    m_scrollbars.close();
    VxControl::close();
}

bool VxGroup::deleteObject()
{
    if (getFlag(VxGroupFlags::CantDelete))
        return VxObjectRefuseDeletion();
    // The children go with the group, so none of them may be in the middle of a handler.
    for (const VxControl& child : m_children) {
        if (child.isRunningHandler())
            return VxObjectRefuseDeletion();
    }
    // Keeps the group valid until the base class has finished, whatever ending the background edit
    // sets off.
    const VxObjectPin pin(*this);
    if (const VxGroup* edited = getOwner() ? getStack()->getEditedBackground() : nullptr;
        edited && isSelfOrInside(*edited))
        getStack()->stopEditingBackground();
    return VxControl::deleteObject();
}

bool VxGroup::resolveParentScript()
{
    const VxObjectPin pin(*this);
    if (!VxControl::resolveParentScript())
        return false;
    // A handle that reads null belongs to a child deleted since the snapshot, and is skipped. The
    // first failure ends the walk.
    for (const auto& child : m_children.snapshot()) {
        if (child && !child->resolveParentScript())
            return false;
    }
    return true;
}

// Children

VxControl& VxGroup::appendControl(std::unique_ptr<VxControl> control)
{
    // Taken before the move, which leaves the pointer null; the object itself stays where it is.
    VxControl& child = *control;
    insertChild(std::move(control), nullptr);
    if (isOpen()) {
        // Brings the child level with the group, so that later closes balance. In a group opened
        // twice, a child with count 0 is opened twice.
        while (child.getOpenCount() < m_openCount)
            child.open();
        child.layerResetAttributes();
        child.layerRedrawAll();
    }
    return child;
}

std::unique_ptr<VxControl> VxGroup::removeControl(VxControl& control, bool clearFocus)
{
    // Null when the control is not a direct child; nothing has changed then.
    std::unique_ptr<VxControl> child = removeChild(control);
    if (!child)
        return nullptr;
    if (isOpen()) {
        child->close();
        if (clearFocus)
            clearFocusReferences(*child);
    }
    child->setOwner(getStack());
    return child;
}

void VxGroup::insertChild(std::unique_ptr<VxControl> control, VxControl* before)
{
    // Without a before, or with one that is not among the children, the control goes to the end of
    // the list, which is the top.
    const size_t index = before ? m_children.indexOf(before).value_or(m_children.size()) : m_children.size();
    VxControl& child = m_children.insert(index, std::move(control));
    child.setOwner(this);
    // Only a group that is in its stack shares its children with the stack's lookups.
    if (VxStack* stack = getStack(); stack && stack->lookupId(m_id) == this)
        stack->addToIdTable(child);
    // A child put on top leaves those below as they were, apart from the former top one joining
    // them. One put lower down makes the cached bounds of the lower children stale.
    if (&child == m_children.last())
        noteNewTopChild();
    else
        m_lowerChildrenBounds.reset();
    // False means that the group was not redrawn as a whole, so the child has to redraw its own
    // area.
    if (!updateBounds(false))
        child.layerRedrawAll();
}

std::unique_ptr<VxControl> VxGroup::removeChild(VxControl& control)
{
    // Only the list and the id table let go of the child here. Its owner still reads as this group
    // until the caller sets another, as removeControl does.
    std::unique_ptr<VxControl> child = m_children.take(control);
    if (!child)
        return nullptr;
    if (VxStack* stack = getStack())
        stack->removeFromIdTable(*child);
    if (!computeBounds(false))
        child->layerRedrawAll();
    return child;
}

void VxGroup::relayerChild(VxControl& control, VxControl* before)
{
    // Without this test the child would be taken off the list, indexOf would then not find it as
    // its own before, and insertChild would put it on top.
    if (before == &control)
        return;
    m_lowerChildrenBounds.reset();
    if (std::unique_ptr<VxControl> child = m_children.take(control))
        insertChild(std::move(child), before);
}

std::vector<std::unique_ptr<VxControl>> VxGroup::takeControls()
{
    // The handles must not go on naming controls that the group gives away. Those controls still
    // have this group as owner until someone sets a new one.
    m_focus = {};
    m_lowerChildrenBounds.reset();
    return m_children.takeAll();
}

void VxGroup::setControls(std::vector<std::unique_ptr<VxControl>> controls)
{
    m_lowerChildrenBounds.reset();
    // Adds to whatever children are there, in the order given, so the first stays backmost. The
    // bounds are not measured here; adoptControls does that afterwards.
    for (std::unique_ptr<VxControl>& control : controls) {
        control->setOwner(this);
        m_children.append(std::move(control)).layerResetAttributes();
    }
}

VxHandleOf<VxControl> VxGroup::adoptControls(std::unique_ptr<VxGroup> group,
                                             std::vector<std::unique_ptr<VxControl>> controls, VxCard& card)
{
    // The group keeps its id only if it already had an owner, stays in the same stack and finds
    // the id free there. This has to come before setOwner, which replaces the owner being tested.
    if (group->getOwner() == nullptr || group->getStack() != card.getStack() ||
        card.getStack()->lookupId(group->getId()))
        group->setId(0);
    group->setOwner(&card);
    group->setControls(std::move(controls));
    group->computeBounds(false);

    // Placing the group can run handlers, and the card is still needed afterwards for setLayer.
    const VxObjectPin pin(card);
    // Read before the group is moved away, and cleared so that the old layer is used only once.
    const std::optional<uint32_t> layer = std::exchange(group->m_formerLayer, std::nullopt);
    VxHandleOf<VxControl> placed = attachNew(std::move(group), VxPlacement::None, false);
    if (placed && layer)
        card.setLayer(*placed.get(), static_cast<int32_t>(*layer));
    return placed;
}

void VxGroup::forgetIds()
{
    VxControl::forgetIds();
    for (VxControl& child : m_children)
        child.forgetIds();
}

void VxGroup::assignMissingIds()
{
    VxControl::assignMissingIds();
    for (VxControl& child : m_children)
        child.assignMissingIds();
}

bool VxGroup::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onGroup(*this);
}

bool VxGroup::visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    for (VxControl& child : m_children) {
        // False from any depth ends the whole visit.
        if (!child.visit(style, part, visitor))
            return false;
    }
    return true;
}

// Lookups

namespace {

// Asks from back to front and stops at the first control found. The order matters to callers whose
// question carries state from one child to the next, such as a countdown.
template<typename Ask>
VxControl* firstAnswer(const VxObjectList<VxControl>& controls, Ask ask)
{
    for (VxControl& control : controls) {
        if (VxControl* found = ask(control))
            return found;
    }
    return nullptr;
}

} // namespace

uint32_t VxGroup::countChildren(VxObjectType type)
{
    uint32_t total = 0;
    // Types that the tally does not cover are counted by a walk each time. With no stop object,
    // only the total matters.
    if (!VxControlTally::covers(type)) {
        for (VxControl& child : m_children)
            child.count(type, nullptr, total);
        return total;
    }
    // The tally is good for one generation of the control counts. Once the generation has moved
    // on, it is rebuilt from all the children before it answers.
    if (!m_counts || m_counts->generation != VxControlCounts::generation()) {
        m_counts = VxCardCounts{.generation = VxControlCounts::generation()};
        for (const VxControl& child : m_children)
            m_counts->tally.add(child);
    }
    return m_counts->tally.get(type, VxControlFilter::None);
}

VxControl* VxGroup::findChildByOrdinal(VxChunkType ordinal, VxObjectType type)
{
    // The count is passed as a function, so the children need not be counted for an ordinal that
    // can do without it.
    return findChildByNumber(VxLookupOrdinalAsNumber(ordinal, [&] { return countChildren(type); }), type);
}

VxControl* VxGroup::findChildByNumber(uint32_t number, VxObjectType type)
{
    // Numbers begin at 1; 0 would wrap around to 4294967295 in the subtraction below.
    if (number == 0)
        return nullptr;
    // How many matches to pass over: number 3 starts it at 2. All children share it by reference,
    // so the numbering runs on through nested groups.
    uint32_t countdown = number - 1;
    return firstAnswer(m_children, [&](VxControl& child) { return child.findByNumber(type, countdown); });
}

VxControl* VxGroup::findChildById(uint32_t id, VxObjectType type)
{
    return firstAnswer(m_children, [&](VxControl& child) { return child.findById(type, id, true); });
}

// Climbs from the control through its owners until it meets this group, which does not count as
// being within itself.
bool VxGroup::holdsWithin(const VxControl& control) const
{
    const VxControl* inner = &control;
    while (const VxGroup* group = VxAsGroup(inner->getOwner())) {
        // The owner alone proves nothing, since a child taken off the list keeps its owner for a
        // while. So each step also checks the list.
        if (!group->m_children.contains(inner))
            return false;
        if (group == this)
            return true;
        inner = group;
    }
    return false;
}

// An empty optional sends the caller to the walk: the index has no answer, the type is a menu, or
// two controls match. An optional that holds null is an answer: no such child exists.
std::optional<VxControl*> VxGroup::findChildByNameInIndex(VxNameRef name, VxObjectType type) const
{
    const std::optional<std::span<VxControl* const>> named = VxControlNames::find(name);
    if (!named || type == VxObjectType::Menu)
        return std::nullopt;
    VxControl* found = nullptr;
    for (VxControl* candidate : *named) {
        if (!candidate->matchesType(type) || !holdsWithin(*candidate))
            continue;
        // Which of two comes first, only the walk tells.
        if (found)
            return std::nullopt;
        found = candidate;
    }
    return found;
}

VxControl* VxGroup::findChildByName(VxNameRef name, VxObjectType type)
{
    // This comes first, so the name "3" gives the third child of the type, even if another child
    // is called "3".
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return findChildByNumber(*number, type);
    if (const std::optional<VxControl*> found = findChildByNameInIndex(name, type))
        return *found;
    return firstAnswer(m_children, [&](VxControl& child) { return child.findByName(type, name); });
}

VxControl* VxGroup::findByNumber(VxObjectType type, uint32_t& countdown)
{
    // The group is tried before its contents, so it has a lower number than any group nested in
    // it.
    if (VxControl::findByNumber(type, countdown))
        return this;
    return firstAnswer(m_children, [&](VxControl& child) { return child.findByNumber(type, countdown); });
}

VxControl* VxGroup::findByName(VxObjectType type, VxNameRef name)
{
    if (VxControl::findByName(type, name))
        return this;
    return firstAnswer(m_children, [&](VxControl& child) { return child.findByName(type, name); });
}

VxControl* VxGroup::findById(VxObjectType type, uint32_t id, bool alternate)
{
    if (VxControl::findById(type, id, alternate))
        return this;
    return firstAnswer(m_children, [&](VxControl& child) { return child.findById(type, id, alternate); });
}

bool VxGroup::count(VxObjectType type, const VxObject* stop, uint32_t& total)
{
    // True ends the count at every level at once, so total stays at what was reached by then.
    if (VxControl::count(type, stop, total))
        return true;
    for (VxControl& child : m_children) {
        if (child.count(type, stop, total))
            return true;
    }
    return false;
}

// Messages

bool VxGroup::sendOpenMessages(bool preOpen)
{
    const VxObjectPin pin(*this);
    const VxExecStatus status = preOpen ? sendMessageIfHandled(VxHandlerCache::PreOpenControl, VxNames::PreOpenControl)
                                        : sendMessageIfHandled(VxHandlerCache::OpenControl, VxNames::OpenControl);
    // A message that no handler takes is no failure; only an error stops the opening, and then the
    // nested groups hear nothing.
    if (status == VxExecStatus::Error)
        return false;
    for (const auto& child : m_children.snapshot()) {
        // Only nested groups are told here. Other controls are passed over, as is a child that an
        // earlier handler deleted, whose handle reads null.
        if (VxGroup* group = VxAsGroup(child.get()); group && !group->sendOpenMessages(preOpen))
            return false;
    }
    return true;
}

bool VxGroup::sendCloseMessages()
{
    const VxObjectPin pin(*this);
    for (const auto& child : m_children.snapshot()) {
        if (VxGroup* group = VxAsGroup(child.get()); group && !group->sendCloseMessages())
            return false;
    }
    // Sent last, and not at all if a nested group's handler failed.
    return sendMessageIfHandled(VxHandlerCache::CloseControl, VxNames::CloseControl) != VxExecStatus::Error;
}

void VxGroup::clearFocusReferences(VxControl& control)
{
    if (m_focus.mouse == &control) {
        m_focus.mouse.reset();
        m_focus.mouseGrabbed = false;
    }
    if (m_focus.previousKeyboard == &control)
        m_focus.previousKeyboard.reset();
    if (m_focus.pending == &control)
        m_focus.pending.reset();
    // Losing the mouse or a pending child ends here. Losing the keyboard child means that the
    // group has no keyboard focus either, so its owner must forget the group in turn, and so on up
    // to the card.
    if (m_focus.keyboard != &control)
        return;

    m_focus.keyboard.reset();
    setState(VxObjectState::KeyboardFocus, false);
    if (VxGroup* group = VxAsGroup(getOwner()))
        group->clearFocusReferences(*this);
    else if (getOwner() && getOwner()->isCard())
        static_cast<VxCard*>(getOwner())->clearFocusReferences(*this);
}

// Buttons

VxControl* VxGroup::getHilitedButton(uint32_t cardId)
{
    // Looks at direct children only; buttons inside a nested group are not found.
    for (VxControl& child : m_children) {
        const bool isHeld = m_focus.mouseGrabbed && m_focus.mouse == &child;
        if (child.getType() == VxObjectType::Button && !isHeld && child.getHiliteOnCard(cardId))
            return &child;
    }
    return nullptr;
}

void VxGroup::applyRadioBehavior(uint32_t cardId, VxControl* button)
{
    if (!getFlag(VxGroupFlags::RadioBehavior) || button == nullptr || !button->isRadioButton())
        return;
    // About to be hilited means pressed with the mouse still inside the button. If the mouse has
    // been dragged out, only a hilite already set on the card counts.
    const bool isPressed = button->getState(VxObjectState::MousePressed) &&
                           VxUtilRectContainsPoint(button->getRect(), m_mousePosition.x, m_mousePosition.y);
    if (!isPressed && !button->getHiliteOnCard(cardId))
        return;
    for (VxControl& child : m_children) {
        // Clears the others without setting the button's own hilite. Radio buttons in nested
        // groups are left alone.
        if (&child != button && child.isRadioButton())
            child.setHiliteOnCard(cardId, false);
    }
}

// Passed on to every child

void VxGroup::recompute()
{
    for (VxControl& child : m_children)
        child.recompute();
}

bool VxGroup::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    // The base call comes first because the children take their fonts from m_font. If it reports
    // no change, they are not visited.
    if (!VxControl::recomputeFonts(parentFont, force))
        return false;
    // The group's own text counts as changed only if it is shown and there is a name or a label to
    // show.
    bool changed = getFlag(VxGroupFlags::ShowName) && !(isUnnamed() && VxStringIsEmpty(m_label));
    for (VxControl& child : m_children)
        changed |= child.recomputeFonts(m_font, force);
    return changed;
}

void VxGroup::toolChanged(VxTool tool)
{
    VxControl::toolChanged(tool);
    for (VxControl& child : m_children)
        child.toolChanged(tool);
}

void VxGroup::installAccelerators(VxStack& stack)
{
    for (VxControl& child : m_children)
        child.installAccelerators(stack);
}

void VxGroup::removeAccelerators(VxStack& stack)
{
    for (VxControl& child : m_children)
        child.removeAccelerators(stack);
}

// The children all add to one list, nested ones included; the group adds nothing of its own.
void VxGroup::takeCardData(uint32_t cardId, bool copy, VxCardDataList& data)
{
    for (VxControl& child : m_children)
        child.takeCardData(cardId, copy, data);
}

// Each child is offered the same list in turn, in the order in which takeCardData filled it.
void VxGroup::putCardData(VxCardDataList& data, uint32_t cardId)
{
    for (VxControl& child : m_children)
        child.putCardData(data, cardId);
}

void VxGroup::purgeCardData()
{
    for (VxControl& child : m_children)
        child.purgeCardData();
}

void VxGroup::trimCardData(VxStack& stack)
{
    for (VxControl& child : m_children)
        child.trimCardData(stack);
}

// A nested group hands this on in the same way, so controls at any depth follow the card to its
// new id.
void VxGroup::renumberCardData(uint32_t oldCardId, uint32_t newCardId)
{
    for (VxControl& child : m_children)
        child.renumberCardData(oldCardId, newCardId);
}
