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
VX_EXEC_METHOD(VxMathEvalArithmeticMean, "Math.ArithmeticMean");
VX_EXEC_METHOD(VxMathEvalAverageDeviation, "Math.AverageDeviation");
VX_EXEC_METHOD(VxMathEvalGeometricMean, "Math.GeometricMean");
VX_EXEC_METHOD(VxMathEvalHarmonicMean, "Math.HarmonicMean");
VX_EXEC_METHOD(VxMathEvalMax, "Math.Max");
VX_EXEC_METHOD(VxMathEvalMedian, "Math.Median");
VX_EXEC_METHOD(VxMathEvalMin, "Math.Min");
VX_EXEC_METHOD(VxMathEvalPopulationStdDev, "Math.PopulationStdDev");
VX_EXEC_METHOD(VxMathEvalPopulationVariance, "Math.PopulationVariance");
VX_EXEC_METHOD(VxMathEvalSampleStdDev, "Math.SampleStdDev");
VX_EXEC_METHOD(VxMathEvalSampleVariance, "Math.SampleVariance");
VX_EXEC_METHOD(VxMathEvalSum, "Math.Sum");
