#include "engine/objects/editing/undo_list.h"

#include "engine/objects/object.h"

#include <algorithm>

void VxUndoList::clear()
{
    std::vector<Step> steps = std::move(m_steps);
    m_steps.clear();
    for (Step& step : steps) {
        if (VxObject* object = step.object.get())
            object->freeUndo(step.record);
    }
}

void VxUndoList::push(VxObject& object, VxUndoRecord record)
{
    m_steps.push_back({&object, std::move(record)});
}

VxUndoRecord* VxUndoList::findLast(const VxObject& object)
{
    return !m_steps.empty() && m_steps.back().object == &object ? &m_steps.back().record : nullptr;
}

void VxUndoList::removeStepsOf(const VxObject& object)
{
    std::erase_if(m_steps, [&](const Step& step) { return step.object == &object; });
}

bool VxUndoList::undo()
{
    if (m_steps.empty())
        return false;
    // A handler that runs meanwhile may clear or refill the list; the steps being replayed are kept aside.
    std::vector<Step> steps = std::move(m_steps);
    m_steps.clear();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (VxObject* object = step->object.get())
            object->undo(step->record);
    }
    if (m_steps.empty()) {
        std::ranges::reverse(steps);
        m_steps = std::move(steps);
    }
    return true;
}
