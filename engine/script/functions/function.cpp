/*
 * Gives the built-in functions their shared parsing and compiling: the parsers record the node's
 * position before they read any operand, and compileWithMethod later marks the expression with
 * that position and turns the operands into registers for one call of the operation.
 */
#include "engine/script/functions/function.h"

#include "engine/script/commands/command.h"
#include "engine/script/expression_errors.h"

namespace VxParseErrors {
constexpr VxParseError FunctionTakesNoArgument{141};
constexpr VxParseError BadObjectArgument{142};
} // namespace VxParseErrors

VxSyntaxRegister VxFunction::compileWithMethod(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                                               std::span<const VxSyntaxOperand> operands) const
{
    factory.beginExpression(line(), column());
    std::vector<VxSyntaxRegister> registers;
    for (const VxSyntaxOperand& operand : operands)
        registers.push_back(operand.compile(factory));
    // The arity counts the result too, hence the one added: for an arity of 4 and two operands, 3
    // is below 4 and one nil is pushed, then 4 ends the loop.
    while (registers.size() + 1 < method.arity)
        registers.push_back(factory.pushNil());
    const VxSyntaxRegister result = factory.eval(method, registers);
    factory.endExpression();
    return result;
}

VxParseStatus VxFunction::parseNoArgument(VxScriptReader& reader, bool afterThe)
{
    initPosition(reader);
    if (afterThe || getNoParams(reader))
        return VxParseStatus::Normal;
    return reader.fail(VxParseErrors::FunctionTakesNoArgument);
}

bool VxFunction::getObjectParam(VxScriptReader& reader, bool afterThe, bool required, std::unique_ptr<VxChunk>& object)
{
    initPosition(reader);
    if (reader.accept(VxTokenType::Of))
        return VxRequireChunk(reader, object, VxParseErrors::BadObjectArgument);
    // This comes after the test for "of", so that "the f of X" still takes its object. When the
    // object is required, a bare "the f" goes on to fail for want of a parenthesis.
    if (afterThe && !required)
        return true;
    if (!reader.require(VxTokenKind::LeftParenthesis, VxParseErrors::ArgumentsNotOpened))
        return false;
    if (!required && reader.accept(VxTokenKind::RightParenthesis))
        return true;
    return VxRequireChunk(reader, object, VxParseErrors::BadObjectArgument) &&
           reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed);
}
