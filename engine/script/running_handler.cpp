// The script layer's answers to what the operations ask of the handler that runs (exec/defined_above/).

#include "engine/exec/defined_above/running_handler.h"

#include "engine/exec/context.h"
#include "engine/script/call_frame.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace {

VxVariableReference* itOf(const VxExecutionContext& context)
{
    // Only the frame is tested here, so a context that has a frame must have a handler too.
    return context.frame() ? context.handler()->getIt() : nullptr;
}

} // namespace

VxNameRef VxRunningHandlerName(const VxExecutionContext& context)
{
    return context.handler() ? context.handler()->name() : kVxEmptyName;
}

VxHandlerKind VxRunningHandlerKind(const VxExecutionContext& context)
{
    return context.handler() ? context.handler()->kind() : VxHandlerKind::Command;
}

bool VxRunningVariableNames(const VxExecutionContext& context, bool withGlobals, VxOwnedString& names)
{
    if (context.handler())
        return context.handler()->getVariableNames(withGlobals, names);

    const VxScriptHandlerList* script = context.handlerList();
    // Both lists start as the empty string, so a context with neither handler nor script still
    // succeeds, with empty names.
    VxOwnedString locals = VxRetained(kVxEmptyString);
    VxOwnedString globals = locals;
    if (script && (!script->getLocalNames(locals) || !script->getGlobalNames(globals)))
        return false;
    // The locals come first, then a line feed, then the globals.
    return withGlobals ? VxStringCreateWithStringsAndSeparator(names.out(), '\n', locals, globals)
                       : VxStringCopy(locals, names.out());
}

uint32_t VxRunningArgumentCount(const VxExecutionContext& context)
{
    return context.frame() ? context.frame()->argumentCount() : 0;
}

VxExecValue VxRunningArgument(VxExecutionContext& context, uint32_t number)
{
    return context.frame() ? context.frame()->getArgument(context, number) : VxExecValue();
}

VxVariable* VxRunningItVariable(VxExecutionContext& context)
{
    VxVariableReference* it = itOf(context);
    return it ? it->getVariable(context) : nullptr;
}

bool VxRunningSetIt(VxExecutionContext& context, VxExecValue&& value)
{
    VxVariableReference* it = itOf(context);
    // Without a running frame there is no `it` to set: the value is dropped and that counts as
    // success.
    return it == nullptr || it->setExecValue(context, std::move(value));
}

VxVariable* VxRunningFindVariable(VxExecutionContext& context, VxNameRef name, VxContainer* passed)
{
    std::unique_ptr<VxVariableReference> reference;
    // The script's own variables are asked for only when no handler runs. A handler that does not
    // know the name ends the search.
    if (context.handler() != nullptr)
        reference = context.handler()->findVariable(name);
    else if (context.handlerList() != nullptr)
        reference = context.handlerList()->findVariable(name, true);
    // An unknown name leaves `passed` as the caller gave it.
    if (reference == nullptr)
        return nullptr;
    if (VxVariable* variable = reference->getVariable(context))
        return variable;
    // The reference gave no variable, so it is tried as a container. The answer is null even when
    // that works, so the caller must look at `passed`; a failed evaluation empties it, so that
    // nothing half filled is taken for a result.
    if (passed != nullptr && !reference->evalContainer(context, *passed))
        passed->reset(nullptr);
    return nullptr;
}
