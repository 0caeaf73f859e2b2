// The operations behind set, return, and the forms of put that have no container.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/script/error_codes.h"
#include "engine/script/variable.h"

class VxProperty;
class VxVariableReference;

namespace VxExecErrors {
constexpr VxExecError PutCannotOutput{467};
constexpr VxExecError ReturnBadValue{511};
} // namespace VxExecErrors

void VxEngineExecSet(VxExecutionContext& context, VxProperty& property, VxOwnedValue value);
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecDeleteVariable>{"Engine.DeleteVariable",
                                                                            VxExecArityOf(&VxEngineExecDeleteVariable)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecPutOutput>{"Engine.PutOutput",
                                                                       VxExecArityOf(&VxEngineExecPutOutput)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecPutOutputUnicode>{
    "Engine.PutOutputUnicode", VxExecArityOf(&VxEngineExecPutOutputUnicode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecSet>{"Engine.Set", VxExecArityOf(&VxEngineExecSet)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxIdeExecPutIntoMessage>{"Ide.PutIntoMessage",
                                                                         VxExecArityOf(&VxIdeExecPutIntoMessage)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecReturnValueAndUrlResult>{
    "Network.ReturnValueAndUrlResult", VxExecArityOf(&VxNetworkExecReturnValueAndUrlResult)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecReturnValueAndUrlResultFromVar>{
    "Network.ReturnValueAndUrlResultFromVar", VxExecArityOf(&VxNetworkExecReturnValueAndUrlResultFromVar)};
