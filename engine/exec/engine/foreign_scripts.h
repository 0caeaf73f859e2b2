// Running text somewhere other than in the running handler: in another language, a browser, a server or a debugger.
// A standalone runtime has no browser and no server.

#pragma once

#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>

class VxExecutionContext;
enum class VxAppleEventWord : uint16_t;

void VxScriptingEvalAlternateLanguages(VxExecutionContext& context, VxOwnedString& lines);
// The language's answer goes to the result.
void VxScriptingExecDoAsAlternateLanguage(VxExecutionContext& context, VxStringRef script, VxStringRef language);
// The event, where there is one, is a four-character class followed by a four-character id.
void VxScriptingExecSendToProgram(VxExecutionContext& context, VxStringRef message, VxStringRef program,
                                  VxStringRef eventOrNull, bool waitForReply);
// These answer the event that is being handled.
void VxScriptingExecReply(VxExecutionContext& context, VxStringRef text, VxStringRef keywordOrNull);
void VxScriptingExecReplyError(VxExecutionContext& context, VxStringRef text);
// These put their answers into "it".
void VxScriptingExecRequestAppleEvent(VxExecutionContext& context, VxAppleEventWord part, VxStringRef keyword);
void VxScriptingExecRequestFromProgram(VxExecutionContext& context, VxStringRef expression, VxStringRef program);

void VxLegacyExecDoInBrowser(VxExecutionContext& context, VxStringRef script);
void VxServerExecInclude(VxExecutionContext& context, VxStringRef file, bool isRequire);
void VxServerExecEcho(VxExecutionContext& context, VxStringRef text);

// Runs the text in the handler that the debugger looks at, or else in the running one. Its errors end only the text.
void VxDebuggingExecDebugDo(VxExecutionContext& context, VxStringRef script, uint32_t line, uint32_t column);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxDebuggingExecDebugDo, "Debugging.DebugDo");
VX_EXEC_METHOD(VxLegacyExecDoInBrowser, "Legacy.DoInBrowser");
VX_EXEC_METHOD(VxScriptingEvalAlternateLanguages, "Scripting.AlternateLanguages");
VX_EXEC_METHOD(VxScriptingExecDoAsAlternateLanguage, "Scripting.DoAsAlternateLanguage");
VX_EXEC_METHOD(VxScriptingExecReply, "Scripting.Reply");
VX_EXEC_METHOD(VxScriptingExecReplyError, "Scripting.ReplyError");
VX_EXEC_METHOD(VxScriptingExecRequestAppleEvent, "Scripting.RequestAppleEvent");
VX_EXEC_METHOD(VxScriptingExecRequestFromProgram, "Scripting.RequestFromProgram");
VX_EXEC_METHOD(VxScriptingExecSendToProgram, "Scripting.SendToProgram");
VX_EXEC_METHOD(VxServerExecEcho, "Server.Echo");
VX_EXEC_METHOD(VxServerExecInclude, "Server.Include");
