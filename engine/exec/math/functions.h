// Rounding, the elementary functions, number bases, interest and random numbers.
//
// A failure is judged from the result: one that is no number, or infinite for a finite operand. Underflow gives 0.

#pragma once

#include "engine/script/error_codes.h"
#include "foundation/value.h"

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError BaseConvertDestinationBase{39};
constexpr VxExecError BaseConvertSourceBase{41};
constexpr VxExecError RandomOrRoundOperand{469};
} // namespace VxExecErrors

using VxUnaryMathOperation = void(VxExecutionContext& context, double operand, double& result);

VxUnaryMathOperation VxMathEvalRound;     // Halves go away from zero.
VxUnaryMathOperation VxMathEvalStatRound; // Halves go to the even neighbour.
VxUnaryMathOperation VxMathEvalTrunc, VxMathEvalFloor, VxMathEvalCeil, VxMathEvalAbs;
void VxMathEvalRoundToPrecision(VxExecutionContext& context, double number, double decimals, double& result);
void VxMathEvalStatRoundToPrecision(VxExecutionContext& context, double number, double decimals, double& result);

VxUnaryMathOperation VxMathEvalSin, VxMathEvalCos, VxMathEvalTan, VxMathEvalAsin, VxMathEvalAcos, VxMathEvalAtan;
void VxMathEvalAtan2(VxExecutionContext& context, double y, double x, double& result);

VxUnaryMathOperation VxMathEvalExp, VxMathEvalExp1, VxMathEvalExp2, VxMathEvalExp10;
VxUnaryMathOperation VxMathEvalLn, VxMathEvalLn1, VxMathEvalLog2, VxMathEvalLog10, VxMathEvalSqrt;

// The magnitude must fit 32 bits.
void VxMathEvalBaseConvert(VxExecutionContext& context, VxStringRef digits, uint32_t sourceBase,
                           uint32_t destinationBase, VxOwnedString& result);

void VxMathEvalAnnuity(VxExecutionContext& context, double rate, double periods, double& result);
void VxMathEvalCompound(VxExecutionContext& context, double rate, double periods, double& result);

// A whole number from 1 to the rounded operand.
VxUnaryMathOperation VxMathEvalRandom;
