// What the hooks of debugger.h do: each is a message to the debugger, sent to the object that runs, or a line put in
// the message box.

#include "engine/exec/debugger/debugger.h"

#include "engine/core/defined_above/nested_state.h"
#include "engine/core/defined_above/object_handle.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/machine_stack.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/interface/message_box.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/object.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/file_handle.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <tuple>

namespace {

// The longest execution stack that is shown: DebuggedEntry adds nothing once it is reached, and
// VxDebuggerExecutionStack cuts its list to it.
constexpr uint16_t kListedDepth = VxExecutionStackEntry::kListedDepth;
// Bounds one pass of the wait in VxDebuggerSendMessage, not the whole stop: the loop there starts
// another wait until its flags say otherwise.
constexpr double kDebuggerWait = 10;

// Set while a TraceError message is being handled, so that an error raised by the debugger's own
// handlers is not reported to the debugger in turn.
bool reportingError = false;

uint32_t executionDepth()
{
    uint32_t depth = 0;
    for (const VxExecutionStackEntry* entry = Vxexecutionstack; entry; entry = entry->outer)
        ++depth;
    return depth;
}

// The object whose script is running: for a parent script, the object that holds it.
VxObject* scriptObjectOf(const VxExecutionContext& context)
{
    if (const VxParentScriptUse* use = context.parentScriptUse(); use && use->getParentObject())
        return use->getParentObject();
    return context.object();
}

VxNameRef handlerNameOf(const VxExecutionContext& context)
{
    return VxRunningHandlerName(context);
}

// The context joins the execution stack while the debugger has it, unless the stack is full.
class DebuggedEntry {
public:
    // With a full stack neither step happens: the context keeps its old position and m_entry stays
    // empty, so there is nothing to take off again at the end of the scope.
    DebuggedEntry(VxExecutionContext& context, uint32_t line, uint32_t column)
    {
        if (executionDepth() < kListedDepth) {
            context.setPosition(line, column);
            m_entry.emplace(context, line, column);
        }
    }

private:
    std::optional<VxExecutionStackEntry> m_entry;
};

} // namespace

bool VxDebuggerWantsErrors()
{
    // Both kinds of lock silence the debugger: a positive Vxtrylock, and the flag that
    // VxEngineExecLockErrors sets.
    return VxDebuggerIsActive() && Vxtrylock <= 0 && !Vxlockerrors;
}

std::vector<VxExecutionStackEntry*> VxDebuggerExecutionStack()
{
    std::vector<VxExecutionStackEntry*> entries;
    for (VxExecutionStackEntry* entry = Vxexecutionstack; entry; entry = entry->outer)
        entries.push_back(entry);
    // The links run from the innermost entry outwards, so reversing puts the outermost first.
    // Cutting after that drops the innermost entries and keeps the indexes of the others, which
    // Vxdebugcontext relies on.
    std::ranges::reverse(entries);
    if (entries.size() > kListedDepth)
        entries.resize(kListedDepth);
    return entries;
}

VxExecutionStackEntry* VxDebuggerSelectedEntry()
{
    if (Vxdebugcontext == kVxNoDebugContext)
        return nullptr;
    const std::vector<VxExecutionStackEntry*> entries = VxDebuggerExecutionStack();
    // The index may be out of date, as the stack can have shrunk since it was chosen. With three
    // entries, 2 gives the innermost and 3 gives null.
    return Vxdebugcontext < entries.size() ? entries[Vxdebugcontext] : nullptr;
}

void VxDebuggerTraceHook(VxExecutionContext& context, uint32_t line, uint32_t column)
{
    // The statements typed into the message box are never traced.
    if (context.handler() && VxRunningHandlerName(context) == VxNames::Message)
        return;
    // A step wins over breakpoints: the return below keeps one statement from stopping twice. With
    // Vxtraceuntil at 2, a statement at depth 3 does not step but still goes on to the breakpoint
    // check.
    if (Vxtrace && (Vxtraceuntil == kVxTraceAtAnyDepth || Vxtraceuntil == executionDepth())) {
        // Reset before the message goes out, so that a depth which the debugger's handlers choose
        // during the stop is not overwritten.
        Vxtraceuntil = kVxTraceAtAnyDepth;
        VxDebuggerSendContextMessage(context, VxNames::Trace, line, column, std::nullopt, nullptr);
        return;
    }
    if (!Vxhasbreakpoints)
        return;
    const VxObject* object = scriptObjectOf(context);
    // A handler of the debugger may change the list meanwhile.
    for (size_t index = 0; index < Vxbreakpoints.size(); ++index) {
        const VxBreakpoint& breakpoint = Vxbreakpoints[index];
        if (breakpoint.line == line && breakpoint.object && breakpoint.object.get() == object) {
            // Holds the text by itself, because the handler may remove this breakpoint while the
            // message is being sent. The reference into the list is not used after that.
            const VxOwnedString info = VxRetained(breakpoint.info.get());
            VxDebuggerSendContextMessage(context, VxNames::TraceBreak, line, column, std::nullopt, info);
        }
    }
}

bool VxDebuggerTraceError(VxExecutionContext& context, uint32_t line, uint32_t column, VxExecError code)
{
    // A nested error is refused with false, and Vxerrorlock stays as it was.
    if (reportingError)
        return false;
    {
        const VxScopedValue reporting(reportingError, true);
        VxDebuggerSendContextMessage(context, VxNames::TraceError, line, column, code, nullptr);
    }
    // Raised only after the debugger has finished with the error, so the lock is not yet in force
    // while the TraceError message is handled.
    ++Vxerrorlock;
    return true;
}

void VxDebuggerBreakpoint(VxExecutionContext& context, uint32_t line, uint32_t column)
{
    VxDebuggerSendContextMessage(context, VxNames::TraceBreak, line, column, std::nullopt, nullptr);
}

void VxDebuggerTraceDone(VxExecutionContext& context)
{
    VxDebuggerSendMessage(context, VxNames::TraceDone, {});
}

void VxDebuggerUpdateVariable(VxExecutionContext& context, VxValueRef value, VxNameRef variable)
{
    // Passes the position that the context already has, so entering the stack does not move it.
    const DebuggedEntry entry(context, context.line(), context.column());
    const VxArgument arguments[] = {VxArgument(double(context.line())), VxArgument(VxValueRef(variable)),
                                    VxArgument(value ? value : kVxEmptyString)};
    VxDebuggerSendMessage(context, VxNames::UpdateVariable, arguments);
}

void VxDebuggerVariableChanged(VxExecutionContext& context, VxVariable& variable)
{
    const VxNameRef handler = handlerNameOf(context);
    for (const VxWatchedVariable& watch : Vxwatchedvariables) {
        // A watch on a global matches by name alone, whatever object runs. Any other watch also
        // needs its own object to be the running one and, if it names a handler, that handler to
        // be running.
        const bool applies = VxNameIsEqualToCaseless(watch.variable, variable.name()) &&
                             (watch.isGlobal ? variable.isGlobal()
                                             : watch.object && watch.object.get() == context.object() &&
                                                   (!watch.handler || VxNameIsEqualToCaseless(watch.handler, handler)));
        if (!applies)
            continue;
        // The first watch that applies decides.
        VxOwnedValue holds;
        // Evaluating the condition can run script that changes the watches, so the text is held
        // here. Every path from here on returns, so the loop never steps through a list that
        // changed under it.
        const VxOwnedString condition = VxRetained(watch.condition.get());
        if (!VxStringIsEmpty(condition)) {
            const bool evaluated = context.evalExprText(condition, holds);
            // A condition that fails must not disturb the script that set the variable, so the
            // status is cleared before the outcome is looked at.
            context.setStatus(VxExecStatus::Normal);
            if (!evaluated || holds.get() != kVxTrue)
                return;
        }
        // Name and value are held for the whole message, since the debugger's handlers may change
        // the variable. They are read after the condition, and so include what it may have done.
        const VxOwnedName name = VxRetained(variable.name());
        VxOwnedValue value = VxRetained(variable.getValueRef());
        VxDebuggerUpdateVariable(context, value, name);
        return;
    }
}

void VxDebuggerSendContextMessage(VxExecutionContext& context, VxNameRef message, uint32_t line, uint32_t column,
                                  std::optional<VxExecError> code, VxStringRef info)
{
    // Entered before the message is sent, so that the debugger finds the stopped context in the
    // execution stack, at the given position.
    const DebuggedEntry entry(context, line, column);
    VxArgumentList arguments;
    arguments.add(VxValueRef(handlerNameOf(context)));
    arguments.add(double(line));
    arguments.add(double(column));
    // The message has three arguments, and a fourth for the error text or a breakpoint's info.
    // With a code, the info is ignored.
    if (code) {
        Vxexecerrors.add(*code, line, column);
        if (context.object())
            Vxexecerrors.addWithValue(VxExecErrors::InObject, 0, 0, context.object()->getLongId());
        arguments.add(VxValueRef(Vxexecerrors.copyAsString()));
    } else if (info && !VxStringIsEmpty(info)) {
        arguments.add(VxValueRef(info));
    }
    VxDebuggerSendMessage(context, message, arguments);
    // The error was consumed by the message, so its records must not turn up in a later one.
    // Without a code the list is left alone here.
    if (code)
        Vxexecerrors.clear();
}

void VxDebuggerSendMessage(VxExecutionContext& context, VxNameRef message, VxArguments arguments)
{
    VxObject* object = context.object();
    if (!object)
        return;
    // Read before the nested state begins, because the final value is worked out from it after the
    // block.
    const bool exitTop = Vxexittop;
    bool aborted = false;
    bool resumeTracing = false;
    {
        const VxNestedState nested(false);
        // Keeps VxDebuggerTraceHook from stepping through the debugger's own handlers.
        Vxtrace = false;
        VxStack* stopped = Vxtracestack ? Vxtracestack.get() : object->getStack();
        const VxScopedValue stoppedStack(Vxstoppedstack, VxHandleOf<VxStack>(stopped));
        // The debugger has a result of its own, and runs however deep the script that it looks at has gone.
        VxVariable debuggerResult(VxNames::DebuggerResult);
        const VxScopedValue result(Vxresult, &debuggerResult);
        // Cleared before sending, since a handler may set either one during the message itself. If
        // Vxtracereturn is set by then, the loop below does not wait at all.
        Vxtracereturn = Vxtraceabort = false;
        const VxScopedValue recursionFloor(Vxrecursionfloor, Vxmachinestackfloor);

        // The message may delete the object, so it is tested through this handle before it becomes
        // the traced object.
        const VxObjectHandle target(object);
        // Any status but Normal means no stop: the script goes on at once, with tracing off.
        if (object->sendMessage(message, arguments) == VxExecStatus::Normal) {
            while (!Vxtracereturn && !Vxquit) {
                VxUtilStateReset(false);
                std::ignore = Vxscreen->wait(kDebuggerWait, true, true);
            }
            if (!Vxtracedobject && target)
                Vxtracedobject = target.get();
            aborted = std::exchange(Vxtraceabort, false);
            // Stepping goes on only if the debugger did not abort and a stack is set to be traced.
            resumeTracing = !aborted && Vxtracestack;
        }
    }
    // Set after the block, when the scoped values have been put back. An abort turns tracing off
    // and makes Vxexittop true; otherwise Vxexittop gets back the value it had on entry.
    Vxtrace = resumeTracing;
    Vxexittop = exitTop || aborted;
}

void VxDebuggerPutMessage(VxExecutionContext&, VxStringRef text)
{
    if (!Vxnoui)
        return VxIdeShowInMessageBox(text);

    std::string line = VxStringConvertToNative(text);
    // Only a missing line end is added: "a" becomes "a\n", "a\n" stays as it is, and an empty text
    // writes a bare line end.
    if (!line.ends_with('\n'))
        line += '\n';
    std::ignore = Vxstdout->write(line.data(), line.size()); // A script has no way to learn that nobody reads it.
}
