/*
 * Evaluates expressions given as text and compares the results, or the codes of the errors, with
 * tables of expected outcomes. expectOutcomes hands each text to evaluate, which returns the value
 * as a string, or "parse error" or "error" followed by codes. The tests go from grouping and
 * unknown words through malformed input and failing operands to nesting so deep that it must be
 * refused.
 */
#include <gtest/gtest.h>

#include "engine/core/machine_stack.h"
#include "engine/core/settings/script.h"
#include "engine/core/util/scoped_value.h"
#include "tests/support/engine_expressions.h"

namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// The prefix is put before each outcome, so that a table of failures can list bare codes: "114"
// with "parse error " expects "parse error 114".
void expectOutcomes(Cases cases, const std::string& prefix = "")
{
    for (const auto& [expression, outcome] : cases)
        EXPECT_EQ(evaluate(expression), prefix + outcome) << expression;
}

std::string repeated(std::string_view text, size_t count)
{
    std::string all;
    while (count-- != 0)
        all += text;
    return all;
}

TEST(ExpressionParser, GroupsByRank)
{
    // Powers group from the right, 2 ^ (3 ^ 2) = 2 ^ 9 = 512, and a leading minus binds tighter,
    // so -2 ^ 2 is 4. The bit operators have ranks too: 3 bitAnd 6 is 2, 2 bitXor 2 is 0, and 1
    // bitOr 0 is 1, whereas left to right would give 0.
    expectOutcomes({
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"1 - 2 - 3", "-4"},
        {"2 ^ 3 ^ 2", "512"},
        {"2 ^ 2 ^ 1 ^ 3", "4"},
        {"2 ^ 2 ^ 2 ^ 0", "4"},
        {"-2 ^ 2", "4"},
        {"2 ^ -1 ^ 2", "2"},
        {"2 * -3 - -(-1)", "-7"},
        {"not 1 = 2", "false"},
        {"not not true", "true"},
        {"1,2 && 3 + 1", "1,2 4"},
        {"1 & 2 < 13 = true", "true"},
        {"1 bitOr 2 bitXor 3 bitAnd 6", "1"},
        {"true or true and false", "true"},
        {"true = \"a\" is in \"a\"", "true"},
        {"1 + 1 is a number and \"a\" is not a number", "true"},
        {"1 is a number & \"x\"", "false"},
        {"1 not 3 + 4", "5"},
    });
}

TEST(ExpressionParser, ReadsWordsThatAreNoCallAsThemselves)
{
    expectOutcomes({{"unheardOf", "unheardOf"},
                    {"unheardOf[1]", ""},
                    {"left & Right", "leftRight"},
                    {"paramCount & 1", "paramCount1"}});

    // The same words are errors while variables must be declared; the setting returns to its old
    // value at the end of the test.
    const VxScopedValue explicitVariables(Vxexplicitvariables, true);
    expectOutcomes({{"unheardOf", "118"}, {"unheardOf[1]", "118"}}, "parse error ");
}

TEST(ExpressionParser, ReportsMalformedExpressions)
{
    // A failure deep inside is reported first and the parsers around it add their codes. An
    // outcome such as "at )" is no code but the token where a complete expression ended too early.
    expectOutcomes(
        {
            {"", "114"},
            {"1 +", "114"},
            {"1,", "114"},
            {"()", "114"},
            {"(1", "116"},
            {"(1 2)", "119"},
            {"1)", "at )"},
            {"1 (2)", "at ("},
            {"* 2", "112"},
            {",1", "112"},
            {"not -1", "112"},
            {"- -1", "112"},
            {"1 + 2 not 3", "113"},
            {"(1) not 3", "113"},
            {"1 == 2", "117"},
            {"into", "117"},
            {"[", "117"},
            {"the unheardOf", "117"},
            {"bitNot -1", "112"},
            {"the internet time", "122 117"},
            {"the width into x", "38 290 117"},
            {"the short", "146 117"},
            {"1.2.3", "118"},
            {"\"open", "268 114"},
            {"templateButton", "110"},
            {"scriptLimits()", "110"},
            {"f(1", "125 143 117"},
            {"f(1 2)", "126 143 117"},
            {"f(*)", "112 265 122 143 117"},
            {"1 is", "205"},
            {"1 is integer", "206"},
            {"1 is a", "206"},
            {"1 is a fish", "204"},
            {"1 is an ascii", "204"},
            {"1 is among the elements of x", "203"},
            {"1 is strictly 1", "562"},
            {"1 is strictly a binary", "563"},
            {"1 is strictly a point", "564"},
            {"1 begins 1", "473"},
            {"there 1", "417"},
            {"there is a", "418"},
            {"there is a file", "114 416"},
        },
        "parse error ");
}

TEST(Operators, ThrowTheCodeOfTheOperandThatFails)
{
    // An operator can have a code for each operand, as 394 and 395 show for +. The operator around
    // a failure adds its own: 1 / 0 < 1 gives 379, then 198. In 1 / 0 or 1 div 0 the right side
    // leaves no 159, as the left one has already ended the evaluation.
    expectOutcomes(
        {
            {"a + 1", "394"},
            {"1 + a", "395"},
            {"\"1\" * a", "595"},
            {"-a", "313"},
            {"true / 1", "375"},
            {"2 ^ a", "401"},
            {"1 / 0", "379"},
            {"(1 div 0) mod 2", "159 239 318"},
            {"1 wrap (1 mod 0)", "322 239 644"},
            {"1 / 0 < 1", "379 198"},
            {"1 is not 1 / 0", "379 199"},
            {"1 / 0 is a number", "379 268"},
            {"1 is within 2", "268"},
            {"1 & 1 / 0", "379 119"},
            {"1 / 0 && 1", "379 116"},
            {"1 begins with 1 / 0", "379 648"},
            {"true and 1 / 0", "379 15"},
            {"1 / 0 or 1 div 0", "379 370"},
            {"not (1 / 0)", "379 239 339"},
            {"a bitAnd 1", "16"},
            {"bitNot a", "340"},
        },
        "error ");
}

TEST(Operators, MatchOnlyWholeCharacters)
{
    // An x followed by a combining dot below is one character, so neither part is found alone; a
    // second, plain x is.
    expectOutcomes({
        {"\"x\u0323\" contains \"x\"", "false"},
        {"\"x\u0323x\" contains \"x\"", "true"},
        {"\"x\u0323\" begins with \"x\"", "false"},
        {"\"x\u0323\" ends with \"\u0323\"", "false"},
        {"1 ≠ 2 and 1 ≤ 2 and 2 ≥ 2", "true"},
    });
}

TEST(ExpressionParser, SurvivesAnyDepth)
{
    constexpr size_t kDepth = 100000;
    EXPECT_EQ(evaluate(repeated("(", 1000) + "1" + repeated(")", 1000)), "1");
    EXPECT_EQ(evaluate("0" + repeated(" + 1", 5000)), "5000");

    for (const auto& [open, close] : Cases{{"(", ")"}, {"a[", "]"}, {"f(", ")"}, {"char 1 of (", ")"}})
        EXPECT_TRUE(evaluate(repeated(open, kDepth) + "1" + repeated(close, kDepth)).starts_with("parse error"))
            << open;

    // A long chain parses, but is too tall to evaluate.
    const uint32_t usualLimit = VxRecursionLimitGet();
    // The limit is global and is put back by hand, which works because a failed EXPECT does not
    // leave the test.
    VxRecursionLimitSet(10000);
    for (const char* link : {"1 & ", "1 ^ ", "not "})
        EXPECT_TRUE(evaluate(repeated(link, kDepth) + "1").starts_with("error 2 ")) << link;
    VxRecursionLimitSet(usualLimit);
}

} // namespace
