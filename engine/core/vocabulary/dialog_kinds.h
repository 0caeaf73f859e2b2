// The dialogs of "answer" and "ask", their options and the words for another program, under the ids of the dialog
// keyword table: the parser reads a kind as a word and the dialogs take it as it is.

#pragma once

#include <cstdint>

enum class VxDialogKind : uint16_t {
    Plain = 0,
    Clear = 1, // Also "ask password clear".
    Color = 2,
    Effect = 3,
    Error = 4,
    File = 5,
    Folder = 6,
    Information = 7,
    Password = 8,
    Printer = 9,
    Program = 10,
    Question = 11,
    Record = 12,
    Titled = 13,
    Warning = 14,
    Sheet = 15,
    Files = 16,
    Types = 17,
    Page = 19,
    Setup = 20,
    PageSetup = 21, // "page setup": two words and no entry of its own.
    Hint = 22,
};
