/*
 * Parses one call argument and evaluates it in the form the caller needs. Parsing fills the
 * expression and, where it fits, its simple sum; the const evaluation methods then read these and
 * write only to the caller's context and value. An empty argument leaves the expression null, so
 * each evaluation has its own answer for that.
 */
#include "engine/script/parameter.h"

#include "engine/exec/context.h"
#include "engine/script/operators/simple_sum.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError BadParameter{265};
}

namespace VxExecErrors {
constexpr VxExecError ParameterExpression{380};
}

// Defaulted here because the header only declares VxSimpleSum, and destroying or moving its
// unique_ptr needs the complete type.
VxParameter::VxParameter() = default;
VxParameter::~VxParameter() = default;
VxParameter::VxParameter(VxParameter&&) noexcept = default;
VxParameter& VxParameter::operator=(VxParameter&&) noexcept = default;

VxParseStatus VxParameter::parse(VxScriptReader& reader)
{
    // Taken before the expression is read, so that a parse error points at the argument's start.
    m_position = reader.constructPosition();
    const VxParseStatus status = reader.parseExpression(m_expression, VxExpressionForm::Argument);
    if (status != VxParseStatus::Normal) {
        Vxparseerrors.add(VxParseErrors::BadParameter, line(), column());
        return status;
    }
    if (m_expression) {
        if (const std::optional<VxSimpleSum> sum = VxSimpleSum::of(*m_expression))
            m_sum = std::make_unique<const VxSimpleSum>(*sum);
    }
    return status;
}

bool VxParameter::eval(VxExecutionContext& context, VxOwnedValue& value) const
{
    return context.evalOptionalExprAsValue(expression(), kVxEmptyString, VxExecErrors::ParameterExpression, value);
}

bool VxParameter::evalExecValue(VxExecutionContext& context, VxExecValue& value) const
{
    if (m_expression)
        return context.evalExpr(*m_expression, VxExecErrors::ParameterExpression, value);
    value.setValueRef(kVxEmptyString);
    return true;
}

bool VxParameter::evalExecValueForNumber(VxExecutionContext& context, VxExecValue& value) const
{
    if (!m_expression)
        return evalExecValue(context, value);
    // evalNumber may leave a value instead of a number, so nothing old may remain to be taken for
    // it.
    value.clear();
    if (const double number = m_expression->evalNumber(context, value); VxIsNumber(number)) {
        value.setDouble(number);
        return true;
    }
    // As evalExecValue fails, with the value that eval would give otherwise.
    if (context.hasError()) [[unlikely]] {
        context.throwError(VxExecErrors::ParameterExpression);
        return false;
    }
    return true;
}

bool VxParameter::evalContainer(VxExecutionContext& context, VxContainer& container) const
{
    // An empty argument gives false without adding an error.
    return m_expression && m_expression->evalContainer(context, container);
}
