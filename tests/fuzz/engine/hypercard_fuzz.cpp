// Reads any bytes as a HyperCard stack, plain, in MacBinary or in BinHex, and as a compressed picture. Every file
// that fails to load as a stack of our own comes to this reader.

#include "engine/core/engine_state.h"
#include "engine/objects/hypercard/bitmap.h"
#include "engine/objects/hypercard/importer.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    Vxlockmessages = true;
    const VxBytes bytes(data, size);
    std::unique_ptr<VxStack> stack;
    const VxIOStatus status = VxHcImportStack(VxSTR("/fuzz/stack"), bytes, stack);
    if ((status == VxIOStatus::Normal) != (stack != nullptr))
        std::abort();

    // The first four bytes give the picture's size, the rest is its compressed data.
    if (size >= 4) {
        const uint16_t width = uint16_t(data[0] << 8 | data[1]) % 2048;
        const uint16_t height = uint16_t(data[2] << 8 | data[3]) % 2048;
        const std::vector<uint8_t> plane = VxHcDecodeBitmap(width, bytes.subspan(4), height);
        if (!plane.empty() && plane.size() != VxHcPlane::rowBytes(width) * height)
            std::abort();
    }
    return 0;
}
