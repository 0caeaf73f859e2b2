/*
 * Packs bitmaps into run-length packets and unpacks them again. A bitmap takes one of three forms:
 * one bit plane for each colour when colours are few, packed palette indices when there are more,
 * or plain 32-bit pixels when it cannot be indexed. The form is not stored; the decoder derives it
 * from the number of colours, so both sides must keep the same thresholds, row alignment and bit
 * order. Transparency travels apart in a one-bit mask, which is applied last.
 */
#include "engine/images/bitmap/compressed_bitmap.h"

#include <algorithm>

namespace {

constexpr uint8_t kRunFlag = 0x80;
constexpr size_t kMaxPacketLength = 0x7F;
constexpr size_t kBitRowAlignment = 4;
constexpr size_t kMaxNibbleColors = 16;

// Each packet starts with a control byte: the high bit marks a run, the low seven bits give the
// length. A run is followed by one element, other packets by all of theirs. The bytes A A A B C C
// become 0x83 A, 0x01 B, 0x82 C, and 300 equal ones become runs of 127, 127 and 46.
template<typename Element>
std::vector<uint8_t> encodePackets(std::span<const Element> elements)
{
    std::vector<uint8_t> packets;
    VxByteWriter writer(packets, std::endian::big);
    while (!elements.empty()) {
        const auto repeatsAt = [&](size_t index) {
            return index + 1 < elements.size() && elements[index] == elements[index + 1];
        };
        const bool isRun = repeatsAt(0);
        const size_t limit = std::min(elements.size(), kMaxPacketLength);
        size_t length = 1;
        // A literal packet stops just before two equal elements, leaving them to start a run. The
        // length begins at 1, so every round makes progress.
        while (length < limit && (isRun ? elements[length] == elements[0] : !repeatsAt(length)))
            ++length;

        writer.write<uint8_t>(length | (isRun ? kRunFlag : 0));
        for (const Element element : elements.first(isRun ? 1 : length))
            writer.write<Element>(element);
        elements = elements.subspan(length);
    }
    return packets;
}

template<typename Element>
bool decodePackets(VxBytes packets, std::span<Element> elements)
{
    VxByteReader reader(packets, std::endian::big);
    while (reader.ok() && reader.remaining() > 0) {
        const auto control = reader.read<uint8_t>();
        const size_t length = control & kMaxPacketLength;
        // Checked before writing, so that packets cannot run past the end of the output.
        if (length > elements.size())
            return false;
        if (control & kRunFlag)
            std::fill_n(elements.begin(), length, reader.read<Element>());
        else
            std::generate_n(elements.begin(), length, [&] { return reader.read<Element>(); });
        elements = elements.subspan(length);
    }
    // Packets that end early but whole are accepted; the elements they do not reach keep what the
    // caller put there.
    return reader.ok();
}

// `isSet` is asked about each pixel by its position in the whole bitmap.
template<typename IsSet>
std::vector<uint8_t> makeBitRows(uint32_t width, uint32_t height, IsSet isSet)
{
    std::vector<uint8_t> bits;
    for (size_t y = 0; y < height; ++y)
        VxImageAppendPackedRow(bits, width, 1, kBitRowAlignment, [&](size_t x) { return isSet(y * width + x); });
    return bits;
}

std::vector<uint8_t> makePlane(const VxImageIndexedBitmap& indexed, size_t index)
{
    return makeBitRows(indexed.width, indexed.height,
                       [&](size_t position) { return indexed.indices[position] == index; });
}

bool decodeRows(VxBytes packets, size_t rowSize, uint32_t height, std::vector<uint8_t>& rows)
{
    // The vector is reused from plane to plane, so it is zeroed each time, and rows that the
    // packets do not reach read as 0 bits.
    rows.assign(rowSize * height, 0);
    return decodePackets<uint8_t>(packets, rows);
}

unsigned bitsPerIndex(size_t colorCount)
{
    // The encoder and the decoder both ask this with the number of opaque colours: 16 still give 4
    // bits, 17 give 8.
    return colorCount <= kMaxNibbleColors ? 4 : 8;
}

uint32_t pixelOf(const VxColor& color)
{
    return VxColorFromComponents(color.red, color.green, color.blue).pixel;
}

bool decodeIndices(const VxImageCompressedBitmap& compressed, VxImageBitmap& bitmap)
{
    const unsigned bits = bitsPerIndex(compressed.colors.size());
    const size_t rowSize = VxImageRowSize(bitmap.width * bits);
    std::vector<uint8_t> rows;
    // The colour count is tested first because the colours are copied into a palette of exactly
    // that maximum size.
    if (compressed.colors.size() > kVxImageMaxPaletteSize || !decodeRows(compressed.data, rowSize, bitmap.height, rows))
        return false;

    // Filled to full size, so an index beyond the given colours finds a clear pixel instead of
    // reading past the colours.
    VxImagePalette palette(kVxImageMaxPaletteSize, kVxPixelClear);
    std::transform(compressed.colors.begin(), compressed.colors.end(), palette.begin(), pixelOf);
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const VxBytes row = VxBytes(rows).subspan(y * rowSize);
        for (uint32_t x = 0; x < bitmap.width; ++x)
            bitmap.row(y)[x] = palette[VxImageGetPackedPixel(row, x, bits, VxPackingOrder::LowBitsFirst)];
    }
    return true;
}

bool decodePlanes(const VxImageCompressedBitmap& compressed, VxImageBitmap& bitmap)
{
    const size_t rowSize = VxImageRowSize(bitmap.width, kBitRowAlignment);
    std::vector<uint8_t> rows;
    for (size_t index = 0; index < compressed.colors.size(); ++index) {
        // Each colour needs its own plane. A pixel set in no plane keeps the 0 from creation, and
        // one set in two takes the later colour.
        if (index >= compressed.planes.size() || !decodeRows(compressed.planes[index], rowSize, bitmap.height, rows))
            return false;
        VxImageBitmapSetPixelsFromBits(bitmap, rows, rowSize, pixelOf(compressed.colors[index]));
    }
    return true;
}

bool applyMask(VxBytes mask, VxImageBitmap& bitmap)
{
    // Whatever alpha the decoded pixels had is dropped here; without a mask the whole bitmap is
    // opaque.
    VxImageBitmapSetAlpha(bitmap, UINT8_MAX);
    if (mask.empty())
        return true;

    const size_t rowSize = VxImageRowSize(bitmap.width, kBitRowAlignment);
    std::vector<uint8_t> rows;
    if (!decodeRows(mask, rowSize, bitmap.height, rows))
        return false;
    // A mask bit of 1 means opaque, while the call below writes where bits are 1. Inverting
    // selects the pixels to clear, including those that a short mask did not reach.
    for (uint8_t& byte : rows)
        byte = ~byte;
    VxImageBitmapSetPixelsFromBits(bitmap, rows, rowSize, kVxPixelClear);
    VxImageBitmapCheckTransparency(bitmap);
    return true;
}

} // namespace

std::vector<uint8_t> VxImageRleEncodeBytes(VxBytes bytes)
{
    return encodePackets(bytes);
}

std::vector<uint8_t> VxImageRleEncodeWords(std::span<const uint32_t> words)
{
    return encodePackets(words);
}

VxImageCompressedBitmap VxImageCompressBitmapRle(const VxImageBitmap& bitmap)
{
    if (VxImageIndexedBitmap indexed; VxImageBitmapConvertToIndexed(bitmap, indexed))
        return VxImageCompressIndexedRle(indexed);

    VxImageCompressedBitmap compressed{
        .width = bitmap.width, .height = bitmap.height, .data = VxImageRleEncodeWords(bitmap.pixels())};
    // One bit keeps only whether a pixel is visible at all, so an alpha of 128 comes back as 255.
    if (bitmap.hasTransparency) {
        compressed.mask = VxImageRleEncodeBytes(makeBitRows(
            bitmap.width, bitmap.height, [&](size_t position) { return VxPixelAlpha(bitmap.pixels()[position]) > 0; }));
    }
    return compressed;
}

VxImageCompressedBitmap VxImageCompressIndexedRle(const VxImageIndexedBitmap& indexed)
{
    VxImageCompressedBitmap compressed{.width = indexed.width, .height = indexed.height};
    const size_t opaqueCount = indexed.palette.size() - indexed.transparentIndex.has_value();
    if (indexed.transparentIndex && opaqueCount == 0) {
        compressed.mask =
            VxImageRleEncodeBytes(makeBitRows(indexed.width, indexed.height, [](size_t) { return false; }));
        // Nothing is opaque, so the mask is all 0 bits and also serves as the empty plane of a
        // single colour. Having a colour sends the decoder to the planes rather than to plain
        // pixels.
        compressed.planes = {compressed.mask};
        compressed.colors = {kVxWhite};
        return compressed;
    }

    // The mask stands in for the transparent entry, whose place goes to the last colour.
    const size_t vacated = indexed.transparentIndex ? *indexed.transparentIndex : opaqueCount;
    for (size_t place = 0; place < opaqueCount; ++place) {
        const size_t index = place == vacated ? opaqueCount : place;
        compressed.colors.push_back(VxColorFromPixel(indexed.palette[index]));
        if (opaqueCount <= kVxImageMaxPlaneCount)
            compressed.planes.push_back(VxImageRleEncodeBytes(makePlane(indexed, index)));
    }

    if (opaqueCount > kVxImageMaxPlaneCount) {
        std::vector<uint8_t> rows;
        for (uint32_t y = 0; y < indexed.height; ++y) {
            const auto placeAt = [&, row = indexed.row(y)](size_t x) {
                // Follows the same move: in that example index 3 becomes 1. When the transparent
                // entry is itself the last, its pixels take place 0, and any place would do, since
                // the mask hides them.
                return row[x] != opaqueCount ? row[x] : vacated != opaqueCount ? vacated : 0;
            };
            VxImageAppendPackedRow(rows, indexed.width, bitsPerIndex(opaqueCount), 1, placeAt,
                                   VxPackingOrder::LowBitsFirst);
        }
        compressed.data = VxImageRleEncodeBytes(rows);
    }

    if (indexed.transparentIndex) {
        // The plane marks the transparent pixels, so its inverse marks the opaque ones, as
        // applyMask expects.
        std::vector<uint8_t> opaque = makePlane(indexed, vacated);
        for (uint8_t& byte : opaque)
            byte = ~byte;
        compressed.mask = VxImageRleEncodeBytes(opaque);
    }
    return compressed;
}

bool VxImageDecompressBitmapRle(const VxImageCompressedBitmap& compressed, VxImageBitmap& bitmap)
{
    // Decoding works on a separate bitmap, so a failure leaves the caller's untouched.
    VxImageBitmap result;
    if (!VxImageBitmapCreate(compressed.width, compressed.height, result))
        return false;
    // No colours means plain pixels; otherwise the plane limit decides, just as when compressing.
    const bool decoded = compressed.colors.empty() ? decodePackets(compressed.data, result.pixels())
                         : compressed.colors.size() <= kVxImageMaxPlaneCount ? decodePlanes(compressed, result)
                                                                             : decodeIndices(compressed, result);
    if (!decoded || !applyMask(compressed.mask, result))
        return false;
    bitmap = std::move(result);
    return true;
}
