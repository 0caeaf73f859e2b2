// The image in a stack file. Where other objects have their colours, the common record holds the palette of run-length
// content; the image's own colours and patterns are in its extended data.

#include "engine/controls/image/image.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/ink.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/system/streams/object_stream.h"
#include "foundation/string.h"

#include <bit>

namespace {

// These bits of the flag word exist only in the record, and describe what follows.
namespace Stored {
constexpr uint32_t TrueColor = 0x00008000; // Run-length content without a palette.
// Run-length content sets none of these bits. For other content the value of VxImageCompression is
// itself a pattern of them, so flagsOf stores it unshifted and loadContent gets it back by
// masking.
constexpr uint32_t Compression = 0x00460000;
constexpr uint32_t NoBlack = 0x00080000; // Old files have it, and nothing depends on it.
constexpr uint32_t Size = 0x00800000;
constexpr uint32_t Angle = 0x04000000;
// What load clears from m_flags once the record is read, so that none of these bits stay behind in
// the image.
constexpr uint32_t All = TrueColor | Compression | NoBlack | Size | Angle;
} // namespace Stored

// Bits of the tag in the extended data. Blocks follow the tag in this order, paints before centre
// rectangle, and carry no length of their own.
constexpr uint32_t kPaintsBlock = 4;
constexpr uint32_t kCenterRectBlock = 8;
// Bytes that one colour takes without its name. Paints::measure relies on it, so it must agree
// with what writeColor puts out.
constexpr uint32_t kStoredColorSize = 6;
constexpr uint32_t kFormatWithImpliedBlack = 1400;
constexpr uint16_t kFullCircle = 360;

constexpr uint8_t kHalfOpacity = 50;
constexpr uint8_t kFullOpacity = VxObjectAppearance::kFullOpacity;

const VxObjectClass kImageClass{VxRecordTag::Image, VxObjectClass::construct<VxImage>};

// Chooses between the two layouts of the content: one block for each colour, or a single data
// block. saveContent and loadContent both ask here, so a changed limit would make existing records
// unreadable.
bool hasPlanes(const VxImageCompressedBitmap& content)
{
    return !content.colors.empty() && content.colors.size() <= kVxImageMaxPlaneCount;
}

// Works out the record bits for the content. Compressed content returns early and gets no Size
// bit, so on loading it takes the size of the image's rectangle. Run-length content of 64 by 64 in
// a rectangle of 128 by 64 does get the bit, and its own size is then written after the mask.
uint32_t flagsOf(const VxImageCompressedBitmap& content, const VxRectangle& rect)
{
    if (content.compression != VxImageCompression::RunLength)
        return static_cast<uint32_t>(content.compression);
    // Run-length content without colours must be marked TrueColor, because load would otherwise
    // find neither a flag nor a palette and take the record for an image without content.
    return (content.colors.empty() ? Stored::TrueColor : 0) |
           (content.width != rect.width || content.height != rect.height ? Stored::Size : 0);
}

// Formats before Blending have no separate opacity, so plain blending is folded into the ink byte.
// Half opacity becomes the Blend ink; other values become a level counted down from full, so an
// opacity of kFullOpacity - 30 is stored as level 30 with the marker bit. Inks other than
// BlendSrcOver pass through unchanged.
uint8_t inkForFormat(const VxObjectAppearance& looks, uint32_t version)
{
    if (version >= VxFormatVersion::Blending || VxInkMode{looks.ink} != VxInkMode::BlendSrcOver)
        return looks.ink;
    return looks.opacity == kHalfOpacity ? uint8_t(VxInkMode::Blend)
                                         : (kFullOpacity - looks.opacity) | kVxInkIsBlendLevel;
}

// A block is a 32-bit length and then its bytes. An empty block is the length 0 alone, which still
// has to be written because the reader expects every block of the layout.
VxIOStatus writeBlock(VxFileHandle& file, VxBytes bytes)
{
    VX_IO_TRY(VxIoWriteUInt32(file, static_cast<uint32_t>(bytes.size())));
    return bytes.empty() ? VxIOStatus::Normal : VxIoWrite(file, bytes.data(), bytes.size());
}

// Counterpart of writeBlock. The bytes are replaced only after the whole block has arrived, so a
// failed read leaves the vector as it was.
VxIOStatus readBlock(VxFileHandle& file, std::vector<uint8_t>& bytes)
{
    uint32_t size;
    std::string block;
    VX_IO_TRY(VxIoReadUInt32(file, size));
    VX_IO_TRY(VxIoReadBytes(file, size, block));
    bytes.assign(block.begin(), block.end());
    return VxIOStatus::Normal;
}

// The slots that an object has set, in the form of the extended data.
struct Paints {
    // Walks the slots upwards, so that the lists are in the order of the bits in the mask. Colours
    // in slots 0 and 2 and a pattern in slot 1 give the mask 0x0205. The colour pointers lead into
    // the given paints, which must outlive this object.
    explicit Paints(const VxObjectPaints& paints)
    {
        for (uint8_t slot = 0; slot < kVxColorSlotCount; ++slot) {
            if (const VxNamedColor* color = paints.color(VxColorSlot{slot})) {
                colors.push_back(color);
                slots |= 1 << slot;
            }
            if (const VxObjectPattern* pattern = paints.pattern(VxColorSlot{slot})) {
                patterns.push_back(pattern->imageId);
                slots |= 1 << (kVxColorSlotCount + slot);
            }
        }
    }

    // Must give exactly the number of bytes that write puts out, since the length goes into the
    // tag before the paints do. The three 16-bit fields are the colour count, the slot mask and
    // the pattern count.
    uint32_t measure(bool unicode) const
    {
        size_t size = 3 * sizeof(uint16_t) + patterns.size() * sizeof(uint32_t);
        for (const VxNamedColor* color : colors)
            size += kStoredColorSize + VxObjectOutputStream::measureString(color->name, unicode);
        return static_cast<uint32_t>(size);
    }

    VxIOStatus write(VxObjectOutputStream& stream, bool unicode) const
    {
        VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(colors.size())));
        VX_IO_TRY(stream.writeUInt16(slots));
        // All colours come first and all names after them, not in pairs; readPaints depends on
        // that.
        for (const VxNamedColor* color : colors)
            VX_IO_TRY(stream.writeColor(color->color));
        for (const VxNamedColor* color : colors)
            VX_IO_TRY(stream.writeString(color->name, unicode));
        VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(patterns.size())));
        for (const uint32_t imageId : patterns)
            VX_IO_TRY(stream.writeUInt32(imageId));
        return VxIOStatus::Normal;
    }

    std::vector<const VxNamedColor*> colors;
    std::vector<uint32_t> patterns;
    uint16_t slots = 0; // The low byte for colours, the high one for patterns.
};

// Returns the lowest set bit as a slot and clears it: 0b0101 gives slot 0 and leaves 0b0100, and
// the next call gives slot 2. The mask must not be zero, as there would be no valid slot to
// return.
VxColorSlot takeLowestSlot(uint8_t& slots)
{
    return VxColorSlot(std::countr_zero(std::exchange(slots, slots & (slots - 1))));
}

// Matches the packed lists with the slots by taking the mask bits from the lowest up. Entries
// beyond the number of bits are still read, to keep the stream in step, and then dropped.
VxIOStatus readPaints(VxObjectInputStream& stream, bool unicode, VxObjectPaints& paints)
{
    uint16_t count;
    uint8_t patternSlots, colorSlots;
    VX_IO_TRY(stream.readUInt16(count));
    // The writer puts out the mask as one 16-bit value. Its high byte, for the patterns, comes
    // first.
    VX_IO_TRY(stream.readUInt8(patternSlots));
    VX_IO_TRY(stream.readUInt8(colorSlots));

    // The colours have to be held until their names arrive, because the names follow the whole
    // list.
    std::vector<VxNamedColor> colors(count);
    for (VxNamedColor& color : colors)
        VX_IO_TRY(stream.readColor(color.color));
    for (VxNamedColor& color : colors) {
        VX_IO_TRY(stream.readString(color.name, unicode));
        if (VxStringIsEmpty(color.name))
            color.name = nullptr;
        if (colorSlots != 0)
            paints.setColor(takeLowestSlot(colorSlots), std::move(color));
    }

    VX_IO_TRY(stream.readUInt16(count));
    for (; count != 0; --count) {
        VxObjectPattern pattern;
        VX_IO_TRY(stream.readUInt32(pattern.imageId));
        if (patternSlots != 0)
            paints.setPattern(takeLowestSlot(patternSlots), std::move(pattern));
    }
    return VxIOStatus::Normal;
}

} // namespace

// Writing

VxIOStatus VxImage::saveContent(VxFileHandle& file, const VxImageCompressedBitmap& content)
{
    if (hasPlanes(content)) {
        // The number of blocks is the number of colours. A colour without a plane gets an empty
        // block, since loadContent reads one for each palette entry.
        for (size_t index = 0; index < content.colors.size(); ++index)
            VX_IO_TRY(writeBlock(file, index < content.planes.size() ? content.planes[index] : VxBytes{}));
    } else {
        if (getFlag(VxImageFlags::HasRepeatCount))
            VX_IO_TRY(VxIoWriteInt16(file, m_repeatCount));
        VX_IO_TRY(writeBlock(file, content.data));
    }
    VX_IO_TRY(writeBlock(file, content.mask));
    // The Size bit is in m_flags only because save has put it there for the length of the call.
    return getFlag(Stored::Size) ? VxIoWriteIntegers(file, uint16_t(content.width), uint16_t(content.height))
                                 : VxIOStatus::Normal;
}

VxIOStatus VxImage::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // Has to come before the representation is asked for its stored content.
    commitPaintSession();
    const VxImageCompressedBitmap* content = m_rep ? m_rep->getStoredContent() : nullptr;
    // An image with no representation is saved as empty, but one whose representation gives no
    // content fails here, before anything is written, unless a file name can stand for it.
    VX_IO_TRY(VxIOStatusOf(content || !m_rep || isReferenced()));

    // The common record is written from the object's own fields, so flags, ink and palette take on
    // their stored form until this method returns.
    const VxScopedValue flags(m_flags,
                              m_flags | (content ? flagsOf(*content, m_rect) : 0) | (m_angle != 0 ? Stored::Angle : 0));
    const VxScopedValue ink(appearance().ink, inkForFormat(appearance(), version));
    const VxScopedValue palette(m_recordPalette, content ? content->colors : std::vector<VxColor>{});
    // Extended data is needed when a resize quality, centre rectangle or paint differs from the
    // default, even if the caller does not force it.
    const bool isExtended = forceExtended || m_resizeQuality != VxImageResizeQuality::Normal || m_centerRect ||
                            Paints(appearance().paints).slots != 0;
    VX_IO_TRY(VxIoWriteUInt8(file, uint8_t(VxRecordTag::Image)));
    VX_IO_TRY(VxObject::save(file, part, isExtended, version));

    if (isReferenced())
        VX_IO_TRY(VxIoWriteStringValue(file, m_fileName, VxFormatIsUnicode(version)));
    else if (content)
        VX_IO_TRY(saveContent(file, *content));
    VX_IO_TRY(VxIoWriteIntegers(file, m_hotSpot.x, m_hotSpot.y));
    // The condition must be the one that set Stored::Angle above, because load decides by that bit
    // whether to read an angle.
    if (m_angle != 0)
        VX_IO_TRY(VxIoWriteUInt16(file, m_angle));
    return saveCustomPropertySets(file, version);
}

// Writes the quality byte, a tag with the block bits and their joint length, the blocks, and then
// the common part. With neither paints nor centre rectangle the tag is still written, with both
// values 0.
VxIOStatus VxImage::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    const bool unicode = VxFormatIsUnicode(version);
    const Paints paints(appearance().paints);
    const uint32_t blocks = (paints.slots != 0 ? kPaintsBlock : 0) | (m_centerRect ? kCenterRectBlock : 0);
    const uint32_t length =
        (paints.slots != 0 ? paints.measure(unicode) : 0) + (m_centerRect ? 4 * sizeof(uint16_t) : 0);

    VX_IO_TRY(stream.writeUInt8(uint8_t(m_resizeQuality)));
    VX_IO_TRY(stream.writeTag(blocks, length));
    if (paints.slots != 0)
        VX_IO_TRY(paints.write(stream, unicode));
    if (const std::optional<VxRectangle>& rect = m_centerRect) {
        for (const uint16_t field : {uint16_t(rect->x), uint16_t(rect->y), rect->width, rect->height})
            VX_IO_TRY(stream.writeUInt16(field));
    }
    return VxObject::saveExtendedData(stream, part, version);
}

// Reading

VxIOStatus VxImage::loadContent(VxFileHandle& file, std::vector<VxColor> palette, uint32_t version)
{
    VxImageCompressedBitmap content;
    // m_flags still holds the bits of the record here; load clears them only after the content is
    // read.
    content.compression = VxImageCompression{m_flags & Stored::Compression};
    // The palette has to be in place before hasPlanes is asked, since its size decides the layout.
    if (!getFlag(Stored::TrueColor | Stored::Compression))
        content.colors = std::move(palette);

    if (hasPlanes(content)) {
        content.planes.resize(content.colors.size());
        for (std::vector<uint8_t>& plane : content.planes)
            VX_IO_TRY(readBlock(file, plane));
    } else {
        // Stays at -1 when the record has no repeat count.
        m_repeatCount = -1;
        if (getFlag(VxImageFlags::HasRepeatCount))
            VX_IO_TRY(VxIoReadInt16(file, m_repeatCount));
        VX_IO_TRY(readBlock(file, content.data));
        // Done after the layout has been chosen and the data read, so the added colour cannot
        // change how the blocks are understood. A palette of 200 colours becomes 201; a full one
        // is left alone.
        if (version == kFormatWithImpliedBlack && !content.colors.empty() &&
            content.colors.size() < kVxImageMaxPaletteSize)
            content.colors.push_back(kVxBlack);
    }
    VX_IO_TRY(readBlock(file, content.mask));

    uint16_t width = m_rect.width, height = m_rect.height;
    if (getFlag(Stored::Size))
        VX_IO_TRY(VxIoReadIntegers(file, width, height));
    content.width = width;
    content.height = height;
    // The content is handed over only when complete, so a read that fails earlier does not replace
    // the bitmap.
    setCompressedBitmap(std::move(content));
    return VxIOStatus::Normal;
}

// Expects the tag byte, which save writes first, to have been read already. The fields are then
// taken in the order in which save puts them out.
VxIOStatus VxImage::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxObject::load(file, version));
    if (VxObjectAppearance& looks = appearance();
        version < VxFormatVersion::Blending && looks.ink & kVxInkIsBlendLevel) {
        // Undoes inkForFormat: level 30 becomes kFullOpacity - 30. The level is capped first, so
        // that the subtraction cannot go below zero.
        looks.opacity = kFullOpacity - std::min<uint8_t>(looks.ink & ~kVxInkIsBlendLevel, kFullOpacity);
        looks.ink = uint8_t(VxInkMode::BlendSrcOver);
    }

    // The member only carries the palette through the common record, so it is emptied here.
    std::vector<VxColor> palette = std::exchange(m_recordPalette, {});
    if (VxOwnedString name; isReferenced()) {
        VX_IO_TRY(VxIoReadStringValue(file, name, VxFormatIsUnicode(version)));
        // As the file-name property installs it: the record keeps no repeat count of a file, so an animation that
        // played on for ever before the save does so again.
        setFileName(name);
        restartAnimation();
    } else if (getFlag(Stored::TrueColor | Stored::Compression) || !palette.empty()) {
        VX_IO_TRY(loadContent(file, std::move(palette), version));
    }

    VX_IO_TRY(VxIoReadIntegers(file, m_hotSpot.x, m_hotSpot.y));
    if (getFlag(Stored::Angle))
        VX_IO_TRY(VxIoReadUInt16(file, m_angle));
    // Brings a stored angle into the range 0 to 359; 450 becomes 90.
    m_angle %= kFullCircle;
    setFlag(Stored::All, false);
    return loadCustomPropertySets(file, version);
}

// The length decides how much is there: 0 bytes mean no data of the image, 1 byte the quality
// alone, and more a tag with blocks as well.
VxIOStatus VxImage::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    const uint32_t atStart = stream.getRemaining();
    if (uint8_t quality; length > 0) {
        VX_IO_TRY(stream.readUInt8(quality));
        m_resizeQuality = quality <= uint8_t(VxImageResizeQuality::Best) ? VxImageResizeQuality{quality}
                                                                         : VxImageResizeQuality::Normal;
    }
    if (uint32_t blocks, blockLength; length > 1) {
        VX_IO_TRY(stream.readTag(blocks, blockLength));
        // The length in the tag counts from here, behind the tag itself.
        stream.mark();
        if (blocks & kPaintsBlock)
            VX_IO_TRY(readPaints(stream, VxFormatIsUnicode(version), appearance().paints));
        if (blocks & kCenterRectBlock) {
            uint16_t fields[4];
            for (uint16_t& field : fields)
                VX_IO_TRY(stream.readUInt16(field));
            m_centerRect = VxUtilMakeRect(fields[0], fields[1], fields[2], fields[3]);
        }
        VX_IO_TRY(stream.skip(blockLength));
    }
    const uint32_t used = atStart - stream.getRemaining();
    // The comparison also guards the subtraction, which is unsigned. With a length of 20 and 11
    // bytes used, 9 are left for the common part.
    return used <= length ? VxObject::loadExtendedData(stream, version, length - used) : VxIOStatus::Error;
}
