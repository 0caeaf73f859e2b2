// Scans any text as numbers, and prints any double in any format. The printed text must read back as a number.

#include "engine/core/util/number_text.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VxTextSpan text(reinterpret_cast<const char*>(data), size);
    std::array<int32_t, 4> quad;
    double value = 0;
    static_cast<void>(VxUtilTextSpanToQuad(text, quad));
    static_cast<void>(VxUtilTextSpanToDouble(text, value, size % 2 == 0));

    VxNumberFormat format;
    if (size >= sizeof value + sizeof format) {
        std::memcpy(&value, data, sizeof value);
        std::memcpy(&format, data + sizeof value, sizeof format);
    }
    VxNumberBuffer buffer;
    if (!VxUtilTextSpanToDouble(VxUtilFormatRealIntoBuffer(buffer, value, format), value))
        std::abort();
    return 0;
}
