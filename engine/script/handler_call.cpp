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
// else the general way (VxExecStartCall).
//
// A site whose handler begins with an early return that the arguments decide takes its own copy, which the node
// chooses before anything else; the copies of the usual sites make the call and hand its outcome to the node in one
// function (VxScriptHandler::answerEarly), and those of handlers that begin with several early returns, of arguments
// among which a value is written, or of handlers that answer by a program of their own, come here.
template<VxHandlerKind Kind, VxCallSite::EarlyReturn answersEarly>
[[gnu::always_inline]] inline void callHandler(VxExecutionContext& context, VxCallSite& site)
{
    constexpr VxExecError code =
        Kind == VxHandlerKind::Function ? VxExecErrors::FunctionArgument : VxExecErrors::CommandArgument;
    switch (VxExecStartCall<Kind>(context, site)) {
    case VxCallStart::Ended: return;
    case VxCallStart::General: return VxExecCallWithArguments(context, site, code);
    case VxCallStart::Known: break;
    }
    VxScriptHandler& handler = *site.ownHandler;
    using enum VxCallSite::EarlyReturn;
    constexpr bool onlySums = answersEarly == OnSums || answersEarly == OnSumsInTurn;
    constexpr bool inTurn =
        answersEarly == OnArgumentsInTurn || answersEarly == OnSumsInTurn || answersEarly == OnWrittenInTurn;
    constexpr bool withWritten = answersEarly == OnWritten || answersEarly == OnWrittenInTurn;
    if constexpr (answersEarly == ByProgram) {
        if (site.earlyReturn == ByProgram)
            return handler.callByProgram(context, site, code);
    } else if constexpr (answersEarly != None && answersEarly != OnFrame) {
        if (site.earlyReturn == answersEarly)
            return handler.callAnsweringEarly<onlySums, inTurn, withWritten>(context, site, code);
    }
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
    case OnSums: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Command, true>(context, m_site, nullptr);
    case OnArguments: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Command, false>(context, m_site, nullptr);
    case OnSumsInTurn:
    case OnArgumentsInTurn:
    case OnWritten:
    case OnWrittenInTurn:
    case ByProgram: return execAsOtherSite(context);
    case None:
    case OnFrame: break;
    }
    VxScriptHandler::answerDirectly<VxCallAnswer::Command>(context, m_site, nullptr);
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

// Each kind of site has its own copy, and the node only jumps to the one for its site, so that neither copy pays for
// the registers of the other.
void VxFunctionCall::eval(VxExecutionContext& context, VxExecValue& result)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Value, true>(context, m_site, &result);
    case OnArguments: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Value, false>(context, m_site, &result);
    case OnSumsInTurn:
    case OnArgumentsInTurn:
    case OnWritten:
    case OnWrittenInTurn:
    case ByProgram: return evalAsOtherSite(context, result);
    case None:
    case OnFrame: break;
    }
    VxScriptHandler::answerDirectly<VxCallAnswer::Value>(context, m_site, &result);
}

double VxFunctionCall::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return VxScriptHandler::answerEarly<VxCallAnswer::Number, true>(context, m_site, &other);
    case OnArguments: return VxScriptHandler::answerEarly<VxCallAnswer::Number, false>(context, m_site, &other);
    case OnSumsInTurn:
    case OnArgumentsInTurn:
    case OnWritten:
    case OnWrittenInTurn:
    case ByProgram: return evalNumberAsOtherSite(context, other);
    case None:
    case OnFrame: break;
    }
    return VxScriptHandler::answerDirectly<VxCallAnswer::Number>(context, m_site, &other);
}

void VxFunctionCall::callForReturn(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Return, true>(context, m_site, nullptr);
    case OnArguments: return (void)VxScriptHandler::answerEarly<VxCallAnswer::Return, false>(context, m_site, nullptr);
    case OnSumsInTurn:
    case OnArgumentsInTurn:
    case OnWritten:
    case OnWrittenInTurn:
    case ByProgram: return returnAsOtherSite(context);
    case None:
    case OnFrame: break;
    }
    VxScriptHandler::answerDirectly<VxCallAnswer::Return>(context, m_site, nullptr);
}

// The function's value is in the result when its call ends, so it stays there as it is.
template<VxCallSite::EarlyReturn answersEarly>
void VxFunctionCall::returnAs(VxExecutionContext& context)
{
    callHandler<VxHandlerKind::Function, answersEarly>(context, m_site);
    VxExecAnswerCall<VxCallAnswer::Return>(context, m_site, nullptr);
}

void VxExecFreezeResultArray()
{
    VxOwnedValue held = Vxresult->take().takeValue();
    // Failing, the array is still the result's, as it was.
    if (VxArrayRef frozen; VxArrayCopyAndRelease(static_cast<VxArrayRef>(held.get()), frozen)) {
        (void)held.take();
        held = VxAdopted(static_cast<VxValueRef>(frozen));
    }
    Vxresult->assign(VxExecValue(std::move(held)));
}

template<VxCallSite::EarlyReturn answersEarly>
void VxFunctionCall::evalAs(VxExecutionContext& context, VxExecValue& result)
{
    callHandler<VxHandlerKind::Function, answersEarly>(context, m_site);
    VxExecAnswerCall<VxCallAnswer::Value>(context, m_site, &result);
}

template<VxCallSite::EarlyReturn answersEarly>
double VxFunctionCall::evalNumberAs(VxExecutionContext& context, VxExecValue& other)
{
    callHandler<VxHandlerKind::Function, answersEarly>(context, m_site);
    return VxExecAnswerCall<VxCallAnswer::Number>(context, m_site, &other);
}

// The copies for the other sites, by the site's kind.

void VxHandlerCall::execAsOtherSite(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSumsInTurn: return execAs<OnSumsInTurn>(context);
    case OnWritten: return execAs<OnWritten>(context);
    case OnWrittenInTurn: return execAs<OnWrittenInTurn>(context);
    case ByProgram: return execAs<ByProgram>(context);
    default: return execAs<OnArgumentsInTurn>(context); // The only other kind that comes here.
    }
}

void VxFunctionCall::evalAsOtherSite(VxExecutionContext& context, VxExecValue& result)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSumsInTurn: return evalAs<OnSumsInTurn>(context, result);
    case OnWritten: return evalAs<OnWritten>(context, result);
    case OnWrittenInTurn: return evalAs<OnWrittenInTurn>(context, result);
    case ByProgram: return evalAs<ByProgram>(context, result);
    default: return evalAs<OnArgumentsInTurn>(context, result); // The only other kind that comes here.
    }
}

double VxFunctionCall::evalNumberAsOtherSite(VxExecutionContext& context, VxExecValue& other)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSumsInTurn: return evalNumberAs<OnSumsInTurn>(context, other);
    case OnWritten: return evalNumberAs<OnWritten>(context, other);
    case OnWrittenInTurn: return evalNumberAs<OnWrittenInTurn>(context, other);
    case ByProgram: return evalNumberAs<ByProgram>(context, other);
    default: return evalNumberAs<OnArgumentsInTurn>(context, other); // The only other kind that comes here.
    }
}

void VxFunctionCall::returnAsOtherSite(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSumsInTurn: return returnAs<OnSumsInTurn>(context);
    case OnWritten: return returnAs<OnWritten>(context);
    case OnWrittenInTurn: return returnAs<OnWrittenInTurn>(context);
    case ByProgram: return returnAs<ByProgram>(context);
    default: return returnAs<OnArgumentsInTurn>(context); // The only other kind that comes here.
    }
}
