// A widget in a stack file: the common record, the kind, the state that its module gave, and the custom properties.
// Older formats have no place for widgets, so they are left out of them.

#include "engine/objects/files/object_classes.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/foundation.h"
#include "widget/widget.h"

namespace {

const VxObjectClass kWidgetClass{VxRecordTag::Widget, VxObjectClass::construct<VxWidget>};

} // namespace

VxIOStatus VxWidget::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    if (version < VxFormatVersion::Widgets)
        return VxIOStatus::Normal;
    // A state that cannot be had fails the save, so that the file that was there stays.
    VxOwnedValue state;
    if (!copyState(state))
        return VxIOStatus::Error;
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Widget));
    VX_IO_TRY(VxControl::save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteNameValue(file, m_kind ? m_kind.get() : kVxEmptyName, true));
    VX_IO_TRY(VxIoWriteTypedValue(file, state ? state.get() : kVxNull));
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxWidget::load(VxFileHandle& file, uint32_t version)
{
    VxOwnedName kind;
    VxOwnedValue state;
    VX_IO_TRY(VxControl::load(file, version));
    VX_IO_TRY(VxIoReadNameValue(file, kind, true));
    VX_IO_TRY(VxIoReadTypedValue(file, state));
    const bool hasState = state != nullptr && VxValueGetTypeCode(state) != VxValueTypeCode::Null;
    if (!bindToKind(kind, hasState ? state.get() : nullptr))
        VxErrorDiscard();
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxWidget::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxWidget::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
