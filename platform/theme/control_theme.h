// The fonts and colours that the theme gives to objects which inherit none. A control type is a themeClass.

#pragma once

#include "engine/kernel/util/color.h"

#include <cstdint>
#include <memory>
#include <optional>

class VxFont;

namespace VxThemeState {
constexpr uint32_t Disabled = 0x00000001;
constexpr uint32_t MouseOver = 0x00000004;
constexpr uint32_t MouseFocus = 0x00000008;
constexpr uint32_t Selected = 0x00000100;
constexpr uint32_t WindowActive = 0x00000200;
constexpr uint32_t Legacy = 0x80000000;
} // namespace VxThemeState

enum class VxThemeColorRole : uint8_t {
    Text = 1,
    Background = 3,
    Shadow = 5,
    Border = 6,
    Focus = 7,
    TopEdge = 8,
    BottomEdge = 9,
};

// TODO(#6): there is no theme yet, so all of these answer as they do without one.

inline std::optional<VxColor> VxPlatformGetControlThemeColor(uint32_t /* controlType */, uint32_t /* state */,
                                                             VxThemeColorRole)
{
    return std::nullopt;
}

inline std::shared_ptr<VxFont> VxPlatformGetControlThemeFont(uint32_t /* controlType */, uint32_t /* state */)
{
    return nullptr;
}

inline bool VxThemeIsNative()
{
    return false;
}

// Loads the platform's own theme, and makes its family the look. False, with no change, when it cannot be used.
inline bool VxThemeUseNative()
{
    return false;
}

inline void VxThemeUseNone() {}
