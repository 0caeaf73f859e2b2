// Services that not every host has: resources, events between programs, and the process type.
//
// A service that is absent answers "not supported": in `error` where there is one, else in the result. That is always
// so for the registry and for media control strings, which therefore have no operations here.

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

void VxSystemCopyResourceFork(VxStringRef sourcePath, VxStringRef destinationPath);
void VxSystemLoadResourceFork(VxStringRef path, VxOwnedString& fork);
void VxSystemWriteResourceFork(VxStringRef path, VxDataRef fork);

void VxSystemSendAppleEvent(VxStringRef message, VxStringRef program, VxStringRef eventOrNull, bool waitForReply);
void VxSystemReplyAppleEvent(VxStringRef reply, VxStringRef keywordOrNull, bool isError);
void VxSystemGetAppleEventParameter(VxStringRef keyword, uint16_t part, VxOwnedString& value);
void VxSystemRequestFromProgram(VxStringRef expression, VxStringRef program, VxOwnedString& value);

bool VxSystemProcessIsForeground();
[[nodiscard]] bool VxSystemChangeProcessType(bool foreground);
