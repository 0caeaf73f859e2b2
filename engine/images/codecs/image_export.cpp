/*
 * Sends a bitmap to the writer for its export format, appending the encoded bytes to the caller's
 * vector. VxImageExport splits by palette: without one the pixels go to their writer as they are,
 * with one they are quantized first and the indices go to the formats that can hold them. The
 * other two functions make an image's own content: one picks an encoding by Vxpaintcompression,
 * the other writes plain PNG. A false from a writer travels back up, as false, nullopt or null.
 */
#include "engine/images/codecs/image_export.h"

#include "engine/core/settings/paint.h"
#include "engine/images/codecs/image_writers.h"
#include "foundation/data.h"

namespace {

using enum VxImageExportFormat;

bool VxImageExportBitmap(const VxImageBitmap& bitmap, const VxImageExportSettings& settings, bool dither,
                         std::vector<uint8_t>& output)
{
    switch (settings.format) {
    case Gif: return VxImageExportGif(bitmap, dither, output);
    case Jpeg: return VxImageWriteJpeg(bitmap, settings.metadata, output);
    case Png: return VxImageWritePng(bitmap, settings.metadata, output);
    case PackedIndices: return VxImageWritePackedIndicesOfBitmap(bitmap, output);
    // The writers from here on return nothing, so their cases leave the switch for the shared true
    // at the end.
    case Argb: VxImageWriteRawPixels(bitmap, VxImageRawOrder::Argb, output); break;
    case Abgr: VxImageWriteRawPixels(bitmap, VxImageRawOrder::Abgr, output); break;
    case Rgba: VxImageWriteRawPixels(bitmap, VxImageRawOrder::Rgba, output); break;
    case Bgra: VxImageWriteRawPixels(bitmap, VxImageRawOrder::Bgra, output); break;
    case Bmp: VxImageWriteBmp(bitmap, output); break;
    default: VxImageWritePpm(bitmap, output); break;
    }
    return true;
}

bool VxImageExportIndexedBitmap(const VxImageIndexedBitmap& indexed, const VxImageExportSettings& settings,
                                std::vector<uint8_t>& output)
{
    if (settings.format == Gif)
        return VxImageWriteGif(indexed, output);
    if (settings.format == Png)
        return VxImageWriteIndexedPng(indexed, settings.metadata, output);
    if (settings.format == PackedIndices) {
        VxImageWritePackedIndices(indexed, output);
        return true;
    }
    // The remaining formats store no indices, so the reduced colours are expanded back into
    // pixels. Dither is false here because only the GIF case reads it, and GIF has already
    // returned.
    VxImageBitmap bitmap;
    return VxImageIndexedBitmapConvertToBitmap(indexed, bitmap) && VxImageExportBitmap(bitmap, settings, false, output);
}

} // namespace

bool VxImageExport(const VxImageBitmap& bitmap, const VxImageExportSettings& settings, bool dither,
                   std::vector<uint8_t>& output)
{
    if (settings.palette.kind == VxImagePaletteKind::None)
        return VxImageExportBitmap(bitmap, settings, dither, output);

    const VxImageMappingOptions options{dither, settings.format == Gif || settings.format == Png};
    VxImageIndexedBitmap indexed;
    // The order matters: the second call reads the indexed bitmap that the first one fills.
    return VxImageQuantizeForExport(bitmap, settings.palette, options, indexed) &&
           VxImageExportIndexedBitmap(indexed, settings, output);
}

std::optional<VxImageCompressedBitmap> VxImageEncodeForPaintCompression(const VxImageBitmap& bitmap, bool dither)
{
    if (Vxpaintcompression == VxPaintCompression::Rle && !bitmap.hasAlpha)
        return VxImageCompressBitmapRle(bitmap);

    VxImageCompressedBitmap content;
    VxImageExportSettings settings;
    // Assigning the pair at once keeps the stored compression tag in step with the writer that
    // makes the bytes. Rle gets here only for a bitmap with alpha and takes the last arm.
    std::tie(content.compression, settings.format) =
        Vxpaintcompression == VxPaintCompression::Jpeg  ? std::pair(VxImageCompression::Jpeg, Jpeg)
        : Vxpaintcompression == VxPaintCompression::Gif ? std::pair(VxImageCompression::Gif, Gif)
                                                        : std::pair(VxImageCompression::Png, Png);
    if (!VxImageExportBitmap(bitmap, settings, dither, content.data))
        return std::nullopt;
    return content;
}

VxOwnedData VxImageBitmapEncodePng(const VxImageBitmap& bitmap)
{
    std::vector<uint8_t> file;
    VxOwnedData data;
    // With empty metadata the PNG writer is given no density.
    if (!VxImageWritePng(bitmap, {}, file) || !VxDataCreateWithBytes(file.data(), file.size(), data.out()))
        return nullptr;
    return data;
}
