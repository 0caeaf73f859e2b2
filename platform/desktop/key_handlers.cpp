/*
 * Turns key presses and the input method's text into key messages for scripts, and answers the
 * input method's questions from the active field. Raw presses collect in one list until their text
 * arrives; final text with presses behind it is sent as a key-down, while other text goes straight
 * into the field. Each key-down sent leaves an entry in a second list, which a release empties as
 * key-ups. Both lists are shared by all windows.
 */
#include "platform/desktop/key_handlers.h"

#include "engine/objects/current_controls.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "foundation/unicode/native_charset.h"
#include "platform/desktop/text_input_target.h"

#include <algorithm>
#include <deque>

namespace {

constexpr char32_t kFirstNonAscii = 0x80;

// A key as scripts see it.
struct KeyMessage {
    std::string text; // UTF-8.
    uint32_t code;
};

// The presses that have led to the text which the input method is about to give.
std::vector<VxKeyPress> pendingRawKeys;
// Oldest first. The entries don't record a window, so the key-ups go to the window that reports
// the release.
std::deque<KeyMessage> pendingKeyUps;

VxObject* activeField()
{
    return Vxactivefield.VxObjectHandle::get();
}

// An ASCII character is its own code, so "a" gives 97. Keypad keys keep their key code, which
// tells their digits from those of the main keys, and so do keys with no character or one from
// 0x80 up.
uint32_t keyCodeOf(VxKeyPress key)
{
    const bool isKeypad = key.code >= VxKeys::KeypadFirst && key.code <= VxKeys::KeypadLast;
    return key.character && *key.character < kFirstNonAscii && !isKeypad ? *key.character : key.code;
}

VxOwnedString textOf(VxKeyPress key)
{
    VxOwnedString text;
    const bool hasText = key.character && VxStringCreateWithBytes(&*key.character, sizeof(char32_t),
                                                                  VxStringEncoding::Utf32, text.out());
    return hasText ? text : VxRetained(kVxEmptyString);
}

// The key-up is owed before the key-down is sent, because its handler may wait and see the release.
void sendKeyDown(VxPlatformWindow& window, VxStringRef text, uint32_t code)
{
    pendingKeyUps.push_back({VxStringConvertToUTF8(text), code});
    Vxdispatcher->windowKeyDown(&window, text, code);
}

// The code of a key that typed the text by itself; of composed text, its first character's, native where it has one.
uint32_t keyCodeOfTyped(VxStringRef text, std::span<const VxKeyPress> keys)
{
    // The native mapping is tried first, and a character without one gives its code point. A
    // single press with a single character goes through keyCodeOf, so a keypad digit keeps its key
    // code; several presses that compose one letter give its native code.
    const char32_t first = VxStringGetCodepointAtIndex(text, 0);
    VxNativeChar native;
    if (!VxUnicodeMapToNative(first, native))
        return first;
    return keys.size() == 1 && VxStringGetLength(text) == 1 ? keyCodeOf({keys[0].code, first}) : native;
}

// Where a range comes to lie when the removed one is taken out of the text.
VxRange afterRemoving(VxRange range, VxRange removed)
{
    // An index inside the removed range falls back to its start, and one beyond it moves down by
    // its length. Removing {2, 3} from under {4, 3} moves the ends 4 and 7 to 2 and 4, which gives
    // {2, 2}.
    const auto moved = [&](uint32_t index) {
        return index > removed.offset ? index - std::min(index - removed.offset, removed.length) : index;
    };
    return {moved(range.offset), moved(range.offset + range.length) - moved(range.offset)};
}

void insertMarkedText(VxTextInputTarget& target, VxStringRef text, VxRange replaced, VxRange selection)
{
    target.startComposition();
    target.insertText(text);
    // The caret counts from the start of the marked text: a selection at 7 with text put in at 5
    // gives 2. The minimum stops the unsigned subtraction from wrapping when the selection lies
    // before the text, and gives 0.
    target.setCompositionCaretOffset(selection.offset - std::min(replaced.offset, selection.offset));
    target.setSelectionRange(selection, true);
}

} // namespace

VxTextInputTarget* VxGetTextInputTarget()
{
    return dynamic_cast<VxTextInputTarget*>(activeField());
}

void VxEngineHandleRawKeyDown(VxKeyPress key)
{
    const VxTextInputTarget* target = VxGetTextInputTarget();
    // Presses add up only while a composition is open. Outside one, a new press drops those before
    // it, whose text never came.
    if (target == nullptr || !target->getCompositionRange())
        pendingRawKeys.clear();
    pendingRawKeys.push_back(key);
}

void VxEngineHandleKeyDown(VxPlatformWindow& window, VxKeyPress key)
{
    // This key brings its own text, so earlier raw presses must not be counted towards text that
    // arrives later.
    pendingRawKeys.clear();
    sendKeyDown(window, textOf(key), keyCodeOf(key));
}

void VxEngineHandleKeyUp(VxPlatformWindow& window)
{
    while (!pendingKeyUps.empty()) {
        // The entry leaves the queue before it is sent, because a handler may add entries or come
        // back here, and must not meet the same one again.
        const KeyMessage key = std::move(pendingKeyUps.front());
        pendingKeyUps.pop_front();
        Vxdispatcher->windowKeyUp(&window, VxStringFromUTF8(key.text), key.code);
    }
}

VxTextRanges VxEngineHandleTextInputQueryTextRanges()
{
    const VxTextInputTarget* target = VxGetTextInputTarget();
    return target ? VxTextRanges{target->getCompositionRange(), target->getSelectionRange()} : VxTextRanges{};
}

uint32_t VxEngineHandleTextInputQueryTextIndex(VxPoint point)
{
    VxTextInputTarget* target = VxGetTextInputTarget();
    // A target implies an active field, since it is a cast of that object, so activeField() can be
    // used unchecked here.
    return target ? target->locateTextAtPoint(activeField()->getStack()->windowToStack(point)).value_or(0) : 0;
}

VxRectangle VxEngineHandleTextInputQueryTextRect(VxRange range)
{
    VxTextInputTarget* target = VxGetTextInputTarget();
    if (target == nullptr)
        return {};
    const VxRectangle rect = target->getTextRangeRect(range);
    const VxStack& stack = *activeField()->getStack();
    const VxPoint topLeft = stack.stackToWindow({rect.x, rect.y});
    // Both corners are mapped and the size is taken from their difference, so that it is in window
    // units as well.
    const VxPoint bottomRight = stack.stackToWindow(VxUtilMakePoint(rect.right(), rect.bottom()));
    return VxUtilMakeRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

VxOwnedString VxEngineHandleTextInputQueryText(VxRange range)
{
    VxTextInputTarget* target = VxGetTextInputTarget();
    return target ? target->copyTextRange(range) : VxRetained(kVxEmptyString);
}

void VxEngineHandleTextInputInsertText(VxPlatformWindow& window, VxStringRef text, VxRange replaced, VxRange selection,
                                       bool isMarked)
{
    VxTextInputTarget* target = VxGetTextInputTarget();
    if (target == nullptr)
        return;
    const VxObjectPin pin(*activeField());
    const std::optional<VxRange> composed = target->getCompositionRange();
    if (composed) {
        // The range counts the provisional text, which is about to go, so it is adjusted while the
        // old composition range is known. Replacing {5, 3} when that is also the composition
        // becomes {5, 0}, an insertion point.
        replaced = afterRemoving(replaced, *composed);
        target->stopComposition();
    }
    const VxRange selected = target->getSelectionRange();
    if (selected.offset != replaced.offset || selected.length != replaced.length)
        target->setSelectionRange(replaced, false);
    if (VxStringIsEmpty(text))
        return;
    // Marked text leaves before the pending presses are taken, so they keep collecting until the
    // final text comes.
    if (isMarked)
        return insertMarkedText(*target, text, replaced, selection);

    // Text that keys have typed goes the way of a key, so that scripts can refuse it. The caret is then the field's
    // business.
    const std::vector<VxKeyPress> keys = std::exchange(pendingRawKeys, {});
    // No key led to this text, so it goes in without a key message, and the requested selection is
    // applied here.
    if (keys.empty()) {
        target->insertText(text);
        return target->setSelectionRange(selection, true);
    }
    sendKeyDown(window, text, keyCodeOfTyped(text, keys));
    // Text that ends a composition gets its key-up at once, along with any others still owed;
    // plainly typed text waits for the release.
    if (composed)
        VxEngineHandleKeyUp(window);
}
