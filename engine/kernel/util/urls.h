// Reads and writes what a URL names. Files are served by the engine; other schemes are handed to scripts.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;

// A failure leaves its reason in the result. The value is then the empty string.
void VxUtilGetUrl(VxExecutionContext& context, VxStringRef url, VxOwnedValue& value);
void VxUtilPutUrl(VxExecutionContext& context, VxStringRef url, VxValueRef value);
