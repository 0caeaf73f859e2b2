// The checks of secure mode that refuse an operation to the running script: each answers whether its category is
// allowed and, when it is not, adds an error line at the given position; the caller must then do no part of the
// operation. They report through the execution errors, so they are script/secure_mode_checks.cpp's.

#pragma once

#include <cstdint>

[[nodiscard]] bool VxSecureModeCheckDisk(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckNetwork(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckProcess(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckPrinting(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckPrivacy(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckAppleScript(uint16_t line = 0, uint16_t column = 0);
[[nodiscard]] bool VxSecureModeCheckAlternateLanguages(uint16_t line = 0, uint16_t column = 0);
