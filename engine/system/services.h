// Services that this host lacks, and that the engine supplies itself: resources, which are kept in a file beside the
// one that they belong to (resources/). Events between programs, which reach only this process, are the program's
// (exec/defined_above/program_events.h).
//
// Nothing stands in for the registry or for media control strings. They answer "not supported".

#pragma once

#include "foundation/value.h"

constexpr const char* kVxNotSupported = "not supported";

// An empty `error` means success. A resource is named by its id or its name.
void VxSystemSetResource(VxStringRef path, VxStringRef type, VxStringRef id, VxStringRef name, VxStringRef flags,
                         VxStringRef data, VxOwnedString& error);
void VxSystemGetResource(VxStringRef path, VxStringRef type, VxStringRef resource, VxOwnedString& data,
                         VxOwnedString& error);
void VxSystemGetResources(VxStringRef path, VxStringRef typeOrNull, VxOwnedList& resources, VxOwnedString& error);
void VxSystemCopyResource(VxStringRef sourcePath, VxStringRef destinationPath, VxStringRef type, VxStringRef resource,
                          VxStringRef newIdOrNull, VxOwnedString& error);
void VxSystemDeleteResource(VxStringRef path, VxStringRef type, VxStringRef resource, VxOwnedString& error);

// The outcome of these goes to the result.
void VxSystemLoadResourceFork(VxStringRef path, VxOwnedString& fork);
void VxSystemWriteResourceFork(VxStringRef path, VxDataRef fork);
// Gives the destination a copy of the source's resource fork, if it has one. Nothing is reported.
void VxSystemCopyResourceFork(VxStringRef sourcePath, VxStringRef destinationPath);

// The engine is always a foreground application.
inline bool VxSystemProcessIsForeground()
{
    return true;
}

[[nodiscard]] inline bool VxSystemChangeProcessType(bool foreground)
{
    return foreground;
}
