/*
 * Builds the bytes of HyperCard stacks for the import tests. Fixed fields go to given offsets of a
 * Record, data of varying length goes to its current end, and sizes are filled in once the data is
 * there. Parts and contents become records first, layerBlock joins them behind the header of a
 * card or background, and block stamps size, type and id last. Callers concatenate the resulting
 * strings in file order, ending with the tail. Numbers are cut to the width of their field without
 * a check, so inputs have to stay small.
 */
#include "tests/engine/objects/hypercard/hc_stack_builder.h"

namespace hc {

// Grows the record with zeros up to the byte written and never shrinks it, so fields can be set in
// any order.
Record& Record::u8(size_t at, uint8_t value)
{
    if (bytes.size() < at + 1)
        bytes.resize(at + 1, '\0');
    bytes[at] = char(value);
    return *this;
}

// High byte first: 0x1234 at 4 puts 0x12 at 4 and 0x34 at 5.
Record& Record::u16(size_t at, uint16_t value)
{
    return u8(at, uint8_t(value >> 8)).u8(at + 1, uint8_t(value));
}

Record& Record::u32(size_t at, uint32_t value)
{
    return u16(at, uint16_t(value >> 16)).u16(at + 2, uint16_t(value));
}

Record& Record::text(size_t at, std::string_view value)
{
    for (size_t index = 0; index < value.size(); ++index)
        u8(at + index, uint8_t(value[index]));
    return u8(at + value.size(), 0);
}

Record& Record::append(std::string_view more)
{
    bytes += more;
    return *this;
}

std::string Part::record() const
{
    Record part(30);
    part.u16(2, uint16_t(id)).u8(4, type).u8(5, flagsA);
    part.u16(6, uint16_t(top)).u16(8, uint16_t(left)).u16(10, uint16_t(bottom)).u16(12, uint16_t(right));
    part.u8(14, flagsB).u8(15, style).u16(16, uint16_t(titleWidth)).u16(18, iconId);
    part.u16(20, uint16_t(alignment)).u16(22, uint16_t(fontId)).u16(24, uint16_t(textSize));
    part.u16(26, textStyle).u16(28, uint16_t(lineHeight));
    // The size is read after text has grown the record, since C++17 evaluates a chained call
    // before the arguments of the next.
    part.text(30, name).u8(part.bytes.size(), 0);
    part.text(part.bytes.size(), script);
    if (part.bytes.size() % 2)
        part.bytes += '\0';
    // Written last because this size includes the padding. A part named "Go" without a script
    // takes 30 + 3 + 1 + 1 = 35 bytes, padded to 36.
    part.u16(0, uint16_t(part.bytes.size()));
    return part.bytes;
}

std::string Contents::entry() const
{
    Record body;
    if (runs.empty()) {
        body.u8(0, 0);
    } else {
        // The top bit marks a run table; the rest is its length, these two bytes included. Two
        // runs give 2 + 8 = 10, so 0x800A.
        body.u16(0, uint16_t(0x8000 | (2 + 4 * runs.size())));
        for (size_t index = 0; index < runs.size(); ++index)
            body.u16(2 + 4 * index, runs[index].first).u16(4 + 4 * index, runs[index].second);
    }
    body.append(text);
    Record entry(4);
    // Unlike a part's size, this one leaves out the padding: "text" without runs has a body of 5
    // bytes and an entry of 4 + 5, padded to 10.
    entry.u16(0, uint16_t(partId)).u16(2, uint16_t(body.bytes.size()));
    entry.append(body.bytes);
    if (entry.bytes.size() % 2)
        entry.bytes += '\0';
    return entry.bytes;
}

// The first 12 bytes of the body are overwritten, so callers keep their own fields from 12 on. The
// type must have four characters. The size comes last, as stamping the id can lengthen a short
// body.
std::string block(std::string_view type, uint32_t id, Record body)
{
    body.u32(8, id);
    for (size_t index = 0; index < 4; ++index)
        body.u8(4 + index, uint8_t(type[index]));
    body.u32(0, uint32_t(body.bytes.size()));
    return body.bytes;
}

std::string stackBlock(std::string_view script, uint8_t version, uint16_t width, uint16_t height)
{
    Record stak(1536);
    stak.u8(108, version).u16(440, height).u16(442, width).text(1536, script);
    return block("STAK", 1, stak);
}

namespace {

std::string layerBlock(std::string_view type, uint32_t id, Record body, size_t firstPart,
                       const std::vector<Part>& parts, const std::vector<Contents>& contents, std::string_view name,
                       std::string_view script)
{
    // Makes the parts start exactly at firstPart. The counts in the header are the caller's to
    // set, and must match the vectors.
    body.bytes.resize(firstPart, '\0');
    for (const Part& part : parts)
        body.append(part.record());
    for (const Contents& entry : contents)
        body.append(entry.entry());
    body.text(body.bytes.size(), name).text(body.bytes.size(), script);
    return block(type, id, body);
}

} // namespace

std::string cardBlock(uint32_t id, uint32_t backgroundId, const std::vector<Part>& parts,
                      const std::vector<Contents>& contents, std::string_view name, std::string_view script,
                      uint32_t bitmapId, uint8_t flags)
{
    Record card(54);
    card.u32(16, bitmapId).u8(20, flags).u32(36, backgroundId);
    card.u16(40, uint16_t(parts.size())).u16(48, uint16_t(contents.size()));
    return layerBlock("CARD", id, card, 54, parts, contents, name, script);
}

std::string backgroundBlock(uint32_t id, const std::vector<Part>& parts, const std::vector<Contents>& contents,
                            std::string_view name, std::string_view script, uint32_t bitmapId)
{
    // Without the 4-byte background id that a card has at 36, the counts and the first part come 4
    // bytes earlier than in a card.
    Record background(50);
    background.u32(16, bitmapId).u16(36, uint16_t(parts.size())).u16(44, uint16_t(contents.size()));
    return layerBlock("BKGD", id, background, 50, parts, contents, name, script);
}

std::string listAndPage(const std::vector<std::pair<uint32_t, bool>>& cards)
{
    Record list(32);
    // Only the entry size is set. The page count at 16 stays 0, so the import meets the page as
    // one that the list does not name.
    list.u16(28, 6);
    Record page(24);
    for (const auto& [id, marked] : cards)
        page.u32(page.bytes.size(), id).u16(page.bytes.size(), marked ? 0x1000 : 0);
    page.u32(page.bytes.size(), 0).u16(page.bytes.size(), 0);
    return block("LIST", 2, list) + block("PAGE", 3, page);
}

std::string bitmapBlock(uint32_t id, int16_t top, int16_t left, int16_t bottom, int16_t right,
                        std::string_view compressedImage, std::string_view compressedMask)
{
    Record bitmap(64);
    const auto rect = [&](size_t at) {
        bitmap.u16(at, uint16_t(top)).u16(at + 2, uint16_t(left)).u16(at + 4, uint16_t(bottom));
        bitmap.u16(at + 6, uint16_t(right));
    };
    if (!compressedMask.empty())
        rect(32);
    rect(40);
    // The image follows the mask directly, so this size tells where it starts: at 64 plus the
    // mask's size.
    bitmap.u32(56, uint32_t(compressedMask.size()));
    bitmap.append(compressedMask).append(compressedImage);
    return block("BMAP", id, bitmap);
}

std::string fontTable(const std::vector<std::pair<int16_t, std::string>>& fonts)
{
    Record table(24);
    table.u16(18, uint16_t(fonts.size()));
    for (const auto& [id, name] : fonts) {
        table.u16(table.bytes.size(), uint16_t(id)).text(table.bytes.size(), name);
        if (table.bytes.size() % 2)
            table.bytes += '\0';
    }
    return block("FTBL", 4, table);
}

std::string styleTable(const std::vector<std::vector<int16_t>>& styles)
{
    Record table(26);
    table.u16(18, uint16_t(styles.size()));
    for (const std::vector<int16_t>& style : styles) {
        const size_t at = table.bytes.size();
        // Writing the last field first grows the table by a whole entry of 24 bytes, so the next
        // style starts at the right place. Each style must have four values.
        table.u16(at + 22, 0);
        table.u16(at, uint16_t(style[0])).u16(at + 10, uint16_t(style[1]));
        table.u16(at + 12, uint16_t(style[2])).u16(at + 14, uint16_t(style[3]));
    }
    return block("STBL", 5, table);
}

std::string tail()
{
    return block("TAIL", 0xFFFFFFFF, Record(16));
}

std::string macBinary(std::string_view name, std::string_view dataFork, std::string_view resourceFork)
{
    Record header(128);
    header.u8(1, uint8_t(name.size()));
    for (size_t index = 0; index < name.size(); ++index)
        header.u8(2 + index, uint8_t(name[index]));
    // The name has room from 2 to 64, so 63 characters at most; a longer one is overwritten here.
    header.text(65, "STAKWILD").u8(73, 0);
    header.u32(83, uint32_t(dataFork.size())).u32(87, uint32_t(resourceFork.size()));
    header.bytes.resize(128);
    std::string file = header.bytes + std::string(dataFork);
    // Each fork is padded to a multiple of 128, while the header keeps the true lengths: 300 bytes
    // become 384, and 256 stay 256.
    file.resize((file.size() + 127) / 128 * 128, '\0');
    file += resourceFork;
    file.resize((file.size() + 127) / 128 * 128, '\0');
    return file;
}

} // namespace hc
