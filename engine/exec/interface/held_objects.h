// The objects that a command works through. Handlers run between one and the next, and may delete any of them.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/objects/object_part.h"

#include <vector>

struct VxHeldObject {
    VxHeldObject(VxObjectPart resolved) : object(resolved.object), part(resolved.part) {}

    VxObjectPart get() const { return {object.get(), part}; }

    VxObjectHandle object;
    uint32_t part;
};

using VxHeldObjects = std::vector<VxHeldObject>;
