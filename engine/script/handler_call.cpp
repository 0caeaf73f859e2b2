#include "engine/script/handler_call.h"

#include "engine/exec/context.h"
#include "engine/exec/handler_hooks.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/direct_call.h"
#include "engine/script/number_operand.h"
#include "engine/script/script_reader.h"

namespace VxParseErrors {
constexpr VxParseError FunctionCallArguments{143};
constexpr VxParseError HandlerCallArguments{395};
} // namespace VxParseErrors

namespace {

// Every call of a handler by name begins here, with the kind of its site, which each kind of call node knows. It goes
// straight into a handler of the running script that it has found before and that takes its arguments directly, and
// else the general way. While a front script is inserted, or another path flag is set, calls go the general way from
// the start: beginning a frame only to give it up would put both calls on the machine stack, and recursion through the
// message path would reach its limit sooner. What else could send the call along the message path is checked once the
// arguments are in the frame, which keeps the common call cheap.
//
// A site whose handler begins with an early return that the arguments decide takes its own copy (`answersEarly`, how
// it decides), which the node chooses before anything else, so that the calls of other handlers keep no registers for
// it, and those whose arguments are all sums none for locals.
template<VxHandlerKind Kind, VxCallSite::EarlyReturn answersEarly>
[[gnu::always_inline]] inline void callHandler(VxExecutionContext& context, VxCallSite& site)
{
    if (Vxscreen->checkAbortKey()) [[unlikely]]
        return context.throwError(VxExecErrors::CallAborted);
    constexpr bool isFunction = Kind == VxHandlerKind::Function;
    if (Vxexittop) [[unlikely]] {
        // While a quit unwinds, nothing more runs: a function called in the rest of the statement answers empty
        // without a statement of its own, which could write a file or send a message after the quit.
        if (Vxquit) {
            if constexpr (isFunction)
                Vxresult->clear();
            return;
        }
        // A function call ends an exit to the top.
        if constexpr (isFunction)
            Vxexittop = false;
    }

    constexpr VxExecError code = isFunction ? VxExecErrors::FunctionArgument : VxExecErrors::CommandArgument;
    if (!VxExecKnowsDirectHandler(context, site) || Vxpathflags.any()) [[unlikely]]
        return VxExecCallWithArguments(context, site, code);
    VxScriptHandler& handler = *site.ownHandler;
    using enum VxCallSite::EarlyReturn;
    constexpr bool onlySums = answersEarly == OnSums || answersEarly == OnSumsInTurn;
    constexpr bool inTurn = answersEarly == OnArgumentsInTurn || answersEarly == OnSumsInTurn;
    if (answersEarly != None && answersEarly != OnFrame && site.earlyReturn == answersEarly)
        return handler.callAnsweringEarly<onlySums, inTurn>(context, site, code);
    handler.callDirectly(context, site, code);
}

} // namespace

VxParseStatus VxHandlerCall::parse(VxScriptReader& reader)
{
    initPosition(reader);
    m_site.position = position();
    if (!parseArguments(reader, m_site.parameters))
        return reader.fail(VxParseErrors::HandlerCallArguments);
    m_site.claimedByHook = VxHookClaimsHandler(m_site.name);
    return VxParseStatus::Normal;
}

void VxHandlerCall::exec(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return execAs<OnSums>(context);
    case OnArguments: return execAs<OnArguments>(context);
    case OnSumsInTurn:
    case OnArgumentsInTurn: return execAsInTurn(context);
    case None:
    case OnFrame: break;
    }
    execAs<None>(context);
}

template<VxCallSite::EarlyReturn answersEarly>
void VxHandlerCall::execAs(VxExecutionContext& context)
{
    callHandler<VxHandlerKind::Command, answersEarly>(context, m_site);
}

VxParseStatus VxFunctionCall::parse(VxScriptReader& reader, bool)
{
    initPosition(reader);
    m_site.position = position();
    if (!getParamList(reader, m_site.parameters))
        return reader.fail(VxParseErrors::FunctionCallArguments);
    m_site.claimedByHook = VxHookClaimsHandler(m_site.name);
    return VxParseStatus::Normal;
}

// Leaves the function's value in the result. In line, since a recursive function pays for every level.
template<VxCallSite::EarlyReturn answersEarly>
[[gnu::always_inline]] inline bool VxFunctionCall::call(VxExecutionContext& context)
{
    callHandler<VxHandlerKind::Function, answersEarly>(context, m_site);
    if (context.status() == VxExecStatus::Normal) [[likely]]
        return true;
    context.throwError(VxExecErrors::FunctionCall, m_site.name);
    return false;
}

// Each kind of site has its own copy, and the node only jumps to the one for its site, so that neither copy pays for
// the registers of the other.
void VxFunctionCall::eval(VxExecutionContext& context, VxExecValue& result)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return evalAs<OnSums>(context, result);
    case OnArguments: return evalAs<OnArguments>(context, result);
    case OnSumsInTurn:
    case OnArgumentsInTurn: return evalAsInTurn(context, result);
    case None:
    case OnFrame: break;
    }
    evalAs<None>(context, result);
}

double VxFunctionCall::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return evalNumberAs<OnSums>(context, other);
    case OnArguments: return evalNumberAs<OnArguments>(context, other);
    case OnSumsInTurn:
    case OnArgumentsInTurn: return evalNumberAsInTurn(context, other);
    case None:
    case OnFrame: break;
    }
    return evalNumberAs<None>(context, other);
}

void VxFunctionCall::callForReturn(VxExecutionContext& context, VxExecError failure)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return returnAs<OnSums>(context, failure);
    case OnArguments: return returnAs<OnArguments>(context, failure);
    case OnSumsInTurn:
    case OnArgumentsInTurn: return returnAsInTurn(context, failure);
    case None:
    case OnFrame: break;
    }
    returnAs<None>(context, failure);
}

// The function's value is in the result when its call ends, so it stays there as it is.
template<VxCallSite::EarlyReturn answersEarly>
void VxFunctionCall::returnAs(VxExecutionContext& context, VxExecError failure)
{
    if (!call<answersEarly>(context)) [[unlikely]]
        return context.throwError(failure);
    if (Vxresult->isNeverAssigned()) [[unlikely]]
        Vxresult->assign(VxExecValue(Vxresult->value()));
    context.setStatus(VxExecStatus::Return);
}

template<VxCallSite::EarlyReturn answersEarly>
void VxFunctionCall::evalAs(VxExecutionContext& context, VxExecValue& result)
{
    if (call<answersEarly>(context))
        result = Vxresult->value();
}

template<VxCallSite::EarlyReturn answersEarly>
double VxFunctionCall::evalNumberAs(VxExecutionContext& context, VxExecValue& other)
{
    return call<answersEarly>(context) ? VxNumberOrOther(context, Vxresult->value(), other) : kVxNoNumber;
}

void VxHandlerCall::execAsInTurn(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    m_site.earlyReturn == OnSumsInTurn ? execAs<OnSumsInTurn>(context) : execAs<OnArgumentsInTurn>(context);
}

void VxFunctionCall::evalAsInTurn(VxExecutionContext& context, VxExecValue& result)
{
    using enum VxCallSite::EarlyReturn;
    m_site.earlyReturn == OnSumsInTurn ? evalAs<OnSumsInTurn>(context, result)
                                       : evalAs<OnArgumentsInTurn>(context, result);
}

double VxFunctionCall::evalNumberAsInTurn(VxExecutionContext& context, VxExecValue& other)
{
    using enum VxCallSite::EarlyReturn;
    return m_site.earlyReturn == OnSumsInTurn ? evalNumberAs<OnSumsInTurn>(context, other)
                                              : evalNumberAs<OnArgumentsInTurn>(context, other);
}

void VxFunctionCall::returnAsInTurn(VxExecutionContext& context, VxExecError failure)
{
    using enum VxCallSite::EarlyReturn;
    m_site.earlyReturn == OnSumsInTurn ? returnAs<OnSumsInTurn>(context, failure)
                                       : returnAs<OnArgumentsInTurn>(context, failure);
}
