// The steps of the last editing action. Undoing a step turns it into its inverse, so the same list serves to redo.
//
// A deleted control waits set aside (see deletion_pool.h) for as long as its step lives, and goes to the deletion
// pool when the step is dropped. Destroying an object removes all of its steps, so no step names a destroyed object.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/core/values/exec_status.h"

#include <cstdint>
#include <memory>
#include <vector>

class VxObject;
struct VxFieldUndoStep;

// An image that is painted keeps what it needs for undoing in itself.
enum class VxUndoKind : uint8_t { Move, Resize, Deleted, Restored, Text, Painted };

struct VxUndoRecord {
    VxUndoKind kind = VxUndoKind::Move;
    VxPoint offset{};                      // Move: how far the control went.
    VxRectangle rect{};                    // Resize: what the control had before.
    uint32_t layer = 0;                    // Deleted, Restored.
    std::shared_ptr<VxFieldUndoStep> text; // Text: typing, deleting or replacing in a field.
};

class VxUndoList {
public:
    VxUndoList() = default;
    VxUndoList(const VxUndoList&) = delete;
    VxUndoList& operator=(const VxUndoList&) = delete;
    ~VxUndoList();

    bool isEmpty() const { return m_steps.empty(); }
    size_t size() const { return m_steps.size(); }
    // Appends a step and sends "undoChanged" to the object.
    VxExecStatus push(VxObject& object, VxUndoRecord record);
    void clear();
    // Drops every step of the object. Its destructor calls this, and then nothing is scheduled for deletion. Every
    // change of a field's text asks, and mostly there is nothing to undo, which is answered in line.
    void removeStepsOf(const VxObject& object, bool isBeingDestroyed = false)
    {
        if (!m_steps.empty() || m_beingUndone != nullptr)
            dropStepsOf(object, isBeingDestroyed);
    }
    // The latest step, when it is the object's: a field extends the step that it is typing into.
    VxUndoRecord* findLast(const VxObject& object);
    // Undoes every step, oldest first, and keeps them newest first, so that the next call redoes them. False when
    // there is nothing to undo.
    bool undo();

private:
    struct Step {
        VxObject* object;
        VxUndoRecord record;
    };
    using Steps = std::vector<Step>;

    static void release(Step& step, bool isBeingDestroyed);
    void dropStepsOf(const VxObject& object, bool isBeingDestroyed);

    Steps m_steps;
    Steps* m_beingUndone = nullptr;
};

extern VxUndoList Vxundos; // Defined in the file of this stem, which alone registers its destructor.
