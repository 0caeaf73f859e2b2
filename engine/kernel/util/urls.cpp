// TODO(#10): no scheme is served yet.

#include "engine/kernel/util/urls.h"

#include "engine/exec/context.h"
#include "foundation/string.h"

void VxUtilGetUrl(VxExecutionContext& context, VxStringRef, VxOwnedValue& value)
{
    context.setTheResultToCString("not supported");
    // Replaces whatever the caller's value held, so that old contents cannot be taken for what was
    // read.
    value = VxRetained(kVxEmptyString);
}

void VxUtilPutUrl(VxExecutionContext& context, VxStringRef, VxValueRef)
{
    context.setTheResultToCString("not supported");
}
