// A card's record holds only the ids of its controls. In a pickle, where there is no stack, the controls follow it.

#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/files/object_classes.h"

namespace {

const VxObjectClass kCardClass{VxRecordTag::Card, VxObjectClass::construct<VxCard>};

} // namespace

VxIOStatus VxCard::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // The oldest formats know only opaque cards in plain ink.
    const VxScopedValue flags(m_flags);
    // Both guards put the old values back on every way out, the early returns of VX_IO_TRY
    // included, so saving in an old format leaves the live card as it was.
    const VxScopedValue ink(appearance().ink);
    if (version < VxFormatVersion::Blending) {
        setFlag(VxObjectFlags::Opaque, true);
        appearance().ink = VxObjectAppearance::kCopyInk;
    }
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Card));
    VX_IO_TRY(VxObject::save(file, part, forceExtended, version));
    VX_IO_TRY(saveCustomPropertySets(file, version));

    purgeReferences();
    for (const VxObjectRef& reference : m_references) {
        VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::Reference));
        VX_IO_TRY(VxIoWriteUInt32(file, reference.getId()));
    }
    return VxIOStatus::Normal;
}

// Reads in the order in which save() wrote: common record, custom properties, references. The Card
// tag has been consumed by then.
VxIOStatus VxCard::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxObject::load(file, version));
    if (version < VxFormatVersion::Blending) {
        setFlag(VxObjectFlags::Opaque, true);
        appearance().ink = VxObjectAppearance::kCopyInk;
    }
    m_rect.y = 0;
    VX_IO_TRY(loadCustomPropertySets(file, version));

    return VxIoReadRecords(file, VxRecordTag::Reference, [&] {
        uint32_t id;
        VX_IO_TRY(VxIoReadUInt32(file, id));
        // A repeated id is read but not added again: 5, 7, 5 gives the references 5 and 7.
        if (!m_references.contains(id))
            m_references.append(VxObjectRef(id));
        return VxIOStatus::Normal;
    });
}

VxIOStatus VxCard::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxCard::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}

// Controls are written in the order of the references and without a count, so loadControls()
// relies on the same list. A reference whose control cannot be found fails the save.
VxIOStatus VxCard::saveControls(VxFileHandle& file, uint32_t part, uint32_t version)
{
    for (const VxObjectRef& reference : m_references) {
        VxControl* control = reference.getObject(*this);
        VX_IO_TRY(control ? control->save(file, part, false, version) : VxIOStatus::Error);
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxCard::loadControls(VxFileHandle& file, uint32_t version)
{
    setState(VxCardState::OwnsControls, true);
    // The old list is taken out whole, because the loop fills m_references anew with references
    // made from the loaded controls. After an error it holds only those loaded so far.
    for (const VxObjectRef& reference : std::exchange(m_references, {})) {
        VxRecordTag tag;
        std::unique_ptr<VxControl> control;
        VX_IO_TRY(VxIoReadTag(file, tag));
        VX_IO_TRY(VxIoReadControl(file, tag, this, version, control));
        // Ids are matched by position: with references 12 and 15, the first control read becomes
        // 12 and the second 15.
        control->setId(reference.getId());
        m_references.append(VxObjectRef(m_ownedControls.append(std::move(control))));
    }
    return VxIOStatus::Normal;
}
