// When two values are equal, and how they are ordered.
//
// Numbers compare as numbers, within a tolerance that hides rounding. Everything else compares as text under the
// context's sensitivity, and arrays are equal element by element. A value with no text form fails with no error line.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

#include <algorithm>
#include <cmath>
#include <limits>

class VxExecValue;
class VxExecutionContext;

[[gnu::always_inline]] inline bool VxLogicNumbersAreEqual(double left, double right)
{
    constexpr double kTolerance = 10 * std::numeric_limits<double>::epsilon();
    if (left == right)
        return true;
    const double difference = std::abs(left - right);
    // Most numbers are far apart, and a branch that waits for a division is slow. The first test is the second one's
    // with a bound that is never below its own (the smaller magnitude or 1 is at most the left one's plus 1), and
    // costs fewer steps.
    if (difference > 2 * kTolerance * (std::abs(left) + 1.0))
        return false;
    const double smaller = std::min(std::abs(left), std::abs(right));
    if (difference > 2 * kTolerance * std::max(smaller, 1.0))
        return false;
    return (smaller < kTolerance ? difference : difference / smaller) < kTolerance;
}

// Negative, zero or positive. A NaN on either side gives positive.
inline int VxLogicCompareNumbers(double left, double right)
{
    return VxLogicNumbersAreEqual(left, right) ? 0 : left < right ? -1 : 1;
}

// The order tests of two numbers. Whether the left one is below the right decides each test on one side, so that the
// tolerance is needed only on the other. Each is in line wherever it is used, as a recursive handler's test is.
[[gnu::always_inline]] inline bool VxLogicIsBelow(double left, double right)
{
    return left < right && !VxLogicNumbersAreEqual(left, right);
}
[[gnu::always_inline]] inline bool VxLogicIsAtMost(double left, double right)
{
    return left < right || VxLogicNumbersAreEqual(left, right);
}
[[gnu::always_inline]] inline bool VxLogicIsAbove(double left, double right)
{
    return !(left < right) && !VxLogicNumbersAreEqual(left, right);
}
[[gnu::always_inline]] inline bool VxLogicIsAtLeast(double left, double right)
{
    return !(left < right) || VxLogicNumbersAreEqual(left, right);
}

// Empty is not a number here, so it differs from 0.
// Whether the text may read as a number, which needs a sign, a digit, a decimal point, "inf" or "nan" after its white
// space. Most words are turned away by their first letters, without the reader. Text that cannot is equal only to
// text that is the same under the compare options.
bool VxLogicTextMayReadAsNumber(VxStringRef text);

void VxLogicEvalIsEqualTo(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, bool& result);

// The order behind "<", "<=", ">=" and ">". Here empty counts as 0.
void VxLogicEvalCompare(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, int& order);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxLogicEvalCompare, "Logic.Compare");
VX_EXEC_METHOD(VxLogicEvalIsEqualTo, "Logic.IsEqualTo");
