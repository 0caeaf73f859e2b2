// Execution errors that several kinds of object raise.

#pragma once

#include "engine/core/error_codes.h"

namespace VxExecErrors {
constexpr VxExecError ObjectCantBeDeleted{347};
constexpr VxExecError NotAMainStack{566};
constexpr VxExecError GroupCantBeShared{721};
} // namespace VxExecErrors

// Records that an object may not be deleted, for `return VxObjectRefuseDeletion();`.
bool VxObjectRefuseDeletion();
