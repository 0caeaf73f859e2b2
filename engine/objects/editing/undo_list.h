// The steps of the last editing action. Undoing a step turns it into its inverse, so the same list serves to redo.
// TODO(#7): nothing records steps yet.

#pragma once

#include "engine/kernel/util/geometry.h"

#include <cstdint>

enum class VxUndoKind : uint8_t { Move, Resize, Deleted, Restored };

struct VxUndoRecord {
    VxUndoKind kind = VxUndoKind::Move;
    VxPoint offset{};   // Move: how far the control went.
    VxRectangle rect{}; // Resize: what the control had before.
    uint32_t layer = 0; // Deleted, Restored. A deleted control waits set aside (see deletion_pool.h).
};

class VxUndoList {
public:
    void clear() {}
};

inline VxUndoList Vxundos;
