/*
 * Passes script or messages to places outside the running handler and brings answers back. Other
 * languages and programs are reached through the system layer, with the permission checks made
 * here first. The browser and server statements fail with an error of their own, except that
 * echoed text goes into the message variable. Debug statements run in the context the debugger has
 * selected, found by walking the execution stack.
 */
#include "engine/exec/engine/foreign_scripts.h"

#include "engine/core/defined_above/secure_mode_checks.h"
#include "engine/core/error_list.h"
#include "engine/core/run_state.h"
#include "engine/core/secure_mode.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/defined_above/program_events.h"
#include "engine/exec/engine/messages.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/variables/variable.h"
#include "engine/system/services.h"
#include "engine/system/system_interface.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <vector>

namespace VxExecErrors {
constexpr VxExecError NoBrowser{702};
constexpr VxExecError IncludeOutsideServer{732};
constexpr VxExecError RequireOutsideServer{735};
} // namespace VxExecErrors

namespace {

// The debugger counts the entries of the execution stack from the outermost.
VxExecutionContext& debuggedContext()
{
    // The stack is linked from the innermost entry outwards, but the index counts from the
    // outermost, so the contexts are collected and then read from the back. With three entries, 0
    // picks the outermost and 2 the innermost; 3 or more falls back to the innermost. The stack
    // must not be empty, or there is no front to return.
    std::vector<VxExecutionContext*> innermostFirst;
    for (VxExecutionStackEntry* entry = Vxexecutionstack; entry; entry = entry->outer)
        innermostFirst.push_back(&entry->context);
    return Vxdebugcontext < innermostFirst.size() ? *innermostFirst.rbegin()[Vxdebugcontext] : *innermostFirst.front();
}

} // namespace

void VxScriptingEvalAlternateLanguages(VxExecutionContext& context, VxOwnedString& lines)
{
    VxOwnedList languages;
    // Without permission the list is simply empty, so a script can ask without failing. Running a
    // script in such a language is refused with an error instead.
    if (!VxSecureModeCanUseAlternateLanguages())
        lines = VxRetained(kVxEmptyString);
    else if (!Vxsystem->listAlternateLanguages(languages) || !VxListCopyAsString(languages, lines.out()))
        context.setError();
}

void VxScriptingExecDoAsAlternateLanguage(VxExecutionContext& context, VxStringRef script, VxStringRef language)
{
    if (!VxSecureModeCheckAlternateLanguages())
        return context.setError();
    Vxsystem->doAlternateLanguage(script, language);
}

void VxScriptingExecSendToProgram(VxExecutionContext& context, VxStringRef message, VxStringRef program,
                                  VxStringRef eventOrNull, bool waitForReply)
{
    constexpr uint32_t kEventLength = 8;
    // A null event is accepted, but a given one must be exactly 8 characters long; "aevtodoc"
    // passes and "odoc" fails before the permission check.
    if (eventOrNull != nullptr && VxStringGetLength(eventOrNull) != kEventLength)
        return context.throwError(VxExecErrors::SendFailed);
    if (context.ensureProcessIsAllowed())
        VxSystemSendAppleEvent(message, program, eventOrNull, waitForReply);
}

void VxScriptingExecReply(VxExecutionContext&, VxStringRef text, VxStringRef keywordOrNull)
{
    // The last argument tells an ordinary reply from an error reply, which passes true and has no
    // keyword.
    VxSystemReplyAppleEvent(text, keywordOrNull, false);
}

void VxScriptingExecReplyError(VxExecutionContext&, VxStringRef text)
{
    VxSystemReplyAppleEvent(text, nullptr, true);
}

void VxScriptingExecRequestAppleEvent(VxExecutionContext& context, VxAppleEventWord part, VxStringRef keyword)
{
    VxOwnedString answer;
    VxSystemGetAppleEventParameter(keyword, part, answer);
    context.setItToValue(answer);
}

void VxScriptingExecRequestFromProgram(VxExecutionContext& context, VxStringRef expression, VxStringRef program)
{
    VxOwnedString answer;
    VxSystemRequestFromProgram(expression, program, answer);
    context.setItToValue(answer);
}

void VxLegacyExecDoInBrowser(VxExecutionContext& context, VxStringRef)
{
    // The error is added to the list directly, at position 0,0, and the context is then marked as
    // failed. The script text is not looked at.
    Vxexecerrors.add(VxExecErrors::NoBrowser, 0, 0);
    context.setError();
}

void VxServerExecInclude(VxExecutionContext& context, VxStringRef, bool isRequire)
{
    // The file's name is ignored; the flag only decides which of the two errors is raised.
    context.throwError(isRequire ? VxExecErrors::RequireOutsideServer : VxExecErrors::IncludeOutsideServer);
}

void VxServerExecEcho(VxExecutionContext& context, VxStringRef text)
{
    // Sets the whole value of the message variable, so each echo replaces the text of the one
    // before.
    if (!Vxmessagevariable->setValue(context, text))
        context.setError();
}

void VxDebuggingExecDebugDo(VxExecutionContext& context, VxStringRef script, uint32_t line, uint32_t column)
{
    context.setPosition(line, column);
    // Must come before the search for the debugged context, because it ensures that the stack has
    // at least one entry.
    const VxExecutionStackEntry entry(context, line, column);
    VxExecutionContext& debugged = debuggedContext();
    debugged.doScriptText(script, line, column);
    // Clears the failure on the context that ran the text, so the handler being debugged can go
    // on.
    debugged.ignoreError();
}

namespace {

// Only the list of languages is a function that scripts call by name; the other operations here
// are statements and have no row.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxScriptingEvalAlternateLanguages>(VxFunctionId::AlternateLanguages),
};

} // namespace

VX_FUNCTION_HOME_ROWS(ForeignScripts, kFunctionRows);
