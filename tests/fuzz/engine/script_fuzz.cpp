// Parses any text as an object's script, and as the body of a handler. Nothing is run.

#include "engine/script/error_list.h"
#include "engine/script/handler_list.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

namespace {

void parse(const std::string& text)
{
    VxScriptHandlerList handlers;
    if (!handlers.parse(nullptr, VxStringFromUTF8(text)) && Vxparseerrors.isEmpty())
        std::abort(); // A script is never refused without a reason.
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    parse(text);
    parse("on body pValue\n" + text + "\nend body\n");
    return 0;
}
