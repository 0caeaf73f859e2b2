// The first line is a text for the format function, and every further line an argument.

#include "engine/core/error_list.h"
#include "engine/exec/context.h"
#include "engine/exec/strings/templates.h"
#include "foundation/bytes.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    std::vector<VxOwnedValue> lines;
    const std::string_view input = VxTextOf({data, size});
    // The loop runs while start is at most size, so even empty input gives one empty line and
    // lines[0] exists. A newline at the end adds an empty last argument: "a\n" gives "a" and "".
    for (size_t start = 0, end; start <= size; start = end + 1) {
        end = std::min(input.find('\n', start), size);
        lines.push_back(VxStringFromUTF8(input.substr(start, end - start)));
    }

    const VxErrorLock lock;
    VxExecutionContext context;
    VxOwnedString text;
    VxStringsEvalFormat(context, static_cast<VxStringRef>(lines[0].get()), std::span(lines).subspan(1), text);
    // Exactly one of the two must be present: an error without a text, or a text without an error.
    if (context.hasError() == (text != nullptr))
        std::abort();
    return 0;
}
