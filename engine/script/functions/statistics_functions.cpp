// The functions of a list of numbers.

#include "engine/exec/math/statistics.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
// Binds each function of a list of numbers to its evaluator, without doing any arithmetic itself.
// A table row joins four things: the evaluator as a template argument, the function's id, the
// parse error for a malformed argument list and the execution error for its operand. The rows are
// then handed to VX_FUNCTION_HOME_ROWS under the name Statistics. To add a function, declare its
// two codes and add one row.
constexpr VxParseError AverageArguments{24};
constexpr VxParseError MaxArguments{239};
constexpr VxParseError MedianArguments{243};
constexpr VxParseError MinArguments{245};
constexpr VxParseError SampleStdDevArguments{400};
constexpr VxParseError SumArguments{408};
constexpr VxParseError GeometricMeanArguments{526};
constexpr VxParseError HarmonicMeanArguments{527};
constexpr VxParseError PopulationStdDevArguments{528};
constexpr VxParseError PopulationVarianceArguments{529};
constexpr VxParseError SampleVarianceArguments{530};
} // namespace VxParseErrors

namespace VxExecErrors {
// Parse and execution codes are separate types with separate numbering, so one function has
// unrelated numbers in the two lists: the average has 24 for its arguments and 36 for its operand.
constexpr VxExecError AverageOperand{36};
constexpr VxExecError MaxOperand{306};
constexpr VxExecError MedianOperand{309};
constexpr VxExecError MinOperand{316};
constexpr VxExecError SampleStdDevOperand{574};
constexpr VxExecError SumOperand{584};
constexpr VxExecError GeometricMeanOperand{791};
constexpr VxExecError HarmonicMeanOperand{792};
constexpr VxExecError PopulationStdDevOperand{793};
constexpr VxExecError PopulationVarianceOperand{794};
constexpr VxExecError SampleVarianceOperand{795};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

// ArithmeticMean and AverageDeviation share the Average codes, so an error code alone does not
// tell which of the two failed; the other rows have a pair of their own. Being constexpr, the rows
// are complete before any constructor runs at startup.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMathEvalArithmeticMean>(ArithmeticMean, VxParseErrors::AverageArguments, VxExecErrors::AverageOperand),
    function<VxMathEvalAverageDeviation>(AverageDeviation, VxParseErrors::AverageArguments,
                                         VxExecErrors::AverageOperand),
    function<VxMathEvalGeometricMean>(GeometricMean, VxParseErrors::GeometricMeanArguments,
                                      VxExecErrors::GeometricMeanOperand),
    function<VxMathEvalHarmonicMean>(HarmonicMean, VxParseErrors::HarmonicMeanArguments,
                                     VxExecErrors::HarmonicMeanOperand),
    function<VxMathEvalMax>(Max, VxParseErrors::MaxArguments, VxExecErrors::MaxOperand),
    function<VxMathEvalMedian>(Median, VxParseErrors::MedianArguments, VxExecErrors::MedianOperand),
    function<VxMathEvalMin>(Min, VxParseErrors::MinArguments, VxExecErrors::MinOperand),
    function<VxMathEvalPopulationStdDev>(PopulationStandardDeviation, VxParseErrors::PopulationStdDevArguments,
                                         VxExecErrors::PopulationStdDevOperand),
    function<VxMathEvalPopulationVariance>(PopulationVariance, VxParseErrors::PopulationVarianceArguments,
                                           VxExecErrors::PopulationVarianceOperand),
    function<VxMathEvalSampleStdDev>(SampleStandardDeviation, VxParseErrors::SampleStdDevArguments,
                                     VxExecErrors::SampleStdDevOperand),
    function<VxMathEvalSampleVariance>(SampleVariance, VxParseErrors::SampleVarianceArguments,
                                       VxExecErrors::SampleVarianceOperand),
    function<VxMathEvalSum>(Sum, VxParseErrors::SumArguments, VxExecErrors::SumOperand),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

// This stands outside the unnamed namespace, yet it can still name kFunctionRows, which is visible
// to the rest of this source file alone. That is why other function files can use the same name
// for their own rows.
VX_FUNCTION_HOME_ROWS(Statistics, kFunctionRows);
