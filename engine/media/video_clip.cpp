/*
 * Holds a movie as plain bytes in a stack object and moves them between files, text, the clipboard
 * path and the stack's own record. import and SetText replace the bytes, while GetText and
 * exportToTemporaryFile hand them out unchanged in meaning. Frame rate and scale are optional: a
 * flag says whether each was set, and the same flags decide whether save writes the field and load
 * reads it. The object is registered through static tables for its record tag, its template and
 * its properties.
 */
#include "engine/media/video_clip.h"

#include "engine/core/properties/property_table.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "engine/system/files.h"
#include "engine/system/streams/record_tags.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/string.h"

#include <cmath>

std::unique_ptr<VxVideoClip> Vxtemplatevideoclip;

namespace {

using enum VxPropertyId;

const VxObjectClass kClass{VxRecordTag::VideoClip, VxObjectClass::construct<VxVideoClip>};
const VxObjectTemplate kTemplate{VxObjectType::VideoClip, Vxtemplatevideoclip};

// Chained to the table of properties common to objects, which the rows below add to.
constinit VxPropertyTable properties(&Vxobjectproperties);

constexpr VxPropertyInfo kRows[] = {
    property<&VxVideoClip::GetDontRefresh, &VxVideoClip::SetDontRefresh>(DontRefresh),
    property<&VxVideoClip::GetFrameRate, &VxVideoClip::SetFrameRate>(FrameRate),
    property<&VxVideoClip::GetScale, &VxVideoClip::SetScale>(Scale),
    property<&VxVideoClip::GetSize>(Size),
    property<&VxVideoClip::GetText, &VxVideoClip::SetText>(Text),
};
const VxPropertyRegistration kRegistration(properties, kRows);

// The scale is kept in 65535ths.
constexpr double kScaleUnit = 65535;

} // namespace

VX_PROPERTY_HOME_ROWS(VideoClip, kRows);

VxVideoClip::VxVideoClip() : VxObject(VxObjectType::VideoClip) {}

const VxPropertyTable& VxVideoClip::getPropertyTable() const
{
    return properties;
}

// The 16 bits are kept unsigned and given back signed: -1 is held as 65535 and returns as -1.
std::optional<int16_t> VxVideoClip::GetFrameRate() const
{
    if (!getFlag(VxVideoClipFlags::HasFrameRate))
        return std::nullopt;
    return static_cast<int16_t>(m_frameRate);
}

// An empty rate only clears the flag. The old number stays in the field, but is neither reported
// nor saved.
void VxVideoClip::SetFrameRate(std::optional<int16_t> rate)
{
    if (rate)
        m_frameRate = static_cast<uint16_t>(*rate);
    setFlag(VxVideoClipFlags::HasFrameRate, rate.has_value());
}

// The flag goes up even for a scale of 1, so any scale that was set explicitly is written to the
// record.
void VxVideoClip::SetScale(double scale)
{
    m_scale = scale;
    setFlag(VxVideoClipFlags::HasScale, true);
}

VxOwnedString VxVideoClip::GetText() const
{
    VxOwnedString text;
    if (!VxStringCreateWithNativeChars(reinterpret_cast<const char*>(m_data.data()),
                                       static_cast<uint32_t>(m_data.size()), text.out()))
        return VxRetained(kVxEmptyString);
    return text;
}

void VxVideoClip::SetText(VxStringRef text)
{
    const std::string bytes = VxStringConvertToNative(text);
    m_data.assign(bytes.begin(), bytes.end());
}

// The result is held in a local so that no member is touched after the stack has been told to drop
// this clip.
bool VxVideoClip::deleteObject()
{
    const bool deleted = VxObject::deleteObject();
    VxStackDeleteClip(*this);
    return deleted;
}

// Appends a copy and hands its ownership to the stack; this clip stays as it is. Without a default
// stack nothing happens.
void VxVideoClip::paste()
{
    if (Vxdefaultstack)
        Vxdefaultstack->appendClip(std::make_unique<VxVideoClip>(*this));
}

void VxVideoClip::import(const std::string& path, std::span<const uint8_t> file)
{
    // "/movies/a.mov" gives the name "a.mov", and a path without a slash is used whole. If no name
    // can be made, the old one stays, but the bytes are still replaced.
    const size_t slash = path.rfind('/');
    VxOwnedName name;
    if (VxNameCreate(VxStringFromUTF8(slash == std::string::npos ? path : path.substr(slash + 1)), name.out()))
        setName(name);
    m_data.assign(file.begin(), file.end());
}

bool VxVideoClip::exportToTemporaryFile(std::string& path) const
{
    return !m_data.empty() && VxSystemWriteTemporaryFile(m_data, path) == VxTemporaryFileStatus::Written;
}

// The byte count goes before the bytes, and the optional fields follow in a fixed order: frame
// rate, then scale. Nothing in the record marks them apart from the flags, so load must test the
// same flags in the same order.
VxIOStatus VxVideoClip::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::VideoClip));
    VX_IO_TRY(VxObject::save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteInteger(file, static_cast<uint32_t>(m_data.size())));
    VX_IO_TRY(VxIoWrite(file, m_data.data(), m_data.size()));
    if (getFlag(VxVideoClipFlags::HasFrameRate))
        VX_IO_TRY(VxIoWriteInteger(file, m_frameRate));
    if (getFlag(VxVideoClipFlags::HasScale)) {
        // A scale of 1.5 gives 98302.5 and is stored as 98302. The clamp keeps the cast defined,
        // which limits a stored scale to about 32768 either way; NaN and infinity are stored as 0.
        const double scaled = m_scale * kScaleUnit;
        const auto stored =
            std::isfinite(scaled) ? static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0)) : 0;
        VX_IO_TRY(VxIoWriteInteger(file, stored));
    }
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxVideoClip::load(VxFileHandle& file, uint32_t version)
{
    // Has to come first: the flags tested below must be those of the saved object, or the optional
    // fields would be misread.
    VX_IO_TRY(VxObject::load(file, version));
    uint32_t size = 0;
    VX_IO_TRY(VxIoReadInteger(file, size));
    // A count of 0 leaves the present bytes alone, as does a failed read, since they arrive in a
    // local string first.
    if (size != 0) {
        std::string bytes;
        VX_IO_TRY(VxIoReadBytes(file, size, bytes));
        m_data.assign(bytes.begin(), bytes.end());
    }
    if (getFlag(VxVideoClipFlags::HasFrameRate))
        VX_IO_TRY(VxIoReadInteger(file, m_frameRate));
    if (getFlag(VxVideoClipFlags::HasScale)) {
        int32_t stored = 0;
        VX_IO_TRY(VxIoReadInteger(file, stored));
        m_scale = stored / kScaleUnit;
    }
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxVideoClip::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxVideoClip::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
