// Turns recursion that goes too deep into a script error.

#pragma once

#include "engine/core/machine_stack.h"

class VxObject;

// Records the error, with the object (which may be null) as its place.
[[gnu::cold]] void VxReportRecursionLimit(VxObject* object);

[[nodiscard]] inline bool VxEnsureRecursionAllowed(VxObject* object)
{
    if (!VxRecursionLimitReached()) [[likely]]
        return true;
    VxReportRecursionLimit(object);
    return false;
}
