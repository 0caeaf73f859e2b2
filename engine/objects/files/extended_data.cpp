/*
 * Saves and loads the less common attributes of an object as one tagged record, made of a word of
 * flags, the length of the body and the body itself. fieldsOf() derives the flags from the
 * object's state, and writeFields() and readFields() then go through them in the same fixed order.
 * A class with a record of its own, such as the card, puts it in front, and the skipping loader
 * steps over it by its stored length.
 */
#include "engine/objects/files/extended_data.h"

#include "engine/drawing/bitmap_effects.h"
#include "engine/objects/control.h"
#include "engine/objects/files/property_set_records.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/properties/value_types.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/string.h"

namespace {

namespace Field {
// These bits are stored, and the fields carry no common length of their own. A reader can
// therefore pass over a field that it does not know only when that field comes after all the ones
// it does.
constexpr uint32_t NestedProperties = 0x01;
constexpr uint32_t ParentScript = 0x02;
constexpr uint32_t BitmapEffects = 0x04;
constexpr uint32_t LayerMode = 0x08;
constexpr uint32_t FontFlags = 0x10;
constexpr uint32_t Theme = 0x20;
} // namespace Field

// Written before a parent script, and never looked at.
constexpr uint8_t kParentScriptPrefix[] = {1, 128};
// Only the low three bits are the mode: a stored 0x0A is read as 2.
constexpr uint8_t kLayerModeMask = 0x07;

// Null for anything but a control. writeFields() uses the result unchecked, which holds because
// fieldsOf() sets the bits concerned only for controls.
VxControl* asControl(VxObject& object)
{
    return object.isControl() ? static_cast<VxControl*>(&object) : nullptr;
}

// Attributes at their defaults get no bit, and an object without any bits gets no record. The
// result must come from the same state and version that the body is written with.
uint32_t fieldsOf(VxObject& object, uint32_t version)
{
    const VxObjectAppearance& looks = object.appearance();
    VxControl* control = asControl(object);
    uint32_t fields = 0;
    if (!VxFormatIsUnicode(version) && VxObjectHasNestedCustomProperties(object))
        fields |= Field::NestedProperties;
    if (object.getParentScript())
        fields |= Field::ParentScript;
    if (control && control->getBitmapEffects())
        fields |= Field::BitmapEffects;
    if (control && control->layer().mode != VxLayerMode::Static)
        fields |= Field::LayerMode;
    // The field is needed only when at least one of the own flags is missing; without it, loading
    // leaves the font flags alone.
    if (VxObjectHasFontRecord(object) && (looks.font.flags & VxFontFlags::OwnAll) != VxFontFlags::OwnAll)
        fields |= Field::FontFlags;
    if (looks.theme != VxObjectTheme::Inherit || looks.themeClass != kVxThemeClassNone)
        fields |= Field::Theme;
    return fields;
}

// Writing

VxIOStatus writeParentScript(const VxParentScript& parent, VxObjectOutputStream& stream, bool unicode)
{
    VX_IO_TRY(stream.write(kParentScriptPrefix, sizeof kParentScriptPrefix));
    VX_IO_TRY(stream.writeUInt32(parent.getObjectId()));
    VX_IO_TRY(stream.writeName(parent.getStackName(), unicode));
    return stream.writeString(kVxEmptyString, unicode);
}

// Stores the name of the value and not its number, so the tables may be renumbered but their names
// must stay. A value that is not in the table fails the save.
VxIOStatus writeEnumerator(const VxExecEnumTypeInfo& type, uint32_t value, VxObjectOutputStream& stream, bool unicode)
{
    for (const VxExecEnumElement& element : type.elements) {
        if (static_cast<uint32_t>(element.value) == value)
            return stream.writeString(VxStringFromNative(element.name), unicode);
    }
    return VxIOStatus::Error;
}

VxIOStatus writeFields(VxObject& object, uint32_t fields, VxObjectOutputStream& stream, bool unicode)
{
    const VxObjectAppearance& looks = object.appearance();
    if (fields & Field::NestedProperties)
        VX_IO_TRY(VxObjectSaveNestedCustomProperties(object, stream));
    if (fields & Field::ParentScript)
        VX_IO_TRY(writeParentScript(*object.getParentScript(), stream, unicode));
    if (fields & Field::BitmapEffects)
        VX_IO_TRY(VxBitmapEffectsSave(*asControl(object)->getBitmapEffects(), stream));
    if (fields & Field::LayerMode)
        VX_IO_TRY(stream.writeUInt8(static_cast<uint8_t>(asControl(object)->layer().mode)));
    if (fields & Field::FontFlags)
        VX_IO_TRY(stream.writeUInt8(looks.font.flags & VxFontFlags::OwnAll));
    if (fields & Field::Theme) {
        VX_IO_TRY(writeEnumerator(kVxThemeType, static_cast<uint32_t>(looks.theme), stream, unicode));
        VX_IO_TRY(writeEnumerator(kVxControlTypeType, looks.themeClass, stream, unicode));
    }
    return VxIOStatus::Normal;
}

// Reading. What only a control can have is read and dropped for any other object.

VxIOStatus readParentScript(VxObject& object, VxObjectInputStream& stream, bool unicode)
{
    uint32_t id;
    VxOwnedName stackName;
    VxOwnedString unused;
    VX_IO_TRY(stream.read(nullptr, sizeof kParentScriptPrefix));
    VX_IO_TRY(stream.readUInt32(id));
    VX_IO_TRY(stream.readName(stackName, unicode));
    // The string after the stack name is written empty and ignored here, but it must be read for
    // the stream to stand at the next field.
    VX_IO_TRY(stream.readString(unused, unicode));
    object.setParentScript(id, stackName);
    Vxloadedparentscripts = true;
    return VxIOStatus::Normal;
}

VxIOStatus readBitmapEffects(VxControl* control, VxObjectInputStream& stream)
{
    VxSharedBitmapEffects effects;
    VX_IO_TRY(VxBitmapEffectsLoad(effects, stream));
    if (control)
        control->setBitmapEffects(std::move(effects));
    return VxIOStatus::Normal;
}

VxIOStatus readLayerMode(VxControl* control, VxObjectInputStream& stream)
{
    uint8_t stored;
    VX_IO_TRY(stream.readUInt8(stored));
    const auto mode = static_cast<VxLayerMode>(stored & kLayerModeMask);
    // A number above Container leaves the mode as it is, and the load goes on.
    if (control && mode <= VxLayerMode::Container)
        control->layer().mode = mode;
    return VxIOStatus::Normal;
}

// A name that is not known leaves the value as it is.
template<typename Value>
VxIOStatus readEnumerator(const VxExecEnumTypeInfo& type, Value& value, VxObjectInputStream& stream, bool unicode)
{
    VxOwnedString name;
    VX_IO_TRY(stream.readString(name, unicode));
    for (const VxExecEnumElement& element : type.elements) {
        if (VxStringIsEqualToCString(name, element.name, VxStringOptions::Caseless))
            value = static_cast<Value>(element.value);
    }
    return VxIOStatus::Normal;
}

VxIOStatus readFields(VxObject& object, uint32_t fields, VxObjectInputStream& stream, bool unicode)
{
    VxObjectAppearance& looks = object.appearance();
    if (fields & Field::NestedProperties)
        VX_IO_TRY(VxObjectLoadNestedCustomProperties(object, stream));
    if (fields & Field::ParentScript)
        VX_IO_TRY(readParentScript(object, stream, unicode));
    if (fields & Field::BitmapEffects)
        VX_IO_TRY(readBitmapEffects(asControl(object), stream));
    if (fields & Field::LayerMode)
        VX_IO_TRY(readLayerMode(asControl(object), stream));
    if (uint8_t own; fields & Field::FontFlags) {
        VX_IO_TRY(stream.readUInt8(own));
        // This can only clear flags, never set one, so it depends on the flags that the object
        // already has.
        looks.font.flags &= own & VxFontFlags::OwnAll;
    }
    if (fields & Field::Theme) {
        VX_IO_TRY(readEnumerator(kVxThemeType, looks.theme, stream, unicode));
        VX_IO_TRY(readEnumerator(kVxControlTypeType, looks.themeClass, stream, unicode));
    }
    return VxIOStatus::Normal;
}

} // namespace

// An object with no flags and no text height of its own still has a font record when its owner has
// UnicodeText set.
bool VxObjectHasFontRecord(const VxObject& object)
{
    const VxFontAttributes& font = object.appearance().font;
    const VxObject* owner = object.getOwner();
    return font.flags & (VxFontFlags::OwnAll | VxFontFlags::UnicodeText) || font.textHeight != 0 ||
           (owner && owner->appearance().font.flags & VxFontFlags::UnicodeText);
}

// The answer depends on the version, since nested custom properties count only for formats that
// are not Unicode.
bool VxObjectHasExtendedData(VxObject& object, uint32_t version)
{
    return fieldsOf(object, version) != 0;
}

VxIOStatus VxObject::saveExtendedData(VxObjectOutputStream& stream, uint32_t, uint32_t version)
{
    const uint32_t fields = fieldsOf(*this, version);
    if (fields == 0)
        return VxIOStatus::Normal;

    // The tag in front of the body holds the body's length, so the body is built in memory first.
    VxMemoryFileHandle buffer;
    VxObjectOutputStream body(buffer);
    VX_IO_TRY(writeFields(*this, fields, body, VxFormatIsUnicode(version)));
    VX_IO_TRY(stream.writeTag(fields, static_cast<uint32_t>(buffer.bytes().size())));
    return stream.write(buffer.bytes().data(), buffer.bytes().size());
}

VxIOStatus VxObject::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    if (length == 0)
        return VxIOStatus::Normal;
    uint32_t fields, recordLength;
    VX_IO_TRY(stream.readTag(fields, recordLength));

    // The readers of the fields may move the stream's mark.
    const uint32_t remainingAtStart = stream.getRemaining();
    VX_IO_TRY(readFields(*this, fields, stream, VxFormatIsUnicode(version)));
    // What the fields left over is skipped, so a longer record still loads. If 100 bytes remained
    // before and 70 after, 30 were taken: a record of 34 skips 4 more, and one of 28 is an error.
    const uint32_t taken = remainingAtStart - stream.getRemaining();
    return taken > recordLength ? VxIOStatus::Error : stream.read(nullptr, recordLength - taken);
}

VxIOStatus VxObject::saveExtendedDataWithRecord(VxObjectOutputStream& stream, uint32_t part, uint32_t version,
                                                uint32_t tag)
{
    // A record of length 0 holds the place that the skipping loader expects in front of the common
    // fields.
    VX_IO_TRY(stream.writeTag(tag, 0));
    // The call names VxObject because a subclass's own version, like the card's, calls this
    // function; reaching that version again would never end.
    return VxObject::saveExtendedData(stream, part, version);
}

VxIOStatus VxObject::loadExtendedDataSkippingRecord(VxObjectInputStream& stream, uint32_t version, uint32_t length,
                                                    uint32_t* tag)
{
    if (length == 0)
        return VxIOStatus::Normal;
    uint32_t recordTag, recordLength, headerSize;
    VX_IO_TRY(stream.readTag(recordTag, recordLength, headerSize));
    VX_IO_TRY(VxIOStatusOf(headerSize + recordLength <= length));
    VX_IO_TRY(stream.read(nullptr, recordLength));
    if (tag)
        *tag = recordTag;
    // The rest belongs to the common fields: a length of 40 with a header of 4 and a record of 10
    // leaves 26. When nothing is left, the common loader returns at once.
    return VxObject::loadExtendedData(stream, version, length - headerSize - recordLength);
}
