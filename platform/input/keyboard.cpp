/*
 * Turns the window system's key and text events into calls on the engine. A key event first
 * settles the modifiers, then is translated through the tables below, and goes to the raw key-down
 * handler before the input method sees it. A press that the input method takes ends there, and the
 * text given back for it comes in the same way as text events do. Nothing is kept here between
 * events: the ranges and the caret's place are asked of the engine each time.
 */
#include "platform/input/keyboard.h"

#include "engine/core/input_state.h"
#include "engine/objects/object_keys.h"
#include "foundation/string.h"
#include "platform/desktop/key_handlers.h"
#include "platform/input/backend_link.h"
#include "platform/input/mouse_tracking.h"
#include "platform/windows/platform_window.h"

#include <algorithm>

namespace {

// Lies outside the range 0xFE01 to 0xFE13 in kModifierKeys, so it passes as a key and not as a
// modifier.
constexpr uint32_t kBackTab = 0xFE20;
constexpr char32_t kDelete = 0x7F;

constexpr std::pair<uint32_t, uint32_t> kRenamedKeys[] = {
    {kBackTab, VxKeys::Tab},  // Arrives with Shift.
    {0x1008FF57, 0x1004FF02}, // Copy
    {0x1008FF58, 0x1004FF03}, // Cut
    {0x1008FF6D, 0x1004FF04}, // Paste
    {0xFF65, 0x1004FF65},     // Undo
    {0xFF6A, 0x1004FF6A},     // Help
};

struct ModifierKeys {
    uint32_t firstSymbol, lastSymbol;
    uint32_t modifier;
};

// Both ends of a range belong to it, and no two ranges overlap. A modifier of 0 changes no bit,
// but still keeps the key from reaching the engine as a key-down.
constexpr ModifierKeys kModifierKeys[] = {
    {0xFFE1, 0xFFE2, VxBackendModifiers::Shift},
    {0xFFE3, 0xFFE4, VxBackendModifiers::Ctrl},
    {0xFFE5, 0xFFE6, VxBackendModifiers::CapsLock},
    {0xFFE7, 0xFFEA, VxBackendModifiers::Alt},
    {0xFFEB, 0xFFEE, VxBackendModifiers::Super},
    {0xFE01, 0xFE13, 0}, // The keys that choose a level or a layout.
    {0xFF7E, 0xFF7F, 0}, // Mode switch and Num Lock.
};

const ModifierKeys* findModifierKey(uint32_t symbol)
{
    const auto found = std::ranges::find_if(kModifierKeys, [&](const ModifierKeys& keys) {
        return symbol >= keys.firstSymbol && symbol <= keys.lastSymbol;
    });
    return found == std::end(kModifierKeys) ? nullptr : found;
}

// The event's modifiers lack the key's own effect, which is added here: pressing 0xFFE1 with
// modifiers 0 gives Shift, and releasing it clears Shift again.
uint32_t modifiersAfter(const VxKeyChanged& event)
{
    if (event.symbol == kBackTab)
        return event.modifiers | VxBackendModifiers::Shift;
    const ModifierKeys* keys = findModifierKey(event.symbol);
    if (keys == nullptr)
        return event.modifiers;
    // Caps Lock flips on the press and stays through the release, unlike the modifiers that last
    // while held.
    if (keys->modifier == VxBackendModifiers::CapsLock)
        return event.isDown ? event.modifiers ^ keys->modifier : event.modifiers;
    return event.isDown ? event.modifiers | keys->modifier : event.modifiers & ~keys->modifier;
}

VxKeyPress mapKey(const VxKeyChanged& event)
{
    for (const auto& [symbol, code] : kRenamedKeys) {
        if (event.symbol == symbol)
            return {code};
    }
    // A character of 0 lands here as well, so keys without text give a code alone, like those with
    // a control character.
    if (event.character < ' ' || event.character == kDelete)
        return {event.symbol};
    // Shortcuts are Latin letters, whatever script the layout types.
    if ((event.modifiers & VxBackendModifiers::Ctrl) && event.character > kDelete && event.latinSymbol != 0)
        return {event.latinSymbol, event.latinSymbol};
    return {event.symbol, event.character};
}

// Answers whether the input method has taken the key.
bool offerToInputMethod(VxPlatformWindow& window, const VxKeyChanged& event)
{
    if (!window.isTextInputActive() || !window.getPeer())
        return false;
    if (event.isDown) {
        const VxTextRanges ranges = VxEngineHandleTextInputQueryTextRanges();
        const VxRange caret = ranges.marked.value_or(ranges.selected.value_or(VxRange{}));
        window.getPeer()->setTextInputArea(VxBackendRectFrom(VxEngineHandleTextInputQueryTextRect(caret)));
    }
    // An empty list still means that the key was taken, with no text for now; an absent one means
    // that it was declined.
    const auto texts = window.getPeer()->filterKey(event, VxPlatformGetEventTime());
    if (!texts)
        return false;
    for (const VxTextEntered& text : *texts)
        VxPlatformHandleText(window, text);
    return true;
}

// The caret comes in code points, while the engine's strings count UTF-16 units. With a letter and
// then a character above 0xFFFF, code point 2 is unit 1 + 2 = 3. A caret past the end stops at the
// text's length.
uint32_t unitsBeforeCodePoint(VxStringRef text, uint32_t codePoint)
{
    uint32_t units = 0;
    for (; codePoint > 0 && units < VxStringGetLength(text); --codePoint)
        units += VxStringGetCodepointAtIndex(text, units) > UINT16_MAX ? 2 : 1;
    return units;
}

} // namespace

uint16_t VxPlatformMapModifierFlags(uint32_t backendModifiers)
{
    constexpr std::pair<uint32_t, uint16_t> kMeanings[] = {
        {VxBackendModifiers::Shift, VxModifiers::Shift},       {VxBackendModifiers::Ctrl, VxModifiers::Command},
        {VxBackendModifiers::Alt, VxModifiers::Option},        {VxBackendModifiers::Super, VxModifiers::Control},
        {VxBackendModifiers::CapsLock, VxModifiers::CapsLock},
    };
    uint16_t modifiers = 0;
    for (const auto& [key, meaning] : kMeanings)
        modifiers |= backendModifiers & key ? meaning : 0;
    return modifiers;
}

void VxPlatformHandleKey(VxPlatformWindow& window, const VxKeyChanged& event)
{
    const VxOwnedWindow grip = VxOwnedWindow::retained(&window);
    VxPlatformHandleModifiersChanged(VxPlatformMapModifierFlags(modifiersAfter(event)));
    const bool isModifierKey = findModifierKey(event.symbol) != nullptr;
    const bool isKey = event.symbol != 0 && !isModifierKey;
    const VxKeyPress key = mapKey(event);

    if (isKey && event.isDown)
        VxEngineHandleRawKeyDown(key);
    const bool isTaken = offerToInputMethod(window, event);
    // A release owes the key-ups even when its key means nothing now, as after the layout changed while it was held.
    if (!event.isDown && !isModifierKey)
        VxEngineHandleKeyUp(window);
    else if (isKey && !isTaken)
        VxEngineHandleKeyDown(window, key);
}

// The text takes the place of the marked text, or else of the selection.
void VxPlatformHandleText(VxPlatformWindow& window, const VxTextEntered& event)
{
    const VxTextRanges ranges = VxEngineHandleTextInputQueryTextRanges();
    const VxRange replaced = ranges.marked.value_or(ranges.selected.value_or(VxRange{}));
    const VxOwnedString text = VxStringFromUTF8(event.text);
    // Text that is not marked leaves the caret behind it: 3 units put in at offset 5 give a caret
    // at 8.
    const uint32_t caret = event.isMarked ? unitsBeforeCodePoint(text, event.caret) : VxStringGetLength(text);
    VxEngineHandleTextInputInsertText(window, text, replaced, {replaced.offset + caret, 0}, event.isMarked);
}
