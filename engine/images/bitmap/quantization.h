// Reducing a bitmap to a palette, for the formats and cursors that need one.

#pragma once

#include <cstdint>

#include "engine/images/bitmap/indexed_bitmap.h"
#include "foundation/value.h"

enum class VxImagePaletteKind : uint8_t { None = 0, Web = 1, Optimal = 2, Custom = 3 };

// The palette clause of an export.
struct VxImagePaletteSettings {
    VxImagePaletteKind kind = VxImagePaletteKind::None;
    uint32_t colorCount = 0; // Asked of the optimal palette.
    VxImagePalette customColors;
};

// 216 colours, from white to black.
VxImagePalette VxImageMakeWebPalette();
// Exactly `count` colours, by median cut; those that the bitmap has no use for are black.
VxImagePalette VxImageMakeOptimalPalette(const VxImageBitmap& bitmap, uint32_t count);
// One colour a line. Fails on empty text and on any line that is no colour.
[[nodiscard]] bool VxImageParsePaletteColors(VxStringRef text, VxImagePalette& colors);

struct VxImageMappingOptions {
    bool dither = false;
    bool keepTransparency = false; // Clear pixels get an entry of their own; otherwise alpha is ignored.
};

// Gives each pixel the nearest colour, the first of equally near ones.
[[nodiscard]] bool VxImageMapToPalette(const VxImageBitmap& bitmap, const VxImagePalette& palette,
                                       VxImageMappingOptions options, VxImageIndexedBitmap& indexed);
// Lays partly transparent pixels over black, then makes the palette and maps to it.
[[nodiscard]] bool VxImageQuantizeForExport(const VxImageBitmap& bitmap, const VxImagePaletteSettings& settings,
                                            VxImageMappingOptions options, VxImageIndexedBitmap& indexed);
// Without loss if that can be done, else through the engine's fixed palette.
[[nodiscard]] bool VxImageBitmapConvertToScreenPalette(const VxImageBitmap& bitmap, bool dither,
                                                       VxImageIndexedBitmap& indexed);

// Makes every pixel opaque or clear, by error diffusion.
void VxImageDitherAlpha(VxImageBitmap& bitmap);
