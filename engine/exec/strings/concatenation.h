// The operators &, && and the comma. Running out of memory here aborts the script.
#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxExecValue;

void VxStringsEvalConcatenate(VxExecutionContext& context, VxStringRef left, VxStringRef right, VxOwnedString& result);
void VxStringsEvalConcatenateWithSpace(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
void VxStringsEvalConcatenateWithComma(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
// An empty mutable text with room for `capacity` units, and then the pieces appended to it, after the separator unless
// that is 0.
[[nodiscard]] bool VxStringsEvalStartText(VxExecutionContext& context, uint32_t capacity, VxOwnedString& text);
void VxStringsEvalAppendPiece(VxExecutionContext& context, VxStringRef text, char16_t separator, VxStringRef piece);
// The same for an unboxed Double, Int or UInt, printed as its string would read, without making that string. False
// for a value of another kind, which is left to the caller.
[[nodiscard]] bool VxStringsEvalAppendNumber(VxExecutionContext& context, VxStringRef text, char16_t separator,
                                             const VxExecValue& value);
void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalAppendNumber, "Strings.AppendNumber");
VX_EXEC_METHOD(VxStringsEvalAppendPiece, "Strings.AppendPiece");
VX_EXEC_METHOD(VxStringsEvalConcatenate, "Strings.Concatenate");
VX_EXEC_METHOD(VxStringsEvalConcatenateBytes, "Strings.ConcatenateBytes");
VX_EXEC_METHOD(VxStringsEvalConcatenateWithComma, "Strings.ConcatenateWithComma");
VX_EXEC_METHOD(VxStringsEvalConcatenateWithSpace, "Strings.ConcatenateWithSpace");
VX_EXEC_METHOD(VxStringsEvalStartText, "Strings.StartText");
