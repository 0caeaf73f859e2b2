// The factories of the families of operators, each in a file of its own. Each answers null for an id of another family.

#pragma once

#include "engine/script/operators/operator.h"

VxOperatorPtr VxCreateArithmeticOperator(VxOperatorId id);
VxOperatorPtr VxCreateLogicOperator(VxOperatorId id);
VxOperatorPtr VxCreateTextOperator(VxOperatorId id);
VxOperatorPtr VxCreateQueryOperator(VxOperatorId id);

// Whether two operands are equal, for "=" and "is" and their negations. False after a failure.
bool VxOperandsAreEqual(VxExecutionContext& context, const VxOperand& left, const VxOperand& right);
// The same where only the left operand's node gives its value and the right is written words (needsItsNode,
// isWrittenWords), as "the label of button i is "Go"" has them: what VxOperandsAreEqual would answer, without the
// ways that it tries first for operands at hand.
bool VxOperandEqualsWrittenWords(VxExecutionContext& context, const VxOperand& left, const VxOperand& right);
