// The commands and queries on URLs. Except for deleting a file, they are messages to the script that serves URLs, and
// do nothing when there is none.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;

void VxNetworkExecLoadUrl(VxExecutionContext& context, VxStringRef url, VxNameRef message);
void VxNetworkExecUnloadUrl(VxExecutionContext& context, VxStringRef url);
// The response goes into "it".
void VxNetworkExecPostToUrl(VxExecutionContext& context, VxValueRef data, VxStringRef url);
void VxNetworkExecDeleteUrl(VxExecutionContext& context, VxStringRef url);

void VxNetworkEvalCachedUrls(VxExecutionContext& context, VxOwnedString& urls);
void VxNetworkEvalUrlStatus(VxExecutionContext& context, VxStringRef url, VxOwnedString& status);
