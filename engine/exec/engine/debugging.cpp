// The global properties through which a debugger written in script steers tracing, breakpoints and watches.

#include "engine/core/exec_errors.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_part.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <string>

namespace {

using Context = VxExecutionContext;

// A null reference gives an empty string, so callers can append the result without a check of
// their own.
std::string utf8(VxStringRef text)
{
    return text ? VxStringConvertToUTF8(text) : std::string();
}

// The object, the handler's name unless there is none, and the line; and the behaviour that runs, if any.
std::string describe(const VxExecutionStackEntry& entry, bool withBehavior)
{
    // Builds the parts in a fixed order with commas between them, such as an object's long id,
    // then "mouseUp", then 12. With no object the text starts with the comma, since the first part
    // is left empty.
    const VxExecutionContext& context = entry.context;
    std::string line = context.object() ? utf8(context.object()->getLongId()) : std::string();
    // A missing handler drops its comma as well as its name, so the line number is then the second
    // part and not the third.
    if (context.handler())
        line += ',' + utf8(VxNameGetString(VxRunningHandlerName(context)));
    line += ',' + std::to_string(entry.line);
    // The behaviour's long id comes last and only on request, so the parts before it keep their
    // places whether or not it is there.
    const VxParentScriptUse* use = context.parentScriptUse();
    if (withBehavior && use && use->getParentObject())
        line += ',' + utf8(use->getParentObject()->getLongId());
    return line;
}

// Hands text to the script as an engine string. If the conversion gives no string, the value stays
// null and the context carries the error.
void answer(Context& context, const std::string& text, VxOwnedString& value)
{
    value = VxStringFromUTF8(text);
    if (!value)
        context.setError();
}

bool VxDebuggingGetTraceAbort()
{
    return Vxtraceabort;
}

void VxDebuggingSetTraceAbort(bool abort)
{
    Vxtraceabort = abort;
}

// The flag lives inside a word of flags, and a member of a variable cannot name a setting's variable.
bool VxDebuggingGetMessageMessages()
{
    return Vxmessagemessages;
}

void VxDebuggingSetMessageMessages(bool announce)
{
    Vxmessagemessages = announce;
}

bool VxDebuggingGetTraceReturn()
{
    return Vxtracereturn;
}

void VxDebuggingSetTraceReturn(bool back)
{
    Vxtracereturn = back;
}

void VxDebuggingGetTraceStack(VxOwnedString& name)
{
    // With no trace stack chosen the answer is the empty string, which the setter in turn takes as
    // the order to clear the choice.
    name = Vxtracestack ? Vxtracestack->getNameForm(VxNameForm::Name) : VxRetained(kVxEmptyString);
}

void VxDebuggingSetTraceStack(Context& context, VxStringRef name)
{
    if (VxStringIsEmpty(name)) {
        Vxtracestack.reset();
        return;
    }
    // The search starts from the default stack, so without one no name can be found.
    VxStack* stack = Vxdefaultstack ? Vxdefaultstack->findStackByString(name) : nullptr;
    // This return comes before the assignment, so a name that isn't found leaves the earlier trace
    // stack in place.
    if (!stack)
        return context.throwError(VxExecErrors::StackNotFound);
    Vxtracestack = stack;
}

void VxDebuggingGetBreakpoints(VxOwnedString& text)
{
    // When the debugger has no text to give, the script gets an empty string and no error. The
    // watched variables are read the same way.
    if (!VxDebuggerGetBreakpoints(text))
        text = VxRetained(kVxEmptyString);
}

void VxDebuggingSetBreakpoints(Context& context, VxStringRef text)
{
    // The debugger parses the text itself; a refusal becomes an error of the statement that set
    // the property.
    if (!VxDebuggerSetBreakpoints(context, text))
        context.setError();
}

void VxDebuggingGetWatchedVariables(VxOwnedString& text)
{
    if (!VxDebuggerGetWatchedVariables(text))
        text = VxRetained(kVxEmptyString);
}

void VxDebuggingSetWatchedVariables(Context& context, VxStringRef text)
{
    if (!VxDebuggerSetWatchedVariables(context, text))
        context.setError();
}

void VxDebuggingGetDebugContext(Context& context, VxOwnedString& text)
{
    // Without a selected entry the property reads as empty text. The behaviour is left out here,
    // unlike in the list of execution contexts.
    const VxExecutionStackEntry* entry = VxDebuggerSelectedEntry();
    answer(context, entry ? describe(*entry, false) : std::string(), text);
}

void VxDebuggingSetDebugContext(Context& context, VxStringRef text)
{
    const std::string given = utf8(text);
    // The last comma divides the object from the line, so an object's description may hold commas
    // of its own: button "a,b",12 splits into button "a,b" and 12. Text without a comma is taken
    // as a number.
    const size_t comma = given.rfind(',');
    if (comma == std::string::npos) {
        int32_t number = 0;
        const size_t depth = VxDebuggerExecutionStack().size();
        const bool valid = VxUtilStringScanInteger(text, number) && number >= 1 && size_t(number) <= depth;
        // Scripts count entries from 1 and the variable counts from 0. With three entries, "3"
        // stores 2, while "0", "4" or a word stores kVxNoDebugContext and raises no error.
        Vxdebugcontext = valid ? uint16_t(number - 1) : kVxNoDebugContext;
        return;
    }

    VxObjectPart object;
    int32_t line = 0;
    // Both halves must be readable before the stack is searched; if either fails, the selected
    // context stays as it was.
    if (!VxInterfaceTryToResolveObjectFromString(context, VxStringFromUTF8(given.substr(0, comma)), object) ||
        !VxUtilStringScanInteger(VxStringFromUTF8(given.substr(comma + 1)), line))
        return context.setError();
    const std::vector<VxExecutionStackEntry*> entries = VxDebuggerExecutionStack();
    for (size_t index = 0; index < entries.size(); ++index) {
        // Object and line must both match. If several entries do, as in recursion, the one with
        // the lowest index is taken; if none does, the selection doesn't change.
        if (entries[index]->context.object() == object.object && entries[index]->line == uint32_t(line)) {
            Vxdebugcontext = uint16_t(index);
            return;
        }
    }
}

void VxDebuggingGetExecutionContexts(Context& context, VxOwnedString& text)
{
    // Stands for the running handler at its present position while the stack is listed. Nothing
    // uses it by name, but it must stay in scope until the loop is done.
    const VxExecutionStackEntry calling(context, context.line(), context.column());
    std::string lines;
    for (const VxExecutionStackEntry* entry : VxDebuggerExecutionStack()) {
        // The line break goes in front of each entry but the first, so the text has no empty last
        // line.
        if (!lines.empty())
            lines += '\n';
        lines += describe(*entry, true);
    }
    answer(context, lines, text);
}

using enum VxPropertyId;

// A row with one function has no setter, so ExecutionContexts can only be read. The setting rows
// reach a field of VxDebuggerState directly and need no functions here.
constexpr VxPropertyInfo kRows[] = {
    property<&VxDebuggingGetTraceAbort, &VxDebuggingSetTraceAbort>(TraceAbort),
    setting<&VxDebuggerState::traceDelay>(TraceDelay),
    property<&VxDebuggingGetTraceReturn, &VxDebuggingSetTraceReturn>(TraceReturn),
    property<&VxDebuggingGetTraceStack, &VxDebuggingSetTraceStack>(TraceStack),
    setting<&VxDebuggerState::traceUntil>(TraceUntil),
    property<&VxDebuggingGetMessageMessages, &VxDebuggingSetMessageMessages>(MessageMessages),
    property<&VxDebuggingGetBreakpoints, &VxDebuggingSetBreakpoints>(Breakpoints),
    property<&VxDebuggingGetDebugContext, &VxDebuggingSetDebugContext>(DebugContext),
    property<&VxDebuggingGetExecutionContexts>(ExecutionContexts),
    property<&VxDebuggingGetWatchedVariables, &VxDebuggingSetWatchedVariables>(WatchedVariables),
};

// Constructing this object while the program loads is what enters the rows in the table of global
// properties.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Debugging, kRows);
