// An EPS control in a stack file.

#include "engine/controls/eps/eps.h"
#include "engine/objects/files/object_classes.h"
#include "foundation/numeric.h"

namespace {

const VxObjectClass kEpsClass{VxRecordTag::Eps, VxObjectClass::construct<VxEPS>};

constexpr uint32_t kFirstVersionWithPages = 1301;
constexpr double kStoredScaleUnit = 65535;

VxIOStatus writeScale(VxFileHandle& file, double scale)
{
    return VxIoWriteInt32(file, VxSaturate<int32_t>(scale * kStoredScaleUnit));
}

VxIOStatus readScale(VxFileHandle& file, double& scale)
{
    int32_t stored = 0;
    VX_IO_TRY(VxIoReadInt32(file, stored));
    scale = stored / kStoredScaleUnit;
    return VxIOStatus::Normal;
}

} // namespace

VxIOStatus VxEPS::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    const auto& [text, box, pageOffsets] = m_postScript;
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Eps));
    VX_IO_TRY(VxControl::save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteUInt32(file, static_cast<uint32_t>(text.size())));
    VX_IO_TRY(VxIoWrite(file, text.data(), text.size()));
    VX_IO_TRY(VxIoWriteCString(file, m_kept.prolog));
    VX_IO_TRY(writeScale(file, m_xScale));
    if (getFlag(VxEpsFlags::ScaleIndependently))
        VX_IO_TRY(writeScale(file, m_yScale));
    VX_IO_TRY(VxIoWriteIntegers(file, m_kept.angle, box.x, box.y, box.width, box.height));
    if (m_preview)
        VX_IO_TRY(m_preview->save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteIntegers(file, m_kept.currentPage, static_cast<uint16_t>(pageOffsets.size())));
    for (const uint32_t offset : pageOffsets)
        VX_IO_TRY(VxIoWriteUInt32(file, offset));
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxEPS::load(VxFileHandle& file, uint32_t version)
{
    VxRectangle& box = m_postScript.boundingBox;
    uint32_t size = 0;
    VX_IO_TRY(VxControl::load(file, version));
    VX_IO_TRY(VxIoReadUInt32(file, size));
    VX_IO_TRY(VxIoReadBytes(file, size, m_postScript.text));
    VX_IO_TRY(VxIoReadLegacyCString(file, m_kept.prolog));
    VX_IO_TRY(readScale(file, m_xScale));
    m_yScale = m_xScale;
    if (getFlag(VxEpsFlags::ScaleIndependently))
        VX_IO_TRY(readScale(file, m_yScale));
    VX_IO_TRY(VxIoReadIntegers(file, m_kept.angle, box.x, box.y, box.width, box.height));
    if (getFlag(VxEpsFlags::HasPreview)) {
        VX_IO_TRY(VxIoRequireTag(file, VxRecordTag::Image));
        VX_IO_TRY(VxIoReadControl(file, VxRecordTag::Image, this, version, m_preview));
    }
    if (version >= kFirstVersionWithPages)
        VX_IO_TRY(loadPages(file));
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxEPS::loadPages(VxFileHandle& file)
{
    uint16_t count = 0;
    VX_IO_TRY(VxIoReadIntegers(file, m_kept.currentPage, count));
    for (; count != 0; --count)
        VX_IO_TRY(VxIoReadUInt32(file, m_postScript.pageOffsets.emplace_back()));
    return VxIOStatus::Normal;
}

VxIOStatus VxEPS::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxEPS::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
