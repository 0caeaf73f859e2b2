// Keeps tall expression trees from overrunning the machine stack.
//
// The parser puts a guard at every few levels of a tree, so that the other nodes can recurse into their operands
// without a test. A guard passes everything through to the expression below it.

#pragma once

#include "engine/script/expression.h"

class VxDepthGuard final : public VxExpression {
public:
    // The most levels that may lie between two guards.
    static constexpr uint32_t kSpacing = 32;

    explicit VxDepthGuard(VxExpressionPtr inner) : m_inner(std::move(inner)) {}
    ~VxDepthGuard() override;

    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;
    bool evalCondition(VxExecutionContext& context) override;
    bool evalContainer(VxExecutionContext& context, VxContainer& container) override;
    VxVariableReference* getRootVarRef() override;

private:
    VxExpressionPtr m_inner;
};
