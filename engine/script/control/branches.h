// The control structures that choose among statements, and the statements that end something early.
// Each expects the context's position to be that of its statement, and leaves its outcome as the context's status.

#pragma once

#include <optional>
#include <vector>

#include "engine/script/control/statement_runner.h"
#include "engine/script/retry.h"

class VxFlatStatements;
class VxVariableReference;

namespace VxExecErrors {
constexpr VxExecError IfCondition{252};
constexpr VxExecError IfBody{253};
} // namespace VxExecErrors

// A branch of one statement, as an "if" on one line has, runs without a loop around it, and its status stays in the
// context. The careful way takes over as soon as a flag is set or the statement fails.
[[gnu::cold, gnu::noinline]] void VxExecBranchAttentively(VxExecutionContext& context, const VxStatementList& branch,
                                                          bool hasRun);

// A branch of several statements is the usual shape of a block, so its loop is compiled for speed out of line, apart
// from the careful way.
[[gnu::noinline]] void VxExecBranchOfSeveral(VxExecutionContext& context, const VxStatementList& branch);
// The same for a branch whose first statements run in one go.
[[gnu::noinline]] void VxExecBranchFlatly(VxExecutionContext& context, const VxStatementList& branch,
                                          const VxFlatStatements& flat);

// `flat`, where it holds statements, runs the first statements of a branch of several (VxBranchFlatStatements). It is
// looked at only for a branch of several, so that a branch of one statement pays nothing for it.
[[gnu::always_inline]] inline void VxExecBranch(VxExecutionContext& context, const VxStatementList& branch,
                                                const std::unique_ptr<VxFlatStatements>* flat = nullptr)
{
    if (Vxstatementflags.any() || VxMachineStackExhausted()) [[unlikely]]
        return VxExecBranchAttentively(context, branch, false);
    if (branch.size() != 1) {
        if (flat != nullptr && *flat != nullptr)
            return VxExecBranchFlatly(context, branch, **flat);
        return VxExecBranchOfSeveral(context, branch);
    }
    VxStatement& statement = *branch.front();
    context.setPosition(statement.line(), statement.column());
    statement.exec(context);
    if (Vxstatementflags.any() || context.status() == VxExecStatus::Error) [[unlikely]]
        VxExecBranchAttentively(context, branch, true);
}

// In line, since a recursive handler usually tests before it calls itself again. The branches are looked at only once
// the condition has chosen.
[[gnu::always_inline]] inline void VxExecIf(VxExecutionContext& context, VxExpression& condition,
                                            const VxStatementList& whenTrue, const VxStatementList& whenFalse,
                                            const std::unique_ptr<VxFlatStatements>* flatTrue = nullptr,
                                            const std::unique_ptr<VxFlatStatements>* flatFalse = nullptr)
{
    bool holds;
    if (!VxExecEvalConditionWithRetry(context, condition, VxExecErrors::IfCondition, holds))
        return;
    if (const VxStatementList& chosen = holds ? whenTrue : whenFalse; !chosen.empty())
        VxExecBranch(context, chosen, holds ? flatTrue : flatFalse);
}

// The first statements of a branch of several that run in one go, where there are two or more of them; else null.
std::unique_ptr<VxFlatStatements> VxBranchFlatStatements(const VxStatementList& branch);

// The cases share one body, and each runs on into the next.
struct VxSwitchCase {
    VxExpressionPtr value;
    size_t firstStatement;
    // The text of a case written as a quoted or plain word, which no setting changes; else null, and the value is
    // evaluated each time.
    VxOwnedString text;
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
