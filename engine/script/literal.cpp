/*
 * Gives a value fixed at parse time to the evaluator and to the syntax factory. VxLiteral settles
 * in its constructor whether its text has a number, so that evalNumber can answer without
 * converting; VxLiteralNumber holds a bare double, and VxLiteralNameOf turns a literal into a
 * name.
 */
#include "engine/script/literal.h"

#include "engine/core/values/exec_value.h"
#include "engine/script/syntax_factory.h"
#include "foundation/name.h"
#include "foundation/string.h"

VxLiteral::VxLiteral(VxValueRef value) : m_value(VxRetained(value))
{
    // Text without a remembered number may read differently under convertOctals.
    double number;
    // Other types leave m_number at kVxNoNumber, and evalNumber then hands over the value itself.
    const VxValueTypeCode type = VxValueGetTypeCode(value);
    if (type == VxValueTypeCode::Name &&
        VxStringGetNumericValue(VxNameGetString(static_cast<VxNameRef>(value)), number))
        m_number = number;
    else if (type == VxValueTypeCode::String && VxStringGetNumericValue(static_cast<VxStringRef>(value), number))
        m_number = number;
}

void VxLiteral::eval(VxExecutionContext&, VxExecValue& result)
{
    result.setValueRef(m_value);
}

double VxLiteral::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    // Filled only when there is no number, so a caller reads `other` only after getting
    // kVxNoNumber.
    if (!VxIsNumber(m_number))
        eval(context, other);
    return m_number;
}

void VxLiteralNumber::eval(VxExecutionContext&, VxExecValue& result)
{
    result.setDouble(m_number);
}

VxOwnedName VxLiteralNameOf(const VxExpression* expression)
{
    const auto* literal = dynamic_cast<const VxLiteral*>(expression);
    VxOwnedName name;
    if (literal == nullptr)
        return name;
    // A value that is neither name nor string leaves the name null, as does a failed creation.
    const VxValueRef value = literal->value();
    if (VxValueGetTypeCode(value) == VxValueTypeCode::Name)
        name = VxRetained(static_cast<VxNameRef>(value));
    else if (VxValueGetTypeCode(value) == VxValueTypeCode::String &&
             !VxNameCreate(static_cast<VxStringRef>(value), name.out()))
        name.reset();
    return name;
}

uint32_t VxLiteral::compile(VxSyntaxFactory& factory) const
{
    return factory.pushValue(m_value);
}

uint32_t VxLiteralNumber::compile(VxSyntaxFactory& factory) const
{
    return factory.pushDouble(m_number);
}
