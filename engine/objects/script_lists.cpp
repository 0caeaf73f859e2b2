/*
 * Keeps the lists of objects that are offered messages outside the normal path, and walks them
 * from newest to oldest. New entries are appended, so a walk runs from the end of the vector to
 * its start. Removing empties a handle instead of erasing it, which keeps the indices steady for
 * an offer still under way; purge erases the empty handles later.
 */
#include "engine/objects/script_lists.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/object.h"

#include <algorithm>

// Only the front list mirrors itself in a flag; for the other two noteEntries does nothing.
constinit VxScriptLists Vxscriptlists{.front = VxScriptList(Vxpathflags.frontScripts)};

void VxScriptList::insert(VxObject& object)
{
    VxNoteMessagePathChange();
    // An object inserted again leaves an empty handle at its old place until the next purge.
    remove(object);
    m_entries.emplace_back(&object);
    noteEntries();
}

void VxScriptList::remove(VxObject& object)
{
    VxNoteMessagePathChange();
    for (VxObjectHandle& entry : m_entries) {
        if (entry == &object)
            entry.reset();
    }
}

void VxScriptList::purge()
{
    // Every pass of the run loop purges, and most lists are empty.
    if (m_entries.empty())
        return;
    std::erase_if(m_entries, [](const VxObjectHandle& entry) { return !entry; });
    VxNoteMessagePathChange();
    noteEntries();
}

std::vector<VxObject*> VxScriptList::objects() const
{
    std::vector<VxObject*> objects;
    for (size_t index = m_entries.size(); index-- > 0;) {
        if (VxObject* object = m_entries[index].get())
            objects.push_back(object);
    }
    return objects;
}

VxExecStatus VxScriptList::offer(VxHandlerKind kind, VxNameRef message, VxArguments arguments) const
{
    VxExecStatus answer = VxExecStatus::NotHandled;
    // By index, since a handler may add entries.
    for (size_t index = m_entries.size(); index-- > 0;) {
        VxObject* object = m_entries[index].get();
        // A removed entry repeats the answer so far, so it neither ends the walk nor loses an
        // earlier Pass.
        const VxExecStatus status = object ? object->handle(kind, message, arguments, nullptr) : answer;
        if (status == VxExecStatus::Pass)
            answer = status;
        else if (status != VxExecStatus::NotHandled)
            return status;
    }
    return answer;
}

bool VxScriptList::anyMayHandle(VxHandlerKind kind, VxNameRef message) const
{
    return std::ranges::any_of(m_entries, [&](const VxObjectHandle& entry) {
        VxObject* object = entry.get();
        return object != nullptr && object->mayHandle(kind, message, nullptr);
    });
}

VxExecStatus VxUtilOfferToFrontScripts(VxHandlerKind kind, VxNameRef message, VxArguments arguments)
{
    const VxScopedValue dynamicPath(Vxdynamicpath, Vxdynamiccard.isValid());
    return Vxfrontscripts.offer(kind, message, arguments);
}

void VxUtilPurgeScripts()
{
    Vxlibrarystacks.purge();
    Vxbackscripts.purge();
    Vxfrontscripts.purge();
}
