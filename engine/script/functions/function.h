// The base of the built-in functions, and the factory that the expression parser asks for them.

#pragma once

#include "engine/core/function_id.h"
#include "engine/script/expression.h"
#include "engine/script/syntax_operand.h"

#include <span>

class VxChunk;

class VxFunction : public VxExpression {
protected:
    // Describes the node as the evaluation of one operation with these operands, in the order of its parameters but
    // for the result. Operands that the record has and the node lacks are pushed as nil.
    VxSyntaxRegister compileWithMethod(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                                       std::span<const VxSyntaxOperand> operands) const;
    VxSyntaxRegister compileWithMethod(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                                       std::initializer_list<VxSyntaxOperand> operands) const
    {
        return compileWithMethod(factory, method, std::span(operands.begin(), operands.size()));
    }
    template<auto operation>
    VxSyntaxRegister compileWithMethod(VxSyntaxFactory& factory, std::initializer_list<VxSyntaxOperand> operands) const
    {
        static_assert(VxExecHasMethod<operation>, "the operation has no record");
        return compileWithMethod(factory, VxExecMethod<operation>, operands);
    }

    // The shared forms: no operand, one, and numbers that the operation takes as one list.
    VxSyntaxRegister compileNoArgument(VxSyntaxFactory& factory, const VxExecMethodInfo& method) const
    {
        return compileWithMethod(factory, method, {});
    }
    VxSyntaxRegister compileOneArgument(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                                        const VxExpression* argument) const
    {
        return compileWithMethod(factory, method, {VxSyntaxOperand(argument)});
    }
    VxSyntaxRegister compileNumberList(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                                       const VxParameterList& numbers) const
    {
        return compileWithMethod(factory, method, {VxSyntaxOperand(numbers)});
    }

    // "the f" or "f()". Adds all the errors that are due.
    VxParseStatus parseNoArgument(VxScriptReader& reader, bool afterThe);

    // "of object" or "(object)". Unless it is required, "the f" and "f()" leave the object null.
    [[nodiscard]] bool getObjectParam(VxScriptReader& reader, bool afterThe, bool required,
                                      std::unique_ptr<VxChunk>& object);
};

// An empty node for the function, or null when none is registered.
VxExpressionPtr VxSyntaxCreateFunction(VxFunctionId id);
