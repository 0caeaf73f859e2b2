/*
 * Runs a list of statements with the checks that the inline loop in the header leaves out. Each
 * statement is reported to an active debugger, executed, and then finished: its status is taken
 * out of the context, deferred actions and signals are dealt with, and a failure may be offered to
 * the debugger for another try. The first status other than Normal ends the run and is answered
 * together with its statement.
 */
#include "engine/script/control/statement_runner.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/signals.h"
#include "engine/exec/control/recursion_limit.h"
#include "engine/exec/debugger/debugger.h"

#include <atomic>

namespace {

// Reading also resets, so the next statement starts from Normal and an old failure is not seen
// twice.
VxExecStatus takeStatus(VxExecutionContext& context)
{
    const VxExecStatus status = context.status();
    context.setStatus(VxExecStatus::Normal);
    return status;
}

void doPendingWork()
{
    if (Vxdeferredactions != 0)
        VxUtilRunDeferredActions(kVxDeferredAll);
    // Relaxed order is enough to read the flag itself; it orders no other memory.
    if (std::atomic_ref(Vxstatementflags.signalled).load(std::memory_order_relaxed))
        VxDispatchSystemSignals();
}

// The debugger may mend the cause of a failure. Success counts only while it goes on tracing.
VxExecStatus retryUnderDebugger(VxStatement& statement, VxExecutionContext& context, VxExecError code)
{
    while (VxDebuggerTraceError(context, statement.line(), statement.column(), code)) {
        statement.exec(context);
        const VxExecStatus status = takeStatus(context);
        if (!Vxtrace)
            break;
        if (status != VxExecStatus::Error)
            return status;
    }
    return VxExecStatus::Error;
}

VxExecStatus finishStatement(VxStatement& statement, VxExecutionContext& context, VxExecError code,
                             VxDebuggerOffer offer)
{
    // The status is taken before the pending work, which therefore starts with a Normal context
    // and cannot replace what the statement left.
    const VxExecStatus status = takeStatus(context);
    doPendingWork();
    if (status != VxExecStatus::Error)
        return status;
    // Always needs just an active debugger. OutsideTry also needs no try in progress and no error
    // lock.
    const bool offered = offer == VxDebuggerOffer::Always ? VxDebuggerIsActive() : VxDebuggerWantsErrors();
    return offered ? retryUnderDebugger(statement, context, code) : status;
}

} // namespace

VxRunOutcome VxRunStatementsAttentively(VxStatementSpan statements, VxExecutionContext& context, VxExecError code,
                                        VxDebuggerOffer offer, bool firstHasRun)
{
    if (statements.empty()) {
        doPendingWork(); // A signal must be able to end a loop without a body.
    } else if (!firstHasRun && VxMachineStackExhausted()) {
        VxReportRecursionLimit(context.object());
        return {VxExecStatus::Error, statements.front().get()};
    }

    for (const VxStatementPtr& statement : statements) {
        // True at most once: with three statements and firstHasRun set, the first is merely
        // finished, while the second and third are traced and executed too.
        if (!std::exchange(firstHasRun, false)) {
            if (VxDebuggerIsActive()) {
                VxDebuggerTraceHook(context, statement->line(), statement->column());
                if (Vxexittop)
                    break;
            }
            context.setPosition(statement->line(), statement->column());
            statement->exec(context);
        }
        if (const VxExecStatus status = finishStatement(*statement, context, code, offer);
            status != VxExecStatus::Normal)
            return {status, statement.get()};
        // Tested after the status, so a status left by the statement is answered even when every
        // handler is to end.
        if (Vxexittop)
            break;
    }
    return {VxExecStatus::Normal, nullptr};
}
