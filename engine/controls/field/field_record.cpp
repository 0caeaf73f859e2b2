// A field in a stack file: its own settings, and then the records of its texts and its scrollbars.

#include "engine/controls/field/field.h"
#include "engine/objects/card_data.h"
#include "engine/objects/files/object_classes.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/records/tab_records.h"

namespace {

// Writes a field as a tagged record and reads it back. Both directions must handle the same values
// in the same order, because the flags that the base class loads decide which optional parts
// follow. After the settings come the records of texts and scrollbars, whose number is not stored:
// loading takes them by tag until it meets one that is not the field's. Text direction and tab
// alignments travel apart from these, in an extended record that comes before the base class's own
// extended data.
const VxObjectClass kFieldClass{VxRecordTag::Field, VxObjectClass::construct<VxField>};

// The tag of the extended record tells what it holds.
constexpr uint32_t kHasTextDirection = 0x1;
constexpr uint32_t kHasTabAlignments = 0x2;

// Up to this format, the rectangle of a field included its focus border.
constexpr uint32_t kLastVersionWithOuterFocusBorder = 2000;
constexpr int32_t kStoredFocusBorderWidth = 2;

} // namespace

VxIOStatus VxField::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // The base class is told to write extended data as soon as the direction or the alignments
    // differ from their defaults. The scrollbars below still get the caller's own choice.
    const bool extended = m_textDirection != VxBidiDirection::FirstStrong || !m_tabAlignments.empty();
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Field));
    VX_IO_TRY(VxObject::save(file, part, forceExtended || extended, version));
    VX_IO_TRY(VxIoWriteIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom, m_firstIndent));
    if (getFlag(VxFieldFlags::HasTabStops))
        VX_IO_TRY(VxIoWriteTabStops(file, m_tabStops));
    VX_IO_TRY(saveCustomPropertySets(file, version));

    // With shared text, just the data with card id 0 is saved, and as part 0. Otherwise every text
    // is written with the caller's part.
    const bool isShared = getFlag(VxFieldFlags::SharedText);
    for (const std::shared_ptr<VxCardData>& text : m_cardTexts) {
        if (isShared && text->getId() != 0)
            continue;
        // Runs are saved with the font that they inherit.
        text->getParagraphs()->setOwner(this);
        VX_IO_TRY(text->save(file, VxRecordTag::FieldData, isShared ? 0 : part, version));
    }
    for (VxControl* scrollbar : {m_scrollbars.vertical.get(), m_scrollbars.horizontal.get()}) {
        if (scrollbar)
            VX_IO_TRY(scrollbar->save(file, part, forceExtended, version));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxField::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxObject::load(file, version));
    VX_IO_TRY(VxIoReadIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom, m_firstIndent));
    if (getFlag(VxFieldFlags::HasTabStops))
        VX_IO_TRY(VxIoReadTabStops(file, m_tabStops));
    // This has to follow the base class's load, which supplies the rectangle and flags changed
    // here. A file of version 2000 gets the change, one of version 2001 does not.
    if (version <= kLastVersionWithOuterFocusBorder) {
        m_rect = VxUtilRectInset(m_rect, kStoredFocusBorderWidth);
        m_flags |= getFlag(VxFieldFlags::ListBehavior) ? VxObjectFlags::TraversalOn : 0;
    }
    m_flags |= getFlag(VxFieldFlags::VGrid) ? VxFieldFlags::DontWrap : 0;
    VX_IO_TRY(loadCustomPropertySets(file, version));

    // The tag that ends the loop is put back, so that the caller can read the next record from its
    // start. A scrollbar record beyond those that the flags announce ends the loop in the same
    // way.
    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        if (tag == VxRecordTag::FieldData) {
            auto text = std::make_shared<VxCardData>();
            VX_IO_TRY(text->load(file, *this, version));
            m_cardTexts.push_back(std::move(text));
        } else if (const auto axis = findMissingScrollbar(); axis && tag == VxRecordTag::Scrollbar) {
            VX_IO_TRY(loadScrollbar(file, *axis, version));
        } else {
            return VxIoPutBackTag(file, tag);
        }
    }
}

// A scrollbar record does not tell its axis here, so the axis follows from the order: vertical
// first, as in save. With both flags set, the first record is vertical and the second horizontal.
std::optional<VxScrollAxis> VxField::findMissingScrollbar() const
{
    if (getFlag(VxControlFlags::VerticalScrollbar) && !m_scrollbars.vertical)
        return VxScrollAxis::Vertical;
    if (getFlag(VxControlFlags::HorizontalScrollbar) && !m_scrollbars.horizontal)
        return VxScrollAxis::Horizontal;
    return std::nullopt;
}

VxIOStatus VxField::loadScrollbar(VxFileHandle& file, VxScrollAxis axis, uint32_t version)
{
    std::unique_ptr<VxControl> scrollbar;
    VX_IO_TRY(VxIoReadControl(file, VxRecordTag::Scrollbar, this, version, scrollbar));
    // The shared width is the thickness of a bar: the width of a vertical one, the height of a
    // horizontal one. The vertical bar's value wins where both exist. It is read before the
    // pointer is moved away.
    if (axis == VxScrollAxis::Vertical)
        m_scrollbars.width = scrollbar->getRect().width;
    else if (!m_scrollbars.vertical)
        m_scrollbars.width = scrollbar->getRect().height;
    m_scrollbars.embed(*this, axis, std::move(scrollbar));
    return VxIOStatus::Normal;
}

VxIOStatus VxField::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    uint32_t tag = 0;
    VxMemoryFileHandle record;
    if (m_textDirection != VxBidiDirection::FirstStrong) {
        tag |= kHasTextDirection;
        VX_IO_TRY(VxIoWriteUInt8(record, uint8_t(m_textDirection)));
    }
    if (!m_tabAlignments.empty()) {
        tag |= kHasTabAlignments;
        VX_IO_TRY(VxIoWriteTabAlignments(record, m_tabAlignments));
    }
    // The record is built in memory first because its length goes out ahead of its bytes. A field
    // with defaults still writes a tag of 0 with length 0, which loading reads back as an empty
    // record.
    VX_IO_TRY(stream.writeTag(tag, uint32_t(record.bytes().size())));
    if (tag != 0)
        VX_IO_TRY(stream.write(record.bytes().data(), record.bytes().size()));
    return VxObject::saveExtendedData(stream, part, version);
}

VxIOStatus VxField::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    if (length == 0)
        return VxIOStatus::Normal;
    uint32_t tag, recordLength, headerSize;
    std::string bytes;
    VX_IO_TRY(stream.readTag(tag, recordLength, headerSize));
    // The sum is taken in 64 bits so that a huge record length cannot wrap round and pass. The
    // subtraction at the end relies on this check.
    VX_IO_TRY(VxIOStatusOf(uint64_t{headerSize} + recordLength <= length));
    VX_IO_TRY(stream.readBytes(recordLength, bytes));

    VxMemoryFileHandle record(bytes.data(), bytes.size());
    if (tag & kHasTextDirection) {
        uint8_t direction;
        VX_IO_TRY(VxIoReadUInt8(record, direction));
        // A value beyond the last direction is ignored and the field keeps the direction it had.
        if (direction <= uint8_t(VxBidiDirection::RightToLeft))
            m_textDirection = VxBidiDirection(direction);
    }
    if (tag & kHasTabAlignments)
        VX_IO_TRY(VxIoReadTabAlignments(record, m_tabAlignments));
    // What is left belongs to the base class: of 40 bytes, a header of 8 and a record of 5 leave
    // 27. Bytes of the record that no known tag bit claims are skipped, since the whole record was
    // read.
    return VxObject::loadExtendedData(stream, version, length - headerSize - recordLength);
}
