// What a script can learn about the engine, its language and its own run.

#pragma once

#include "engine/objects/object_part.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>

// Declared only by name, since the functions below take these types by reference.
class VxExecValue;
class VxExecutionContext;

// The engine and its host

void VxEngineEvalVersion(VxExecutionContext& context, VxOwnedName& version);
// A number fixed when the engine is built, so it can't fail.
void VxEngineEvalBuildNumber(VxExecutionContext& context, int32_t& number);
void VxEngineEvalPlatform(VxExecutionContext& context, VxOwnedName& platform);
// Depends on the mode the program runs in, not on the host system.
void VxEngineEvalEnvironment(VxExecutionContext& context, VxOwnedName& environment);
// Asks the system, and sets an error in the context if it gives no answer, as the system version
// does.
void VxEngineEvalMachine(VxExecutionContext& context, VxOwnedString& machine);
void VxEngineEvalProcessor(VxExecutionContext& context, VxOwnedName& processor);
void VxEngineEvalSystemVersion(VxExecutionContext& context, VxOwnedString& version);
// Unsigned, so a negative code from the system appears as a large positive number.
void VxEngineEvalSysError(VxExecutionContext& context, uint32_t& error);
void VxEngineEvalInterrupt(VxExecutionContext& context, bool& interrupted);

// The words of the language, one to a line, synonyms included

void VxEngineEvalCommandNames(VxExecutionContext& context, VxOwnedString& names);
// Like the other three lists of words, this depends only on the language and not on the script
// that asks.
void VxEngineEvalConstantNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalFunctionNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalPropertyNames(VxExecutionContext& context, VxOwnedString& names);

// The running handler

void VxEngineEvalGlobalNames(VxExecutionContext& context, VxOwnedString& names);
// Globals are separated by commas and leave out the clear ones. Local and variable names come from
// the running handler, so these two need the context of that handler.
void VxEngineEvalLocalNames(VxExecutionContext& context, VxOwnedString& names);
void VxEngineEvalVariableNames(VxExecutionContext& context, VxOwnedString& names);
// The first argument is number 1.
void VxEngineEvalParam(VxExecutionContext& context, int32_t number, VxExecValue& value);
void VxEngineEvalParamCount(VxExecutionContext& context, int32_t& count);
// Writes the running call out as script, each argument in double quotes; empty when no handler
// runs.
void VxEngineEvalParams(VxExecutionContext& context, VxOwnedString& call);
// Gives the value as it is, without turning it into text, so an array or a number keeps its type.
void VxEngineEvalResult(VxExecutionContext& context, VxExecValue& value);

// Objects and messages

void VxEngineEvalMe(VxExecutionContext& context, VxOwnedString& text);
// The name of the object that the message was first sent to, or empty when there is none.
void VxEngineEvalTarget(VxExecutionContext& context, VxOwnedString& name);
// The text if the target is a field, otherwise its name.
void VxEngineEvalTargetContents(VxExecutionContext& context, VxOwnedString& text);
// Takes the object together with its part; an absent object gives empty text and no error.
void VxEngineEvalOwner(VxExecutionContext& context, VxObjectPart object, VxOwnedString& owner);
// Long ids, one to a line, as for the front scripts.
void VxEngineEvalBackScripts(VxExecutionContext& context, VxOwnedString& longIds);
void VxEngineEvalFrontScripts(VxExecutionContext& context, VxOwnedString& longIds);
// One message to a line, as its id, time, name and the long id of its object, with commas between
// them. The id is written as an unsigned number.
void VxEngineEvalPendingMessages(VxExecutionContext& context, VxOwnedString& lines);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineEvalBackScripts, "Engine.BackScripts");
// The text is the key by which syntax finds the operation, so it has to match the name used there
// letter for letter.
VX_EXEC_METHOD(VxEngineEvalBuildNumber, "Engine.BuildNumber");
VX_EXEC_METHOD(VxEngineEvalCommandNames, "Engine.CommandNames");
VX_EXEC_METHOD(VxEngineEvalConstantNames, "Engine.ConstantNames");
VX_EXEC_METHOD(VxEngineEvalEnvironment, "Engine.Environment");
VX_EXEC_METHOD(VxEngineEvalFrontScripts, "Engine.FrontScripts");
VX_EXEC_METHOD(VxEngineEvalFunctionNames, "Engine.FunctionNames");
VX_EXEC_METHOD(VxEngineEvalGlobalNames, "Engine.GlobalNames");
VX_EXEC_METHOD(VxEngineEvalInterrupt, "Engine.Interrupt");
VX_EXEC_METHOD(VxEngineEvalLocalNames, "Engine.LocalNames");
VX_EXEC_METHOD(VxEngineEvalMachine, "Engine.Machine");
// Me, Owner, Target and TargetContents are found through these records alone, having no row in the
// function table; without its record, syntax could not name one of them.
VX_EXEC_METHOD(VxEngineEvalMe, "Engine.Me");
VX_EXEC_METHOD(VxEngineEvalOwner, "Engine.Owner");
VX_EXEC_METHOD(VxEngineEvalParam, "Engine.Param");
VX_EXEC_METHOD(VxEngineEvalParamCount, "Engine.ParamCount");
VX_EXEC_METHOD(VxEngineEvalParams, "Engine.Params");
VX_EXEC_METHOD(VxEngineEvalPendingMessages, "Engine.PendingMessages");
VX_EXEC_METHOD(VxEngineEvalPlatform, "Engine.Platform");
VX_EXEC_METHOD(VxEngineEvalProcessor, "Engine.Processor");
VX_EXEC_METHOD(VxEngineEvalPropertyNames, "Engine.PropertyNames");
VX_EXEC_METHOD(VxEngineEvalResult, "Engine.Result");
VX_EXEC_METHOD(VxEngineEvalSysError, "Engine.SysError");
VX_EXEC_METHOD(VxEngineEvalSystemVersion, "Engine.SystemVersion");
VX_EXEC_METHOD(VxEngineEvalTarget, "Engine.Target");
VX_EXEC_METHOD(VxEngineEvalTargetContents, "Engine.TargetContents");
VX_EXEC_METHOD(VxEngineEvalVariableNames, "Engine.VariableNames");
// The function and the text are tied together only here, so renaming the function leaves the name
// that syntax uses as it was.
VX_EXEC_METHOD(VxEngineEvalVersion, "Engine.Version");
