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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalCopyResource>{"Files.CopyResource",
                                                                         VxExecArityOf(&VxFilesEvalCopyResource)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDeleteRegistry>{"Files.DeleteRegistry",
                                                                           VxExecArityOf(&VxFilesEvalDeleteRegistry)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDeleteResource>{"Files.DeleteResource",
                                                                           VxExecArityOf(&VxFilesEvalDeleteResource)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalGetResource>{"Files.GetResource",
                                                                        VxExecArityOf(&VxFilesEvalGetResource)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalGetResources>{"Files.GetResources",
                                                                         VxExecArityOf(&VxFilesEvalGetResources)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalListRegistry>{"Files.ListRegistry",
                                                                         VxExecArityOf(&VxFilesEvalListRegistry)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalQueryRegistry>{"Files.QueryRegistry",
                                                                          VxExecArityOf(&VxFilesEvalQueryRegistry)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalSetRegistry>{"Files.SetRegistry",
                                                                        VxExecArityOf(&VxFilesEvalSetRegistry)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalSetResource>{"Files.SetResource",
                                                                        VxExecArityOf(&VxFilesEvalSetResource)};
