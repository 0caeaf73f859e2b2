// libjpeg reports errors by a long jump. A function that arms the jump, and all that it calls, keeps no object with a
// destructor on the stack.

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "engine/core/settings/paint.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/images/codecs/loaders.h"
#include "foundation/numeric.h"

using namespace std::string_view_literals;

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kProfileMarker = JPEG_APP0 + 2;
// A value of libjpeg's density_unit: 0 means that the densities give only an aspect ratio, 1 dots
// per inch, 2 dots per centimetre.
constexpr uint8_t kDotsPerInch = 1;
constexpr double kCentimetresPerInch = 2.54;

// Derives from libjpeg's manager so that the callback can cast the codec's err pointer back and
// reach the jump buffer. Each function that calls libjpeg must first arm failure with setjmp,
// because the buffer is dead once the function that armed it has returned.
struct ErrorManager : jpeg_error_mgr {
    ErrorManager()
    {
        jpeg_std_error(this);
        // The default error_exit ends the whole process. This one makes the armed setjmp return 1,
        // which leads to its return false.
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<ErrorManager*>(codec->err)->failure, 1); };
        // The default prints to stderr. Warnings about damaged data are thus silent, and decoding
        // goes on.
        output_message = [](j_common_ptr) {};
    }

    std::jmp_buf failure;
};

// What must be done to the stored pixels, in this order, to show them upright.
struct Orientation {
    bool mirror = false;
    bool flip = false;
    // Swaps width and height, which is why loadHeader and loadFrames both have to look at it.
    bool transpose = false;
};

// By the EXIF tag's value, from 1.
constexpr Orientation kOrientations[] = {
    {},
    {.mirror = true},
    {.mirror = true, .flip = true},
    {.flip = true},
    {.transpose = true},
    {.flip = true, .transpose = true},
    {.mirror = true, .flip = true, .transpose = true},
    {.mirror = true, .transpose = true},
};

// Looks for the orientation tag in the first directory of the TIFF structure inside an Exif
// marker. Whatever does not match on the way yields the default, which leaves the pixels as
// stored.
Orientation readExifOrientation(VxBytes marker)
{
    // The sv literal keeps both zero bytes, so the signature is 6 bytes long. A plain C string
    // would lose them, and the TIFF part would seem to start too early.
    constexpr std::string_view kSignature = "Exif\0\0"sv;
    constexpr uint16_t kTiffMagic = 42;
    constexpr uint16_t kOrientationTag = 0x0112;
    constexpr size_t kEntrySize = 12;
    constexpr size_t kValueOffset = 8;

    if (!VxTextOf(marker).starts_with(kSignature))
        return {};
    const VxBytes tiff = marker.subspan(kSignature.size());
    const bool isBigEndian = VxTextOf(tiff).starts_with("MM");
    const std::endian order = isBigEndian ? std::endian::big : std::endian::little;
    VxByteReader reader(tiff, order);
    // The two letters give the byte order, and the magic number must then read as 42 in that
    // order.
    if ((!isBigEndian && !VxTextOf(tiff).starts_with("II")) ||
        reader.skip(sizeof(uint16_t)).read<uint16_t>() != kTiffMagic)
        return {};

    // The offset counts from the start of the TIFF header, which is also where the reader's span
    // starts.
    reader.seek(reader.read<uint32_t>());
    // A directory is a 16-bit count followed by entries of 12 bytes, so a count of 3 takes 36
    // bytes. Each round cuts one entry off the front.
    for (VxBytes entries = reader.take(reader.read<uint16_t>() * kEntrySize); !entries.empty();
         entries = entries.subspan(kEntrySize)) {
        VxByteReader entry(entries, order);
        if (entry.read<uint16_t>() == kOrientationTag) {
            // Value 1 becomes index 0. Value 0 wraps to the largest size_t, so the one range check
            // refuses it as it does 9. Value 6 gives index 5, flip and then transpose, a quarter
            // turn clockwise.
            const size_t index = entry.seek(kValueOffset).read<uint16_t>() - size_t{1};
            return index < std::size(kOrientations) ? kOrientations[index] : Orientation{};
        }
    }
    return {};
}

void convertInksToPixels(VxImageBitmap& bitmap)
{
    for (uint32_t& pixel : bitmap.pixels()) {
        // Takes the bytes in memory order, as libjpeg stored them, whatever the byte order of the
        // machine.
        const auto [cyan, magenta, yellow, black] = std::bit_cast<std::array<uint8_t, 4>>(pixel);
        // Ink 0 means none and 255 full. Black scales what the ink lets through: ink 55 with black
        // 55 gives 200 * 200 / 255 = 156, and full ink or full black gives 0.
        const auto light = [white = UINT8_MAX - black](uint8_t ink) {
            return static_cast<uint8_t>((UINT8_MAX - ink) * white / UINT8_MAX);
        };
        pixel = VxPixelPack(light(cyan), light(magenta), light(yellow));
    }
}

// One decompressor lives from loadHeader to the destructor, so loadFrames carries on where the
// header ended and can still use the markers saved then.
class VxJpegImageLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;
    // Also runs when no header was ever read. The struct is then still zeroed, and libjpeg finds
    // nothing to release.
    ~VxJpegImageLoader() override { jpeg_destroy_decompress(&m_jpeg); }

private:
    bool loadHeader(VxImageHeader& header) override
    {
        if (setjmp(m_errors.failure))
            return false;
        // Must be set before the create call, which can already report an error.
        m_jpeg.err = &m_errors;
        jpeg_create_decompress(&m_jpeg);
        jpeg_mem_src(&m_jpeg, m_bytes.data(), m_bytes.size()); // It ends truncated data with an end-of-image marker.
        // Markers have to be asked for before the header is read, or libjpeg skips them. A
        // marker's length is a 16-bit number, so this limit never cuts one short.
        jpeg_save_markers(&m_jpeg, kExifMarker, UINT16_MAX);
        jpeg_save_markers(&m_jpeg, kProfileMarker, UINT16_MAX);
        jpeg_read_header(&m_jpeg, TRUE);
        // libjpeg does not turn CMYK or YCCK into RGB, so those come out as four inks. Both
        // choices give 4 bytes a pixel, which lets rows be decoded straight into the bitmap.
        m_jpeg.out_color_space =
            m_jpeg.jpeg_color_space == JCS_CMYK || m_jpeg.jpeg_color_space == JCS_YCCK ? JCS_CMYK : JCS_EXT_BGRA;
        // Reading the header does not set the output size used below.
        jpeg_calc_output_dimensions(&m_jpeg);

        // Unit 0 leaves the density unset. Dots per centimetre are converted and rounded: 118 *
        // 2.54 + 0.5 is 300.22, which gives 300.
        if (m_jpeg.density_unit != 0)
            header.metadata.density = m_jpeg.density_unit == kDotsPerInch
                                          ? m_jpeg.X_density
                                          : std::floor(m_jpeg.X_density * kCentimetresPerInch + 0.5);

        jpeg_saved_marker_ptr marker = m_jpeg.marker_list;
        while (marker != nullptr && marker->marker != kExifMarker)
            marker = marker->next;
        if (marker != nullptr)
            m_orientation = readExifOrientation({marker->data, marker->data_length});
        // The header gives the upright size: 4000 by 3000 stored pixels that need transposing are
        // reported as 3000 by 4000.
        header.width = m_orientation.transpose ? m_jpeg.output_height : m_jpeg.output_width;
        header.height = m_orientation.transpose ? m_jpeg.output_width : m_jpeg.output_height;
        return true;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const VxPixelModel model = m_jpeg.out_color_space == JCS_CMYK ? VxPixelModel::Cmyk : VxPixelModel::Rgb;
        // Built here, outside any function that arms the jump, since it has a destructor.
        const std::unique_ptr<VxColorTransform> transform = createColorTransform(model);
        VxImageBitmap* bitmap = addFrame(frames);
        if (bitmap == nullptr)
            return false;
        // addFrame made the bitmap upright, but the rows arrive as stored. Swapping the sides
        // keeps the pixel count, so the same buffer fits.
        if (m_orientation.transpose)
            std::swap(bitmap->width, bitmap->height);
        if (!readPixels(*bitmap))
            return false;

        // Files with Adobe's marker store inks inverted, 255 for none. Both conversions below need
        // 0 for none, so this has to come first.
        if (model == VxPixelModel::Cmyk && m_jpeg.saw_Adobe_marker) {
            for (uint32_t& inks : bitmap->pixels())
                inks = ~inks;
        }
        // A profile's transform replaces the simple ink formula. RGB pixels without a transform
        // are already final.
        if (transform)
            transform->apply(*bitmap);
        else if (model == VxPixelModel::Cmyk)
            convertInksToPixels(*bitmap);

        // This must come before the transpose. For EXIF value 6 the other order would turn the
        // image counterclockwise.
        VxImageBitmapFlip(*bitmap, m_orientation.mirror, m_orientation.flip);
        // The exchange moves the stored pixels into a temporary and empties the bitmap, so source
        // and destination are never the same buffer.
        return !m_orientation.transpose || VxImageBitmapTranspose(std::exchange(*bitmap, {}), *bitmap);
    }

    std::unique_ptr<VxColorTransform> createColorTransform(VxPixelModel model)
    {
        JOCTET* bytes;
        unsigned size;
        // On false, bytes was not set and must not be given an owner.
        if (!readProfile(bytes, size))
            return nullptr;
        // libjpeg allocates the joined profile and leaves freeing it to the caller. The owner sits
        // here because readProfile arms the jump and may hold no destructor.
        const VxOwnedBuffer<JOCTET> profile(bytes);
        return VxImageCreateColorTransform(VxIccColorSpace{{bytes, size}}, model);
    }

    // Joins the profile's chunks, if they are all there and agree.
    bool readProfile(JOCTET*& bytes, unsigned& size)
    {
        if (setjmp(m_errors.failure))
            return false;
        return jpeg_read_icc_profile(&m_jpeg, &bytes, &size);
    }

    bool readPixels(VxImageBitmap& bitmap)
    {
        if (setjmp(m_errors.failure))
            return false;
        jpeg_start_decompress(&m_jpeg);
        // jpeg_read_scanlines advances output_scanline, which both picks the row and ends the
        // loop.
        while (m_jpeg.output_scanline < m_jpeg.output_height) {
            auto row = reinterpret_cast<JSAMPROW>(bitmap.row(m_jpeg.output_scanline).data());
            jpeg_read_scanlines(&m_jpeg, &row, 1);
        }
        jpeg_finish_decompress(&m_jpeg);
        return true;
    }

    ErrorManager m_errors;
    // Zeroed so that the destructor can run even if loadHeader was never called.
    jpeg_decompress_struct m_jpeg{};
    Orientation m_orientation;
};

// Has libjpeg write straight into the free end of a vector.
struct VectorDestination : jpeg_destination_mgr {
    explicit VectorDestination(std::vector<uint8_t>& bytes) : jpeg_destination_mgr{}, output(bytes)
    {
        init_destination = [](j_compress_ptr jpeg) { of(jpeg).grow(); };
        // libjpeg calls this only when the block is completely full, so a new one can follow
        // without a gap.
        empty_output_buffer = [](j_compress_ptr jpeg) -> boolean { return of(jpeg).grow(); };
        // Cuts off the unused end. A 5000-byte file grows an empty vector to 8192 with 3192 free,
        // and is cut back to 5000.
        term_destination = [](j_compress_ptr jpeg) {
            of(jpeg).output.resize(of(jpeg).output.size() - of(jpeg).free_in_buffer);
        };
    }

    static VectorDestination& of(j_compress_ptr jpeg) { return *static_cast<VectorDestination*>(jpeg->dest); }

    bool grow()
    {
        constexpr size_t kStep = 4096;
        output.resize(output.size() + kStep);
        // Worked out anew each time, since the resize may have moved the vector's storage.
        next_output_byte = output.data() + output.size() - kStep;
        free_in_buffer = kStep;
        return true;
    }

    std::vector<uint8_t>& output;
};

// Split from VxImageWriteJpeg so that the objects with destructors stay in the caller, outside the
// armed function. On false the output may end in a partial file, which the caller must not use.
bool compress(jpeg_compress_struct& jpeg, VectorDestination& destination, const VxImageBitmap& bitmap, uint16_t density)
{
    if (setjmp(static_cast<ErrorManager*>(jpeg.err)->failure))
        return false;
    jpeg_create_compress(&jpeg);
    // Set after the create call, which clears the struct except for err.
    jpeg.dest = &destination;
    jpeg.image_width = bitmap.width;
    jpeg.image_height = bitmap.height;
    // The input format must be known before jpeg_set_defaults, which chooses the file's colour
    // space from it. The fourth byte of each pixel is skipped.
    jpeg.input_components = sizeof(uint32_t);
    jpeg.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, Vxjpegquality, TRUE);
    // Comes after the defaults, which would reset it. With 0 the unit stays at its default, which
    // states no resolution.
    if (density != 0) {
        jpeg.density_unit = kDotsPerInch;
        jpeg.X_density = jpeg.Y_density = density;
    }

    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        // libjpeg's interface wants a mutable row but only reads it when compressing.
        auto row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(bitmap.row(jpeg.next_scanline).data()));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

} // namespace

std::unique_ptr<VxImageLoader> VxImageJpegLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxJpegImageLoader>(bytes);
}

bool VxImageWriteJpeg(const VxImageBitmap& bitmap, const VxImageMetadata& metadata, std::vector<uint8_t>& output)
{
    ErrorManager errors;
    VectorDestination destination(output);
    jpeg_compress_struct jpeg{.err = &errors};
    const bool written = compress(jpeg, destination, bitmap, VxTruncate<uint16_t>(metadata.density.value_or(0)));
    // Needed on both outcomes. If the create call failed early, the zeroed struct leaves nothing
    // to release.
    jpeg_destroy_compress(&jpeg);
    return written;
}
