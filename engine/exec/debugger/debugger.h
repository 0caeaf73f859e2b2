// The engine's side of debugging. A debugger is a set of script handlers: running handlers report to it through the
// hooks declared here, and it steers them through the trace properties.

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/error_codes.h"
#include "engine/core/owned_state.h"
#include "engine/core/run_state.h"
#include "engine/exec/variables/arguments.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxObject;
class VxStack;
class VxVariable;

constexpr uint16_t kVxNoDebugContext = 0xFFFF;
constexpr uint16_t kVxTraceAtAnyDepth = 0xFFFF;

struct VxBreakpoint {
    VxObjectHandle object; // Gone with its object, after which it matches nothing and is not listed.
    uint32_t line;
    VxOwnedString info;
};

struct VxWatchedVariable {
    VxObjectHandle object;
    bool isGlobal; // Named by neither an object nor a handler: it watches an engine global.
    VxOwnedName handler;
    VxOwnedName variable;
    VxOwnedString condition;
};

// What the debugger has set and what it steers by; the engine's names of its parts are references into it.
struct VxDebuggerState {
    VxHandleOf<VxStack> traceStack;   // The stack being debugged.
    VxHandleOf<VxStack> stoppedStack; // While the debugger has control, the stack that gets no messages.
    VxObjectHandle tracedObject;      // Is sent "traceDone" when the run ends.
    bool traceReturn = false;         // The debugger gives control back.
    bool traceAbort = false;          // The debugger stops the script.
    uint16_t traceUntil = kVxTraceAtAnyDepth;
    uint16_t debugContext = kVxNoDebugContext; // The entry of the execution stack that the debugger looks at.
    uint16_t traceDelay = 500;                 // Kept for the debugger, which may pace its tracing by it.
    std::vector<VxBreakpoint> breakpoints;
    std::vector<VxWatchedVariable> watchedVariables;
};

extern VxDebuggerState Vxdebugger; // Defined in the file of this stem, which alone registers its destructor.
VX_OWNS_STATE(VxDebuggerState, Vxdebugger)

inline constexpr VxHandleOf<VxStack>& Vxtracestack = Vxdebugger.traceStack;
inline constexpr VxHandleOf<VxStack>& Vxstoppedstack = Vxdebugger.stoppedStack;
inline constexpr VxObjectHandle& Vxtracedobject = Vxdebugger.tracedObject;
inline constexpr bool& Vxtracereturn = Vxdebugger.traceReturn;
inline constexpr bool& Vxtraceabort = Vxdebugger.traceAbort;
inline constexpr uint16_t& Vxtraceuntil = Vxdebugger.traceUntil;
inline constexpr uint16_t& Vxdebugcontext = Vxdebugger.debugContext;
inline constexpr uint16_t& Vxtracedelay = Vxdebugger.traceDelay;
inline constexpr std::vector<VxBreakpoint>& Vxbreakpoints = Vxdebugger.breakpoints;
inline constexpr std::vector<VxWatchedVariable>& Vxwatchedvariables = Vxdebugger.watchedVariables;

// Whether statements are reported to the debugger.
inline bool VxDebuggerIsActive()
{
    return Vxtrace || Vxhasbreakpoints;
}

// Whether failures are too: not while a try statement or the error lock would deal with them.
bool VxDebuggerWantsErrors();

// Before each statement, and with column 0 at both ends of a handler.
void VxDebuggerTraceHook(VxExecutionContext& context, uint32_t line, uint32_t column);
// True when the failure was reported, and whatever failed should be tried again.
bool VxDebuggerTraceError(VxExecutionContext& context, uint32_t line, uint32_t column, VxExecError code);
// The breakpoint command.
void VxDebuggerBreakpoint(VxExecutionContext& context, uint32_t line, uint32_t column);
void VxDebuggerTraceDone(VxExecutionContext& context);
// Fires the watch, if any, that applies to a variable which has just changed.
void VxDebuggerVariableChanged(VxExecutionContext& context, VxVariable& variable);
void VxDebuggerUpdateVariable(VxExecutionContext& context, VxValueRef value, VxNameRef variable);

// Sends a message to the debugger, with the running handler's name, the position and the error or the info. Only the
// debugger runs until it sets traceReturn.
void VxDebuggerSendContextMessage(VxExecutionContext& context, VxNameRef message, uint32_t line, uint32_t column,
                                  std::optional<VxExecError> code, VxStringRef info);
void VxDebuggerSendMessage(VxExecutionContext& context, VxNameRef message, VxArguments arguments);

// Shows the text in the message box, or on standard output without a user interface.
void VxDebuggerPutMessage(VxExecutionContext& context, VxStringRef text);

// The execution stack, outermost first, as the debugger numbers it. Scripts see no more than 100 entries.
std::vector<VxExecutionStackEntry*> VxDebuggerExecutionStack();
// The entry that debugContext selects; none when it is beyond the stack's present depth.
VxExecutionStackEntry* VxDebuggerSelectedEntry();

// The lists of breakpoints and of watched variables, and their text: one line each, items between commas.

[[nodiscard]] bool VxDebuggerGetBreakpoints(VxOwnedString& text);
[[nodiscard]] bool VxDebuggerSetBreakpoints(VxExecutionContext& context, VxStringRef text);
// Of one object, or with null of all.
void VxDebuggerClearBreakpoints(const VxObject* object);
[[nodiscard]] bool VxDebuggerGetWatchedVariables(VxOwnedString& text);
[[nodiscard]] bool VxDebuggerSetWatchedVariables(VxExecutionContext& context, VxStringRef text);
void VxDebuggerClearWatchedVariables();
