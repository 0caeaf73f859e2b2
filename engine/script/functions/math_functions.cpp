// The functions of one, two or three numbers.

#include "engine/exec/math/functions.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
// Parse errors and execution errors are numbered apart, so a number names an error only together
// with its type: 554 is CeilingArguments here and SqrtOperand below.
constexpr VxParseError AbsArguments{3};
constexpr VxParseError AcosArguments{5};
constexpr VxParseError AnnuityArguments{10};
constexpr VxParseError AsinArguments{18};
constexpr VxParseError Atan2Arguments{22};
constexpr VxParseError AtanArguments{23};
constexpr VxParseError BaseConvertArguments{27};
constexpr VxParseError CompoundArguments{55};
constexpr VxParseError CosArguments{64};
constexpr VxParseError Exp10Arguments{99};
constexpr VxParseError Exp1Arguments{100};
constexpr VxParseError Exp2Arguments{101};
constexpr VxParseError ExpArguments{120};
constexpr VxParseError Ln1Arguments{214};
constexpr VxParseError LnArguments{215};
constexpr VxParseError Log10Arguments{224};
constexpr VxParseError Log2Arguments{225};
constexpr VxParseError RandomArguments{304};
// The rows of Round and StatRound share this error, so 354 alone doesn't tell which of the two
// failed to parse.
constexpr VxParseError RoundArguments{354};
constexpr VxParseError SinArguments{382};
constexpr VxParseError SqrtArguments{387};
constexpr VxParseError TanArguments{415};
constexpr VxParseError TruncArguments{424};
constexpr VxParseError FloorArguments{553};
constexpr VxParseError CeilingArguments{554};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError AbsOperand{3};
constexpr VxExecError AcosOperand{6};
// The Annuity row lists AnnuityRate, 19, before this one, 18: the order in the row, not that of
// the numbers, pairs errors with arguments.
constexpr VxExecError AnnuityPeriods{18};
constexpr VxExecError AnnuityRate{19};
constexpr VxExecError AsinOperand{26};
constexpr VxExecError Atan2Y{31};
constexpr VxExecError Atan2X{32};
constexpr VxExecError AtanOperand{34};
constexpr VxExecError BaseConvertNumber{40};
constexpr VxExecError CompoundOperand{113};
constexpr VxExecError CosOperand{129};
constexpr VxExecError Exp10Operand{182};
constexpr VxExecError Exp1Operand{184};
constexpr VxExecError Exp2Operand{186};
constexpr VxExecError ExpOperand{195};
constexpr VxExecError Ln1Operand{284};
constexpr VxExecError LnOperand{286};
constexpr VxExecError Log10Operand{291};
constexpr VxExecError Log2Operand{293};
constexpr VxExecError SinOperand{548};
constexpr VxExecError SqrtOperand{554};
constexpr VxExecError TanOperand{588};
constexpr VxExecError TruncOperand{602};
constexpr VxExecError FloorOperand{860};
constexpr VxExecError CeilingOperand{861};
} // namespace VxExecErrors

namespace {

// Joins two operations, one that takes a number of decimals and one that doesn't, into one
// function whose decimals are optional. The operations are template arguments, so each pair makes
// a separate function that a row can name in function<>.
template<auto toWhole, auto toPrecision>
void evalRound(VxExecutionContext& context, double number, std::optional<double> decimals, double& result)
{
    // The test is whether decimals were given, not whether they are zero: a given 0 still goes to
    // toPrecision, and toWhole runs only when the argument is absent.
    if (decimals)
        toPrecision(context, number, *decimals, result);
    else
        toWhole(context, number, result);
}

using enum VxFunctionId;

// Each row ties an evaluator to an id, a parse error and then the execution errors in argument
// order. The pairing rests on the row alone, so a new row must be checked against its id. The
// rounding rows name the real operations in describedBy because evalRound only chooses between
// them. BaseConvert lists its errors as number, source base and destination base but evaluates in
// the order 3, 2, 1, so the destination base comes first; a script can notice that order when its
// arguments have side effects.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMathEvalAbs>(Abs, VxParseErrors::AbsArguments, VxExecErrors::AbsOperand),
    function<VxMathEvalAcos>(Acos, VxParseErrors::AcosArguments, VxExecErrors::AcosOperand),
    function<VxMathEvalAsin>(Asin, VxParseErrors::AsinArguments, VxExecErrors::AsinOperand),
    function<VxMathEvalAtan>(Atan, VxParseErrors::AtanArguments, VxExecErrors::AtanOperand),
    function<VxMathEvalCeil>(Ceiling, VxParseErrors::CeilingArguments, VxExecErrors::CeilingOperand),
    function<VxMathEvalCos>(Cos, VxParseErrors::CosArguments, VxExecErrors::CosOperand),
    function<VxMathEvalExp>(Exp, VxParseErrors::ExpArguments, VxExecErrors::ExpOperand),
    function<VxMathEvalExp1>(Exp1, VxParseErrors::Exp1Arguments, VxExecErrors::Exp1Operand),
    function<VxMathEvalExp10>(Exp10, VxParseErrors::Exp10Arguments, VxExecErrors::Exp10Operand),
    function<VxMathEvalExp2>(Exp2, VxParseErrors::Exp2Arguments, VxExecErrors::Exp2Operand),
    function<VxMathEvalFloor>(Floor, VxParseErrors::FloorArguments, VxExecErrors::FloorOperand),
    function<VxMathEvalLn>(Ln, VxParseErrors::LnArguments, VxExecErrors::LnOperand),
    function<VxMathEvalLn1>(Ln1, VxParseErrors::Ln1Arguments, VxExecErrors::Ln1Operand),
    function<VxMathEvalLog10>(Log10, VxParseErrors::Log10Arguments, VxExecErrors::Log10Operand),
    function<VxMathEvalLog2>(Log2, VxParseErrors::Log2Arguments, VxExecErrors::Log2Operand),
    function<VxMathEvalSin>(Sin, VxParseErrors::SinArguments, VxExecErrors::SinOperand),
    function<VxMathEvalSqrt>(Sqrt, VxParseErrors::SqrtArguments, VxExecErrors::SqrtOperand),
    function<VxMathEvalTan>(Tan, VxParseErrors::TanArguments, VxExecErrors::TanOperand),
    function<VxMathEvalTrunc>(Trunc, VxParseErrors::TruncArguments, VxExecErrors::TruncOperand),
    function<VxMathEvalRandom>(Random, VxParseErrors::RandomArguments, VxExecErrors::RandomOrRoundOperand),

    function<evalRound<VxMathEvalRound, VxMathEvalRoundToPrecision>>(Round, VxParseErrors::RoundArguments,
                                                                     VxExecErrors::RandomOrRoundOperand)
        .describedBy(VxExecMethod<&VxMathEvalRoundToPrecision>, &VxExecMethod<&VxMathEvalRound>)
        .reportedAtWord(),
    function<evalRound<VxMathEvalStatRound, VxMathEvalStatRoundToPrecision>>(StatRound, VxParseErrors::RoundArguments,
                                                                             VxExecErrors::RandomOrRoundOperand)
        .describedBy(VxExecMethod<&VxMathEvalStatRoundToPrecision>, &VxExecMethod<&VxMathEvalStatRound>)
        .reportedAtWord(),
    function<VxMathEvalAnnuity>(Annuity, VxParseErrors::AnnuityArguments, VxExecErrors::AnnuityRate,
                                VxExecErrors::AnnuityPeriods)
        .reportedAtWord(),
    function<VxMathEvalAtan2>(Atan2, VxParseErrors::Atan2Arguments, VxExecErrors::Atan2Y, VxExecErrors::Atan2X)
        .reportedAtWord(),
    function<VxMathEvalCompound>(Compound, VxParseErrors::CompoundArguments, VxExecErrors::CompoundOperand)
        .reportedAtWord(),
    function<VxMathEvalBaseConvert>(BaseConvert, VxParseErrors::BaseConvertArguments, VxExecErrors::BaseConvertNumber,
                                    VxExecErrors::BaseConvertSourceBase, VxExecErrors::BaseConvertDestinationBase)
        .evaluatedInOrder(3, 2, 1),
};
// The rows are constexpr, so they are ready before this constructor runs, whatever the order in
// which files are initialized. The unnamed namespace lets other files use the same two names
// without a clash.
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

// This stands after the unnamed namespace, whose kFunctionRows is still visible by name in the
// rest of the file.
VX_FUNCTION_HOME_ROWS(Math, kFunctionRows);
