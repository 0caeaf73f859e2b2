// Rounding, the elementary functions, number bases, interest and random numbers.
//
// A failure is judged from the result: one that is no number, or infinite for a finite operand. Underflow gives 0.

#pragma once

#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAbs>{"Math.Abs", VxExecArityOf(&VxMathEvalAbs)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAcos>{"Math.Acos", VxExecArityOf(&VxMathEvalAcos)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAnnuity>{"Math.Annuity", VxExecArityOf(&VxMathEvalAnnuity)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAsin>{"Math.Asin", VxExecArityOf(&VxMathEvalAsin)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAtan>{"Math.Atan", VxExecArityOf(&VxMathEvalAtan)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAtan2>{"Math.Atan2", VxExecArityOf(&VxMathEvalAtan2)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalBaseConvert>{"Math.BaseConvert",
                                                                       VxExecArityOf(&VxMathEvalBaseConvert)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalCeil>{"Math.Ceil", VxExecArityOf(&VxMathEvalCeil)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalCompound>{"Math.Compound",
                                                                    VxExecArityOf(&VxMathEvalCompound)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalCos>{"Math.Cos", VxExecArityOf(&VxMathEvalCos)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalExp>{"Math.Exp", VxExecArityOf(&VxMathEvalExp)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalExp1>{"Math.Exp1", VxExecArityOf(&VxMathEvalExp1)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalExp10>{"Math.Exp10", VxExecArityOf(&VxMathEvalExp10)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalExp2>{"Math.Exp2", VxExecArityOf(&VxMathEvalExp2)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalFloor>{"Math.Floor", VxExecArityOf(&VxMathEvalFloor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalLn>{"Math.Ln", VxExecArityOf(&VxMathEvalLn)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalLn1>{"Math.Ln1", VxExecArityOf(&VxMathEvalLn1)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalLog10>{"Math.Log10", VxExecArityOf(&VxMathEvalLog10)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalLog2>{"Math.Log2", VxExecArityOf(&VxMathEvalLog2)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalRandom>{"Math.Random", VxExecArityOf(&VxMathEvalRandom)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalRound>{"Math.Round", VxExecArityOf(&VxMathEvalRound)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalRoundToPrecision>{"Math.RoundToPrecision",
                                                                            VxExecArityOf(&VxMathEvalRoundToPrecision)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSin>{"Math.Sin", VxExecArityOf(&VxMathEvalSin)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSqrt>{"Math.Sqrt", VxExecArityOf(&VxMathEvalSqrt)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalStatRound>{"Math.StatRound",
                                                                     VxExecArityOf(&VxMathEvalStatRound)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalStatRoundToPrecision>{
    "Math.StatRoundToPrecision", VxExecArityOf(&VxMathEvalStatRoundToPrecision)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalTan>{"Math.Tan", VxExecArityOf(&VxMathEvalTan)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalTrunc>{"Math.Trunc", VxExecArityOf(&VxMathEvalTrunc)};
