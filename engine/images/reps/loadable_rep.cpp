/*
 * Decodes the frames of images on demand and keeps them in one least-recently-used cache measured
 * in bytes. A lock call looks first at the frames already held; when it finds none, decode reads
 * the header if needed, calls the subclass's loadFrames and brings the recorded size, count and
 * durations up to date. keepBitmaps or makeImages then stores one form and charges its bytes
 * through account, which evicts other representations from the front of a shared list while the
 * total exceeds the limit. Encoded files get their header and frames from a loader that is opened
 * when needed and dropped afterwards.
 */
#include "engine/images/reps/loadable_rep.h"

namespace {

constexpr uint64_t kBytesOfFrameRecord = 32;

uint64_t cacheBytes = 0;

// Widening the width first keeps the product from wrapping at 32 bits. Two frames of 100 by 50
// cost (100 * 50 * 4 + 32) * 2 = 40064 bytes.
uint64_t bytesOfFrames(VxImageSize size, size_t count)
{
    return (uint64_t{size.width} * size.height * sizeof(uint32_t) + kBytesOfFrameRecord) * count;
}

// Without a copy.
bool moveIntoImage(VxImageBitmap& bitmap, bool premultiplied, VxGOwnedImage& image)
{
    if (!VxGImageCreateWithRasterAndRelease(VxImageBitmapGetRaster(bitmap, premultiplied), image))
        return false;
    // The image owns the pixels once it has been created, so the bitmap has to let go of them or
    // they would be freed twice.
    std::ignore = bitmap.buffer.release();
    return true;
}

} // namespace

uint64_t VxImageRepGetCacheBytes()
{
    return cacheBytes;
}

VxGRaster VxImageBitmapGetRaster(const VxImageBitmap& bitmap, bool premultiplied)
{
    using enum VxGRasterFormat;
    // At full alpha straight and premultiplied colours are the same, so an opaque bitmap ignores
    // the argument.
    const VxGRasterFormat format = !bitmap.hasTransparency ? Opaque : premultiplied ? Premultiplied : Unpremultiplied;
    return {format, bitmap.width, bitmap.height, static_cast<uint32_t>(bitmap.stride()), bitmap.buffer.get()};
}

std::optional<VxGSize> VxImageRep::getPatternSize()
{
    const std::optional<VxImageSize> size = getGeometry();
    return size ? std::optional(VxGSize{float(size->width), float(size->height)}) : std::nullopt;
}

// Decoding

VxLoadableImageRep::Header* VxLoadableImageRep::ensureHeader()
{
    if (!m_header)
        m_header = loadHeader();
    return m_header ? &*m_header : nullptr;
}

// A file may have changed since its header was read, so the frames have the last word.
bool VxLoadableImageRep::decode(VxImageBitmapFrames& frames)
{
    Header* header = ensureHeader();
    if (header == nullptr || !loadFrames(frames))
        return false;

    const VxImageSize size{frames.front().bitmap.width, frames.front().bitmap.height};
    // The other form may still be held from an earlier decode. If three images are held and a
    // bitmap decode now finds two frames, the images go, so that both forms agree with the header.
    if (size != header->size || frames.size() != header->frameCount)
        releaseFrames();
    header->size = size;
    header->frameCount = static_cast<uint32_t>(frames.size());
    // releaseFrames leaves the durations alone, so they can still be answered after an eviction
    // without decoding again.
    m_durations.clear();
    for (const VxImageBitmapFrame& frame : frames)
        m_durations.push_back(frame.duration);
    return true;
}

void VxLoadableImageRep::keepBitmaps(VxImageBitmapFrames frames)
{
    // Clearing takes nothing off the byte count and account only adds to it, so callers should
    // come here with no bitmaps held.
    m_bitmaps.clear();
    for (VxImageBitmapFrame& frame : frames) {
        if (loadsPremultiplied())
            VxImageBitmapUnpremultiply(frame.bitmap);
        m_bitmaps.push_back(std::make_shared<VxImageBitmap>(std::move(frame.bitmap)));
    }
    account(bytesOfFrames(frameSize(), m_bitmaps.size()));
}

void VxLoadableImageRep::seed(VxImageBitmap decoded)
{
    VxImageBitmapFrames frames(1);
    frames.front().bitmap = std::move(decoded);
    // Without a header there is no size to charge for, and the bitmap is discarded. Its size is
    // not compared with the header's, so the caller must pass one that matches.
    if (ensureHeader() != nullptr)
        keepBitmaps(std::move(frames));
}

// Bitmaps are never made from images: premultiplying has lost the colours of faint pixels.
bool VxLoadableImageRep::makeImages()
{
    // Images gather in a local vector, so a failure part way leaves m_images as it was.
    std::vector<VxGOwnedImage> images;
    // Premultiplied sources are decoded again even when bitmaps are held, because keepBitmaps has
    // converted those to straight alpha.
    if (m_bitmaps.empty() || loadsPremultiplied()) {
        VxImageBitmapFrames frames;
        if (!decode(frames))
            return false;
        for (VxImageBitmapFrame& frame : frames) {
            if (!moveIntoImage(frame.bitmap, loadsPremultiplied(), images.emplace_back()))
                return false;
        }
    } else {
        for (const VxSharedBitmap& bitmap : m_bitmaps) {
            // These bitmaps are shared with whoever has locked them, so their buffers cannot be
            // given away as in the branch above.
            if (!VxGImageCreateWithRaster(VxImageBitmapGetRaster(*bitmap, false), images.emplace_back()))
                return false;
        }
    }
    m_images = std::move(images);
    account(bytesOfFrames(frameSize(), m_images.size()));
    return true;
}

VxImageMetadata VxLoadableImageRep::getMetadata()
{
    const Header* header = ensureHeader();
    return header ? header->metadata : VxImageMetadata{};
}

uint32_t VxLoadableImageRep::getFrameCount()
{
    const Header* header = ensureHeader();
    return header ? header->frameCount : 0;
}

std::optional<VxImageSize> VxLoadableImageRep::getGeometry()
{
    const Header* header = ensureHeader();
    return header ? std::optional(header->size) : std::nullopt;
}

std::optional<uint32_t> VxLoadableImageRep::getFrameDuration(uint32_t index)
{
    if (getFrameCount() == 1)
        return index == 0 ? std::optional(0u) : std::nullopt;
    // Durations are learnt by decoding. Going through makeImages keeps the result of that work in
    // the cache, ready for drawing.
    if (m_durations.empty() && !makeImages())
        return std::nullopt;
    return index < m_durations.size() ? std::optional(m_durations[index]) : std::nullopt;
}

VxSharedBitmap VxLoadableImageRep::lockBitmapFrame(uint32_t index, float)
{
    if (m_bitmaps.empty()) {
        VxImageBitmapFrames frames;
        if (!decode(frames))
            return nullptr;
        keepBitmaps(std::move(frames));
    }
    touch();
    return index < m_bitmaps.size() ? m_bitmaps[index] : nullptr;
}

std::optional<VxImageFrame> VxLoadableImageRep::lockImageFrame(uint32_t index, float)
{
    if (m_images.empty() && !makeImages())
        return std::nullopt;
    touch();
    return index < m_images.size() ? std::optional(VxImageFrame{m_images[index]}) : std::nullopt;
}

// The cache

// The one used longest ago is first.
VxLoadableImageRep::Cache& VxLoadableImageRep::cache()
{
    static Cache& members = *new Cache; // Outlives every static holder of a representation.
    return members;
}

void VxLoadableImageRep::touch()
{
    // Splicing relinks the node without invalidating its iterator, so m_place stays good.
    if (m_place)
        cache().splice(cache().end(), cache(), *m_place);
    else
        m_place = cache().insert(cache().end(), this);
}

void VxLoadableImageRep::account(uint64_t bytes)
{
    m_byteCount += bytes;
    cacheBytes += bytes;
    // Moving to the back first means that this representation reaches the front only when it is
    // alone, which ends the loop. It thus keeps its new frames even if they exceed the limit by
    // themselves. With a limit of 100, A holding 60 and B adding 70, A is released and 70 remain.
    touch();
    while (cacheBytes > Vximagecachelimit && cache().front() != this)
        cache().front()->releaseFrames();
}

void VxLoadableImageRep::releaseFrames()
{
    m_bitmaps.clear();
    m_images.clear();
    // Zeroing the count and emptying m_place make a second call harmless. The destructor relies on
    // this call to take its raw pointer out of the list.
    cacheBytes -= std::exchange(m_byteCount, 0);
    if (m_place)
        cache().erase(*std::exchange(m_place, std::nullopt));
}

// Encoded data

bool VxEncodedImageRep::ensureLoader()
{
    if (m_loader)
        return true;
    const std::optional<VxBytes> bytes = openStream();
    if (VxImageFormat format; bytes && VxImageSniffFormat(*bytes, format)) {
        m_compression = VxImageFormatToCompression(format).value_or(VxImageCompression::RunLength);
        m_loader = VxImageLoaderCreate(*bytes, format);
    }
    return m_loader != nullptr;
}

void VxEncodedImageRep::dropLoader()
{
    // The loader goes first, since it was made from bytes that are valid only until closeStream.
    // This also runs after a failed open, so closeStream must accept that nothing is open.
    m_loader.reset();
    closeStream();
}

VxImageCompression VxEncodedImageRep::getCompression()
{
    // Called for its side effect: reading the header sets m_compression, which outlives the
    // loader.
    getGeometry();
    return m_compression;
}

std::optional<VxLoadableImageRep::Header> VxEncodedImageRep::loadHeader()
{
    std::optional<Header> result;
    if (const VxImageHeader* header = ensureLoader() ? m_loader->getHeader() : nullptr) {
        // A count of 0 is treated as an unreadable header.
        if (const uint32_t frameCount = m_loader->getFrameCount())
            result = Header{{header->width, header->height}, frameCount, header->metadata};
    }
    // Counting a GIF's frames has decoded them. Any other file is not worth holding until its pixels are wanted.
    if (!result || m_compression != VxImageCompression::Gif)
        dropLoader();
    return result;
}

bool VxEncodedImageRep::loadFrames(VxImageBitmapFrames& frames)
{
    // A loader kept by loadHeader is used up here. Frames wanted again after an eviction reopen
    // the stream.
    const bool succeeded = ensureLoader() && m_loader->takeFrames(frames);
    dropLoader();
    return succeeded;
}
