/*
 * Decides equality and order of script values. Equality tries the cheap and strict rules first:
 * the same value, arrays, empty against not empty, text that cannot be a number. Then come
 * numbers, data and at last converted text, so the order of the tests is part of the result.
 * Arrays call back into equality for each element, which makes the two recursive. Order has no
 * rule for arrays and knows just numbers and text.
 */
#include "engine/exec/logic.h"

#include "engine/core/exec_errors.h"
#include "engine/core/machine_stack.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

bool hasElements(const VxExecValue& value)
{
    // An array without elements does not count, so it is compared by the rules for single values.
    return value.isArray() && !VxArrayIsEmpty(value.asArray());
}

bool readsAsNumberForEquality(const VxExecutionContext& context, const VxExecValue& value, double& number)
{
    // Conversion takes empty as 0, which would make empty equal to 0. So empty values are refused
    // here, except for none, which is left to the conversion.
    return (value.isNone() || !value.isEmpty()) && context.tryConvertToReal(value, number);
}

bool arraysAreEqual(VxExecutionContext& context, VxArrayRef left, VxArrayRef right)
{
    if (VxArrayGetCount(left) != VxArrayGetCount(right))
        return false;
    // Nested arrays come back here through the comparison of elements, so the depth is checked on
    // each level. The false that follows is no verdict; the error in the context is what counts.
    if (VxMachineStackExhausted()) {
        context.throwError(VxExecErrors::RecursionLimit);
        return false;
    }

    bool equal = true;
    VxArrayKey key;
    VxValueRef element;
    // Stops at the first difference. A failure deeper down also comes back as false and ends the
    // loop.
    for (uint32_t cursor = 0; equal && VxArrayIterate(left, cursor, key, element);) {
        const VxValueRef other = VxArrayFindValue(right, context.caseSensitive(), key);
        if (other == nullptr)
            return false;
        VxLogicEvalIsEqualTo(context, VxExecValue(VxRetained(element)), VxExecValue(VxRetained(other)), equal);
    }
    return equal;
}

VxStringRef textOf(const VxExecValue& value)
{
    // Null means that the value is not held as text, which is different from empty text.
    if (value.kind() == VxExecValueKind::NameRef)
        return VxNameGetString(value.asName());
    return value.kind() == VxExecValueKind::StringRef ? value.asString() : nullptr;
}

} // namespace

bool VxLogicTextMayReadAsNumber(VxStringRef text)
{
    if (double known; VxStringGetNumericValue(text, known))
        return true;
    const VxTextView view = VxStringGetView(text);
    // Reading past the end gives 0, so a word may be matched without a length test: for "in" the
    // third unit becomes 0x20, which is not 'f'.
    const auto unitAt = [&](uint32_t index) -> char16_t {
        return index >= view.length() ? 0 : view.isNative() ? view.native()[index] : view.units()[index];
    };
    const auto spells = [&](uint32_t index, const char* lower) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, as 'I' (0x49) into 'i'
        // (0x69).
        for (; *lower != 0; ++index, ++lower)
            if ((unitAt(index) | 0x20) != *lower)
                return false;
        return true;
    };
    // The first unit that is not white space decides. "  12" passes at '1' and "abc" fails at 'a',
    // while "1abc" passes although it is no number: false is certain, true is a hint.
    for (uint32_t index = 0; index < view.length(); ++index) {
        const char16_t unit = unitAt(index);
        if (unit == ' ' || (unit >= '\t' && unit <= '\r'))
            continue;
        const char16_t lower = unit | 0x20;
        return (unit >= '0' && unit <= '9') || unit == '+' || unit == '-' || unit == '.' ||
               (lower == 'i' && spells(index, "inf")) || (lower == 'n' && spells(index, "nan"));
    }
    return false;
}

namespace {

bool mayReadAsNumber(VxStringRef text)
{
    return VxLogicTextMayReadAsNumber(text);
}

bool areEqual(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right)
{
    if (left.isValueRef() && right.isValueRef() && left.asValue() == right.asValue())
        return true;
    // Once one side has elements, the other must be an array as well, or they differ.
    if (hasElements(left) || hasElements(right))
        return left.isArray() && right.isArray() && arraysAreEqual(context, left.asArray(), right.asArray());

    // Empty text never reads as a number here, so text that meets it need not be scanned for one.
    const bool leftIsEmpty = left.isEmpty();
    const bool rightIsEmpty = right.isEmpty();
    if (leftIsEmpty != rightIsEmpty && !left.isNone() && !right.isNone())
        return false;
    // Two texts compare as text as soon as either cannot be a number.
    const VxStringRef leftWords = textOf(left);
    const VxStringRef rightWords = leftWords ? textOf(right) : nullptr;
    // "1.0" and "1" both pass and go on to be equal as numbers. "1a" passes too, fails the
    // conversion below and ends as text.
    if (rightWords && (!mayReadAsNumber(leftWords) || !mayReadAsNumber(rightWords)))
        return VxStringIsEqualTo(leftWords, rightWords, context.compareOptions());
    double leftNumber, rightNumber;
    if (readsAsNumberForEquality(context, left, leftNumber) && readsAsNumberForEquality(context, right, rightNumber))
        return VxLogicNumbersAreEqual(leftNumber, rightNumber);
    // Catches a none that the earlier test let through and that did not compare as a number.
    if (leftIsEmpty != rightIsEmpty)
        return false;
    // Two data values are compared as they are, so the compare options play no part.
    if (left.kind() == VxExecValueKind::DataRef && right.kind() == VxExecValueKind::DataRef)
        return VxDataIsEqualTo(left.asData(), right.asData());

    VxOwnedString leftText, rightText;
    return context.convertExecValue(left, leftText) && context.convertExecValue(right, rightText) &&
           VxStringIsEqualTo(leftText, rightText, context.compareOptions());
}

} // namespace

void VxLogicEvalIsEqualTo(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, bool& result)
{
    result = areEqual(context, left, right);
}

void VxLogicEvalCompare(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, int& order)
{
    double leftNumber, rightNumber;
    VxOwnedString leftText, rightText;
    // Both sides must be numbers, or both are taken as text: "10" comes after "9", but before
    // "9a", since '1' sorts below '9'. If a value has no text form either, `order` keeps what the
    // caller put there.
    if (context.tryConvertToReal(left, leftNumber) && context.tryConvertToReal(right, rightNumber))
        order = VxLogicCompareNumbers(leftNumber, rightNumber);
    else if (context.convertExecValue(left, leftText) && context.convertExecValue(right, rightText))
        order = VxStringCompareTo(leftText, rightText, context.compareOptions());
}
