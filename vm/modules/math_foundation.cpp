// com.norvane.mathfoundation: rounding, and pi.

#include <cmath>
#include <numbers>

#include "vm/modules/support.h"

namespace {

// Rounds, floors and ceils values held either as plain doubles or as number objects, and supplies
// pi. The functions on number objects fetch a double, compute on it and create a new number from
// the result; if that creation fails, the error stays pending. The Exec forms overwrite their
// argument, while the Eval forms leave it alone and write to a separate result. Halves round away
// from zero: 2.5 becomes floor(3.0) = 3, and -2.5 becomes ceil(-3.0) = -3.
double roundToNearest(double value)
{
    return value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
}

} // namespace

VX_EXPORT void VxMathFoundationExecRoundRealToNearest(double& target)
{
    target = roundToNearest(target);
}

VX_EXPORT void VxMathFoundationExecRoundNumberToNearest(VxNumberRef& target)
{
    // The target already holds a number, so the new one is created first and the old one released
    // after it. If creation fails, the target keeps its old number.
    VxModuleReplaceWithReal(target, roundToNearest(VxNumberFetchAsReal(target)));
}

VX_EXPORT void VxMathFoundationEvalRoundedRealToNearest(double target, double& value)
{
    value = roundToNearest(target);
}

VX_EXPORT void VxMathFoundationEvalRoundedNumberToNearest(VxNumberRef target, VxNumberRef& value)
{
    VxModuleSetReal(value, roundToNearest(VxNumberFetchAsReal(target)));
}

VX_EXPORT void VxMathFoundationEvalFloorReal(double target, double& value)
{
    // Goes towards minus infinity, not towards zero: -1.5 gives -2.
    value = std::floor(target);
}

VX_EXPORT void VxMathFoundationEvalFloorNumber(VxNumberRef target, VxNumberRef& value)
{
    VxModuleSetReal(value, std::floor(VxNumberFetchAsReal(target)));
}

VX_EXPORT void VxMathFoundationEvalCeilingReal(double target, double& value)
{
    // Goes towards plus infinity: -1.5 gives -1.
    value = std::ceil(target);
}

VX_EXPORT void VxMathFoundationEvalCeilingNumber(VxNumberRef target, VxNumberRef& value)
{
    VxModuleSetReal(value, std::ceil(VxNumberFetchAsReal(target)));
}

VX_EXPORT void VxMathFoundationEvalPi(double& value)
{
    value = std::numbers::pi;
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxMathFoundationExecRoundRealToNearest, "inout Target"),
    VX_FOREIGN(VxMathFoundationExecRoundNumberToNearest, "inout Target", "RoundToNearest"),
    VX_FOREIGN(VxMathFoundationEvalRoundedRealToNearest, "Target, Value"),
    VX_FOREIGN(VxMathFoundationEvalRoundedNumberToNearest, "Target, Value", "RoundedToNearest"),
    VX_FOREIGN(VxMathFoundationEvalFloorReal, "Target, Value"),
    VX_FOREIGN(VxMathFoundationEvalFloorNumber, "Target, Value", "FloorOperator"),
    VX_FOREIGN(VxMathFoundationEvalCeilingReal, "Target, Value"),
    VX_FOREIGN(VxMathFoundationEvalCeilingNumber, "Target, Value", "CeilOperator"),
    VX_FOREIGN(VxMathFoundationEvalPi, "Value", "PiConstant"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::MathFoundation, .functions = kFunctions});

} // namespace
