/*
 * Keeps stacks in order, the front one first, and next to them the keys that activate buttons.
 * Changes to the order in Vxstacks lead to updateTopStack, which chooses Vxtopstack; Vxtodestroy
 * uses the same type without touching it. The list holds plain pointers and owns nothing, so a
 * stack must be removed from it before it is destroyed. Accelerators and mnemonics hold handles to
 * their buttons, which are tested before use, and a pressed key goes through handleAcceleratorKey
 * and findAccelerator to the button.
 */
#include "engine/objects/stack/stack_list.h"

#include "engine/controls/button/menu_parser.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/text_encodings.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <algorithm>

VxStackList Vxstacks;
VxStackList Vxtodestroy;

namespace {

// Keys below this one count as characters; in ASCII the last printable one is 126.
constexpr uint32_t kDeleteCharacter = 127;

// Stacks that belong to a button and popup stacks are left out of what scripts can number or list.
bool isSeenByScripts(const VxStack& stack)
{
    const VxObject* owner = stack.getOwner();
    return !(owner && owner->getType() == VxObjectType::Button) && !Vxdispatcher->isPopupStack(stack);
}

// Shift does not count for digits and punctuation, where it may have been needed to type the character at all.
uint32_t modifiersThatCountFor(uint32_t foldedKey)
{
    constexpr uint32_t allButShift = VxModifiers::Command | VxModifiers::Option | VxModifiers::Control;
    const bool isCharacter = foldedKey < kDeleteCharacter || (foldedKey & ~0xFFu) == kVxNativeCharCodeTag;
    const auto character = static_cast<VxNativeChar>(foldedKey);
    // A letter is a character that changes in uppercase. For 'a' Shift counts, for '1' it does
    // not, and for keys that are no characters it does.
    const bool isLetter = VxNativeCharUppercase(character) != character;
    return isCharacter && !isLetter ? allButShift : allButShift | VxModifiers::Shift;
}

} // namespace

// The order of the stacks

void VxStackList::push(VxStack& stack)
{
    // Erasing first keeps a stack from being listed twice. In Vxstacks it then moves to the front;
    // in another list it stays at the end.
    std::erase(m_stacks, &stack);
    m_stacks.push_back(&stack);
    if (this == &Vxstacks)
        moveToTop(&stack);
}

void VxStackList::moveToTop(VxStack* stack)
{
    // The rotation leaves the order of the others alone: moving C in A B C gives C A B. A stack
    // that is not in the list moves nothing.
    if (const auto position = std::ranges::find(m_stacks, stack); position != m_stacks.end())
        std::rotate(m_stacks.begin(), position, position + 1);
    updateTopStack();
}

void VxStackList::remove(const VxStack& stack)
{
    // Without this Vxtopstack could go on pointing to the stack that was removed.
    if (std::erase(m_stacks, &stack) != 0)
        updateTopStack();
}

// The top stack is the frontmost one of the lowest mode, so a document comes before any dialog or palette.
void VxStackList::updateTopStack()
{
    if (this != &Vxstacks)
        return;
    Vxtopstack = nullptr;
    for (VxStack* stack : m_stacks) {
        // The strict comparison lets the frontmost of equal modes win: modes 3, 1, 1 from the
        // front give the second stack. Stacks that are not open do not count.
        if (stack->isOpen() && (Vxtopstack == nullptr || stack->getMode() < Vxtopstack->getMode()))
            Vxtopstack = stack;
    }
}

bool VxStackList::contains(const VxStack* stack) const
{
    return std::ranges::find(m_stacks, stack) != m_stacks.end();
}

// The handles become empty when their stack is deleted, so a caller can change the list while it
// goes through the copy.
std::vector<VxHandleOf<VxStack>> VxStackList::snapshot() const
{
    return {m_stacks.begin(), m_stacks.end()};
}

// Positions start at 1. A stack that scripts do not see still takes up its position, which then
// gives null.
VxStack* VxStackList::getStackByPosition(size_t position) const
{
    VxStack* stack = position >= 1 && position <= m_stacks.size() ? m_stacks[position - 1] : nullptr;
    return stack && isSeenByScripts(*stack) ? stack : nullptr;
}

// Writes one line for each stack that scripts see. The first property that cannot be read ends it
// with false, and lines is not filled in.
bool VxStackList::listProperty(VxExecutionContext& context, VxPropertyId property, VxOwnedString& lines) const
{
    VxOwnedList list;
    if (!VxListCreateMutable('\n', list.out()))
        return false;
    for (VxStack* stack : m_stacks) {
        VxOwnedString value;
        if (isSeenByScripts(*stack) &&
            !(stack->getPropertyAs(context, 0, property, true, value) && VxListAppend(list, value)))
            return false;
    }
    return VxListCopyAsString(list, lines.out());
}

// Every stack in turn

void VxStackList::rebuildAllWindows()
{
    std::vector<VxHandleOf<VxStack>> stacks = snapshot();
    // The back one first, then the others from the front.
    if (!stacks.empty())
        std::rotate(stacks.begin(), stacks.end() - 1, stacks.end());
    // For A B C from the front, the windows are rebuilt as C, A, B. Each handle is tested because
    // reopening a window may delete or close another stack.
    for (const VxHandleOf<VxStack>& stack : stacks) {
        if (stack && stack->isOpen())
            stack->reopenWindow();
    }
}

void VxStackList::closeAll()
{
    while (!m_stacks.empty()) {
        const VxHandleOf<VxStack> front = m_stacks.front();
        front->close();
        // It stays open when it is in the middle of closing already.
        if (front)
            remove(*front.get());
    }
}

// The front is read anew each round, since destroying a stack may change the list. It is removed
// beforehand so that no dangling pointer stays in it.
void VxStackList::destroyAll()
{
    while (!m_stacks.empty()) {
        VxStack& front = *m_stacks.front();
        remove(front);
        Vxdispatcher->destroyStack(front);
    }
}

void VxStackList::restartIdle()
{
    // Adds the timers without asking for an "idle" handler; the stack's timer drops those that are
    // not wanted.
    for (VxStack* stack : m_stacks) {
        Vxscreen->addTimer(*stack, VxNames::Idle, Vxidlerate);
        Vxscreen->addTimer(stack->ensureCurrentCard(), VxNames::Idle, Vxidlerate);
    }
}

void VxStackList::recomputeAllFonts()
{
    for (VxStack* stack : m_stacks)
        stack->recomputeFontsAndRedraw();
}

// Accelerators

void VxStackList::addAccelerator(VxControl& button, VxStack& stack, uint32_t key, uint8_t modifiers)
{
    // There is no check for duplicates: a button can have one entry for each of several stacks,
    // and removeAccelerator tells them apart by the stack.
    m_accelerators.push_back({key, modifiers, &button, &stack});
}

// Changes the first entry of the button, or adds one for the button's own stack when it has none.
void VxStackList::setAccelerator(VxControl& button, uint32_t key, uint8_t modifiers)
{
    for (Accelerator& entry : m_accelerators) {
        if (entry.button == &button) {
            entry.key = key;
            entry.modifiers = modifiers;
            return;
        }
    }
    addAccelerator(button, *button.getStack(), key, modifiers);
}

// Without a stack every entry of the button goes; with one, just the first that fits both. Entries
// whose button no longer exists are cleared out either way.
void VxStackList::removeAccelerator(const VxControl& button, const VxStack* stack)
{
    std::erase_if(m_accelerators,
                  [&](const Accelerator& entry) { return !entry.button || (!stack && entry.button == &button); });
    const auto first = std::ranges::find_if(
        m_accelerators, [&](const Accelerator& entry) { return entry.button == &button && entry.stack == stack; });
    if (first != m_accelerators.end())
        m_accelerators.erase(first);
}

template<typename Condition>
VxControl* VxStackList::findAccelerator(uint32_t key, uint32_t mask, Condition condition) const
{
    for (const Accelerator& entry : m_accelerators) {
        // The exclusive or leaves the modifiers that differ, and the mask those that matter. An
        // entry with Command, pressed with Command and Shift, differs in Shift: that is ignored
        // for '1' but rules out a match for 'a'.
        if (entry.key == key && ((entry.modifiers ^ Vxmodifierstate) & mask) == 0 && entry.button && condition(entry))
            return entry.button.get();
    }
    return nullptr;
}

bool VxStackList::handleAcceleratorKey(uint32_t key)
{
    // Folded first, so that the search and the test for a letter do not depend on the case of the
    // key.
    key = VxMenuAcceleratorKeyOfKeysym(VxUtilFoldCharCode(key));
    const uint32_t mask = modifiersThatCountFor(key);

    const VxHandleOf<VxGroup> menubar = Vxmenubar ? Vxmenubar : Vxdefaultmenubar;
    const auto isInMenubar = [&](const Accelerator& entry) {
        return menubar && menubar->isSelfOrInside(*entry.button.get());
    };
    VxControl* button = findAccelerator(key, mask, isInMenubar);
    if (button) {
        // The menu bar gets the chance to rebuild its menus, as it does before one is pulled down.
        const VxScreenLock lock;
        menubar->sendMessageWithValues(VxNames::MouseDown, {kVxEmptyString});
        // The handler may have deleted or changed the button, so the first result must not be used
        // any more. If nothing is found now, the search goes on in the stacks.
        button = findAccelerator(key, mask, isInMenubar);
    }
    if (button == nullptr) {
        button = findAccelerator(key, mask, [&](const Accelerator& entry) {
            // The stack is looked up in the list before it is asked for its state. Outside the
            // menu bar just the stack with the keyboard focus counts.
            return contains(entry.stack.get()) && entry.stack->getState(VxObjectState::KeyboardFocus);
        });
    }
    if (button == nullptr)
        return false;

    // Modifiers that did not count are taken out of the state before the button is activated, so a
    // Shift needed to type the character does not change what it does.
    Vxmodifierstate &= mask;
    button->activateByKey(key);
    return true;
}

// Mnemonics of the menu bars

void VxStackList::addMenuMnemonic(VxControl& button, char32_t character)
{
    m_menuMnemonics.push_back({character, &button});
}

// Takes out one entry, the first; a button that was added twice has to be removed twice.
void VxStackList::removeMenuMnemonic(const VxControl& button)
{
    const auto first =
        std::ranges::find_if(m_menuMnemonics, [&](const MenuMnemonic& entry) { return entry.button == &button; });
    if (first != m_menuMnemonics.end())
        m_menuMnemonics.erase(first);
}

VxControl* VxStackList::findMenuMnemonic(char32_t character) const
{
    // Going through the stacks on the outside makes the frontmost stack win when two menu bars
    // share a character, whatever the order in which the mnemonics were added.
    for (const VxStack* stack : m_stacks) {
        for (const MenuMnemonic& entry : m_menuMnemonics) {
            if (entry.character == character && entry.button && entry.button->getStack() == stack)
                return entry.button.get();
        }
    }
    return nullptr;
}
