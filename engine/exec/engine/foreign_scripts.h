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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDebuggingExecDebugDo>{"Debugging.DebugDo",
                                                                        VxExecArityOf(&VxDebuggingExecDebugDo)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyExecDoInBrowser>{"Legacy.DoInBrowser",
                                                                         VxExecArityOf(&VxLegacyExecDoInBrowser)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingEvalAlternateLanguages>{
    "Scripting.AlternateLanguages", VxExecArityOf(&VxScriptingEvalAlternateLanguages)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecDoAsAlternateLanguage>{
    "Scripting.DoAsAlternateLanguage", VxExecArityOf(&VxScriptingExecDoAsAlternateLanguage)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecReply>{"Scripting.Reply",
                                                                      VxExecArityOf(&VxScriptingExecReply)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecReplyError>{"Scripting.ReplyError",
                                                                           VxExecArityOf(&VxScriptingExecReplyError)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecRequestAppleEvent>{
    "Scripting.RequestAppleEvent", VxExecArityOf(&VxScriptingExecRequestAppleEvent)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecRequestFromProgram>{
    "Scripting.RequestFromProgram", VxExecArityOf(&VxScriptingExecRequestFromProgram)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxScriptingExecSendToProgram>{
    "Scripting.SendToProgram", VxExecArityOf(&VxScriptingExecSendToProgram)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxServerExecEcho>{"Server.Echo", VxExecArityOf(&VxServerExecEcho)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxServerExecInclude>{"Server.Include",
                                                                     VxExecArityOf(&VxServerExecInclude)};
