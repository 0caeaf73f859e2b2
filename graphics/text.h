// Measuring and drawing one line of text in one font. Widths are fractional and do not depend on any transform.
// Main thread only.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/handles.h"

// Borrows the platform font, which knows its own size and metrics. Without one, text has no width and draws nothing.
struct VxGFont {
    VxGPlatformFontRef handle = nullptr;
};

float VxGContextMeasurePlatformText(std::u16string_view text, const VxGFont& font);
float VxGContextMeasurePlatformTextUncached(std::u16string_view text, const VxGFont& font);
// The widths that VxGContextMeasurePlatformText gives the runs of printable ASCII that the text is cut into before
// every space but one that begins a run, each measured between a left-to-right override and the pop that ends it. It
// goes on for as long as a run is shorter than `longestRun`, every character and pair of it has been measured before,
// and there is room, and answers how many runs it measured, each with its length. A run costs a few steps a
// character, without units written out.
size_t VxGContextMeasureKnownAsciiWords(std::string_view ascii, size_t longestRun, const VxGFont& font,
                                        std::span<uint32_t> lengths, std::span<float> widths);
// The bounds of the ink, relative to the start of the baseline.
[[nodiscard]] bool VxGContextMeasurePlatformTextImageBounds(std::u16string_view text, const VxGFont& font,
                                                            VxGRectangle& bounds);

// Draws in the fill colour and blend mode. Patterns, gradients and the opacity do not apply.
void VxGContextDrawPlatformText(VxGContextRef context, std::u16string_view text, VxGPoint baselineStart,
                                const VxGFont& font);

struct VxGPlacedGlyph {
    uint32_t id; // In the run's font.
    double x, y; // From the start of the line's baseline.
};

// A stretch of a line that one font shows in one direction.
struct VxGGlyphRun {
    std::u16string_view characters; // Within the text that was laid out.
    std::vector<uint32_t> clusters; // For each code unit, the first of the glyphs that show it.
    std::vector<VxGPlacedGlyph> glyphs;
    VxGOwnedPlatformFont font; // Another than the line's, where that lacks the characters.
};

// The glyphs that drawing would place, from left to right, for a printer that sets text itself.
std::vector<VxGGlyphRun> VxGLayoutText(std::u16string_view text, const VxGFont& font);
