/*
 * Writes a text run as one or more tagged records and reads a single record back. On saving, the
 * style and the format are first boiled down to one flags word, and the attributes follow it in a
 * fixed order that both directions share; the byte range comes last. On loading, the flags, the
 * version and the tag decide which fields the stream holds, so a field taken out of turn would
 * shift everything after it.
 */
#include "engine/text/records/run_record.h"

#include "engine/core/format_version.h"
#include "engine/objects/files/font_table.h"
#include "engine/text/records/counted_block.h"

namespace {

namespace Stored {
constexpr uint32_t FontRecord = 0x00000008; // With it, the three bits of the font mean the opposite.
constexpr uint32_t ForeColor = 0x00004000;
constexpr uint32_t Metadata = 0x00008000;
constexpr uint32_t Shift = 0x00010000;
constexpr uint32_t BackColor = 0x00020000;
constexpr uint32_t ForeColorName = 0x00040000;
constexpr uint32_t SeveralSegments = 0x00080000;
constexpr uint32_t BackColorName = 0x00100000;
constexpr uint32_t LinkText = 0x00200000;
constexpr uint32_t ImageSource = 0x00400000;
constexpr uint32_t FontName = 0x01000000;
constexpr uint32_t FontSize = 0x02000000;
constexpr uint32_t FontStyle = 0x04000000;
constexpr uint32_t Utf16 = 0x20000000;

constexpr uint32_t Font = FontName | FontSize | FontStyle;
} // namespace Stored

// Before it, a background colour always has a name.
constexpr uint32_t kOptionalColorNameVersion = 2000;

uint32_t storedFlagsOf(const VxRunStyle& style, const VxRunRecordFormat& format)
{
    // Presence counts here, not value: an optional that holds 0 still sets its bit.
    const auto bit = [](const auto& present, uint32_t flag) { return present ? flag : 0; };
    const uint32_t flags =
        bit(style.foreColor, Stored::ForeColor) | bit(style.backColor, Stored::BackColor) |
        bit(style.textShift, Stored::Shift) | bit(style.linkText, Stored::LinkText) |
        bit(style.imageSource, Stored::ImageSource) | bit(style.textFont, Stored::FontName) |
        bit(style.textSize, Stored::FontSize) | bit(style.textStyle, Stored::FontStyle) |
        bit(style.metadata && format.version >= VxFormatVersion::ParagraphAttributes, Stored::Metadata) |
        bit(format.isUtf16, Stored::Utf16) | bit(format.hasSeveralSegments, Stored::SeveralSegments);
    // The font bits are flipped as soon as a font record is due, so a set bit then marks a part
    // that the run does not have itself. A run with only a size gives 0x02000000, which becomes
    // 0x05000008: name and style are inherited. A UTF-16 run with no font of its own gets a font
    // record too, with all three bits set.
    return flags & (Stored::Utf16 | Stored::Font) ? (flags ^ Stored::Font) | Stored::FontRecord : flags;
}

VxIOStatus writeAttributes(VxFileHandle& file, const VxTextRun& run, uint32_t flags, const VxRunRecordFormat& format)
{
    const VxRunStyle& style = run.getStyle();
    const bool unicode = VxFormatIsUnicode(format.version);
    VX_IO_TRY(VxIoWriteUInt32(file, flags));
    if (flags & Stored::FontRecord) {
        // A table entry needs a name, size and style, so the parts that the run lacks are filled
        // in from the inherited font. The flipped bits let the reader leave those out again.
        const VxRunFont font = run.getFontAttributes(format.inheritedFont);
        VX_IO_TRY(VxIoWriteUInt16(file, VxFontTableLookup(font.name, font.style, font.size, true)));
    }
    if (style.foreColor)
        VX_IO_TRY(VxIoWriteColor(file, *style.foreColor));
    if (style.backColor)
        VX_IO_TRY(VxIoWriteColor(file, *style.backColor));
    if (style.textShift)
        VX_IO_TRY(VxIoWriteInt16(file, *style.textShift));
    if (style.linkText)
        VX_IO_TRY(VxIoWriteStringValue(file, style.linkText, unicode));
    if (style.imageSource)
        VX_IO_TRY(VxIoWriteStringValue(file, style.imageSource, unicode));
    // Tests the flag and not the style, because metadata is left out for versions before
    // ParagraphAttributes even when the run has some.
    if (flags & Stored::Metadata)
        VX_IO_TRY(VxIoWriteStringValue(file, style.metadata, unicode));
    return VxIOStatus::Normal;
}

VxIOStatus readFont(VxFileHandle& file, uint32_t version, uint32_t flags, VxRunStyle& style)
{
    // The older form holds the font inline. Its three values are read to move past them, and the
    // style stays as it was.
    if (version < VxFormatVersion::FontTable) {
        std::string name;
        uint16_t size, textStyle;
        VX_IO_TRY(VxIoReadLegacyCString(file, name));
        return VxIoReadIntegers(file, size, textStyle);
    }
    uint16_t number;
    VX_IO_TRY(VxIoReadUInt16(file, number));
    const VxFontTableEntry font = VxFontTableGetEntry(number);
    // A clear bit means that the run has this part itself; a set one leaves it absent, to be
    // inherited.
    if (!(flags & Stored::FontName))
        style.textFont = font.name;
    if (!(flags & Stored::FontSize))
        style.textSize = font.size;
    if (!(flags & Stored::FontStyle))
        style.textStyle = font.style;
    return VxIOStatus::Normal;
}

VxIOStatus readColor(VxFileHandle& file, bool hasName, std::optional<VxColor>& color)
{
    // A name after the colour is read only to reach the next field, and then dropped.
    VX_IO_TRY(VxIoReadColor(file, color.emplace()));
    std::string name;
    return hasName ? VxIoReadLegacyCString(file, name) : VxIOStatus::Normal;
}

VxIOStatus readAttributes(VxFileHandle& file, uint32_t version, bool mayHaveMetadata, VxStoredRun& stored)
{
    const bool unicode = VxFormatIsUnicode(version);
    uint32_t flags;
    VxRunStyle style;
    VX_IO_TRY(VxIoReadUInt32(file, flags));
    if (flags & Stored::FontRecord)
        VX_IO_TRY(readFont(file, version, flags, style));
    if (flags & Stored::ForeColor)
        VX_IO_TRY(readColor(file, flags & Stored::ForeColorName, style.foreColor));
    // The version is tested as well as the flag, since an unread name would be taken for the next
    // attribute.
    if (flags & Stored::BackColor)
        VX_IO_TRY(
            readColor(file, (flags & Stored::BackColorName) || version < kOptionalColorNameVersion, style.backColor));
    if (flags & Stored::Shift)
        VX_IO_TRY(VxIoReadInt16(file, style.textShift.emplace()));
    if (flags & Stored::LinkText)
        VX_IO_TRY(VxIoReadStringValue(file, style.linkText, unicode));
    if (flags & Stored::ImageSource)
        VX_IO_TRY(VxIoReadStringValue(file, style.imageSource, unicode));
    // The flag alone is not enough: metadata is read only from a record whose tag allows it.
    if (mayHaveMetadata && (flags & Stored::Metadata))
        VX_IO_TRY(VxIoReadStringValue(file, style.metadata, unicode));

    // Reached only when every attribute was read, so a failure before this leaves the stored run
    // untouched.
    stored.isUtf16 = (flags & Stored::Utf16) != 0;
    stored.run.setStyle(std::move(style));
    return VxIOStatus::Normal;
}

} // namespace

VxIOStatus VxTextRunSave(VxFileHandle& file, const VxTextRun& run, const VxRunRecordFormat& format)
{
    const uint32_t flags = storedFlagsOf(run.getStyle(), format);
    // The target is a parameter so that the same attributes can go through a counted block or
    // straight to the file.
    const auto write = [&](VxFileHandle& target) { return writeAttributes(target, run, flags, format); };
    const uint32_t unitSize = format.isUtf16 ? 2 : 1;
    uint32_t start = run.getStart();
    // The body runs at least once, so an empty run still gets a record, with length 0.
    do {
        // The limit is in code units, so that the byte length fits 16 bits and no UTF-16 unit is
        // split. A UTF-16 run from 0 to 40000 becomes two records: start 0 with 65534 bytes, then
        // start 65534 with 14466. Each repeats all the attributes.
        const uint32_t length = std::min(run.getEnd() - start, UINT16_MAX / unitSize);
        const bool extended = (flags & Stored::Metadata) != 0;
        VX_IO_TRY(VxIoWriteTag(file, extended ? VxRecordTag::TextRunWithMetadata : VxRecordTag::TextRun));
        VX_IO_TRY(extended ? VxIoWriteCountedBlock(file, write) : write(file));
        VX_IO_TRY(VxIoWriteIntegers(file, uint16_t(start * unitSize), uint16_t(length * unitSize)));
        start += length;
    } while (start < run.getEnd());
    return VxIOStatus::Normal;
}

VxIOStatus VxTextRunLoad(VxFileHandle& file, VxRecordTag tag, uint32_t version, VxStoredRun& stored)
{
    const bool extended = tag == VxRecordTag::TextRunWithMetadata;
    const auto read = [&](VxFileHandle& source) { return readAttributes(source, version, extended, stored); };
    VX_IO_TRY(extended ? VxIoReadCountedBlock(file, read) : read(file));
    // The range lies after the counted block, not in it, and stays in bytes as stored.
    return VxIoReadIntegers(file, stored.byteStart, stored.byteLength);
}
