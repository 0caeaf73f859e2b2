/*
 * Groups the bytes of a text that share a first glyph and counts the glyphs of each group. It
 * first finds the direction and the sorted distinct starts, then walks the text once; any
 * inconsistency gives an empty result. With first glyphs 0, 0, 1, 3 and four glyphs the clusters
 * are 2 bytes to 1 glyph, 1 to 2 and 1 to 1.
 */
#include "platform/linux/pdf/glyph_clusters.h"

#include <algorithm>

std::vector<VxGlyphCluster> VxGlyphClustersOf(std::span<const uint32_t> firstGlyphs, uint32_t glyphCount,
                                              bool& backward)
{
    std::vector<VxGlyphCluster> clusters;
    if (firstGlyphs.empty() || glyphCount == 0 ||
        std::ranges::any_of(firstGlyphs, [glyphCount](uint32_t glyph) { return glyph >= glyphCount; }))
        return clusters;
    backward = firstGlyphs.front() > firstGlyphs.back();
    // A cluster's glyphs reach up to the next glyph that begins a character.
    std::vector<uint32_t> starts(firstGlyphs.begin(), firstGlyphs.end());
    std::ranges::sort(starts);
    const auto repeated = std::ranges::unique(starts);
    starts.erase(repeated.begin(), repeated.end());

    uint32_t glyphs = 0;
    for (size_t index = 0; index < firstGlyphs.size();) {
        const uint32_t first = firstGlyphs[index];
        size_t past = index + 1;
        while (past < firstGlyphs.size() && firstGlyphs[past] == first)
            ++past;
        // A step against the direction set by the first and last byte means that the glyphs are
        // reordered.
        if (past < firstGlyphs.size() && (backward ? firstGlyphs[past] > first : firstGlyphs[past] < first))
            return {};
        const auto above = std::ranges::upper_bound(starts, first);
        const uint32_t limit = above == starts.end() ? glyphCount : *above;
        clusters.push_back({static_cast<uint32_t>(past - index), limit - first});
        glyphs += limit - first;
        index = past;
    }
    // Catches glyphs that belong to no byte: starts 1 and 2 of three glyphs leave glyph 0 out.
    if (glyphs != glyphCount)
        return {};
    return clusters;
}
