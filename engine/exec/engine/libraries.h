// Scripts that join every message path: front scripts, back scripts and the stacks in use.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxObject;
class VxStack;

namespace VxExecErrors {
constexpr VxExecError LibraryNotFound{568};
}

// The object inserted last is offered a message first.
void VxEngineExecInsertScriptOfObjectInto(VxExecutionContext& context, VxObject& object, bool front);
void VxEngineExecRemoveScriptOfObjectFrom(VxExecutionContext& context, VxObject& object, bool front);
void VxEngineExecRemoveAllScriptsFrom(VxExecutionContext& context, bool front);

// The stack is sent "libraryStack" or "releaseStack", whether or not it was in use before.
void VxEngineExecStartUsingStack(VxExecutionContext& context, VxStack& stack);
void VxEngineExecStartUsingStackByName(VxExecutionContext& context, VxStringRef name);
void VxEngineExecStopUsingStack(VxExecutionContext& context, VxStack& stack);
void VxEngineExecStopUsingStackByName(VxExecutionContext& context, VxStringRef name);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecInsertScriptOfObjectInto, "Engine.InsertScriptOfObjectInto");
VX_EXEC_METHOD(VxEngineExecRemoveAllScriptsFrom, "Engine.RemoveAllScriptsFrom");
VX_EXEC_METHOD(VxEngineExecRemoveScriptOfObjectFrom, "Engine.RemoveScriptOfObjectFrom");
VX_EXEC_METHOD(VxEngineExecStartUsingStack, "Engine.StartUsingStack");
VX_EXEC_METHOD(VxEngineExecStartUsingStackByName, "Engine.StartUsingStackByName");
VX_EXEC_METHOD(VxEngineExecStopUsingStack, "Engine.StopUsingStack");
VX_EXEC_METHOD(VxEngineExecStopUsingStackByName, "Engine.StopUsingStackByName");
