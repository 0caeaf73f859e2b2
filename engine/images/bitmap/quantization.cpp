/*
 * Turns full-colour bitmaps into indexed ones by choosing a palette and giving each pixel its
 * nearest entry, with or without error diffusion. An export works on a copy: alpha is flattened
 * first, then the palette is made from the result, then the pixels are mapped. The screen
 * conversion tries an exact palette before it falls back to the fixed one. The same diffusion loop
 * serves both colour mapping and the dithering of alpha, which differ in the number of channels
 * and in the callback.
 */
#include "engine/images/bitmap/quantization.h"

#include <algorithm>
#include <array>

#include "engine/core/util/color_text.h"
#include "foundation/string.h"

namespace {

// Finds nearest colours, and remembers recent answers.
class ColorMatcher {
public:
    // Holds a reference, so the palette must outlive the matcher and stay unchanged, or remembered
    // answers go stale.
    explicit ColorMatcher(const VxImagePalette& palette) : m_palette(palette) {}

    uint8_t nearest(uint32_t pixel)
    {
        // Alpha plays no part in the match. Forcing it opaque also means that no pixel equals the
        // clear value in an unused slot, so such a slot is always searched for first.
        pixel |= kVxPixelAlphaMask;
        // Each pixel value has one slot; another value that lands there replaces the answer.
        Answer& answer = m_answers[pixel % m_answers.size()];
        if (answer.pixel != pixel)
            answer = {pixel, search(pixel)};
        return answer.index;
    }

private:
    struct Answer {
        uint32_t pixel = kVxPixelClear;
        uint8_t index = 0;
    };

    uint8_t search(uint32_t pixel) const
    {
        size_t best = 0;
        int bestDistance = INT32_MAX;
        // An exact match ends the search early. The index is returned as a byte, so the palette
        // may have at most 256 entries.
        for (size_t index = 0; index < m_palette.size() && bestDistance > 0; ++index) {
            const int red = VxPixelRed(pixel) - VxPixelRed(m_palette[index]);
            const int green = VxPixelGreen(pixel) - VxPixelGreen(m_palette[index]);
            const int blue = VxPixelBlue(pixel) - VxPixelBlue(m_palette[index]);
            const int distance = red * red + green * green + blue * blue;
            if (distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        return static_cast<uint8_t>(best);
    }

    static constexpr size_t kAnswerCount = 32749; // A prime, so that every component matters.

    const VxImagePalette& m_palette;
    std::vector<Answer> m_answers = std::vector<Answer>(kAnswerCount);
};

// Floyd-Steinberg diffusion over rows that run left to right and right to left by turns. `quantize` is given a pixel's
// position and the errors that have reached it, and answers the errors that it leaves.
template<size_t kChannels, typename Quantize>
void diffuseErrors(uint32_t width, uint32_t height, Quantize quantize)
{
    // A spare column on either side takes what falls off the edges.
    using Errors = std::array<int, kChannels>;
    // Column x is stored at x + 1, so the neighbours of the first and last pixels stay inside the
    // vectors.
    std::vector<Errors> thisRow(width + 2), nextRow(width + 2);
    for (uint32_t y = 0; y < height; ++y) {
        const int ahead = y % 2 == 0 ? 1 : -1;
        for (uint32_t step = 0; step < width; ++step) {
            const uint32_t x = ahead > 0 ? step : width - 1 - step;
            const int column = static_cast<int>(x) + 1;
            const Errors errors = quantize(size_t{width} * y + x, thisRow[column]);
            for (size_t channel = 0; channel < kChannels; ++channel) {
                // Adding 8 rounds positive shares to the nearest: an error of 10 passes on 4, 2, 3
                // and 1. An error of 1 passes on nothing.
                const auto share = [&](int sixteenths) { return (sixteenths * errors[channel] + 8) / 16; };
                thisRow[column + ahead][channel] += share(7);
                nextRow[column - ahead][channel] += share(3);
                nextRow[column][channel] += share(5);
                nextRow[column + ahead][channel] += share(1);
            }
        }
        // The errors gathered for the row below become current, and the used row is cleared
        // because the shares are added to what is there.
        thisRow.swap(nextRow);
        std::fill(nextRow.begin(), nextRow.end(), Errors{});
    }
}

// Leaves only opaque pixels and, if they are to be kept, clear ones.
void flatten(VxImageBitmap& bitmap, bool keepTransparency)
{
    for (uint32_t& pixel : bitmap.pixels()) {
        const bool staysClear = keepTransparency && VxPixelAlpha(pixel) == 0;
        // Premultiplying and then forcing alpha to opaque lays the pixel over black: 200 at alpha
        // 128 becomes 100.
        pixel = staysClear ? kVxPixelClear : VxPixelPremultiply(pixel) | kVxPixelAlphaMask;
    }
    // Reads `hasAlpha`, so it must come before the line that resets it.
    bitmap.hasTransparency = bitmap.hasAlpha && keepTransparency;
    bitmap.hasAlpha = false;
}

} // namespace

VxImagePalette VxImageMakeWebPalette()
{
    constexpr uint8_t kLevels[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    VxImagePalette palette;
    for (const uint8_t red : kLevels) {
        for (const uint8_t green : kLevels) {
            // Blue changes fastest, so FFCC99 is at 0 * 36 + 1 * 6 + 2 = 8.
            for (const uint8_t blue : kLevels)
                palette.push_back(VxPixelPack(red, green, blue));
        }
    }
    return palette;
}

bool VxImageParsePaletteColors(VxStringRef text, VxImagePalette& colors)
{
    const std::string lines = VxStringConvertToNative(text);
    colors.clear();
    for (size_t start = 0, end; start < lines.size(); start = end + 1) {
        // The last line may lack a newline. If the text ends in one, no empty line is read after
        // it. On failure `colors` keeps the lines parsed so far.
        end = std::min(lines.find('\n', start), lines.size());
        VxColor color;
        if (!VxColorParse(VxStringFromNative(std::string_view(lines).substr(start, end - start)), color))
            return false;
        colors.push_back(color.pixel);
    }
    return !colors.empty();
}

bool VxImageMapToPalette(const VxImageBitmap& bitmap, const VxImagePalette& palette, VxImageMappingOptions options,
                         VxImageIndexedBitmap& indexed)
{
    const std::span<const uint32_t> pixels = bitmap.pixels();
    const auto isClear = [&](uint32_t pixel) { return options.keepTransparency && VxPixelAlpha(pixel) == 0; };
    if (palette.empty() || palette.size() > kVxImageMaxPaletteSize)
        return false;
    indexed = {bitmap.width, bitmap.height, std::vector<uint8_t>(pixels.size()), palette};
    // The extra entry is added only if some pixel is clear, so a full palette of 256 fails only
    // then.
    if (std::any_of(pixels.begin(), pixels.end(), isClear) && !VxImageIndexedBitmapAddTransparentColor(indexed))
        return false;

    ColorMatcher matcher(palette);
    if (!options.dither) {
        for (size_t position = 0; position < pixels.size(); ++position)
            indexed.indices[position] =
                isClear(pixels[position]) ? *indexed.transparentIndex : matcher.nearest(pixels[position]);
        return true;
    }

    using Errors = std::array<int, 3>;
    diffuseErrors<3>(bitmap.width, bitmap.height, [&](size_t position, const Errors& errors) -> Errors {
        const uint32_t pixel = pixels[position];
        if (isClear(pixel)) {
            indexed.indices[position] = *indexed.transparentIndex;
            // Errors that reach a clear pixel end here, so colour does not spread across
            // transparent areas.
            return {};
        }
        // The error is measured from the clamped value, so what the range cannot hold is dropped:
        // 250 plus 20 becomes 255, and a white match leaves nothing.
        const auto red = static_cast<uint8_t>(std::clamp(VxPixelRed(pixel) + errors[0], 0, 255));
        const auto green = static_cast<uint8_t>(std::clamp(VxPixelGreen(pixel) + errors[1], 0, 255));
        const auto blue = static_cast<uint8_t>(std::clamp(VxPixelBlue(pixel) + errors[2], 0, 255));
        indexed.indices[position] = matcher.nearest(VxPixelPack(red, green, blue));
        const uint32_t chosen = palette[indexed.indices[position]];
        return {red - VxPixelRed(chosen), green - VxPixelGreen(chosen), blue - VxPixelBlue(chosen)};
    });
    return true;
}

bool VxImageQuantizeForExport(const VxImageBitmap& bitmap, const VxImagePaletteSettings& settings,
                              VxImageMappingOptions options, VxImageIndexedBitmap& indexed)
{
    VxImageBitmap flat;
    // Flattening rewrites pixels, so it is done on a copy and the caller's bitmap stays as it was.
    if (!VxImageBitmapCopy(bitmap, flat))
        return false;
    if (flat.hasTransparency && (flat.hasAlpha || !options.keepTransparency))
        flatten(flat, options.keepTransparency);
    // Without transparency in the bitmap, no entry is held back below.
    options.keepTransparency = options.keepTransparency && flat.hasTransparency;

    // The transparent entry must fit the bits that the colours asked for would take.
    const size_t asked =
        settings.kind == VxImagePaletteKind::Custom ? settings.customColors.size() : settings.colorCount;
    // Asked for 16 colours with transparency, 4 bits allow 16 entries, so 15 remain for colours.
    // Asked for 10, all 10 fit beside it. Zero gives an empty optimal or custom palette, which the
    // mapping rejects.
    const size_t count = std::min<size_t>(asked, (1u << VxImageBitsPerIndex(asked)) - options.keepTransparency);
    VxImagePalette palette;
    switch (settings.kind) {
    case VxImagePaletteKind::None: return false;
    case VxImagePaletteKind::Web: palette = VxImageMakeWebPalette(); break;
    case VxImagePaletteKind::Optimal: palette = VxImageMakeOptimalPalette(flat, static_cast<uint32_t>(count)); break;
    case VxImagePaletteKind::Custom:
        // `count` is at most the number of custom colours; those past it are dropped from the end.
        palette.assign(settings.customColors.begin(), settings.customColors.begin() + count);
        break;
    }
    return VxImageMapToPalette(flat, palette, options, indexed);
}

bool VxImageBitmapConvertToScreenPalette(const VxImageBitmap& bitmap, bool dither, VxImageIndexedBitmap& indexed)
{
    if (VxImageBitmapConvertToIndexed(bitmap, indexed))
        return true;
    VxImagePalette palette;
    // Stops at 255 entries, which leaves room for the transparent one.
    for (uint32_t index = 0; index < kVxImageMaxPaletteSize - 1; ++index)
        palette.push_back(VxColorGetPaletteEntry(index).pixel);
    return VxImageMapToPalette(bitmap, palette, {.dither = dither, .keepTransparency = true}, indexed);
}

void VxImageDitherAlpha(VxImageBitmap& bitmap)
{
    using Errors = std::array<int, 1>;
    diffuseErrors<1>(bitmap.width, bitmap.height, [&](size_t position, const Errors& errors) -> Errors {
        uint32_t& pixel = bitmap.pixels()[position];
        const int wanted = VxPixelAlpha(pixel) + errors[0];
        // The colour stays and only alpha snaps. Alpha 100 becomes 0 and leaves 100, of which 44
        // goes to the next pixel; if that is also 100, it reaches 144 and turns opaque.
        pixel = VxPixelWithAlpha(pixel, wanted > INT8_MAX ? UINT8_MAX : 0);
        // Reads the alpha just written, so it must follow the assignment.
        return {wanted - VxPixelAlpha(pixel)};
    });
    bitmap.hasAlpha = false;
}
