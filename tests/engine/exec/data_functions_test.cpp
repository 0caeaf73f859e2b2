// The functions of numbers, text and bytes, as tables of expressions and their values.

#include "engine/core/error_list.h"
#include "tests/support/engine_expressions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

// An error is named by the first of its codes. The expressions write "'" for the double quote.
void expectValues(std::initializer_list<std::pair<std::string, std::string>> cases)
{
    // The pair is copied because the elements of an initializer list are const and the next step
    // rewrites the expression in place.
    for (auto [expression, expected] : cases) {
        std::ranges::replace(expression, '\'', '"');
        const std::string outcome = evaluate(expression);
        // The space added to both sides makes codes match whole: "error 22" does not accept an
        // outcome of "error 220 584", while "error 220" does.
        if (expected.starts_with("error "))
            EXPECT_TRUE((outcome + ' ').starts_with(expected + ' ')) << expression << " gives " << outcome;
        else
            EXPECT_EQ(outcome, expected) << expression;
    }
}

TEST(MathFunctions, RoundHalvesByTheirRule)
{
    // Halves go away from zero in round, so -2.5 gives -3, and to the even neighbour in statRound,
    // so 2.5 gives 2 and 3.5 gives 4. The double nearest 1.005 lies just below it, and times 100
    // it falls short of 100.5, so plain scaling would give 1 where 1.01 is expected. Negative
    // places count to the left of the point.
    expectValues({
        {"round(2.5), round(-2.5), the round of 2.4", "3,-3,2"},
        {"statRound(2.5), statRound(3.5), statRound(-2.5), statRound(-2.6)", "2,4,-2,-3"},
        {"round(1.005, 2), round(1260, -2), statRound(1.26, 1)", "1.01,1300,1.3"},
        // Places so far out that the scale leaves the range of doubles.
        {"round(1.5, -400), statRound(-7, -400), round(3.25, 400), statRound(2.5, 310)", "0,0,3.25,2.5"},
        {"round(0, 400), statRound(0, 310), round(0, -400)", "0,0,0"},
        {"trunc(-2.7), floor(-2.7), ceiling(-2.3), abs(-3)", "-2,-3,-2,3"},
    });
}

TEST(MathFunctions, FailOutsideTheirDomainsButNotOnUnderflow)
{
    // Results are compared as text of at most six decimals, which hides the last bits of sin(pi /
    // 6). A result too small for a double becomes 0, as exp(-1000) does, but one too large is an
    // error. For annuity(0.1, 2) the value is (1 - 1 / 1.21) / 0.1.
    expectValues({
        {"sin(pi / 6), cos(0), tan(pi / 4), asin(1), acos(1), atan(1), atan2(1, -1)",
         "0.5,1,1,1.570796,0,0.785398,2.356194"},
        {"exp(1), exp1(1), exp2(10), exp10(3), exp(-1000)", "2.718282,1.718282,1024,1000,0"},
        {"ln(exp(2)), ln1(1), log2(8), log10(1000), sqrt(16)", "2,0.693147,3,3,4"},
        {"annuity(0.1, 2), compound(0.1, 2)", "1.735537,1.21"},
        {"acos(2)", "error 7"},
        {"asin(-2)", "error 27"},
        {"exp(1000)", "error 196"},
        {"ln(0)", "error 287"},
        {"sqrt(-1)", "error 555"},
        {"sqrt('x')", "error 554"},
        {"random(0.4)", "error 469"},
        {"random('nan')", "error 469"},
    });
}

TEST(MathFunctions, ConvertBetweenBases)
{
    // The arguments are the number, its base and the base wanted. 4294967295 is the largest 32-bit
    // value and still converts; one more fails with the code that a wrong digit or an empty number
    // gives.
    expectValues({
        {"baseConvert('ff', 16, 10), baseConvert('-11', 2, 16), baseConvert(4294967295, 10, 36)", "255,-3,1Z141Z3"},
        {"baseConvert('zz', 16, 10)", "error 42"},
        {"baseConvert(4294967296, 10, 16)", "error 42"},
        {"baseConvert(empty, 10, 16)", "error 42"},
        {"baseConvert(1, 37, 2)", "error 41"},
        {"baseConvert(1, 2, 1)", "error 39"},
    });
}

TEST(MathFunctions, TakeStatisticsOfAnyList)
{
    // An empty item counts as zero, so avg('1,2,,3') is 6 / 4. NaN sorts after the numbers: the
    // middle of 1, 2, 3, nan, nan is 3. The sample variance of one value divides by zero and is
    // nan, while an empty list gives 0.
    expectValues({
        {"sum(1, 2, 3), min('3,-1,2'), max(3, 7, 2), avg('1,2,,3'), avgDev(1, 2, 6)", "6,-1,7,1.5,2"},
        {"median(3, 1, 2, 4), median('nan', 1, 'nan', 3, 2), word 1 of sampVariance(5), popVariance(5)", "2.5,3,nan,0"},
        {"median(), max(), geometricMean(), harmonicMean(), stdDev()", "0,0,0,0,0"},
        {"sum(1, 'x')", "error 220 584"},
    });
}

TEST(TextFunctions, ConvertCharacters)
{
    // Numbers wrap at 256 for numToByte and numToChar: -191 and 321 both end at 65, the letter A.
    // A character is what a reader sees as one, so a letter with its combining accent, or four
    // code points joined into a flag, has length 1. In urlDecode a missing hex digit counts as
    // zero: %4 becomes 0x40, an @.
    expectValues({
        {"toUpper('é'), lower('AB'), length('e' & numToCodepoint(769)), bidiDirection('אב')", "É,ab,1,rtl"},
        {"numToNativeChar(300), numToByte(-191), numToChar(321), charToNum('é'), charToNum(empty)", "?,A,A,142,"},
        {"codepointToNum(numToCodepoint(128512)), nativeCharToNum(empty), byteToNum('A')", "128512,0,65"},
        {"length(numToCodepoint(127987) & numToCodepoint(65039) & numToCodepoint(8205) & numToCodepoint(127752))", "1"},
        {"textDecode(textEncode('é', 'utf8'), 'cp1252'), the textDecode of numToByte(142)", "Ã©,é"},
        {"the number of codeunits of normalizeText('é', 'nfd'), codepointProperty('a', 'script')", "2,Latin"},
        {"uniDecode(uniEncode('жé')), textDecode(uniDecode(uniEncode('ж'), 'utf8'), 'utf8')", "жé,ж"},
        {"charToNum(isoToMac(numToByte(196))), charToNum(macToIso(numToByte(128))), charToNum(macToIso(numToByte(1)))",
         "128,196,138"},
        {"urlEncode('a b&é' & return), urlDecode('a+b%26%8e%0d%0a%4')", "a+b%26%8E%0D%0A,a b&é\n@"},
        {"byteToNum('ab')", "error 667"},
        {"textEncode('a', 'latin1')", "error 836"},
        {"decompress('plain text')", "error 141"},
        {"decompress(byte 1 to -2 of compress('abc'))", "error 142"},
    });
}

TEST(TextFunctions, FindOffsetsAfterTheSkippedChunks)
{
    // The result counts from the end of what is skipped: 'c' in 'abc' after one character is 2.
    // Each emoji is one character and one code point but two code units, hence 2 + 2 + 1 = 5.
    // Bytes are compared exactly, whereas offset ignores case.
    expectValues({
        {"offset('C', 'abc'), offset('c', 'abc', 1), offset('a', 'abc', 9), offset(empty, 'abc')", "3,2,0,0"},
        {"offset('b', '😀😀b', 1), codepointOffset('b', '😀😀b'), codeunitOffset('b', '😀😀b')", "2,3,5"},
        {"itemOffset('b', 'a,b,c'), itemOffset('b', 'a,b,c', 1), itemOffset('b', 'a,b,c', 2)", "2,1,0"},
        {"lineOffset('b', 'a' & return & 'ab'), wordOffset('c', 'a b c', 1), trueWordOffset('b', 'a, b')", "2,2,2"},
        {"sentenceOffset('two', 'One. Two.'), paragraphOffset('b', 'a' & return & 'b')", "2,2"},
        {"byteOffset('b', 'aBb'), byteOffset('b', 'abb', 2), byteOffset(empty, 'a')", "3,1,0"},
        {"offset('a', 'a', 'x')", "error 364"},
    });
}

TEST(TextFunctions, FormatLikePrintf)
{
    // Text departs from C here: a minus sign does not align it left, a precision does not cut it,
    // and a negative width from * adds no padding. Width counts characters, so the emoji gets two
    // spaces. %hd keeps 16 bits of 65537, which leaves 1, and the surplus 9 is ignored. \x takes
    // two digits at most, so \x41B is A and then B.
    expectValues({
        {"format('%5s|%05s|%-5s|%2s|%*s|%3s', 'ab', 'ab', 'ab', 'abc', -3, 'a', '😀')", "   ab|000ab|   ab|abc|a|  😀"},
        {"format('%-8.3s|%0-5s|%-05s|%.2s', 'abcdef', 'ab', 'ab', 'abcdef')", "  abcdef|   ab|000ab|abcdef"},
        {"format('%d%%|%5.2f|%#x|%hd|%+04d|%c|%.*e|%lu', 7, 3.14159, 255, 65537, 5, 65, 1, 1500, 3, 9)",
         "7%| 3.14|0xff|1|+005|A|1.5e+03|3"},
        {R"(format('\x41B\101\t\'\x9!ж'))", "ABA\t\"\t!ж"},
        {R"(charToNum(format('\q')), format(char 1 to 2 of 'a\\'))", "0,a\\"},
        {"format('%d')", "error 218"},
        {"format('%d', 'x')", "error 218"},
        {"format('%')", "error 218"},
        {"format('%99999999999999999999d', 1)", "error 218"},
    });
}

TEST(TextFunctions, ReplaceByRegularExpressions)
{
    // Matches of no length replace nothing, ^ holds only at the start of the whole text, and $1 is
    // put in as it stands. A hyphen next to a class such as \w or \d is a plain character, not a
    // range.
    expectValues({
        {"replaceText('aaa', '^a', 'b'), replaceText('abc', 'x*', '-'), replaceText('a1B22', '[a-z]|2+', '$1')",
         "baa,abc,$11B$1"},
        {R"(replaceText('a-b.c d', '[\w-.]+', 'x'), replaceText('1-z', '[z-\d]', 'x'), replaceText('y', '\y', 'x'))",
         "x x,xxx,x"},
        {R"(replaceText('a-]', '[][:alpha:]-.]', 'x'), replaceText('1-2', '\d-\d', 'x'), replaceText('жa', 'ж', 'é'))",
         "xxx,x,éa"},
        // This one needs more stack than compiled patterns are given.
        {"replaceText(format('%050000d!', 0), '(0|1)*!', 'x')", "x"},
        {"replaceText('a', '(', 'b')", "error 501"},
    });
}

// The word then counts as a literal, and the parser stops at the parenthesis.
TEST(DataFunctions, RefuseTheWrongNumberOfArguments)
{
    const std::pair<const char*, const char*> cases[] = {
        {"round(1, 2, 3)", "354"}, {"baseConvert(1, 2)", "27"}, {"format()", "140"},  {"replaceText(1, 2)", "342"},
        {"binaryDecode(1)", "28"}, {"matchText(1)", "237"},     {"offset(1)", "258"}, {"keys(the tool)", "209"},
    };
    for (const auto& [expression, code] : cases) {
        EXPECT_EQ(evaluate(expression), "parse error at (");
        // The codes are compared whole, so a second error in the list fails the row too.
        EXPECT_EQ(takeErrorCodes(Vxparseerrors), code) << expression;
    }
}

} // namespace
