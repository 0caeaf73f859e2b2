// One argument of a call as the script writes it. The values of a running call are kept by the call, never here.

#pragma once

#include "engine/script/expression.h"
#include "foundation/value.h"

#include <memory>
#include <vector>

class VxSimpleSum;

class VxParameter {
public:
    VxParameter();
    ~VxParameter();
    VxParameter(VxParameter&&) noexcept;
    VxParameter& operator=(VxParameter&&) noexcept;

    // Reads one expression, which a comma ends.
    [[nodiscard]] VxParseStatus parse(VxScriptReader& reader);

    // Null for an argument that was left empty, which evaluates to the empty string.
    VxExpression* expression() const { return m_expression.get(); }
    uint32_t line() const { return m_position.line; }
    uint32_t column() const { return m_position.column; }
    // The expression as a sum of a local and a written number, or of two such, which a call may work out in place;
    // null for any other.
    const VxSimpleSum* simpleSum() const { return m_sum.get(); }

    [[nodiscard]] bool eval(VxExecutionContext& context, VxOwnedValue& value) const;
    [[nodiscard]] bool evalExecValue(VxExecutionContext& context, VxExecValue& value) const;
    // The same for an operation that reads the value only as a number: where the expression has its number at hand,
    // as a piece of a local does without a text of its own, the value is that number.
    [[nodiscard]] bool evalExecValueForNumber(VxExecutionContext& context, VxExecValue& value) const;
    [[nodiscard]] bool evalContainer(VxExecutionContext& context, VxContainer& container) const;

private:
    VxExpressionPtr m_expression;
    std::unique_ptr<const VxSimpleSum> m_sum;
    VxScriptPosition m_position;
};

using VxParameterList = std::vector<VxParameter>;
