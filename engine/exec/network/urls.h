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
VX_EXEC_METHOD(VxNetworkEvalCachedUrls, "Network.CachedUrls");
VX_EXEC_METHOD(VxNetworkEvalUrlStatus, "Network.UrlStatus");
VX_EXEC_METHOD(VxNetworkExecDeleteUrl, "Network.DeleteUrl");
VX_EXEC_METHOD(VxNetworkExecLoadUrl, "Network.LoadUrl");
VX_EXEC_METHOD(VxNetworkExecPostToUrl, "Network.PostToUrl");
VX_EXEC_METHOD(VxNetworkExecUnloadUrl, "Network.UnloadUrl");
