// Recognising and reading image files, from bytes in memory.
//
// A loader reads the header when it is first asked for anything, and the pixels only when they are taken. Once it has
// failed it stays failed. Frames have straight alpha and true transparency flags.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/images/bitmap/compressed_bitmap.h"
#include "foundation/bytes.h"
#include "foundation/value.h"

enum class VxImageFormat : uint8_t {
    Unknown = 0,
    Gif = 1,
    Png = 2,
    Jpeg = 3,
    Picture = 4,
    Bmp = 5,
    Xbm = 6,
    Xpm = 7,
    Netpbm = 8,
    Xwd = 9
};

struct VxImageMetadata {
    std::optional<double> density; // Dots per inch.
};

struct VxImageBitmapFrame {
    VxImageBitmap bitmap;
    uint32_t duration = 0; // Milliseconds.
    float xScale = 1;
    float yScale = 1;
};

using VxImageBitmapFrames = std::vector<VxImageBitmapFrame>;

struct VxImageHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    VxPoint hotSpot{};
    VxOwnedString name; // Null unless the file names its image.
    VxImageMetadata metadata;
};

class VxImageLoader {
public:
    // The bytes must outlive the loader.
    explicit VxImageLoader(VxBytes bytes) : m_bytes(bytes) {}
    VxImageLoader(const VxImageLoader&) = delete;
    virtual ~VxImageLoader() = default;

    // Null on failure. Its sides are never 0, and fit a bitmap.
    const VxImageHeader* getHeader();
    // 0 on failure.
    virtual uint32_t getFrameCount() { return getHeader() ? 1 : 0; }
    // At least one. They can be taken once.
    [[nodiscard]] bool takeFrames(VxImageBitmapFrames& frames);

protected:
    virtual bool loadHeader(VxImageHeader& header) = 0;
    // Called at most once, after loadHeader has succeeded.
    virtual bool loadFrames(VxImageBitmapFrames& frames) = 0;

    // Adds a frame of the header's size, all 0. Null when memory runs out, and when the file is so small that it can
    // only be lying about that size.
    VxImageBitmap* addFrame(VxImageBitmapFrames& frames) const;
    const VxImageBitmapFrames& ensureFrames();

    const VxBytes m_bytes;

private:
    enum class Stage { Start, HasHeader, HasFrames, Failed };

    Stage m_stage = Stage::Start;
    VxImageHeader m_header;
    VxImageBitmapFrames m_frames;
};

// False when there are too few bytes to tell. XWD has no signature, and so is unknown.
[[nodiscard]] bool VxImageSniffFormat(VxBytes bytes, VxImageFormat& format);

// A metafile: placeable WMF, EMF or PICT. Pictures are measured, never decoded.
struct VxImagePictureInfo {
    uint32_t width;
    uint32_t height;
    size_t offset; // Where the picture begins: PICT files have a block before it.
};

std::optional<VxImagePictureInfo> VxImageSniffPicture(VxBytes bytes);

// Null for a picture. An unknown format is tried as XWD.
std::unique_ptr<VxImageLoader> VxImageLoaderCreate(VxBytes bytes, VxImageFormat format);
std::unique_ptr<VxImageLoader> VxImageLoaderCreateForStream(VxBytes bytes);

// The formats that images keep in their encoded form.
std::optional<VxImageCompression> VxImageFormatToCompression(VxImageFormat format);

bool VxImageDataIsGif(VxBytes bytes);
bool VxImageDataIsPng(VxBytes bytes);
bool VxImageDataIsJpeg(VxBytes bytes);

// What an import makes of a file: its bytes when images keep its format, else its pixels.
struct VxImageImport {
    std::optional<VxImageCompressedBitmap> compressed;
    VxImageBitmap bitmap;
    std::optional<VxPoint> hotSpot;
    VxOwnedString name;
};

// The mask, a netpbm file, applies to netpbm images only: the pixels stay where it is white.
[[nodiscard]] bool VxImageDecodeStream(VxBytes bytes, std::optional<VxBytes> mask, VxImageImport& import);
