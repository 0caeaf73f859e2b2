#include "foundation/hash.h"

#include <cmath>

#include "foundation/numeric.h"

namespace {

uint32_t continueElfHash(uint32_t hash, const void* bytes, size_t length)
{
    constexpr uint32_t kTopNibble = 0xF0000000;
    for (size_t index = 0; index < length; ++index) {
        hash = (hash << 4) + static_cast<const uint8_t*>(bytes)[index];
        const uint32_t top = hash & kTopNibble;
        hash = (hash ^ (top >> 24)) & ~top;
    }
    return hash;
}

} // namespace

uint32_t VxHashDouble(double value)
{
    constexpr double kScale = UINT32_MAX;
    const double magnitude = std::fabs(value);
    const double nearest = std::floor(magnitude + 0.5);
    return VxHashUInteger(VxTruncate<uint32_t>(std::fmod(nearest, kScale))) +
           VxTruncate<uint32_t>((magnitude - nearest) * kScale);
}

uint32_t VxHashBytes(const void* bytes, size_t length)
{
    return continueElfHash(0, bytes, length);
}

uint32_t VxHashBytesStream(uint32_t hash, const void* bytes, size_t length)
{
    return continueElfHash(hash, bytes, length - length % sizeof(uint32_t));
}
