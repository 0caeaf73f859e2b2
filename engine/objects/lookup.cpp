#include "engine/objects/lookup.h"

#include "engine/core/util/math_helpers.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/value_helpers.h"
#include "foundation/name.h"
#include "foundation/string.h"

std::optional<uint32_t> VxLookupNameAsNumber(VxNameRef name)
{
    // A number may begin with white space, a sign, a digit or a point, but never with a letter, as most names do.
    const VxStringRef text = VxNameGetString(name);
    if (const char16_t first = VxStringIsEmpty(text) ? 0 : VxStringGetCharAtIndex(text, 0);
        (first | 0x20) >= 'a' && (first | 0x20) <= 'z')
        return std::nullopt;
    // A name that spells an integer plainly knows it.
    int32_t number = VxNameGetIndex(name);
    if (VxNameIsIndex(name))
        return number >= 1 && number <= UINT16_MAX ? std::optional(static_cast<uint32_t>(number)) : std::nullopt;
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
