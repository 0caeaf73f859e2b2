// The record that every object begins with. Its optional fields are announced by bits of the flag word and of the
// attribute word; whatever came after the format had run out of those is in the extended block.

#include "engine/objects/files/object_record.h"

#include "engine/drawing/ink.h"
#include "engine/objects/control.h"
#include "engine/objects/files/extended_data.h"
#include "engine/objects/files/font_table.h"
#include "engine/objects/files/property_set_records.h"
#include "engine/system/streams/object_stream.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <bit>

namespace {

// Decides between the two layouts of the colour part. Writer and reader both ask it, so it has to
// give the same answer for an object being loaded as it gave for the one saved. Null means the
// ordinary layout.
std::vector<VxColor>* recordPaletteOf(VxObject& object)
{
    return object.isControl() ? static_cast<VxControl&>(object).getRecordPalette() : nullptr;
}

namespace Attribute {
// A number and not a set of flags. The writer merges the pattern count into bits that
// chooseAttributes leaves at zero: two patterns and an ink give 0x0402.
constexpr uint16_t PatternCount = 0x000F;
constexpr uint16_t Extended = 0x0010;
constexpr uint16_t BlendLevel = 0x0020;
constexpr uint16_t NoFocusBorder = 0x0040;
constexpr uint16_t Reserved = 0x0080;
constexpr uint16_t LateScript = 0x0100; // In the extended block, or else in its place.
constexpr uint16_t CantSelect = 0x0200;
constexpr uint16_t Ink = 0x0400;
constexpr uint16_t AltId = 0x0800;
constexpr uint16_t Tooltip = 0x1000;
constexpr uint16_t ShadowOffset = 0x2000;
constexpr uint16_t BorderWidth = 0x4000;
constexpr uint16_t CustomProperties = 0x8000;
} // namespace Attribute

constexpr uint8_t kLastInkBeforeBlending = 24;
// Bytes in the length of a script that is stored late; a script in its usual place has a length of
// two bytes.
constexpr uint8_t kLongScriptWidth = 4;

// Readers ignore it.
uint8_t checkByte(uint32_t id, uint32_t flags)
{
    constexpr uint32_t kMixer = 0x9E3779B1;
    // The product wraps at 32 bits and its top byte is kept: id 1 with flags 0 gives 0x9E, and an
    // id equal to the flags gives 0.
    return static_cast<uint8_t>((id ^ flags) * kMixer >> 24);
}

bool inkIsBlendLevel(const VxObject& object, uint32_t version)
{
    // In formats before Blending, an image's ink byte can hold a blend level. Such a value lies
    // outside the usual inks, so both the writer's limit and the reader's clean-up make an
    // exception for it.
    return object.getType() == VxObjectType::Image && version < VxFormatVersion::Blending &&
           object.appearance().ink & kVxInkIsBlendLevel;
}

// Expects the own-bits to be set beforehand, since it only clears them: an empty name, a zero
// style or a zero size means that the object does not set that part itself. An entry of Arial,
// style 0, size 12 leaves OwnName and OwnSize set and clears OwnStyle.
void applyFont(VxFontAttributes& font, const VxFontTableEntry& entry)
{
    if (VxNameIsEmpty(entry.name))
        font.flags &= ~VxFontFlags::OwnName;
    if (entry.style == 0)
        font.flags &= ~VxFontFlags::OwnStyle;
    if (entry.size == 0)
        font.flags &= ~VxFontFlags::OwnSize;
    if (entry.isUnicode)
        font.flags |= VxFontFlags::UnicodeFont;
    // The fields follow the flags and not the entry, so a part without its bit is left null or
    // zero.
    font.name = font.flags & VxFontFlags::OwnName ? entry.name : nullptr;
    font.style = font.flags & VxFontFlags::OwnStyle ? entry.style : 0;
    font.size = font.flags & VxFontFlags::OwnSize ? entry.size : 0;
}

// Calls the function for each slot whose bit is set.
VxIOStatus forEachSlot(uint8_t bits, auto function)
{
    // Slots come in ascending order, and that order alone ties the stored values to their slots:
    // bits 0b0101 call the function for slot 0 and then slot 2. The first failure ends the walk.
    for (uint8_t slot = 0; slot < kVxColorSlotCount; ++slot) {
        if (bits >> slot & 1)
            VX_IO_TRY(function(VxColorSlot{slot}));
    }
    return VxIOStatus::Normal;
}

// Writes one object record. Both words of bits are decided before anything goes out, because the
// flag word stands ahead of the fields it announces. Each step here has its counterpart in
// RecordReader, and the two must change together.
class RecordWriter {
public:
    RecordWriter(VxObject& object, VxFileHandle& file, uint32_t part, uint32_t version)
        : m_object(object), m_looks(object.appearance()), m_file(file), m_part(part), m_version(version)
    {}

    VxIOStatus write(bool forceExtended)
    {
        // The attributes come first because a script that is stored late must not be announced in
        // the flag word as well.
        const uint16_t attributes = chooseAttributes(forceExtended);
        const uint32_t id = m_part != 0 ? 0 : m_object.getId();
        const uint32_t flags = chooseFlags(attributes);

        VX_IO_TRY(VxIoWriteUInt32(m_file, id));
        VX_IO_TRY(VxIoWriteNameValue(m_file, m_object.getName(), isUnicode()));
        VX_IO_TRY(VxIoWriteUInt32(m_file, flags));
        if (flags & VxObjectFlags::FontRecord)
            VX_IO_TRY(writeFont());
        if (flags & VxObjectFlags::HasScript)
            VX_IO_TRY(VxIoWriteStringValue(m_file, m_object.getScript(), isUnicode()));
        VX_IO_TRY(writePaints(attributes));
        VX_IO_TRY(VxIoWriteRectangle(m_file, m_object.getRect()));
        VX_IO_TRY(writeOptionalFields(attributes));
        return m_version >= VxFormatVersion::Blending ? VxIoWriteUInt8(m_file, checkByte(id, flags))
                                                      : VxIOStatus::Normal;
    }

private:
    bool isUnicode() const { return VxFormatIsUnicode(m_version); }

    uint16_t chooseAttributes(bool forceExtended) const
    {
        const bool blends = m_version >= VxFormatVersion::Blending;
        // A caller can force the block only from Blending on, whereas data that the object really
        // has brings it in whatever VxObjectHasExtendedData allows for the version.
        const bool isExtended = (forceExtended && blends) || VxObjectHasExtendedData(m_object, m_version);
        // A script of 65,534 characters still goes in the usual place; from 65,535 on, the formats
        // before Unicode store it late.
        const bool hasLongScript = VxStringGetLength(m_object.getScript()) >= UINT16_MAX;
        // An ink that the format does not know is left out, so the reader keeps the ink its object
        // was built with.
        const bool formatHasInk =
            blends || m_looks.ink <= kLastInkBeforeBlending || inkIsBlendLevel(m_object, m_version);
        // Outside the Unicode formats the extended block begins with the script. An extended
        // record therefore counts as having a late script, even if the script is short or empty.
        const std::pair<uint16_t, bool> conditions[] = {
            {Attribute::Extended, isExtended},
            {Attribute::BlendLevel, blends && m_looks.opacity != VxObjectAppearance::kFullOpacity},
            {Attribute::NoFocusBorder, m_object.getExtraFlag(VxExtraFlags::NoFocusBorder)},
            {Attribute::Reserved, m_object.getExtraFlag(VxExtraFlags::Reserved)},
            {Attribute::LateScript, !isUnicode() && (isExtended || hasLongScript)},
            {Attribute::CantSelect, m_object.getExtraFlag(VxExtraFlags::CantSelect)},
            {Attribute::Ink, m_looks.ink != VxObjectAppearance::kCopyInk && formatHasInk},
            {Attribute::AltId, m_object.getAltId() != 0},
            {Attribute::Tooltip, !VxStringIsEmpty(m_object.getTooltip())},
            {Attribute::ShadowOffset, m_looks.shadowOffset != VxObjectAppearance::kDefaultShadowOffset},
            {Attribute::BorderWidth, m_looks.borderWidth != VxObjectAppearance::kDefaultBorderWidth},
            {Attribute::CustomProperties, !m_object.customPropertySets().empty()},
        };
        uint16_t attributes = 0;
        for (const auto& [bit, holds] : conditions)
            attributes |= holds ? bit : 0;
        return attributes;
    }

    uint32_t chooseFlags(uint16_t attributes) const
    {
        // These two bits describe the record, so the values held in memory are dropped and both
        // are worked out afresh.
        uint32_t flags = m_object.getFlags() & ~(VxObjectFlags::FontRecord | VxObjectFlags::HasScript);
        if (VxObjectHasFontRecord(m_object))
            flags |= VxObjectFlags::FontRecord;
        if (!VxStringIsEmpty(m_object.getScript()) && !(attributes & Attribute::LateScript))
            flags |= VxObjectFlags::HasScript;
        return flags;
    }

    VxIOStatus writeFont()
    {
        // A table entry names a whole font, so the parts that the object does not set are taken
        // from getFontAttributes. The Unicode mark and the text height come from the object's own
        // attributes. The lookup may add an entry, which is why records are written inside
        // VxFontTableSave.
        const VxFontAttributes font = m_object.getFontAttributes();
        const bool isUnicodeText = m_looks.font.flags & VxFontFlags::UnicodeText;
        return VxIoWriteIntegers(m_file, VxFontTableLookup(font.name, font.style, font.size, isUnicodeText),
                                 m_looks.font.textHeight);
    }

    // The attribute word stands between the colours and the patterns, and counts the latter.
    VxIOStatus writePaints(uint16_t attributes)
    {
        if (std::vector<VxColor>* palette = recordPaletteOf(m_object))
            return writePalette(*palette, attributes);

        const VxObjectPaints& paints = m_looks.paints;
        uint8_t colors = 0;
        uint8_t patterns = 0;
        for (uint8_t slot = 0; slot < kVxColorSlotCount; ++slot) {
            // One bit for each slot in use: colours in slots 0 and 3 give 0b1001, and the count
            // written beside it is 2.
            colors |= (paints.color(VxColorSlot{slot}) != nullptr) << slot;
            patterns |= (paints.pattern(VxColorSlot{slot}) != nullptr) << slot;
        }
        VX_IO_TRY(VxIoWriteIntegers(m_file, patterns, colors, static_cast<uint16_t>(std::popcount(colors))));
        VX_IO_TRY(forEachSlot(
            colors, [&](VxColorSlot slot) { return VxIoWriteNamedColor(m_file, *paints.color(slot), m_version); }));
        VX_IO_TRY(VxIoWriteUInt16(m_file, static_cast<uint16_t>(attributes | std::popcount(patterns))));
        return forEachSlot(patterns,
                           [&](VxColorSlot slot) { return VxIoWriteUInt32(m_file, paints.pattern(slot)->imageId); });
    }

    // An image has the palette of its content here, and its own paints in the extended block.
    VxIOStatus writePalette(const std::vector<VxColor>& palette, uint16_t attributes)
    {
        // Fills the two bytes where other records have their pattern and colour masks. Three
        // colours give 0b111, an empty palette gives 0, and colours beyond the slot count add no
        // more bits. The true number of colours follows separately.
        const auto slots = static_cast<uint16_t>((1u << std::min(palette.size(), kVxColorSlotCount)) - 1);
        VX_IO_TRY(VxIoWriteIntegers(m_file, slots, static_cast<uint16_t>(palette.size())));
        for (const VxColor& color : palette)
            VX_IO_TRY(VxIoWriteNamedColor(m_file, {color}, m_version));
        return VxIoWriteUInt16(m_file, attributes);
    }

    // The order of these fields is fixed and is not the order of their bits; the blend level, for
    // one, comes after the extended block. The reader has to take them in the same order.
    VxIOStatus writeOptionalFields(uint16_t attributes)
    {
        // In Unicode formats the bit may be set although no bytes follow for it here.
        if (attributes & Attribute::CustomProperties && !isUnicode())
            VX_IO_TRY(VxObjectSaveLegacyDefaultCustomProperties(m_object, m_file));
        if (attributes & Attribute::BorderWidth)
            VX_IO_TRY(VxIoWriteUInt8(m_file, m_looks.borderWidth));
        if (attributes & Attribute::ShadowOffset)
            VX_IO_TRY(VxIoWriteInt8(m_file, m_looks.shadowOffset));
        if (attributes & Attribute::Tooltip)
            VX_IO_TRY(VxIoWriteCaption(m_file, m_object.getTooltip(), m_version));
        if (attributes & Attribute::AltId)
            VX_IO_TRY(VxIoWriteUInt16(m_file, m_object.getAltId()));
        if (attributes & Attribute::Ink)
            VX_IO_TRY(VxIoWriteUInt8(m_file, m_looks.ink));
        // The block takes precedence, since in the older formats it already holds the script and a
        // second copy would shift everything after it.
        if (attributes & Attribute::Extended)
            VX_IO_TRY(VxIoWriteWithLength(m_file, [&] { return writeExtendedBlock(); }));
        else if (attributes & Attribute::LateScript)
            VX_IO_TRY(VxIoWriteStringValue(m_file, m_object.getScript(), false, kLongScriptWidth));
        return attributes & Attribute::BlendLevel ? VxIoWriteUInt8(m_file, m_looks.opacity) : VxIOStatus::Normal;
    }

    VxIOStatus writeExtendedBlock()
    {
        VxObjectOutputStream stream(m_file);
        // Unicode formats put only the object's data here, as their script is in its usual place.
        if (isUnicode())
            return m_object.saveExtendedData(stream, m_part, m_version);
        VX_IO_TRY(stream.writeString(m_object.getScript(), false));
        VX_IO_TRY(m_object.saveExtendedData(stream, m_part, m_version));
        return stream.writeUInt8(0);
    }

    VxObject& m_object;
    const VxObjectAppearance& m_looks;
    VxFileHandle& m_file;
    uint32_t m_part;
    uint32_t m_version;
};

// Reads what RecordWriter writes and stores values in the object as they arrive. A failure leaves
// the object partly filled, so the caller has to discard it.
class RecordReader {
public:
    RecordReader(VxObject& object, VxFileHandle& file, uint32_t version)
        : m_object(object), m_looks(object.appearance()), m_file(file), m_version(version)
    {}

    VxIOStatus read(std::optional<uint16_t>& fontIndex)
    {
        uint32_t id, flags;
        VxOwnedName name;
        VX_IO_TRY(VxIoReadUInt32(m_file, id));
        VX_IO_TRY(VxIoReadNameValue(m_file, name, isUnicode()));
        VX_IO_TRY(VxIoReadUInt32(m_file, flags));
        m_object.setId(id);
        m_object.setName(name);
        // The two bits tell only what follows in the record. HasScript is set again by setScript,
        // once there is text.
        m_object.setFlags(flags & ~(VxObjectFlags::FontRecord | VxObjectFlags::HasScript));

        // Without a font record the Unicode mark is inherited, so the owner must be set before the
        // load and must have its own font flags by then.
        if (flags & VxObjectFlags::FontRecord)
            VX_IO_TRY(readFont(fontIndex));
        else if (const VxObject* owner = m_object.getOwner())
            m_looks.font.flags |= owner->appearance().font.flags & VxFontFlags::UnicodeFont;
        if (flags & VxObjectFlags::HasScript)
            VX_IO_TRY(readScript(sizeof(uint16_t)));

        uint16_t attributes;
        VxRectangle rect;
        VX_IO_TRY(readPaints(attributes));
        VX_IO_TRY(VxIoReadRectangle(m_file, rect));
        // The qualified call runs the base version, so no derived setRect acts on an object that
        // is still being read.
        m_object.VxObject::setRect(rect);
        VX_IO_TRY(readOptionalFields(attributes));
        // Has to wait for the optional fields, which bring the ink and the opacity.
        dropImpossibleValues();
        uint8_t check;
        // The byte is not compared with anything, but it has to be consumed so that the next read
        // starts in the right place.
        return m_version >= VxFormatVersion::Blending ? VxIoReadUInt8(m_file, check) : VxIOStatus::Normal;
    }

private:
    bool isUnicode() const { return VxFormatIsUnicode(m_version); }

    VxIOStatus readFont(std::optional<uint16_t>& fontIndex)
    {
        VxFontAttributes& font = m_looks.font;
        // All parts are first taken as the object's own; applyFont then clears those that the
        // entry leaves empty.
        font.flags |= VxFontFlags::OwnAll;
        // Only the number is kept here, and setFontFromTable looks it up later. Older formats
        // spell the font out in the record, so it is applied at once and the index stays empty.
        if (m_version >= VxFormatVersion::FontTable)
            return VxIoReadIntegers(m_file, fontIndex.emplace(), font.textHeight);

        VxFontTableEntry entry;
        VX_IO_TRY(VxIoReadNameValue(m_file, entry.name, false));
        VX_IO_TRY(VxIoReadIntegers(m_file, font.textHeight, entry.size, entry.style));
        applyFont(font, entry);
        return VxIOStatus::Normal;
    }

    void setScript(VxStringRef script)
    {
        m_object.replaceScriptText(script);
        // Keeps the flag in step with the text: an empty script clears it.
        m_object.setFlag(VxObjectFlags::HasScript, !VxStringIsEmpty(script));
    }

    VxIOStatus readScript(uint8_t width)
    {
        VxOwnedString script;
        VX_IO_TRY(VxIoReadStringValue(m_file, script, isUnicode(), width));
        setScript(script);
        return VxIOStatus::Normal;
    }

    VxIOStatus readPaints(uint16_t& attributes)
    {
        uint8_t patterns, colors;
        uint16_t colorCount;
        VX_IO_TRY(VxIoReadIntegers(m_file, patterns, colors, colorCount));
        // This must come before the check of the count, since a palette may have more colours than
        // there are slots.
        if (std::vector<VxColor>* palette = recordPaletteOf(m_object))
            return readPalette(colorCount, *palette, attributes);

        // The count repeats what the mask says, so a mismatch shows a damaged record before any
        // colour is read. The patterns are checked against the attribute word in the same way.
        VX_IO_TRY(VxIOStatusOf(colorCount == std::popcount(colors)));
        VX_IO_TRY(forEachSlot(colors, [&](VxColorSlot slot) {
            VxNamedColor color{};
            VX_IO_TRY(VxIoReadNamedColor(m_file, color, m_version));
            m_looks.paints.setColor(slot, std::move(color));
            return VxIOStatus::Normal;
        }));

        VX_IO_TRY(VxIoReadUInt16(m_file, attributes));
        VX_IO_TRY(VxIOStatusOf((attributes & Attribute::PatternCount) == std::popcount(patterns)));
        return forEachSlot(patterns, [&](VxColorSlot slot) {
            VxObjectPattern pattern;
            VX_IO_TRY(VxIoReadUInt32(m_file, pattern.imageId));
            m_looks.paints.setPattern(slot, std::move(pattern));
            return VxIOStatus::Normal;
        });
    }

    VxIOStatus readPalette(uint16_t count, std::vector<VxColor>& palette, uint16_t& attributes)
    {
        // Expects an empty palette, because colours already in it would count towards the total.
        // The names are read to get past them and then dropped.
        for (VxNamedColor color{}; palette.size() < count; palette.push_back(color.color))
            VX_IO_TRY(VxIoReadNamedColor(m_file, color, m_version));
        VX_IO_TRY(VxIoReadUInt16(m_file, attributes));
        // The palette layout has no use for patterns, so their image ids are skipped, four bytes
        // each: a count of 2 skips 8 bytes.
        return VxIoSkip(m_file, (attributes & Attribute::PatternCount) * sizeof(uint32_t));
    }

    VxIOStatus readOptionalFields(uint16_t attributes)
    {
        // These two flags have no field of their own; the bit is the whole value, and a clear bit
        // resets the flag. The fields below differ: an absent one leaves the object's value as it
        // was.
        m_object.setExtraFlag(VxExtraFlags::CantSelect, attributes & Attribute::CantSelect);
        m_object.setExtraFlag(VxExtraFlags::NoFocusBorder, attributes & Attribute::NoFocusBorder);
        if (attributes & Attribute::CustomProperties && !isUnicode())
            VX_IO_TRY(VxObjectLoadLegacyDefaultCustomProperties(m_object, m_file));
        if (attributes & Attribute::BorderWidth)
            VX_IO_TRY(VxIoReadUInt8(m_file, m_looks.borderWidth));
        if (attributes & Attribute::ShadowOffset)
            VX_IO_TRY(VxIoReadInt8(m_file, m_looks.shadowOffset));
        if (VxOwnedString tooltip; attributes & Attribute::Tooltip) {
            VX_IO_TRY(VxIoReadCaption(m_file, tooltip, m_version));
            m_object.setTooltip(tooltip);
        }
        if (uint16_t altId; attributes & Attribute::AltId) {
            VX_IO_TRY(VxIoReadUInt16(m_file, altId));
            m_object.setAltId(altId);
        }
        if (attributes & Attribute::Ink)
            VX_IO_TRY(VxIoReadUInt8(m_file, m_looks.ink));
        if (attributes & Attribute::Extended)
            VX_IO_TRY(readExtendedBlock());
        else if (attributes & Attribute::LateScript)
            VX_IO_TRY(readScript(kLongScriptWidth));
        return attributes & Attribute::BlendLevel ? VxIoReadUInt8(m_file, m_looks.opacity) : VxIOStatus::Normal;
    }

    VxIOStatus readExtendedBlock()
    {
        uint32_t length;
        VX_IO_TRY(VxIoReadUInt32(m_file, length));
        // The stream is bounded by the stored length, and skipping the rest puts the file at the
        // next field even when the object leaves some of its data unread.
        VxObjectInputStream stream(m_file, length);
        if (!isUnicode())
            VX_IO_TRY(readLegacyBlock(stream));
        else if (length != 0)
            VX_IO_TRY(m_object.loadExtendedData(stream, m_version, length));
        return stream.skipRest();
    }

    // The data stands between the script and a zero byte.
    VxIOStatus readLegacyBlock(VxObjectInputStream& stream)
    {
        VxOwnedString script;
        uint8_t end;
        // The closing byte must still be there, or the subtraction below would wrap round to a
        // huge length.
        if (stream.readCString(script) != VxIOStatus::Normal || stream.getRemaining() < sizeof end)
            return VxIOStatus::Error;
        setScript(script);
        // With 6 bytes left after the script, 5 are the object's data and the last is the closing
        // zero.
        if (const uint32_t length = stream.getRemaining() - sizeof end; length != 0)
            VX_IO_TRY(m_object.loadExtendedData(stream, m_version, length));
        // Works only if loadExtendedData has consumed exactly the length it was given; a nonzero
        // byte here fails the record.
        VX_IO_TRY(stream.readUInt8(end));
        return VxIOStatusOf(end == 0);
    }

    void dropImpossibleValues()
    {
        // An unknown ink or too high an opacity is replaced and does not fail the load. Blend
        // levels of old images are let through.
        if (m_looks.ink >= kVxInkCount && !inkIsBlendLevel(m_object, m_version))
            m_looks.ink = VxObjectAppearance::kCopyInk;
        m_looks.opacity = std::min(m_looks.opacity, VxObjectAppearance::kFullOpacity);
    }

    VxObject& m_object;
    VxObjectAppearance& m_looks;
    VxFileHandle& m_file;
    uint32_t m_version;
};

} // namespace

VxIOStatus VxObject::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    return RecordWriter(*this, file, part, version).write(forceExtended);
}

VxIOStatus VxObject::load(VxFileHandle& file, uint32_t version)
{
    std::optional<uint16_t> fontIndex;
    VX_IO_TRY(loadWithoutFont(file, version, fontIndex));
    // The font number is resolved after the whole record has been read, from the table loaded for
    // this file.
    if (fontIndex)
        setFontFromTable(*fontIndex);
    return VxIOStatus::Normal;
}

// For a caller that applies the font itself. The index stays empty when the record has no font, or
// has one that was spelled out and already applied.
VxIOStatus VxObject::loadWithoutFont(VxFileHandle& file, uint32_t version, std::optional<uint16_t>& fontIndex)
{
    return RecordReader(*this, file, version).read(fontIndex);
}

void VxObject::setFontFromTable(uint16_t index)
{
    // Relies on readFont having set the own-bits, as applyFont never sets them.
    applyFont(m_appearance.font, VxFontTableGetEntry(index));
}

// Shared fields

VxIOStatus VxIoReadRectangle(VxFileHandle& file, VxRectangle& rect)
{
    // No origin is taken off again: the stored position becomes the object's position as it
    // stands.
    return VxIoReadIntegers(file, rect.x, rect.y, rect.width, rect.height);
}

VxIOStatus VxIoWriteRectangle(VxFileHandle& file, const VxRectangle& rect)
{
    // The origin shifts the position and leaves the size alone: x 10 under an origin of 40 is
    // stored as 50. The sum is then cut to 16 bits.
    return VxIoWriteIntegers(file, static_cast<int16_t>(rect.x + Vxsaveorigin.x),
                             static_cast<int16_t>(rect.y + Vxsaveorigin.y), rect.width, rect.height);
}

VxIOStatus VxIoReadNamedColor(VxFileHandle& file, VxNamedColor& color, uint32_t version)
{
    VX_IO_TRY(VxIoReadColor(file, color.color));
    VX_IO_TRY(VxIoReadStringValue(file, color.name, VxFormatIsUnicode(version)));
    // An unnamed colour is stored with an empty name, so an empty name becomes null again.
    if (VxStringIsEmpty(color.name))
        color.name.reset();
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteNamedColor(VxFileHandle& file, const VxNamedColor& color, uint32_t version)
{
    VX_IO_TRY(VxIoWriteColor(file, color.color));
    return VxIoWriteStringValue(file, color.name, VxFormatIsUnicode(version));
}

VxIOStatus VxIoReadCaption(VxFileHandle& file, VxOwnedString& text, uint32_t version)
{
    // There are three encodings: native strings before Utf8Labels, zero-terminated UTF-8 from
    // there until the Unicode formats, and Unicode strings after that. The three records of a
    // legacy section use one each.
    if (version >= VxFormatVersion::Utf8Labels && !VxFormatIsUnicode(version))
        return VxIoReadUtf8CString(file, text);
    return VxIoReadStringValue(file, text, VxFormatIsUnicode(version));
}

VxIOStatus VxIoWriteCaption(VxFileHandle& file, VxStringRef text, uint32_t version)
{
    // Must test the same as VxIoReadCaption, since nothing in the file says which encoding was
    // used.
    if (version >= VxFormatVersion::Utf8Labels && !VxFormatIsUnicode(version))
        return VxIoWriteUtf8CString(file, text);
    return VxIoWriteStringValue(file, text, VxFormatIsUnicode(version));
}
