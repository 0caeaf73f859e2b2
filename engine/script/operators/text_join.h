// Joining a chain of & and && straight onto the end of a variable's text, for "put ... after".

#pragma once

#include <array>
#include <string_view>

#include "foundation/value.h"

class VxExecutionContext;
class VxExpression;
class VxVariableReference;

// Whether the expression is a chain whose first join has written text and that can be evaluated while the destination's
// text grows: nothing in it runs script, stores, or reads the destination. Asked once, when the script is parsed.
bool VxTextJoinExtends(const VxExpression& expression, const VxVariableReference& destination);

// Appends the text of such a chain to a mutable string. False, with the codes thrown, when a piece fails; the string
// may then hold some of the pieces.
[[nodiscard]] bool VxTextJoinAppend(VxExecutionContext& context, VxExpression& chain, VxStringRef text);

// The text of a comma's join where it can be had without evaluating anything: every operand is written text or a plain
// local, and each reads as native text of digits, minus signs, points and commas alone, as whole numbers and most
// others print. Such text spells no integer, and no comparison of case or form matches it but itself.
struct VxPlainKeyText {
    std::array<char, 96> chars;
    uint32_t length = 0;

    std::string_view view() const { return {chars.data(), length}; }
};
bool VxCommaJoinIs(const VxExpression& expression);
// The expression must be a comma (VxCommaJoinIs). False for a join of any other operands.
[[nodiscard]] bool VxCommaJoinPrintPlain(const VxExecutionContext& context, const VxExpression& comma,
                                         VxPlainKeyText& text);
