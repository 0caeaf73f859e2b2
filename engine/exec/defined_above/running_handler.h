// What the operations ask of the handler that runs: its name, its variables and the arguments of its run.
//
// The context holds the handler, its script and the frame of the run only as pointers. What they are is known to the
// script layer alone, above the operations, which answers these (engine/script/running_handler.cpp). Outside a
// handler, each answers for the script that runs, or as a handler without arguments or variables would.

#pragma once

#include <cstdint>

#include "engine/core/handler_kind.h"
#include "engine/core/values/exec_value.h"
#include "foundation/value.h"

class VxContainer;
class VxExecutionContext;
class VxVariable;

// The running handler's name, and whether it is a command or a function; the empty name and a command outside one.
VxNameRef VxRunningHandlerName(const VxExecutionContext& context);
VxHandlerKind VxRunningHandlerKind(const VxExecutionContext& context);

// A line each of the handler's parameters and locals, of its script's locals and, if wanted, of the globals that it
// declares, with commas between the names. Outside a handler, the script's own locals and globals.
[[nodiscard]] bool VxRunningVariableNames(const VxExecutionContext& context, bool withGlobals, VxOwnedString& names);

// The arguments of the run, numbered from 1; an argument beyond the count is empty.
uint32_t VxRunningArgumentCount(const VxExecutionContext& context);
VxExecValue VxRunningArgument(VxExecutionContext& context, uint32_t number);

// The variable that "it" is in the run; null outside one, and when "it" is a parameter taken by reference.
VxVariable* VxRunningItVariable(VxExecutionContext& context);
// Stores the value in "it", or in what the caller passed for it; false when that fails. Outside a run it does nothing.
[[nodiscard]] bool VxRunningSetIt(VxExecutionContext& context, VxExecValue&& value);

// The variable that the name means to the running handler or script, or null. A parameter taken by reference gives
// null, and then, when `passed` is given, it designates what the caller passed.
VxVariable* VxRunningFindVariable(VxExecutionContext& context, VxNameRef name, VxContainer* passed = nullptr);
