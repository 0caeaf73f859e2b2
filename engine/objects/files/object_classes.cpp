/*
 * Finds the class for a record tag and builds the object from the record. Registrations fill one
 * table indexed by the tag byte; a read takes the constructor from it, sets the owner and runs the
 * object's own load. The control form first checks the tag against a fixed list.
 */
#include "engine/objects/files/object_classes.h"

#include "engine/objects/control.h"

#include <algorithm>

namespace {

// Constant initialization has the table ready before any registration in another file runs.
constinit std::array<VxObjectClass::Constructor, UINT8_MAX + 1> constructors{};

} // namespace

VxObjectClass::VxObjectClass(VxRecordTag tag, Constructor constructor)
{
    constructors[static_cast<uint8_t>(tag)] = constructor;
}

bool VxRecordTagIsControl(VxRecordTag tag)
{
    using enum VxRecordTag;
    constexpr VxRecordTag kControls[] = {Group,        Button,  Field, Image,  Scrollbar, Magnifier,
                                         ColorPalette, Graphic, Eps,   Player, Widget};
    return std::ranges::find(kControls, tag) != std::end(kControls);
}

VxIOStatus VxIoReadObject(VxFileHandle& file, VxRecordTag tag, VxObject* owner, uint32_t version,
                          std::unique_ptr<VxObject>& object)
{
    const VxObjectClass::Constructor construct = constructors[static_cast<uint8_t>(tag)];
    if (construct == nullptr)
        return VxIOStatus::Error;
    std::unique_ptr<VxObject> loading = construct();
    loading->setOwner(owner);
    VX_IO_TRY(loading->load(file, version));
    // Handed over only after a complete load; a failed one destroys the partial object and leaves
    // the caller's pointer alone.
    object = std::move(loading);
    return VxIOStatus::Normal;
}

VxIOStatus VxIoReadControl(VxFileHandle& file, VxRecordTag tag, VxObject* owner, uint32_t version,
                           std::unique_ptr<VxControl>& control)
{
    std::unique_ptr<VxObject> object;
    VX_IO_TRY(VxRecordTagIsControl(tag) ? VxIoReadObject(file, tag, owner, version, object) : VxIOStatus::Error);
    // Only the tag vouches for this cast, so a class registered under a control's tag must derive
    // from VxControl.
    control.reset(static_cast<VxControl*>(object.release()));
    return VxIOStatus::Normal;
}
