/*
 * Tests how a function row, made from a plain C++ operation and some error codes, yields both the
 * syntax and the evaluation of a script function. The operations have their rows in kRows; call
 * builds a node from a row, parses an argument list, evaluates it and returns the value or the
 * error codes as text.
 */
#include <gtest/gtest.h>

#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

namespace {

// Rows of ids that no keyword has, made into nodes here rather than found by their ids.
constexpr VxFunctionId kRepeat{106};
constexpr VxFunctionId kDigits{181};
constexpr VxFunctionId kNothing{255};

void repeatText(VxExecutionContext& context, VxStringRef text, std::optional<int32_t> count, VxOwnedString& result)
{
    // Zero is an error raised by the operation itself, with a code that no row has; an absent
    // count means 2, so (7) gives 77.
    if (count == 0)
        return context.throwError(VxExecError{9003});
    std::string all;
    for (int32_t done = 0; done < count.value_or(2); ++done)
        all += VxStringConvertToUTF8(text);
    result = VxStringFromUTF8(all);
}

void joinDigits(VxExecutionContext&, std::span<const double> digits, double& result)
{
    // The leading 9 keeps zeros visible: "1,,2" goes 9, 91, 910, 9102, with the empty item read as
    // 0.
    result = 9;
    for (const double digit : digits)
        result = result * 10 + digit;
}

// 9000 reports wrong syntax, 9001 and 9002 a failing first or second argument. evaluatedInOrder(2,
// 1) evaluates the count before the text, so (1/0, "x") gives 9002 and the division is never
// reached.
constexpr VxFunctionRow kRows[] = {
    function<repeatText>(kRepeat, VxParseError{9000}, VxExecError{9001}, VxExecError{9002}).evaluatedInOrder(2, 1),
    function<joinDigits>(kDigits, VxParseError{9000}, VxExecError{9001}),
    function<[](VxExecutionContext&, bool& result) { result = true; }>(kNothing),
};

const VxFunctionRow& rowOf(VxFunctionId id)
{
    for (const VxFunctionRow& row : kRows)
        if (row.id == id)
            return row;
    std::abort();
}

struct Case {
    VxFunctionId id;
    bool afterThe;
    const char* arguments;
    const char* outcome;
};

std::string call(const Case& test)
{
    Vxparseerrors.clear();
    Vxexecerrors.clear();
    VxScriptReader reader = VxScriptReader::createForText(VxStringFromUTF8(test.arguments));
    const VxExpressionPtr node = VxSyntaxCreateFunction(rowOf(test.id));
    if (node->parse(reader, test.afterThe) != VxParseStatus::Normal)
        return "parse error " + takeErrorCodes(Vxparseerrors);

    VxExecutionContext context;
    VxExecValue value;
    VxOwnedString text;
    node->eval(context, value);
    if (context.hasError() || !context.convertExecValue(value, text))
        return "error " + takeErrorCodes(Vxexecerrors);
    return VxStringConvertToUTF8(text);
}

TEST(FunctionTable, DerivesSyntaxAndEvaluationFromTheOperation)
{
    // After "the", the argument follows of or on and is a single factor: "of 7 + 1" repeats just
    // the 7, and call does not look at the rest. Fixed parameters and a list differ in length:
    // eight arguments are refused for kRepeat, nine are joined for kDigits.
    const Case cases[] = {
        {kNothing, true, "", "true"},
        {kNothing, false, "()", "true"},
        {kNothing, false, "(1)", "parse error 141"},
        {kNothing, false, "", "parse error 124 141"},
        {kNothing, false, "(", "parse error 114 122 141"},

        {kRepeat, false, "(7)", "77"},
        {kRepeat, false, "((1,2), 1 + 2)", "1,21,21,2"},
        {kRepeat, false, "(,3)", ""},
        {kRepeat, true, "of 7 + 1", "77"},
        {kRepeat, true, "on -(7)", "-7-7"},
        {kRepeat, true, "(7)", "parse error 123 9000"},
        {kRepeat, false, "()", "parse error 9000"},
        {kRepeat, false, "(1,2,3)", "parse error 9000"},
        {kRepeat, false, "(1,)", "parse error 114 122 9000"},
        {kRepeat, false, "(1,2,3,4,5,6,7,8)", "parse error 125 9000"},
        {kRepeat, false, "(1/0)", "error 379 9001"},
        {kRepeat, false, "(1/0, \"x\")", "error 9002"},
        {kRepeat, false, "(1, 0)", "error 9003"},

        {kDigits, false, "()", "9"},
        {kDigits, false, "(\"\")", "9"},
        {kDigits, false, "(\"1,,2\")", "9102"},
        {kDigits, false, "(1, 2,)", "9120"},
        {kDigits, false, "(1,2,3,4,5,6,7,8,0)", "9123456780"},
        {kDigits, false, "(1, \"x\")", "error 220 9001"},
        {kDigits, false, "(\"1,x\")", "error 220 9001"},
        {kDigits, true, "of 1", "parse error 124 9000"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(call(test), test.outcome) << test.arguments;
}

} // namespace
