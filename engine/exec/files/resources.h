// The resources of a file, and the registry, which this host does not have. A failure is a message in the result.

#pragma once

#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxExecutionContext;

// A resource is named by its id or its name. The last three answer with the empty string.
void VxFilesEvalGetResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef resource,
                            VxOwnedString& data);
void VxFilesEvalGetResources(VxExecutionContext& context, VxStringRef path, std::optional<VxStringRef> type,
                             VxOwnedString& lines);
void VxFilesEvalSetResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef id,
                            VxStringRef name, VxStringRef flags, VxStringRef data, VxOwnedString& nothing);
void VxFilesEvalDeleteResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef resource,
                               VxOwnedString& nothing);
void VxFilesEvalCopyResource(VxExecutionContext& context, VxStringRef source, VxStringRef destination, VxStringRef type,
                             VxStringRef resource, std::optional<VxStringRef> newId, VxOwnedString& nothing);

void VxFilesEvalQueryRegistry(VxExecutionContext& context, VxStringRef key, VxOwnedString& value);
void VxFilesEvalListRegistry(VxExecutionContext& context, VxStringRef key, VxOwnedString& keys);
void VxFilesEvalSetRegistry(VxExecutionContext& context, VxStringRef key, VxStringRef value,
                            std::optional<VxStringRef> type, bool& wasSet);
void VxFilesEvalDeleteRegistry(VxExecutionContext& context, VxStringRef key, bool& wasDeleted);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxFilesEvalCopyResource, "Files.CopyResource");
VX_EXEC_METHOD(VxFilesEvalDeleteRegistry, "Files.DeleteRegistry");
VX_EXEC_METHOD(VxFilesEvalDeleteResource, "Files.DeleteResource");
VX_EXEC_METHOD(VxFilesEvalGetResource, "Files.GetResource");
VX_EXEC_METHOD(VxFilesEvalGetResources, "Files.GetResources");
VX_EXEC_METHOD(VxFilesEvalListRegistry, "Files.ListRegistry");
VX_EXEC_METHOD(VxFilesEvalQueryRegistry, "Files.QueryRegistry");
VX_EXEC_METHOD(VxFilesEvalSetRegistry, "Files.SetRegistry");
VX_EXEC_METHOD(VxFilesEvalSetResource, "Files.SetResource");
