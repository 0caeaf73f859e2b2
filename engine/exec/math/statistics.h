// Statistics over a list of numbers, which they may reorder. Each of them is 0 for the empty list.

#pragma once

#include <span>

class VxExecutionContext;

using VxStatistic = void(VxExecutionContext& context, std::span<double> numbers, double& result);

VxStatistic VxMathEvalSum, VxMathEvalMin, VxMathEvalMax, VxMathEvalMedian;
VxStatistic VxMathEvalArithmeticMean, VxMathEvalGeometricMean, VxMathEvalHarmonicMean;
VxStatistic VxMathEvalAverageDeviation;
VxStatistic VxMathEvalPopulationVariance, VxMathEvalPopulationStdDev;
VxStatistic VxMathEvalSampleVariance, VxMathEvalSampleStdDev;
