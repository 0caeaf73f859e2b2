// The forms of "repeat". Each expects the context's position to be that of its statement, and leaves its outcome as the
// context's status.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/exec/control/statement_runner.h"

class VxVariableReference;

// The first statements of a loop's body, or all of them, run in one go without a call per node; the loop runs the
// rest as usual. The syntax that knows such statements implements it.
class VxFlatStatements {
public:
    virtual ~VxFlatStatements() = default;
    // Runs statements from the first and answers how many ran, each as it would have run on its own, leaving the
    // status Normal. Stops before a statement that it cannot run, and after one that leaves a statement flag set.
    virtual size_t run(VxExecutionContext& context) const = 0;
};

// `flat`, where given, runs the first statements of the body.

void VxExecRepeatForever(VxExecutionContext& context, VxStatementSpan body, const VxFlatStatements* flat = nullptr);
void VxExecRepeatWhile(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat = nullptr);
void VxExecRepeatUntil(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat = nullptr);

// A count that is no number runs nothing.
void VxExecRepeatCount(VxExecutionContext& context, VxStatementSpan body, VxExpression& count,
                       const VxFlatStatements* flat = nullptr);

// The end is tested before the step is added, so the last value can lie beyond it. The body may change the variable.
void VxExecRepeatWith(VxExecutionContext& context, VxStatementSpan body, VxExpression& start, VxExpression& end,
                      VxExpression* step, VxVariableReference& variable, double defaultStep,
                      const VxFlatStatements* flat = nullptr);

// Walks the value that the container has at the start.
void VxExecRepeatForEach(VxExecutionContext& context, VxStatementSpan body, VxExpression& container,
                         VxVariableReference& variable, VxUnitWord unit);
