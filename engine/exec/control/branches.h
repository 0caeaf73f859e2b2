// The control structures that choose among statements, and the statements that end something early.
// Each expects the context's position to be that of its statement, and leaves its outcome as the context's status.

#pragma once

#include <optional>
#include <vector>

#include "engine/exec/control/statement_runner.h"
#include "engine/exec/retry.h"

class VxVariableReference;

namespace VxExecErrors {
constexpr VxExecError IfCondition{252};
constexpr VxExecError IfBody{253};
} // namespace VxExecErrors

// In line, since a recursive handler usually tests before it calls itself again. The branches are looked at only once
// the condition has chosen.
[[gnu::always_inline]] inline void VxExecIf(VxExecutionContext& context, VxExpression& condition,
                                            const VxStatementList& whenTrue, const VxStatementList& whenFalse)
{
    bool holds;
    if (!VxExecEvalConditionWithRetry(context, condition, VxExecErrors::IfCondition, holds))
        return;
    if (const VxStatementList& chosen = holds ? whenTrue : whenFalse; !chosen.empty())
        context.setStatus(VxExecStatementList(chosen, context, VxExecErrors::IfBody));
}

// The cases share one body, and each runs on into the next.
struct VxSwitchCase {
    VxExpressionPtr value;
    size_t firstStatement;
};

// Without a subject the cases are compared with "true".
void VxExecSwitch(VxExecutionContext& context, VxExpression* subject, std::span<const VxSwitchCase> cases,
                  std::optional<size_t> defaultStatement, VxStatementSpan body);

struct VxTryParts {
    VxStatementList tried;
    VxStatementList caught;
    VxStatementList final;
    std::unique_ptr<VxVariableReference> catchVariable;
};

void VxExecTry(VxExecutionContext& context, const VxTryParts& parts);

// Leaves a loop, a switch or the handler, goes on with the next iteration, or passes the message, as the status says.
// Exiting to the top is not a status but a flag, which every running handler obeys.
inline void VxExecExit(VxExecutionContext& context, VxExecStatus status)
{
    if (status == VxExecStatus::ExitToTop)
        Vxexittop = true;
    else
        context.setStatus(status);
}
