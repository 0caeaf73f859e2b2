// A file's resource fork is kept in an AppleDouble file, "._name", beside it. A file without one has an empty fork.

#pragma once

#include "foundation/bytes.h"
#include "foundation/value.h"

#include <optional>

struct VxAppleDoubleEntry {
    uint32_t id;
    VxBytes contents; // Within the bytes that were parsed.
};

std::optional<std::vector<VxAppleDoubleEntry>> VxAppleDoubleParse(VxBytes bytes);

// These take the path of the file itself, as the system interface does. A companion that is damaged, or is something
// else of that name, is never overwritten or removed.

[[nodiscard]] bool VxResourceForkRead(VxStringRef path, std::vector<uint8_t>& fork);
[[nodiscard]] bool VxResourceForkWrite(VxStringRef path, VxBytes fork);
size_t VxResourceForkGetSize(VxStringRef path);

// For a file that has just been deleted, or renamed.
void VxResourceForkDelete(VxStringRef path);
void VxResourceForkMove(VxStringRef oldPath, VxStringRef newPath);
