#include "engine/exec/math/statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Numbers = std::span<double>;

double countOf(Numbers numbers)
{
    return static_cast<double>(numbers.size());
}

// Always from the first to the last, so that the rounding is the same everywhere.
double sumOf(Numbers numbers, auto term)
{
    double sum = 0;
    for (const double number : numbers)
        sum += term(number);
    return sum;
}

double meanOf(Numbers numbers, auto term)
{
    return numbers.empty() ? 0 : sumOf(numbers, term) / countOf(numbers);
}

double varianceOf(Numbers numbers, double degreesOfFreedom)
{
    if (numbers.empty())
        return 0;
    const double mean = meanOf(numbers, std::identity());
    return sumOf(numbers, [&](double number) { return (number - mean) * (number - mean); }) / degreesOfFreedom;
}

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
    const auto middle = numbers.begin() + std::ssize(numbers) / 2;
    std::nth_element(numbers.begin(), middle, numbers.end(), isLessWithNanLast);
    result = *middle;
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
    for (const double number : numbers)
        result *= std::pow(number, 1 / countOf(numbers));
}

void VxMathEvalHarmonicMean(VxExecutionContext&, Numbers numbers, double& result)
{
    result = numbers.empty() ? 0 : countOf(numbers) / sumOf(numbers, [](double number) { return 1 / number; });
}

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
    result = varianceOf(numbers, countOf(numbers) - 1);
}

void VxMathEvalSampleStdDev(VxExecutionContext&, Numbers numbers, double& result)
{
    result = std::sqrt(varianceOf(numbers, countOf(numbers) - 1));
}
