// Statistics over a list of numbers, which they may reorder. Each of them is 0 for the empty list.

#pragma once

#include "engine/exec/method_info.h"
#include <span>

class VxExecutionContext;

using VxStatistic = void(VxExecutionContext& context, std::span<double> numbers, double& result);

VxStatistic VxMathEvalSum, VxMathEvalMin, VxMathEvalMax, VxMathEvalMedian;
VxStatistic VxMathEvalArithmeticMean, VxMathEvalGeometricMean, VxMathEvalHarmonicMean;
VxStatistic VxMathEvalAverageDeviation;
VxStatistic VxMathEvalPopulationVariance, VxMathEvalPopulationStdDev;
VxStatistic VxMathEvalSampleVariance, VxMathEvalSampleStdDev;

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalArithmeticMean>{"Math.ArithmeticMean",
                                                                          VxExecArityOf(&VxMathEvalArithmeticMean)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAverageDeviation>{"Math.AverageDeviation",
                                                                            VxExecArityOf(&VxMathEvalAverageDeviation)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalGeometricMean>{"Math.GeometricMean",
                                                                         VxExecArityOf(&VxMathEvalGeometricMean)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalHarmonicMean>{"Math.HarmonicMean",
                                                                        VxExecArityOf(&VxMathEvalHarmonicMean)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMax>{"Math.Max", VxExecArityOf(&VxMathEvalMax)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMedian>{"Math.Median", VxExecArityOf(&VxMathEvalMedian)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMin>{"Math.Min", VxExecArityOf(&VxMathEvalMin)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalPopulationStdDev>{"Math.PopulationStdDev",
                                                                            VxExecArityOf(&VxMathEvalPopulationStdDev)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalPopulationVariance>{
    "Math.PopulationVariance", VxExecArityOf(&VxMathEvalPopulationVariance)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSampleStdDev>{"Math.SampleStdDev",
                                                                        VxExecArityOf(&VxMathEvalSampleStdDev)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSampleVariance>{"Math.SampleVariance",
                                                                          VxExecArityOf(&VxMathEvalSampleVariance)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSum>{"Math.Sum", VxExecArityOf(&VxMathEvalSum)};
