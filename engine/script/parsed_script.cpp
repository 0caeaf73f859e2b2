// What objects, which hold parsed scripts without knowing them, ask of them (objects/defined_above/parsed_script.h).

#include "engine/objects/defined_above/parsed_script.h"

#include "engine/script/handler.h"
#include "engine/script/handler_list.h"

#include <memory>

void VxHandlerListDestroy(VxScriptHandlerList* list)
{
    // Takes ownership, so the list is deleted on return; null does nothing. Deleting needs the
    // complete type, which this layer includes.
    const std::unique_ptr<VxScriptHandlerList> owned(list);
}

VxOwnedHandlerList VxHandlerListCreate()
{
    // The caller owns the new list.
    return VxOwnedHandlerList(new VxScriptHandlerList());
}

VxScriptHandler* VxHandlerListFindHandler(const VxScriptHandlerList& list, VxHandlerKind kind, VxNameRef name)
{
    return list.findHandler(kind, name);
}

bool VxHandlerIsPrivate(const VxScriptHandler& handler)
{
    return handler.isPrivate();
}

uint32_t VxHandlerListLocalCount(const VxScriptHandlerList& list)
{
    return list.getLocalCount();
}

// The index goes to the list as it is, with no range check at this level.
VxNameRef VxHandlerListLocalName(const VxScriptHandlerList& list, uint32_t index)
{
    return list.getLocalName(index);
}

// Takes the same index as VxHandlerListLocalName, so one loop up to VxHandlerListLocalCount can
// read both.
VxValueRef VxHandlerListLocalInitialValue(const VxScriptHandlerList& list, uint32_t index)
{
    return list.getInitialValue(index);
}
