// A pixel of an image: one word, 0xAARRGGBB. Its alpha is straight unless somebody has premultiplied it.

#pragma once

#include <cstdint>

constexpr uint32_t kVxPixelAlphaMask = 0xFF000000;
constexpr uint32_t kVxPixelColorMask = 0x00FFFFFF;
constexpr uint32_t kVxPixelClear = 0;
constexpr uint32_t kVxPixelBlack = 0xFF000000;
constexpr uint32_t kVxPixelWhite = 0xFFFFFFFF;

constexpr uint32_t VxPixelPack(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = UINT8_MAX)
{
    // Widened before the shift, because a byte promotes to a signed int, which 255 << 24 would
    // overflow.
    return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

constexpr uint8_t VxPixelAlpha(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 24);
}

constexpr uint8_t VxPixelRed(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 16);
}

constexpr uint8_t VxPixelGreen(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 8);
}

constexpr uint8_t VxPixelBlue(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel);
}

constexpr uint32_t VxPixelWithAlpha(uint32_t pixel, uint8_t alpha)
{
    return (pixel & kVxPixelColorMask) | uint32_t{alpha} << 24;
}

// Rounds each component to the nearest. Red and blue share one multiplication.
constexpr uint32_t VxPixelPremultiply(uint32_t pixel)
{
    const uint32_t alpha = VxPixelAlpha(pixel);
    // Each product plus its rounding half fits 16 bits, so blue cannot carry into red. Adding the
    // high byte before the last shift divides by 255: for 200 at alpha 128, 25728 + 100 = 25828,
    // and >> 8 gives 100.
    const uint32_t redBlue = (pixel & 0xFF00FF) * alpha + 0x800080;
    const uint32_t green = (pixel & 0xFF00) * alpha + 0x8000;
    return (pixel & kVxPixelAlphaMask) | ((redBlue + (redBlue >> 8 & 0xFF00FF)) >> 8 & 0xFF00FF) |
           ((green + (green >> 8 & 0xFF00)) >> 8 & 0xFF00);
}

// Truncates each component.
constexpr uint32_t VxPixelUnpremultiply(uint32_t pixel)
{
    const uint8_t alpha = VxPixelAlpha(pixel);
    if (alpha == 0 || alpha == UINT8_MAX)
        return alpha == 0 ? kVxPixelClear : pixel;
    // Components must not exceed alpha, or the cast wraps. Truncation can lose a step: 100 at
    // alpha 128 gives 199, though premultiplying 200 gave that 100.
    const auto restored = [alpha](uint8_t component) { return static_cast<uint8_t>(component * UINT8_MAX / alpha); };
    return VxPixelPack(restored(VxPixelRed(pixel)), restored(VxPixelGreen(pixel)), restored(VxPixelBlue(pixel)), alpha);
}
