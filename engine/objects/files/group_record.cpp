// A group's record encloses those of its scrollbars and its children.

#include "engine/core/util/scoped_value.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/objects/group.h"
#include "foundation/string.h"

namespace {

const VxObjectClass kGroupClass{VxRecordTag::Group, VxObjectClass::construct<VxGroup>};

// A bit of the tag of the group's own extended record.
constexpr uint32_t kClipsToRect = 0x1;

// In this format a group that just fits its children showed neither border nor background.
constexpr uint32_t kBorderlessGroupsVersion = 1000;

// Handed to the nesting guard by save and load alike, so groups nested too deeply end in an error
// and not in unbounded recursion.
uint32_t depth = 0;

// Outside the Unicode formats this bit picks the label's encoding. It travels through the font
// record: save sets UnicodeText, the font entry is marked as Unicode, and load turns the
// UnicodeFont it gets back into UnicodeText.
bool hasUtf16Label(const VxGroup& group)
{
    return group.appearance().font.flags & VxFontFlags::UnicodeText;
}

} // namespace

VxIOStatus VxGroup::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;

    const bool unicode = VxFormatIsUnicode(version);
    // The flag added below serves this one record, so the object's own font flags are put back
    // when save ends.
    const VxScopedValue fontFlags(appearance().font.flags);
    if (!unicode && !VxStringCanBeNative(m_label))
        appearance().font.flags |= VxFontFlags::UnicodeText;
    // Both flags must be settled before VxObject::save writes the flag word that announces the
    // fields. LabelStored is only ever added here, so a group that already has it writes even an
    // empty label; MarginsStored follows the margins both ways.
    m_flags |= VxStringIsEmpty(m_label) ? 0 : VxGroupFlags::LabelStored;
    setFlag(VxGroupFlags::MarginsStored, m_margins != VxMargins{});

    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Group));
    // Clipping is kept in the extended block, so a clipping group asks for that block even when it
    // has nothing else to put there.
    VX_IO_TRY(VxObject::save(file, part, forceExtended || m_clipsToRect, version));
    if (getFlag(VxGroupFlags::LabelStored))
        VX_IO_TRY(unicode ? VxIoWriteStringValue(file, m_label, true)
                          : VxIoWriteEncodedString(file, m_label, hasUtf16Label(*this)));
    if (getFlag(VxGroupFlags::MarginsStored))
        VX_IO_TRY(VxIoWriteIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom));

    // Adds the scroll offset to the rectangles written from here on: with an offset of 50, a child
    // at x 10 is stored at 60. The group's own rectangle has already gone out under the outer
    // origin. Nested groups add their offsets in turn, and the scope ends with this group.
    const VxScopedValue origin(Vxsaveorigin,
                               {static_cast<int16_t>(int64_t{Vxsaveorigin.x} + m_scrolling.horizontalOffset),
                                static_cast<int16_t>(int64_t{Vxsaveorigin.y} + m_scrolling.verticalOffset)});
    if (getFlag(VxGroupFlags::FixedBoundingRect))
        VX_IO_TRY(VxIoWriteRectangle(file, m_formattedRect));
    VX_IO_TRY(saveCustomPropertySets(file, version));
    // The vertical scrollbar has to come first, since loading offers each scrollbar record to the
    // vertical axis before the horizontal one.
    for (VxControl* scrollbar : {m_scrollbars.vertical.get(), m_scrollbars.horizontal.get()}) {
        if (scrollbar)
            VX_IO_TRY(scrollbar->save(file, part, forceExtended, version));
    }
    for (VxControl& child : m_children)
        VX_IO_TRY(child.save(file, part, forceExtended, version));
    return VxIoWriteTag(file, VxRecordTag::GroupEnd);
}

VxIOStatus VxGroup::load(VxFileHandle& file, uint32_t version)
{
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;

    VX_IO_TRY(VxObject::load(file, version));
    if (isBackground())
        setFlag(VxGroupFlags::Shared, true);
    // Must come after the object record, which brings the flag, and before the label, whose
    // encoding depends on it.
    if (uint8_t& fontFlags = appearance().font.flags; fontFlags & VxFontFlags::UnicodeFont)
        fontFlags |= VxFontFlags::UnicodeText;

    if (getFlag(VxGroupFlags::LabelStored))
        VX_IO_TRY(VxFormatIsUnicode(version) ? VxIoReadStringValue(file, m_label, true)
                                             : VxIoReadEncodedString(file, m_label, hasUtf16Label(*this)));
    if (getFlag(VxGroupFlags::MarginsStored))
        VX_IO_TRY(VxIoReadIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom));
    // Stored margins may equal the default ones; the flag is then dropped.
    setFlag(VxGroupFlags::MarginsStored, m_margins != VxMargins{});
    if (getFlag(VxGroupFlags::FixedBoundingRect))
        VX_IO_TRY(VxIoReadRectangle(file, m_formattedRect));
    VX_IO_TRY(loadCustomPropertySets(file, version));
    return loadChildren(file, version);
}

// The end tag may be missing: any tag that is no control's ends the group too.
VxIOStatus VxGroup::loadChildren(VxFileHandle& file, uint32_t version)
{
    VxRecordTag tag;
    VX_IO_TRY(VxIoReadTag(file, tag));
    while (VxRecordTagIsControl(tag)) {
        std::unique_ptr<VxControl> child;
        VX_IO_TRY(VxIoReadControl(file, tag, this, version, child));
        takeLoadedChild(std::move(child));
        VX_IO_TRY(VxIoReadTag(file, tag));
    }
    // The foreign tag belongs to whatever encloses this group, so it is put back for that reader.
    if (tag != VxRecordTag::GroupEnd)
        return VxIoPutBackTag(file, tag);
    // The comparison needs all the children in place, hence its position after the loop.
    if (version == kBorderlessGroupsVersion && measureChildren() == m_rect)
        setFlag(VxObjectFlags::ShowBorder | VxObjectFlags::Opaque, false);
    return VxIOStatus::Normal;
}

// Embedded scrollbars have the same kind of record as scrollbars that are children. The first one
// goes to a flagged axis that has none yet, so with both flags set, the third scrollbar record
// becomes an ordinary child.
void VxGroup::takeLoadedChild(std::unique_ptr<VxControl> child)
{
    for (const VxScrollAxis axis : {VxScrollAxis::Vertical, VxScrollAxis::Horizontal}) {
        if (child->getType() == VxObjectType::Scrollbar && getFlag(VxEmbeddedScrollbars::flagOf(axis)) &&
            !m_scrollbars.along(axis)) {
            // The width is taken before the move gives the scrollbar away.
            if (axis == VxScrollAxis::Vertical)
                m_scrollbars.width = child->getRect().width;
            return m_scrollbars.embed(*this, axis, std::move(child));
        }
    }
    // The nested group's own load may have marked it as shared; inside another group that is
    // undone.
    if (child->isGroup()) {
        child->setFlag(VxGroupFlags::NotBackground, true);
        child->setFlag(VxGroupFlags::Shared, false);
    }
    m_children.append(std::move(child));
}

VxIOStatus VxGroup::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version, m_clipsToRect ? kClipsToRect : 0);
}

VxIOStatus VxGroup::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    uint32_t tag = 0;
    VX_IO_TRY(loadExtendedDataSkippingRecord(stream, version, length, &tag));
    // Runs only when the record has extended data; otherwise the member keeps the value it had.
    m_clipsToRect = tag & kClipsToRect;
    return VxIOStatus::Normal;
}
