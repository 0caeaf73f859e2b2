// The commands and queries on URLs. Except for deleting a file, they are messages to the script that serves URLs, and
// do nothing when there is none.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

void VxNetworkExecLoadUrl(VxExecutionContext& context, VxStringRef url, VxNameRef message);
void VxNetworkExecUnloadUrl(VxExecutionContext& context, VxStringRef url);
// The response goes into "it".
void VxNetworkExecPostToUrl(VxExecutionContext& context, VxValueRef data, VxStringRef url);
void VxNetworkExecDeleteUrl(VxExecutionContext& context, VxStringRef url);

void VxNetworkEvalCachedUrls(VxExecutionContext& context, VxOwnedString& urls);
void VxNetworkEvalUrlStatus(VxExecutionContext& context, VxStringRef url, VxOwnedString& status);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalCachedUrls>{"Network.CachedUrls",
                                                                         VxExecArityOf(&VxNetworkEvalCachedUrls)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalUrlStatus>{"Network.UrlStatus",
                                                                        VxExecArityOf(&VxNetworkEvalUrlStatus)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecDeleteUrl>{"Network.DeleteUrl",
                                                                        VxExecArityOf(&VxNetworkExecDeleteUrl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecLoadUrl>{"Network.LoadUrl",
                                                                      VxExecArityOf(&VxNetworkExecLoadUrl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecPostToUrl>{"Network.PostToUrl",
                                                                        VxExecArityOf(&VxNetworkExecPostToUrl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecUnloadUrl>{"Network.UnloadUrl",
                                                                        VxExecArityOf(&VxNetworkExecUnloadUrl)};
