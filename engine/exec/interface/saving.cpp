/*
 * Writes a stack to disk, or replaces the main stack of the top stack with a fresh copy read from
 * its file. Both ways of saving pass the same gate first, which empties the result and checks disk
 * access. Reverting notes what it needs from the old stack and opens the file before it deletes
 * anything.
 */
#include "engine/exec/interface/saving.h"

#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError CantRevert{512};
} // namespace VxExecErrors

namespace {

bool mayWrite(VxExecutionContext& context)
{
    VxExecutionContext::setTheResultToEmpty();
    return context.ensureDiskAccessIsAllowed();
}

bool deleteSilently(VxStack& stack)
{
    // Both guards end with this function, so they cover the deletion but not the loading that
    // follows it.
    const VxScopedValue messages(Vxlockmessages, true);
    const VxErrorLock errors;
    if (!stack.deleteObject())
        return false;
    stack.scheduleDeletion();
    return true;
}

} // namespace

void VxInterfaceExecSaveStackAs(VxExecutionContext& context, VxStack& stack, VxStringRef fileName, uint32_t version)
{
    if (mayWrite(context))
        stack.saveToFile(fileName, version);
}

void VxInterfaceExecSaveStackAsWithVersion(VxExecutionContext& context, VxStack& stack, VxStringRef fileName,
                                           VxStringRef versionText)
{
    if (!mayWrite(context))
        return;
    uint32_t version = 0;
    kVxStackFileVersionType.parse(context, versionText, version);
    // A version text that fails to parse leaves its error in the context, and nothing is written.
    if (!context.hasError())
        stack.saveToFile(fileName, version);
}

void VxInterfaceExecRevert(VxExecutionContext& context)
{
    if (Vxtopstack == nullptr)
        return;
    // Mode, rectangle and path are kept now because the stack they come from is about to be
    // deleted.
    const VxStackMode mode = Vxtopstack->getMode();
    const VxRectangle rect = Vxtopstack->getRect();
    VxStack& stack = Vxtopstack->getMainStack();
    const VxOwnedString path = VxRetained(stack.getFileName());

    const bool hasFile = &stack != Vxdispatcher->getHomeStack() && VxSystemPathExists(path, true);
    const VxOwnedFile file = hasFile ? VxSystemOpenFile(path, VxFileMode::Read) : nullptr;
    if (!file)
        return context.throwError(VxExecErrors::CantRevert);

    // A stack that refuses to go stays as it is.
    if (VxStack* shown = deleteSilently(stack) ? Vxdispatcher->loadFromStream(path, path, *file) : &stack)
        shown->openWindow(rect, mode);
}
