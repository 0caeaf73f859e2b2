/*
 * Renders a shaped line as coverage in one of two ways. Lines with a large em are joined into one
 * outline and filled afresh; in others, each glyph's mask is fetched or made, then added into the
 * job's scratch mask at a whole-pixel position. The cache key holds the glyph, the linear part of
 * the transform and the quarter-pixel phase, so a mask serves wherever those recur. An empty
 * coverage means nothing to draw, while no coverage means failure.
 */
#include "graphics/text/glyph_renderer.h"

#include <bit>
#include <cstring>

namespace {

// Text with a larger em, in pixels, is filled as one outline.
constexpr double kLargestCachedEm = 128;
// How far from its origin the ink of such a glyph may be, in pixels.
constexpr int32_t kGlyphReach = 2048;
// In each direction, so a glyph under one scale and rotation can have up to 16 masks.
constexpr int32_t kPhasesPerPixel = 4;

VxGBox pixelsOf(const VxGRectangle& ink, const VxGAffineTransform& transform)
{
    const VxGBox box = VxGBox::of(VxGRectangleGetIntegerBounds(VxGRectangleApplyAffineTransform(ink, transform)));
    // The extra pixel on each side leaves room for the eighth of a pixel by which snap may move a
    // glyph. An empty box stays empty, so that blank text is still recognised as such.
    return box.isEmpty() ? box : box.grown(1, 1);
}

std::optional<VxGCoverage> renderOutlines(const VxGShapedLine& line, const VxGRasterJob& job)
{
    VxGOutline visible;
    for (const auto& [glyph, position] : line.glyphs) {
        const VxGAffineTransform placing =
            VxGAffineTransformMakeTranslation(static_cast<float>(position.x), static_cast<float>(position.y));
        // Glyphs outside the window are left out before their outlines are copied. The placing
        // applies first, in ems, and then the job's transform.
        if (pixelsOf(glyph->ink, VxGAffineTransformConcat(job.transform, placing)).intersection(job.window).isEmpty())
            continue;
        VxGOutline placed = glyph->outline;
        placed.transform(placing);
        visible.append(placed);
    }
    return VxGRasterizeFill(visible, VxGFillRule::NonZero, job);
}

// A coordinate as a whole pixel and the nearest phase within it.
std::pair<int32_t, float> snap(double coordinate)
{
    // For example, 10.3 gives pixel 10 and phase 0.25, 10.9 gives 11 and 0, and -0.3 gives -1 and
    // 0.75. The phase is never negative, as both steps round down.
    const double snapped = std::floor(coordinate * kPhasesPerPixel + 0.5) / kPhasesPerPixel;
    return {VxSaturate<int32_t>(std::floor(snapped)), static_cast<float>(snapped - std::floor(snapped))};
}

// Adds up to 255. Most rows of a glyph are short, so they go four bytes at a time, as the rows of masks allow.
void addRow(uint8_t* destination, const uint8_t* source, int32_t count)
{
    constexpr uint32_t kHighBits = 0x80808080;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t first, second;
        std::memcpy(&first, destination + i, sizeof first);
        std::memcpy(&second, source + i, sizeof second);
        // Adding just the low seven bits of each byte keeps carries out of the next byte, as 127 +
        // 127 still fits. Bit 7 of each result is then the carry.
        const uint32_t low = (first & ~kHighBits) + (second & ~kHighBits);
        // A byte overflows if both high bits are set, or if one is and the low bits carry. For 200
        // + 100 the low parts give 72 + 100 = 172, which has bit 7 set, so the byte becomes 255.
        const uint32_t overflows = ((first & second) | ((first | second) & low)) & kHighBits;
        const uint32_t sum = low | ((first | second) & kHighBits) | (overflows >> 7) * 255;
        std::memcpy(destination + i, &sum, sizeof sum);
    }
    for (; i < count; ++i)
        destination[i] = std::min(destination[i] + source[i], 255);
}

void stamp(const VxGMask& glyph, int32_t x, int32_t y, VxGMask& line)
{
    VxGBox padded = glyph.bounds();
    // Widened to the stride so that addRow can work in fours. The padding is added as well and
    // must therefore be 0. The intersection keeps writes inside the line's mask.
    padded.right = padded.left + static_cast<int32_t>(glyph.stride());
    const VxGBox box = padded.moved(x, y).intersection(line.bounds());
    for (int32_t row = box.top; row < box.bottom; ++row)
        addRow(line.at(box.left, row), glyph.at(box.left - x, row - y), box.width());
}

} // namespace

size_t VxGGlyphRenderer::KeyHash::operator()(const Key& key) const noexcept
{
    size_t hash = std::bit_cast<uintptr_t>(key.glyph);
    // Adding 0 makes -0, which compares equal to 0, hash like it.
    for (float value : {key.transform.a, key.transform.b, key.transform.tx, key.transform.ty})
        hash = hash * 31 + std::bit_cast<uint32_t>(value + 0.0f);
    return hash;
}

const VxGMask& VxGGlyphRenderer::maskOf(const Key& key)
{
    if (const VxGMask* mask = m_masks.fetch(key))
        return *mask;

    VxGMask mask;
    const VxGRasterJob job{key.transform, true, VxGBox{}.grown(kGlyphReach, kGlyphReach), mask};
    const std::optional<VxGCoverage> shape = VxGRasterizeFill(key.glyph->outline, VxGFillRule::NonZero, job);
    // A shape without a mask is a fully covered box, so it is written out as 255s to be stamped
    // like the others.
    if (shape && !shape->mask && mask.reset(shape->box))
        mask.transform([](uint8_t) { return 255; });
    // Taken before the mask is moved from.
    const size_t size = mask.stride() * mask.bounds().height();
    return m_masks.store(key, std::move(mask), size);
}

std::optional<VxGCoverage> VxGGlyphRenderer::render(const VxGShapedLine& line, const VxGRasterJob& job)
{
    const VxGBox box = pixelsOf(line.ink, job.transform).intersection(job.window);
    if (box.isEmpty() || !VxGAffineTransformIsFinite(job.transform))
        return VxGCoverage{};
    const VxGMatrix matrix = VxGMatrix::of(job.transform);
    if (matrix.largestScale() > kLargestCachedEm)
        return renderOutlines(line, job);

    // The glyphs add to what the scratch mask holds, so it has to be reset before the first stamp.
    if (!job.scratch.reset(box))
        return std::nullopt;
    const VxGBox surroundings = box.grown(kGlyphReach, kGlyphReach);
    for (const auto& [glyph, position] : line.glyphs) {
        const VxGVector origin = matrix.map(position);
        const auto [x, phaseX] = snap(origin.x);
        const auto [y, phaseY] = snap(origin.y);
        const VxGAffineTransform& t = job.transform;
        // A glyph whose origin is farther from the box than its reach is skipped without making a
        // mask: for columns 0 to 100, an origin at 2200 is past 2148. The mask must be stamped at
        // once, as the next fetch may drop it.
        if (surroundings.contains(x, y))
            stamp(maskOf({glyph, {t.a, t.b, t.c, t.d, phaseX, phaseY}}), x, y, job.scratch);
    }
    return VxGCoverage{box, &job.scratch};
}
