// The inks as functions of pixels, for compositing in software.

#include "engine/drawing/ink.h"
#include "graphics/pixel_math.h"

namespace {

using Pixel = uint32_t;
using PixelRule = Pixel (*)(Pixel source, Pixel destination);
using ChannelRule = uint32_t (*)(uint32_t source, uint32_t destination);

constexpr uint32_t kFull = 255;

// The two pixel blocks of one call, with the row loop that the combiners share.
struct Rectangles {
    void* destination;
    size_t destinationStride;
    const void* source;
    size_t sourceStride;
    uint32_t width, height;

    // Calls the rule with source and destination and writes the result over the destination. Rows
    // are found by byte strides, so they may have padding, but each must start where a Pixel is
    // aligned. A width or height of 0 touches nothing.
    template<typename Rule>
    void apply(Rule rule) const
    {
        // A local copy, because `width` has the same type as the pixels written through `to`, and
        // the compiler might otherwise have to reload it for each pixel.
        const size_t count = width;
        for (size_t y = 0; y < height; ++y) {
            auto* to = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(destination) + y * destinationStride);
            const auto* from = reinterpret_cast<const Pixel*>(static_cast<const uint8_t*>(source) + y * sourceStride);
            for (size_t x = 0; x < count; ++x)
                to[x] = rule(from[x], to[x]);
        }
    }
};

// Turns a rule for one pixel into a whole combiner. Opacity mixes the rule's result with the old
// destination, the two weights adding up to 255: opacity 128 takes 128 parts of the result and 127
// of the destination. Opacity 0 leaves the destination untouched.
template<PixelRule Rule>
void combine(void* destination, size_t destinationStride, const void* source, size_t sourceStride, uint32_t width,
             uint32_t height, uint8_t opacity)
{
    const Rectangles pixels{destination, destinationStride, source, sourceStride, width, height};
    if (opacity == kFull)
        pixels.apply([](Pixel s, Pixel d) { return Rule(s, d); });
    else if (opacity != 0)
        pixels.apply([=](Pixel s, Pixel d) { return VxGPixelMix(Rule(s, d), opacity, d, kFull - opacity); });
}

// The one ink whose opacity scales the source instead of mixing the result.
void combineSourceOver(void* destination, size_t destinationStride, const void* source, size_t sourceStride,
                       uint32_t width, uint32_t height, uint8_t opacity)
{
    const Rectangles pixels{destination, destinationStride, source, sourceStride, width, height};
    // VxGPixelSourceOver takes the destination first, the reverse of the order in which rules get
    // their pixels.
    if (opacity == kFull)
        pixels.apply([](Pixel s, Pixel d) { return VxGPixelSourceOver(d, s); });
    else if (opacity != 0)
        pixels.apply([=](Pixel s, Pixel d) { return VxGPixelSourceOver(d, VxGPixelScale(s, opacity)); });
}

void keep(void*, size_t, const void*, size_t, uint32_t, uint32_t, uint8_t) {}

// The colour's own alpha byte is overwritten with 255 before mixing, so rules that leave rubbish
// there, as `~s` does, do no harm. With alpha 64 the destination keeps a weight of 191.
constexpr Pixel paintOver(Pixel destination, Pixel color, uint32_t alpha)
{
    return VxGPixelMix(destination, kFull - alpha, color | kVxGAlphaMask, alpha);
}

// The old inks work on plain colours. What they give is painted with the source's alpha.
template<PixelRule Rule>
Pixel legacy(Pixel source, Pixel destination)
{
    return paintOver(destination, Rule(VxGPixelUnpremultipliedColor(source), destination), VxGPixelAlpha(source));
}

// Two mixes are nested here: `legacy` weighs the rule's result by the source's alpha, then
// `combine` weighs that by the opacity.
template<PixelRule Rule>
constexpr VxInkCombiner kLegacy = combine<legacy<Rule>>;

template<ChannelRule Rule>
Pixel eachColor(Pixel source, Pixel destination)
{
    return VxGPixelCombineColors(source, destination, Rule);
}

// Adds the alpha that eachColor leaves out. The rule must stay within 255, because the shift by 24
// would lose higher bits. The rules used here, product, addPin and screen, do so.
template<ChannelRule Rule>
Pixel eachChannel(Pixel source, Pixel destination)
{
    return eachColor<Rule>(source, destination) | Rule(VxGPixelAlpha(source), VxGPixelAlpha(destination)) << 24;
}

// The separable inks leave the alpha 0: the destination is a window, which has none.
template<uint32_t (*Term)(VxGChannel source, VxGChannel destination)>
Pixel separable(Pixel source, Pixel destination)
{
    // Each Term gets a premultiplied colour with its alpha, the destination's being 255. The share
    // of the destination that the source leaves uncovered is added before the single division by
    // 255, so both parts are on the scale of 255 times 255. With a source alpha of 255 only the
    // Term remains.
    const uint32_t alpha = VxGPixelAlpha(source);
    return VxGPixelCombineColors(source, destination, [=](uint32_t s, uint32_t d) {
        return VxGDivide255((d * (kFull - alpha) + Term({s, alpha}, {d, kFull})) & UINT16_MAX);
    });
}

// Doesn't fit `separable`, because here the term is divided first and then taken twice from the
// sum of both colours.
Pixel difference(Pixel source, Pixel destination)
{
    const uint32_t alpha = VxGPixelAlpha(source);
    return VxGPixelCombineColors(source, destination, [=](uint32_t s, uint32_t d) {
        return s + d - 2 * VxGDivide255(VxGDarkenTerm({s, alpha}, {d, kFull}));
    });
}

// clang-format off
Pixel zero(Pixel, Pixel) { return 0; }
// These bitwise rules treat the pixel as one number, alpha byte included. Under `legacy` that byte
// is replaced afterwards, but `zero` and `copy` are also used directly by `combine`, where their
// alpha reaches the destination.
Pixel ones(Pixel, Pixel) { return ~Pixel{0}; }
Pixel copy(Pixel s, Pixel) { return s; }
Pixel noop(Pixel, Pixel d) { return d; }
Pixel reverse(Pixel, Pixel d) { return ~d; }
Pixel srcAnd(Pixel s, Pixel d) { return s & d; }
Pixel srcAndReverse(Pixel s, Pixel d) { return s & ~d; }
Pixel srcOr(Pixel s, Pixel d) { return s | d; }
Pixel srcOrReverse(Pixel s, Pixel d) { return s | ~d; }
Pixel srcXor(Pixel s, Pixel d) { return s ^ d; }
Pixel notSrcCopy(Pixel s, Pixel) { return ~s; }
Pixel notSrcAnd(Pixel s, Pixel d) { return ~s & d; }
Pixel notSrcAndReverse(Pixel s, Pixel d) { return ~(s | d); }
Pixel notSrcOr(Pixel s, Pixel d) { return ~s | d; }
Pixel notSrcOrReverse(Pixel s, Pixel d) { return ~(s & d); }
Pixel notSrcXor(Pixel s, Pixel d) { return ~(s ^ d); }
// Tests the whole value, so one set bit is enough for the source to replace the destination.
Pixel transparent(Pixel s, Pixel d) { return s != 0 ? s : d; }

Pixel destinationIn(Pixel s, Pixel d) { return VxGPixelScale(d, VxGPixelAlpha(s)); }
Pixel destinationOut(Pixel s, Pixel d) { return VxGPixelScale(d, kFull - VxGPixelAlpha(s)); }
// On an opaque destination this equals source over, but through `combine` the opacity mixes the
// result instead of scaling the source.
Pixel sourceAtop(Pixel s, Pixel d) { return VxGPixelSourceOver(d, s); }

uint32_t average(uint32_t s, uint32_t d) { return (s + d) / 2; }
uint32_t addPin(uint32_t s, uint32_t d) { return std::min(s + d, kFull); }
// Not capped: 200 and 100 give 300, where addPin gives 255.
uint32_t addOver(uint32_t s, uint32_t d) { return s + d; }
uint32_t subPin(uint32_t s, uint32_t d) { return s > d ? s - d : 0; }
// Unsigned, so 10 minus 20 wraps round to a value whose low byte is 246, where subPin stops at 0.
uint32_t subOver(uint32_t s, uint32_t d) { return s - d; }
uint32_t larger(uint32_t s, uint32_t d) { return std::max(s, d); }
uint32_t smaller(uint32_t s, uint32_t d) { return std::min(s, d); }
uint32_t product(uint32_t s, uint32_t d) { return VxGDivide255(s * d); }
// The product is at most 255 - d, so the sum can't pass 255, as eachChannel requires. Two values
// of 128 give about 192.
uint32_t screen(uint32_t s, uint32_t d) { return d + product(kFull - d, s); }

// Adds two packed pixels at once. A premultiplied colour is no larger than its alpha, so the two
// parts together come to no more than d, rounding aside, and don't carry into the next channel. An
// opaque source of 100 on 200 gives 0 + 78.
Pixel multiply(Pixel s, Pixel d) { return destinationOut(s, d) + eachChannel<product>(s, d); }
// clang-format on

// On an opaque destination several of the Porter-Duff inks come to the same.
constexpr VxInkCombiner combinerOf(VxInkMode ink)
{
    using enum VxInkMode;
    switch (ink) {
    case Clear: return kLegacy<zero>;
    case SrcAnd:
    case NotSrcBic: return kLegacy<srcAnd>;
    case SrcAndReverse:
    case SrcBic: return kLegacy<srcAndReverse>;
    case SrcCopy:
    case BlendSrcOver: return combineSourceOver;
    case NotSrcAnd: return kLegacy<notSrcAnd>;
    case Noop: return kLegacy<noop>;
    case SrcXor: return kLegacy<srcXor>;
    case SrcOr: return kLegacy<srcOr>;
    case NotSrcAndReverse: return kLegacy<notSrcAndReverse>;
    case NotSrcXor: return kLegacy<notSrcXor>;
    case Reverse: return kLegacy<reverse>;
    case SrcOrReverse: return kLegacy<srcOrReverse>;
    case NotSrcCopy: return kLegacy<notSrcCopy>;
    case NotSrcOr: return kLegacy<notSrcOr>;
    case NotSrcOrReverse: return kLegacy<notSrcOrReverse>;
    case Set: return kLegacy<ones>;
    case Blend: return kLegacy<eachColor<average>>;
    case AddPin: return kLegacy<eachColor<addPin>>;
    case AddOver: return kLegacy<eachColor<addOver>>;
    case SubPin: return kLegacy<eachColor<subPin>>;
    case Transparent: return kLegacy<transparent>;
    case AddMax: return kLegacy<eachColor<larger>>;
    case SubOver: return kLegacy<eachColor<subOver>>;
    case AdMin: return kLegacy<eachColor<smaller>>;
    // With the destination's alpha at 1, source out is s * (1 - 1), which is nothing, as for
    // clear. In the same way source in leaves just s, and destination over leaves d.
    case BlendClear:
    case BlendSrcOut: return combine<zero>;
    case BlendSrc:
    case BlendSrcIn: return combine<copy>;
    case BlendDst:
    case BlendDstOver: return keep;
    // Destination atop is d * alpha + s * (1 - 1), so only the scaled destination is left. Xor
    // likewise loses its source part and becomes destination out.
    case BlendDstIn:
    case BlendDstAtop: return combine<destinationIn>;
    case BlendDstOut:
    case BlendXor: return combine<destinationOut>;
    case BlendSrcAtop: return combine<sourceAtop>;
    case BlendPlus: return combine<eachChannel<addPin>>;
    case BlendMultiply: return combine<multiply>;
    case BlendScreen: return combine<eachChannel<screen>>;
    case BlendOverlay: return combine<separable<VxGOverlayTerm>>;
    case BlendDarken: return combine<separable<VxGDarkenTerm>>;
    case BlendLighten: return combine<separable<VxGLightenTerm>>;
    case BlendDodge: return combine<separable<VxGColorDodgeTerm>>;
    case BlendBurn: return combine<separable<VxGColorBurnTerm>>;
    case BlendHardLight: return combine<separable<VxGHardLightTerm>>;
    case BlendSoftLight: return combine<separable<VxGSoftLightTerm>>;
    case BlendDifference: return combine<difference>;
    case BlendExclusion: return combine<separable<VxGExclusionTerm>>;
    }
    // Reached only by a number without an enumerator, since each ink has its case. With no
    // `default`, compilers can warn when a new ink is forgotten.
    return combineSourceOver;
}

} // namespace

// Filled at compile time, with the ink's number as the index. Indexing isn't checked as in
// VxInkGetBlendMode, so callers must keep the number below kVxInkCount.
constinit const std::array<VxInkCombiner, kVxInkCount> kVxInkCombiners = [] {
    std::array<VxInkCombiner, kVxInkCount> combiners{};
    for (size_t ink = 0; ink < kVxInkCount; ++ink)
        combiners[ink] = combinerOf(static_cast<VxInkMode>(ink));
    return combiners;
}();

void VxInkCombineSourceOverUnpremultiplied(void* destination, size_t destinationStride, const void* source,
                                           size_t sourceStride, uint32_t width, uint32_t height, uint8_t opacity)
{
    // The source's alpha and the opacity are multiplied into one weight, so 128 and 128 give about
    // 64. Opacity 0 needs no branch: the weight is then 0 and the destination keeps its full 255.
    const Rectangles pixels{destination, destinationStride, source, sourceStride, width, height};
    pixels.apply([=](Pixel s, Pixel d) { return paintOver(d, s, product(VxGPixelAlpha(s), opacity)); });
}
