// A representation: the source of an image's pixels, shared by the images, patterns and canvases that show them.
//
// Nothing is decoded before pixels are asked for. A frame comes in two forms, a bitmap with straight alpha for reading
// and a graphics image for drawing. Whoever has locked one holds a share of it, so the cache can drop its own at any
// time. Main thread only.

#pragma once

#include "engine/drawing/pattern.h"
#include "engine/images/codecs/image_loader.h"
#include "engine/images/image_state.h"

#include <memory>
#include <optional>

class VxStack;

enum class VxImageRepType : uint8_t {
    Editable = 1,
    Referenced = 2, // A file, or the density variants of one.
    Resident = 3,
    Vector = 4,
    Compressed = 5,
    Pixels = 6,
    Resampled = 8,
};

// In engine units.
struct VxImageSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const VxImageSize&) const = default;
};

struct VxImageFlips {
    bool horizontal = false;
    bool vertical = false;

    bool any() const { return horizontal || vertical; }
    bool operator==(const VxImageFlips&) const = default;
};

using VxImageFrame = VxPatternFrame;
using VxSharedBitmap = std::shared_ptr<const VxImageBitmap>;

class VxImageRep : public VxPatternSource {
public:
    virtual VxImageRepType getType() const = 0;
    virtual VxImageCompression getCompression() { return VxImageCompression::RunLength; }
    virtual VxImageMetadata getMetadata() { return {}; }

    // These fail, or give 0, while the data cannot be read. The next call tries again.
    virtual std::optional<VxImageSize> getGeometry() = 0;
    virtual uint32_t getFrameCount() = 0;
    // In milliseconds.
    virtual std::optional<uint32_t> getFrameDuration(uint32_t index) = 0;
    // The density, in device pixels to an engine unit, chooses among the variants of a file.
    virtual VxSharedBitmap lockBitmapFrame(uint32_t index, float density) = 0;
    virtual std::optional<VxImageFrame> lockImageFrame(uint32_t index, float density) = 0;

    // What a stack file holds of resident, vector and compressed content. Null for the other kinds.
    virtual const VxImageCompressedBitmap* getStoredContent() const { return nullptr; }

    std::optional<VxGSize> getPatternSize() override;
    std::optional<VxPatternFrame> getPatternFrame(float density) override { return lockImageFrame(0, density); }
};

using VxImageRepRef = std::shared_ptr<VxImageRep>;

// Resident, vector or compressed, as the compression says. `decoded`, when the caller knows that it is exactly what the
// content decodes to, spares the first use that work.
VxImageRepRef VxImageRepCreateCompressed(VxImageCompressedBitmap content, VxImageBitmap decoded = {});
// The bytes of an image file in any format.
VxImageRepRef VxImageRepCreateResident(VxBytes bytes);
VxImageRepRef VxImageRepCreateWithData(VxDataRef data);

// The order of a pixel's bytes in memory.
enum class VxImagePixelFormat : uint8_t { Bgra = 0, Abgr = 1, Rgba = 2, Argb = 3 };
VxImageRepRef VxImageRepCreateWithPixels(VxDataRef pixels, VxImageSize size, VxImagePixelFormat format,
                                         bool premultiplied);
VxImageRepRef VxImageRepCreateResampled(VxImageSize size, VxImageFlips flips, VxImageRepRef source);

// A file, or failing that a URL. Those who ask for the same name share one representation.
VxImageRepRef VxImageRepGetReferenced(VxStringRef name);
// A file together with its density variants, such as "logo@2x.png". Null when none of them exists.
VxImageRepRef VxImageRepGetWithPath(VxStringRef path);
// A relative path is tried beside the stack's file and then in the current folder, but only if the stack has a file.
VxImageRepRef VxImageResolveFileRep(VxStringRef path, const VxStack& stack);

// Of decoded frames; the limit is Vximagecachelimit (images/image_state.h).
uint64_t VxImageRepGetCacheBytes();

// The raster shares the bitmap's pixels.
VxGRaster VxImageBitmapGetRaster(const VxImageBitmap& bitmap, bool premultiplied);
