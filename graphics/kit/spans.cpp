/*
 * Blends, copies, scales and mixes rows of 32-bit pixels, mostly four at a time in 16-byte
 * vectors, and finishes the up to three left over with the one-pixel functions of pixel_math.h.
 * Both paths must agree to the bit, or a pixel's result would depend on where its span begins.
 * Blending takes colours as premultiplied by alpha, with alpha in the top byte, and a null
 * coverage means that every pixel is fully covered. The functions keep no state between calls.
 */
#include "graphics/kit/spans.h"

#include <cstring>
#include <cwchar>

#include "graphics/blend.h"
#include "graphics/pixel_math.h"

namespace {

// The arithmetic of pixel_math.h on a group of pixels, with the same results.
using Group [[gnu::vector_size(16)]] = uint32_t;
using Lanes [[gnu::vector_size(16)]] = uint16_t;
using GroupCoverage [[gnu::vector_size(4)]] = uint8_t;

constexpr size_t kGroupSize = 4;
// Four coverage bytes of 255 read as one word. Like zero, it reads the same in either byte order.
constexpr uint32_t kFullyCovered = 0xFFFFFFFF;
constexpr uint64_t kAlphasOfPair = uint64_t{kVxGAlphaMask} << 32 | kVxGAlphaMask;

// Copying through memcpy lets the address have any alignment, which dereferencing a vector pointer
// would not.
template<typename Value>
[[gnu::always_inline]] inline Value load(const void* address)
{
    Value value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

[[gnu::always_inline]] inline void store(uint32_t* address, Group pixels)
{
    std::memcpy(address, &pixels, sizeof pixels);
}

// Widens each coverage byte to a 32-bit lane of its own, so that it lines up with its pixel as a
// factor for scale.
[[gnu::always_inline]] inline Group loadCoverage(const uint8_t* coverage)
{
    return __builtin_convertvector(load<GroupCoverage>(coverage), Group);
}

// Multiplies each channel by factor / 255, rounded, for factors from 0 to 255. Two channels sit in
// the 16-bit lanes at a time, and 255 * 255 + 128 plus its own high byte is 65407, which still
// fits. For 200 at 128: 25600 + 128 = 25728, plus 100 is 25828, and the high byte is 100.
[[gnu::always_inline]] inline Group scale(Group pixels, Group factors)
{
    const Lanes factor = Lanes(factors | factors << 16);
    const Lanes redAndBlue = (Lanes(pixels) & 255) * factor + 128;
    const Lanes alphaAndGreen = (Lanes(pixels) >> 8) * factor + 128;
    return Group((redAndBlue + (redAndBlue >> 8)) >> 8 | ((alphaAndGreen + (alphaAndGreen >> 8)) & 0xFF00));
}

// The shift leaves 255 minus alpha. The plain addition cannot carry into the next channel as long
// as no source channel exceeds its alpha.
[[gnu::always_inline]] inline void blendOver(uint32_t* destination, Group source)
{
    store(destination, source + scale(load<Group>(destination), ~source >> 24));
}

void blendRemainder(uint32_t& destination, uint32_t source, const uint8_t* coverage, size_t index)
{
    destination = VxGPixelSourceOver(destination, coverage ? VxGPixelScale(source, coverage[index]) : source);
}

// Shares run from 0, all first, to 256, all second. The weights add up to 256, so a sum is at most
// 255 * 256 + 128 = 65408 and fits its lane. For 100 and 200 at share 64: 19200 + 12800 + 128 =
// 32128, which gives 125.
[[gnu::always_inline]] inline Group interpolate(Group first, Group second, Group shares)
{
    const Lanes share = Lanes(shares | shares << 16), rest = 256 - share;
    const Lanes redAndBlue = (Lanes(first) & 255) * rest + (Lanes(second) & 255) * share + 128;
    const Lanes alphaAndGreen = (Lanes(first) >> 8) * rest + (Lanes(second) >> 8) * share + 128;
    return Group(redAndBlue >> 8 | (alphaAndGreen & 0xFF00));
}

// Each returns how many pixels it has done.

size_t fillGroups(uint32_t* destination, Group color, size_t count)
{
    size_t i = 0;
#pragma GCC unroll 4
    for (; i + kGroupSize <= count; i += kGroupSize)
        store(destination + i, color);
    return i;
}

size_t tintGroups(uint32_t* destination, Group color, size_t count)
{
    size_t i = 0;
    for (; i + kGroupSize <= count; i += kGroupSize)
        blendOver(destination + i, color);
    return i;
}

size_t paintGroups(uint32_t* destination, Group color, const uint8_t* coverage, size_t count)
{
    constexpr size_t kRunSize = 4 * kGroupSize;
    const bool isOpaque = VxGPixelAlpha(color[0]) == 255;
    size_t i = 0;
    while (i + kGroupSize <= count) {
        // Most of a shape's mask is long runs of one value.
        if (i + kRunSize <= count) {
            // Tests sixteen coverage bytes as two words. A mixed run advances by only one group,
            // so the next test starts four pixels further on.
            const uint64_t first = load<uint64_t>(coverage + i), second = load<uint64_t>(coverage + i + kRunSize / 2);
            if ((first | second) == 0) {
                i += kRunSize;
                continue;
            }
            if (isOpaque && (first & second) == UINT64_MAX) {
                // The run is a multiple of the group size, so fillGroups does all of it.
                i += fillGroups(destination + i, color, kRunSize);
                continue;
            }
        }
        const uint32_t covered = load<uint32_t>(coverage + i);
        if (covered != 0)
            blendOver(destination + i, covered == kFullyCovered ? color : scale(color, loadCoverage(coverage + i)));
        i += kGroupSize;
    }
    return i;
}

} // namespace

void VxGBlendColorOver(uint32_t* destination, uint32_t source, const uint8_t* coverage, size_t count)
{
    if (!coverage && VxGPixelAlpha(source) == 255) {
        // The C library fills with the widest stores that the processor has.
        static_assert(sizeof(wchar_t) == sizeof source);
        std::wmemset(reinterpret_cast<wchar_t*>(destination), static_cast<wchar_t>(source), count);
        return;
    }
    // Adding a scalar to a zero vector copies it into all four lanes.
    const Group color = Group{} + source;
    size_t i = coverage ? paintGroups(destination, color, coverage, count) : tintGroups(destination, color, count);
    for (; i < count; ++i)
        blendRemainder(destination[i], source, coverage, i);
}

void VxGBlendSpanOver(uint32_t* destination, const uint32_t* source, const uint8_t* coverage, size_t count)
{
    size_t i = 0;
    for (; i + kGroupSize <= count; i += kGroupSize) {
        const uint32_t covered = coverage ? load<uint32_t>(coverage + i) : kFullyCovered;
        const uint64_t first = load<uint64_t>(source + i), second = load<uint64_t>(source + i + kGroupSize / 2);
        // Premultiplied pixels that are all zero leave the destination as it is, just as zero
        // coverage does.
        if (covered == 0 || (first | second) == 0)
            continue;
        const Group pixels = load<Group>(source + i);
        // Partial coverage must be ruled out first, since even opaque pixels then let the
        // destination through.
        if (covered != kFullyCovered)
            blendOver(destination + i, scale(pixels, loadCoverage(coverage + i)));
        else if ((first & second & kAlphasOfPair) == kAlphasOfPair)
            store(destination + i, pixels);
        else
            blendOver(destination + i, pixels);
    }
    for (; i < count; ++i)
        blendRemainder(destination[i], source[i], coverage, i);
}

void VxGCopySpanOpaque(uint32_t* destination, const uint32_t* source, size_t count)
{
    size_t i = 0;
#pragma GCC unroll 4
    for (; i + kGroupSize <= count; i += kGroupSize)
        store(destination + i, load<Group>(source + i) | kVxGAlphaMask);
    for (; i < count; ++i)
        destination[i] = source[i] | kVxGAlphaMask;
}

// The factor must not exceed 255, or the 16-bit lanes of scale could overflow.
void VxGScaleSpan(uint32_t* destination, const uint32_t* source, uint32_t factor, size_t count)
{
    size_t i = 0;
    for (; i + kGroupSize <= count; i += kGroupSize)
        store(destination + i, scale(load<Group>(source + i), Group{} + factor));
    for (; i < count; ++i)
        destination[i] = VxGPixelScale(source[i], factor);
}

void VxGInterpolateSpan(uint32_t* destination, const uint32_t* first, const uint32_t* second, uint32_t share,
                        size_t count)
{
    size_t i = 0;
    for (; i + kGroupSize <= count; i += kGroupSize)
        store(destination + i, interpolate(load<Group>(first + i), load<Group>(second + i), Group{} + share));
    for (; i < count; ++i)
        destination[i] = VxGPixelInterpolate(first[i], second[i], share);
}

void VxGInterpolateSpan(uint32_t* destination, const uint32_t* first, const uint32_t* second, const uint32_t* shares,
                        size_t count)
{
    size_t i = 0;
    for (; i + kGroupSize <= count; i += kGroupSize)
        store(destination + i, interpolate(load<Group>(first + i), load<Group>(second + i), load<Group>(shares + i)));
    for (; i < count; ++i)
        destination[i] = VxGPixelInterpolate(first[i], second[i], shares[i]);
}
