/*
 * Reads and writes BMP files. The loader takes in the headers first and keeps the depth,
 * compression, masks and reader position in members, from which the pixel step then picks a
 * palette, mask or run-length decoder. Rows are decoded in file order and the finished bitmap is
 * flipped if the file runs bottom-up. The writer chooses palette indices where the picture can be
 * converted to them and 24-bit colour otherwise, and puts out headers, palette and then rows from
 * the bottom.
 */
#include <algorithm>
#include <bit>

#include "engine/images/codecs/image_writers.h"
#include "engine/images/codecs/loaders.h"

namespace {

// The value comes straight from the file by a cast, so it can also be none of these;
// readExtendedInfo refuses such headers.
enum class Compression : uint32_t { None = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3 };

// The versions of the info header are told apart by their sizes.
enum InfoSize : uint32_t {
    // This oldest header has 16-bit sides, no compression field and palette entries of three
    // bytes.
    kCoreInfo = 12,
    kPlainInfo = 40,
    kInfoWithColorMasks = 52,
    kInfoWithAlphaMask = 56,
    kInfoV4 = 108,
    kInfoV5 = 124
};

// What a run of length 0 stands for; a greater value counts the literal pixels that follow.
enum Escape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Two bytes of signature, four of file size, four that the loader reads as the hot spot, and four
// of pixel offset.
constexpr uint32_t kFileHeaderSize = 14;
constexpr size_t kRowAlignment = 4;
constexpr unsigned kTrueColorBits = 24;

struct ChannelMasks {
    uint32_t red, green, blue, alpha;
};

constexpr ChannelMasks kFiveBitMasks{0x7C00, 0x03E0, 0x001F, 0};
constexpr ChannelMasks kEightBitMasks{0xFF0000, 0x00FF00, 0x0000FF, 0};

// Scales a masked field to 0 to 255 without shifting it down, since field and mask are shifted
// alike. The red bits 0x4000 under 0x7C00 give 16384 * 255 / 31744 = 131. The product needs 64
// bits, and an empty mask must not become a divisor.
uint8_t extractChannel(uint32_t value, uint32_t mask)
{
    return mask == 0 ? 0 : static_cast<uint8_t>(uint64_t{value & mask} * UINT8_MAX / mask);
}

class VxImageBmpLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;

private:
    bool loadHeader(VxImageHeader& header) override
    {
        m_reader.skip(sizeof(uint16_t) + sizeof(uint32_t)); // The signature and the file size.
        // Braces guarantee that the two reads run from left to right; function arguments would
        // not.
        header.hotSpot = {m_reader.read<int16_t>(), m_reader.read<int16_t>()};
        m_pixelOffset = m_reader.read<uint32_t>();

        m_infoSize = m_reader.read<uint32_t>();
        const bool isCore = m_infoSize == kCoreInfo;
        header.width = isCore ? m_reader.read<uint16_t>() : m_reader.read<uint32_t>();
        // A negative height marks rows stored from the top. The 64-bit type lets even the lowest
        // int32_t be negated.
        const int64_t height = isCore ? m_reader.read<uint16_t>() : m_reader.read<int32_t>();
        header.height = static_cast<uint32_t>(std::abs(height));
        m_isTopDown = height < 0;
        const auto planeCount = m_reader.read<uint16_t>();
        m_bits = m_reader.read<uint16_t>();

        m_masks = m_bits == 16 ? kFiveBitMasks : kEightBitMasks;
        const bool hasKnownDepth = (std::has_single_bit(m_bits) && m_bits <= 32) || m_bits == kTrueColorBits;
        // A core header skips readExtendedInfo and keeps the defaults: no compression and a colour
        // count of 0. The reader is asked last, so that it covers all reads before it.
        return planeCount == 1 && hasKnownDepth && (isCore || readExtendedInfo()) && m_reader.ok();
    }

    bool readExtendedInfo()
    {
        constexpr uint32_t kKnownSizes[] = {kPlainInfo, kInfoWithColorMasks, kInfoWithAlphaMask, kInfoV4, kInfoV5};
        m_compression = static_cast<Compression>(m_reader.read<uint32_t>());
        m_colorCount = m_reader.skip(3 * sizeof(uint32_t)).read<uint32_t>(); // After the image size and resolution.
        // Byte 54 is where the masks start in either layout: inside a longer header, or right
        // after the plain one.
        m_reader.seek(kFileHeaderSize + kPlainInfo);

        // The masks lie in the header, or right behind one that has no room for them.
        if (m_compression == Compression::BitFields) {
            m_masks = {m_reader.read<uint32_t>(), m_reader.read<uint32_t>(), m_reader.read<uint32_t>(),
                       m_infoSize >= kInfoWithAlphaMask ? m_reader.read<uint32_t>() : 0};
        }
        // Leaves the reader behind both header and masks. A plain header with three masks ends at
        // 66, past 14 + 40; a V4 header ends at 14 + 108 = 122, past its masks.
        m_reader.seek(std::max<uint64_t>(m_reader.position(), uint64_t{kFileHeaderSize} + m_infoSize));
        // Masks need at least 8 bits per pixel, because decodeRow then takes whole bytes for each
        // pixel and would overrun a row of smaller ones.
        return std::count(std::begin(kKnownSizes), std::end(kKnownSizes), m_infoSize) > 0 &&
               (m_compression < Compression::BitFields || (m_compression == Compression::BitFields && m_bits >= 8));
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const size_t headerEnd = m_reader.position();
        if (m_bits <= 8)
            readPalette();
        // An offset that points into the headers or past the data is ignored, and the pixels are
        // taken from where the reader stands.
        if (m_pixelOffset >= headerEnd && m_pixelOffset < m_bytes.size())
            m_reader.seek(m_pixelOffset);

        const bool isRunLength = m_compression == Compression::RunLength8 || m_compression == Compression::RunLength4;
        // Rows are padded to 4 bytes: 5 pixels of 24 bits fill 15 bytes and take up 16.
        const size_t rowSize = VxImageRowSize(getHeader()->width * m_bits, kRowAlignment);
        // Uncompressed rows are claimed in one piece, so a file that is too short fails before a
        // frame is added.
        const VxBytes rows = m_reader.take(isRunLength ? 0 : rowSize * getHeader()->height);
        VxImageBitmap* bitmap = m_reader.ok() ? addFrame(frames) : nullptr;
        if (bitmap == nullptr)
            return false;

        if (isRunLength)
            decodeRuns(*bitmap, m_compression == Compression::RunLength4 ? 4 : 8);
        for (uint32_t y = 0; !isRunLength && y < bitmap->height; ++y)
            decodeRow(rows.subspan(y * rowSize, rowSize), bitmap->row(y));
        VxImageBitmapFlip(*bitmap, false, !m_isTopDown);
        VxImageBitmapCheckTransparency(*bitmap);
        // Run-length data that stops before its end-of-bitmap code leaves the reader failed, and
        // so the load fails too.
        return m_reader.ok();
    }

    void readPalette()
    {
        const size_t entrySize = m_infoSize == kCoreInfo ? 3 : 4;
        // A count of 0 stands for the full 2 to the power of the depth, such as 16 entries for 4
        // bits. All entries are consumed, but those beyond the size of m_palette are dropped, and
        // indices without an entry stay clear.
        VxBytes entries = m_reader.take((m_colorCount != 0 ? m_colorCount : 1u << m_bits) * entrySize);
        for (size_t index = 0; index < m_palette.size() && !entries.empty();
             ++index, entries = entries.subspan(entrySize))
            m_palette[index] = VxPixelPack(entries[2], entries[1], entries[0]);
    }

    void decodeRow(VxBytes row, std::span<uint32_t> pixels) const
    {
        if (m_bits <= 8 && m_compression == Compression::None) {
            for (size_t x = 0; x < pixels.size(); ++x)
                pixels[x] = m_palette[VxImageGetPackedPixel(row, x, m_bits)];
            return;
        }

        const uint8_t* next = row.data();
        for (uint32_t& pixel : pixels) {
            uint32_t value = 0;
            // Bytes are joined with the lowest first, so blue, green and red land in the low,
            // second and third byte.
            for (unsigned shift = 0; shift < m_bits; shift += 8)
                value |= uint32_t{*next++} << shift;
            // Plain 24- and 32-bit pixels already have the layout of a bitmap word. Setting the
            // alpha bits makes them opaque, whatever a fourth byte holds.
            if (m_compression == Compression::None && m_bits >= kTrueColorBits) {
                pixel = value | kVxPixelAlphaMask;
                continue;
            }
            // Without an alpha mask the pixel is opaque; extractChannel alone would return 0 and
            // make it clear.
            pixel = VxPixelPack(extractChannel(value, m_masks.red), extractChannel(value, m_masks.green),
                                extractChannel(value, m_masks.blue),
                                m_masks.alpha != 0 ? extractChannel(value, m_masks.alpha) : UINT8_MAX);
        }
    }

    void decodeRuns(VxImageBitmap& bitmap, unsigned bits)
    {
        uint64_t x = 0, y = 0;
        // Pixels outside the bitmap are dropped but still move x on, so runs that are too long do
        // no harm to memory or to the position.
        const auto put = [&](uint8_t index) {
            if (x < bitmap.width && y < bitmap.height)
                bitmap.row(static_cast<uint32_t>(y))[x] = m_palette[index];
            ++x;
        };

        while (m_reader.ok()) {
            const auto count = m_reader.read<uint8_t>(), value = m_reader.read<uint8_t>();
            if (count > 0) {
                // For 4 bits, value holds two indices that take turns: a count of 5 uses them in
                // the order 0, 1, 0, 1, 0.
                for (unsigned index = 0; index < count; ++index)
                    put(VxImageGetPackedPixel({&value, 1}, index % (8 / bits), bits));
            } else if (value == kEndOfLine) {
                x = 0;
                ++y;
            } else if (value == kEndOfBitmap) {
                return;
            } else if (value == kDelta) {
                // A delta moves right and down; the pixels passed over keep what the new frame
                // held.
                x += m_reader.read<uint8_t>();
                y += m_reader.read<uint8_t>();
            } else {
                // Literal pixels are padded to 16 bits: 5 indices of 4 bits need 3 bytes and
                // occupy 4. Value is at least 3 here, as the smaller ones are escapes.
                const VxBytes literal = m_reader.take(VxImageRowSize(value * bits, sizeof(uint16_t)));
                for (unsigned index = 0; m_reader.ok() && index < value; ++index)
                    put(VxImageGetPackedPixel(literal, index, bits));
            }
        }
    }

    VxByteReader m_reader{m_bytes, std::endian::little};
    uint32_t m_pixelOffset = 0;
    uint32_t m_infoSize = 0;
    unsigned m_bits = 0;
    bool m_isTopDown = false;
    Compression m_compression = Compression::None;
    uint32_t m_colorCount = 0;
    ChannelMasks m_masks{};
    VxImagePalette m_palette = VxImagePalette(kVxImageMaxPaletteSize, kVxPixelClear);
};

void writeHeaders(VxByteWriter& writer, const VxImageBitmap& bitmap, unsigned bits, const VxImagePalette& palette)
{
    // The offset counts from the signature: two palette entries put the pixels at 14 + 40 + 8 =
    // 62.
    const size_t pixelOffset = kFileHeaderSize + kPlainInfo + palette.size() * sizeof(uint32_t);
    const size_t imageSize = VxImageRowSize(bitmap.width * bits, kRowAlignment) * bitmap.height;
    writer.append(VxBytesOf("BM"));
    writer.write<uint32_t>(pixelOffset + imageSize);
    writer.write<uint32_t>(0); // Reserved.
    writer.write<uint32_t>(pixelOffset);

    writer.write<uint32_t>(kPlainInfo);
    writer.write<uint32_t>(bitmap.width);
    // The positive height declares bottom-up rows, which VxImageWriteBmp must then deliver in that
    // order.
    writer.write<uint32_t>(bitmap.height);
    writer.write<uint16_t>(1); // Planes.
    writer.write<uint16_t>(bits);
    writer.write<uint32_t>(static_cast<uint32_t>(Compression::None));
    writer.write<uint32_t>(imageSize);
    writer.write<uint64_t>(0); // The resolutions.
    writer.write<uint32_t>(palette.size());
    writer.write<uint32_t>(0); // Important colours.

    for (const uint32_t color : palette)
        writer.write<uint32_t>(color & kVxPixelColorMask);
}

} // namespace

std::unique_ptr<VxImageLoader> VxImageBmpLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxImageBmpLoader>(bytes);
}

void VxImageWriteBmp(const VxImageBitmap& bitmap, std::vector<uint8_t>& output)
{
    VxImageIndexedBitmap indexed;
    const bool isIndexed = VxImageBitmapConvertToIndexed(bitmap, indexed);
    const unsigned indexBits = VxImageBitsPerIndex(indexed.palette.size());
    // Two-bit indices are widened to four, since the usual palette depths of the format are 1, 4
    // and 8.
    const unsigned bits = !isIndexed ? kTrueColorBits : indexBits == 2 ? 4 : indexBits;

    VxByteWriter writer(output, std::endian::little);
    writeHeaders(writer, bitmap, bits, indexed.palette);
    for (uint32_t y = bitmap.height; y-- > 0;) {
        if (isIndexed) {
            VxImageAppendPackedRow(output, bitmap.width, bits, kRowAlignment,
                                   [&](size_t x) { return indexed.row(y)[x]; });
        } else {
            // Treats a row as a string of bytes in the order blue, green, red. Byte 4 is in pixel
            // 1, shifted by 8, which is its green.
            const auto byteAt = [&](size_t index) {
                return static_cast<uint8_t>(bitmap.row(y)[index / 3] >> index % 3 * 8);
            };
            VxImageAppendPackedRow(output, bitmap.width * 3, 8, kRowAlignment, byteAt);
        }
    }
}
