// Choosing the writer for a bitmap: by the format of an export, or by the paintCompression for an image's own content.

#pragma once

#include "engine/images/bitmap/quantization.h"
#include "engine/images/codecs/image_loader.h"

// The numbers of the export command's format words. One without a name writes PPM.
enum class VxImageExportFormat : uint16_t {
    Gif = 4,
    Jpeg = 5,
    Ppm = 6,
    Png = 7,
    Argb = 18,
    Abgr = 19,
    Rgba = 20,
    Bgra = 21,
    PackedIndices = 26,
    Bmp = 27,
};

struct VxImageExportSettings {
    VxImageExportFormat format = VxImageExportFormat::Ppm;
    VxImagePaletteSettings palette{};
    VxImageMetadata metadata{};
};

[[nodiscard]] bool VxImageExport(const VxImageBitmap& bitmap, const VxImageExportSettings& settings, bool dither,
                                 std::vector<uint8_t>& output);

// Partly transparent pixels cannot be run-length encoded, and are stored as PNG instead.
std::optional<VxImageCompressedBitmap> VxImageEncodeForPaintCompression(const VxImageBitmap& bitmap, bool dither);

// Null on failure.
VxOwnedData VxImageBitmapEncodePng(const VxImageBitmap& bitmap);
