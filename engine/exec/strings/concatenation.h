// The operators &, && and the comma. Running out of memory here aborts the script.
#pragma once

#include "foundation/value.h"

class VxExecutionContext;

void VxStringsEvalConcatenate(VxExecutionContext& context, VxStringRef left, VxStringRef right, VxOwnedString& result);
void VxStringsEvalConcatenateWithSpace(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
void VxStringsEvalConcatenateWithComma(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result);
