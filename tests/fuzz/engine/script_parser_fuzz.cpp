// Parses any text as a script and as an expression. Nothing is run.

#include "engine/script/expression.h"
#include "engine/script/handler_list.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

// Puts one input through three entries to the parser in turn: a whole script, a single expression,
// and a walk over tokens in server mode with escapes on. A refused script must leave an error
// behind, and an expression reported as normal must really be there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t count)
{
    startEngine();
    const VxOwnedString text = VxStringFromUTF8({reinterpret_cast<const char*>(bytes), count});

    if (VxScriptHandlerList script; !script.parse(nullptr, text) && Vxparseerrors.isEmpty())
        std::abort(); // A refusal must say why.

    VxScriptHandlerList variables;
    VxScriptReader reader(nullptr, &variables, text);
    VxExpressionPtr expression;
    if (reader.parseExpression(expression) == VxParseStatus::Normal && !expression)
        std::abort();

    VxScriptReader page = VxScriptReader::createForText(text);
    page.setServerMode(true);
    page.setEscapes(true);
    while (page.nextTokenAcrossLines() == VxParseStatus::Normal)
        page.getToken();

    // Errors left over from this input would make a silent refusal of the next one look explained.
    Vxparseerrors.clear();
    if (Vxerrorlock != 0)
        std::abort();
    return 0;
}
