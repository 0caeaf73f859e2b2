// The operands of control structures and calls, evaluated once in line. Only a failure goes the long way, on which
// the debugger may have the operand evaluated again; the outcome is that of the context's ...WithRetry forms.

#pragma once

#include "engine/exec/context.h"
#include "engine/script/expression.h"

// After a failed attempt: whether the debugger took the report and the attempt should be made again. When it should
// not, the code is thrown for giving up.
[[nodiscard]] bool VxExecOfferRetry(VxExecutionContext& context, VxExecError code);

// The value must be empty on entry.
[[gnu::always_inline]] inline bool VxExecEvalWithRetry(VxExecutionContext& context, VxExpression& expression,
                                                       VxExecError code, VxExecValue& value)
{
    expression.eval(context, value);
    if (!context.hasError()) [[likely]]
        return true;
    return VxExecOfferRetry(context, code) && context.evalExprWithRetry(expression, code, value);
}

// True for the text "true" in any case; any other text is false rather than an error. A failed attempt throws the
// code itself, so a condition that fails leaves it twice.
[[gnu::always_inline]] inline bool VxExecEvalConditionWithRetry(VxExecutionContext& context, VxExpression& expression,
                                                                VxExecError code, bool& truth)
{
    truth = expression.evalCondition(context);
    if (!context.hasError()) [[likely]]
        return true;
    context.throwError(code);
    return VxExecOfferRetry(context, code) && context.evalExprAsNonStrictBoolWithRetry(expression, code, truth);
}
