/*
 * Runs the bodies of if, switch and try, and turns what their statements end with into the status
 * of the context. Each way of running a branch ends in that status, and a failure adds an error of
 * the structure around it. A switch finds the statement to begin at and runs the shared body from
 * there. A try runs up to three parts in turn, emptying the error lists between them. An exit to
 * the top is a flag and not a status, so the code asks for Vxexittop wherever it meets an error.
 */
#include "engine/script/control/branches.h"

#include "engine/core/error_list.h"
#include "engine/core/util/scoped_value.h"
#include "engine/script/control/loops.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError SwitchSubject{585};
constexpr VxExecError SwitchCase{586};
constexpr VxExecError SwitchBody{587};
constexpr VxExecError TryStatement{603};
} // namespace VxExecErrors

void VxExecBranchAttentively(VxExecutionContext& context, const VxStatementList& branch, bool hasRun)
{
    // Nothing has run yet, so the whole branch can go through the ordinary loop, even if it holds
    // one statement.
    if (!hasRun)
        return VxExecBranchOfSeveral(context, branch);
    // As the loop of VxExecStatementList goes on after its first statement.
    VxExecStatus status = context.status();
    // Without a flag the only statement of the branch has failed, and its status is already the
    // outcome.
    if (Vxstatementflags.any())
        status =
            VxRunStatementsAttentively(branch, context, VxExecErrors::IfBody, VxDebuggerOffer::OutsideTry, true).status;
    context.setStatus(VxExecStatus::Normal);
    // While an exit to the top is under way, the error status is not a failure to report, so it
    // becomes Normal and the flag does the rest.
    if (status == VxExecStatus::Error) {
        if (Vxexittop)
            status = VxExecStatus::Normal;
        else
            context.throwError(VxExecErrors::IfBody);
    }
    context.setStatus(status);
}

void VxExecBranchOfSeveral(VxExecutionContext& context, const VxStatementList& branch)
{
    context.setStatus(VxExecStatementList(branch, context, VxExecErrors::IfBody));
}

void VxExecBranchFlatly(VxExecutionContext& context, const VxStatementList& branch, const VxFlatStatements& flat)
{
    const auto [ran, left] = flat.run(context);
    // All three must hold to be done here. If flat covers 3 statements of 5, ran cannot reach 5,
    // and the slower call goes on from ran and left.
    if (ran == branch.size() && left == VxExecStatus::Normal && !Vxstatementflags.any()) [[likely]]
        return;
    context.setStatus(VxRunRestOfStatements(branch, context, ran, left, VxExecErrors::IfBody));
}

std::unique_ptr<VxFlatStatements> VxBranchFlatStatements(const VxStatementList& branch)
{
    // A branch of one statement never has its flat form looked at, so none is built for it. One
    // that covers a single statement is thrown away as well.
    std::unique_ptr<VxFlatStatements> flat = branch.size() > 1 ? VxCompileNumberStatements(branch) : nullptr;
    return flat != nullptr && flat->size() > 1 ? std::move(flat) : nullptr;
}

namespace {

// Gives false with an error raised under the code, whether the evaluation or the conversion to
// text failed. The callers then just return.
bool evalSwitchText(VxExecutionContext& context, VxExpression& expression, VxExecError code, VxOwnedString& text)
{
    VxExecValue value;
    if (!context.evalExprWithRetry(expression, code, value))
        return false;
    if (context.convertExecValue(value, text))
        return true;
    context.throwError(code);
    return false;
}

// Two native texts of different lengths differ under every option; only others need the comparison.
bool casesMatch(VxStringRef text, VxStringRef wanted, VxStringOptions options)
{
    if (VxStringIsNative(text) && VxStringIsNative(wanted) && VxStringGetLength(text) != VxStringGetLength(wanted))
        return false;
    return VxStringIsEqualTo(text, wanted, options);
}

VxExecStatus runTryPart(VxExecutionContext& context, VxStatementSpan statements, VxDebuggerOffer offer)
{
    return VxRunStatements(statements, context, VxExecErrors::TryStatement, offer).status;
}

void catchErrors(VxExecutionContext& context, VxVariableReference* variable)
{
    // The errors are copied into the variable before the lists are emptied, or the script would
    // catch nothing. If the variable cannot be set, that error is dropped and the catch part still
    // runs.
    if (variable != nullptr && !variable->set(context, Vxexecerrors.copyAsString()))
        context.ignoreError();
    Vxexecerrors.clear();
    Vxparseerrors.clear();
}

// "pass" in a catch part raises what the catch variable holds.
VxExecStatus raiseAgain(VxExecutionContext& context, VxVariableReference& variable, VxScriptPosition place)
{
    // The variable is read after the catch part has run, so a text that the script has put into it
    // there is what is raised.
    VxExecValue caught;
    variable.eval(context, caught);
    VxOwnedString text;
    // What cannot be turned into text cannot be raised as an error, so the message is passed on
    // instead.
    if (!context.convertExecValue(caught, text)) {
        context.ignoreError();
        return VxExecStatus::Pass;
    }
    Vxexecerrors.setText(text, false);
    Vxexecerrors.add(VxExecErrors::TryStatement, place.line, place.column);
    return VxExecStatus::Error;
}

VxExecStatus runTry(VxExecutionContext& context, const VxTryParts& parts)
{
    // Noted before any part runs, because running statements moves the position of the context,
    // and raiseAgain needs that of the try.
    const VxScriptPosition place{context.line(), context.column()};
    // Looks at the flag when it is called, not when it is defined, as the parts run in between can
    // set it.
    const auto failure = [] { return Vxexittop ? VxExecStatus::Normal : VxExecStatus::Error; };

    VxExecStatus outcome = runTryPart(context, parts.tried, VxDebuggerOffer::OutsideTry);
    if (outcome == VxExecStatus::Error) {
        // An exit to the top is not caught: neither the catch part nor the finally part runs.
        if (Vxexittop)
            return VxExecStatus::Normal;
        catchErrors(context, parts.catchVariable.get());
        outcome = runTryPart(context, parts.caught, VxDebuggerOffer::Always);
        if (outcome == VxExecStatus::Error)
            return failure();
        // Only a "pass" in the catch part raises the error again. One in the tried part does not
        // come through here and remains the outcome. Once the catch part has ended normally, the
        // error counts as dealt with and the list is emptied.
        if (outcome == VxExecStatus::Pass)
            outcome = raiseAgain(context, *parts.catchVariable, place);
        else if (outcome == VxExecStatus::Normal)
            Vxexecerrors.clear();
    }

    // A finally part that ends normally keeps the earlier outcome: a tried part that left a loop
    // still leaves it afterwards. An error in the finally part takes the place of that outcome.
    switch (runTryPart(context, parts.final, VxDebuggerOffer::Always)) {
    case VxExecStatus::Normal: return outcome;
    case VxExecStatus::Error: return failure();
    default: Vxexecerrors.clear(); return VxExecStatus::Normal; // Leaving the finally part early only ends the try.
    }
}

} // namespace

void VxExecSwitch(VxExecutionContext& context, VxExpression* subject, std::span<const VxSwitchCase> cases,
                  std::optional<size_t> defaultStatement, VxStatementSpan body)
{
    VxOwnedString wanted = VxRetained(kVxTrueString);
    // Text that a variable holds is what evaluating it would give, and reading it runs nothing.
    const VxVariable* variable = subject != nullptr ? subject->getVariable(context) : nullptr;
    // Only a value already held as a string takes this short way; a number in a variable still has
    // to be converted by evalSwitchText.
    if (variable != nullptr && variable->value().kind() == VxExecValueKind::StringRef)
        wanted = VxRetained(variable->value().asString());
    else if (subject != nullptr && !evalSwitchText(context, *subject, VxExecErrors::SwitchSubject, wanted))
        return;

    // The default is only where to begin if no case matches, so it makes no difference where it
    // stands among the cases.
    std::optional<size_t> start = defaultStatement;
    for (const VxSwitchCase& candidate : cases) {
        VxStringRef text = candidate.text;
        // Declared outside the test below because text may refer to it until the comparison is
        // done.
        VxOwnedString evaluated;
        if (text == nullptr) {
            if (!evalSwitchText(context, *candidate.value, VxExecErrors::SwitchCase, evaluated))
                return;
            text = evaluated;
        }
        // The first match ends the search, so the values of later cases are not evaluated.
        if (casesMatch(text, wanted, context.compareOptions())) {
            start = candidate.firstStatement;
            break;
        }
    }
    if (!start)
        return;

    // Runs from the chosen statement to the end of the body, through the cases that follow: with a
    // start of 2 in a body of 5, statements 2, 3 and 4, counted from 0. "exit switch" has done its
    // work here and becomes Normal, while any other status goes on to the structure outside.
    const VxExecStatus status = VxExecStatementList(body.subspan(*start), context, VxExecErrors::SwitchBody);
    context.setStatus(status == VxExecStatus::ExitSwitch ? VxExecStatus::Normal : status);
}

void VxExecTry(VxExecutionContext& context, const VxTryParts& parts)
{
    // With nothing to try, the finally part is not run either.
    if (parts.tried.empty())
        return;
    // The count is raised around all three parts, so the catch and finally parts also run as being
    // inside a try.
    const VxScopedValue depth(Vxtrylock, Vxtrylock + 1);
    context.setStatus(runTry(context, parts));
}
