// Writing image files into memory, so that a failure cannot harm a file. Each writer appends to its output.

#pragma once

#include <vector>

#include "engine/images/codecs/image_loader.h"

// With a palette when that loses nothing, and with an alpha channel only when one is needed.
[[nodiscard]] bool VxImageWritePng(const VxImageBitmap& bitmap, const VxImageMetadata& metadata,
                                   std::vector<uint8_t>& output);
[[nodiscard]] bool VxImageWriteIndexedPng(const VxImageIndexedBitmap& indexed, const VxImageMetadata& metadata,
                                          std::vector<uint8_t>& output);

[[nodiscard]] bool VxImageWriteGif(const VxImageIndexedBitmap& indexed, std::vector<uint8_t>& output);
[[nodiscard]] bool VxImageExportGif(const VxImageBitmap& bitmap, bool dither, std::vector<uint8_t>& output);

// At the quality of the jpegQuality property. This and the next two ignore alpha.
[[nodiscard]] bool VxImageWriteJpeg(const VxImageBitmap& bitmap, const VxImageMetadata& metadata,
                                    std::vector<uint8_t>& output);
void VxImageWriteBmp(const VxImageBitmap& bitmap, std::vector<uint8_t>& output);
void VxImageWritePpm(const VxImageBitmap& bitmap, std::vector<uint8_t>& output);
// Black where the bitmap is visible.
void VxImageWritePbmMask(const VxImageBitmap& bitmap, std::vector<uint8_t>& output);

enum class VxImageRawOrder { Argb, Abgr, Rgba, Bgra };

// These have no header and no palette.
void VxImageWriteRawPixels(const VxImageBitmap& bitmap, VxImageRawOrder order, std::vector<uint8_t>& output);
void VxImageWritePackedIndices(const VxImageIndexedBitmap& indexed, std::vector<uint8_t>& output);
[[nodiscard]] bool VxImageWritePackedIndicesOfBitmap(const VxImageBitmap& bitmap, std::vector<uint8_t>& output);
