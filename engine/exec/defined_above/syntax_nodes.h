// What the operations do with the syntax nodes that they are handed, beyond the evaluations of the context.
//
// An operation holds a node only by reference, to run or evaluate it when its turn comes. What a node is, the script
// layer alone knows, above the operations; it answers these (engine/script/syntax_nodes.cpp). Each leaves a
// failure in the context's status, without a code of its own: the operation adds its code.

#pragma once

#include "engine/core/values/exec_value.h"

class VxExecutionContext;
class VxExpression;
class VxProperty;
class VxStatement;
class VxVariableReference;

// The value as the node produces it; the value is empty on entry.
void VxSyntaxEval(VxExpression& expression, VxExecutionContext& context, VxExecValue& value);
void VxSyntaxEvalVariable(VxVariableReference& variable, VxExecutionContext& context, VxExecValue& value);

// Runs one statement, such as the visual effect that a show or hide is given.
void VxSyntaxRunStatement(VxStatement& statement, VxExecutionContext& context);

// Stores the value in the property that the node names.
void VxSyntaxSetProperty(VxProperty& property, VxExecutionContext& context, VxExecValue&& value);

// Deletes the variable or element that the node names; false when that fails.
[[nodiscard]] bool VxSyntaxRemoveVariable(VxVariableReference& variable, VxExecutionContext& context);
