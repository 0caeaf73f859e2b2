// The attributes of a paragraph in a stack file: a word that tells which there are, and then those.

#include "engine/system/streams/record_tags.h"
#include "engine/text/paragraph_attributes.h"
#include "engine/text/records/counted_block.h"
#include "engine/text/records/tab_records.h"

namespace {

namespace Has {
// These numbers are the file format: a changed value would make stored records read wrongly.
// Several flags mark attributes whose value sits in the packed word; the others announce a field
// further on.
constexpr uint16_t TextAlign = 0x0001;
constexpr uint16_t List = 0x0002;
constexpr uint16_t FirstIndent = 0x0004;
constexpr uint16_t LeftIndent = 0x0008;
constexpr uint16_t RightIndent = 0x0010;
constexpr uint16_t SpaceAbove = 0x0020;
constexpr uint16_t SpaceBelow = 0x0040;
constexpr uint16_t TabStops = 0x0080;
constexpr uint16_t BackgroundColor = 0x0100;
constexpr uint16_t BorderWidth = 0x0200;
constexpr uint16_t ListIndent = 0x0400;
constexpr uint16_t HGrid = 0x0800;
constexpr uint16_t VGrid = 0x1000;
constexpr uint16_t BorderColor = 0x2000;
constexpr uint16_t DontWrap = 0x4000;
// The last free bit of the word. A further attribute needs a flag in the second word.
constexpr uint16_t Padding = 0x8000;

// If at least one of these is present, the packed word follows the flags. Writer and reader both
// test this mask, so they agree on whether the word is there.
constexpr uint16_t PackedValues = TextAlign | List | HGrid | VGrid | DontWrap;
} // namespace Has

// The second word, which older writers lack.
namespace AlsoHas {
constexpr uint16_t Hidden = 0x1;
constexpr uint16_t Metadata = 0x2;
constexpr uint16_t ListIndex = 0x4;
constexpr uint16_t TabAligns = 0x8;
} // namespace AlsoHas

namespace Packed {
// The packed word from the low end: two bits of alignment, four of list style, four of list depth,
// then one bit each for the grids and the wrapping.
constexpr uint16_t AlignMask = 0x3;
constexpr int ListStyleShift = 2;
constexpr int ListDepthShift = 6;
constexpr uint16_t ListMask = 0xF;
constexpr uint16_t VGrid = 0x0400;
constexpr uint16_t HGrid = 0x0800;
constexpr uint16_t DontWrap = 0x1000;
} // namespace Packed

// An alignment is stored divided by this, so Center is stored as 1.
constexpr uint32_t kAlignStep = uint32_t(VxTextAlign::Center);

// An optional counts as present once it holds a value, even zero or false; a plain number counts
// only when it isn't zero.
uint16_t bit(const auto& present, uint16_t flag)
{
    return present ? flag : 0;
}

uint16_t presenceOf(const VxParagraphAttributes& own)
{
    // A left indent that was set to 0 still gets its flag and its field, so it stays distinct from
    // one that was never set.
    return bit(own.textAlign, Has::TextAlign) | bit(own.isList(), Has::List) |
           bit(own.hasFirstIndent, Has::FirstIndent) | bit(own.leftIndent, Has::LeftIndent) |
           bit(own.rightIndent, Has::RightIndent) | bit(own.spaceAbove, Has::SpaceAbove) |
           bit(own.spaceBelow, Has::SpaceBelow) | bit(!own.tabStops.empty(), Has::TabStops) |
           bit(own.backgroundColor, Has::BackgroundColor) | bit(own.borderWidth, Has::BorderWidth) |
           bit(own.hasListIndent, Has::ListIndent) | bit(own.hGrid, Has::HGrid) | bit(own.vGrid, Has::VGrid) |
           bit(own.borderColor, Has::BorderColor) | bit(own.dontWrap, Has::DontWrap) | bit(own.padding, Has::Padding);
}

uint16_t pack(const VxParagraphAttributes& own)
{
    // Center with list style 2 at depth 1 gives 1 | 2 << 2 | 1 << 6, which is 0x49. The depth must
    // stay below 16, because 16 << 6 is already the VGrid bit. A grid set to false leaves its bit
    // clear here, and only its presence flag tells it from an unset one.
    return uint16_t(uint32_t(own.textAlign.value_or(VxTextAlign::Left)) / kAlignStep |
                    uint32_t(own.listStyle) << Packed::ListStyleShift |
                    uint32_t(own.listDepth) << Packed::ListDepthShift | bit(own.vGrid == true, Packed::VGrid) |
                    bit(own.hGrid == true, Packed::HGrid) | bit(own.dontWrap == true, Packed::DontWrap));
}

void unpack(uint16_t has, uint16_t packed, VxParagraphAttributes& own)
{
    if (has & Has::TextAlign)
        own.textAlign = VxTextAlign((packed & Packed::AlignMask) * kAlignStep);
    // The shift binds tighter than the mask: 0x49 >> 2 is 0x12, and its low four bits give style
    // 2.
    const auto style = VxListStyle(packed >> Packed::ListStyleShift & Packed::ListMask);
    // A style that is None or beyond Skip is dropped together with its depth, so a bad number in a
    // file leaves the paragraph without a list.
    if ((has & Has::List) && style != VxListStyle::None && style <= VxListStyle::Skip) {
        own.listStyle = style;
        own.listDepth = packed >> Packed::ListDepthShift & Packed::ListMask;
    }
    if (has & Has::VGrid)
        own.vGrid = (packed & Packed::VGrid) != 0;
    if (has & Has::HGrid)
        own.hGrid = (packed & Packed::HGrid) != 0;
    if (has & Has::DontWrap)
        own.dontWrap = (packed & Packed::DontWrap) != 0;
}

template<typename Integer>
VxIOStatus writeIfPresent(VxFileHandle& file, const std::optional<Integer>& value)
{
    return value ? VxIoWriteInteger(file, *value) : VxIOStatus::Normal;
}

template<typename Integer>
VxIOStatus readIf(bool present, VxFileHandle& file, std::optional<Integer>& value)
{
    // The value is created first and then filled in place, so after a failed read the optional is
    // no longer empty.
    return present ? VxIoReadInteger(file, value.emplace()) : VxIOStatus::Normal;
}

// The fields have no marks of their own. Their order here must match the one in readFirstPart, or
// every field after the first mismatch is read from the wrong bytes.
VxIOStatus writeFirstPart(VxFileHandle& file, const VxParagraphAttributes& own)
{
    const uint16_t has = presenceOf(own);
    VX_IO_TRY(VxIoWriteUInt16(file, has));
    if (has & Has::PackedValues)
        VX_IO_TRY(VxIoWriteUInt16(file, pack(own)));
    VX_IO_TRY(writeIfPresent(file, own.borderWidth));
    // Both kinds of indent share one field, written once even if both flags are set.
    if (own.hasFirstIndent || own.hasListIndent)
        VX_IO_TRY(VxIoWriteInt16(file, own.indent));
    for (const std::optional<int16_t>& distance : {own.leftIndent, own.rightIndent, own.spaceAbove, own.spaceBelow})
        VX_IO_TRY(writeIfPresent(file, distance));
    if (has & Has::TabStops)
        VX_IO_TRY(VxIoWriteTabStops(file, own.tabStops));
    VX_IO_TRY(writeIfPresent(file, own.backgroundColor));
    VX_IO_TRY(writeIfPresent(file, own.borderColor));
    return writeIfPresent(file, own.padding);
}

VxIOStatus readFirstPart(VxFileHandle& file, VxParagraphAttributes& own)
{
    uint16_t has;
    // Stays zero when no packed word follows; unpack then finds none of its flags set either.
    uint16_t packed = 0;
    VX_IO_TRY(VxIoReadUInt16(file, has));
    if (has & Has::PackedValues)
        VX_IO_TRY(VxIoReadUInt16(file, packed));
    unpack(has, packed, own);
    VX_IO_TRY(readIf(has & Has::BorderWidth, file, own.borderWidth));
    own.hasFirstIndent = (has & Has::FirstIndent) != 0;
    own.hasListIndent = (has & Has::ListIndent) != 0;
    if (own.hasFirstIndent || own.hasListIndent)
        VX_IO_TRY(VxIoReadInt16(file, own.indent));
    VX_IO_TRY(readIf(has & Has::LeftIndent, file, own.leftIndent));
    VX_IO_TRY(readIf(has & Has::RightIndent, file, own.rightIndent));
    VX_IO_TRY(readIf(has & Has::SpaceAbove, file, own.spaceAbove));
    VX_IO_TRY(readIf(has & Has::SpaceBelow, file, own.spaceBelow));
    // A loaded spacing goes through the setter as well, so whatever the setter does to a value
    // also holds for one from a file.
    own.setSpaceAbove(own.spaceAbove);
    own.setSpaceBelow(own.spaceBelow);
    if (has & Has::TabStops)
        VX_IO_TRY(VxIoReadTabStops(file, own.tabStops));
    VX_IO_TRY(readIf(has & Has::BackgroundColor, file, own.backgroundColor));
    VX_IO_TRY(readIf(has & Has::BorderColor, file, own.borderColor));
    return readIf(has & Has::Padding, file, own.padding);
}

VxIOStatus writeSecondPart(VxFileHandle& file, const VxParagraphAttributes& own, uint32_t version)
{
    // With no flag set, nothing at all is written, and the block ends after the first part. Hidden
    // has no field, as its flag is the value.
    const uint16_t has = bit(own.hidden, AlsoHas::Hidden) | bit(own.metadata, AlsoHas::Metadata) |
                         bit(own.listIndex, AlsoHas::ListIndex) | bit(own.tabAligns, AlsoHas::TabAligns);
    if (has != 0)
        VX_IO_TRY(VxIoWriteUInt16(file, has));
    if (own.metadata)
        VX_IO_TRY(VxIoWriteStringValue(file, own.metadata, VxFormatIsUnicode(version)));
    if (own.listIndex != 0)
        VX_IO_TRY(VxIoWriteUInt16(file, own.listIndex));
    return own.tabAligns ? VxIoWriteTabAlignments(file, *own.tabAligns) : VxIOStatus::Normal;
}

VxIOStatus readSecondPart(VxFileHandle& file, VxParagraphAttributes& own, uint32_t version)
{
    uint16_t has;
    // The size is that of the counted block, not of the whole file, so fewer than two bytes left
    // means that there is no second word. The attributes in it then keep their defaults.
    if (file.getSize() - file.tell() < int64_t{sizeof has})
        return VxIOStatus::Normal;
    VX_IO_TRY(VxIoReadUInt16(file, has));
    own.hidden = (has & AlsoHas::Hidden) != 0;
    if (has & AlsoHas::Metadata) {
        VxOwnedString metadata;
        // The version chooses the encoding of the string, so it must be the one the record was
        // saved with.
        VX_IO_TRY(VxIoReadStringValue(file, metadata, VxFormatIsUnicode(version)));
        own.setMetadata(metadata);
    }
    if (has & AlsoHas::ListIndex)
        VX_IO_TRY(VxIoReadUInt16(file, own.listIndex));
    return has & AlsoHas::TabAligns ? VxIoReadTabAlignments(file, own.tabAligns.emplace()) : VxIOStatus::Normal;
}

} // namespace

// The parts are first written to memory, which gives the length to put in front. If one of them
// fails, nothing of the block has reached the file.
VxIOStatus VxParagraphAttributes::save(VxFileHandle& file, uint32_t version) const
{
    return VxIoWriteCountedBlock(file, [&](VxFileHandle& block) {
        VX_IO_TRY(writeFirstPart(block, *this));
        return writeSecondPart(block, *this, version);
    });
}

// Everything is reset first, so attributes that the record leaves out end at their defaults. After
// an error, those read so far remain. The block is taken from the file whole, so the file stands
// behind it even if the second part leaves bytes unread.
VxIOStatus VxParagraphAttributes::load(VxFileHandle& file, uint32_t version)
{
    *this = {};
    return VxIoReadCountedBlock(file, [&](VxFileHandle& block) {
        VX_IO_TRY(readFirstPart(block, *this));
        return readSecondPart(block, *this, version);
    });
}
