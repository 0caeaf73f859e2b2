// Runs statements one after another. Between two of them there is a single test unless the debugger is active, an
// action has been deferred or every handler is to end.

#pragma once

#include <span>

#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/exec/context.h"
#include "engine/script/statement.h"

using VxStatementSpan = std::span<const VxStatementPtr>;

struct VxRunOutcome {
    VxExecStatus status;
    const VxStatement* last; // The statement that left the status, unless that is Normal.
};

// Whether a try statement in progress keeps failures from the debugger.
enum class VxDebuggerOffer : uint8_t { OutsideTry, Always };

// The careful way, for VxRunStatements. With `firstHasRun`, the first statement has just left its status in the
// context.
VxRunOutcome VxRunStatementsAttentively(VxStatementSpan statements, VxExecutionContext& context, VxExecError code,
                                        VxDebuggerOffer offer, bool firstHasRun);

// The loop of VxRunStatements, for a caller that has found no flag set and has made sure that the machine stack has
// room at this depth (a handler's check of the recursion limit does, since that limit lies above the stack's floor).
[[gnu::always_inline]] inline VxRunOutcome
VxRunStatementsUnattended(VxStatementSpan statements, VxExecutionContext& context, VxExecError code,
                          VxDebuggerOffer offer = VxDebuggerOffer::OutsideTry)
{
    for (const VxStatementPtr *next = statements.data(), *end = next + statements.size(); next != end; ++next) {
        VxStatement& statement = **next;
        context.setPosition(statement.line(), statement.column());
        statement.exec(context);
        if (Vxstatementflags.any()) [[unlikely]]
            return VxRunStatementsAttentively({next, end}, context, code, offer, true);
        if (const VxExecStatus status = context.status(); status != VxExecStatus::Normal) {
            context.setStatus(VxExecStatus::Normal);
            return {status, &statement};
        }
    }
    return {VxExecStatus::Normal, nullptr};
}

// Goes on until a statement leaves a status other than Normal, or Vxexittop is set. The status is answered, and the
// context's is Normal again. The code is only what the debugger is told of a failure.
[[gnu::always_inline]] inline VxRunOutcome VxRunStatements(VxStatementSpan statements, VxExecutionContext& context,
                                                           VxExecError code,
                                                           VxDebuggerOffer offer = VxDebuggerOffer::OutsideTry)
{
    if (Vxstatementflags.any() || VxMachineStackExhausted()) [[unlikely]]
        return VxRunStatementsAttentively(statements, context, code, offer, false);
    return VxRunStatementsUnattended(statements, context, code, offer);
}

// Runs the body of a control structure, throwing the code when a statement fails.
[[gnu::always_inline]] inline VxExecStatus VxExecStatementList(VxStatementSpan statements, VxExecutionContext& context,
                                                               VxExecError code)
{
    const VxExecStatus status = VxRunStatements(statements, context, code).status;
    if (status == VxExecStatus::Error) [[unlikely]] {
        if (Vxexittop)
            return VxExecStatus::Normal;
        context.throwError(code);
    }
    return status;
}

// The rest of statements of which the first `ran` have run in one go (VxFlatStatements), the last of them leaving the
// status `left`, run as VxExecStatementList runs them, throwing the code when a statement fails; the status is
// answered. In line, for a caller's own out-of-line function.
[[gnu::always_inline]] inline VxExecStatus VxRunRestOfStatements(VxStatementSpan statements,
                                                                 VxExecutionContext& context, size_t ran,
                                                                 VxExecStatus left, VxExecError code)
{
    if (ran == 0)
        return VxExecStatementList(statements, context, code);
    if (!Vxstatementflags.any())
        return left != VxExecStatus::Normal ? left : VxExecStatementList(statements.subspan(ran), context, code);

    // What the last statement that ran leaves to do between statements is done as after any other, which then takes
    // the status that it left.
    context.setStatus(left);
    const VxExecStatus status =
        VxRunStatementsAttentively(statements.subspan(ran - 1), context, code, VxDebuggerOffer::OutsideTry, true)
            .status;
    if (status != VxExecStatus::Error)
        return status;
    if (Vxexittop)
        return VxExecStatus::Normal;
    context.throwError(code);
    return status;
}
