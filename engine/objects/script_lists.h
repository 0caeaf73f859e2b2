// The objects whose scripts stand in front of, or behind, every message path.
//
// Handlers change these lists while a message travels along them. So removing an object only marks its entry, and the
// run loop purges marked entries when no message is under way.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/handler_kind.h"
#include "engine/core/values/exec_status.h"
#include "engine/exec/variables/arguments.h"

#include <vector>

class VxScriptList {
public:
    VxScriptList() = default;
    // A list that keeps `hasEntries` equal to !isEmpty().
    constexpr explicit VxScriptList(bool& hasEntries) : m_hasEntries(&hasEntries) {}

    // Puts the object first, taking it from any earlier place.
    void insert(VxObject& object);
    void remove(VxObject& object);
    void purge();

    // May answer false while only removed entries are left.
    bool isEmpty() const { return m_entries.empty(); }

    // Newest first.
    std::vector<VxObject*> objects() const;

    // Offers the message to each object, newest first, until one keeps it. Answers Pass when some object passed it.
    VxExecStatus offer(VxHandlerKind kind, VxNameRef message, VxArguments arguments) const;
    // Whether offering the message could run a handler or change anything (VxObject::mayHandle).
    bool mayHandle(VxHandlerKind kind, VxNameRef message) const
    {
        return !m_entries.empty() && anyMayHandle(kind, message);
    }

private:
    bool anyMayHandle(VxHandlerKind kind, VxNameRef message) const;
    void noteEntries() const
    {
        if (m_hasEntries != nullptr)
            *m_hasEntries = !m_entries.empty();
    }

    std::vector<VxObjectHandle> m_entries; // Oldest first; an empty handle marks a removed entry.
    bool* m_hasEntries = nullptr;
};

struct VxScriptLists {
    VxScriptList front;
    VxScriptList back;
    // The stacks in use, which come just before the back scripts.
    VxScriptList libraries;
};

// The engine's names of the lists are references into this.
extern VxScriptLists Vxscriptlists;

inline constexpr VxScriptList& Vxfrontscripts = Vxscriptlists.front;
inline constexpr VxScriptList& Vxbackscripts = Vxscriptlists.back;
inline constexpr VxScriptList& Vxlibrarystacks = Vxscriptlists.libraries;

// The offer of a message to the front scripts, while the list has entries.
VxExecStatus VxUtilOfferToFrontScripts(VxHandlerKind kind, VxNameRef message, VxArguments arguments);
// Offers the message to the front scripts; NotHandled at once while none is inserted, as is usual.
inline VxExecStatus VxUtilSendToFrontScripts(VxHandlerKind kind, VxNameRef message, VxArguments arguments)
{
    if (Vxfrontscripts.isEmpty()) [[likely]]
        return VxExecStatus::NotHandled;
    return VxUtilOfferToFrontScripts(kind, message, arguments);
}

void VxUtilPurgeScripts();
