/*
 * Blends a paint into a bitmap, one horizontal span at a time. The clip splits the shape's box
 * into boxes, and these are cut into rows and then into spans that fit the fixed buffers. For each
 * span the shape mask, the stipple and the clip mask are merged into one coverage, through which
 * the colours are blended. The buffers are reused from span to span, so a span must be finished
 * before the next begins.
 */
#include "graphics/kit/blitter.h"

#include "graphics/blend.h"
#include "graphics/kit/spans.h"
#include "graphics/pixel_math.h"

namespace {

class Blitter {
public:
    Blitter(const VxGBitmap& target, const VxGClip& clip, const VxGCoverage& shape, const VxGPaint& paint)
        : m_target(target),
          m_shapeMask(shape.mask),
          m_clipMask(clip.mask()),
          m_paint(paint),
          m_blend(VxGBlendModeGetSpanProc(paint.blendMode)),
          m_isColorOver(!paint.shader && VxGBlendModeDrawsAsSourceOver(paint.blendMode))
    {
        // Without a shader nothing overwrites this buffer, so filling it once serves every span.
        if (!paint.shader && !m_isColorOver)
            std::fill_n(m_colors, std::min(shape.box.width(), kVxGMaximumSpanLength), paint.color);
        if (paint.isStippled) {
            const VxGBox painted = clip.bounds().intersection(shape.mask ? shape.mask->coveredBounds() : shape.box);
            // The parity of the top left painted pixel, which is the one left out. For (3, 4) it
            // is 1, so (3, 4) is skipped and (4, 4), with parity 0, is painted.
            m_stipplePhase = (painted.left ^ painted.top) & 1;
        }
    }

    void blitBox(const VxGBox& box)
    {
        for (int32_t y = box.top; y < box.bottom; ++y) {
            // A box 2500 pixels wide is drawn in spans of 1024, 1024 and 452.
            for (int32_t x = box.left; x < box.right; x += kVxGMaximumSpanLength)
                blitSpan(x, y, std::min(box.right - x, kVxGMaximumSpanLength));
        }
    }

private:
    // Null when it is full.
    const uint8_t* coverageOf(int32_t x, int32_t y, int32_t count)
    {
        const uint8_t* coverage = m_shapeMask ? m_shapeMask->at(x, y) : nullptr;
        if (m_paint.isStippled) {
            // Stippling makes partial coverage full: any value but 0 counts as 255.
            for (int32_t i = 0; i < count; ++i)
                m_coverage[i] = (((x + i) ^ y) & 1) != m_stipplePhase && (!coverage || coverage[i] != 0) ? 255 : 0;
            coverage = m_coverage;
        }
        if (!m_clipMask)
            return coverage;

        const uint8_t* allowed = m_clipMask->at(x, y);
        if (!coverage)
            return allowed;
        // The coverage may already be in this same buffer after stippling, which works because
        // each element is read before it is replaced. Values of 128 and 128 give 64.
        for (int32_t i = 0; i < count; ++i)
            m_coverage[i] = VxGDivide255(coverage[i] * allowed[i]);
        return m_coverage;
    }

    void blitSpan(int32_t x, int32_t y, int32_t count)
    {
        const uint8_t* coverage = coverageOf(x, y, count);
        if (m_target.format == VxGRasterFormat::Alpha) {
            // Alpha bytes are widened to pixels without colour, such as 0x80 to 0x80000000, so the
            // same blending serves them; afterwards only the alpha is stored.
            uint8_t* alphas = m_target.row<uint8_t>(y) + x;
            uint32_t pixels[kVxGMaximumSpanLength];
            std::transform(alphas, alphas + count, pixels, [](uint32_t alpha) { return alpha << 24; });
            blend(pixels, x, y, coverage, count);
            std::transform(pixels, pixels + count, alphas, VxGPixelAlpha);
            return;
        }

        uint32_t* pixels = m_target.row(y) + x;
        // A solid colour at full coverage overwrites the span, so the old pixels don't matter.
        // Otherwise the blend reads them, and the stored alpha of an opaque target can't be relied
        // on until it is prepared.
        const bool replaces = m_isColorOver && !coverage && VxGPixelAlpha(m_paint.color) == 255;
        if (m_target.format == VxGRasterFormat::Opaque && !replaces)
            VxGCopySpanOpaque(pixels, pixels, count);
        blend(pixels, x, y, coverage, count);
    }

    void blend(uint32_t* pixels, int32_t x, int32_t y, const uint8_t* coverage, int32_t count)
    {
        if (m_isColorOver)
            VxGBlendColorOver(pixels, m_paint.color, coverage, count);
        else
            m_blend(pixels, m_paint.shader ? m_paint.shader->shade(x, y, count, m_colors) : m_colors, coverage, count);
    }

    // The target and the paint are held by reference and must outlive the blitter.
    const VxGBitmap& m_target;
    const VxGMask* const m_shapeMask;
    const VxGMask* const m_clipMask;
    const VxGPaint& m_paint;
    const VxGBlendSpanProc m_blend;
    const bool m_isColorOver;
    int32_t m_stipplePhase = 0;
    uint32_t m_colors[kVxGMaximumSpanLength];
    uint8_t m_coverage[kVxGMaximumSpanLength];
};

} // namespace

void VxGBlit(const VxGBitmap& target, const VxGClip& clip, const VxGCoverage& shape, const VxGPaint& paint)
{
    if (shape.box.isEmpty())
        return;
    Blitter blitter(target, clip, shape, paint);
    clip.forEachBox(shape.box, [&](const VxGBox& box) { blitter.blitBox(box); });
}
