/*
 * Connects the public text functions to the current font system. Each call finds the font's
 * typeface, has the system measure, shape or render in ems, and scales by the font's size at the
 * end. Without a typeface, the functions answer zero, false or an empty list, or draw nothing.
 */
#include "graphics/text.h"

#include "graphics/context/context_record.h"
#include "graphics/text/font_system.h"

#include <algorithm>
#include <array>

namespace {

// Null when there is nothing to measure or draw, in which case the font system need not be loaded.
const VxGTypeface* faceFor(std::u16string_view text, const VxGFont& font)
{
    return text.empty() ? nullptr : VxGPlatformFontGetTypeface(font.handle);
}

float toPixels(double ems, const VxGFont& font)
{
    return static_cast<float>(ems * VxGPlatformFontGetSize(font.handle));
}

// Scales both axes by the font size, then moves to the origin: at size 20 from (100, 50), the
// point (0.5, -1) in ems lands at (110, 30).
VxGAffineTransform fromEms(const VxGFont& font, VxGPoint origin)
{
    const float size = VxGPlatformFontGetSize(font.handle);
    return {size, 0, 0, size, origin.x, origin.y};
}

} // namespace

float VxGContextMeasurePlatformText(std::u16string_view text, const VxGFont& font)
{
    const VxGTypeface* face = faceFor(text, font);
    return face ? toPixels(VxGFontSystem::current().widthOf(*face, text), font) : 0;
}

float VxGContextMeasurePlatformTextUncached(std::u16string_view text, const VxGFont& font)
{
    const VxGTypeface* face = faceFor(text, font);
    // Shapes the whole text on each call, going past the plain measurement and the caches that
    // widthOf uses.
    return face ? toPixels(VxGFontSystem::current().shaper().shape(*face, text).width, font) : 0;
}

size_t VxGContextMeasureKnownAsciiWords(std::string_view ascii, size_t longestRun, const VxGFont& font,
                                        std::span<uint32_t> lengths, std::span<float> widths)
{
    const VxGTypeface* face = VxGPlatformFontGetTypeface(font.handle);
    if (!face)
        return 0;
    // One call measures at most 32 runs, however much room the caller has, so a longer text takes
    // several calls. Only the first `runs` elements are filled in.
    std::array<double, 32> ems;
    const size_t runs = VxGFontSystem::current().shaper().measureKnownAsciiWords(
        *face, ascii, longestRun, lengths.first(std::min(lengths.size(), ems.size())), ems);
    for (size_t run = 0; run < runs && run < widths.size(); ++run)
        widths[run] = toPixels(ems[run], font);
    // With room for more lengths than widths, lengths past this count may have been written, but
    // they have no width.
    return std::min(runs, widths.size());
}

bool VxGContextMeasurePlatformTextImageBounds(std::u16string_view text, const VxGFont& font, VxGRectangle& bounds)
{
    // Unlike the others, this does not turn away empty text: false means that there is no
    // typeface, and then the bounds are untouched.
    const VxGTypeface* face = VxGPlatformFontGetTypeface(font.handle);
    if (!face)
        return false;
    bounds = VxGRectangleApplyAffineTransform(VxGFontSystem::current().lineOf(*face, text).ink, fromEms(font, {}));
    return true;
}

void VxGContextDrawPlatformText(VxGContextRef context, std::u16string_view text, VxGPoint baselineStart,
                                const VxGFont& font)
{
    // The context is checked first, as it is dereferenced below.
    const VxGTypeface* face = VxGContextIsValid(context) ? faceFor(text, font) : nullptr;
    if (!face)
        return;
    VxGRasterJob job = context->rasterJob(true);
    // Ems go to user space at the baseline first, then through the context's own transform.
    job.transform = VxGAffineTransformConcat(job.transform, fromEms(font, baselineStart));
    VxGFontSystem& fonts = VxGFontSystem::current();
    // The line stays valid only until the next one is asked for, so it is rendered straight away.
    VxGContextPaint(*context, fonts.renderer().render(fonts.lineOf(*face, text), job),
                    {.color = context->state().fill.color});
}

std::vector<VxGGlyphRun> VxGLayoutText(std::u16string_view text, const VxGFont& font)
{
    const VxGTypeface* face = faceFor(text, font);
    if (!face)
        return {};
    // The runs hold views of the caller's text, which must outlive them.
    return VxGFontSystem::current().shaper().layOutRuns(*face, text, VxGPlatformFontGetSize(font.handle));
}
