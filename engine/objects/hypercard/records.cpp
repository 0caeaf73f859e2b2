/*
 * Turns the bytes of card, background, part, contents and sound records into fields of the record
 * classes. A card or background picks the offsets for its version and hands them to parseLayer,
 * which walks parts, then contents, then name and script, each starting where the last ended.
 * Contents stay in the layer's list until attachContents gives them to parts. Ids of layers and
 * sounds are reported to the importer, so that takeId can give out larger ones.
 */
#include "engine/objects/hypercard/records.h"

#include "engine/drawing/fonts/text_style.h"
#include "engine/objects/hypercard/importer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kPartFixedFields = 30;

// The absolute value of a stored part id, and whether it was negative.
std::pair<uint16_t, bool> partIdOf(int16_t stored)
{
    // -5 gives {5, true}. Even -32768 fits, as 32768, because the result is unsigned.
    return {uint16_t(stored < 0 ? -int32_t(stored) : stored), stored < 0};
}

} // namespace

std::string VxHcConvertScript(std::string_view text)
{
    std::string script;
    script.reserve(text.size());
    for (const char character : text) {
        // The cast matters where char is signed: 0xB2 would be negative there and match no case.
        switch (uint8_t(character)) {
        case '\r': script += '\n'; break;
        case 0xAD: script += "<>"; break;
        case 0xB2: script += "<="; break;
        case 0xB3: script += ">="; break;
        case 0xC2: script += '\\'; break;
        default: script += character; break;
        }
    }
    return script;
}

std::string VxHcConvertContents(std::string_view text)
{
    std::string contents(text);
    std::ranges::replace(contents, '\r', '\n');
    return contents;
}

uint16_t VxHcConvertTextStyle(uint16_t style)
{
    uint16_t converted = VxTextStyles::Plain;
    // Without this exit the value would pass for bold, italic, underline and link together.
    if (style == 0xFFFF)
        return converted;
    // Weight is a field of several bits, so it is cleared before bold is put in; the other styles
    // are single bits. 0x0300 gives bold and italic.
    if (style & 0x0100)
        converted = uint16_t((converted & ~VxTextStyles::WeightMask) | kVxTextWeightBold);
    if (style & 0x0200)
        converted |= VxTextStyles::Italic;
    if (style & 0x0400)
        converted |= VxTextStyles::Underline;
    if (style & 0x8000)
        converted |= VxTextStyles::Link;
    return converted;
}

bool VxHcPartContents::parse(VxHcBytes entry, uint8_t version, uint32_t ownerCardId, size_t& length)
{
    std::tie(partId, cardPart) = partIdOf(entry.i16(0));
    cardId = ownerCardId;
    if (version < 2) {
        bool terminated;
        const std::string_view stored = entry.text(2, &terminated);
        if (!entry.ok() || !terminated)
            return false;
        text = VxHcConvertContents(stored);
        // Two bytes of id, the text and its closing zero: "abc" takes 6.
        length = stored.size() + 3;
        return true;
    }

    const uint16_t size = entry.u16(2);
    const VxBytes body = entry.slice(4, size);
    // An empty body is refused here because its first byte is read below.
    if (!entry.ok() || size == 0)
        return false;
    VxHcBytes bytes(body);
    size_t textStart = 1;
    // A set high bit means that style runs come first, and the other bits tell where the text
    // starts, counted from this word. 0x800A is followed by two runs of four bytes, at 2 and 6,
    // with the text at 10. Otherwise a single zero byte precedes the text.
    if (const uint16_t word = bytes.u16(0); body.size() >= 2 && (word & 0x8000) != 0) {
        textStart = word & 0x7FFF;
        if (textStart < 2 || textStart > size)
            return false;
        for (size_t at = 2; at + 4 <= textStart; at += 4)
            runs.push_back({bytes.u16(at), bytes.u16(at + 2)});
    } else if (body[0] != 0) {
        return false;
    }
    text = VxHcConvertContents(VxTextOf(body.subspan(textStart)));
    // The id and size words add 4, and an odd size is padded to even: 5 gives 10. The caller finds
    // the next entry by this.
    length = ((size_t{size} + 1) & ~size_t{1}) + 4;
    return true;
}

bool VxHcPart::parse(VxHcBytes record)
{
    id = record.i16(2);
    flagsA = record.u8(5);
    const int16_t top = record.i16(6);
    const int16_t left = record.i16(8);
    const int16_t bottom = record.i16(10);
    const int16_t right = record.i16(12);
    flagsB = record.u8(14);
    style = record.u8(15);
    titleWidth = record.i16(16);
    iconId = record.u16(18);
    alignment = record.i16(20);
    fontId = record.i16(22);
    textSize = record.i16(24);
    textStyle = record.u16(26);
    lineHeight = record.i16(28);
    if (!record.ok() || record.size() < kPartFixedFields)
        return false;
    // One is added to each difference, so edges at 10 and 20 give 11. The subtraction is done in
    // 32 bits, where 16-bit edges cannot overflow.
    rect = VxUtilMakeRect(left, top, int32_t(right) - left + 1, int32_t(bottom) - top + 1);
    const std::string_view stored = record.text(kPartFixedFields);
    name = std::string(stored);
    // The script starts two bytes past the end of the name: after "OK", at 30 and 31, it starts at
    // 34.
    script = VxHcConvertScript(record.text(kPartFixedFields + stored.size() + 2));
    return true;
}

VxHcPart* VxHcLayer::findPart(bool field, uint16_t partId) const
{
    for (const auto& part : parts) {
        // Ids are compared without their sign, as the contents entries hold them.
        if (part->isField() == field && partIdOf(part->id).first == partId)
            return part.get();
    }
    return nullptr;
}

void VxHcLayer::attachContents(std::vector<VxHcPartContents> entries)
{
    for (VxHcPartContents& entry : entries) {
        // Fields are asked first, so a field wins over a button of the same number.
        VxHcPart* part = findPart(true, entry.partId);
        if (!part)
            part = findPart(false, entry.partId);
        if (part)
            part->contents.push_back(std::move(entry));
    }
}

bool VxHcLayer::parseLayer(VxHcBytes block, const Layout& layout, uint8_t version, bool isCard, VxHcImporter& importer)
{
    id = block.u32(8);
    bitmapId = block.u32(layout.bitmap);
    flags = block.u8(layout.flags);
    const uint16_t partCount = block.u16(layout.partCount);
    const uint16_t contentsCount = block.u16(layout.contentsCount);
    if (!block.ok())
        return false;
    importer.noteId(id);

    // A record that does not fit ends the reading of the block; what came before it stays.
    uint64_t at = layout.firstPart;
    for (uint16_t index = 0; index < partCount; ++index) {
        const uint16_t size = block.u16(at);
        const uint8_t type = block.u8(at + 4);
        // The minimum size also keeps a size of zero from leaving the walk on the same record.
        if (!block.ok() || size < kPartFixedFields || !block.contains(at, size))
            return true;
        std::unique_ptr<VxHcPart> part;
        if (type == 1)
            part = std::make_unique<VxHcButtonPart>();
        else if (type == 2)
            part = std::make_unique<VxHcFieldPart>();
        else
            VxHcImportLog(isCard ? "Error: Unknown object type %x" : "Error: bad object type %x", size);
        if (part && part->parse(VxHcBytes(block.bytes().subspan(at, size))))
            parts.push_back(std::move(part));
        // A part that was not kept is still stepped over, so the next one is found.
        at += size;
    }
    for (uint16_t index = 0; index < contentsCount; ++index) {
        VxHcPartContents entry;
        size_t length = 0;
        // Without a usable length the next entry, the name and the script cannot be found, so the
        // last two stay empty.
        if (!entry.parse(VxHcBytes(block.rest(at)), version, isCard ? id : 0, length))
            return true;
        contents.push_back(std::move(entry));
        at += length;
    }
    const std::string_view storedName = block.text(at);
    name = std::string(storedName);
    script = VxHcConvertScript(block.text(at + storedName.size() + 1));
    return true;
}

bool VxHcCard::parse(VxHcBytes block, uint8_t version, VxHcImporter& importer)
{
    const bool second = version >= 2;
    backgroundId = block.u32(second ? 36 : 32);
    // A card's counts and parts lie four bytes further on than a background's, since its
    // background id comes before them.
    return parseLayer(block, second ? Layout{16, 20, 40, 48, 54} : Layout{12, 18, 36, 44, 50}, version, true, importer);
}

bool VxHcBackground::parse(VxHcBytes block, uint8_t version, VxHcImporter& importer)
{
    const bool second = version >= 2;
    return parseLayer(block, second ? Layout{16, 20, 36, 44, 50} : Layout{12, 18, 32, 40, 46}, version, false,
                      importer);
}

bool VxHcSound::parse(uint32_t resourceId, std::string resourceName, VxBytes data, VxHcImporter& importer)
{
    VxHcBytes bytes(data);
    const uint16_t format = bytes.u16(0);
    // The sound header's place is stored at 16 in format 1, at 10 in others. It is held in 64 bits
    // so that adding to a huge offset does not wrap.
    const uint64_t header = format == 1 ? bytes.u32(16) : bytes.u32(10);
    const uint32_t count = bytes.u32(header + 4);
    const uint16_t rate = bytes.u16(header + 8);
    const uint8_t encoding = bytes.u8(header + 20);
    const uint8_t baseNote = bytes.u8(header + 21);
    const VxBytes stored = bytes.slice(header + 22, count);
    // Noted even if the sound is then refused, so its id is not given out again.
    importer.noteId(resourceId);
    if (!bytes.ok() || encoding != 0)
        return false;

    id = resourceId;
    name = std::move(resourceName);
    samples.format = VxAudioClipSampleFormat::Linear;
    samples.channels = 1;
    samples.sampleSize = 1;
    // The rate is divided by a semitone's ratio for each note above 60: 22050 at note 72 becomes
    // 11025. Clamping comes before the cast, which is undefined for values out of range.
    samples.rate = uint16_t(std::clamp(std::trunc(rate / std::pow(1.05946309434, int(baseNote) - 60)), 0.0, 65535.0));
    samples.bytes.assign(stored.begin(), stored.end());
    for (uint8_t& sample : samples.bytes)
        sample ^= 0x80;
    return true;
}
