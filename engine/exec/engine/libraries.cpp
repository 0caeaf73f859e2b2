/*
 * Edits three shared lists (front scripts, back scripts and library stacks) for script commands.
 * Front and back changes send no message, while a library stack is sent one after it has been
 * added or taken out. The forms that take a name look the stack up from the default stack, then go
 * through the forms that take a stack. Failures are left in the execution context, since nothing
 * is returned.
 */
#include "engine/exec/engine/libraries.h"

#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/exec/context.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError LibraryDoesNotParse{845};
} // namespace VxExecErrors

namespace {

VxScriptList& scriptList(bool front)
{
    return front ? Vxfrontscripts : Vxbackscripts;
}

void announce(VxExecutionContext& context, VxStack& stack, VxNameRef message)
{
    // Only an Error status marks the context: a stack that leaves the message unhandled is no
    // failure. The list change made before the message stays either way.
    if (stack.sendMessage(message) == VxExecStatus::Error)
        context.setError();
}

VxStack* findLibrary(VxExecutionContext& context, VxStringRef name)
{
    // Without a default stack there is nowhere to search from, so any name counts as not found.
    VxStack* stack = Vxdefaultstack ? Vxdefaultstack->findStackByString(name) : nullptr;
    if (stack == nullptr)
        context.throwError(VxExecErrors::LibraryNotFound);
    return stack;
}

} // namespace

void VxEngineExecInsertScriptOfObjectInto(VxExecutionContext& context, VxObject& object, bool front)
{
    // Parsing comes first, so a script that fails it leaves the list unchanged.
    if (!object.parseScript(true))
        return context.throwError(VxExecErrors::InsertScript);
    scriptList(front).insert(object);
}

void VxEngineExecRemoveScriptOfObjectFrom(VxExecutionContext&, VxObject& object, bool front)
{
    scriptList(front).remove(object);
}

void VxEngineExecRemoveAllScriptsFrom(VxExecutionContext&, bool front)
{
    for (VxObject* object : scriptList(front).objects())
        scriptList(front).remove(*object);
}

void VxEngineExecStartUsingStack(VxExecutionContext& context, VxStack& stack)
{
    // Inserted before the message goes out, so the stack's handler runs with the stack already in
    // use.
    Vxlibrarystacks.insert(stack);
    announce(context, stack, VxNames::LibraryStack);
}

void VxEngineExecStartUsingStackByName(VxExecutionContext& context, VxStringRef name)
{
    VxStack* stack = findLibrary(context, name);
    if (stack == nullptr)
        return;
    // A stack whose script does not parse is neither inserted nor sent the message.
    if (!stack->parseScript(true))
        return context.throwError(VxExecErrors::LibraryDoesNotParse);
    VxEngineExecStartUsingStack(context, *stack);
}

void VxEngineExecStopUsingStack(VxExecutionContext& context, VxStack& stack)
{
    // The message goes straight to the stack, so it arrives even though the stack has just left
    // the list.
    Vxlibrarystacks.remove(stack);
    announce(context, stack, VxNames::ReleaseStack);
}

void VxEngineExecStopUsingStackByName(VxExecutionContext& context, VxStringRef name)
{
    // When the name finds nothing, findLibrary has already thrown the error.
    if (VxStack* stack = findLibrary(context, name))
        VxEngineExecStopUsingStack(context, *stack);
}
