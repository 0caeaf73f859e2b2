// The script layer's answers to what the operations do with the syntax nodes that they are handed
// (exec/defined_above/).

#include "engine/exec/defined_above/syntax_nodes.h"

#include "engine/script/property_expression.h"
#include "engine/script/statement.h"
#include "engine/script/variable_reference.h"

void VxSyntaxEval(VxExpression& expression, VxExecutionContext& context, VxExecValue& value)
{
    expression.eval(context, value);
}

void VxSyntaxEvalVariable(VxVariableReference& variable, VxExecutionContext& context, VxExecValue& value)
{
    variable.eval(context, value);
}

void VxSyntaxRunStatement(VxStatement& statement, VxExecutionContext& context)
{
    statement.exec(context);
}

void VxSyntaxSetProperty(VxProperty& property, VxExecutionContext& context, VxExecValue&& value)
{
    property.set(context, std::move(value));
}

bool VxSyntaxRemoveVariable(VxVariableReference& variable, VxExecutionContext& context)
{
    return variable.remove(context);
}
