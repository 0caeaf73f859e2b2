#include "engine/exec/strings/concatenation.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/exec_errors.h"
#include "engine/exec/exec_value.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

void abortUnless(VxExecutionContext& context, bool joined)
{
    if (joined)
        return;
    context.throwError(VxExecErrors::OutOfMemory);
    Vxabortscript = true;
}

} // namespace

void VxStringsEvalConcatenate(VxExecutionContext& context, VxStringRef left, VxStringRef right, VxOwnedString& result)
{
    abortUnless(context, VxStringCreateWithStrings(result.out(), left, right));
}

void VxStringsEvalConcatenateWithSpace(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result)
{
    abortUnless(context, VxStringCreateWithStringsAndSeparator(result.out(), ' ', left, right));
}

void VxStringsEvalConcatenateWithComma(VxExecutionContext& context, VxStringRef left, VxStringRef right,
                                       VxOwnedString& result)
{
    abortUnless(context, VxStringCreateWithStringsAndSeparator(result.out(), ',', left, right));
}

bool VxStringsEvalStartText(VxExecutionContext& context, uint32_t capacity, VxOwnedString& text)
{
    const bool made = VxStringCreateMutable(capacity, text.out());
    abortUnless(context, made);
    return made;
}

void VxStringsEvalAppendPiece(VxExecutionContext& context, VxStringRef text, char16_t separator, VxStringRef piece)
{
    abortUnless(context, (separator == 0 || VxStringAppendChar(text, separator)) && VxStringAppend(text, piece));
}

bool VxStringsEvalAppendNumber(VxExecutionContext& context, VxStringRef text, char16_t separator,
                               const VxExecValue& value)
{
    using Kind = VxExecValueKind;
    const Kind kind = value.kind();
    if (kind != Kind::Double && kind != Kind::Int && kind != Kind::UInt)
        return false;
    // Whole numbers of the integer kinds print in the default format, as their conversion to a string does.
    const VxNumberFormat format = kind == Kind::Double ? context.numberFormat() : VxNumberFormat();
    VxNumberBuffer buffer;
    const VxTextSpan printed = VxUtilFormatRealIntoBuffer(buffer, value.numberAsDouble(), format);
    abortUnless(context, (separator == 0 || VxStringAppendChar(text, separator)) &&
                             VxStringAppendText(text, VxTextView(printed)));
    return true;
}

void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result)
{
    abortUnless(context, VxDataCreateWithData(result.out(), left, right));
}
