// The handler values that stand for a module's own handlers.

#pragma once

#include "vm/instance.h"

struct VxScriptHandlerTarget {
    VxScriptInstance* instance; // Null once it has gone, and with it the definition.
    VxScriptDefinition* handler;
    VxStringRef description;
};

// Null for a handler value that was made by someone else.
VxScriptHandlerTarget* VxScriptTargetOfHandlerValue(VxHandlerRef value);

bool VxScriptThrowInstanceIsGone(const VxScriptHandlerTarget& target);
