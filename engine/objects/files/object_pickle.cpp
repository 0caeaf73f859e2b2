/*
 * Turns objects into sections in a memory file and sections back into objects. A section's header
 * selects a list of formats, and the writer and the reader both walk that list in order, one
 * record for each format. Every record carries its own charset and font table, so it can be read
 * without its neighbours. Sections pile up in the context until it is finished, and unpickling
 * takes them one by one until the data runs out.
 */
#include "engine/objects/files/object_pickle.h"

#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/files/font_table.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/stack/stack.h"
#include "foundation/bytes.h"
#include "foundation/data.h"

namespace {

// The formats of the records in a section. The header names the first.
using Formats = std::span<const uint32_t>;
constexpr uint32_t kLegacyFormats[] = {VxFormatVersion::Blending, VxFormatVersion::Utf8Labels,
                                       VxFormatVersion::Unicode};
constexpr uint32_t kUtf8LabelsFormat[] = {VxFormatVersion::Utf8Labels};
constexpr uint32_t kUnicodeFormat[] = {VxFormatVersion::Unicode};
constexpr uint32_t kWidgetsFormat[] = {VxFormatVersion::Widgets};
// A list is found by the header of its first format, so the first formats need headers that
// differ.
constexpr Formats kSectionKinds[] = {kLegacyFormats, kUtf8LabelsFormat, kUnicodeFormat, kWidgetsFormat};

VxIOStatus writeRecord(VxFileHandle& file, VxObject& object, uint32_t cardId, uint32_t version)
{
    const VxFontTableScope fonts;
    VX_IO_TRY(VxIoWriteCharset(file));
    VX_IO_TRY(VxFontTableSave(file, version, [&](VxFileHandle& records) {
        // The card id is passed as the part, and a part other than 0 makes the object record store
        // 0 as the id.
        VX_IO_TRY(object.save(records, cardId, false, version));
        return object.isCard() ? static_cast<VxCard&>(object).saveControls(records, cardId, version)
                               : VxIOStatus::Normal;
    }));
    return VxIoWriteTag(file, VxRecordTag::End);
}

VxIOStatus writeSection(VxFileHandle& file, VxObject& object, uint32_t cardId, Formats formats)
{
    // Starts from a zero origin, so the object's rectangle is stored unshifted, whatever origin
    // was in force.
    const VxScopedValue origin(Vxsaveorigin, {});
    VX_IO_TRY(VxIoWrite(file, VxStackFileGetHeader(formats.front()).data(), kVxStackFileHeaderSize));
    // With the length, a reader can pass over formats it cannot read and still find the next
    // section.
    return VxIoWriteWithLength(file, [&] {
        for (const uint32_t version : formats)
            VX_IO_TRY(writeRecord(file, object, cardId, version));
        return VxIOStatus::Normal;
    });
}

VxIOStatus readRecord(VxFileHandle& file, uint32_t version, std::unique_ptr<VxObject>& object)
{
    // The order of reading mirrors writeRecord. The table must be loaded before the object, whose
    // font is given only by number.
    const VxFontTableScope fonts;
    const VxScopedValue charset(VxIoForeignCharset);
    VxRecordTag tag;
    VX_IO_TRY(VxIoReadCharset(file));
    VX_IO_TRY(VxFontTableLoad(file, version));
    VX_IO_TRY(VxIoReadTag(file, tag));
    VX_IO_TRY(VxIoReadObject(file, tag, nullptr, version, object));
    if (object->isCard())
        VX_IO_TRY(static_cast<VxCard&>(*object).loadControls(file, version));
    if (object->isStack())
        VX_IO_TRY(static_cast<VxStack&>(*object).loadSubstacks(file, version));
    return VxIoRequireTag(file, VxRecordTag::End);
}

Formats formatsOf(std::string_view header)
{
    for (const Formats formats : kSectionKinds) {
        if (header == VxStackFileGetHeader(formats.front()))
            return formats;
    }
    // An unknown header gives no formats, so readSection returns null and the whole pickle is
    // refused.
    return {};
}

std::unique_ptr<VxObject> readSection(VxByteReader& reader)
{
    const Formats formats = formatsOf(VxTextOf(reader.take(kVxStackFileHeaderSize)));
    const VxBytes records = reader.take(reader.read<uint32_t>());
    VxMemoryFileHandle file(records.data(), records.size());

    std::unique_ptr<VxObject> newest;
    for (const uint32_t version : formats) {
        std::unique_ptr<VxObject> object;
        // After a failure the place of the next record is unknown, so the later formats are not
        // tried. If the second of three fails, the object from the first is returned.
        if (readRecord(file, version, object) != VxIOStatus::Normal)
            break;
        newest = std::move(object);
    }
    return newest;
}

} // namespace

void VxPickleContext::addObject(VxObject& object, uint32_t cardId)
{
    Formats formats = m_withLegacyFormats ? Formats(kLegacyFormats) : Formats(kUnicodeFormat);
    // A widget overrides the choice of legacy formats: the section then has the one widgets
    // record.
    if (object.containsWidget())
        formats = kWidgetsFormat;
    // Failure sticks, and after it no further object is written.
    m_failed = m_failed || writeSection(m_file, object, cardId, formats) != VxIOStatus::Normal;
}

bool VxPickleContext::finish(VxOwnedData& data)
{
    return !m_failed && m_file.takeBuffer(data);
}

bool VxPickleObject(VxObject& object, uint32_t cardId, VxOwnedData& data)
{
    VxPickleContext context;
    context.addObject(object, cardId);
    return context.finish(data);
}

std::vector<std::unique_ptr<VxObject>> VxUnpickleObjects(VxDataRef data, VxStack& target)
{
    std::vector<std::unique_ptr<VxObject>> objects;
    VxByteReader reader(VxDataGetBytes(data), std::endian::big);
    while (reader.remaining() != 0) {
        std::unique_ptr<VxObject> object = readSection(reader);
        // One unreadable section discards the objects already read too.
        if (!object)
            return {};
        if (object->isControl())
            static_cast<VxControl&>(*object).renumberCardData(0, target.ensureCurrentCard().getId());
        objects.push_back(std::move(object));
    }
    return objects;
}
