// The 8-bit arithmetic of 0xAARRGGBB pixels. Scripts can see its rounding in snapshots, so it exists once. Red and
// blue, and alpha and green, are worked on as two 16-bit lanes of one word.

#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

constexpr uint32_t kVxGAlphaMask = 0xFF000000;
constexpr uint32_t kVxGColorMask = 0x00FFFFFF;
constexpr uint32_t kVxGLaneMask = 0x00FF00FF;

constexpr uint32_t VxGPixelAlpha(uint32_t pixel)
{
    return pixel >> 24;
}

// Rounds a channel from 0 to 255 to the nearest whole number, halves up, at the cost of a cast rather than a library
// call. Adding a half and truncating is exact for every such value but the one just under a half, which the test sends
// to 0.
template<std::floating_point Real>
constexpr uint32_t VxGNearestByte(Real channel)
{
    constexpr Real kHalf = 0.5;
    return channel < kHalf ? 0 : static_cast<uint32_t>(channel + kHalf);
}

// Rounds to the nearest; exact up to 255 x 255.
constexpr uint32_t VxGDivide255(uint32_t value)
{
    return (value + 128 + ((value + 128) >> 8)) >> 8;
}

constexpr uint32_t VxGDivideLanes255(uint32_t lanes)
{
    lanes += 0x800080;
    return (lanes + (lanes >> 8 & kVxGLaneMask)) >> 8 & kVxGLaneMask;
}

// pixel x factor / 255 in all four channels.
constexpr uint32_t VxGPixelScale(uint32_t pixel, uint32_t factor)
{
    return VxGDivideLanes255((pixel & kVxGLaneMask) * factor) | VxGDivideLanes255((pixel >> 8 & kVxGLaneMask) * factor)
                                                                    << 8;
}

// (first x firstFactor + second x secondFactor) / 255 in all four channels, rounded once.
constexpr uint32_t VxGPixelMix(uint32_t first, uint32_t firstFactor, uint32_t second, uint32_t secondFactor)
{
    return VxGDivideLanes255((first & kVxGLaneMask) * firstFactor + (second & kVxGLaneMask) * secondFactor) |
           VxGDivideLanes255((first >> 8 & kVxGLaneMask) * firstFactor + (second >> 8 & kVxGLaneMask) * secondFactor)
               << 8;
}

constexpr uint32_t VxGPixelPremultiply(uint32_t pixel)
{
    return VxGPixelScale(pixel | kVxGAlphaMask, VxGPixelAlpha(pixel));
}

// An opaque pixel is returned whole. Any other loses its alpha, and its channels are truncated.
constexpr uint32_t VxGPixelUnpremultipliedColor(uint32_t pixel)
{
    const uint32_t alpha = VxGPixelAlpha(pixel);
    if (alpha == 0 || alpha == 255)
        return alpha == 0 ? 0 : pixel;
    const auto channel = [=](int shift) { return ((pixel >> shift & 255) * 255 / alpha & 255) << shift; };
    return channel(16) | channel(8) | channel(0);
}

constexpr uint32_t VxGPixelSourceOver(uint32_t destination, uint32_t source)
{
    return source + VxGPixelScale(destination, 255 - VxGPixelAlpha(source));
}

// The low byte of `combine(first's channel, second's channel)` for red, green and blue. The alpha is 0.
template<typename Combine>
constexpr uint32_t VxGPixelCombineColors(uint32_t first, uint32_t second, Combine combine)
{
    const auto channel = [&](int shift) {
        return (static_cast<uint32_t>(combine(first >> shift & 255, second >> shift & 255)) & 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The terms of the separable blend modes: what a channel gains, times 255, where source and destination overlap.
// Channels are premultiplied.

struct VxGChannel {
    uint32_t value, alpha;
};

constexpr uint32_t VxGHardLightTerm(VxGChannel source, VxGChannel destination)
{
    if (2 * source.value < source.alpha)
        return 2 * source.value * destination.value;
    return source.alpha * destination.alpha -
           2 * (destination.alpha - destination.value) * (source.alpha - source.value);
}

constexpr uint32_t VxGOverlayTerm(VxGChannel source, VxGChannel destination)
{
    return VxGHardLightTerm(destination, source);
}

constexpr uint32_t VxGDarkenTerm(VxGChannel source, VxGChannel destination)
{
    return std::min(destination.value * source.alpha, source.value * destination.alpha);
}

constexpr uint32_t VxGLightenTerm(VxGChannel source, VxGChannel destination)
{
    return std::max(destination.value * source.alpha, source.value * destination.alpha);
}

constexpr uint32_t VxGColorDodgeTerm(VxGChannel source, VxGChannel destination)
{
    const uint32_t overlap = source.alpha * destination.alpha;
    if (destination.value * source.alpha + source.value * destination.alpha >= overlap)
        return overlap;
    return source.alpha * destination.value * source.alpha / (source.alpha - source.value);
}

constexpr uint32_t VxGColorBurnTerm(VxGChannel source, VxGChannel destination)
{
    const uint32_t overlap = source.alpha * destination.alpha;
    const uint32_t sum = destination.value * source.alpha + source.value * destination.alpha;
    return sum > overlap && source.value != 0 ? source.alpha * (sum - overlap) / source.value : 0;
}

constexpr uint32_t VxGExclusionTerm(VxGChannel source, VxGChannel destination)
{
    return source.value * (destination.alpha - destination.value) + destination.value * (source.alpha - source.value);
}

// By the formula of the W3C's compositing standard.
uint32_t VxGSoftLightTerm(VxGChannel source, VxGChannel destination);
