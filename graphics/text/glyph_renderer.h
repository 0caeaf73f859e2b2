// Turns a shaped line into coverage. Small glyphs are placed to a quarter of a pixel, and their masks are kept.

#pragma once

#include "graphics/kit/rasterizer.h"
#include "graphics/kit/shaper.h"
#include "graphics/text/cache.h"

class VxGGlyphRenderer {
public:
    // The job's transform maps ems from the start of the baseline. Nothing when memory runs out.
    std::optional<VxGCoverage> render(const VxGShapedLine& line, const VxGRasterJob& job);

private:
    static constexpr size_t kMaskBudget = 8 << 20;

    struct Key {
        const VxGGlyph* glyph;
        VxGAffineTransform transform; // Its translation is less than a pixel.
        bool operator==(const Key&) const = default;
    };

    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    const VxGMask& maskOf(const Key& key);

    VxGCache<Key, VxGMask, KeyHash> m_masks{kMaskBudget};
};
