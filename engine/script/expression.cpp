/*
 * Supplies the fallback behaviour of a syntax node and the argument readers that function nodes
 * share. A node that overrides only eval still answers numbers, conditions and appended text,
 * because those fallbacks run eval and convert what it gives; a node without its own eval fails in
 * all of them. The readers funnel into one loop over a parenthesised list, and differ in how many
 * arguments they allow and where the parsed operands are stored.
 */
#include "engine/script/expression.h"

#include "engine/exec/context.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/script/expression_errors.h"
#include "engine/script/parameter.h"
#include "engine/script/script_reader.h"
#include "engine/script/syntax_factory.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

constexpr size_t kMaxArguments = 7;

// Reads "(" and then arguments up to the ")". `parseArgument` adds its own error.
bool parseArgumentList(VxScriptReader& reader, size_t limit, auto&& parseArgument)
{
    if (!reader.require(VxTokenKind::LeftParenthesis, VxParseErrors::ArgumentsNotOpened))
        return false;
    if (reader.accept(VxTokenKind::RightParenthesis))
        return true;

    // `count` is the number of the argument being read. With a limit of 7, a comma after the
    // seventh argument ends in ArgumentsNotClosed, before an eighth is parsed.
    for (size_t count = 1;; ++count) {
        if (!parseArgument())
            return false;
        const bool hasToken = reader.nextToken();
        if (hasToken && reader.tokenKind() == VxTokenKind::RightParenthesis)
            return true;
        if (hasToken && reader.tokenKind() != VxTokenKind::Comma) {
            reader.fail(VxParseErrors::ArgumentsNotSeparated);
            return false;
        }
        if (!hasToken || count == limit) {
            reader.fail(VxParseErrors::ArgumentsNotClosed);
            return false;
        }
    }
}

} // namespace

VxParseStatus VxExpression::parse(VxScriptReader& reader, bool)
{
    initPosition(reader);
    return VxParseStatus::Normal;
}

// The argument readers call this too, so a function that overrides parse without the base still
// gets its position through them.
void VxExpression::initPosition(const VxScriptReader& reader)
{
    m_position = reader.constructPosition();
}

void VxExpression::eval(VxExecutionContext& context, VxExecValue&)
{
    context.setError();
}

double VxExpression::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    eval(context, other);
    if (context.hasError() || !other.isNumber())
        return kVxNoNumber;
    const double number = other.numberAsDouble();
    // A number value that is itself NaN stays in `other`, since the answer alone would look like
    // no number and the value would be lost.
    if (VxIsNumber(number))
        other.clear();
    return number;
}

void VxExpression::appendText(VxExecutionContext& context, VxTextBuilder& text)
{
    VxExecValue value;
    eval(context, value);
    VxOwnedString piece;
    // Leaves before anything is appended, so a failed piece adds nothing to the builder.
    if (context.hasError())
        return;
    if (!context.convertExecValue(value, piece))
        return context.setError();
    text.append(piece);
}

bool VxExpression::evalCondition(VxExecutionContext& context)
{
    VxExecValue value;
    eval(context, value);
    if (context.hasError())
        return false;
    if (value.kind() == VxExecValueKind::Bool)
        return value.asBool();
    // The engine's own texts of truth, as boolean properties answer, are known without comparing.
    if (value.isValueRef() && (value.asValue() == kVxTrueString || value.asValue() == kVxFalseString))
        return value.asValue() == kVxTrueString;
    // Any other value is compared as text without regard to case, so "TRUE" holds too. A value
    // that cannot be converted counts as false, and no error is set here.
    VxOwnedString text;
    return context.convertExecValue(value, text) &&
           VxStringIsEqualTo(text, kVxTrueString, VxStringOptions::CaselessNormalized);
}

bool VxExpression::evalContainer(VxExecutionContext&, VxContainer&)
{
    return false;
}

VxVariable* VxExpression::getVariable(VxExecutionContext&)
{
    return nullptr;
}

VxVariableReference* VxExpression::getRootVarRef()
{
    return nullptr;
}

// Arguments of functions

bool VxExpression::getParamArray(VxScriptReader& reader, std::vector<VxExpressionPtr>& arguments)
{
    initPosition(reader);
    return parseArgumentList(reader, kMaxArguments, [&] {
        return reader.requireExpression(arguments.emplace_back(), VxParseErrors::BadArgument,
                                        VxExpressionForm::Argument);
    });
}

bool VxExpression::getParamsInRange(VxScriptReader& reader, size_t minimum, std::span<VxExpressionPtr> arguments)
{
    // Collected apart first, so that the caller's slots stay untouched when the list is malformed
    // or its count does not fit.
    std::vector<VxExpressionPtr> found;
    if (!getParamArray(reader, found) || found.size() < minimum || found.size() > arguments.size())
        return false;
    std::ranges::move(found, arguments.begin());
    return true;
}

bool VxExpression::getNoParams(VxScriptReader& reader)
{
    // With no slots to fill, "(a)" parses but is refused by the count.
    return getParamsInRange(reader, 0, {});
}

bool VxExpression::getParam(VxScriptReader& reader, VxExpressionPtr& argument, bool afterThe)
{
    if (!afterThe)
        return getParamsInRange(reader, 1, {&argument, 1});
    initPosition(reader);
    // A factor ends at its first complete operand: in "the length of x + 1" only x is the
    // argument, and the 1 is added to the length.
    return reader.require(VxTokenType::Of, VxParseErrors::ArgumentWithoutOf) &&
           reader.requireExpression(argument, VxParseErrors::BadArgument, VxExpressionForm::Factor);
}

bool VxExpression::getOptionalParam(VxScriptReader& reader, VxExpressionPtr& argument, bool afterThe)
{
    if (!afterThe)
        return getParamsInRange(reader, 0, {&argument, 1});
    initPosition(reader);
    // A missing "of" is a success that leaves `argument` as it was. The Argument form takes in
    // operators, so x + 1 is read whole, but stops before a comma outside parentheses.
    return !reader.accept(VxTokenType::Of) ||
           reader.requireExpression(argument, VxParseErrors::BadArgument, VxExpressionForm::Argument);
}

bool VxExpression::getOneOrTwoParams(VxScriptReader& reader, VxExpressionPtr& first, VxExpressionPtr& second,
                                     bool afterThe)
{
    if (afterThe)
        return getParam(reader, first, afterThe);
    VxExpressionPtr arguments[2];
    if (!getParamsInRange(reader, 1, arguments))
        return false;
    first = std::move(arguments[0]);
    // Null when only one argument was written, which is how the node can tell the two forms apart.
    second = std::move(arguments[1]);
    return true;
}

bool VxExpression::getParamList(VxScriptReader& reader, VxParameterList& parameters)
{
    initPosition(reader);
    return parseArgumentList(reader, SIZE_MAX, [&] {
        VxParameter& parameter = parameters.emplace_back();
        // The ")" is only looked at here and left for the loop to consume. So "(a,)" gives two
        // parameters, the second unparsed, while "()" gives none, as the loop is not reached.
        if (reader.comesNext(VxSyntaxWord::RightParenthesis) || parameter.parse(reader) == VxParseStatus::Normal)
            return true;
        reader.fail(VxParseErrors::BadArgument);
        return false;
    });
}

uint32_t VxExpression::compile(VxSyntaxFactory& factory) const
{
    factory.beginExpression(line(), column());
    const VxSyntaxRegister result = factory.evalUnimplemented();
    factory.endExpression();
    return result;
}
