// The controls, backgrounds and clips of a stack, and finding them by id and by name.

#include "engine/core/util/number_text.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/text_encodings.h"
#include "foundation/name.h"

namespace {

// Decides where a lookup goes: clips live in two lists of their own, everything else is looked for
// among the controls.
bool isClipType(VxObjectType type)
{
    return type == VxObjectType::AudioClip || type == VxObjectType::VideoClip;
}

// The object, and everything in it if it is a group.
template<typename Action>
void forObjectAndChildren(VxObject& object, Action action)
{
    action(object);
    if (const VxGroup* group = VxAsGroup(&object)) {
        for (VxControl& child : group->getControls())
            forObjectAndChildren(child, action);
    }
}

// Calls find on the main stack first and then on its substacks in list order, stopping at the
// first hit. With duplicate ids or names the main stack therefore wins.
template<typename Find>
VxObject* findInFamily(VxStack& mainStack, Find find)
{
    if (VxObject* found = find(mainStack))
        return found;
    for (VxStack& substack : mainStack.getSubstacks()) {
        if (VxObject* found = find(substack))
            return found;
    }
    return nullptr;
}

} // namespace

// The id table only speeds lookups up. An entry counts while its object still has that id, and a miss proves nothing.

void VxStack::addToIdTable(VxObject& object)
{
    // An entry already stored under the same id is overwritten, so the object added last is the
    // one the table knows. A group brings in its children at every depth.
    forObjectAndChildren(object, [&](VxObject& added) { m_idTable[added.getId()] = &added; });
}

void VxStack::removeFromIdTable(VxObject& object)
{
    forObjectAndChildren(object, [&](const VxObject& removed) {
        // The entry goes only if it still points at this very object. Another object entered later
        // under the same id keeps its entry.
        if (const auto entry = m_idTable.find(removed.getId()); entry != m_idTable.end() && entry->second == &removed)
            m_idTable.erase(entry);
    });
}

// Null means only that the table doesn't know the id, so the caller still has to search the lists.
VxObject* VxStack::lookupId(uint32_t id)
{
    const auto entry = m_idTable.find(id);
    if (entry == m_idTable.end())
        return nullptr;
    // The handle may have lost its object, or the object may have been given another id since it
    // was entered. Either way the entry is stale and is dropped below.
    if (VxObject* object = entry->second.get(); object && object->getId() == id)
        return object;
    m_idTable.erase(entry);
    return nullptr;
}

// Controls

VxControl& VxStack::appendControl(std::unique_ptr<VxControl> newControl)
{
    VxControl& control = m_controls.append(std::move(newControl));
    control.setOwner(this);
    addToIdTable(control);
    return control;
}

std::unique_ptr<VxControl> VxStack::removeControl(VxControl& control)
{
    // Null when the control is not in this list. Then the id table, the owner and the count all
    // stay as they were.
    std::unique_ptr<VxControl> removed = m_controls.take(control);
    if (removed) {
        removeFromIdTable(control);
        // The control leaves the list but still names this stack as its owner, while the caller
        // now holds it.
        control.setOwner(this);
        ++m_removedControlCount;
    }
    return removed;
}

VxControl* VxStack::getControlById(VxObjectType type, uint32_t id)
{
    // A control found in the table settles the answer: if its type is not the one asked for, the
    // result is null without a walk through the list.
    if (VxObject* known = lookupId(id); known && known->isControl())
        return type == VxObjectType::Control || type == known->getType() ? static_cast<VxControl*>(known) : nullptr;
    for (VxControl& control : m_controls) {
        if (VxControl* found = control.findById(type, id, false)) {
            // The next lookup of this id is answered from the table. If the control is a group,
            // its children are entered along with it.
            addToIdTable(*found);
            return found;
        }
    }
    return nullptr;
}

VxControl* VxStack::getControlByName(VxObjectType type, VxNameRef name)
{
    for (VxControl& control : m_controls) {
        if (VxControl* found = control.findByName(type, name))
            return found;
    }
    return nullptr;
}

// Backgrounds. Here every group counts as one, whatever its backgroundBehavior.

VxGroup* VxStack::getBackgroundByNumber(uint32_t number)
{
    // Zero has to be caught here, as number - 1 would wrap round to the largest uint32_t.
    if (number == 0)
        return nullptr;
    // Numbers count from 1 and the countdown from 0: for number 3 it starts at 2, so two groups
    // are passed over. One variable serves the whole walk.
    uint32_t countdown = number - 1;
    for (VxControl& control : m_controls) {
        if (VxControl* found = control.findByNumber(VxObjectType::Group, countdown))
            return VxAsGroup(found);
    }
    return nullptr;
}

VxGroup* VxStack::getBackgroundByPosition(VxChunkType position)
{
    // Ordinals become a number first, and one that matches no group ends in null.
    if (position != VxChunkType::This && position != VxChunkType::Next && position != VxChunkType::Previous)
        return getBackgroundByNumber(
            VxLookupOrdinalAsNumber(position, [&] { return countObjects(VxObjectType::Group); }));
    // The group being edited stands for "this" only. Next and previous start from the first group
    // of the current card.
    if (position == VxChunkType::This && m_editing.group)
        return m_editing.group;

    VxGroup* current = VxAsGroup(ensureCurrentCard().getObjectByNumber(1, VxObjectType::Group));
    if (position == VxChunkType::This || current == nullptr)
        return current;
    const size_t count = m_controls.size();
    const size_t start = m_controls.indexOf(current).value_or(0);
    for (size_t step = 1; step < count; ++step) {
        // Adding count keeps the unsigned subtraction from going below zero, and the remainder
        // wraps round the ends. With 5 controls, next from index 4 gives 5 % 5 = 0, and previous
        // from index 0 gives (0 + 5 - 1) % 5 = 4.
        const size_t index = (position == VxChunkType::Next ? start + step : start + count - step) % count;
        if (VxGroup* group = VxAsGroup(&m_controls[index]))
            return group;
    }
    // Every other control has been tried once and none is a group, so the current one is its own
    // neighbour.
    return current;
}

VxGroup* VxStack::getBackgroundById(uint32_t id)
{
    for (VxControl& control : m_controls) {
        if (VxControl* found = control.findById(VxObjectType::Group, id, true))
            return VxAsGroup(found);
    }
    return nullptr;
}

VxGroup* VxStack::getBackgroundByName(VxNameRef name)
{
    const std::optional<uint32_t> number = VxLookupNameAsNumber(name);
    // A name that reads as a number is taken as a position, even if some group bears that name.
    return number ? getBackgroundByNumber(*number) : VxAsGroup(getControlByName(VxObjectType::Group, name));
}

// Clips

VxObjectList<VxObject>& VxStack::getClips(VxObjectType type)
{
    // Any type but AudioClip gets the video clips, so callers must pass one of the two clip types.
    return type == VxObjectType::AudioClip ? m_audioClips : m_videoClips;
}

VxObject& VxStack::appendClip(std::unique_ptr<VxObject> clip)
{
    // The clip gets a fresh id from this stack, whatever id it had before.
    clip->setId(newObjectId());
    clip->setOwner(this);
    // The type is read while the pointer still holds the clip.
    VxObjectList<VxObject>& clips = getClips(clip->getType());
    return clips.append(std::move(clip));
}

void VxStackDeleteClip(VxObject& clip)
{
    // The clip leaves its list at once and the pool takes ownership. A clip without a stack, or
    // not in its stack's list, is left alone.
    if (VxStack* stack = clip.getStack())
        if (std::unique_ptr<VxObject> taken = stack->removeClip(clip))
            VxDeletionPoolQueue(std::move(taken));
}

std::unique_ptr<VxObject> VxStack::removeClip(VxObject& clip)
{
    return getClips(clip.getType()).take(clip);
}

VxObject* VxStack::getClipByPosition(VxObjectType type, VxChunkType position)
{
    const VxObjectList<VxObject>& clips = getClips(type);
    const uint32_t number = VxLookupOrdinalAsNumber(position, [&] { return static_cast<uint32_t>(clips.size()); });
    // Positions count from 1, so position 1 is index 0; zero or a number past the end gives null.
    return number != 0 && number <= clips.size() ? &clips[number - 1] : nullptr;
}

VxObject* VxStack::getClipById(VxObjectType type, uint32_t id)
{
    // Clips are not entered in the id table when appended, so this walks the list.
    for (VxObject& clip : getClips(type)) {
        if (clip.getId() == id)
            return &clip;
    }
    return nullptr;
}

VxObject* VxStack::getClipByName(VxObjectType type, VxNameRef name)
{
    const VxObjectList<VxObject>& clips = getClips(type);
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return *number <= clips.size() ? &clips[*number - 1] : nullptr;
    for (VxObject& clip : clips) {
        if (VxLookupNameMatches(name, clip))
            return &clip;
    }
    return nullptr;
}

// Lookups that go beyond the stack

VxObject* VxStack::findOwnObjectById(VxObjectType type, uint32_t id)
{
    return isClipType(type) ? getClipById(type, id) : getControlById(type, id);
}

VxObject* VxStack::findOwnObjectByName(VxObjectType type, VxNameRef name)
{
    return isClipType(type) ? getClipByName(type, name) : getControlByName(type, name);
}

VxObject* VxStack::findObjectByIdInFamily(VxObjectType type, uint32_t id)
{
    return findInFamily(getMainStack(), [&](VxStack& stack) { return stack.findOwnObjectById(type, id); });
}

VxObject* VxStack::findObjectByNameInFamily(VxObjectType type, VxNameRef name)
{
    return findInFamily(getMainStack(), [&](VxStack& stack) { return stack.findOwnObjectByName(type, name); });
}

// Searches from near to far: this stack, its main stack and substacks, then the dispatcher. Id 0
// never names an object.
VxObject* VxStack::getObjectById(VxObjectType type, uint32_t id)
{
    if (id == 0)
        return nullptr;
    VxObject* found = findOwnObjectById(type, id);
    if (found == nullptr)
        found = findObjectByIdInFamily(type, id);
    return found ? found : Vxdispatcher->findObjectById(type, id);
}

VxObject* VxStack::getObjectByName(VxObjectType type, VxNameRef reference)
{
    uint32_t id = 0;
    // A reference such as "1005" is tried as an id first, through every scope. A hit even in a
    // distant stack thus beats an object of that name in this one; only after a miss is it read as
    // a name.
    VxObject* found = VxUtilStringToUInt32(VxNameGetString(reference), id) ? getObjectById(type, id) : nullptr;
    if (found == nullptr)
        found = findOwnObjectByName(type, reference);
    if (found == nullptr)
        found = findObjectByNameInFamily(type, reference);
    return found ? found : Vxdispatcher->findObjectByName(type, reference);
}

// Keyboard equivalents

void VxStack::addMnemonic(VxControl& control, char32_t character)
{
    // The character is stored folded and the lookups fold theirs too, so the two forms of a letter
    // match. Nothing stops two controls from sharing a character.
    m_mnemonics.push_back({VxUtilFoldCharCode(character), &control});
}

void VxStack::removeMnemonic(const VxControl& control)
{
    // Entries whose control is gone are swept out on the way.
    std::erase_if(m_mnemonics, [&](const Mnemonic& entry) { return !entry.control || entry.control == &control; });
}

VxControl* VxStack::findMnemonic(char32_t character) const
{
    for (const Mnemonic& entry : m_mnemonics) {
        // The first control entered for a character wins, hidden or disabled ones included. The
        // cast holds because addMnemonic accepts only controls.
        if (entry.control && entry.character == VxUtilFoldCharCode(character))
            return static_cast<VxControl*>(entry.control.get());
    }
    return nullptr;
}

VxControl* VxStack::findPressableMnemonic(char32_t character) const
{
    for (const Mnemonic& entry : m_mnemonics) {
        const VxObject* control = entry.control.get();
        // A hidden or disabled control doesn't block the character: the search goes on to the next
        // one that shares it.
        if (control && entry.character == VxUtilFoldCharCode(character) && control->isVisible() &&
            !control->isDisabled())
            return static_cast<VxControl*>(entry.control.get());
    }
    return nullptr;
}

void VxStack::installAccelerators(VxStack& target)
{
    // The accelerators come from this stack's current card but go to target, which may be another
    // stack. Without a current card nothing happens.
    if (m_currentCard)
        m_currentCard->installAccelerators(target);
}

void VxStack::removeAccelerators(VxStack& target)
{
    // This acts on the card that is current now, which need not be the one that was current at
    // installation.
    if (m_currentCard)
        m_currentCard->removeAccelerators(target);
}

void VxStack::addMenuButton(VxControl& button)
{
    // Removing first keeps each button in the list once; adding it again moves it to the end.
    removeMenuButton(button);
    m_menuButtons.emplace_back(&button);
}

void VxStack::removeMenuButton(const VxControl& button)
{
    std::erase_if(m_menuButtons, [&](const VxObjectHandle& entry) { return !entry || entry == &button; });
}
