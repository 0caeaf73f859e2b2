// What the representations that decode their frames share: decoding on demand, and the cache that bounds the result.

#pragma once

#include "engine/images/reps/image_rep.h"

#include <list>
#include <vector>

class VxLoadableImageRep : public VxImageRep {
public:
    VxLoadableImageRep() = default;
    VxLoadableImageRep(const VxLoadableImageRep&) = delete;
    ~VxLoadableImageRep() override { releaseFrames(); }

    VxImageMetadata getMetadata() override;
    std::optional<VxImageSize> getGeometry() override;
    uint32_t getFrameCount() override;
    std::optional<uint32_t> getFrameDuration(uint32_t index) override;
    VxSharedBitmap lockBitmapFrame(uint32_t index, float density) override;
    std::optional<VxImageFrame> lockImageFrame(uint32_t index, float density) override;

    // Puts into the cache what loadFrames would give.
    void seed(VxImageBitmap decoded);

protected:
    struct Header {
        VxImageSize size;
        uint32_t frameCount = 1;
        VxImageMetadata metadata{};
    };

    virtual std::optional<Header> loadHeader() = 0;
    // At least one, all of one size.
    virtual bool loadFrames(VxImageBitmapFrames& frames) = 0;
    virtual bool loadsPremultiplied() const { return false; }

private:
    using Cache = std::list<VxLoadableImageRep*>;

    static Cache& cache();

    // Null when the header cannot be read.
    Header* ensureHeader();
    // Frames are kept only once the header has been read, and have its size.
    VxImageSize frameSize() const { return m_header ? m_header->size : VxImageSize{}; }
    bool decode(VxImageBitmapFrames& frames);
    void keepBitmaps(VxImageBitmapFrames frames);
    bool makeImages();
    void touch();
    void account(uint64_t bytes);
    void releaseFrames();

    std::optional<Header> m_header;
    std::vector<uint32_t> m_durations; // Empty until the frames have been decoded once.
    std::vector<VxSharedBitmap> m_bitmaps;
    std::vector<VxGOwnedImage> m_images;
    uint64_t m_byteCount = 0;
    std::optional<Cache::iterator> m_place; // While it holds frames.
};

// The bytes of an image file, wherever they come from.
class VxEncodedImageRep : public VxLoadableImageRep {
public:
    VxImageCompression getCompression() override;

protected:
    // They stay valid until closeStream.
    virtual std::optional<VxBytes> openStream() = 0;
    virtual void closeStream() {}

    std::optional<Header> loadHeader() override;
    bool loadFrames(VxImageBitmapFrames& frames) override;

private:
    bool ensureLoader();
    void dropLoader();

    std::unique_ptr<VxImageLoader> m_loader;
    VxImageCompression m_compression = VxImageCompression::RunLength;
};
