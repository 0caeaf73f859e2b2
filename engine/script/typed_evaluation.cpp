// Evaluates the operands of commands and functions as the types that their operations take.

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/script/retry.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace {

// Whether the attempt has succeeded; when it has not, the code is thrown.
bool check(VxExecutionContext& context, bool succeeded, VxExecError code)
{
    // The code is thrown even when the evaluation has already raised an error of its own, so the
    // caller's code follows the more specific one.
    if (!succeeded) [[unlikely]]
        context.throwError(code);
    return succeeded;
}

// Success is read from the context's error state, so an error left pending from before would make
// a good evaluation look failed. Clearing the value first keeps the result of an earlier attempt
// from lingering in it.
bool evaluate(VxExecutionContext& context, VxExpression& expression, VxExecValue& value)
{
    value.clear();
    expression.eval(context, value);
    return !context.hasError();
}

// The general route: evaluate into a temporary, then convert, with the conversion skipped after an
// error. The plain overloads for VxExecValue, VxOwnedString, double and uint32_t are preferred to
// this template for their exact types.
template<typename Type>
bool evaluate(VxExecutionContext& context, VxExpression& expression, Type& result)
{
    VxExecValue value;
    return evaluate(context, expression, value) && context.convertExecValue(value, result);
}

// Text that a plain local holds is taken where it lies, as a copy of the local would give it.
bool evaluate(VxExecutionContext& context, VxExpression& expression, VxOwnedString& result)
{
    // The shortcut applies only when the slot holds a string at this moment; a local holding any
    // other kind goes through the evaluation and conversion below.
    if (const uint32_t slot = expression.localSlot(); slot != VxExpression::kNoLocalSlot) {
        if (const VxExecValue& value = context.frameSlots()[slot].value(); value.kind() == VxExecValueKind::StringRef) {
            result = VxRetained(value.asString());
            return true;
        }
    }
    VxExecValue value;
    return evaluate(context, expression, value) && context.convertExecValue(value, result);
}

bool evaluate(VxExecutionContext& context, VxExpression& expression, double& number)
{
    VxExecValue other;
    // A result that is not a number comes back through the other value, and the returned double
    // then fails VxIsNumber. Errors are checked before converting, because after one there is no
    // result to convert.
    number = expression.evalNumber(context, other);
    return VxIsNumber(number) || (!context.hasError() && context.convertExecValue(other, number));
}

// Arithmetic gives its number without a value in between, which converts as the value would: arithmetic gives no
// integer of either kind, whose bits would be kept.
bool evaluate(VxExecutionContext& context, VxExpression& expression, uint32_t& number)
{
    VxExecValue value;
    if (expression.givesNumber()) {
        if (const double real = expression.evalNumber(context, value); VxIsNumber(real)) {
            number = VxValueContext::unsignedIntegerOf(real);
            return true;
        }
        // The value from evalNumber is converted as it stands; evaluating the expression again
        // would repeat its side effects.
        return !context.hasError() && context.convertExecValue(value, number);
    }
    return evaluate(context, expression, value) && context.convertExecValue(value, number);
}

template<typename Integer>
bool evaluateNonEmpty(VxExecutionContext& context, VxExpression& expression, Integer& number)
{
    VxExecValue value;
    // Emptiness is tested before the conversion, so an empty value fails here whatever the
    // conversion would make of it, and the number is left untouched.
    return evaluate(context, expression, value) && !value.isEmpty() && context.convertExecValue(value, number);
}

// Repeats a failed attempt for as long as the debugger, which may have mended the cause, takes the report.
template<typename Attempt>
bool withRetry(VxExecutionContext& context, VxExecError code, Attempt attempt)
{
    // Each round runs the whole attempt again, side effects included, and there is no limit on the
    // rounds. The loop ends with success or with a refused offer, which has already thrown the
    // code.
    while (!attempt()) {
        if (!VxExecOfferRetry(context, code))
            return false;
    }
    return true;
}

} // namespace

bool VxExecOfferRetry(VxExecutionContext& context, VxExecError code)
{
    // The debugger is given the error only if it wants errors. If it does not, or declines this
    // one, the code is thrown and false tells the caller to stop.
    if (!VxDebuggerWantsErrors() || !VxDebuggerTraceError(context, context.line(), context.column(), code))
        return check(context, false, code);
    // The failed attempt's error has to go before the next one starts, since attempts judge
    // themselves by hasError and a mended expression would still count as failed.
    context.ignoreError();
    return true;
}

bool VxExecutionContext::evalExpr(VxExpression& expression, VxExecError code, VxExecValue& value)
{
    return check(*this, evaluate(*this, expression, value), code);
}

template<typename Type>
bool VxExecutionContext::evalExprAs(VxExpression& expression, VxExecError code, Type& result)
{
    // The type of the result picks the evaluate overload, so asking for a VxExecValue involves no
    // conversion at all.
    return check(*this, evaluate(*this, expression, result), code);
}

// The template's body is visible only in this source file, so other callers can link only to the
// types instantiated here. A further type needs its own line, and a conversion or an evaluate
// overload that accepts it.
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedValue&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedBoolean&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedString&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedName&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedData&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedArray&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxOwnedNumber&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxExecValue&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, uint32_t&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, int32_t&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, bool&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, double&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, float&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, uint8_t&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxPoint&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxColor&);
template bool VxExecutionContext::evalExprAs(VxExpression&, VxExecError, VxRectangle&);

bool VxExecutionContext::evalExprAsPoint(VxExpression& expression, VxExecError code, VxPoint& point)
{
    return evalExprAs(expression, code, point);
}

bool VxExecutionContext::evalExprAsColor(VxExpression& expression, VxExecError code, VxColor& color)
{
    return evalExprAs(expression, code, color);
}

bool VxExecutionContext::evalExprAsRectangle(VxExpression& expression, VxExecError code, VxRectangle& rectangle)
{
    return evalExprAs(expression, code, rectangle);
}

bool VxExecutionContext::evalExprAsMutableString(VxExpression& expression, VxExecError code, VxOwnedString& string)
{
    VxOwnedString text;
    // The text may be the very string that a local holds, so a separate mutable copy is made;
    // editing the result then leaves the local alone. A failed copy throws the code as a failed
    // evaluation does.
    return check(*this, evaluate(*this, expression, text) && VxStringMutableCopy(text, string.out()), code);
}

bool VxExecutionContext::evalExprAsNonStrictBool(VxExpression& expression, VxExecError code, bool& truth)
{
    // The truth is assigned before errors are checked, so it means something only when the method
    // returns true.
    truth = expression.evalCondition(*this);
    return check(*this, !hasError(), code);
}

bool VxExecutionContext::evalExprAsStrictUInt(VxExpression& expression, VxExecError code, uint32_t& number)
{
    // Unlike evalExprAs, an empty value throws the code instead of being handed to the conversion.
    return check(*this, evaluateNonEmpty(*this, expression, number), code);
}

bool VxExecutionContext::evalExprAsStrictInt(VxExpression& expression, VxExecError code, int32_t& number)
{
    return check(*this, evaluateNonEmpty(*this, expression, number), code);
}

VxOwnedArray VxExecutionContext::evalExprAsArrayOrEmpty(VxExpression& expression)
{
    // Calls evaluate directly, so no code is thrown. Any failure, in evaluating or in converting
    // to an array, is dropped and the caller gets an empty array with no sign of it.
    if (VxOwnedArray array; evaluate(*this, expression, array))
        return array;
    ignoreError();
    return VxRetained(kVxEmptyArray);
}

bool VxExecutionContext::evalOptionalExprAsNullableColor(VxExpression* expression, VxExecError code, VxColor& color)
{
    if (expression == nullptr)
        return false;
    // A failure throws the code and then drops it again, so false covers both an absent expression
    // and one that gave no color.
    if (evalExprAs(*expression, code, color))
        return true;
    ignoreError();
    return false;
}

bool VxExecutionContext::evalExprWithRetry(VxExpression& expression, VxExecError code, VxExecValue& value)
{
    // The attempt uses evaluate rather than evalExpr, so a failure throws the code only once the
    // offer to retry is refused.
    return withRetry(*this, code, [&] { return evaluate(*this, expression, value); });
}

bool VxExecutionContext::evalExprAsValueWithRetry(VxExpression& expression, VxExecError code, VxOwnedValue& value)
{
    return withRetry(*this, code, [&] { return evaluate(*this, expression, value); });
}

bool VxExecutionContext::evalExprAsNumberKindWithRetry(VxExpression& expression, VxExecError code, double& number)
{
    return withRetry(*this, code, [&] { return evaluate(*this, expression, number); });
}

// A condition that fails leaves its code twice: once for each attempt, and once for giving up.
bool VxExecutionContext::evalExprAsNonStrictBoolWithRetry(VxExpression& expression, VxExecError code, bool& truth)
{
    return withRetry(*this, code, [&] { return evalExprAsNonStrictBool(expression, code, truth); });
}

bool VxExecutionContext::storeNumberWithRetry(VxVariableReference& variable, VxExecError code, double number)
{
    // Only the store is repeated, with the number already worked out. The value is built inside
    // the attempt, so each round hands over a fresh one, and both the returned flag and the error
    // state must be good.
    return withRetry(*this, code, [&] { return variable.setExecValue(*this, VxExecValue(number)) && !hasError(); });
}
