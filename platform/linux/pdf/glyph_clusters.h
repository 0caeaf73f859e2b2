// Which glyphs show which bytes of a text, in the form that PDF keeps so that readers can find and copy the text.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Bytes of the text and the glyphs that show them, in the order of the text.
struct VxGlyphCluster {
    uint32_t bytes = 0, glyphs = 0;
};

// From the first glyph of each byte's character. Empty when they do not go one way through the glyphs, or do not
// account for all of them; `backward` is set when the glyphs run against the text, as in right-to-left text.
std::vector<VxGlyphCluster> VxGlyphClustersOf(std::span<const uint32_t> firstGlyphs, uint32_t glyphCount,
                                              bool& backward);
