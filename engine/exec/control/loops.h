// The forms of "repeat". Each expects the context's position to be that of its statement, and leaves its outcome as the
// context's status.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/exec/control/statement_runner.h"

class VxVariableReference;

void VxExecRepeatForever(VxExecutionContext& context, VxStatementSpan body);
void VxExecRepeatWhile(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition);
void VxExecRepeatUntil(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition);

// A count that is no number runs nothing.
void VxExecRepeatCount(VxExecutionContext& context, VxStatementSpan body, VxExpression& count);

// The end is tested before the step is added, so the last value can lie beyond it. The body may change the variable.
void VxExecRepeatWith(VxExecutionContext& context, VxStatementSpan body, VxExpression& start, VxExpression& end,
                      VxExpression* step, VxVariableReference& variable, double defaultStep);

// Walks the value that the container has at the start.
void VxExecRepeatForEach(VxExecutionContext& context, VxStatementSpan body, VxExpression& container,
                         VxVariableReference& variable, VxUnitWord unit);
