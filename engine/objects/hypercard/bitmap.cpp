/*
 * Decodes 1-bit planes and turns them into image controls. parseBlock, setIcon or setCursor fills
 * the image and mask planes of a VxHcBitmap, and makeImage then merges the two into pixels and
 * empties them. Compressed pictures go through BitmapDecoder, which runs opcodes over an output
 * buffer and undoes the row transform that is in force when a row is completed. The pattern table
 * is shared by all decoders, so the order in which pictures are decoded can affect their pixels.
 */
#include "engine/objects/hypercard/bitmap.h"

#include "engine/controls/image/image.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/objects/hypercard/importer.h"

#include <algorithm>
#include <array>

namespace {

// Filled by one opcode and read by another, this lasts from one picture to the next, and from one import to the next.
std::array<uint8_t, 8> patterns{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Room below the plane for opcodes that run past its last row; run() cuts it off again.
constexpr size_t kSpareRows = 64;

// Each bit, from the left, takes the XOR of itself and the bit before it as changed; width is 1 or 2 bits.
uint8_t runningXor(uint8_t byte, uint8_t& carry, unsigned width)
{
    // With a width of 1 and no carry, 0x88 becomes 0xF0: the first set bit turns the pixels on and
    // the next turns them off. The carry keeps the last result, so the following byte goes on from
    // there.
    const unsigned mask = (1u << width) - 1;
    uint8_t result = 0;
    for (int shift = 8 - int(width); shift >= 0; shift -= int(width)) {
        carry = uint8_t(((byte >> shift) & mask) ^ carry);
        result = uint8_t(result | carry << shift);
    }
    return result;
}

// Good for one picture: run() moves the output buffer out, and the positions are not reset.
class BitmapDecoder {
public:
    BitmapDecoder(uint16_t width, VxBytes input, uint16_t height)
        : m_row(VxHcPlane::rowBytes(width)),
          m_end(m_row * height),
          m_input(input),
          m_output((size_t{height} + kSpareRows) * m_row)
    {}

    std::vector<uint8_t> run()
    {
        while (m_at < m_end && m_in < m_input.size()) {
            uint8_t opcode = m_input[m_in++];
            // One 0x00 ahead of an opcode is skipped. If a second follows, it is taken as an
            // opcode that writes nothing.
            if (opcode == 0x00) {
                if (m_in == m_input.size())
                    break;
                opcode = m_input[m_in++];
            }
            // After an unknown opcode the rest of the input cannot be interpreted. What has been
            // decoded is kept, and the bytes not reached are still zero, which is white.
            if (!step(opcode)) {
                m_output.resize(m_end);
                return std::move(m_output);
            }
        }
        if (m_at > m_end)
            VxHcImportLog("Error: ran off end of image at offset %zu line %zu", m_in, m_at / m_row - 1);
        m_output.resize(m_end);
        return std::move(m_output);
    }

private:
    bool step(uint8_t opcode)
    {
        const uint8_t count = opcode & 0x1F;
        const size_t before = m_at;
        // The low four bits count zero bytes and the high bits count the literal bytes after them:
        // 0x23 writes three zeros and then copies two bytes.
        if (opcode < 0x80) {
            zeros(opcode & 0x0F);
            copy(opcode >> 4);
        } else if (opcode >= 0xE0) {
            // 0xE2 writes 32 zeros; 0xC2, in the next branch, copies 16 bytes.
            zeros(size_t{count} * 16);
        } else if (opcode >= 0xC0) {
            copy(size_t{count} * 8);
        } else if (opcode >= 0xA0) {
            // Held for the next opcode that goes to wholeRows, after which it returns to 1. The
            // byte-wise opcodes neither use nor reset it.
            m_repeat = count;
            return true;
        } else if (opcode >= 0x90 || opcode == 0x87) {
            VxHcImportLog("Unknown BMAP opcode %x at offset %zu, line %zu", opcode, m_in, m_at / m_row);
            return false;
        } else {
            // Returns before the transform below, so rows written here keep the bytes as they are.
            wholeRows(opcode);
            m_repeat = 1;
            return true;
        }
        // Without the test against before, an opcode that writes nothing, such as 0xC0, would
        // transform a finished row a second time, or at the very start make the row number wrap
        // below zero.
        if (m_at != before && m_at % m_row == 0)
            transformRow(m_at / m_row - 1);
        return true;
    }

    void wholeRows(uint8_t opcode)
    {
        switch (opcode) {
        case 0x80: copy(m_row); break;
        case 0x81: fill(0x00); break;
        case 0x82: fill(0xFF); break;
        // Replaces the pattern byte at the current position, then draws with it as 0x84 does. If
        // the input has ended, the old byte stays.
        case 0x83:
            if (m_in < m_input.size())
                patterns[m_pattern] = m_input[m_in++];
            [[fallthrough]];
        case 0x84:
            // Successive rows take successive pattern bytes, wrapping after eight. From position 6
            // with a repeat of 3, the rows use bytes 6, 7 and 0, and the position becomes 1.
            for (size_t row = 0; row < m_repeat; ++row) {
                for (size_t index = 0; index < m_row; ++index)
                    put(patterns[(m_pattern + row) & 7]);
            }
            m_pattern = (m_pattern + m_repeat) & 7;
            break;
        case 0x85: repeatRowsAbove(1); break;
        case 0x86: repeatRowsAbove(2); break;
        // 0x88 to 0x8F arrive here. They write nothing and choose the transform for the rows that
        // follow.
        default: m_mode = opcode; break;
        }
    }

    // Advances even when there is no room to write, so that run() still sees the overrun and
    // stops.
    void put(uint8_t byte)
    {
        if (m_at < m_output.size())
            m_output[m_at] = byte;
        ++m_at;
    }
    // Bytes at or beyond the end of the plane count as zero.
    uint8_t at(size_t index) const { return index < m_output.size() ? m_output[index] : 0; }
    void zeros(size_t count)
    {
        for (size_t index = 0; index < count; ++index)
            put(0);
    }
    void copy(size_t count)
    {
        for (size_t index = 0; index < count; ++index)
            put(m_in < m_input.size() ? m_input[m_in++] : 0);
    }
    void fill(uint8_t byte)
    {
        for (size_t index = 0; index < m_repeat * m_row; ++index)
            put(byte);
    }
    // Rows above the first are white.
    void repeatRowsAbove(size_t distance)
    {
        // Reads back what it has just written, since m_at moves with each put. At a distance of 2,
        // rows A and B above therefore continue as A, B, A.
        for (size_t index = 0; index < m_repeat * m_row; ++index)
            put(m_at >= distance * m_row ? at(m_at - distance * m_row) : 0);
    }

    void xorWithRowAbove(size_t start, size_t distance)
    {
        // Rows with no row that far above them stay as they are: the first for a distance of 1,
        // the first two for 2.
        if (start < distance * m_row)
            return;
        for (size_t index = 0; index < m_row; ++index)
            m_output[start + index] ^= m_output[start - distance * m_row + index];
    }

    void transformRow(size_t row)
    {
        const size_t start = row * m_row;
        // An overrun can end beyond even the spare rows, where there are no bytes to change.
        if (start + m_row > m_output.size())
            return;
        uint8_t* bytes = m_output.data() + start;
        uint8_t carry = 0;
        switch (m_mode) {
        case 0x88:
            // Works from left to right on bytes already changed: 01 02 04 08 becomes 01 02 05 0A.
            // The picture's first row is left alone.
            for (size_t index = 2; row > 0 && index < m_row; ++index)
                bytes[index] ^= bytes[index - 2];
            break;
        case 0x8A: xorWithRowAbove(start, 1); break;
        case 0x8B: xorWithRowAbove(start, 2); break;
        case 0x8C:
        case 0x8D:
            // The carry starts at 0 for the row and runs on across its bytes. For 0x8D the row
            // above is applied afterwards, to the finished result.
            for (size_t index = 0; index < m_row; ++index)
                bytes[index] = runningXor(bytes[index], carry, 1);
            if (m_mode == 0x8D)
                xorWithRowAbove(start, 1);
            break;
        case 0x8E:
            for (size_t index = 0; index < m_row; ++index)
                bytes[index] = runningXor(bytes[index], carry, 2);
            xorWithRowAbove(start, 2);
            break;
        case 0x8F:
            for (size_t index = 1; row > 0 && index < m_row; ++index)
                bytes[index] ^= bytes[index - 1];
            break;
        default: break;
        }
    }

    // m_row must stay declared before m_end and m_output, because members are initialized in the
    // order of declaration and both are computed from it.
    const size_t m_row;
    const size_t m_end;
    VxBytes m_input;
    std::vector<uint8_t> m_output;
    size_t m_in = 0;
    size_t m_at = 0;
    size_t m_repeat = 1;
    // 0x89 has no case in transformRow, so rows stay unchanged until another mode is set.
    uint8_t m_mode = 0x89;
    size_t m_pattern = 0;
};

bool fitsAnImage(const VxHcRect& rect)
{
    // Widened first, because the product of two 16-bit sizes can overflow an int.
    return uint64_t{rect.width} * rect.height <= kVxImageMaxPixelCount;
}

// The rectangle of a picture, widened to whole words. Absent when it is upside down.
std::optional<VxHcRect> readPictureRect(VxHcBytes& block, size_t offset)
{
    const int32_t top = block.i16(offset);
    const int32_t left = block.i16(offset + 2);
    const int32_t bottom = block.i16(offset + 4);
    const int32_t right = block.i16(offset + 6);
    const int32_t x = left & ~31; // Rounds towards minus infinity, as it should for negative positions.
    if (right < left || bottom < top)
        return std::nullopt;
    // A left of -5 and a right of 40 give an x of -32 and a width of 96, which covers -32 to 64.
    const int32_t width = (right - x + 31) & ~31;
    // The widest rectangle rounds up to 65536, which would become 0 in the 16-bit field.
    if (width > UINT16_MAX || x < INT16_MIN)
        return std::nullopt;
    return VxHcRect{int16_t(x), int16_t(top), uint16_t(width), uint16_t(bottom - top)};
}

// Copies short rows to the start of longer ones and leaves the remaining bytes zero. The data must
// hold rows * rowLength bytes, and rowLength must not exceed rowBytes.
std::vector<uint8_t> takeRows(VxBytes data, size_t rowLength, size_t rows, size_t rowBytes)
{
    std::vector<uint8_t> bits(rows * rowBytes);
    for (size_t row = 0; row < rows; ++row)
        std::copy_n(data.begin() + ptrdiff_t(row * rowLength), rowLength, bits.begin() + ptrdiff_t(row * rowBytes));
    return bits;
}

// The plane laid into a larger rectangle, white around it.
void widen(VxHcPlane& plane, const VxHcRect& to)
{
    // The new rectangle must enclose the old one, and their left edges must differ by a multiple
    // of 8, because whole bytes are moved and no bits are shifted.
    const size_t fromRow = VxHcPlane::rowBytes(plane.rect.width);
    const size_t toRow = VxHcPlane::rowBytes(to.width);
    std::vector<uint8_t> bits(toRow * to.height);
    const size_t byteOffset = size_t(plane.rect.x - to.x) / 8;
    const size_t rowOffset = size_t(plane.rect.y - to.y);
    for (size_t row = 0; row < plane.rect.height; ++row)
        std::copy_n(plane.bits.begin() + ptrdiff_t(row * fromRow), fromRow,
                    bits.begin() + ptrdiff_t((row + rowOffset) * toRow + byteOffset));
    plane.bits = std::move(bits);
    plane.rect = to;
}

} // namespace

std::vector<uint8_t> VxHcDecodeBitmap(uint16_t width, VxBytes compressed, uint16_t height)
{
    if (width == 0 || height == 0 || !fitsAnImage({0, 0, width, height}))
        return {};
    return BitmapDecoder(width, compressed, height).run();
}

bool VxHcBitmap::parseBlock(VxHcBytes block, uint8_t version, VxHcImporter& importer)
{
    // From version 2 the fields after the id lie 4 bytes further on: the mask's rectangle is at 32
    // instead of 28, and the data at 64 instead of 60.
    const size_t shift = version >= 2 ? 4 : 0;
    id = block.u32(8);
    importer.noteId(id);
    const std::optional<VxHcRect> maskRect = readPictureRect(block, 28 + shift);
    const std::optional<VxHcRect> imageRect = readPictureRect(block, 36 + shift);
    const uint32_t maskSize = block.u32(52 + shift);
    if (!block.ok())
        return false;

    const VxBytes data = block.rest(60 + shift);
    // The mask's bytes come first and the image's follow. The size is capped at what the block
    // holds, so the subspan for the image below stays in range.
    const VxBytes maskData = data.first(std::min<size_t>(maskSize, data.size()));
    if (maskRect && maskSize != 0) {
        mask.rect = *maskRect;
        mask.bits = VxHcDecodeBitmap(maskRect->width, maskData, maskRect->height);
    }
    if (imageRect && imageRect->width != 0 && imageRect->height != 0) {
        image.rect = *imageRect;
        image.bits = VxHcDecodeBitmap(imageRect->width, data.subspan(maskData.size()), imageRect->height);
    }
    return true;
}

bool VxHcBitmap::setIcon(uint32_t resourceId, std::string resourceName, VxBytes data, VxPoint position)
{
    // 32 rows of 4 bytes, which is already the row layout of a plane.
    if (data.size() < 128)
        return false;
    id = resourceId;
    name = std::move(resourceName);
    image.rect = {position.x, position.y, 32, 32};
    image.bits.assign(data.begin(), data.begin() + 128);
    return true;
}

// A cursor's rows are two bytes wide; a plane's are four.
bool VxHcBitmap::setCursor(uint32_t resourceId, std::string resourceName, VxBytes data, VxPoint position)
{
    VxHcBytes bytes(data);
    const VxBytes imageRows = bytes.slice(0, 32);
    const VxBytes maskRows = bytes.slice(32, 32);
    hotSpot = {int16_t(bytes.u16(64)), int16_t(bytes.u16(66))};
    if (!bytes.ok())
        return false;
    id = resourceId;
    name = std::move(resourceName);
    image.rect = mask.rect = {position.x, position.y, 16, 16};
    image.bits = takeRows(imageRows, 2, 16, 4);
    mask.bits = takeRows(maskRows, 2, 16, 4);
    return true;
}

std::unique_ptr<VxImage> VxHcBitmap::makeImage()
{
    if (!image)
        return nullptr;

    VxHcPlane white;
    if (mask) {
        // Both planes are brought to the rectangle that encloses them, so that the same index
        // means the same pixels in each.
        const int32_t left = std::min(mask.rect.x, image.rect.x);
        const int32_t top = std::min(mask.rect.y, image.rect.y);
        const int32_t right = std::max(mask.rect.x + mask.rect.width, image.rect.x + image.rect.width);
        const int32_t bottom = std::max(mask.rect.y + mask.rect.height, image.rect.y + image.rect.height);
        const VxHcRect all{int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
        // The differences are tested as well as the area, because the casts above have already cut
        // them to 16 bits: 70000 would pass as 4464.
        if (!fitsAnImage(all) || right - left > UINT16_MAX || bottom - top > UINT16_MAX) {
            mask = {};
        } else {
            for (VxHcPlane* plane : {&mask, &image}) {
                if (plane->rect.x != all.x || plane->rect.y != all.y || plane->rect.width != all.width ||
                    plane->rect.height != all.height)
                    widen(*plane, all);
            }
            white = mask;
            // Black pixels become opaque even outside the mask, and white keeps the pixels that
            // the mask alone covers. Mask bits 1100 and image bits 1010 give a mask of 1110 and a
            // white of 0100.
            for (size_t index = 0; index < mask.bits.size(); ++index) {
                mask.bits[index] |= image.bits[index];
                white.bits[index] = mask.bits[index] ^ image.bits[index];
            }
        }
    }
    if (!mask)
        mask = image; // Only the black pixels are opaque.

    VxImageBitmap bitmap;
    if (!VxImageBitmapCreate(image.rect.width, image.rect.height, bitmap)) {
        image = mask = {};
        return nullptr;
    }
    for (uint32_t y = 0; y < image.rect.height; ++y) {
        std::span<uint32_t> row = bitmap.row(y);
        for (uint32_t x = 0; x < image.rect.width; ++x) {
            // The mask decides first, then black wins over white. white is tested before its get()
            // because it has no bits to index when there was no usable mask.
            if (!mask.get(x, y))
                row[x] = kVxPixelClear;
            else
                row[x] = image.get(x, y) ? kVxPixelBlack : white && white.get(x, y) ? kVxPixelWhite : kVxPixelClear;
        }
    }
    VxImageBitmapCheckTransparency(bitmap);

    // release() hands the clone over to the new pointer, which owns it from here. The cast relies
    // on the template being a VxImage.
    auto control = std::unique_ptr<VxImage>(static_cast<VxImage*>(Vxtemplateimage->clone().release()));
    control->setId(id);
    control->setRect(VxUtilMakeRect(image.rect.x, image.rect.y, image.rect.width, image.rect.height));
    if (!visible)
        control->setFlag(VxObjectFlags::Visible, false);
    std::ignore = control->setBitmap(std::move(bitmap), false); // A picture that cannot be encoded stays empty.
    control->setNameFromCString(name.c_str());
    control->SetHotSpot(hotSpot);
    // Frees the planes, so a second call returns nothing.
    image = mask = {};
    return control;
}
