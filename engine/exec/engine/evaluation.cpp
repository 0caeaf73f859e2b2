/*
 * Runs text as script, either as statements or as an expression whose value is handed back. The
 * statement forms record the position and hold an entry on the execution stack while the text
 * runs; the caller's form borrows the context on top of that stack and puts its state back
 * afterwards. The value forms answer empty text at once and report a failure as ValueFailed
 * together with the text.
 */
#include "engine/exec/engine/evaluation.h"

#include "engine/core/run_state.h"
#include "engine/exec/context.h"
#include "engine/objects/object.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError ValueFailed{618};
constexpr VxExecError DoWithoutCaller{778};
} // namespace VxExecErrors

void VxEngineExecDo(VxExecutionContext& context, VxStringRef text, uint32_t line, uint32_t column)
{
    context.setPosition(line, column);
    const VxExecutionStackEntry entry(context, line, column);
    context.doScriptText(text, line, column);
}

void VxEngineExecDoInCaller(VxExecutionContext& context, VxStringRef text, uint32_t line, uint32_t column)
{
    context.setPosition(line, column);
    if (Vxexecutionstack == nullptr)
        return context.throwError(VxExecErrors::DoWithoutCaller);

    // Has to be fetched before the entry below is made, while the top of the stack is still the
    // calling handler.
    VxExecutionContext& caller = Vxexecutionstack->context;
    const VxExecutionStackEntry entry(context, line, column);

    // The caller is in the middle of a statement of its own. It gets its position and status back, and a failure of the
    // text is one of this statement.
    const uint32_t callerLine = caller.line(), callerColumn = caller.column();
    const VxExecStatus callerStatus = caller.status();
    caller.doScriptText(text, line, column);
    const bool failed = caller.hasError();
    caller.setPosition(callerLine, callerColumn);
    caller.setStatus(callerStatus);
    if (failed)
        context.setError();
}

void VxEngineEvalValue(VxExecutionContext& context, VxStringRef text, VxOwnedValue& value)
{
    // An evaluation can return true and still leave an error in the context, so both are checked.
    if (VxStringIsEmpty(text))
        value = VxRetained(kVxEmptyString);
    else if (!context.evalExprText(text, value) || context.hasError())
        context.throwError(VxExecErrors::ValueFailed, text);
}

void VxEngineEvalValueWithObject(VxExecutionContext& context, VxStringRef text, VxObject& object, VxOwnedValue& value)
{
    if (VxStringIsEmpty(text)) {
        value = VxRetained(kVxEmptyString);
        return;
    }

    const VxObjectPin pin(object);
    // The object and behaviour are changed on a copy, so the running handler keeps its own. An
    // error stays in the copy too, which is why it is raised again on the outer context.
    VxExecutionContext inner = context;
    inner.setObject(&object);
    inner.setParentScriptUse(nullptr);
    object.evalExpression(inner, text, value);
    if (inner.hasError())
        context.throwError(VxExecErrors::ValueFailed, text);
}
