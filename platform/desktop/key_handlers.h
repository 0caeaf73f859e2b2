// The engine's side of the keyboard. However a key's text arrives, directly or through the input method, scripts get a
// key-down for it and a key-up to match. The text-input handlers act on the active field, if there is one.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/string.h"

#include <optional>

class VxPlatformWindow;

struct VxKeyPress {
    uint32_t code = 0;
    std::optional<char32_t> character;
};

struct VxTextRanges {
    std::optional<VxRange> marked;
    std::optional<VxRange> selected;
};

// A key is down, and the input method has yet to say what it means.
void VxEngineHandleRawKeyDown(VxKeyPress key);
void VxEngineHandleKeyDown(VxPlatformWindow& window, VxKeyPress key);
// Sends the key-up of every key-down since the last release.
void VxEngineHandleKeyUp(VxPlatformWindow& window);

// Points and rectangles are in the field's window.
VxTextRanges VxEngineHandleTextInputQueryTextRanges();
uint32_t VxEngineHandleTextInputQueryTextIndex(VxPoint point);
VxRectangle VxEngineHandleTextInputQueryTextRect(VxRange range);
VxOwnedString VxEngineHandleTextInputQueryText(VxRange range);
// Replaces a range with text, which is provisional when it is marked, and then selects another range.
void VxEngineHandleTextInputInsertText(VxPlatformWindow& window, VxStringRef text, VxRange replaced, VxRange selection,
                                       bool isMarked);

// The system's standard editing commands. Those that are not named here do nothing.
enum class VxTextInputAction : uint8_t {
    DeleteBackward = 2,
    DeleteBackwardByDecomposing,
    DeleteForward,
    DeleteToBeginningOfLine,
    DeleteToBeginningOfParagraph,
    DeleteToEndOfLine,
    DeleteToEndOfParagraph,
    DeleteWordBackward,
    DeleteWordForward,
    InsertLineBreak = 13,
    InsertNewline,
    InsertParagraphSeparator,
    InsertTab,
    MoveBackward = 18,
    SelectBackward,
    SelectParagraphForward,
    SelectParagraphBackward,
    SelectToBeginningOfDocument,
    SelectToEndOfDocument,
    SelectToBeginningOfLine,
    SelectToEndOfLine,
    SelectToBeginningOfParagraph,
    SelectToEndOfParagraph,
    MoveToLeftEndOfLine,
    SelectToLeftEndOfLine,
    MoveToRightEndOfLine,
    SelectToRightEndOfLine,
    MoveDown,
    SelectDown,
    MoveForward,
    SelectForward,
    MoveLeft,
    SelectLeft,
    MoveRight,
    SelectRight,
    MoveToBeginningOfDocument,
    MoveToBeginningOfLine,
    MoveToBeginningOfParagraph,
    MoveToEndOfDocument,
    MoveToEndOfLine,
    MoveToEndOfParagraph,
    MoveUp,
    SelectUp,
    MoveWordBackward,
    SelectWordBackward,
    MoveWordForward,
    SelectWordForward,
    MoveWordLeft,
    SelectWordLeft,
    MoveWordRight,
    SelectWordRight,
    PageUp,
    SelectPageUp,
    PageDown,
    SelectPageDown,
    ScrollToBeginningOfDocument,
    ScrollToEndOfDocument,
    ScrollLineUp,
    ScrollLineDown,
    ScrollPageUp,
    ScrollPageDown,
    Cut = 74,
    Copy,
    Paste,
    Undo,
    Delete = 79,
};

void VxEngineHandleTextInputAction(VxPlatformWindow& window, VxTextInputAction action);
