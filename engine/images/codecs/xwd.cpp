/*
 * Reads window dumps: a fixed row of big-endian fields, a name, a colour table and then rows of
 * pixels. The header step checks the fields and stops after the name, and the frame step continues
 * from there with the same reader, so it relies on the fields and the position left behind. Each
 * pixel is then decoded by the field for bits per pixel, through the palette, the channel masks or
 * straight from its bytes.
 */
#include <algorithm>
#include <array>
#include <bit>

#include "engine/images/codecs/loaders.h"
#include "foundation/string.h"

namespace {

// The header is a row of 32-bit fields; these are the places of those that matter.
enum Field {
    kHeaderSize = 0,
    kVersion = 1,
    kDepth = 3,
    kWidth = 4,
    kHeight = 5,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColorCount = 19,
    kFieldCount = 25,
};

constexpr uint32_t kSupportedVersion = 7;
constexpr uint32_t kMaxNameSize = 256;

// Moves the mask's lowest run of bits to the top of a byte.
uint8_t extractChannel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // One past the highest bit of the run. For the mask 0x07E0 the run starts at bit 5 and is 6
    // long, so end is 11 and a full channel gives 0x07E0 << 8 >> 11 = 252. The shift is done in 64
    // bits so that a mask at the top of the word loses nothing.
    const int end = std::countr_zero(mask) + std::countr_one(mask >> std::countr_zero(mask));
    return static_cast<uint8_t>(uint64_t{value & mask} << 8 >> end);
}

class VxImageXwdLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;

private:
    bool loadHeader(VxImageHeader& header) override
    {
        for (uint32_t& field : m_fields)
            field = m_reader.read<uint32_t>();
        // The fields take 100 bytes and the name fills the rest of the header. A stated size below
        // 100 wraps round to a huge number, which the limit on the name then refuses.
        const uint32_t nameSize = m_fields[kHeaderSize] - sizeof m_fields;
        if (m_fields[kVersion] != kSupportedVersion || nameSize > kMaxNameSize ||
            m_fields[kColorCount] > kVxImageMaxPaletteSize)
            return false;

        const std::string_view name = VxTextOf(m_reader.take(nameSize));
        header.name = VxStringFromNative(name.substr(0, name.find('\0')));
        header.width = m_fields[kWidth];
        header.height = m_fields[kHeight];
        // One check after all the reads covers a file that ends anywhere in the header.
        return m_reader.ok();
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        // Each entry takes 12 bytes, and only the high byte of each 16-bit channel is kept.
        // Colours go by their position, and loadHeader has already limited their count to the size
        // of the palette.
        for (uint32_t index = 0; index < m_fields[kColorCount]; ++index) {
            const auto highByte = [this] { return static_cast<uint8_t>(m_reader.read<uint16_t>() >> 8); };
            m_reader.skip(sizeof(uint32_t)); // The pixel value.
            // Declared one after another, the three are read in this order. As arguments of one
            // call they could be read in any order.
            const uint8_t red = highByte(), green = highByte(), blue = highByte();
            m_reader.skip(sizeof(uint16_t)); // The flags.
            m_palette[index] = VxPixelPack(red, green, blue);
        }

        // Of one-bit planes only the first is used, but all must be there.
        const uint32_t bits = m_fields[kBitsPerPixel];
        const size_t rowSize = m_fields[kBytesPerLine];
        const VxBytes rows = m_reader.take(rowSize * m_fields[kHeight]);
        const uint64_t planeCount = bits != 1 ? 1 : m_fields[kDepth] == 24 ? 32 : m_fields[kDepth];
        // Any other number of bits is decoded as 32, so the row must be long enough for that.
        const uint64_t bitsRead = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ? bits : 32;
        // The first plane is already taken, hence the 1. With 4 planes of 1000 bytes, 3000 must
        // remain: 3000 / 1000 + 1 = 4.
        if (!m_reader.ok() || rowSize < VxImageRowSize(m_fields[kWidth] * bitsRead) ||
            planeCount > m_reader.remaining() / rows.size() + 1)
            return false;

        VxImageBitmap* bitmap = addFrame(frames);
        for (uint32_t y = 0; bitmap != nullptr && y < bitmap->height; ++y) {
            for (uint32_t x = 0; x < bitmap->width; ++x)
                bitmap->row(y)[x] = decodePixel(rows.subspan(y * rowSize, rowSize), x);
        }
        return bitmap != nullptr;
    }

    uint32_t decodePixel(VxBytes row, size_t x) const
    {
        switch (m_fields[kBitsPerPixel]) {
        case 1: return VxImageGetPackedPixel(row, x, 1) ? kVxPixelWhite : kVxPixelBlack;
        case 4: return m_palette[VxImageGetPackedPixel(row, x, 4, VxPackingOrder::LowBitsFirst)];
        case 8: return m_palette[row[x]];
        case 16: {
            // The low byte comes first here, although the header's fields are big-endian.
            const uint32_t word = row[2 * x] | row[2 * x + 1] << 8;
            return VxPixelPack(extractChannel(word, m_fields[kRedMask]), extractChannel(word, m_fields[kGreenMask]),
                               extractChannel(word, m_fields[kBlueMask]));
        }
        // Packed three bytes a pixel, red first, as the 32-bit form without its fourth byte.
        case 24: return VxPixelPack(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        case 32: return VxPixelPack(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
        default: return VxPixelPack(row[4 * x + 3], row[4 * x + 2], row[4 * x + 1]);
        }
    }

    VxByteReader m_reader{m_bytes, std::endian::big};
    std::array<uint32_t, kFieldCount> m_fields{};
    // Starts out black, so an index beyond the file's own colours gives a black pixel.
    VxImagePalette m_palette = VxImagePalette(kVxImageMaxPaletteSize, kVxPixelBlack);
};

} // namespace

std::unique_ptr<VxImageLoader> VxImageXwdLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxImageXwdLoader>(bytes);
}
