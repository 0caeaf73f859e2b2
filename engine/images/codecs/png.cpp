// libpng reports errors by a long jump. A function that arms the jump, and all that it calls, keeps no object with a
// destructor on the stack.

#include <png.h>

#include <algorithm>
#include <cmath>

#include "engine/core/settings/appearance.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/images/codecs/loaders.h"
#include "foundation/numeric.h"

namespace {

// Converts between PNG's pixels per metre and the dots per inch of the metadata. A stored 2835 per
// metre gives 2835 * 0.0254 = 72.009, which loadHeader rounds to 72.
constexpr double kMetresPerInch = 0.0254;
constexpr double kDefaultFileGamma = 0.45;
constexpr int kBitDepth = 8;
constexpr int kPaletteSize = 256;

// libpng leaves samples as they are when the correction is this close to none.
constexpr double kInsignificantGamma = 0.05;

// Raises the sample, as a fraction of 255, to the power 1 / gammaProduct and rounds to the nearest
// whole. With a product of 0.5 the power is 2, so 128 becomes 255 * (128 / 255)^2 = 64.25, which
// rounds to 64. The ends 0 and 255 map to themselves under any power, so they return early.
uint32_t correctedSample(uint8_t sample, double gammaProduct)
{
    if (std::abs(gammaProduct - 1) <= kInsignificantGamma || sample == 0 || sample == UINT8_MAX)
        return sample;
    return static_cast<uint32_t>(std::floor(UINT8_MAX * std::pow(sample / double{UINT8_MAX}, 1 / gammaProduct) + 0.5));
}

// Handed to libpng as its error function, which must not return. It jumps to the setjmp that was
// armed last, and there the loading or writing function returns false.
void failSilently(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Loads in two steps on one libpng read structure. loadHeader creates it and reads up to the pixel
// data, and loadFrames goes on from there, so the structure and the byte reader live as long as
// the loader.
class VxPngImageLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;
    // Also right after a failed or partial loadHeader, since libpng accepts pointers to null
    // structures here.
    ~VxPngImageLoader() override { png_destroy_read_struct(&m_png, &m_info, nullptr); }

private:
    static void readBytes(png_structp png, png_bytep buffer, size_t count)
    {
        // A file that ends too early yields fewer bytes than asked for. That must become a libpng
        // error, because libpng takes the buffer as filled when this function returns.
        const VxBytes bytes = static_cast<VxByteReader*>(png_get_io_ptr(png))->take(count);
        if (bytes.size() != count)
            png_error(png, "pnglib read error");
        std::copy(bytes.begin(), bytes.end(), buffer);
    }

    bool loadHeader(VxImageHeader& header) override
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
        // libpng returns null when given a null read structure, so the one check of m_info covers
        // both creations.
        m_info = png_create_info_struct(m_png);
        if (m_info == nullptr)
            return false;
        // This jump target is valid only until loadHeader returns. That is why readPixels arms one
        // of its own before it reads further.
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_set_read_fn(m_png, &m_reader, readBytes);
        png_read_info(m_png, m_info);

        header.width = png_get_image_width(m_png, m_info);
        header.height = png_get_image_height(m_png, m_info);
        png_uint_32 perMetre, unused;
        int unit;
        if (png_get_pHYs(m_png, m_info, &perMetre, &unused, &unit) && unit != PNG_RESOLUTION_UNKNOWN)
            header.metadata.density = std::floor(perMetre * kMetresPerInch + 0.5);
        return true;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const bool mayBeTransparent =
            (png_get_color_type(m_png, m_info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(m_png, m_info, PNG_INFO_tRNS);
        // The transform and the index buffer have destructors, so they are made here, outside
        // readPixels, where a jump could skip over them.
        const std::unique_ptr<VxColorTransform> transform = createColorTransform();
        VxImageBitmap* bitmap = addFrame(frames);
        if (bitmap == nullptr)
            return false;
        // Palette indexes are read as they are, so that one that names no entry is seen.
        std::unique_ptr<uint8_t[]> indexes;
        // Only palette images need this second buffer. A null buffer is also how readPixels knows
        // to write straight into the bitmap.
        if (png_get_color_type(m_png, m_info) == PNG_COLOR_TYPE_PALETTE) {
            indexes.reset(new (std::nothrow) uint8_t[size_t{bitmap->width} * bitmap->height]);
            if (indexes == nullptr)
                return false;
        }
        // Gamma is corrected during reading only when there is no transform. Otherwise the samples
        // stay as stored and the transform, applied afterwards, does the whole conversion, so that
        // nothing is corrected twice.
        if (!readPixels(*bitmap, transform == nullptr, indexes.get()))
            return false;
        if (transform)
            transform->apply(*bitmap);
        if (mayBeTransparent)
            VxImageBitmapCheckTransparency(*bitmap);
        return true;
    }

    // Tries the most exact description first: an embedded ICC profile, then the sRGB mark, then
    // gamma together with chromaticities. A profile that yields no transform falls through to the
    // next choice. A null result leaves plain gamma correction to readPixels, as for a file that
    // has a gamma but no chromaticities.
    std::unique_ptr<VxColorTransform> createColorTransform() const
    {
        std::unique_ptr<VxColorTransform> transform;
        png_charp name;
        png_bytep profile;
        png_uint_32 size;
        int compression;
        if (png_get_iCCP(m_png, m_info, &name, &compression, &profile, &size))
            transform = VxImageCreateColorTransform(VxIccColorSpace{{profile, size}});
        if (!transform && png_get_valid(m_png, m_info, PNG_INFO_sRGB))
            transform = VxImageCreateColorTransform(VxStandardColorSpace{});

        VxCalibratedColorSpace space;
        if (!transform && png_get_gAMA(m_png, m_info, &space.gamma) &&
            png_get_cHRM(m_png, m_info, &space.white.x, &space.white.y, &space.red.x, &space.red.y, &space.green.x,
                         &space.green.y, &space.blue.x, &space.blue.y))
            transform = VxImageCreateColorTransform(space);
        return transform;
    }

    // Reads palette images into `indexes`, one byte a pixel, and every other kind straight into the bitmap.
    bool readPixels(VxImageBitmap& bitmap, bool correctGamma, uint8_t* indexes)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        // Gives 7 for an interlaced image and 1 for any other. It has to come before
        // png_read_update_info, like the other transformations set below.
        const int passCount = png_set_interlace_handling(m_png);
        if (indexes != nullptr) {
            // Spreads indexes of 1, 2 or 4 bits to one byte each, the layout that paint expects.
            png_set_packing(m_png);
        } else {
            // Together these bring grey, 16-bit and alpha-less images to four bytes a pixel in the
            // order blue, green, red, alpha, with 255 as the alpha where the file has none. On a
            // little-endian machine that is the word paint builds with alpha in the top byte.
            png_set_expand(m_png);
            png_set_gray_to_rgb(m_png);
            png_set_filler(m_png, UINT8_MAX, PNG_FILLER_AFTER);
            png_set_strip_16(m_png);
            png_set_bgr(m_png);
        }
        // Stays in use when the file has no gamma chunk, as png_get_gAMA then leaves the variable
        // alone.
        double fileGamma = kDefaultFileGamma;
        if (correctGamma) {
            (void)png_get_gAMA(m_png, m_info, &fileGamma);
            if (indexes == nullptr)
                png_set_gamma(m_png, Vxscreengamma, fileGamma);
        }
        png_read_update_info(m_png, m_info);
        // libpng writes a full row of this many bytes whatever the size of the target, so a row
        // that differs from the buffer's would run over its end or leave gaps.
        if (png_get_rowbytes(m_png, m_info) != (indexes != nullptr ? bitmap.width : bitmap.stride()))
            return false;

        // Every pass goes over all the rows of the same buffer. In an interlaced image each pass
        // fills in further pixels among those that earlier passes left there, so the buffer must
        // not be cleared or moved in between.
        for (int pass = 0; pass < passCount; ++pass) {
            for (uint32_t y = 0; y < bitmap.height; ++y) {
                png_read_row(m_png,
                             indexes != nullptr ? indexes + size_t{bitmap.width} * y
                                                : reinterpret_cast<png_bytep>(bitmap.row(y).data()),
                             nullptr);
            }
        }
        // A product of 1 lies within the insignificant range, so paint then copies the palette's
        // colours unchanged for the transform to convert. The jump is still armed here, so paint
        // too keeps no object with a destructor.
        if (indexes != nullptr && !paint(bitmap, indexes, correctGamma ? fileGamma * Vxscreengamma : 1))
            return false;
        png_read_end(m_png, nullptr);
        return true;
    }

    // Colours the bitmap from the palette, corrected by the product of the file and screen gammas as libpng corrects
    // the samples of other images. A pixel whose index names no entry of the palette makes the file damaged (libpng
    // checks only indexes of fewer than 8 bits, and then only warns).
    bool paint(VxImageBitmap& bitmap, const uint8_t* indexes, double gammaProduct) const
    {
        png_colorp palette;
        int count = 0;
        if (!png_get_PLTE(m_png, m_info, &palette, &count))
            return false;
        // The transparency chunk may cover only the first entries of the palette. With 2 alphas
        // and 4 colours, entries 2 and 3 are opaque.
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_color_16p unused;
        if (!png_get_tRNS(m_png, m_info, &alphas, &alphaCount, &unused))
            alphaCount = 0;

        // Keeps the loop within the table of 256 colours.
        count = std::min(count, kPaletteSize);
        uint32_t colors[kPaletteSize];
        for (int entry = 0; entry < count; ++entry) {
            const uint32_t alpha = entry < alphaCount ? alphas[entry] : UINT8_MAX;
            const png_color color = palette[entry];
            colors[entry] = alpha << 24 | correctedSample(color.red, gammaProduct) << 16 |
                            correctedSample(color.green, gammaProduct) << 8 | correctedSample(color.blue, gammaProduct);
        }
        for (uint32_t y = 0; y < bitmap.height; ++y) {
            const std::span<uint32_t> row = bitmap.row(y);
            for (uint32_t x = 0; x < bitmap.width; ++x) {
                const uint8_t index = indexes[size_t{bitmap.width} * y + x];
                // Checked for each pixel before the lookup, as the table is filled only up to
                // count. With 16 colours, index 16 fails the image.
                if (index >= count)
                    return false;
                row[x] = colors[index];
            }
        }
        return true;
    }

    // readBytes reaches this through the pointer given to png_set_read_fn, so the loader must stay
    // at one address once the header has been read.
    VxByteReader m_reader{m_bytes, std::endian::big};
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Describes an image to writeChunks without owning its pixels, so the memory behind rows must
// outlive the writing. The stride is in bytes. A row holds one byte a pixel for a palette image
// and four for the others, even for RGB without alpha.
struct PngImage {
    uint32_t width;
    uint32_t height;
    int colorType;
    const uint8_t* rows;
    size_t stride;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
};

void appendBytes(png_structp png, png_bytep bytes, size_t count)
{
    auto& output = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output.insert(output.end(), bytes, bytes + count);
}

// Kept apart from writeImage so that a jump ends here and writeImage can still free the
// structures. The vectors belong to the callers and come in by reference, because a jump would
// skip their destructors.
bool writeChunks(png_structp png, png_infop info, const PngImage& image, const VxImageMetadata& metadata)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, image.width, image.height, kBitDepth, image.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // When the file is read back with the same screen gamma, the product of the two is 1 and the
    // samples stay as they are.
    png_set_gAMA(png, info, 1 / Vxscreengamma);
    // An empty density compares as less than any number, so this also skips images without one. A
    // density of 72 comes to about 2834.6 pixels a metre before the conversion to a whole number.
    if (metadata.density > 0) {
        const auto perMetre = VxSaturate<int32_t>(*metadata.density / kMetresPerInch);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
    png_write_info(png, info);

    // When writing, the filler call makes libpng drop the fourth byte of each pixel. It must
    // follow png_write_info, so that the header still describes three channels.
    if (image.colorType == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    for (uint32_t y = 0; y < image.height; ++y)
        png_write_row(png, image.rows + y * image.stride);
    png_write_end(png, info);
    return true;
}

// Appends to the output as libpng produces data, so after a failure the output can already hold
// part of a file.
bool writeImage(const PngImage& image, const VxImageMetadata& metadata, std::vector<uint8_t>& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    png_infop info = png_create_info_struct(png);
    // The flush function is empty rather than null, because for null libpng would flush the output
    // pointer as if it were a C file.
    png_set_write_fn(png, &output, appendBytes, [](png_structp) {});
    const bool written = info != nullptr && writeChunks(png, info, image, metadata);
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace

std::unique_ptr<VxImageLoader> VxImagePngLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxPngImageLoader>(bytes);
}

bool VxImageWritePng(const VxImageBitmap& bitmap, const VxImageMetadata& metadata, std::vector<uint8_t>& output)
{
    // Prefers a palette whenever the bitmap converts to one, and otherwise writes an alpha channel
    // only for a bitmap marked as transparent.
    if (VxImageIndexedBitmap indexed; VxImageBitmapConvertToIndexed(bitmap, indexed))
        return VxImageWriteIndexedPng(indexed, metadata, output);
    const int colorType = bitmap.hasTransparency ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    return writeImage({bitmap.width, bitmap.height, colorType, reinterpret_cast<const uint8_t*>(bitmap.buffer.get()),
                       bitmap.stride()},
                      metadata, output);
}

bool VxImageWriteIndexedPng(const VxImageIndexedBitmap& indexed, const VxImageMetadata& metadata,
                            std::vector<uint8_t>& output)
{
    // The width serves as the stride too, since the indexes lie one byte a pixel without padding.
    // They are written at 8 bits even for a small palette.
    PngImage image{indexed.width, indexed.height, PNG_COLOR_TYPE_PALETTE, indexed.indices.data(), indexed.width};
    for (const uint32_t color : indexed.palette)
        image.palette.push_back({VxPixelRed(color), VxPixelGreen(color), VxPixelBlue(color)});
    if (indexed.transparentIndex) {
        // One alpha for every colour, all opaque but one. With 3 colours and transparent index 1
        // the chunk holds 255, 0, 255.
        image.paletteAlpha.assign(indexed.palette.size(), UINT8_MAX);
        image.paletteAlpha[*indexed.transparentIndex] = 0;
    }
    return writeImage(image, metadata, output);
}
