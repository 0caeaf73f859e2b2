// What the value core and the library's start-up need from the string kind.
#pragma once

#include "foundation/value.h"

// Frees what the string owns; its block stays the caller's. False when the block is longer than a string record, and
// so goes back to the allocator rather than to a pool.
[[nodiscard]] bool VxStringDestroy(VxStringRef self);
// The size of such a longer block: the record and the text that follows it.
size_t VxStringBlockSize(VxStringRef self);

// The text between double quotes.
[[nodiscard]] bool VxStringCopyDescription(VxStringRef self, VxStringRef& description);

[[nodiscard]] bool VxStringModuleInitialize();
void VxStringModuleFinalize();
