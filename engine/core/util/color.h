// A colour as objects hold it and stack files store it.
#pragma once

#include <cstdint>

struct VxColor {
    uint32_t pixel; // 0xFFRRGGBB
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    uint8_t flags;
    uint8_t pad;
};

constexpr VxColor VxColorFromComponents(uint16_t red, uint16_t green, uint16_t blue)
{
    const uint32_t pixel = 0xFF000000u | (red & 0xFF00u) << 8 | (green & 0xFF00u) | blue >> 8;
    return {pixel, red, green, blue, 0, 0};
}

// The pixel's alpha plays no part.
constexpr VxColor VxColorFromPixel(uint32_t pixel)
{
    const auto widened = [](uint32_t byte) { return static_cast<uint16_t>((byte & 0xFF) * 0x101); };
    return VxColorFromComponents(widened(pixel >> 16), widened(pixel >> 8), widened(pixel));
}

constexpr VxColor kVxBlack = VxColorFromComponents(0, 0, 0);
constexpr VxColor kVxWhite = VxColorFromComponents(UINT16_MAX, UINT16_MAX, UINT16_MAX);
