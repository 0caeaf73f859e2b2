// A call of a handler of the running script that needs no message path: its arguments are evaluated straight into
// the handler's frame, which then runs without the general argument list. The script side is
// VxScriptHandler::callDirectly.

#pragma once

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/engine/assignment.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/script_lists.h"
#include "engine/script/call_site.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/number_operand.h"
#include "foundation/array.h"

class VxCallFrame;

// Whether the message path would begin and end at this handler of the running script.
inline bool VxPathEndsAt(const VxScriptHandler& handler, const VxExecutionContext& context)
{
    return !handler.canPass() && Vxfrontscripts.isEmpty() && !Vxdynamiccard && !Vxdynamicpath &&
           context.parentScriptUse() == nullptr && context.object()->getParentScriptUse() == nullptr;
}

// Whether what the call learnt of its script still holds, so that the frame can be made before the arguments.
inline bool VxExecKnowsDirectHandler(const VxExecutionContext& context, const VxCallSite& site)
{
    const VxScriptHandlerList* list = context.handlerList();
    return list != nullptr && list->generation() == site.directGeneration;
}

// Whether, once the arguments are evaluated, nothing asks for more than the handler itself: no message path, parent
// script, "messageHandled", trace or watch that would begin with the handler. Any of the path flags sends the call the
// general way, which does the same as this one wherever the flag does not matter. The debugger's "traceReturn" stays on
// after it is done, so it counts only while a stack is traced. The object must be running a
// handler already, as the caller is: that run's count and pin then cover this one, and the script of an object refuses
// to change while a handler of it runs, so the handler is still the one that the call found. The first form is for a
// caller that has just found none of the path flags set.
inline bool VxExecEntersDirectlyPastFlags(const VxExecutionContext& context, const VxScriptHandler& handler)
{
    const VxObject& object = *context.object();
    const bool pathEnds = !handler.canPass() && !Vxdynamiccard && object.getParentScriptUse() == nullptr;
    return (handler.isPrivate() || pathEnds) && context.parentScriptUse() == nullptr && object.isRunningHandler() &&
           !(Vxtracereturn && Vxtracestack);
}
inline bool VxExecEntersDirectly(const VxExecutionContext& context, const VxScriptHandler& handler)
{
    return !Vxpathflags.any() && VxExecEntersDirectlyPastFlags(context, handler);
}

// The general way after all, for a call whose arguments are in the frame.
[[gnu::cold]] void VxExecCallWithFrameArguments(VxExecutionContext& context, VxCallSite& site, VxCallFrame& frame,
                                                VxExecError code);

// A handler that is called without the message path must neither fail nor pass.
[[gnu::cold]] VxExecStatus VxExecSettleFailedDirectCall(VxExecutionContext& context, const VxCallSite& site,
                                                        const VxScriptHandler& handler, VxExecStatus status);

inline VxExecStatus VxExecSettleDirectCall(VxExecutionContext& context, const VxCallSite& site,
                                           const VxScriptHandler& handler, VxExecStatus status)
{
    if (status != VxExecStatus::Error && status != VxExecStatus::Pass) [[likely]]
        return status;
    return VxExecSettleFailedDirectCall(context, site, handler, status);
}

// Where a call of a handler by name stands once it has looked at what every call looks at first: it has Ended (its
// outcome is in the context), must take the General way, or has Known its own script's handler (VxCallSite::
// ownHandler) from before. While a quit unwinds, nothing more runs: a function called in the rest of the statement
// answers empty without a statement of its own, which could write a file or send a message after the quit. A function
// call ends an exit to the top. While a front script is inserted, or another path flag is set, calls go the general
// way from the start: beginning a frame only to give it up would put both calls on the machine stack, and recursion
// through the message path would reach its limit sooner. What else could send the call along the message path is
// checked once the arguments are in the frame, which keeps the common call cheap.
enum class VxCallStart : uint8_t { Ended, General, Known };

template<VxHandlerKind Kind>
[[gnu::always_inline]] inline VxCallStart VxExecStartCall(VxExecutionContext& context, const VxCallSite& site)
{
    if (Vxscreen->checkAbortKey()) [[unlikely]] {
        context.throwError(VxExecErrors::CallAborted);
        return VxCallStart::Ended;
    }
    constexpr bool isFunction = Kind == VxHandlerKind::Function;
    if (Vxexittop) [[unlikely]] {
        if (Vxquit) {
            if constexpr (isFunction)
                Vxresult->clear();
            return VxCallStart::Ended;
        }
        if constexpr (isFunction)
            Vxexittop = false;
    }
    if (!VxExecKnowsDirectHandler(context, site) || Vxpathflags.any()) [[unlikely]]
        return VxCallStart::General;
    return VxCallStart::Known;
}

// An array that only the result holds, as a function's local is once the function that returned it has ended, can no
// longer be changed by anybody: it is frozen where it lies, so that whatever keeps it, an element or a variable,
// shares it where a changeable array would be copied.
[[gnu::noinline]] void VxExecFreezeResultArray();
inline bool VxExecResultIsArrayHeldAlone()
{
    const VxExecValue& value = Vxresult->value();
    return value.isArray() && VxArrayIsMutable(value.asArray()) && VxValueGetRetainCount(value.asValue()) == 1;
}

// What the node that made a call does with its outcome (VxCallAnswer). A function's call that failed is thrown as the
// call's failure, and for a return as the return's too; else its value, which is in the result, goes into the node's
// value, is read as a number (or copied into `out` where it is none), or stays where it is as the return ends the
// handler. Only a number is answered.
template<VxCallAnswer answer>
[[gnu::always_inline]] inline double VxExecAnswerCall(VxExecutionContext& context, const VxCallSite& site,
                                                      VxExecValue* out)
{
    if constexpr (answer == VxCallAnswer::Command) {
        return 0;
    } else {
        if (context.status() != VxExecStatus::Normal) [[unlikely]] {
            context.throwError(VxExecErrors::FunctionCall, site.name);
            if constexpr (answer == VxCallAnswer::Return)
                context.throwError(VxExecErrors::ReturnBadValue);
            return kVxNoNumber;
        }
        if constexpr (answer == VxCallAnswer::Value) {
            if (VxExecResultIsArrayHeldAlone()) [[unlikely]]
                VxExecFreezeResultArray();
            *out = Vxresult->value();
        } else if constexpr (answer == VxCallAnswer::Number) {
            return VxNumberOrOther(context, Vxresult->value(), *out);
        } else {
            if (Vxresult->isNeverAssigned()) [[unlikely]]
                Vxresult->assign(VxExecValue(Vxresult->value()));
            context.setStatus(VxExecStatus::Return);
        }
        return 0;
    }
}
