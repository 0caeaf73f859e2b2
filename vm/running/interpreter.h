// Running bytecode.

#pragma once

#include "vm/instance.h"
#include "vm/loaded_module.h"

// The arguments must fit the handler. An error gains a step for each frame that it leaves.
[[nodiscard]] bool VxScriptExecute(VxScriptInstance& instance, const VxScriptDefinition& handler,
                                   std::span<VxValueRef> arguments, VxOwnedValue& result);
