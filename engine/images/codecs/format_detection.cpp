/*
 * Recognizes image formats by their leading bytes, and for metafiles and PICT data also reads the
 * picture's size. The general check tries the signatures in turn and calls the picture check among
 * them, which in turn hands over to one measuring function per kind. Minimum lengths are tested at
 * the public entry points, and the helpers count on them.
 */
#include "engine/images/codecs/image_loader.h"

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kPictureHeaderSize = 44;

// The 44 bytes promised by VxImageSniffPicture cover these reads, which end at byte 16, so the
// reader is not asked for errors.
std::optional<VxImagePictureInfo> measureWindowsMetafile(VxBytes bytes)
{
    constexpr size_t kBoundsOffset = 6;
    constexpr int kPointsPerInch = 72;
    VxByteReader reader(bytes, std::endian::little);
    const int left = reader.seek(kBoundsOffset).read<int16_t>(), top = reader.read<int16_t>();
    const int right = reader.read<int16_t>(), bottom = reader.read<int16_t>(), unitsPerInch = reader.read<int16_t>();
    if (unitsPerInch == 0)
        return std::nullopt;
    // Converts to points and rounds up: at 1440 units per inch, 1001 units are 50.05 points and
    // become 51.
    const auto points = [&](int units) {
        return static_cast<uint32_t>((units * kPointsPerInch + unitsPerInch - 1) / unitsPerInch);
    };
    return VxImagePictureInfo{points(right - left), points(bottom - top), 0};
}

std::optional<VxImagePictureInfo> measureEnhancedMetafile(VxBytes bytes)
{
    constexpr size_t kDeviceSizeOffset = 72;
    VxByteReader reader(bytes, std::endian::little);
    const VxImagePictureInfo info{reader.seek(kDeviceSizeOffset).read<uint32_t>(), reader.read<uint32_t>(), 0};
    // The two sizes end at byte 80, beyond the 44 that were checked, so a short file has to be
    // caught here.
    return reader.ok() ? std::optional(info) : std::nullopt;
}

std::optional<VxImagePictureInfo> measurePict(VxBytes bytes)
{
    constexpr size_t kLeadingBlockSize = 512;
    constexpr uint32_t kVersionTwo = 0x001102FF;
    // Eight zero bytes at the start are taken as the sign of a 512-byte block before the picture.
    // That offset is returned along with the size.
    const size_t offset = VxByteReader(bytes, std::endian::big).read<uint64_t>() == 0 ? kLeadingBlockSize : 0;
    VxByteReader reader(VxByteReader(bytes, std::endian::big).seek(offset).take(kPictureHeaderSize), std::endian::big);
    const uint32_t top = reader.skip(sizeof(uint16_t)).read<uint16_t>(), left = reader.read<uint16_t>();
    const uint32_t bottom = reader.read<uint16_t>(), right = reader.read<uint16_t>();
    // This version word is the only proof of the format, as all data that is neither kind of
    // metafile ends up in this function.
    if (reader.read<uint32_t>() != kVersionTwo)
        return std::nullopt;
    return VxImagePictureInfo{right - left, bottom - top, offset};
}

VxImageFormat formatOf(VxBytes bytes)
{
    const std::string_view text = VxTextOf(bytes);
    if (VxImageDataIsGif(bytes))
        return VxImageFormat::Gif;
    if (text.starts_with("\x89PNG"))
        return VxImageFormat::Png;
    if (text.starts_with("\xFF\xD8"))
        return VxImageFormat::Jpeg;
    if (VxImageSniffPicture(bytes))
        return VxImageFormat::Picture;
    if (text.starts_with("BM"))
        return VxImageFormat::Bmp;
    if (text.starts_with("#define"))
        return VxImageFormat::Xbm;
    if (text.starts_with("/* XPM"))
        return VxImageFormat::Xpm;
    // Reading two characters directly relies on the length check in VxImageSniffFormat.
    return text[0] == 'P' && text[1] >= '1' && text[1] <= '6' ? VxImageFormat::Netpbm : VxImageFormat::Unknown;
}

} // namespace

// False means only that there are too few bytes; data that is not recognized gives true and
// Unknown.
bool VxImageSniffFormat(VxBytes bytes, VxImageFormat& format)
{
    if (bytes.size() < kSignatureSize)
        return false;
    format = formatOf(bytes);
    return true;
}

std::optional<VxImagePictureInfo> VxImageSniffPicture(VxBytes bytes)
{
    if (bytes.size() < kPictureHeaderSize)
        return std::nullopt;
    const std::string_view header = VxTextOf(bytes.first(kPictureHeaderSize));
    if (header.starts_with("\xD7\xCD\xC6\x9A"))
        return measureWindowsMetafile(bytes);
    // The enhanced metafile signature fills bytes 40 to 43, the last four of the 44-byte header.
    return header.ends_with(" EMF") ? measureEnhancedMetafile(bytes) : measurePict(bytes);
}

std::optional<VxImageCompression> VxImageFormatToCompression(VxImageFormat format)
{
    switch (format) {
    case VxImageFormat::Gif: return VxImageCompression::Gif;
    case VxImageFormat::Png: return VxImageCompression::Png;
    case VxImageFormat::Jpeg: return VxImageCompression::Jpeg;
    case VxImageFormat::Picture: return VxImageCompression::Picture;
    // Formats that are recognized but have no VxImageCompression of their own end here, as does
    // Unknown.
    default: return std::nullopt;
    }
}

bool VxImageDataIsGif(VxBytes bytes)
{
    return VxTextOf(bytes).starts_with("GIF87a") || VxTextOf(bytes).starts_with("GIF89a");
}

// Asks for the full eight-byte signature, where formatOf is content with the first four.
bool VxImageDataIsPng(VxBytes bytes)
{
    return VxTextOf(bytes).starts_with("\x89PNG\r\n\x1A\n");
}

bool VxImageDataIsJpeg(VxBytes bytes)
{
    // Stricter than formatOf, which accepts two bytes: this takes a third one and at least nine
    // bytes of data.
    return bytes.size() > kSignatureSize && VxTextOf(bytes).starts_with("\xFF\xD8\xFF");
}
