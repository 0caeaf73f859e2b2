// The engine's side of debugging. A debugger is a set of script handlers: running handlers report to it through the
// hooks declared here, and it steers them through the trace properties.

#pragma once

#include <cstdint>

#include "engine/exec/run_state.h"
#include "engine/objects/object_handle.h"
#include "engine/script/error_codes.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxStack;
class VxVariable;

constexpr uint16_t kVxNoDebugContext = 0xFFFF;
constexpr uint16_t kVxTraceAtAnyDepth = 0xFFFF;

inline VxHandleOf<VxStack> Vxtracestack;   // The stack being debugged.
inline VxHandleOf<VxStack> Vxstoppedstack; // While the debugger has control, the stack that gets no messages.
inline VxObjectHandle Vxtracedobject;      // Is sent "traceDone" when the run ends.
inline bool Vxtracereturn = false;         // The debugger gives control back.
inline bool Vxtraceabort = false;          // The debugger stops the script.
inline uint16_t Vxtraceuntil = kVxTraceAtAnyDepth;
inline uint16_t Vxdebugcontext = kVxNoDebugContext; // The entry of the execution stack that the debugger looks at.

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
// TODO(#17): send "traceBreak".
inline void VxDebuggerBreakpoint(VxExecutionContext&, uint32_t /*line*/, uint32_t /*column*/) {}
void VxDebuggerTraceDone(VxExecutionContext& context);
// Fires the watch, if any, that applies to a variable which has just changed.
void VxDebuggerVariableChanged(VxExecutionContext& context, VxVariable& variable);

// Shows the text in the message box, or on standard output without a user interface.
void VxDebuggerPutMessage(VxExecutionContext& context, VxStringRef text);
