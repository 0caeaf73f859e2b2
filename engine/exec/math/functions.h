// Rounding, the elementary functions, number bases, interest and random numbers.
//
// A failure is judged from the result: one that is no number, or infinite for a finite operand. Underflow gives 0.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxMathEvalAbs, "Math.Abs");
VX_EXEC_METHOD(VxMathEvalAcos, "Math.Acos");
VX_EXEC_METHOD(VxMathEvalAnnuity, "Math.Annuity");
VX_EXEC_METHOD(VxMathEvalAsin, "Math.Asin");
VX_EXEC_METHOD(VxMathEvalAtan, "Math.Atan");
VX_EXEC_METHOD(VxMathEvalAtan2, "Math.Atan2");
VX_EXEC_METHOD(VxMathEvalBaseConvert, "Math.BaseConvert");
VX_EXEC_METHOD(VxMathEvalCeil, "Math.Ceil");
VX_EXEC_METHOD(VxMathEvalCompound, "Math.Compound");
VX_EXEC_METHOD(VxMathEvalCos, "Math.Cos");
VX_EXEC_METHOD(VxMathEvalExp, "Math.Exp");
VX_EXEC_METHOD(VxMathEvalExp1, "Math.Exp1");
VX_EXEC_METHOD(VxMathEvalExp10, "Math.Exp10");
VX_EXEC_METHOD(VxMathEvalExp2, "Math.Exp2");
VX_EXEC_METHOD(VxMathEvalFloor, "Math.Floor");
VX_EXEC_METHOD(VxMathEvalLn, "Math.Ln");
VX_EXEC_METHOD(VxMathEvalLn1, "Math.Ln1");
VX_EXEC_METHOD(VxMathEvalLog10, "Math.Log10");
VX_EXEC_METHOD(VxMathEvalLog2, "Math.Log2");
VX_EXEC_METHOD(VxMathEvalRandom, "Math.Random");
VX_EXEC_METHOD(VxMathEvalRound, "Math.Round");
VX_EXEC_METHOD(VxMathEvalRoundToPrecision, "Math.RoundToPrecision");
VX_EXEC_METHOD(VxMathEvalSin, "Math.Sin");
VX_EXEC_METHOD(VxMathEvalSqrt, "Math.Sqrt");
VX_EXEC_METHOD(VxMathEvalStatRound, "Math.StatRound");
VX_EXEC_METHOD(VxMathEvalStatRoundToPrecision, "Math.StatRoundToPrecision");
VX_EXEC_METHOD(VxMathEvalTan, "Math.Tan");
VX_EXEC_METHOD(VxMathEvalTrunc, "Math.Trunc");
