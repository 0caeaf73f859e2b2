/*
 * Keeps the hooks that take over handler calls, letting any of them claim a name and giving a call
 * to the first that handles it.
 */
#include "engine/exec/handler_hooks.h"

#include <algorithm>
#include <vector>

namespace {

constinit std::vector<const VxHandlerHook*> hooks; // Newest first.

}

void VxHookRegister(const VxHandlerHook& hook)
{
    hooks.insert(hooks.begin(), &hook);
}

void VxHookUnregister(const VxHandlerHook& hook)
{
    if (const auto found = std::ranges::find(hooks, &hook); found != hooks.end())
        hooks.erase(found);
}

bool VxHookClaimsHandler(VxNameRef handlerName)
{
    // Walks the live list, so claims must not register or unregister hooks.
    return std::ranges::any_of(hooks, [&](const VxHandlerHook* hook) { return hook->claims(handlerName); });
}

bool VxHookCallHandler(VxNameRef handlerName, VxArguments arguments, VxExecStatus& status)
{
    // A call may register or unregister hooks.
    const std::vector<const VxHandlerHook*> asked = hooks;
    // A hook unregistered meanwhile is still asked, so it must still exist.
    return std::ranges::any_of(asked,
                               [&](const VxHandlerHook* hook) { return hook->call(handlerName, arguments, status); });
}
