// The numbers by which script errors are reported. Parse errors and execution errors are numbered separately.
//
// Both enumerations are open: each area names its own codes beside the code that raises them, as in
//
//     namespace VxExecErrors {
//     constexpr VxExecError Example{9999};
//     }
//
// Scripts test these numbers, so they never change. tools/check-sources sees to it that each is declared once.

#pragma once

#include <cstdint>

enum class VxParseError : uint16_t { None = 0 };

enum class VxExecError : uint16_t { None = 0 };

namespace VxExecErrors {
// Raised by every layer that can run out of memory, the system services' among them.
constexpr VxExecError OutOfMemory{1};
} // namespace VxExecErrors
