// The operations behind set, return, and the forms of put that have no container.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
#include "engine/exec/variables/variable.h"

class VxProperty;
class VxVariableReference;

namespace VxExecErrors {
constexpr VxExecError PutCannotOutput{467};
constexpr VxExecError ReturnBadValue{511};
} // namespace VxExecErrors

void VxEngineExecSet(VxExecutionContext& context, VxProperty& property, VxOwnedValue value);
// The same for a value that the setter converts as it needs, which must be one that converts as its boxed form does.
void VxEngineExecSetToExecValue(VxExecutionContext& context, VxProperty& property, VxExecValue&& value);
void VxEngineExecDeleteVariable(VxExecutionContext& context, VxVariableReference& variable);

// Output goes to the message box, which without a user interface is the standard output.
void VxIdeExecPutIntoMessage(VxExecutionContext& context, VxStringRef text, VxPutMode mode);
void VxEngineExecPutOutput(VxExecutionContext& context, VxStringRef text);
void VxEngineExecPutOutputUnicode(VxExecutionContext& context, VxDataRef utf16);

// For the libraries that serve URLs, whose handlers give the content beside the result.
void VxNetworkExecReturnValueAndUrlResult(VxExecutionContext& context, VxExecValue&& value, VxExecValue&& urlResult);
// The variable is deleted afterwards.
void VxNetworkExecReturnValueAndUrlResultFromVar(VxExecutionContext& context, VxExecValue&& value,
                                                 VxVariableReference& variable);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecDeleteVariable, "Engine.DeleteVariable");
VX_EXEC_METHOD(VxEngineExecPutOutput, "Engine.PutOutput");
VX_EXEC_METHOD(VxEngineExecPutOutputUnicode, "Engine.PutOutputUnicode");
VX_EXEC_METHOD(VxEngineExecSet, "Engine.Set");
VX_EXEC_METHOD(VxIdeExecPutIntoMessage, "Ide.PutIntoMessage");
VX_EXEC_METHOD(VxNetworkExecReturnValueAndUrlResult, "Network.ReturnValueAndUrlResult");
VX_EXEC_METHOD(VxNetworkExecReturnValueAndUrlResultFromVar, "Network.ReturnValueAndUrlResultFromVar");
