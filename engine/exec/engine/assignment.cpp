/*
 * Stores values in properties, deletes variables, and sends output and results to the variables
 * that hold them. The work on syntax nodes is left to the syntax functions, whose failures are
 * turned here into the context's error. The forms of output all end in one put into the message
 * variable, and both forms of return end in the same pair of assignments.
 */
#include "engine/exec/engine/assignment.h"

#include "engine/exec/context.h"
#include "engine/exec/defined_above/syntax_nodes.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError SetCannotStore{535};
}

void VxEngineExecSet(VxExecutionContext& context, VxProperty& property, VxOwnedValue value)
{
    VxEngineExecSetToExecValue(context, property, VxExecValue(std::move(value)));
}

void VxEngineExecSetToExecValue(VxExecutionContext& context, VxProperty& property, VxExecValue&& value)
{
    // The setter reports failure only through the context's status, so it is checked straight
    // afterwards and given its code.
    VxSyntaxSetProperty(property, context, std::move(value));
    if (context.hasError())
        context.throwError(VxExecErrors::SetCannotStore);
}

void VxEngineExecDeleteVariable(VxExecutionContext& context, VxVariableReference& variable)
{
    if (!VxSyntaxRemoveVariable(variable, context))
        context.setError();
}

void VxIdeExecPutIntoMessage(VxExecutionContext& context, VxStringRef text, VxPutMode mode)
{
    if (!Vxmessagevariable->setValue(context, text, mode))
        context.throwError(VxExecErrors::PutCannotOutput);
}

void VxEngineExecPutOutput(VxExecutionContext& context, VxStringRef text)
{
    VxIdeExecPutIntoMessage(context, text, VxPutMode::Into);
}

void VxEngineExecPutOutputUnicode(VxExecutionContext& context, VxDataRef utf16)
{
    VxOwnedString text;
    if (!VxStringDecode(utf16, VxStringEncoding::Utf16, text.out()))
        return context.throwError(VxExecErrors::PutCannotOutput);
    VxEngineExecPutOutput(context, text);
}

void VxNetworkExecReturnValueAndUrlResult(VxExecutionContext&, VxExecValue&& value, VxExecValue&& urlResult)
{
    Vxresult->assign(std::move(value));
    Vxurlresult->assign(std::move(urlResult));
}

void VxNetworkExecReturnValueAndUrlResultFromVar(VxExecutionContext& context, VxExecValue&& value,
                                                 VxVariableReference& variable)
{
    // Evaluated before anything is stored: on failure neither result changes and the variable is
    // kept. It is deleted last, once its value has been handed on.
    VxExecValue urlResult;
    VxSyntaxEvalVariable(variable, context, urlResult);
    if (context.hasError())
        return context.throwError(VxExecErrors::ReturnBadValue);
    VxNetworkExecReturnValueAndUrlResult(context, std::move(value), std::move(urlResult));
    VxEngineExecDeleteVariable(context, variable);
}
