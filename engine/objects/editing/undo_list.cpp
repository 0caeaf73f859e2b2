/*
 * Holds the steps of one editing action in a list that undo() runs through, reverses and puts
 * back. While it runs, the steps sit in a local list that m_beingUndone points to, and m_steps is
 * free to take what handlers push. Steps are given up through release(), which empties a step
 * before it calls the object.
 */
#include "engine/objects/editing/undo_list.h"

#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/object.h"

#include <algorithm>

constinit VxUndoList Vxundos;

VxUndoList::~VxUndoList()
{
    // At the end of the process nothing is left to schedule.
    for (Step& step : m_steps)
        release(step, true);
}

void VxUndoList::release(Step& step, bool isBeingDestroyed)
{
    // The pointer is cleared before the object is called, so a second release of the same step
    // returns at the check below.
    VxObject* object = std::exchange(step.object, nullptr);
    if (object == nullptr || isBeingDestroyed)
        return;
    object->freeUndo(step.record);
    if (step.record.kind == VxUndoKind::Deleted)
        object->scheduleDeletion();
}

VxExecStatus VxUndoList::push(VxObject& object, VxUndoRecord record)
{
    m_steps.push_back({&object, std::move(record)});
    return object.sendMessage(VxNames::UndoChanged);
}

void VxUndoList::clear()
{
    // The list is moved out first, so that calls from release() into objects cannot disturb the
    // loop by changing m_steps.
    Steps steps = std::exchange(m_steps, {});
    for (Step& step : steps)
        release(step, false);
}

void VxUndoList::dropStepsOf(const VxObject& object, bool isBeingDestroyed)
{
    // undo() is iterating over these steps, so they are only emptied here; it passes over them and
    // erases them at its end.
    if (m_beingUndone) {
        for (Step& step : *m_beingUndone) {
            if (step.object == &object)
                release(step, isBeingDestroyed);
        }
    }
    const auto kept = std::ranges::stable_partition(m_steps, [&](const Step& step) { return step.object != &object; });
    Steps removed(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    m_steps.erase(kept.begin(), kept.end());
    for (Step& step : removed)
        release(step, isBeingDestroyed);
}

VxUndoRecord* VxUndoList::findLast(const VxObject& object)
{
    return !m_steps.empty() && m_steps.back().object == &object ? &m_steps.back().record : nullptr;
}

bool VxUndoList::undo()
{
    if (m_steps.empty())
        return false;
    Steps steps = std::exchange(m_steps, {});
    {
        const VxScopedValue undoing(m_beingUndone, &steps);
        for (Step& step : steps) {
            if (VxObject* object = step.object) {
                const VxObjectPin pin(*object);
                object->undo(step.record);
            }
        }
    }
    // Steps that handlers recorded meanwhile stay after those that were undone.
    std::ranges::reverse(steps);
    // With steps A and B undone and C pushed by a handler, the list becomes B, A, C.
    std::erase_if(steps, [](const Step& step) { return step.object == nullptr; });
    steps.insert(steps.end(), std::make_move_iterator(m_steps.begin()), std::make_move_iterator(m_steps.end()));
    m_steps = std::move(steps);
    return true;
}
