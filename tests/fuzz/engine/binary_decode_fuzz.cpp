// The first line is a format for binaryDecode, and the rest its data.

#include "engine/core/error_list.h"
#include "engine/exec/context.h"
#include "engine/exec/filters/binary_format.h"
#include "foundation/bytes.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <array>
#include <cstdlib>

// A refusal by the decoder is a normal outcome and is not examined; what must hold is that the
// reported count fits the slots.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    const std::string_view input = VxTextOf({data, size});
    // Without a newline find() gives npos, so the whole input becomes the format. The start of the
    // data is capped as well, since substr() throws when it starts beyond the end.
    const size_t formatLength = std::min(input.find('\n'), size);
    const std::string_view rest = input.substr(std::min(formatLength + 1, size));
    VxOwnedData bytes;
    if (!VxDataCreateWithBytes(rest.data(), rest.size(), bytes.out()))
        return 0;

    const VxErrorLock lock;
    VxExecutionContext context;
    std::array<VxOwnedValue, 24> slots;
    uint32_t filledCount = 0;
    VxFiltersEvalBinaryDecode(context, VxStringFromUTF8(input.substr(0, formatLength)), bytes, slots, filledCount);
    if (filledCount > slots.size())
        std::abort();
    return 0;
}
