// A button in a stack file: the common record, its own fields, its custom properties and a record of its hilite on
// each card. The hover icon and the icon gravity came later, and live in the extended data.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card_data.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_record.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/string.h"

namespace {

namespace Flags = VxButtonFlags;

const VxObjectClass kButtonClass{VxRecordTag::Button, VxObjectClass::construct<VxButton>};

// Up to this format a button held only two icons, and no others.
constexpr uint32_t kLastVersionWithTwoIcons = 2300;
// Up to this format the rectangle took in the default ring and the focus border.
constexpr uint32_t kLastVersionWithOuterRect = 2000;
constexpr int32_t kOldDefaultRing = 4;

// The extended record's tag says what follows the hover icon.
constexpr uint32_t kHasGravity = 0x1;
// In bytes: the gravity is written as one 32-bit number.
constexpr uint32_t kGravityLength = 4;

// Modes above the unused range are stored one lower.
constexpr uint8_t kLastPlainMode = 5;

bool hasUtf16Text(const VxButton& button)
{
    return button.appearance().font.flags & (VxFontFlags::UnicodeText | VxFontFlags::UnicodeFont);
}

// One choice of text encoding for the label, the menu text and the accelerator text of a record.
// It is made once, from the version and the font flags, so those flags have to be final before a
// StringForm is built. Writing and reading must choose alike, or everything after the first string
// is read from the wrong place.
class StringForm {
public:
    StringForm(const VxButton& button, uint32_t version)
        : m_unicode(VxFormatIsUnicode(version)), m_utf16(hasUtf16Text(button))
    {}

    VxIOStatus write(VxFileHandle& file, VxStringRef text) const
    {
        return m_unicode ? VxIoWriteStringValue(file, text, true) : VxIoWriteEncodedString(file, text, m_utf16);
    }

    VxIOStatus read(VxFileHandle& file, VxOwnedString& text) const
    {
        return m_unicode ? VxIoReadStringValue(file, text, true) : VxIoReadEncodedString(file, text, m_utf16);
    }

private:
    bool m_unicode;
    bool m_utf16;
};

} // namespace

// The fields carry no names in the file. Load finds them by their order and by the flags, name and
// mode read before them, so a change to the order or to a condition here has to be made there too.
VxIOStatus VxButton::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // Text typed into a combo box is in the entry field and may not be in m_label yet.
    takeLabelFromEntryField();
    // Margins that differ from the defaults must not be flagged as default, or they would be left
    // out below and lost.
    if (m_margins != VxMargins{})
        m_flags &= ~Flags::DefaultMargins;
    setFlag(Flags::HasIcons, m_icons != nullptr);

    const VxScopedValue fontFlags(appearance().font.flags);
    const bool isLegacy = !VxFormatIsUnicode(version);
    // An older format holds native text unless the font says UTF-16. If one of the three strings
    // can't be native, the flag is set, before the form is built and before VxObject::save, since
    // load has to know it by the time it reaches the first string.
    if (isLegacy && !hasUtf16Text(*this) &&
        !(VxStringCanBeNative(m_label) && VxStringCanBeNative(m_menuText) && VxStringCanBeNative(m_acceleratorText)))
        appearance().font.flags |= VxFontFlags::UnicodeText;
    const StringForm form(*this, version);

    // The extended record is asked for when there is a gravity or a hover icon to put in it; the
    // caller can demand it for reasons of its own.
    const bool extended = m_iconGravity != 0 || getIconId(VxButtonIconSlot::Hover) != 0;
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Button));
    VX_IO_TRY(VxObject::save(file, part, forceExtended || extended, version));
    if (getFlag(Flags::HasIcons)) {
        const auto& ids = m_icons->ids;
        // Five slots go here by position, so their order in the enumeration is part of the format.
        // The hover icon goes through saveExtendedData.
        VX_IO_TRY(VxIoWriteIntegers(file, ids[0], ids[1], ids[2], ids[3], ids[4]));
    }
    if (getFlag(Flags::HasLabel))
        VX_IO_TRY(form.write(file, m_label));
    if (getFlag(Flags::HasLabelWidth))
        VX_IO_TRY(VxIoWriteUInt16(file, m_labelWidth));
    if (!getFlag(Flags::DefaultMargins))
        VX_IO_TRY(VxIoWriteIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom));
    VX_IO_TRY(VxIoWriteNameValue(file, m_menuName, !isLegacy));
    if (getFlag(Flags::HasMenuText))
        VX_IO_TRY(form.write(file, m_menuText));
    // Two numbers share a byte, four bits each: family 3 with mouse button 1 is 0x31. Anything
    // above 15 loses its upper bits.
    VX_IO_TRY(VxIoWriteUInt8(file, uint8_t((m_family & 0x0F) << 4 | (m_menuMouseButton & 0x0F))));
    const uint8_t mode = uint8_t(m_menuMode);
    // Mode 7 is written as 6 and read back as 7, while 5 and below stay as they are.
    VX_IO_TRY(VxIoWriteUInt8(file, mode > kLastPlainMode ? uint8_t(mode - 1) : mode));
    const bool keepsHistory = m_menuMode == VxButtonMenuMode::Tabbed || m_menuMode == VxButtonMenuMode::Option;
    // Load repeats this test with what it has read so far, so the name and the mode have to come
    // before the history.
    if (keepsHistory && (!VxNameIsEmpty(m_menuName) || getFlag(Flags::HasMenuText)))
        VX_IO_TRY(VxIoWriteUInt16(file, m_menuHistory));
    if (getFlag(Flags::HasMenuLines))
        VX_IO_TRY(VxIoWriteUInt16(file, m_menuLineCount));
    VX_IO_TRY(form.write(file, m_acceleratorText));
    VX_IO_TRY(VxIoWriteIntegers(file, m_acceleratorKey, m_acceleratorModifiers, m_mnemonic));
    VX_IO_TRY(saveCustomPropertySets(file, version));

    // For one card, only that card's hilite goes, and none at all when it is shared.
    if (part != 0 && getFlag(Flags::SharedHilite))
        return VxIOStatus::Normal;
    // No count is written: load takes hilites until it meets another tag, so they have to come
    // last.
    for (const std::shared_ptr<VxCardData>& hilite : m_cardHilites)
        VX_IO_TRY(hilite->save(file, VxRecordTag::ButtonData, part, version));
    return VxIOStatus::Normal;
}

VxIOStatus VxButton::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxObject::load(file, version));
    if (appearance().font.flags & VxFontFlags::UnicodeFont)
        appearance().font.flags |= VxFontFlags::UnicodeText;
    const StringForm form(*this, version);
    if (version > kLastVersionWithTwoIcons) {
        if (getFlag(Flags::HasIcons)) {
            // The set may exist already with the hover icon that loadExtendedData puts in it, and
            // a new one would lose that icon.
            if (!m_icons)
                m_icons = std::make_unique<VxButtonIconSet>();
            auto& ids = m_icons->ids;
            VX_IO_TRY(VxIoReadIntegers(file, ids[0], ids[1], ids[2], ids[3], ids[4]));
        }
    } else {
        // In the old format the first icon is there in every record, and HasIcons says whether a
        // second, the hilite icon, follows. The flag then takes its present meaning: a record with
        // icon 12 and no second one comes in with it off and leaves with it on.
        uint32_t icon = 0, hiliteIcon = 0;
        VX_IO_TRY(VxIoReadUInt32(file, icon));
        if (getFlag(Flags::HasIcons))
            VX_IO_TRY(VxIoReadUInt32(file, hiliteIcon));
        const bool hasAny = icon != 0 || hiliteIcon != 0;
        setFlag(Flags::HasIcons, hasAny);
        if (hasAny) {
            m_icons = std::make_unique<VxButtonIconSet>();
            m_icons->ids[size_t(VxButtonIconSlot::Icon)] = icon;
            m_icons->ids[size_t(VxButtonIconSlot::Hilite)] = hiliteIcon;
        }
    }
    if (getFlag(Flags::HasLabel))
        VX_IO_TRY(form.read(file, m_label));
    if (getFlag(Flags::HasLabelWidth))
        VX_IO_TRY(VxIoReadUInt16(file, m_labelWidth));
    if (!getFlag(Flags::DefaultMargins)) {
        VX_IO_TRY(VxIoReadIntegers(file, m_margins.left, m_margins.right, m_margins.top, m_margins.bottom));
        // Margins that turn out to be the defaults get the flag back, so the next save leaves them
        // out.
        if (m_margins == VxMargins{})
            m_flags |= Flags::DefaultMargins;
    }
    VX_IO_TRY(VxIoReadNameValue(file, m_menuName, VxFormatIsUnicode(version)));
    if (getFlag(Flags::HasMenuText))
        VX_IO_TRY(form.read(file, m_menuText));
    uint8_t familyAndButton, mode;
    VX_IO_TRY(VxIoReadIntegers(file, familyAndButton, mode));
    m_family = familyAndButton >> 4;
    m_menuMouseButton = familyAndButton & 0x0F;
    m_menuMode = VxButtonMenuMode(mode > kLastPlainMode ? mode + 1 : mode);
    const bool keepsHistory = m_menuMode == VxButtonMenuMode::Tabbed || m_menuMode == VxButtonMenuMode::Option;
    if (keepsHistory && (!VxNameIsEmpty(m_menuName) || getFlag(Flags::HasMenuText)))
        VX_IO_TRY(VxIoReadUInt16(file, m_menuHistory));
    if (getFlag(Flags::HasMenuLines))
        VX_IO_TRY(VxIoReadUInt16(file, m_menuLineCount));
    VX_IO_TRY(form.read(file, m_acceleratorText));
    VX_IO_TRY(VxIoReadIntegers(file, m_acceleratorKey, m_acceleratorModifiers, m_mnemonic));
    // Only a file in the other character set has its characters translated; ours are read as they were written.
    if (m_acceleratorKey <= 0xFF && VxIoForeignCharset)
        m_acceleratorKey = VxIsoToNativeTable[m_acceleratorKey];

    if (version <= kLastVersionWithOuterRect) {
        // One inset at most is made, and the default ring goes before the focus border. An old
        // default button 88 wide and 28 high becomes 80 by 20. This comes before the flags change
        // below, because it tests AutoArm and TraversalOn as the file had them.
        if (getFlag(Flags::Default))
            m_rect = VxUtilRectInset(m_rect, kOldDefaultRing);
        else if (getFlag(VxObjectFlags::TraversalOn) && !getFlag(Flags::AutoArm))
            m_rect = VxUtilRectInset(m_rect, Vxfocuswidth);
        // In these formats a menu name was enough to make a menu button, so the shape is replaced
        // whatever it was. Cascades alone keep AutoArm.
        if (!VxNameIsEmpty(m_menuName)) {
            m_flags = (m_flags & ~Flags::StyleMask) | uint32_t(VxButtonShape::Menu) | VxObjectFlags::Opaque;
            if (m_menuMode != VxButtonMenuMode::Cascade)
                m_flags &= ~Flags::AutoArm;
        } else if (getFlag(Flags::AutoArm)) {
            m_flags |= VxObjectFlags::TraversalOn | VxObjectFlags::Opaque;
        }
    }
    VX_IO_TRY(loadCustomPropertySets(file, version));

    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        // The first tag of another kind belongs to whatever follows the button, so it is put back
        // for the next reader.
        if (tag != VxRecordTag::ButtonData)
            return VxIoPutBackTag(file, tag);
        auto hilite = std::make_shared<VxCardData>();
        VX_IO_TRY(hilite->load(file, *this, version));
        // A hilite joins the list once it has loaded in full.
        m_cardHilites.push_back(std::move(hilite));
    }
}

VxIOStatus VxButton::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    // The hover id is written even when it is 0, because load takes the first four bytes for it.
    VX_IO_TRY(stream.writeUInt32(getIconId(VxButtonIconSlot::Hover)));
    if (m_iconGravity != 0) {
        VX_IO_TRY(stream.writeTag(kHasGravity, kGravityLength));
        VX_IO_TRY(stream.writeUInt32(m_iconGravity));
    } else {
        // An empty tag holds the place, so that load doesn't take the start of the common extended
        // data for the button's own.
        VX_IO_TRY(stream.writeTag(0, 0));
    }
    return VxObject::saveExtendedData(stream, part, version);
}

VxIOStatus VxButton::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    // The length is what is left of the block, and each part read is taken off it. A block too
    // short for a hover id holds none.
    if (length >= 4) {
        uint32_t hover;
        VX_IO_TRY(stream.readUInt32(hover));
        length -= 4;
        if (hover != 0) {
            m_icons = std::make_unique<VxButtonIconSet>();
            m_icons->ids[size_t(VxButtonIconSlot::Hover)] = hover;
        }
    }
    if (length != 0) {
        uint32_t tag, recordLength, headerSize;
        // The check below adds in 64 bits: a header of 4 and a claimed length of 0xFFFFFFFE would
        // wrap round to 2 in 32 bits and pass.
        VX_IO_TRY(stream.readTag(tag, recordLength, headerSize));
        // A record that claims more than its block is a damaged file.
        VX_IO_TRY(VxIOStatusOf(uint64_t{headerSize} + recordLength <= length));
        // The skip below counts from this mark, not from the end of the gravity, so it passes the
        // whole record however much of it was read, fields unknown here included.
        stream.mark();
        if (tag & kHasGravity) {
            uint32_t gravity;
            VX_IO_TRY(stream.readUInt32(gravity));
            m_iconGravity = gravity & 0x1F;
        }
        VX_IO_TRY(stream.skip(recordLength));
        // What remains is the share of VxObject, which reads it next.
        length -= headerSize + recordLength;
    }
    return VxObject::loadExtendedData(stream, version, length);
}
