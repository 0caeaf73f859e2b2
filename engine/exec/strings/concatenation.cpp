#include "engine/exec/strings/concatenation.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/exec_errors.h"
#include "engine/exec/exec_value.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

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
VxTextSpan printWhole(std::span<char, 20> digits, double number, VxNumberFormat format)
{
    constexpr double kLimit = 1e18;
    const uint32_t decimals = format.maximumTrailing > 0 ? 1u + format.maximumTrailing : 0u;
    if (format.minimumTrailing != 0 || format.width > 1 + decimals || !(std::fabs(number) < kLimit))
        return {};
    const auto whole = static_cast<int64_t>(number);
    if (static_cast<double>(whole) != number)
        return {};
    return {digits.data(), static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), whole).ptr -
                                               digits.data())};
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
    abortUnless(context, (separator == 0 || VxStringAppendChar(text, separator)) &&
                             VxStringAppendText(text, VxStringGetView(piece)));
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
    const auto append = [&](VxTextSpan printed) {
        abortUnless(context, (separator == 0 || VxStringAppendChar(text, separator)) &&
                                 VxStringAppendText(text, VxTextView(printed)));
    };
    std::array<char, 20> digits;
    if (const VxTextSpan whole = printWhole(digits, value.numberAsDouble(), format); !whole.empty()) {
        append(whole);
    } else {
        VxNumberBuffer buffer;
        append(VxUtilFormatRealIntoBuffer(buffer, value.numberAsDouble(), format));
    }
    return true;
}

void VxStringsEvalConcatenateBytes(VxExecutionContext& context, VxDataRef left, VxDataRef right, VxOwnedData& result)
{
    abortUnless(context, VxDataCreateWithData(result.out(), left, right));
}
