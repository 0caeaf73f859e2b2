// Writing files that must not be lost: nothing counts as written until the disk has it.

#pragma once

#include "engine/system/file_handle.h"
#include "foundation/bytes.h"
#include "foundation/value.h"

// Closes the file too.
[[nodiscard]] bool VxSystemWriteAndCommit(VxFileHandle& file, VxBytes contents);

enum class VxReplacement : uint8_t { Done, CannotCreate, CannotWrite };

// At every moment the path holds either all of its old contents or all of the new. An old file's permissions are kept.
[[nodiscard]] VxReplacement VxSystemReplaceFile(VxStringRef path, VxBytes contents);
