// Measuring and drawing one line of text in one font. Widths are fractional and do not depend on any transform.
// Main thread only.

#pragma once

#include <string_view>

#include "graphics/geometry.h"
#include "graphics/handles.h"

// Borrows the platform font, which knows its own size and metrics. Without one, text has no width and draws nothing.
struct VxGFont {
    VxGPlatformFontRef handle = nullptr;
};

float VxGContextMeasurePlatformText(std::u16string_view text, const VxGFont& font);
float VxGContextMeasurePlatformTextUncached(std::u16string_view text, const VxGFont& font);
// The bounds of the ink, relative to the start of the baseline.
[[nodiscard]] bool VxGContextMeasurePlatformTextImageBounds(std::u16string_view text, const VxGFont& font,
                                                            VxGRectangle& bounds);

// Draws in the fill colour and blend mode. Patterns, gradients and the opacity do not apply.
void VxGContextDrawPlatformText(VxGContextRef context, std::u16string_view text, VxGPoint baselineStart,
                                const VxGFont& font);
