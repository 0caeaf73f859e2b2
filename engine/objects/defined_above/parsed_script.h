// What objects ask of the scripts that they hold, once parsed. An object owns its parsed script and hands it to the
// handlers that run, but only the script layer, above the objects, knows what a parsed script is; it answers these in
// script/parsed_script.cpp.

#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/handler_kind.h"
#include "foundation/value.h"

class VxScriptHandler;
class VxScriptHandlerList;

void VxHandlerListDestroy(VxScriptHandlerList* list);
struct VxHandlerListDeleter {
    void operator()(VxScriptHandlerList* list) const { VxHandlerListDestroy(list); }
};
using VxOwnedHandlerList = std::unique_ptr<VxScriptHandlerList, VxHandlerListDeleter>;

// An empty list, which parsing fills.
VxOwnedHandlerList VxHandlerListCreate();

// Private handlers are found too.
VxScriptHandler* VxHandlerListFindHandler(const VxScriptHandlerList& list, VxHandlerKind kind, VxNameRef name);
// A private handler can be called only from within its own script.
bool VxHandlerIsPrivate(const VxScriptHandler& handler);

// The variables that the script declares outside its handlers, which every object that uses it as a behaviour has
// its own copy of.
uint32_t VxHandlerListLocalCount(const VxScriptHandlerList& list);
VxNameRef VxHandlerListLocalName(const VxScriptHandlerList& list, uint32_t index);
VxValueRef VxHandlerListLocalInitialValue(const VxScriptHandlerList& list, uint32_t index);
