/*
 * Reads a HyperCard stack file into an importer's records and has them built into a stack. read()
 * tells a plain data fork, a BinHex text and a MacBinary file apart and unpacks the last two;
 * readBlocks() then walks the blocks up to the tail, and readBlock() files each under fonts,
 * styles, pages, cards, backgrounds or bitmaps. Resources follow once the blocks have been read,
 * adding icons, cursors and sounds. The find and take methods serve the conversion afterwards.
 * Messages collect in one global string, which VxHcImportStack clears at the start and may show in
 * a window at the end.
 */
#include "engine/objects/hypercard/importer.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/objects/hypercard/binhex.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/resources/resource_fork.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>

// The log of the latest import, with a line break between its lines and none at the end.
std::string Vxhcimportstat;

namespace {

// Also what makes the fixed offsets in read() valid, such as file[82] and the first 2048 bytes.
constexpr size_t kShortestFile = 2048;
constexpr size_t kMacBinaryHeader = 128;
constexpr std::string_view kBinHexNotice = "(This file must be converted";

// Packs four characters with the first in the top byte, as VxHcBytes::u32 reads them, so the two
// can be compared: "STAK" is 0x5354414B. The casts to uint8_t keep a character above 127 from
// spreading its sign over the other bytes.
constexpr uint32_t tag(std::string_view name)
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint8_t(name[3]);
}

// A block whose type word reads so was left behind by a damaged stack; it fills one page of the file.
constexpr uint32_t kDamagedBlock = 0xFFFF5354;
constexpr uint32_t kDamagedBlockSize = 512;

// The top two bits of a block's size word are flags (the master block of some stacks has 0x40000000 set). No stack
// file reaches a gigabyte, so they are never part of a size.
constexpr uint32_t kBlockSizeMask = 0x3FFFFFFF;

// Where the LIST block keeps its count of pages and its table of them, each page's id and card count. A stack of the
// first format has its count four bytes earlier, and its table in the same place.
constexpr size_t kPageCountAt = 16;
constexpr size_t kPageTableAt = 48;
constexpr size_t kPageTableEntry = 6;

// Known types that hold nothing for the conversion. They pass without a line in the log, unlike
// unknown ones.
bool isSkippedBlock(uint32_t type)
{
    return type == tag("FREE") || type == tag("MAST") || type == tag("PRFT") || type == tag("PRNT") ||
           type == tag("PRST");
}

// The blocks that describe the file as a whole carry 0xFFFFFFFF in place of an id: it names no object.
bool carriesObjectId(uint32_t type)
{
    return type != tag("STAK") && type != tag("MAST") && type != tag("TAIL");
}

} // namespace

// Formats twice: once to learn the length, once into a string of that size. The first pass uses up
// its argument list, hence the copy. The size + 1 lets the closing 0 land on the string's own
// terminator. If formatting fails, the length is taken as 0 and an empty line is added.
void VxHcImportLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line(size_t(std::max(length, 0)), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);
    if (!Vxhcimportstat.empty())
        Vxhcimportstat += '\n';
    Vxhcimportstat += line;
}

// The three forms are tried in turn: a STAK block right at the start, then BinHex text, then
// MacBinary. Blocks come before resources in each, and a failure in the blocks ends the import.
// Missing or damaged resources don't turn the result into an error.
VxIOStatus VxHcImporter::read(VxBytes file)
{
    if (file.size() < kShortestFile)
        return VxIOStatus::Error;
    VxHcBytes bytes(file);
    // The type follows the four bytes of the block's size.
    if (bytes.hasTag(4, "STAK")) {
        const VxIOStatus status = readBlocks(file, Source::DataFork);
        if (status != VxIOStatus::Normal)
            return status;
        // A plain data fork has its resources beside it.
        const VxOwnedString fileName = VxStringFromNative(path);
        if (std::vector<uint8_t> fork; VxResourceForkRead(fileName, fork))
            readResources(fork);
        return VxIOStatus::Normal;
    }

    // A MacBinary header has 0 in these three bytes, so a file with another value in any of them
    // can only be BinHex here.
    if (file[0] != 0 || file[74] != 0 || file[82] != 0) {
        // Text that names its encoder, or the line that BinHex files begin with where it does not.
        std::string_view start = VxTextOf(file.first(kShortestFile));
        // Ends the search at the first 0 byte, so that a marker behind binary data doesn't count.
        start = start.substr(0, start.find('\0'));
        size_t marker = start.find("BinHex");
        if (marker == std::string_view::npos)
            marker = start.find(kBinHexNotice);
        if (marker == std::string_view::npos)
            return VxIOStatus::Error;
        // Goes back to the whole file, since the colon that opens the data may lie beyond the
        // first 2048 bytes.
        const std::string_view text = VxTextOf(file).substr(marker);
        // The length is given because the 0 is one of the characters sought: a 0 byte before the
        // first colon means that this isn't text.
        const size_t colon = text.find_first_of(std::string_view(":\0", 2));
        if (colon == std::string_view::npos || text[colon] != ':')
            return VxIOStatus::Error;
        const std::optional<VxBinHexFile> decoded = VxBinHexReadFile(VxBinHexDecode(VxBytesOf(text.substr(colon + 1))));
        if (!decoded || decoded->type != "STAK")
            return VxIOStatus::Error;
        // The name stored in the file replaces the given path, and buildStack names the stack
        // after it.
        path = decoded->name;
        const VxIOStatus status = readBlocks(decoded->dataFork, Source::BinHex);
        if (status == VxIOStatus::Normal)
            readResources(decoded->resourceFork);
        return status;
    }

    if (!bytes.hasTag(65, "STAK"))
        return VxIOStatus::Error;
    // The name starts after its length byte and runs to a 0 byte, with 63 characters at most.
    path = std::string(bytes.text(2).substr(0, 63));
    const uint32_t dataLength = bytes.u32(83);
    const uint32_t resourceLength = bytes.u32(87);
    // This passes everything behind the header, resources included; the walk stops at the TAIL
    // block before it gets to them.
    const VxIOStatus status = readBlocks(bytes.rest(kMacBinaryHeader), Source::MacBinary);
    if (status != VxIOStatus::Normal)
        return status;
    // The data fork is padded to a multiple of 128 after the 128 bytes of header. For 1000 bytes
    // of data, 1255 rounds down to 1152, which is 128 + 1024. The sum is done in 64 bits so that a
    // huge length can't wrap.
    const uint64_t resourceStart = (uint64_t{dataLength} + 255) & ~uint64_t{127};
    const VxBytes resources = bytes.rest(resourceStart);
    // A length that runs past the end of the file is cut to what is there.
    readResources(resources.first(std::min<size_t>(resourceLength, resources.size())));
    return VxIOStatus::Normal;
}

// Follows the chain of blocks, each beginning with its size and type. Only a TAIL block ends it
// well; a file that runs out before one is an error.
VxIOStatus VxHcImporter::readBlocks(VxBytes dataFork, Source source)
{
    VxHcBytes fork(dataFork);
    uint64_t offset = 0;
    for (;;) {
        uint32_t size = fork.u32(offset) & kBlockSizeMask;
        const uint32_t type = fork.u32(offset + 4);
        // The size word of such a block isn't used, so the walk can go on behind it.
        if (type == kDamagedBlock)
            size = kDamagedBlockSize;
        // A size below 8 wouldn't even cover the size and type words, and 0 would keep the loop in
        // place. The test of ok() catches a header beyond the end.
        if (!fork.ok() || size < 8 || !fork.contains(offset, size))
            return VxIOStatus::Error;
        const VxHcBytes block(dataFork.subspan(offset, size));
        offset += size;
        if (type == tag("TAIL"))
            return VxIOStatus::Normal;
        if (const VxIOStatus status = readBlock(block, type, source); status != VxIOStatus::Normal)
            return status;
    }
}

// Sorts one block into the importer's lists. A card, background or bitmap that fails to parse is
// left out and the import goes on; an error comes from a format above 2, or from an unknown type
// in a BinHex file.
VxIOStatus VxHcImporter::readBlock(VxHcBytes block, uint32_t type, Source source)
{
    if (carriesObjectId(type))
        noteId(block.u32(8));
    if (type == tag("STAK")) {
        // A 0 here counts as format 1. The blocks that follow are parsed according to this number.
        version = std::max<uint8_t>(block.u8(108), 1);
        if (version > 2)
            return VxIOStatus::Error;
        const uint16_t height = block.u16(440);
        const uint16_t width = block.u16(442);
        // The first format, or a size with a 0 in it, leaves the card size that the importer
        // started with.
        if (version >= 2 && height != 0 && width != 0)
            cardWidth = width, cardHeight = height;
        stackScript = VxHcConvertScript(block.text(1536));
    } else if (type == tag("FTBL")) {
        const uint16_t count = block.u16(18);
        uint64_t at = 24;
        // Needs room for the id and at least one byte of name, so a count that is too high ends
        // with the block.
        for (uint16_t index = 0; index < count && block.contains(at, 3); ++index) {
            const int16_t id = block.i16(at);
            const std::string_view name = block.text(at + 2);
            fonts.push_back({id, std::string(name)});
            // The step covers the id, the name and its 0 byte, rounded up to an even number:
            // "Geneva" takes 9 bytes and moves on by 10, "Times" takes 8 and moves on by 8.
            at += (2 + name.size() + 1 + 1) & ~size_t{1};
        }
    } else if (type == tag("STBL")) {
        const uint16_t count = block.u16(18);
        // Entries are 24 bytes long. The size is read as signed, so 0xFFFF becomes the -1 that
        // makeParagraphs takes as not set.
        for (uint64_t index = 0, at = 26; index < count && block.contains(at, 24); ++index, at += 24)
            styles.push_back(
                {block.i16(at), block.i16(at + 10), block.i16(at + 14), VxHcConvertTextStyle(block.u16(at + 12))});
    } else if (type == tag("LIST")) {
        readPageList(block);
    } else if (type == tag("PAGE")) {
        // Kept as raw bytes, because the entry size and the page order come from the LIST block;
        // buildStack takes the pages apart once both are known.
        pages.push_back({block.u32(8), std::vector<uint8_t>(block.bytes().begin(), block.bytes().end())});
    } else if (type == tag("BKGD")) {
        auto background = std::make_unique<VxHcBackground>();
        if (background->parse(block, version, *this))
            backgrounds.push_back(std::move(background));
    } else if (type == tag("CARD")) {
        auto card = std::make_unique<VxHcCard>();
        if (card->parse(block, version, *this))
            cards.push_back(std::move(card));
    } else if (type == tag("BMAP")) {
        auto bitmap = std::make_unique<VxHcBitmap>();
        if (bitmap->parseBlock(block, version, *this))
            bitmaps.push_back(std::move(bitmap));
    } else if (!isSkippedBlock(type)) {
        // Logged, then skipped by its size. In a BinHex file the import stops instead.
        VxHcImportLog("Error: unknown section type -> %x", type);
        if (source == Source::BinHex)
            return VxIOStatus::Error;
    }
    return VxIOStatus::Normal;
}

// The first format shifts the entry size by four bytes as well, from 28 to 24, just as the count
// moves from 16 to 12. A later LIST block replaces the order from an earlier one.
void VxHcImporter::readPageList(VxHcBytes block)
{
    const size_t shift = version >= 2 ? 0 : 4;
    pageEntrySize = block.u16(28 - shift);
    const uint32_t count = block.u32(kPageCountAt - shift);
    pageOrder.clear();
    for (uint64_t index = 0, at = kPageTableAt; index < count && block.contains(at, kPageTableEntry);
         ++index, at += kPageTableEntry)
        pageOrder.push_back(block.u32(at));
}

// The reference lists follow the type list directly, one after the other. A reference that leads outside the fork
// is passed over.
void VxHcImporter::readResources(VxBytes fork)
{
    m_iconPosition = m_cursorPosition = {};
    VxHcBytes bytes(fork);
    const uint32_t dataOffset = bytes.u32(0);
    const uint32_t dataLength = bytes.u32(8);
    // The map is taken to begin where the resource data ends.
    const uint64_t map = uint64_t{dataOffset} + dataLength;
    const uint64_t names = map + bytes.u16(map + 26);
    const uint16_t lastType = bytes.u16(map + 28);
    // The count of types is stored less one, so 0xFFFF means none. An empty fork fails the reads
    // above and ends here too.
    if (!bytes.ok() || lastType == 0xFFFF)
        return;

    // Type entries take 8 bytes each from map + 30. With two types, lastType is 1 and the
    // references start at map + 46. This position runs on through all types, so the references of
    // a type must be stepped over in full before the next type begins.
    uint64_t reference = map + 30 + 8 * (uint64_t{lastType} + 1);
    for (uint64_t typeEntry = map + 30; typeEntry < map + 30 + 8 * (uint64_t{lastType} + 1); typeEntry += 8) {
        const VxBytes typeBytes = bytes.slice(typeEntry, 4);
        const uint32_t count = uint32_t{bytes.u16(typeEntry + 4)} + 1;
        if (!bytes.ok())
            return;
        const std::string_view type = VxTextOf(typeBytes);
        for (uint32_t index = 0; index < count; ++index, reference += 12) {
            VxHcBytes entry(bytes.rest(reference));
            const uint16_t id = entry.u16(0);
            const uint16_t nameOffset = entry.u16(2);
            // The offset fills the lower three bytes; the top byte isn't part of it.
            const uint64_t data = dataOffset + uint64_t{entry.u32(4) & 0xFFFFFF};
            if (!entry.ok())
                return;
            std::string name;
            // 0xFFFF means that the resource has no name. Otherwise a length byte comes first, and
            // the name is cut short if the fork ends before it does.
            if (nameOffset != 0xFFFF && bytes.contains(names + nameOffset, 1)) {
                const VxBytes text = bytes.rest(names + nameOffset + 1);
                name.assign(VxTextOf(text.first(std::min<size_t>(fork[names + nameOffset], text.size()))));
            }
            // A view of its own, since a failed read spoils a view for good: one bad resource is
            // skipped without ending the loop.
            VxHcBytes contents(fork);
            const uint32_t length = contents.u32(data);
            const VxBytes resource = contents.slice(data + 4, length);
            if (contents.ok())
                readResource(type, id, std::move(name), resource);
        }
    }
}

// Notes the id even of a resource that isn't converted. Icons and cursors are laid out in rows 512
// wide, icons 32 apart and cursors 16, so the 17th icon goes to 0, 32. One that can't be made uses
// up no place.
void VxHcImporter::readResource(std::string_view type, uint16_t id, std::string name, VxBytes data)
{
    noteId(id);
    if (type == "CURS" || type == "ICON") {
        const bool isIcon = type == "ICON";
        VxPoint& position = isIcon ? m_iconPosition : m_cursorPosition;
        const int16_t step = isIcon ? 32 : 16;
        auto bitmap = std::make_unique<VxHcBitmap>();
        const bool made = isIcon ? bitmap->setIcon(id, std::move(name), data, position)
                                 : bitmap->setCursor(id, std::move(name), data, position);
        if (!made)
            return;
        position.x = int16_t(position.x + step);
        if (position.x >= 512)
            position = {0, int16_t(position.y + step)};
        (isIcon ? icons : cursors).push_back(std::move(bitmap));
    } else if (type == "snd ") {
        if (VxHcSound sound; sound.parse(id, std::move(name), data, *this))
            sounds.push_back(std::move(sound));
    } else {
        VxHcImportLog("Not converting %4.4s id %5d \"%s\"", std::string(type).c_str(), id, name.c_str());
    }
}

const VxHcFont* VxHcImporter::findFont(int16_t id) const
{
    const auto found = std::ranges::find(fonts, id, &VxHcFont::id);
    return found == fonts.end() ? nullptr : &*found;
}

const VxHcTextStyle* VxHcImporter::findStyle(uint16_t id) const
{
    // Runs keep the id unsigned and the table signed, so it is converted before comparing: 0xFFFF
    // has to match -1.
    const auto found = std::ranges::find(styles, int16_t(id), &VxHcTextStyle::id);
    return found == styles.end() ? nullptr : &*found;
}

// The bitmap stays with the importer; the pointer holds until it is taken or the list is cleared.
VxHcBitmap* VxHcImporter::findBitmap(uint32_t id)
{
    const auto found = std::ranges::find(bitmaps, id, [](const auto& bitmap) { return bitmap->id; });
    return found == bitmaps.end() ? nullptr : found->get();
}

// Hands over the bitmap and removes it from the list, so a second call with this id gives null
// unless another bitmap shares it.
std::unique_ptr<VxHcBitmap> VxHcImporter::takeBitmap(uint32_t id)
{
    const auto found = std::ranges::find(bitmaps, id, [](const auto& bitmap) { return bitmap->id; });
    if (found == bitmaps.end())
        return nullptr;
    std::unique_ptr<VxHcBitmap> bitmap = std::move(*found);
    bitmaps.erase(found);
    return bitmap;
}

VxHcBackground* VxHcImporter::findBackground(uint32_t id)
{
    const auto found = std::ranges::find(backgrounds, id, [](const auto& background) { return background->id; });
    return found == backgrounds.end() ? nullptr : found->get();
}

// Runs a whole import from bytes in memory. The stack is set only when reading succeeds; on an
// error the caller's pointer is left as it was.
VxIOStatus VxHcImportStack(VxStringRef path, VxBytes file, std::unique_ptr<VxStack>& stack)
{
    Vxhcimportstat.clear();
    const std::string given = VxStringConvertToNative(path);
    VxHcImporter importer(given);
    VxHcImportLog("Loading stack %s...", given.c_str());
    // The length with just the opening line in it. A longer log at the end means that there is
    // something to report.
    const size_t firstLine = Vxhcimportstat.size();

    const VxIOStatus status = importer.read(file);
    if (status == VxIOStatus::Normal)
        stack = importer.buildStack();

    // The report opens after a success as well as after an error, but not while errors are locked
    // or when no stack of that name is found.
    if (!Vxlockerrors && Vxhcimportstat.size() > firstLine && Vxdefaultstack) {
        if (VxStack* report = Vxdefaultstack->findStackByName(VxNames::HyperCardImportStatus))
            std::ignore = report->openWindow(Vxdefaultstack->getRect(), VxStackMode::Modeless);
    }
    return status;
}

// Collects the file in pieces of up to 64 KB until a read brings nothing more, then imports it
// from memory.
VxIOStatus VxHcImportStack(VxStringRef path, VxFileHandle& file, std::unique_ptr<VxStack>& stack)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (size_t count = 0; file.read(buffer, sizeof buffer, count) && count != 0;)
        bytes.insert(bytes.end(), buffer, buffer + count);
    return VxHcImportStack(path, bytes, stack);
}
