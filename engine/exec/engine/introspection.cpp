/*
 * Answers a script's questions about the engine, its vocabulary, the running handler, and the
 * objects and messages around it. Each evaluator writes its answer to its last parameter, and
 * those that can fail mark the context. Lists are gathered in a VxJoinedText, with commas or line
 * breaks between the items, and finished against the context. Questions about objects go through
 * one helper that reads a property and turns it into text. The table near the end ties the
 * functions to their ids.
 */
#include "engine/exec/engine/introspection.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/defined_above/vocabulary.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/joined_text.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/script_lists.h"
#include "engine/program/mode.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/pending_messages.h"

namespace {

constexpr int32_t kBuildNumber = 13018;

// Shared by the four vocabulary functions, which differ only in the kind of word they ask for.
void listWords(VxExecutionContext& context, VxLanguageWordKind kind, VxOwnedString& names)
{
    VxJoinedText lines('\n');
    for (const char* word : VxLanguageWords(kind))
        lines.add(VxStringFromNative(word));
    lines.finish(context, names);
}

// Follows the order of the script list, so the script sees the objects in the order the engine
// holds them.
void listScripts(VxExecutionContext& context, const VxScriptList& scripts, VxOwnedString& longIds)
{
    VxJoinedText lines('\n');
    for (const VxObject* object : scripts.objects())
        lines.add(object->getLongId());
    lines.finish(context, longIds);
}

// Empty when there is no object.
void fetchAsString(VxExecutionContext& context, VxObjectPart source, VxPropertyId property, VxOwnedString& text)
{
    // With no object this value is never filled in, and converting it as it stands gives the empty
    // text.
    VxExecValue value;
    if (source.object && !source.object->getProperty(context, source.part, property, nullptr, false, value))
        return context.setError();
    // Reading a property can leave an error in the context even though it returned true, so the
    // conversion waits for a context without one.
    if (!context.hasError() && !context.convertExecValue(value, text))
        context.setError();
}

// False for a null object, so callers needn't check for one before they choose a property.
bool isOfType(const VxObject* object, VxObjectType type)
{
    return object && object->getType() == type;
}

} // namespace

void VxEngineEvalVersion(VxExecutionContext&, VxOwnedName& version)
{
    version = VxRetained(VxNames::EngineVersion);
}

void VxEngineEvalBuildNumber(VxExecutionContext&, int32_t& number)
{
    number = kBuildNumber;
}

void VxEngineEvalPlatform(VxExecutionContext&, VxOwnedName& platform)
{
    platform = VxRetained(VxNames::MacOS);
}

void VxEngineEvalEnvironment(VxExecutionContext&, VxOwnedName& environment)
{
    environment = VxRetained(VxModeGetEnvironment());
}

void VxEngineEvalMachine(VxExecutionContext& context, VxOwnedString& machine)
{
    if (!VxSystemGetMachine(machine))
        context.setError();
}

void VxEngineEvalProcessor(VxExecutionContext&, VxOwnedName& processor)
{
    processor = VxRetained(VxSystemGetProcessor());
}

void VxEngineEvalSystemVersion(VxExecutionContext& context, VxOwnedString& version)
{
    if (!VxSystemGetVersion(version))
        context.setError();
}

void VxEngineEvalSysError(VxExecutionContext&, uint32_t& error)
{
    // The cast keeps the bits, so a negative system code shows as a large number: -43 becomes
    // 4294967253.
    error = static_cast<uint32_t>(VxSystemGetSystemError());
}

void VxEngineEvalInterrupt(VxExecutionContext&, bool& interrupted)
{
    // Reads the flag without clearing it, so asking twice gives the same answer until something
    // else changes it.
    interrupted = Vxinterrupt;
}

void VxEngineEvalCommandNames(VxExecutionContext& context, VxOwnedString& names)
{
    listWords(context, VxLanguageWordKind::Command, names);
}

void VxEngineEvalConstantNames(VxExecutionContext& context, VxOwnedString& names)
{
    listWords(context, VxLanguageWordKind::Constant, names);
}

void VxEngineEvalFunctionNames(VxExecutionContext& context, VxOwnedString& names)
{
    listWords(context, VxLanguageWordKind::Function, names);
}

void VxEngineEvalPropertyNames(VxExecutionContext& context, VxOwnedString& names)
{
    listWords(context, VxLanguageWordKind::Property, names);
}

void VxEngineEvalGlobalNames(VxExecutionContext& context, VxOwnedString& names)
{
    VxJoinedText items(',');
    for (const VxVariable* global : VxVariable::globals()) {
        // A global that is declared but clear is left out, so the list holds only names that have
        // something in them.
        if (!global->isClear())
            items.add(VxNameGetString(global->name()));
    }
    items.finish(context, names);
}

void VxEngineEvalLocalNames(VxExecutionContext& context, VxOwnedString& names)
{
    // The flag passed here is the only difference from the function for variable names, which
    // passes true.
    if (!VxRunningVariableNames(context, false, names))
        context.setError();
}

void VxEngineEvalVariableNames(VxExecutionContext& context, VxOwnedString& names)
{
    if (!VxRunningVariableNames(context, true, names))
        context.setError();
}

void VxEngineEvalParam(VxExecutionContext& context, int32_t number, VxExecValue& value)
{
    // The number goes on as unsigned, so -1 turns into 4294967295 and counts as an argument far
    // beyond the last.
    value = VxRunningArgument(context, static_cast<uint32_t>(number));
}

void VxEngineEvalParamCount(VxExecutionContext& context, int32_t& count)
{
    count = static_cast<int32_t>(VxRunningArgumentCount(context));
}

void VxEngineEvalParams(VxExecutionContext& context, VxOwnedString& call)
{
    // Outside a running handler there is no call to describe, so the answer is empty and no error
    // is set.
    if (!context.handler() || !context.frame()) {
        call = VxRetained(kVxEmptyString);
        return;
    }

    VxJoinedText items(',');
    VxOwnedString text;
    // Arguments are numbered from 1 to the count inclusive. One string is reused for the text of
    // each in turn.
    for (uint32_t number = 1, count = VxRunningArgumentCount(context); number <= count; ++number) {
        if (!context.convertExecValue(VxRunningArgument(context, number), text))
            return;
        items.add(VxStringFormatted("\"%@\"", text.get()));
    }
    // From here on the string holds the whole joined list and no longer the last argument.
    items.finish(context, text);
    // The kind of handler decides the form. With the arguments 1 and b, a function foo gives
    // foo("1","b") and any other kind gives foo "1","b". Without arguments these become foo() and
    // foo followed by a space.
    if (!context.hasError())
        call = VxStringFormatted(VxRunningHandlerKind(context) == VxHandlerKind::Function ? "%@(%@)" : "%@ %@",
                                 VxNameGetString(VxRunningHandlerName(context)), text.get());
}

void VxEngineEvalResult(VxExecutionContext&, VxExecValue& value)
{
    value = Vxresult->value();
}

void VxEngineEvalMe(VxExecutionContext& context, VxOwnedString& text)
{
    VxObject* me = context.object();
    // Fields and buttons stand for their text here, and other objects for their name. The same
    // question about the target treats only fields this way.
    const bool hasText = isOfType(me, VxObjectType::Field) || isOfType(me, VxObjectType::Button);
    fetchAsString(context, {me}, hasText ? VxPropertyId::Text : VxPropertyId::Name, text);
}

void VxEngineEvalTarget(VxExecutionContext& context, VxOwnedString& name)
{
    // The part goes along with the object, so the property is read for the same part that the
    // message was aimed at.
    fetchAsString(context, {Vxtarget.object.get(), Vxtarget.part}, VxPropertyId::Name, name);
}

void VxEngineEvalTargetContents(VxExecutionContext& context, VxOwnedString& text)
{
    VxObject* target = Vxtarget.object.get();
    // A button that is the target answers with its name, although as "me" it answers with its
    // text.
    const bool hasText = isOfType(target, VxObjectType::Field);
    fetchAsString(context, {target, Vxtarget.part}, hasText ? VxPropertyId::Text : VxPropertyId::Name, text);
}

void VxEngineEvalOwner(VxExecutionContext& context, VxObjectPart object, VxOwnedString& owner)
{
    fetchAsString(context, object, VxPropertyId::Owner, owner);
}

void VxEngineEvalBackScripts(VxExecutionContext& context, VxOwnedString& longIds)
{
    listScripts(context, Vxbackscripts, longIds);
}

void VxEngineEvalFrontScripts(VxExecutionContext& context, VxOwnedString& longIds)
{
    listScripts(context, Vxfrontscripts, longIds);
}

void VxEngineEvalPendingMessages(VxExecutionContext& context, VxOwnedString& lines)
{
    VxJoinedText list('\n');
    for (const VxPendingMessage* pending : Vxscreen->pendingMessages().messages()) {
        // The time is formatted through the context, so it comes out the way the script's own
        // numbers do.
        VxOwnedString time;
        // One time that can't be formatted ends the whole function; the lines gathered so far are
        // dropped and the answer isn't touched.
        if (!context.formatReal(pending->time, time))
            return context.setError();
        // The long id comes last because it may hold commas itself; a script can split off the
        // first three items and take the rest as the object. The temporary string from getLongId
        // lives until this statement ends, long enough for the formatting.
        list.add(VxStringFormatted("%u,%@,%@,%@", pending->id, time.get(), VxNameGetString(pending->message),
                                   pending->object->getLongId().get()));
    }
    list.finish(context, lines);
}

namespace VxParseErrors {
// The code for a mistake in the argument of param while the script is being parsed; the one below
// is for a failure while it runs.
constexpr VxParseError Param{266};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError Param{381};
} // namespace VxExecErrors

namespace {

// Only Param has error codes in its row, being the only function here that takes an argument from
// the script. The evaluators for me, the target and the owner have no row, and syntax reaches them
// through the records in the header.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxEngineEvalBackScripts>(VxFunctionId::BackScripts),
    function<VxEngineEvalBuildNumber>(VxFunctionId::BuildNumber),
    function<VxEngineEvalCommandNames>(VxFunctionId::CommandNames),
    function<VxEngineEvalConstantNames>(VxFunctionId::ConstantNames),
    function<VxEngineEvalEnvironment>(VxFunctionId::Environment),
    function<VxEngineEvalFrontScripts>(VxFunctionId::FrontScripts),
    function<VxEngineEvalFunctionNames>(VxFunctionId::FunctionNames),
    function<VxEngineEvalGlobalNames>(VxFunctionId::GlobalNames),
    function<VxEngineEvalInterrupt>(VxFunctionId::Interrupt),
    function<VxEngineEvalLocalNames>(VxFunctionId::LocalNames),
    function<VxEngineEvalMachine>(VxFunctionId::Machine),
    function<VxEngineEvalParam>(VxFunctionId::Param, VxParseErrors::Param, VxExecErrors::Param),
    function<VxEngineEvalParamCount>(VxFunctionId::ParamCount),
    function<VxEngineEvalParams>(VxFunctionId::Params),
    function<VxEngineEvalPendingMessages>(VxFunctionId::PendingMessages),
    function<VxEngineEvalPlatform>(VxFunctionId::Platform),
    function<VxEngineEvalProcessor>(VxFunctionId::Processor),
    function<VxEngineEvalPropertyNames>(VxFunctionId::PropertyNames),
    function<VxEngineEvalResult>(VxFunctionId::Result),
    function<VxEngineEvalSysError>(VxFunctionId::SysError),
    function<VxEngineEvalSystemVersion>(VxFunctionId::SystemVersion),
    function<VxEngineEvalVariableNames>(VxFunctionId::VariableNames),
    function<VxEngineEvalVersion>(VxFunctionId::Version),
};

} // namespace

// Offers the table under the name Introspection. It stands outside the unnamed namespace but can
// still see the rows, which belong to this same source file.
VX_FUNCTION_HOME_ROWS(Introspection, kFunctionRows);
