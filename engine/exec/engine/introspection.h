// What a script can learn about the engine, its language and its own run.

#pragma once

#include "engine/objects/object_part.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>

class VxExecValue;
class VxExecutionContext;

// The engine and its host

void VxEngineEvalVersion(VxExecutionContext& context, VxOwnedName& version);
void VxEngineEvalBuildNumber(VxExecutionContext& context, int32_t& number);
void VxEngineEvalPlatform(VxExecutionContext& context, VxOwnedName& platform);
void VxEngineEvalEnvironment(VxExecutionContext& context, VxOwnedName& environment);
void VxEngineEvalMachine(VxExecutionContext& context, VxOwnedString& machine);
void VxEngineEvalProcessor(VxExecutionContext& context, VxOwnedName& processor);
void VxEngineEvalSystemVersion(VxExecutionContext& context, VxOwnedString& version);
void VxEngineEvalSysError(VxExecutionContext& context, uint32_t& error);
void VxEngineEvalInterrupt(VxExecutionContext& context, bool& interrupted);

// The words of the language, one to a line, synonyms included

void VxEngineEvalCommandNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalConstantNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalFunctionNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalPropertyNames(VxExecutionContext& context, VxOwnedString& names);

// The running handler

void VxEngineEvalGlobalNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalLocalNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalVariableNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalParam(VxExecutionContext& context, int32_t number, VxExecValue& value);
void VxEngineEvalParamCount(VxExecutionContext& context, int32_t& count);
void VxEngineEvalParams(VxExecutionContext& context, VxOwnedString& call);
void VxEngineEvalResult(VxExecutionContext& context, VxExecValue& value);

// Objects and messages

void VxEngineEvalMe(VxExecutionContext& context, VxOwnedString& text);
void VxEngineEvalTarget(VxExecutionContext& context, VxOwnedString& name);
void VxEngineEvalTargetContents(VxExecutionContext& context, VxOwnedString& text);
void VxEngineEvalOwner(VxExecutionContext& context, VxObjectPart object, VxOwnedString& owner);
void VxEngineEvalBackScripts(VxExecutionContext& context, VxOwnedString& longIds);
void VxEngineEvalFrontScripts(VxExecutionContext& context, VxOwnedString& longIds);
void VxEngineEvalPendingMessages(VxExecutionContext& context, VxOwnedString& lines);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalBackScripts>{"Engine.BackScripts",
                                                                         VxExecArityOf(&VxEngineEvalBackScripts)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalBuildNumber>{"Engine.BuildNumber",
                                                                         VxExecArityOf(&VxEngineEvalBuildNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalCommandNames>{"Engine.CommandNames",
                                                                          VxExecArityOf(&VxEngineEvalCommandNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalConstantNames>{"Engine.ConstantNames",
                                                                           VxExecArityOf(&VxEngineEvalConstantNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalEnvironment>{"Engine.Environment",
                                                                         VxExecArityOf(&VxEngineEvalEnvironment)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalFrontScripts>{"Engine.FrontScripts",
                                                                          VxExecArityOf(&VxEngineEvalFrontScripts)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalFunctionNames>{"Engine.FunctionNames",
                                                                           VxExecArityOf(&VxEngineEvalFunctionNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalGlobalNames>{"Engine.GlobalNames",
                                                                         VxExecArityOf(&VxEngineEvalGlobalNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalInterrupt>{"Engine.Interrupt",
                                                                       VxExecArityOf(&VxEngineEvalInterrupt)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalLocalNames>{"Engine.LocalNames",
                                                                        VxExecArityOf(&VxEngineEvalLocalNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalMachine>{"Engine.Machine",
                                                                     VxExecArityOf(&VxEngineEvalMachine)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalMe>{"Engine.Me", VxExecArityOf(&VxEngineEvalMe)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalOwner>{"Engine.Owner", VxExecArityOf(&VxEngineEvalOwner)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalParam>{"Engine.Param", VxExecArityOf(&VxEngineEvalParam)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalParamCount>{"Engine.ParamCount",
                                                                        VxExecArityOf(&VxEngineEvalParamCount)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalParams>{"Engine.Params",
                                                                    VxExecArityOf(&VxEngineEvalParams)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalPendingMessages>{
    "Engine.PendingMessages", VxExecArityOf(&VxEngineEvalPendingMessages)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalPlatform>{"Engine.Platform",
                                                                      VxExecArityOf(&VxEngineEvalPlatform)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalProcessor>{"Engine.Processor",
                                                                       VxExecArityOf(&VxEngineEvalProcessor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalPropertyNames>{"Engine.PropertyNames",
                                                                           VxExecArityOf(&VxEngineEvalPropertyNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalResult>{"Engine.Result",
                                                                    VxExecArityOf(&VxEngineEvalResult)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalSysError>{"Engine.SysError",
                                                                      VxExecArityOf(&VxEngineEvalSysError)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalSystemVersion>{"Engine.SystemVersion",
                                                                           VxExecArityOf(&VxEngineEvalSystemVersion)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalTarget>{"Engine.Target",
                                                                    VxExecArityOf(&VxEngineEvalTarget)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalTargetContents>{"Engine.TargetContents",
                                                                            VxExecArityOf(&VxEngineEvalTargetContents)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalVariableNames>{"Engine.VariableNames",
                                                                           VxExecArityOf(&VxEngineEvalVariableNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalVersion>{"Engine.Version",
                                                                     VxExecArityOf(&VxEngineEvalVersion)};
