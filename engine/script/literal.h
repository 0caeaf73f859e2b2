// Expressions whose value is known when they are parsed.

#pragma once

#include "engine/script/expression.h"
#include "foundation/array.h"
#include "foundation/string.h"
#include "foundation/value.h"

// A quoted text, a number as it was written, a word taken literally or a declared constant.
class VxLiteral final : public VxExpression {
public:
    explicit VxLiteral(VxValueRef value);

    VxValueRef value() const { return m_value; }
    // What the value reads as whatever the context's settings, or kVxNoNumber.
    double number() const { return m_number; }

    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;
    bool isIndependentOf(const VxVariableReference&) const override { return true; }
    bool gatherPiecesOfLocals(std::vector<VxChunk*>&) override { return true; }
    uint32_t compile(VxSyntaxFactory& factory) const override;

private:
    VxOwnedValue m_value;
    double m_number = kVxNoNumber;
};

// Whether a written value, or none, is its own copy, which a variable may share as it stands: what a store would keep
// of it.
inline bool VxLiteralIsUnchanging(VxValueRef value)
{
    if (value == nullptr)
        return true;
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Boolean:
    case VxValueTypeCode::Number:
    case VxValueTypeCode::Name: return true;
    case VxValueTypeCode::String: return !VxStringIsMutable(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Array: return !VxArrayIsMutable(static_cast<VxArrayRef>(value));
    default: return false;
    }
}

// The name that an expression written as quoted text or a word reads as, whatever the context: made once, for a node
// that would otherwise make it each time it runs. Null for any other expression.
VxOwnedName VxLiteralNameOf(const VxExpression* expression);

// A built-in constant that is a number. Unlike a written number, it follows the numberFormat.
class VxLiteralNumber final : public VxExpression {
public:
    explicit VxLiteralNumber(double number) : m_number(number) {}

    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext&, VxExecValue&) override { return m_number; }
    bool isIndependentOf(const VxVariableReference&) const override { return true; }
    bool gatherPiecesOfLocals(std::vector<VxChunk*>&) override { return true; }
    uint32_t compile(VxSyntaxFactory& factory) const override;

private:
    double m_number;
};
