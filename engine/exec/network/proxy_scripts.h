// Proxy auto-configuration: a script in JavaScript says which proxy serves a URL.

#pragma once

#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxExecutionContext;

// A script that is given replaces the one kept from an earlier call. Empty when none is loaded, as is always so
// without a user interface.
void VxNetworkEvalHTTPProxyForURL(VxExecutionContext& context, VxStringRef url, VxStringRef host,
                                  std::optional<VxStringRef> script, VxOwnedString& proxy);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxNetworkEvalHTTPProxyForURL, "Network.HTTPProxyForURL");
