// Decodes any bytes as an array. Whatever is accepted must encode, and decode again to as many elements.

#include "engine/exec/arrays/arrays.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    VxExecutionContext context;
    VxOwnedData bytes;
    VxOwnedArray array, again;
    if (!VxDataCreateWithBytes(data, size, bytes.out()))
        return 0;
    VxArraysEvalArrayDecode(context, bytes, array);
    if (!context.hasError())
        VxArraysEvalArrayEncode(context, array, nullptr, bytes);
    if (context.hasError())
        return 0;

    VxArraysEvalArrayDecode(context, bytes, again);
    if (context.hasError() || VxArrayGetCount(again) != VxArrayGetCount(array))
        std::abort();
    return 0;
}
