#include "engine/script/handler_call.h"

#include "engine/exec/context.h"
#include "engine/exec/direct_call.h"
#include "engine/exec/handler_hooks.h"
#include "engine/script/number_operand.h"
#include "engine/script/script_reader.h"

namespace VxParseErrors {
constexpr VxParseError FunctionCallArguments{143};
constexpr VxParseError HandlerCallArguments{395};
} // namespace VxParseErrors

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
    VxExecCallHandler<VxHandlerKind::Command>(context, m_site);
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
[[gnu::always_inline]] inline bool VxFunctionCall::call(VxExecutionContext& context)
{
    VxExecCallHandler<VxHandlerKind::Function>(context, m_site);
    if (context.status() == VxExecStatus::Normal) [[likely]]
        return true;
    context.throwError(VxExecErrors::FunctionCall, m_site.name);
    return false;
}

void VxFunctionCall::eval(VxExecutionContext& context, VxExecValue& result)
{
    if (call(context))
        result = Vxresult->value();
}

double VxFunctionCall::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    return call(context) ? VxNumberOrOther(context, Vxresult->value(), other) : kVxNoNumber;
}
