// Reads any text as a path. A refusal must come with an error, and what is accepted must be drawable and writable.

#include "foundation/bytes.h"
#include "foundation/error.h"
#include "graphics/context.h"
#include "graphics/path.h"
#include "modules/canvas/path_instructions.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    VxGOwnedPath path, again;
    VxGOwnedContext context;
    if (!VxGPathCreateMutable(path) || !VxGPathCreateMutable(again) || !VxGContextCreate(16, 16, true, context))
        std::abort();
    if (VxCanvasPathParseInstructions(std::string(VxTextOf({data, size})), path) == VxErrorIsPending())
        std::abort();
    VxErrorDiscard();
    VxGContextAddPath(context, path);
    VxGContextFill(context);
    if (!VxCanvasPathParseInstructions(VxCanvasPathFormatInstructions(path), again))
        std::abort();
    return 0;
}
