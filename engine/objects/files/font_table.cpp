/*
 * Numbers the fonts of one load or save through two shared containers: a vector that gives each
 * number its entry, and a map that leads from a font back to its number. Lookups fill both while
 * records are being written, and the save puts the table ahead of those records. A load fills only
 * the vector, which is all that reading by number needs. Both keep their contents between calls,
 * so they have to be cleared before another table is begun.
 */
#include "engine/objects/files/font_table.h"

#include "engine/objects/dispatcher.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <map>
#include <tuple>

namespace {

// The top bit of a size is dropped on lookup and on reading, so 0x800C counts as 12.
constexpr uint16_t kSizeMask = 0x7FFF;

std::vector<VxFontTableEntry> entries;
std::map<std::tuple<VxNameRef, uint16_t, uint16_t, bool>, size_t> numbers;

// A Unicode font is told by a comma after its name.
VxIOStatus readEntry(VxFileHandle& file, uint32_t version, VxFontTableEntry& entry)
{
    VxOwnedString stored;
    VX_IO_TRY(VxIoReadIntegers(file, entry.size, entry.style));
    VX_IO_TRY(VxIoReadStringValue(file, stored, VxFormatIsUnicode(version)));
    entry.size &= kSizeMask;
    const std::u16string text = VxStringConvertToUnicode(stored);
    // "Arial,unicode" gives the name Arial and the Unicode mark; what follows the comma is not
    // examined. Without a comma, substr takes the whole text.
    const size_t comma = text.find(u',');
    entry.isUnicode = comma != std::u16string::npos;
    return VxIOStatusOf(VxNameCreate(VxStringFromUTF16(text.substr(0, comma)), entry.name.out()));
}

VxIOStatus writeEntry(VxFileHandle& file, uint32_t version, const VxFontTableEntry& entry)
{
    VX_IO_TRY(VxIoWriteIntegers(file, entry.size, entry.style));
    const VxOwnedString name = VxStringFormatted(entry.isUnicode ? "%@,unicode" : "%@", VxNameGetString(entry.name));
    return VxIoWriteStringValue(file, name, VxFormatIsUnicode(version));
}

} // namespace

uint16_t VxFontTableLookup(VxNameRef name, uint16_t style, uint16_t size, bool isUnicode)
{
    name = name ? name : kVxEmptyName;
    size &= kSizeMask;
    // The size before the push is the index that the new entry will get: the first font is 0, the
    // second 1. A font already known keeps its old number.
    const auto [position, isNew] = numbers.try_emplace({name, style, size, isUnicode}, entries.size());
    if (isNew)
        entries.push_back({VxRetained(name), style, size, isUnicode});
    return static_cast<uint16_t>(position->second);
}

VxFontTableEntry VxFontTableGetEntry(uint16_t index)
{
    if (index < entries.size())
        return entries[index];
    VxFontTableEntry fallback{.style = VxStackDispatcher::kDefaultTextStyle,
                              .size = VxStackDispatcher::kDefaultTextSize};
    if (!VxNameCreateWithCString(VxStackDispatcher::kDefaultTextFont, fallback.name.out()))
        fallback.name = VxRetained(kVxEmptyName);
    return fallback;
}

void VxFontTableClear()
{
    numbers.clear();
    entries.clear();
}

VxIOStatus VxFontTableLoad(VxFileHandle& file, uint32_t version)
{
    VxFontTableClear();
    uint16_t count;
    VX_IO_TRY(VxIoReadUInt16(file, count));
    while (entries.size() < count) {
        VxFontTableEntry entry;
        VX_IO_TRY(readEntry(file, version, entry));
        entries.push_back(std::move(entry));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxFontTableSave(VxFileHandle& file, uint32_t version,
                           const std::function<VxIOStatus(VxFileHandle&)>& writeRecords)
{
    // The records go to memory first, because writing them is what adds their fonts, and the
    // finished table has to stand before them in the file.
    VxMemoryFileHandle records;
    VX_IO_TRY(writeRecords(records));
    if (entries.size() > UINT16_MAX)
        return VxIOStatus::Error;

    VX_IO_TRY(VxIoWriteUInt16(file, static_cast<uint16_t>(entries.size())));
    for (const VxFontTableEntry& entry : entries)
        VX_IO_TRY(writeEntry(file, version, entry));
    return VxIoWrite(file, records.bytes().data(), records.bytes().size());
}
