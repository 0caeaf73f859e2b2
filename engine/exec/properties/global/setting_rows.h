// Rows for engine-wide properties that read a variable, but do more than store into it.

#pragma once

#include "engine/core/properties/property_table.h"

#include <algorithm>

namespace VxPropertyGlue {

template<auto Variable, uint16_t Lowest, uint16_t Highest>
void writeClamped(uint16_t value)
{
    VxPlaceOf<Variable>() = std::clamp(value, Lowest, Highest);
}

template<auto Variable, auto Effect>
void writeThen(VxPlaceType<Variable> value)
{
    VxPlaceOf<Variable>() = std::move(value);
    Effect();
}

} // namespace VxPropertyGlue

// The setter stores into the variable itself.
template<auto Variable, auto Setter, typename... Info>
constexpr VxPropertyInfo guardedSetting(VxPropertyId id, const Info&... type)
{
    return property<&VxPropertyGlue::read<Variable>, Setter>(id, type...);
}

template<auto Variable, uint16_t Lowest, uint16_t Highest = UINT16_MAX>
constexpr VxPropertyInfo clampedSetting(VxPropertyId id)
{
    return guardedSetting<Variable, &VxPropertyGlue::writeClamped<Variable, Lowest, Highest>>(id);
}

// The effect follows every store.
template<auto Variable, auto Effect, typename... Info>
constexpr VxPropertyInfo settingWithEffect(VxPropertyId id, const Info&... type)
{
    return guardedSetting<Variable, &VxPropertyGlue::writeThen<Variable, Effect>>(id, type...);
}
