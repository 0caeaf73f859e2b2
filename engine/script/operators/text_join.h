// Joining a chain of & and && straight onto the end of a variable's text, for "put ... after".

#pragma once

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
