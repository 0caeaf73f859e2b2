/*
 * Runs a piece of script text through the reader and the evaluator and reports the outcome as one
 * string. Failures arrive in the shared lists Vxparseerrors and Vxexecerrors, which are emptied
 * before each run so that one case can't show the codes of another.
 */
#include "tests/support/engine_expressions.h"

#include "engine/exec/context.h"
#include "engine/script/expression.h"
#include "engine/script/handler_list.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"

#include <sstream>

std::string takeErrorCodes(VxErrorList& errors)
{
    std::istringstream lines(VxStringConvertToUTF8(errors.copyAsString()));
    errors.clear();
    std::string codes;
    // The code is what precedes the first comma: "124,3,7" gives "124". A line without a comma is
    // kept whole.
    for (std::string line; std::getline(lines, line);)
        codes += (codes.empty() ? "" : " ") + line.substr(0, line.find(','));
    return codes;
}

std::string evaluate(std::string_view expression)
{
    Vxparseerrors.clear();
    Vxexecerrors.clear();
    VxScriptHandlerList script;
    VxExecutionContext context(nullptr, &script);
    VxScriptReader reader = VxScriptReader::createForContext(context, VxStringFromUTF8(expression));

    VxExpressionPtr tree;
    if (reader.parseExpression(tree) != VxParseStatus::Normal)
        return "parse error " + takeErrorCodes(Vxparseerrors);
    // A valid expression may be followed by leftover tokens. That counts as a parse error too, and
    // shows the token instead of codes.
    if (reader.nextToken())
        return "parse error at " + VxStringConvertToUTF8(reader.getToken());

    VxExecValue value;
    VxOwnedString text;
    tree->eval(context, value);
    if (context.hasError() || !context.convertExecValue(value, text))
        return "error " + takeErrorCodes(Vxexecerrors);
    return VxStringConvertToUTF8(text);
}
