#include "engine/objects/lookup.h"

#include "engine/core/util/math_helpers.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/value_helpers.h"
#include "foundation/name.h"

std::optional<uint32_t> VxLookupNameAsNumber(VxNameRef name)
{
    int32_t number = 0;
    if (!VxUtilStringToInt32(VxNameGetString(name), number) || number < 1 || number > UINT16_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(number);
}

uint32_t VxLookupOrdinalAsNumber(VxChunkType ordinal, const std::function<uint32_t()>& count)
{
    if (VxChunkTypeIsNumberedOrdinal(ordinal))
        return VxChunkTypeOrdinalNumber(ordinal);
    if (ordinal != VxChunkType::Last && ordinal != VxChunkType::Middle && ordinal != VxChunkType::Any)
        return 0;

    const uint32_t total = count();
    if (total == 0 || ordinal == VxChunkType::Last)
        return total;
    if (ordinal == VxChunkType::Middle)
        return total / 2 + 1;
    return static_cast<uint32_t>(VxUtilRandom(static_cast<int32_t>(total))) + 1;
}
