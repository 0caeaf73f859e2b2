#include "engine/exec/strings/concatenation.h"

#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/core/util/number_text.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "engine/exec/strings/text_builder.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <charconv>
#include <cmath>

namespace {

void abortUnless(VxExecutionContext& context, bool joined)
{
    if (joined)
        return;
    context.throwError(VxExecErrors::OutOfMemory);
    Vxabortscript = true;
}

// A whole number that the format prints with neither padding nor decimals, as the usual formats print every whole
// number, as its digits alone; empty for any other. The same text as the general formatting gives.
VxTextSpan printWhole(VxNumberBuffer& buffer, double number, VxNumberFormat format)
{
    constexpr double kLimit = 1e18;
    constexpr size_t kMostDigits = 20;
    if (!VxStringsPrintsWholeAsDigits(format) || !(std::fabs(number) < kLimit))
        return {};
    const auto whole = static_cast<int64_t>(number);
    if (static_cast<double>(whole) != number)
        return {};
    char* const digits = buffer.reserve(kMostDigits);
    char* const end = digits + kMostDigits;
    char* first = VxUtilWriteDigitsBefore(end, static_cast<uint64_t>(whole < 0 ? 0 - whole : whole));
    if (whole < 0)
        *--first = '-';
    return {first, static_cast<size_t>(end - first)};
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
    if (const VxTextSpan whole = printWhole(buffer, value.numberAsDouble(), format); !whole.empty())
        return whole;
    return VxUtilFormatRealIntoBuffer(buffer, value.numberAsDouble(), format);
}

void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result)
{
    abortUnless(context, VxDataCreateWithData(result.out(), left, right));
}
