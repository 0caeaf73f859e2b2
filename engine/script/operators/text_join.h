// Joining a chain of & and && straight onto the end of a variable's text, for "put ... after".

#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/exec/context.h"
#include "engine/exec/strings/concatenation.h"
#include "foundation/value.h"

class VxExpression;
class VxTextBuilder;
class VxNumberBuffer;
class VxVariableReference;

// Whether the expression is a chain whose first join has written text and that can be evaluated while the destination's
// text grows: nothing in it runs script, stores, or reads the destination. Asked once, when the script is parsed.
bool VxTextJoinExtends(const VxExpression& expression, const VxVariableReference& destination);

// Appends the text of such a chain to a mutable string. False, with the codes thrown, when a piece fails; the string
// may then hold some of the pieces.
[[nodiscard]] bool VxTextJoinAppend(VxExecutionContext& context, VxExpression& chain, VxStringRef text);

// Whether the expression is a chain of & and &&, which VxTextJoinBuild takes. Asked once, when the script is parsed.
bool VxTextJoinIsChain(const VxExpression& expression);
// Whether it is such a chain whose value is text, never data, as one with written text in its first join is.
bool VxTextJoinGivesText(const VxExpression& expression);
// Adds the text of such a chain to a builder: the text that evaluating it gives, as data gives its bytes. False, with
// the codes thrown, when a piece fails.
[[nodiscard]] bool VxTextJoinBuild(VxExecutionContext& context, VxExpression& chain, VxTextBuilder& text);

// Lets a chain (VxTextJoinIsChain) of written text and plain locals give the text it made last time in the same run of
// its handler again, without making it, while its locals hold the same numbers, names or immutable text and the
// numberFormat stays: for a chain that is evaluated over and over with mostly the same operands, as the text of a
// "repeat for each" is each time the loop starts. What it made is kept at the place in the memory of each run
// (VxCallFrame::loopHeadText). Asked once, when the script is parsed; a chain of other pieces is left as it is.
void VxTextJoinRemember(VxExpression& chain, uint32_t place);

// The written text on the left of a lone &&, as in `"bump" && n + 1`, the way a message of one argument is written;
// null for any other expression. Asked once, when the script is parsed.
VxStringRef VxTextJoinWrittenBeforeSpace(const VxExpression& expression);
// The text that the right operand of such a join adds, where it can be had without running anything: the text or
// number that a plain local holds, or arithmetic that runs as a program, printed into `buffer` as the join prints it.
// A whole number from 0 to 999 that would print as its digits is given as `index` instead, and nothing is printed;
// `index` is -1 otherwise. False, having done nothing that can be seen, for anything else, which is then evaluated as
// it stands.
[[nodiscard]] bool VxTextJoinPeekAfterSpace(const VxExecutionContext& context, VxExpression& join,
                                            VxNumberBuffer& buffer, VxTextView& text, int32_t& index);

// The text of a comma's join where it can be had without evaluating anything: every operand is written text or a plain
// local, and each reads as native text of digits, minus signs, points and commas alone, as whole numbers and most
// others print. Such text spells no integer, and no comparison of case or form matches it but itself.
struct VxPlainKeyText {
    std::array<char, 96> chars;
    uint32_t length = 0;

    std::string_view view() const { return {chars.data(), length}; }
};
bool VxCommaJoinIs(const VxExpression& expression);
// An operand of a comma that joins two, as in a[i, j] or a[i, 1]: a plain local in that slot of the frame, or, where
// the slot is kNoSlot, a whole number written as the comma writes it.
struct VxCommaJoinPart {
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t slot = kNoSlot;
    int32_t written = 0;
};
// Nothing for a join of any other operands.
std::optional<std::array<VxCommaJoinPart, 2>> VxCommaJoinPairParts(const VxExpression& comma);

// The whole number that a local's value holds: an integer, as a counted loop leaves it, or a whole real, which the
// comma writes as its digits alone only under a numberFormat that prints whole numbers so. False for any other value.
[[gnu::always_inline]] inline bool VxCommaJoinWholeNumber(const VxExecValue& value, int64_t& whole, bool& isReal)
{
    // Larger reals may print in other ways.
    constexpr double kMostWhole = 1e15;
    if (value.kind() == VxExecValueKind::Int) {
        whole = value.asInt();
        return true;
    }
    if (!value.isDouble() || !(std::fabs(value.asDouble()) < kMostWhole))
        return false;
    whole = static_cast<int64_t>(value.asDouble());
    isReal = true;
    return static_cast<double>(whole) == value.asDouble();
}

// The expression must be a comma (VxCommaJoinIs). False for a join of any other operands.
[[nodiscard]] bool VxCommaJoinPrintPlain(const VxExecutionContext& context, const VxExpression& comma,
                                         VxPlainKeyText& text);
