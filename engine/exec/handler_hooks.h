// Lets a component of the engine take over calls of handlers by name.
//
// The hooks are asked when a call is parsed. A call that one of them claims goes to the hooks, newest first, instead of
// along the message path.

#pragma once

#include "engine/core/values/exec_status.h"
#include "engine/exec/variables/arguments.h"

struct VxHandlerHook {
    bool (*claims)(VxNameRef handlerName);
    // Answers true, and sets the status, when it handled the call.
    bool (*call)(VxNameRef handlerName, VxArguments arguments, VxExecStatus& status);
};

// The hook must outlive its registration.
void VxHookRegister(const VxHandlerHook& hook);
// Undoes the hook's latest registration.
void VxHookUnregister(const VxHandlerHook& hook);

bool VxHookClaimsHandler(VxNameRef handlerName);
[[nodiscard]] bool VxHookCallHandler(VxNameRef handlerName, VxArguments arguments, VxExecStatus& status);
