/*
 * Turns a blend mode into a loop over a span of premultiplied pixels. `VxGBlendModeGetSpanProc`
 * sends the modes that draw as source over to one shared function and looks the others up in
 * `kSpanProcs`, a table built at compile time with one `blendSpan` for each mode value. That loop
 * has `blend` work out a whole pixel, with the mode already fixed, and then mixes the result in by
 * coverage. Modes that reach `legacy` combine unpremultiplied colours and get their alpha back
 * afterwards.
 */
#include "graphics/blend.h"

#include <array>
#include <cmath>
#include <utility>

#include "foundation/numeric.h"
#include "graphics/kit/spans.h"
#include "graphics/pixel_math.h"

using enum VxGBlendMode;

// Throughout, `d` is the destination and `s` the source.

namespace {

// What each pixel shows where the other is absent.
uint32_t outsideOverlap(uint32_t d, uint32_t s)
{
    return VxGPixelMix(s, 255 - VxGPixelAlpha(d), d, 255 - VxGPixelAlpha(s));
}

uint32_t eachChannel(uint32_t d, uint32_t s, auto combine)
{
    return combine(VxGPixelAlpha(d), VxGPixelAlpha(s)) << 24 | VxGPixelCombineColors(d, s, combine);
}

uint32_t withUnitedAlpha(uint32_t d, uint32_t s, auto combine)
{
    const uint32_t da = VxGPixelAlpha(d), sa = VxGPixelAlpha(s);
    // The alpha of two shapes whose overlap is counted once: 85 over 51 gives 85 + 51 - 17 = 119.
    return (sa + da - VxGDivide255(sa * da)) << 24 | VxGPixelCombineColors(d, s, combine);
}

template<uint32_t (*term)(VxGChannel source, VxGChannel destination)>
uint32_t separable(uint32_t d, uint32_t s)
{
    const uint32_t da = VxGPixelAlpha(d), sa = VxGPixelAlpha(s);
    return withUnitedAlpha(d, s, [=](uint32_t dc, uint32_t sc) {
        // The sum holds the destination outside the source, the source outside the destination,
        // and the overlap. With colours no greater than their alphas and a term of at most sa *
        // da, it cannot pass 65025, so the mask leaves it alone.
        return VxGDivide255((dc * (255 - sa) + sc * (255 - da) + term({sc, sa}, {dc, da})) & 0xFFFF);
    });
}

uint32_t difference(uint32_t d, uint32_t s)
{
    return withUnitedAlpha(d, s, [=](uint32_t dc, uint32_t sc) {
        return sc + dc - 2 * VxGDivide255(VxGDarkenTerm({sc, VxGPixelAlpha(s)}, {dc, VxGPixelAlpha(d)}));
    });
}

// Of two unpremultiplied colours. The alpha of the result means nothing.
template<VxGBlendMode mode>
uint32_t legacyColor(uint32_t d, uint32_t s)
{
    const auto each = [=](auto combine) { return VxGPixelCombineColors(d, s, combine); };
    switch (mode) {
    case LegacySrcAnd: return s & d;
    case LegacySrcAndReverse: return s & ~d;
    case LegacyNotSrcAnd: return ~s & d;
    case LegacyNoop: return d;
    case LegacySrcXor: return s ^ d;
    case LegacySrcOr: return s | d;
    case LegacyNotSrcAndReverse: return ~(s | d);
    case LegacyNotSrcXor: return ~(s ^ d);
    case LegacyReverse: return ~d;
    case LegacySrcOrReverse: return s | ~d;
    case LegacyNotSrcCopy: return ~s;
    case LegacyNotSrcOr: return ~s | d;
    case LegacyNotSrcOrReverse: return ~(s & d);
    case LegacySet: return kVxGColorMask;
    case LegacyBlend: return each([](int dc, int sc) { return (sc + dc) / 2; });
    case LegacyAddPin: return each([](int dc, int sc) { return std::min(sc + dc, 255); });
    case LegacyAddOver: return each([](int dc, int sc) { return sc + dc; });
    // The `int` parameters matter here: 50 - 80 stays -30 and is raised to 0, where unsigned
    // numbers would wrap to a huge value.
    case LegacySubPin: return each([](int dc, int sc) { return std::max(sc - dc, 0); });
    case LegacyTransparent: return s != 0 ? s : d;
    case LegacyAddMax: return each([](int dc, int sc) { return std::max(sc, dc); });
    case LegacySubOver: return each([](int dc, int sc) { return sc - dc; });
    case LegacyAdMin: return each([](int dc, int sc) { return std::min(sc, dc); });
    case LegacyClear:
    default: return 0;
    }
}

template<VxGBlendMode mode>
uint32_t legacy(uint32_t d, uint32_t s)
{
    const uint32_t da = VxGPixelAlpha(d), sa = VxGPixelAlpha(s);
    // A transparent pixel has no colour to recover, so the other one is the whole answer. If both
    // are transparent, the destination stays.
    if (sa == 0 || da == 0)
        return sa == 0 ? d : s;
    const uint32_t color = legacyColor<mode>(VxGPixelUnpremultipliedColor(d), VxGPixelUnpremultipliedColor(s));
    // The mask turns the meaningless alpha into 255 before the scaling. For alphas 85 and 51 the
    // overlap weighs 17 and the parts outside it 68 + 34, together 119.
    return VxGPixelScale(color | kVxGAlphaMask, VxGDivide255(sa * da)) + outsideOverlap(d, s);
}

template<VxGBlendMode mode>
uint32_t blend(uint32_t d, uint32_t s)
{
    const uint32_t da = VxGPixelAlpha(d), sa = VxGPixelAlpha(s);
    const auto each = [=](auto combine) { return eachChannel(d, s, combine); };
    switch (mode) {
    case Clear: return 0;
    case SourceIn: return VxGPixelScale(s, da);
    case SourceOut: return VxGPixelScale(s, 255 - da);
    case SourceAtop: return VxGPixelMix(s, da, d, 255 - sa);
    case DestinationOver: return VxGPixelSourceOver(s, d);
    case DestinationIn: return VxGPixelScale(d, sa);
    case DestinationOut: return VxGPixelScale(d, 255 - sa);
    case DestinationAtop: return VxGPixelMix(d, sa, s, 255 - da);
    case Xor: return outsideOverlap(d, s);
    case PlusLighter: return each([](uint32_t dc, uint32_t sc) { return std::min(sc + dc, 255u); });
    // The product covers only the overlap, so the parts outside it are added. Screen needs no
    // addition: for alphas 51 and 85 it gives 51 + 68 = 119 by itself.
    case Multiply: return each([](uint32_t dc, uint32_t sc) { return VxGDivide255(sc * dc); }) + outsideOverlap(d, s);
    case Screen: return each([](uint32_t dc, uint32_t sc) { return dc + VxGDivide255((255 - dc) * sc); });
    case Overlay: return separable<VxGOverlayTerm>(d, s);
    case Darken: return separable<VxGDarkenTerm>(d, s);
    case Lighten: return separable<VxGLightenTerm>(d, s);
    case ColorDodge: return separable<VxGColorDodgeTerm>(d, s);
    case ColorBurn: return separable<VxGColorBurnTerm>(d, s);
    case SoftLight: return separable<VxGSoftLightTerm>(d, s);
    case HardLight: return separable<VxGHardLightTerm>(d, s);
    case Difference: return difference(d, s);
    case Exclusion: return separable<VxGExclusionTerm>(d, s);
    case LegacyBlendSrc: return s;
    case LegacyBlendDst: return d;
    // The modes that draw as source over also compile to this branch, and would give black where
    // the pixels overlap, but their table entries are never looked up.
    default: return legacy<mode>(d, s);
    }
}

template<VxGBlendMode mode>
void blendSpan(uint32_t* destination, const uint32_t* source, const uint8_t* coverage, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t covered = coverage ? coverage[i] : 255;
        if (covered == 0)
            continue;
        const uint32_t result = blend<mode>(destination[i], source[i]);
        // With `Clear`, a channel of 200 under coverage 51 becomes (0 * 51 + 200 * 204) / 255 =
        // 160.
        destination[i] = covered == 255 ? result : VxGPixelMix(result, covered, destination[i], 255 - covered);
    }
}

template<int32_t... modes>
constexpr std::array<VxGBlendSpanProc, sizeof...(modes)> makeSpanProcs(std::integer_sequence<int32_t, modes...>)
{
    return {blendSpan<VxGBlendMode{modes}>...};
}

// Entry n belongs to the mode with the value n, so the mode values have to run from 0 to the count
// without gaps.
constexpr auto kSpanProcs = makeSpanProcs(std::make_integer_sequence<int32_t, kVxGBlendModeCount>());

} // namespace

uint32_t VxGSoftLightTerm(VxGChannel source, VxGChannel destination)
{
    if (source.alpha == 0 || destination.alpha == 0)
        return 0;
    const double light = static_cast<double>(source.value) / source.alpha;
    const double base = static_cast<double>(destination.value) / destination.alpha;
    const double lifted = base <= 0.25 ? ((16 * base - 12) * base + 4) * base : std::sqrt(base);
    // Light 0 gives base * base, 0.5 leaves the base alone and 1 gives `lifted`, whose two
    // formulas meet at 0.5 for a base of 0.25.
    const double result = base + (2 * light - 1) * (light <= 0.5 ? base * (1 - base) : lifted - base);
    return VxSaturate<uint32_t>(result * source.alpha * destination.alpha + 0.5);
}

bool VxGBlendModeDrawsAsSourceOver(VxGBlendMode mode)
{
    // Values outside the enum count as source over too, which keeps them from becoming an index
    // into `kSpanProcs`.
    return mode < Clear || mode > LegacyBlendDst || mode == Copy || mode == SourceOver || mode == PlusDarker ||
           (mode >= Hue && mode <= Luminosity) || mode == LegacySrcCopy;
}

VxGBlendSpanProc VxGBlendModeGetSpanProc(VxGBlendMode mode)
{
    return VxGBlendModeDrawsAsSourceOver(mode) ? VxGBlendSpanOver : kSpanProcs[static_cast<size_t>(mode)];
}

uint32_t VxGBlendPixel(VxGBlendMode mode, uint32_t destination, uint32_t source)
{
    VxGBlendModeGetSpanProc(mode)(&destination, &source, nullptr, 1);
    return destination;
}
