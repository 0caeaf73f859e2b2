// What is behind a path handle. For the library's own files.

#pragma once

#include "graphics/kit/outline.h"

struct VxGPath {
    VxGOutline outline;
    bool isValid = true, isMutable = true;
    uint32_t references = 1;
};

// The outline to add to, or null. Asking for that of an immutable path makes the path invalid.
VxGOutline* VxGPathBeginChange(VxGPathRef path);
