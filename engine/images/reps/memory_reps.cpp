// The representations that need nothing outside memory: stored content, raw pixels, and resampled views of others.

#include "engine/images/reps/loadable_rep.h"
#include "foundation/data.h"

#include <algorithm>

namespace {

// Keeps the bytes of an image file in memory. The content is constant and lives as long as the
// object, so the bytes from openStream stay valid and closeStream needs no override.
class VxResidentImageRep final : public VxEncodedImageRep {
public:
    explicit VxResidentImageRep(VxImageCompressedBitmap content) : m_content(std::move(content)) {}

    VxImageRepType getType() const override { return VxImageRepType::Resident; }
    const VxImageCompressedBitmap* getStoredContent() const override { return &m_content; }

private:
    std::optional<VxBytes> openStream() override { return m_content.data; }

    const VxImageCompressedBitmap m_content;
};

// It has a size but no pixels: only a printer can draw it.
class VxVectorImageRep final : public VxLoadableImageRep {
public:
    explicit VxVectorImageRep(VxImageCompressedBitmap content) : m_content(std::move(content)) {}

    VxImageRepType getType() const override { return VxImageRepType::Vector; }
    VxImageCompression getCompression() override { return VxImageCompression::Picture; }
    const VxImageCompressedBitmap* getStoredContent() const override { return &m_content; }

private:
    std::optional<Header> loadHeader() override
    {
        // The size comes from the picture data and not from the width and height stored beside it.
        // Data that is not recognised gives no header, hence no size and a frame count of 0.
        const std::optional<VxImagePictureInfo> picture = VxImageSniffPicture(m_content.data);
        return picture ? std::optional(Header{{picture->width, picture->height}}) : std::nullopt;
    }

    // Both lock calls fail because of this, while the size and a frame count of 1 can still be had
    // from the header.
    bool loadFrames(VxImageBitmapFrames&) override { return false; }

    const VxImageCompressedBitmap m_content;
};

// Holds run-length content. Its size is the stored one, so asking for it decompresses nothing, and
// damaged data shows up only when the pixels are wanted.
class VxCompressedImageRep final : public VxLoadableImageRep {
public:
    explicit VxCompressedImageRep(VxImageCompressedBitmap content) : m_content(std::move(content)) {}

    VxImageRepType getType() const override { return VxImageRepType::Compressed; }
    const VxImageCompressedBitmap* getStoredContent() const override { return &m_content; }

private:
    std::optional<Header> loadHeader() override { return Header{{m_content.width, m_content.height}}; }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        // The frame is added before it is known to decode. On failure it is left in the vector,
        // which decode's callers then discard.
        return VxImageDecompressBitmapRle(m_content, frames.emplace_back().bitmap);
    }

    const VxImageCompressedBitmap m_content;
};

// Keeps a share of the raw pixels and reorders their bytes on each decode. The colours are not
// rescaled by alpha here; loadsPremultiplied tells the base class which kind they are, and it
// converts them when straight alpha is wanted.
class VxPixelsImageRep final : public VxLoadableImageRep {
public:
    VxPixelsImageRep(VxDataRef pixels, VxImageSize size, VxImagePixelFormat format, bool premultiplied)
        : m_pixels(VxRetained(pixels)), m_size(size), m_format(format), m_premultiplied(premultiplied)
    {}

    VxImageRepType getType() const override { return VxImageRepType::Pixels; }

private:
    static constexpr uint32_t kMissingPixel = 0x01000000;

    std::optional<Header> loadHeader() override { return Header{m_size}; }
    bool loadsPremultiplied() const override { return m_premultiplied; }

    uint32_t convert(const uint8_t* bytes) const
    {
        // VxPixelPack takes red, green, blue and alpha in that order. In Bgra the bytes 10, 20,
        // 30, 255 are blue 10, green 20, red 30 and alpha 255, so the call is VxPixelPack(30, 20,
        // 10, 255).
        switch (m_format) {
        case VxImagePixelFormat::Bgra: return VxPixelPack(bytes[2], bytes[1], bytes[0], bytes[3]);
        case VxImagePixelFormat::Abgr: return VxPixelPack(bytes[3], bytes[2], bytes[1], bytes[0]);
        case VxImagePixelFormat::Rgba: return VxPixelPack(bytes[0], bytes[1], bytes[2], bytes[3]);
        case VxImagePixelFormat::Argb: return VxPixelPack(bytes[1], bytes[2], bytes[3], bytes[0]);
        }
        // Reached only by a value outside the enumeration.
        return kVxPixelClear;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        VxImageBitmap& bitmap = frames.emplace_back().bitmap;
        if (!VxImageBitmapCreate(m_size.width, m_size.height, bitmap))
            return false;
        const VxBytes bytes = VxDataGetBytes(m_pixels);
        size_t offset = 0;
        for (uint32_t& pixel : bitmap.pixels()) {
            // Data that is too short does not fail the load. For a 2 by 2 image with 10 bytes, the
            // pixels at offsets 0 and 4 are read, while those at 8 and 12 get the missing value
            // because 8 + 4 is more than 10.
            pixel = offset + sizeof pixel <= bytes.size() ? convert(&bytes[offset]) : kMissingPixel;
            offset += sizeof pixel;
        }
        // Has to follow the loop, which sets the alpha values. VxImageBitmapGetRaster later relies
        // on the flag to label the bitmap opaque.
        VxImageBitmapCheckTransparency(bitmap);
        return true;
    }

    const VxOwnedData m_pixels;
    const VxImageSize m_size;
    const VxImagePixelFormat m_format;
    const bool m_premultiplied;
};

// Shows another representation at a fixed size, optionally flipped. It holds a share of the
// source, which must not be null, and caches its resized frames under its own place in the list.
class VxResampledImageRep final : public VxLoadableImageRep {
public:
    VxResampledImageRep(VxImageSize size, VxImageFlips flips, VxImageRepRef source)
        : m_size(size), m_flips(flips), m_source(std::move(source))
    {}

    VxImageRepType getType() const override { return VxImageRepType::Resampled; }
    VxImageCompression getCompression() override { return m_source->getCompression(); }

private:
    std::optional<Header> loadHeader() override
    {
        // The size is already known, so the source is asked just for its frame count. A source
        // that cannot be read gives 0 and leaves this one without a header, to be tried again
        // later.
        const uint32_t frameCount = m_source->getFrameCount();
        return frameCount != 0 ? std::optional(Header{m_size, frameCount}) : std::nullopt;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const std::optional<VxImageSize> natural = m_source->getGeometry();
        // Keeps the divisions below from dividing by zero.
        if (!natural || natural->width == 0 || natural->height == 0)
            return false;

        // The larger ratio asks for a variant with enough detail in both directions. Going from
        // 100 by 50 to 200 by 150 gives max(2, 3) = 3.
        const float scale = std::max(float(m_size.width) / natural->width, float(m_size.height) / natural->height);
        // The count is read again on each pass because locking a frame can decode the source and
        // correct it.
        for (uint32_t index = 0; index < m_source->getFrameCount(); ++index) {
            // Holding this share keeps the pixels alive during the resampling, even if the cache
            // lets go of them.
            const VxSharedBitmap source = m_source->lockBitmapFrame(index, scale);
            VxImageBitmapFrame& frame = frames.emplace_back();
            if (!source || !VxImageBitmapResample(*source, m_size.width, m_size.height, VxImageResampleQuality::Spline,
                                                  frame.bitmap))
                return false;
            VxImageBitmapFlip(frame.bitmap, m_flips.horizontal, m_flips.vertical);
            frame.duration = m_source->getFrameDuration(index).value_or(0);
        }
        // The source's count may have changed since the header was read, and decode looks at the
        // first frame without checking that there is one.
        return !frames.empty();
    }

    const VxImageSize m_size;
    const VxImageFlips m_flips;
    const VxImageRepRef m_source;
};

} // namespace

VxImageRepRef VxImageRepCreateCompressed(VxImageCompressedBitmap content, VxImageBitmap decoded)
{
    // seed belongs to VxLoadableImageRep, so the pointer keeps that type until the return.
    std::shared_ptr<VxLoadableImageRep> rep;
    if (content.compression == VxImageCompression::RunLength)
        rep = std::make_shared<VxCompressedImageRep>(std::move(content));
    else if (content.compression == VxImageCompression::Picture)
        rep = std::make_shared<VxVectorImageRep>(std::move(content));
    else
        rep = std::make_shared<VxResidentImageRep>(std::move(content));
    // Seeding reads the header at once and charges the bitmap to the cache, so creating an image
    // this way can evict the frames of others.
    if (decoded)
        rep->seed(std::move(decoded));
    return rep;
}

VxImageRepRef VxImageRepCreateResident(VxBytes bytes)
{
    // Readers go by the bytes, so the label only has to say that they are a file.
    VxImageCompressedBitmap content;
    // The label also picks the class: RunLength or Picture would lead away from
    // VxResidentImageRep. Bytes that are neither GIF nor JPEG are labelled Png, whatever they
    // hold.
    content.compression = VxImageDataIsGif(bytes)    ? VxImageCompression::Gif
                          : VxImageDataIsJpeg(bytes) ? VxImageCompression::Jpeg
                                                     : VxImageCompression::Png;
    // The bytes are copied, so the caller's need not outlive the call.
    content.data.assign(bytes.begin(), bytes.end());
    return VxImageRepCreateCompressed(std::move(content));
}

VxImageRepRef VxImageRepCreateWithData(VxDataRef data)
{
    return VxImageRepCreateResident(VxDataGetBytes(data));
}

VxImageRepRef VxImageRepCreateWithPixels(VxDataRef pixels, VxImageSize size, VxImagePixelFormat format,
                                         bool premultiplied)
{
    return std::make_shared<VxPixelsImageRep>(pixels, size, format, premultiplied);
}

VxImageRepRef VxImageRepCreateResampled(VxImageSize size, VxImageFlips flips, VxImageRepRef source)
{
    // Nothing is read from the source until a size, a frame count or pixels are wanted.
    return std::make_shared<VxResampledImageRep>(size, flips, std::move(source));
}
