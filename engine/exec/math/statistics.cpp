/*
 * Computes sums, extremes, averages and spreads over a list of doubles, and lists them in a table
 * with their ids and error codes. One helper adds up a term for each number; the arithmetic mean
 * is built on it, and the variances and the average deviation on that mean. The context goes
 * unused, so no evaluator raises an error itself. The median reorders the caller's list in place,
 * while the others only read it.
 */
#include "engine/exec/math/statistics.h"
#include "engine/exec/function_rows.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Numbers = std::span<double>;

// As a double, the count makes 1 / count a true fraction, and count - 1 is -1 for an empty list
// rather than a wrapped unsigned number.
double countOf(Numbers numbers)
{
    return static_cast<double>(numbers.size());
}

// Always from the first to the last, so that the rounding is the same everywhere.
double sumOf(Numbers numbers, auto term)
{
    // Order matters because each addition rounds: 1e16 + 1 + 1 from the left stays 1e16, while 1 +
    // 1 + 1e16 gives 1e16 + 2. Splitting or reordering this loop would change results.
    double sum = 0;
    for (const double number : numbers)
        sum += term(number);
    return sum;
}

// The term is applied before averaging, so the same code gives the plain mean and the mean
// distance. The empty list is caught because 0 / 0 is no number.
double meanOf(Numbers numbers, auto term)
{
    return numbers.empty() ? 0 : sumOf(numbers, term) / countOf(numbers);
}

// Makes two passes, one for the mean and one for the squared distances. The caller picks the
// divisor: for 2, 4 and 6 the mean is 4 and the squares add up to 8, so the population variance is
// 8 / 3 and the sample variance 8 / 2 = 4.
double varianceOf(Numbers numbers, double degreesOfFreedom)
{
    // For an empty list the callers pass a divisor of 0 or -1, so this has to come before the
    // division.
    if (numbers.empty())
        return 0;
    const double mean = meanOf(numbers, std::identity());
    return sumOf(numbers, [&](double number) { return (number - mean) * (number - mean); }) / degreesOfFreedom;
}

// Ranks NaN after every number and two NaNs as equal. Plain < is no strict weak ordering once a
// NaN is present, and the standard algorithms leave the behaviour undefined without one.
bool isLessWithNanLast(double left, double right)
{
    return left < right || (std::isnan(right) && !std::isnan(left));
}

} // namespace

void VxMathEvalSum(VxExecutionContext&, Numbers numbers, double& result)
{
    result = sumOf(numbers, std::identity());
}

void VxMathEvalMin(VxExecutionContext&, Numbers numbers, double& result)
{
    // For an empty list min_element returns the end, which must not be dereferenced.
    result = numbers.empty() ? 0 : *std::ranges::min_element(numbers);
}

void VxMathEvalMax(VxExecutionContext&, Numbers numbers, double& result)
{
    result = numbers.empty() ? 0 : *std::ranges::max_element(numbers);
}

void VxMathEvalMedian(VxExecutionContext&, Numbers numbers, double& result)
{
    result = 0;
    if (numbers.empty())
        return;
    // For an even count this is the upper of the two middle places: index 2 of four.
    const auto middle = numbers.begin() + std::ssize(numbers) / 2;
    // A full sort is not needed: this puts the right number in the middle place and leaves nothing
    // greater in front of it.
    std::nth_element(numbers.begin(), middle, numbers.end(), isLessWithNanLast);
    result = *middle;
    // The lower middle number is therefore the greatest of the front part. For 7, 1, 5 and 3 the
    // middle is 5 and the front holds 1 and 3, so the median is (3 + 5) / 2 = 4.
    if (numbers.size() % 2 == 0)
        result = (*std::max_element(numbers.begin(), middle, isLessWithNanLast) + result) / 2;
}

void VxMathEvalArithmeticMean(VxExecutionContext&, Numbers numbers, double& result)
{
    result = meanOf(numbers, std::identity());
}

void VxMathEvalGeometricMean(VxExecutionContext&, Numbers numbers, double& result)
{
    result = numbers.empty() ? 0 : 1;
    // Taking the root of each factor first keeps the product in range: 1e200 twice gives 1e100 *
    // 1e100, where multiplying first would overflow. The empty list skips the loop and keeps its
    // 0.
    for (const double number : numbers)
        result *= std::pow(number, 1 / countOf(numbers));
}

void VxMathEvalHarmonicMean(VxExecutionContext&, Numbers numbers, double& result)
{
    // The count over the sum of reciprocals: 2 and 6 give 2 / (1/2 + 1/6), which is about 3.
    result = numbers.empty() ? 0 : countOf(numbers) / sumOf(numbers, [](double number) { return 1 / number; });
}

// Averages the distances from the mean without squaring them: 2, 4 and 9 have the mean 5, and the
// distances 3, 1 and 4 average 8 / 3.
void VxMathEvalAverageDeviation(VxExecutionContext&, Numbers numbers, double& result)
{
    const double mean = meanOf(numbers, std::identity());
    result = meanOf(numbers, [&](double number) { return std::fabs(number - mean); });
}

void VxMathEvalPopulationVariance(VxExecutionContext&, Numbers numbers, double& result)
{
    result = varianceOf(numbers, countOf(numbers));
}

void VxMathEvalPopulationStdDev(VxExecutionContext&, Numbers numbers, double& result)
{
    result = std::sqrt(varianceOf(numbers, countOf(numbers)));
}

void VxMathEvalSampleVariance(VxExecutionContext&, Numbers numbers, double& result)
{
    // One less than the count, because the mean was itself estimated from the same numbers.
    result = varianceOf(numbers, countOf(numbers) - 1);
}

void VxMathEvalSampleStdDev(VxExecutionContext&, Numbers numbers, double& result)
{
    result = std::sqrt(varianceOf(numbers, countOf(numbers) - 1));
}

namespace VxParseErrors {
constexpr VxParseError AverageArguments{24};
constexpr VxParseError GeometricMeanArguments{526};
constexpr VxParseError HarmonicMeanArguments{527};
constexpr VxParseError MaxArguments{239};
constexpr VxParseError MedianArguments{243};
constexpr VxParseError MinArguments{245};
constexpr VxParseError PopulationStdDevArguments{528};
constexpr VxParseError PopulationVarianceArguments{529};
constexpr VxParseError SampleStdDevArguments{400};
constexpr VxParseError SampleVarianceArguments{530};
constexpr VxParseError SumArguments{408};
} // namespace VxParseErrors

namespace VxExecErrors {
// Shared by the rows of the arithmetic mean and the average deviation, as is the matching parse
// error.
constexpr VxExecError AverageOperand{36};
constexpr VxExecError GeometricMeanOperand{791};
constexpr VxExecError HarmonicMeanOperand{792};
constexpr VxExecError MaxOperand{306};
constexpr VxExecError MedianOperand{309};
constexpr VxExecError MinOperand{316};
constexpr VxExecError PopulationStdDevOperand{793};
constexpr VxExecError PopulationVarianceOperand{794};
constexpr VxExecError SampleStdDevOperand{574};
constexpr VxExecError SampleVarianceOperand{795};
constexpr VxExecError SumOperand{584};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMathEvalArithmeticMean>(VxFunctionId::ArithmeticMean, VxParseErrors::AverageArguments,
                                       VxExecErrors::AverageOperand),
    function<VxMathEvalAverageDeviation>(VxFunctionId::AverageDeviation, VxParseErrors::AverageArguments,
                                         VxExecErrors::AverageOperand),
    function<VxMathEvalGeometricMean>(VxFunctionId::GeometricMean, VxParseErrors::GeometricMeanArguments,
                                      VxExecErrors::GeometricMeanOperand),
    function<VxMathEvalHarmonicMean>(VxFunctionId::HarmonicMean, VxParseErrors::HarmonicMeanArguments,
                                     VxExecErrors::HarmonicMeanOperand),
    function<VxMathEvalMax>(VxFunctionId::Max, VxParseErrors::MaxArguments, VxExecErrors::MaxOperand),
    function<VxMathEvalMedian>(VxFunctionId::Median, VxParseErrors::MedianArguments, VxExecErrors::MedianOperand),
    function<VxMathEvalMin>(VxFunctionId::Min, VxParseErrors::MinArguments, VxExecErrors::MinOperand),
    function<VxMathEvalPopulationStdDev>(VxFunctionId::PopulationStandardDeviation,
                                         VxParseErrors::PopulationStdDevArguments,
                                         VxExecErrors::PopulationStdDevOperand),
    function<VxMathEvalPopulationVariance>(VxFunctionId::PopulationVariance, VxParseErrors::PopulationVarianceArguments,
                                           VxExecErrors::PopulationVarianceOperand),
    function<VxMathEvalSampleStdDev>(VxFunctionId::SampleStandardDeviation, VxParseErrors::SampleStdDevArguments,
                                     VxExecErrors::SampleStdDevOperand),
    function<VxMathEvalSampleVariance>(VxFunctionId::SampleVariance, VxParseErrors::SampleVarianceArguments,
                                       VxExecErrors::SampleVarianceOperand),
    function<VxMathEvalSum>(VxFunctionId::Sum, VxParseErrors::SumArguments, VxExecErrors::SumOperand),
};

} // namespace

// The math functions keep their rows in an array of the same name, local to its own file, so the
// first argument is what tells the two apart.
VX_FUNCTION_HOME_ROWS(Statistics, kFunctionRows);
