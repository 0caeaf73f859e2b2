/*
 * Joins strings, data and prepared pieces of text for the script's concatenation operators. Each
 * join is a single call to the string, data or builder code, whose success goes to abortUnless, so
 * every failure ends the same way. The joins that return a bool also pass that success on, so that
 * a caller in the middle of a longer join can stop. VxStringsPrintNumber stands apart: it only
 * writes a number's text into the caller's buffer and never aborts.
 */
#include "engine/exec/strings/concatenation.h"

#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/core/util/number_text.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "engine/exec/strings/text_builder.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

// Takes any failed join for a lack of memory. It returns normally after raising the error, so the
// caller must not use the result it asked for.
void abortUnless(VxExecutionContext& context, bool joined)
{
    if (joined)
        return;
    context.throwError(VxExecErrors::OutOfMemory);
    // This flag is global state outside the context, set in addition to the error thrown on it.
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

bool VxStringsEvalFinishText(VxExecutionContext& context, VxTextBuilder& text, VxOwnedString& result)
{
    const bool finished = text.finish(result);
    abortUnless(context, finished);
    return finished;
}

bool VxStringsEvalAppendBuilt(VxExecutionContext& context, VxStringRef target, const VxTextBuilder& text)
{
    const bool appended = text.appendTo(target);
    abortUnless(context, appended);
    return appended;
}

bool VxStringsEvalPeekBuilt(VxExecutionContext& context, const VxTextBuilder& text, VxTextView& view)
{
    const bool sound = text.peek(view);
    abortUnless(context, sound);
    return sound;
}

bool VxStringsEvalJoinTexts(VxExecutionContext& context, std::span<const VxNativePiece> texts, VxOwnedString& result)
{
    const bool joined = VxStringCreateWithNativePieces(texts, result.out());
    abortUnless(context, joined);
    return joined;
}

VxTextSpan VxStringsPrintNumber(const VxExecutionContext& context, const VxExecValue& value, VxNumberBuffer& buffer)
{
    using Kind = VxExecValueKind;
    const Kind kind = value.kind();
    if (kind != Kind::Double && kind != Kind::Int && kind != Kind::UInt)
        return {};
    // Whole numbers of the integer kinds print in the default format, as their conversion to a string does.
    const VxNumberFormat format = kind == Kind::Double ? context.numberFormat() : VxNumberFormat();
    // With a number format of two fixed decimals, the Double 5 gives "5.00" while the Int 5 still
    // gives "5".
    return VxUtilFormatRealIntoBuffer(buffer, value.numberAsDouble(), format);
}

void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result)
{
    abortUnless(context, VxDataCreateWithData(result.out(), left, right));
}
