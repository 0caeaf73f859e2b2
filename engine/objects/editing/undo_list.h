// The steps of the last editing action. Undoing a step turns it into its inverse, so the same list serves to redo.
// TODO(#7): moving, resizing and deleting controls record no steps yet.

#pragma once

#include "engine/kernel/util/geometry.h"
#include "engine/objects/object_handle.h"

#include <cstdint>
#include <memory>
#include <vector>

struct VxFieldUndoStep;

enum class VxUndoKind : uint8_t { Move, Resize, Deleted, Restored, Text };

struct VxUndoRecord {
    VxUndoKind kind = VxUndoKind::Move;
    VxPoint offset{};   // Move: how far the control went.
    VxRectangle rect{}; // Resize: what the control had before.
    uint32_t layer = 0; // Deleted, Restored. A deleted control waits set aside (see deletion_pool.h).
    std::shared_ptr<VxFieldUndoStep> text; // Text: typing, deleting or replacing in a field.
};

class VxUndoList {
public:
    VxUndoList() = default;
    VxUndoList(const VxUndoList&) = delete;
    VxUndoList& operator=(const VxUndoList&) = delete;

    bool isEmpty() const { return m_steps.empty(); }
    // Each object is told that its steps go.
    void clear();
    void push(VxObject& object, VxUndoRecord record);
    // The latest step, when it is the object's.
    VxUndoRecord* findLast(const VxObject& object);
    void removeStepsOf(const VxObject& object);
    // Replays the steps from the latest back, which leaves them ready to redo. False when there were none.
    bool undo();

private:
    struct Step {
        VxObjectHandle object;
        VxUndoRecord record;
    };

    std::vector<Step> m_steps;
};

inline VxUndoList Vxundos;
