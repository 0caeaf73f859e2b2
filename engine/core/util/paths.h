// Slash-separated paths as text. Nothing here looks at the disk.
#pragma once

#include "foundation/value.h"

// Begins with "/", or with a drive letter and ":".
bool VxUtilPathIsAbsolute(VxStringRef path);

// Joins with exactly one "/", or with none after a drive.
[[nodiscard]] bool VxUtilPathJoin(VxStringRef base, VxStringRef tail, VxOwnedString& path);

// Removes doubled slashes, and the "." and ".." components that a slash follows.
[[nodiscard]] bool VxUtilNormalizePath(VxStringRef path, VxOwnedString& normalized);
