// What a script can learn about the engine, its language and its own run.

#pragma once

#include "engine/objects/object_part.h"
#include "foundation/value.h"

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
