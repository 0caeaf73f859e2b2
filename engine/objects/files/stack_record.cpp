// A stack's record: its window, its font table, its own settings, and then its cards, controls and clips. The records
// of its substacks follow as records of their own.

#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/font_table.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/objects/group.h"
#include "engine/objects/message_path.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

const VxObjectClass kStackClass{VxRecordTag::Stack, VxObjectClass::construct<VxStack>};

constexpr uint32_t kNeverSavedFlag = 0x40000000;
// Before there were link attributes, these bits meant other things.
constexpr uint32_t kReusedFlags =
    VxStackFlags::HasLinkAttributes | VxObjectFlags::Opaque | VxObjectFlags::ThreeD | VxStackFlags::FormatForPrinting;

// Two empty strings that nothing uses.
constexpr uint32_t kPadding = 0;

// Once the default, and meant as no limit.
constexpr uint16_t kOldMaximumWidth = 1280;
constexpr uint16_t kOldMaximumHeight = 1024;

bool hasShapeId(uint16_t decorations)
{
    return (decorations & (VxDecorations::Numeric | VxDecorations::Shape)) == VxDecorations::Shape;
}

VxIOStatus writeWindow(VxFileHandle& file, const VxWindowSettings& window, uint32_t flags, uint32_t version)
{
    VX_IO_TRY(VxIoWriteUInt32(file, window.iconId));
    if (flags & VxStackFlags::HasTitle)
        VX_IO_TRY(VxIoWriteCaption(file, window.title, version));
    if (flags & VxStackFlags::CustomDecorations) {
        VX_IO_TRY(VxIoWriteUInt16(file, window.decorations));
        if (hasShapeId(window.decorations))
            VX_IO_TRY(VxIoWriteUInt32(file, window.shapeId));
    }
    if (flags & VxStackFlags::Resizable)
        VX_IO_TRY(VxIoWriteIntegers(file, window.minWidth, window.minHeight, window.maxWidth, window.maxHeight));
    return VxIOStatus::Normal;
}

VxIOStatus readWindow(VxFileHandle& file, VxWindowSettings& window, uint32_t flags, uint32_t version)
{
    VX_IO_TRY(VxIoReadUInt32(file, window.iconId));
    if (flags & VxStackFlags::HasTitle)
        VX_IO_TRY(VxIoReadCaption(file, window.title, version));
    if (flags & VxStackFlags::CustomDecorations) {
        VX_IO_TRY(VxIoReadUInt16(file, window.decorations));
        if (hasShapeId(window.decorations))
            VX_IO_TRY(VxIoReadUInt32(file, window.shapeId));
    }
    if (flags & VxStackFlags::Resizable)
        VX_IO_TRY(VxIoReadIntegers(file, window.minWidth, window.minHeight, window.maxWidth, window.maxHeight));
    if (window.maxWidth == kOldMaximumWidth && window.maxHeight == kOldMaximumHeight)
        window.maxWidth = window.maxHeight = UINT16_MAX;
    return VxIOStatus::Normal;
}

VxIOStatus writeLinkAttributes(VxFileHandle& file, const VxLinkAttributes& links, uint32_t version)
{
    for (const VxNamedColor* color : {&links.color, &links.hiliteColor, &links.visitedColor})
        VX_IO_TRY(VxIoWriteNamedColor(file, *color, version));
    return VxIoWriteUInt8(file, links.underline);
}

VxIOStatus readLinkAttributes(VxFileHandle& file, VxLinkAttributes& links, uint32_t version)
{
    for (VxNamedColor* color : {&links.color, &links.hiliteColor, &links.visitedColor})
        VX_IO_TRY(VxIoReadNamedColor(file, *color, version));
    uint8_t underline;
    VX_IO_TRY(VxIoReadUInt8(file, underline));
    links.underline = underline != 0;
    return VxIOStatus::Normal;
}

VxIOStatus saveAll(const auto& objects, VxFileHandle& file, bool forceExtended, uint32_t version)
{
    for (VxObject& object : objects)
        VX_IO_TRY(object.save(file, 0, forceExtended, version));
    return VxIOStatus::Normal;
}

// Which card last reached a control is chance, and must not show in the fonts that its record inherits.
VxIOStatus saveAsOwnedBy(VxStack& stack, VxControl& control, VxFileHandle& file, bool forceExtended, uint32_t version)
{
    VxObject* owner = control.getOwner();
    control.setOwner(&stack);
    const VxIOStatus status = control.save(file, 0, forceExtended, version);
    control.setOwner(owner);
    return status;
}

template<typename Object>
std::unique_ptr<Object> downcast(std::unique_ptr<VxObject> object)
{
    return std::unique_ptr<Object>(static_cast<Object*>(object.release()));
}

} // namespace

// Saving

bool VxStack::saveToFile(VxStringRef path, uint32_t version)
{
    const VxHandleOf<VxStack> self = this;
    if (!VxExecStatusContinues(ensureCurrentCard().sendMessage(VxNames::SaveStackRequest)) || !self)
        return true;
    return Vxdispatcher->saveStack(getMainStack(), path, version);
}

// A stack is always written whole, with all its cards and every id.
VxIOStatus VxStack::save(VxFileHandle& file, uint32_t, bool forceExtended, uint32_t version)
{
    if (isEditingBackground())
        stopEditingBackground();
    setFlag(VxStackFlags::HasLinkAttributes, m_linkAttributes.has_value());
    setFlag(VxStackFlags::HasTitle, !VxStringIsEmpty(m_windowSettings.title));
    setFlag(VxStackFlags::HasMenubar, !VxNameIsEmpty(m_windowSettings.menubar));
    setFlag(kNeverSavedFlag, false);

    const VxFontTableScope fonts;
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Stack));
    VX_IO_TRY(saveCommonPart(file, version));
    VX_IO_TRY(VxIoWriteUInt32(file, kPadding));
    VX_IO_TRY(writeWindow(file, m_windowSettings, m_flags, version));
    VX_IO_TRY(VxIoWriteStringValue(file, m_externals, VxFormatIsUnicode(version)));
    VX_IO_TRY(VxFontTableSave(file, version,
                              [&](VxFileHandle& rest) { return saveStackFields(rest, forceExtended, version); }));
    return saveAll(m_substacks, file, forceExtended, version);
}

VxIOStatus VxStack::saveCommonPart(VxFileHandle& file, uint32_t version)
{
    const VxScopedValue flags(m_flags, m_flags | (version < VxFormatVersion::Blending ? VxObjectFlags::Opaque : 0));
    const VxScopedValue rect(m_rect, getStackFlag(VxStackTraits::Fullscreen) ? m_restoreRect : m_rect);
    m_rect.height = static_cast<uint16_t>(m_rect.height + m_vScroll);
    return VxObject::save(file, 0, true, version);
}

VxIOStatus VxStack::saveStackFields(VxFileHandle& file, bool forceExtended, uint32_t version)
{
    if (getFlag(VxStackFlags::HasStackFiles))
        VX_IO_TRY(VxIoWriteStringValue(file, getStackFilesAsString(), VxFormatIsUnicode(version)));
    if (getFlag(VxStackFlags::HasMenubar))
        VX_IO_TRY(VxIoWriteNameValue(file, m_windowSettings.menubar, VxFormatIsUnicode(version)));
    if (m_linkAttributes)
        VX_IO_TRY(writeLinkAttributes(file, *m_linkAttributes, version));
    VX_IO_TRY(saveCustomPropertySets(file, version));

    VX_IO_TRY(saveAll(m_cards, file, forceExtended, version));
    for (VxControl& control : m_controls)
        VX_IO_TRY(saveAsOwnedBy(*this, control, file, forceExtended, version));
    VX_IO_TRY(saveAll(m_audioClips, file, forceExtended, version));
    return saveAll(m_videoClips, file, forceExtended, version);
}

VxIOStatus VxStack::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

// Loading

VxIOStatus VxStack::load(VxFileHandle& file, uint32_t version)
{
    const VxFontTableScope fonts;
    std::optional<uint16_t> fontIndex;
    VX_IO_TRY(loadWithoutFont(file, version, fontIndex));
    VX_IO_TRY(VxIoSkip(file, sizeof kPadding));
    m_restoreRect = m_rect;
    setState(VxStackState::ForeignCharset, VxIoForeignCharset);

    if (version < VxFormatVersion::Blending)
        setFlag(VxObjectFlags::Opaque, true);
    if (version < VxFormatVersion::LinkAttributes)
        setFlag(kReusedFlags, false);
    if (version < VxFormatVersion::StackTitles)
        setFlag(VxStackFlags::HasTitle | VxStackFlags::CustomDecorations, false);

    VX_IO_TRY(readWindow(file, m_windowSettings, m_flags, version));
    VX_IO_TRY(VxIoReadStringValue(file, m_externals, VxFormatIsUnicode(version)));
    if (version >= VxFormatVersion::FontTable)
        VX_IO_TRY(VxFontTableLoad(file, version));
    if (fontIndex)
        setFontFromTable(*fontIndex);
    VX_IO_TRY(loadStackFields(file, version));
    return loadChildren(file, version);
}

VxIOStatus VxStack::loadStackFields(VxFileHandle& file, uint32_t version)
{
    if (VxOwnedString lines; getFlag(VxStackFlags::HasStackFiles)) {
        VX_IO_TRY(VxIoReadStringValue(file, lines, VxFormatIsUnicode(version)));
        setStackFiles(lines);
    }
    if (getFlag(VxStackFlags::HasMenubar))
        VX_IO_TRY(VxIoReadNameValue(file, m_windowSettings.menubar, VxFormatIsUnicode(version)));
    if (getFlag(VxStackFlags::HasLinkAttributes))
        VX_IO_TRY(readLinkAttributes(file, m_linkAttributes.emplace(VxLinkAttributes{}), version));
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxStack::loadChildren(VxFileHandle& file, uint32_t version)
{
    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        const bool isClip = tag == VxRecordTag::AudioClip || tag == VxRecordTag::VideoClip;
        if (!isClip && tag != VxRecordTag::Card && !VxRecordTagIsControl(tag))
            return VxIoPutBackTag(file, tag);

        std::unique_ptr<VxObject> child;
        VX_IO_TRY(VxIoReadObject(file, tag, this, version, child));
        if (isClip)
            (tag == VxRecordTag::AudioClip ? m_audioClips : m_videoClips).append(std::move(child));
        else if (tag == VxRecordTag::Card)
            appendCard(downcast<VxCard>(std::move(child)));
        else
            appendControl(downcast<VxControl>(std::move(child)));
    }
}

VxIOStatus VxStack::loadSubstacks(VxFileHandle& file, uint32_t version)
{
    return VxIoReadRecords(file, VxRecordTag::Stack, [&] {
        std::unique_ptr<VxObject> substack;
        VX_IO_TRY(VxIoReadObject(file, VxRecordTag::Stack, this, version, substack));
        appendSubstack(downcast<VxStack>(std::move(substack))).markSharedGroups();
        return VxIOStatus::Normal;
    });
}

VxIOStatus VxStack::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}

// Older files do not say which groups are shared: it is those that are not on exactly one card.
void VxStack::markSharedGroups()
{
    if (m_cards.empty())
        return;
    std::unordered_map<uint32_t, uint32_t> uses;
    for (const VxCard& card : m_cards) {
        for (const VxObjectRef& reference : card.getReferences())
            ++uses[reference.getId()];
    }
    for (VxControl& control : m_controls) {
        if (control.isGroup() && uses[control.getId()] != 1)
            control.setFlag(VxGroupFlags::Shared, true);
    }
}
