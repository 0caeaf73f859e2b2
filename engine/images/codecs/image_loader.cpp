/*
 * Drives the reading of an image file through stages shared by the loaders of the separate
 * formats. VxImageLoader calls a subclass's loadHeader and loadFrames when needed, moves from
 * Start to HasHeader to HasFrames, and stays in Failed after an error. The free functions sniff a
 * format and create its loader. VxImageDecodeStream, the import path, either keeps the encoded
 * bytes after a check or decodes the first frame and applies an optional mask.
 */
#include <algorithm>

#include "engine/core/defined_above/screen_device.h"
#include "engine/images/codecs/loaders.h"

namespace {

// No real encoder packs more pixels into a byte; a small image may be as sparse or as truncated as it likes.
constexpr uint64_t kMaxPixelsPerByte = 16 * 1024;
// This floor is 16,777,216 pixels, which the ratio above reaches at 1024 bytes, so only larger
// files are held to the ratio.
constexpr uint64_t kSmallImagePixelCount = 4096 * 4096;

bool applyImportMask(VxBytes maskFile, VxImageBitmap& bitmap)
{
    VxImageBitmapFrames frames;
    // Success guarantees at least one frame, which makes front() below valid. The mask is not
    // sniffed: the netpbm loader refuses anything else by its header.
    if (!VxImageNetpbmLoaderCreate(maskFile)->takeFrames(frames))
        return false;
    const VxImageBitmap& mask = frames.front().bitmap;
    if (mask.width != bitmap.width || mask.height != bitmap.height)
        return false;

    // Only exact white keeps a pixel, along with the alpha it already had. Any other value, even a
    // very light grey, sets alpha to 0.
    std::transform(
        mask.pixels().begin(), mask.pixels().end(), bitmap.buffer.get(), bitmap.buffer.get(),
        [](uint32_t masking, uint32_t pixel) { return masking == kVxPixelWhite ? pixel : VxPixelWithAlpha(pixel, 0); });
    // The pixels were written directly through the buffer, so the transparency flags must be
    // worked out again.
    VxImageBitmapCheckTransparency(bitmap);
    return true;
}

} // namespace

const VxImageHeader* VxImageLoader::getHeader()
{
    // Either outcome leaves Start, so loadHeader runs once at most, and later calls just report
    // its result.
    if (m_stage == Stage::Start) {
        const auto fits = [](uint32_t side) { return side > 0 && side <= kVxImageMaxSide; };
        m_stage =
            loadHeader(m_header) && fits(m_header.width) && fits(m_header.height) ? Stage::HasHeader : Stage::Failed;
    }
    return m_stage == Stage::Failed ? nullptr : &m_header;
}

const VxImageBitmapFrames& VxImageLoader::ensureFrames()
{
    // Calling getHeader first moves a fresh loader out of Start. In HasFrames nothing is loaded
    // again, even after the frames have been taken.
    if (getHeader() != nullptr && m_stage == Stage::HasHeader)
        m_stage = loadFrames(m_frames) ? Stage::HasFrames : Stage::Failed;
    // A loader may fail after adding some frames. Dropping them means an empty list always stands
    // for failure or for frames already taken.
    if (m_stage == Stage::Failed)
        m_frames.clear();
    return m_frames;
}

bool VxImageLoader::takeFrames(VxImageBitmapFrames& frames)
{
    if (ensureFrames().empty())
        return false;
    // The stage stays HasFrames with an empty list, so a second call returns false, while the
    // header remains readable.
    frames = std::exchange(m_frames, {});
    return true;
}

VxImageBitmap* VxImageLoader::addFrame(VxImageBitmapFrames& frames) const
{
    // Counts the frames so far plus the new one, in 64 bits. A 5000-byte file claiming 10,000 by
    // 10,000 pixels is refused, as 5000 * 16,384 is 81,920,000, below the 100,000,000 asked for.
    const uint64_t total = uint64_t{m_header.width} * m_header.height * (frames.size() + 1);
    if (total > std::clamp(m_bytes.size() * kMaxPixelsPerByte, kSmallImagePixelCount, kVxImageMaxPixelCount))
        return nullptr;
    // The returned pointer is into the vector, so the next addFrame may invalidate it. If creation
    // fails the new entry stays in the list, and ensureFrames clears it once the loader reports
    // failure.
    VxImageBitmap& bitmap = frames.emplace_back().bitmap;
    return VxImageBitmapCreate(m_header.width, m_header.height, bitmap) ? &bitmap : nullptr;
}

std::unique_ptr<VxImageLoader> VxImageLoaderCreate(VxBytes bytes, VxImageFormat format)
{
    switch (format) {
    case VxImageFormat::Gif: return VxImageGifLoaderCreate(bytes);
    case VxImageFormat::Png: return VxImagePngLoaderCreate(bytes);
    case VxImageFormat::Jpeg: return VxImageJpegLoaderCreate(bytes);
    case VxImageFormat::Bmp: return VxImageBmpLoaderCreate(bytes);
    case VxImageFormat::Xbm: return VxImageXbmLoaderCreate(bytes);
    case VxImageFormat::Xpm: return VxImageXpmLoaderCreate(bytes);
    case VxImageFormat::Netpbm: return VxImageNetpbmLoaderCreate(bytes);
    case VxImageFormat::Unknown:
    case VxImageFormat::Xwd: return VxImageXwdLoaderCreate(bytes);
    case VxImageFormat::Picture: break;
    }
    return nullptr;
}

std::unique_ptr<VxImageLoader> VxImageLoaderCreateForStream(VxBytes bytes)
{
    VxImageFormat format;
    return VxImageSniffFormat(bytes, format) ? VxImageLoaderCreate(bytes, format) : nullptr;
}

std::unique_ptr<VxColorTransform> VxImageCreateColorTransform(const VxColorSpaceInfo& space, VxPixelModel model)
{
    return Vxscreen && Vxscreen->managesColors() ? VxColorTransform::create(space, model) : nullptr;
}

bool VxImageDecodeStream(VxBytes bytes, std::optional<VxBytes> mask, VxImageImport& import)
{
    VxImageFormat format;
    if (!VxImageSniffFormat(bytes, format))
        return false;

    if (const auto compression = VxImageFormatToCompression(format)) {
        // Kept as they are, but only once their header has been read, so that no image takes what it cannot show.
        if (format != VxImageFormat::Picture && !VxImageLoaderCreate(bytes, format)->getHeader())
            return false;
        // A picture was known as one by its measures.
        const std::optional<VxImagePictureInfo> measured =
            format == VxImageFormat::Picture ? VxImageSniffPicture(bytes) : VxImagePictureInfo{};
        if (!measured)
            return false;
        // Formats other than Picture carry a zeroed info here: width and height are stored as 0,
        // and offset 0 keeps the whole file. For a picture, the bytes before its offset are
        // dropped.
        const VxImagePictureInfo& picture = *measured;
        import.compressed = {*compression,
                             picture.width,
                             picture.height,
                             { bytes.begin() + picture.offset,
                               bytes.end() }};
        return true;
    }

    const std::unique_ptr<VxImageLoader> loader = VxImageLoaderCreate(bytes, format);
    VxImageBitmapFrames frames;
    // A mask given with another format is ignored, but one that cannot be read or differs in size
    // fails the import. Frames after the first are discarded.
    if (!loader->takeFrames(frames) ||
        (mask && format == VxImageFormat::Netpbm && !applyImportMask(*mask, frames.front().bitmap)))
        return false;
    import.bitmap = std::move(frames.front().bitmap);
    import.hotSpot = loader->getHeader()->hotSpot;
    import.name = loader->getHeader()->name;
    return true;
}
