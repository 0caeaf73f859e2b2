// The operators &, && and the comma. Running out of memory here aborts the script.
#pragma once

#include "engine/core/util/c_strings.h"
#include "engine/core/util/number_format.h"
#include "engine/exec/method_info.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <span>

class VxExecutionContext;
class VxExecValue;
class VxNumberBuffer;
class VxTextBuilder;

void VxStringsEvalConcatenate(VxExecutionContext& context, VxStringRef left, VxStringRef right, VxOwnedString& result);
void VxStringsEvalConcatenateWithSpace(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
void VxStringsEvalConcatenateWithComma(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result);
// A longer join adds its pieces to a builder (VxTextBuilder::appendAfter), whose text then becomes a string, or goes at
// the end of a mutable one.
[[nodiscard]] bool VxStringsEvalFinishText(VxExecutionContext& context, VxTextBuilder& text, VxOwnedString& result);
[[nodiscard]] bool VxStringsEvalAppendBuilt(VxExecutionContext& context, VxStringRef target, const VxTextBuilder& text);
// Or its text is read where the builder holds it, valid until the next piece is added.
[[nodiscard]] bool VxStringsEvalPeekBuilt(VxExecutionContext& context, const VxTextBuilder& text, VxTextView& view);
// Native texts one after another, in a string of their length.
[[nodiscard]] bool VxStringsEvalJoinTexts(VxExecutionContext& context, std::span<const VxNativePiece> texts,
                                          VxOwnedString& result);
// The text of an unboxed Double, Int or UInt as its string would read, in `buffer` until that is used again, without
// making that string; empty for a value of another kind, which is left to the caller.
VxTextSpan VxStringsPrintNumber(const VxExecutionContext& context, const VxExecValue& value, VxNumberBuffer& buffer);
void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalConcatenate, "Strings.Concatenate");
VX_EXEC_METHOD(VxStringsEvalConcatenateBytes, "Strings.ConcatenateBytes");
VX_EXEC_METHOD(VxStringsEvalConcatenateWithComma, "Strings.ConcatenateWithComma");
VX_EXEC_METHOD(VxStringsEvalConcatenateWithSpace, "Strings.ConcatenateWithSpace");
