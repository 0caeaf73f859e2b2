// The cursor that scripts ask for. An id names one of the standard cursors, or beyond those an image.

#include "engine/controls/image/image.h"
#include "engine/controls/image/image_cursors.h"
#include "engine/core/properties/property_table.h"
#include "engine/exec/context.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError CursorImageNotFound{451};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

constexpr uint32_t kNoCursor = 0;
constexpr uint32_t kStandardArrow = 1;
constexpr uint32_t kBusy = 6;
constexpr uint32_t kFirstBusyFrame = 16;
constexpr uint32_t kBusyFrameCount = 8;
constexpr uint32_t kArrow = 29; // The constant "arrow", which lies just outside the table.

uint32_t nextBusyFrame = 0;

// Null where there is no user interface, and after an error.
VxPlatformCursor* findCursor(Context& context, uint32_t id, bool isDefault)
{
    if (id < kVxStandardCursorCount)
        return Vxcursors[id];
    VxObject& asker = context.object() ? *context.object() : *Vxdefaultstack;
    if (VxImage* image = VxImage::from(asker.resolveImageById(id)))
        return VxImageSetCustomCursor(*image, isDefault);
    if (id == kArrow)
        return Vxcursors[kStandardArrow];
    context.throwError(VxExecErrors::CursorImageNotFound);
    return nullptr;
}

uint32_t VxInterfaceGetCursor()
{
    return Vxcursor ? Vxcursorid : kNoCursor;
}

void VxInterfaceSetCursor(Context& context, std::optional<uint32_t> wanted)
{
    uint32_t id = wanted.value_or(kNoCursor);
    if (id == kBusy)
        id = kFirstBusyFrame + std::exchange(nextBusyFrame, (nextBusyFrame + 1) % kBusyFrameCount);
    VxPlatformCursor* cursor = findCursor(context, id, false);
    if (cursor == nullptr && wanted)
        return;
    Vxcursor = cursor;
    Vxcursorid = id;
    VxCursorRefresh(nullptr, true);
}

void VxInterfaceSetDefaultCursor(Context& context, uint32_t id)
{
    VxPlatformCursor* cursor = findCursor(context, id, true);
    if (context.hasError())
        return;
    Vxdefaultcursor = cursor;
    Vxdefaultcursorid = id;
    VxCursorRefresh(nullptr, true);
}

void VxInterfaceSetLockCursor(Context& context, bool lock)
{
    Vxlockcursor = lock;
    if (!lock)
        VxCursorRefresh(context.object() ? context.object()->getStack() : nullptr, true);
}

// The cursor state's members cannot stand as template arguments everywhere, so their rows read them through these.
const uint32_t& readDefaultCursorId()
{
    return Vxdefaultcursorid;
}

const bool& readLockCursor()
{
    return Vxlockcursor;
}

constexpr VxPropertyInfo kRows[] = {
    property<&VxInterfaceGetCursor, &VxInterfaceSetCursor>(VxPropertyId::Cursor),
    property<&readDefaultCursorId, &VxInterfaceSetDefaultCursor>(VxPropertyId::DefaultCursor),
    property<&readLockCursor, &VxInterfaceSetLockCursor>(VxPropertyId::LockCursor),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Cursor, kRows);
