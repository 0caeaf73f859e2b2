/*
 * Answers service calls with a refusal instead of doing any work. Functions with an error argument
 * put the message there, most others put it in the script's result, and the arguments that would
 * receive data keep what the caller gave them.
 */
#include "engine/system/services.h"

#include "engine/exec/context.h"
#include "foundation/string.h"

// TODO(#10): resource forks kept beside their files, events within this process, and the process type. Until then every
// service answers as an absent one does.

namespace {

// A filled error is what tells the caller of failure.
void refuse(VxOwnedString& error)
{
    error = VxStringFromNative(kVxNotSupported);
}

// For services that have no error argument.
void refuse()
{
    VxExecutionContext::setTheResultToCString(kVxNotSupported);
}

} // namespace

void VxSystemSetResource(VxStringRef, VxStringRef, VxStringRef, VxStringRef, VxStringRef, VxStringRef,
                         VxOwnedString& error)
{
    refuse(error);
}

void VxSystemGetResource(VxStringRef, VxStringRef, VxStringRef, VxOwnedString&, VxOwnedString& error)
{
    refuse(error);
}

void VxSystemGetResources(VxStringRef, VxStringRef, VxOwnedList&, VxOwnedString& error)
{
    refuse(error);
}

void VxSystemCopyResource(VxStringRef, VxStringRef, VxStringRef, VxStringRef, VxStringRef, VxOwnedString& error)
{
    refuse(error);
}

void VxSystemDeleteResource(VxStringRef, VxStringRef, VxStringRef, VxOwnedString& error)
{
    refuse(error);
}

// Stays silent, since this call has no way to report an outcome.
void VxSystemCopyResourceFork(VxStringRef, VxStringRef) {}

void VxSystemLoadResourceFork(VxStringRef, VxOwnedString&)
{
    refuse();
}

void VxSystemWriteResourceFork(VxStringRef, VxDataRef)
{
    refuse();
}

void VxSystemSendAppleEvent(VxStringRef, VxStringRef, VxStringRef, bool)
{
    refuse();
}

void VxSystemReplyAppleEvent(VxStringRef, VxStringRef, bool)
{
    refuse();
}

void VxSystemGetAppleEventParameter(VxStringRef, uint16_t, VxOwnedString&)
{
    refuse();
}

void VxSystemRequestFromProgram(VxStringRef, VxStringRef, VxOwnedString&)
{
    refuse();
}

bool VxSystemProcessIsForeground()
{
    refuse();
    // The caller gets this answer as well as the message in the result.
    return true;
}

// Gives true whichever type is asked for.
bool VxSystemChangeProcessType(bool)
{
    refuse();
    return true;
}
