/*
 * Evaluates the scalar math functions, converts numbers between bases, draws random numbers, and
 * lists these functions in a table with their ids and error codes. Each evaluator writes its
 * answer through a reference. The inverse sine and cosine, exponentials, logarithms and square
 * root pass their result through one shared check, which throws on the context when the result
 * shows a failure. Rounding to a precision scales the number, reuses the whole-number rounding and
 * scales back. The random seed lives in a global that is also exposed as a property.
 */
#include "engine/exec/math/functions.h"

#include "engine/core/properties/property_table.h"
#include "engine/core/util/math_helpers.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "foundation/string.h"

#include <cmath>
#include <numbers>

namespace VxExecErrors {
// These codes are raised by the evaluators themselves. The codes that only the table rows use
// stand further down, and the few in the header serve both.
constexpr VxExecError AcosDomain{7};
constexpr VxExecError AsinDomain{27};
constexpr VxExecError BaseConvertDigits{42};
constexpr VxExecError Exp10Range{183};
constexpr VxExecError Exp1Range{185};
constexpr VxExecError Exp2Range{187};
constexpr VxExecError ExpRange{196};
constexpr VxExecError Ln1Domain{285};
constexpr VxExecError LnDomain{287};
constexpr VxExecError Log10Domain{292};
constexpr VxExecError Log2Domain{294};
constexpr VxExecError SqrtDomain{555};
} // namespace VxExecErrors

namespace {

// Both bounds are inclusive. Ten digits and 26 letters can spell no base above 36, and base 1 has
// no place values.
constexpr uint32_t kLowestBase = 2;
constexpr uint32_t kHighestBase = 36;

// The double just above 10. Scaling by its powers lifts a decimal half such as 1.005, which is stored a little below
// its value, over the line.
constexpr double kDecimalScale = 10.000000000000002;

// Moves the number half a unit away from zero and cuts back toward it: 2.5 gives floor(3.0) = 3,
// and -2.5 gives ceil(-3.0) = -3. NaN fails the comparison and comes out of floor as NaN.
double roundHalfAway(double number)
{
    return number < 0 ? std::ceil(number - 0.5) : std::floor(number + 0.5);
}

// Works on the magnitude and puts the sign back at the end, so -2.5 gives -2 just as 2.5 gives 2.
double roundHalfToEven(double number)
{
    const double magnitude = std::fabs(number) + 0.5;
    // A half whose upper neighbour is odd lands here on an odd whole number, and one is taken off:
    // 2.5 becomes 3.0 and then 2. With 3.5 the sum is 4.0, the remainder is 0 and floor keeps 4. A
    // number off the half, such as 2.7, becomes 3.2 and floors to 3.
    const double rounded = std::fmod(magnitude, 2) == 1 ? magnitude - 1 : std::floor(magnitude);
    return number < 0 ? -rounded : rounded;
}

// The rounding rule comes in as a function pointer, so both kinds of rounding share the scaling
// and its guards. Negative decimals round to the left of the point: 1234 at -2 is scaled to about
// 12.34, rounded to 12 and brought back to about 1200.
double roundAtDecimal(double (*round)(double), double number, double decimals)
{
    const double scale = std::pow(kDecimalScale, decimals);
    const double scaled = number * scale;
    // Where the scale leaves the range of doubles, a place that far right holds no digit of the number, and one that
    // far left lies beyond any number's magnitude. Zero times an infinite scale is no number, and stays zero.
    if (!std::isfinite(scaled) && std::isfinite(number))
        return number;
    // The scale underflows to 0 for a count such as -400. The division below would then be 0 / 0,
    // which is no number.
    if (scale == 0 && std::isfinite(number))
        return 0;
    // Dividing by the same raised scale, not by a plain power of ten, cancels most of its excess.
    // An infinite or NaN number skips both guards and gets here, and with an ordinary scale it
    // comes out as it went in.
    return round(scaled) / scale;
}

// Needs the operand as well as the result to tell overflow from a legitimate infinity: exp(1000)
// is infinite for a finite operand and throws, while exp of infinity passes.
double checked(VxExecutionContext& context, VxExecError error, double operand, double result)
{
    // The NaN test does not look at the operand, so a NaN operand that carries through to the
    // result is reported as well.
    if (std::isnan(result) || (std::isinf(result) && std::isfinite(operand)))
        context.throwError(error);
    return result;
}

int32_t VxMathGetRandomSeed()
{
    return Vxrandomseed;
}

void VxMathSetRandomSeed(int32_t seed)
{
    // The reseed takes no argument, so the new seed has to be in the global before it is called.
    Vxrandomseed = seed;
    VxUtilRandomReseed();
}

// The getter and setter are template arguments, so the row is a compile-time constant. The same
// rows go to the registration and to the macro below.
constexpr VxPropertyInfo kRows[] = {property<&VxMathGetRandomSeed, &VxMathSetRandomSeed>(VxPropertyId::RandomSeed)};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Math, kRows);

void VxMathEvalRound(VxExecutionContext&, double operand, double& result)
{
    result = roundHalfAway(operand);
}

void VxMathEvalStatRound(VxExecutionContext&, double operand, double& result)
{
    result = roundHalfToEven(operand);
}

// Raises no error: a count of decimals too large or too small for the scale is settled inside
// roundAtDecimal.
void VxMathEvalRoundToPrecision(VxExecutionContext&, double number, double decimals, double& result)
{
    result = roundAtDecimal(roundHalfAway, number, decimals);
}

void VxMathEvalStatRoundToPrecision(VxExecutionContext&, double number, double decimals, double& result)
{
    result = roundAtDecimal(roundHalfToEven, number, decimals);
}

// Cuts toward zero, so -2.7 gives -2, where floor gives -3. For positive numbers the two agree.
void VxMathEvalTrunc(VxExecutionContext&, double operand, double& result)
{
    result = std::trunc(operand);
}

void VxMathEvalFloor(VxExecutionContext&, double operand, double& result)
{
    result = std::floor(operand);
}

void VxMathEvalCeil(VxExecutionContext&, double operand, double& result)
{
    result = std::ceil(operand);
}

void VxMathEvalAbs(VxExecutionContext&, double operand, double& result)
{
    result = std::abs(operand);
}

// The angle is in radians. A finite operand gives a value from -1 to 1, so there is no overflow to
// check for.
void VxMathEvalSin(VxExecutionContext&, double operand, double& result)
{
    result = std::sin(operand);
}

void VxMathEvalCos(VxExecutionContext&, double operand, double& result)
{
    result = std::cos(operand);
}

// The angle is in radians. No double is exactly an odd multiple of pi / 2, so a finite operand
// gives a finite, if perhaps huge, result.
void VxMathEvalTan(VxExecutionContext&, double operand, double& result)
{
    result = std::tan(operand);
}

// Outside -1 to 1 the library returns NaN, which the check turns into the domain error: 1 gives pi
// / 2, and 2 throws.
void VxMathEvalAsin(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::AsinDomain, operand, std::asin(operand));
}

// Has the same domain as the inverse sine, but its results run from 0, for 1, to pi, for -1.
void VxMathEvalAcos(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::AcosDomain, operand, std::acos(operand));
}

// Accepts infinities too, which give plus or minus pi / 2, so it needs no domain error.
void VxMathEvalAtan(VxExecutionContext&, double operand, double& result)
{
    result = std::atan(operand);
}

// The signs of both operands pick the quadrant, and x may be 0: y = 1 with x = 0 gives pi / 2,
// where a plain y / x would already be infinite.
void VxMathEvalAtan2(VxExecutionContext&, double y, double x, double& result)
{
    result = std::atan2(y, x);
}

// Overflow begins just below 710, so 709 passes and 710 throws.
void VxMathEvalExp(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::ExpRange, operand, std::exp(operand));
}

// The one is taken off after the exponential, so overflow starts at the same operand as for exp.
// An operand of 0 gives exactly 0.
void VxMathEvalExp1(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Exp1Range, operand, std::exp(operand) - 1);
}

// 1023 is the last whole operand that fits a double, and 1024 throws.
void VxMathEvalExp2(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Exp2Range, operand, std::exp2(operand));
}

// 308 is the last whole operand that fits a double, and 309 throws.
void VxMathEvalExp10(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Exp10Range, operand, std::pow(10, operand));
}

// Both arms of the check matter here: 0 gives minus infinity for a finite operand, and a negative
// operand gives NaN. Either one throws.
void VxMathEvalLn(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::LnDomain, operand, std::log(operand));
}

// Adding one shifts the domain: 0 gives 0, while -1 becomes log(0) and throws, as does anything
// below it.
void VxMathEvalLn1(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Ln1Domain, operand, std::log(operand + 1));
}

// Changes the base by division, as in ln(8) / ln(2) = 3. The domain is that of the natural
// logarithm, so 0 and negative operands throw.
void VxMathEvalLog2(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Log2Domain, operand, std::log(operand) / std::numbers::ln2);
}

void VxMathEvalLog10(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::Log10Domain, operand, std::log10(operand));
}

// Only a NaN result can fail here, since the root of a finite number is never infinite. Operands
// below 0 throw; 0 itself passes.
void VxMathEvalSqrt(VxExecutionContext& context, double operand, double& result)
{
    result = checked(context, VxExecErrors::SqrtDomain, operand, std::sqrt(operand));
}

void VxMathEvalBaseConvert(VxExecutionContext& context, VxStringRef digits, uint32_t sourceBase,
                           uint32_t destinationBase, VxOwnedString& result)
{
    // The bases are checked before the digits are parsed, the source base first, so a bad base is
    // what gets reported even if the digits are wrong too.
    if (sourceBase < kLowestBase || sourceBase > kHighestBase)
        return context.throwError(VxExecErrors::BaseConvertSourceBase);
    if (destinationBase < kLowestBase || destinationBase > kHighestBase)
        return context.throwError(VxExecErrors::BaseConvertDestinationBase);

    bool negative = false, malformed = false, wrapped = false;
    uint32_t magnitude = 0;
    const bool parsed = VxNumberParseIntegerInBase(digits, sourceBase, negative, magnitude, malformed, &wrapped);
    // Malformed digits and a magnitude that wrapped share one error, which carries the digits.
    // Other failures to parse or to format go to setError, and the formatter runs only after a
    // successful parse.
    if (malformed || wrapped)
        context.throwError(VxExecErrors::BaseConvertDigits, digits);
    else if (!parsed || !VxNumberFormatIntegerInBase(magnitude, negative, destinationBase, result.out()))
        context.setError();
}

// The present value of one unit paid at the end of each period: at a rate of 0.1 over 2 periods,
// (1 - 1.1^-2) / 0.1 is about 1.7355.
void VxMathEvalAnnuity(VxExecutionContext&, double rate, double periods, double& result)
{
    result = (1 - std::pow(1 + rate, -periods)) / rate;
}

// What one unit grows to with interest on interest: at a rate of 0.1 over 2 periods, 1.1^2 = 1.21.
void VxMathEvalCompound(VxExecutionContext&, double rate, double periods, double& result)
{
    result = std::pow(1 + rate, periods);
}

void VxMathEvalRandom(VxExecutionContext& context, double operand, double& result)
{
    const double limit = std::floor(operand + 0.5);
    // Written as a negated test so that NaN, which fails both comparisons, is refused along with
    // limits below 1 or above 4294967295. An operand of 0.5 just passes, as it rounds to 1.
    if (!(limit >= 1 && limit <= UINT32_MAX))
        return context.throwError(VxExecErrors::RandomOrRoundOperand);
    // Depends on the random real staying below 1: with a limit of 6, 0.99 gives floor(5.94) + 1 =
    // 6, while 1.0 would give 7.
    result = std::floor(limit * VxUtilRandomReal()) + 1;
}

namespace VxParseErrors {
constexpr VxParseError AbsArguments{3};
// Used by the rows of both round and statRound.
constexpr VxParseError RoundArguments{354};
constexpr VxParseError AcosArguments{5};
constexpr VxParseError AsinArguments{18};
constexpr VxParseError AtanArguments{23};
constexpr VxParseError CeilingArguments{554};
constexpr VxParseError CosArguments{64};
constexpr VxParseError ExpArguments{120};
constexpr VxParseError Exp1Arguments{100};
constexpr VxParseError Exp10Arguments{99};
constexpr VxParseError Exp2Arguments{101};
constexpr VxParseError FloorArguments{553};
constexpr VxParseError LnArguments{215};
constexpr VxParseError Ln1Arguments{214};
constexpr VxParseError Log10Arguments{224};
constexpr VxParseError Log2Arguments{225};
constexpr VxParseError SinArguments{382};
constexpr VxParseError SqrtArguments{387};
constexpr VxParseError TanArguments{415};
constexpr VxParseError TruncArguments{424};
constexpr VxParseError RandomArguments{304};
constexpr VxParseError AnnuityArguments{10};
constexpr VxParseError Atan2Arguments{22};
constexpr VxParseError CompoundArguments{55};
constexpr VxParseError BaseConvertArguments{27};
} // namespace VxParseErrors

namespace VxExecErrors {
// The table rows take these, one for each operand where the operands are told apart.
constexpr VxExecError AbsOperand{3};
constexpr VxExecError AcosOperand{6};
constexpr VxExecError AsinOperand{26};
constexpr VxExecError AtanOperand{34};
constexpr VxExecError CeilingOperand{861};
constexpr VxExecError CosOperand{129};
constexpr VxExecError ExpOperand{195};
constexpr VxExecError Exp1Operand{184};
constexpr VxExecError Exp10Operand{182};
constexpr VxExecError Exp2Operand{186};
constexpr VxExecError FloorOperand{860};
constexpr VxExecError LnOperand{286};
constexpr VxExecError Ln1Operand{284};
constexpr VxExecError Log10Operand{291};
constexpr VxExecError Log2Operand{293};
constexpr VxExecError SinOperand{548};
constexpr VxExecError SqrtOperand{554};
constexpr VxExecError TanOperand{588};
constexpr VxExecError TruncOperand{602};
constexpr VxExecError AnnuityPeriods{18};
constexpr VxExecError AnnuityRate{19};
constexpr VxExecError Atan2Y{31};
constexpr VxExecError Atan2X{32};
// One code covers both the rate and the periods, whereas annuity has a code for each.
constexpr VxExecError CompoundOperand{113};
constexpr VxExecError BaseConvertNumber{40};
} // namespace VxExecErrors

namespace {

// Round and statRound round to a whole number unless they are given the number of decimals.
template<auto toWhole, auto toPrecision>
void evalRound(VxExecutionContext& context, double number, std::optional<double> decimals, double& result)
{
    // An absent count is not the same as a given 0, but the two agree: any base to the power 0 is
    // 1, so 2.5 rounds to 3 either way under the half-away rule.
    if (decimals)
        toPrecision(context, number, *decimals, result);
    else
        toWhole(context, number, result);
}

// Each row binds an evaluator to its id, its argument error and its operand errors. Where there
// are several operand errors they follow the order of the evaluator's parameters, as rate and then
// periods for annuity, so a change to a signature must be matched here. Base conversion asks for
// its operands to be evaluated from the last to the first.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMathEvalAbs>(VxFunctionId::Abs, VxParseErrors::AbsArguments, VxExecErrors::AbsOperand),
    function<VxMathEvalAcos>(VxFunctionId::Acos, VxParseErrors::AcosArguments, VxExecErrors::AcosOperand),
    function<VxMathEvalAsin>(VxFunctionId::Asin, VxParseErrors::AsinArguments, VxExecErrors::AsinOperand),
    function<VxMathEvalAtan>(VxFunctionId::Atan, VxParseErrors::AtanArguments, VxExecErrors::AtanOperand),
    function<VxMathEvalCeil>(VxFunctionId::Ceiling, VxParseErrors::CeilingArguments, VxExecErrors::CeilingOperand),
    function<VxMathEvalCos>(VxFunctionId::Cos, VxParseErrors::CosArguments, VxExecErrors::CosOperand),
    function<VxMathEvalExp>(VxFunctionId::Exp, VxParseErrors::ExpArguments, VxExecErrors::ExpOperand),
    function<VxMathEvalExp1>(VxFunctionId::Exp1, VxParseErrors::Exp1Arguments, VxExecErrors::Exp1Operand),
    function<VxMathEvalExp10>(VxFunctionId::Exp10, VxParseErrors::Exp10Arguments, VxExecErrors::Exp10Operand),
    function<VxMathEvalExp2>(VxFunctionId::Exp2, VxParseErrors::Exp2Arguments, VxExecErrors::Exp2Operand),
    function<VxMathEvalFloor>(VxFunctionId::Floor, VxParseErrors::FloorArguments, VxExecErrors::FloorOperand),
    function<VxMathEvalLn>(VxFunctionId::Ln, VxParseErrors::LnArguments, VxExecErrors::LnOperand),
    function<VxMathEvalLn1>(VxFunctionId::Ln1, VxParseErrors::Ln1Arguments, VxExecErrors::Ln1Operand),
    function<VxMathEvalLog10>(VxFunctionId::Log10, VxParseErrors::Log10Arguments, VxExecErrors::Log10Operand),
    function<VxMathEvalLog2>(VxFunctionId::Log2, VxParseErrors::Log2Arguments, VxExecErrors::Log2Operand),
    function<VxMathEvalSin>(VxFunctionId::Sin, VxParseErrors::SinArguments, VxExecErrors::SinOperand),
    function<VxMathEvalSqrt>(VxFunctionId::Sqrt, VxParseErrors::SqrtArguments, VxExecErrors::SqrtOperand),
    function<VxMathEvalTan>(VxFunctionId::Tan, VxParseErrors::TanArguments, VxExecErrors::TanOperand),
    function<VxMathEvalTrunc>(VxFunctionId::Trunc, VxParseErrors::TruncArguments, VxExecErrors::TruncOperand),
    function<VxMathEvalRandom>(VxFunctionId::Random, VxParseErrors::RandomArguments,
                               VxExecErrors::RandomOrRoundOperand),
    function<VxMathEvalAnnuity>(VxFunctionId::Annuity, VxParseErrors::AnnuityArguments, VxExecErrors::AnnuityRate,
                                VxExecErrors::AnnuityPeriods)
        .reportedAtWord(),
    function<VxMathEvalAtan2>(VxFunctionId::Atan2, VxParseErrors::Atan2Arguments, VxExecErrors::Atan2Y,
                              VxExecErrors::Atan2X)
        .reportedAtWord(),
    function<VxMathEvalCompound>(VxFunctionId::Compound, VxParseErrors::CompoundArguments,
                                 VxExecErrors::CompoundOperand)
        .reportedAtWord(),
    function<VxMathEvalBaseConvert>(VxFunctionId::BaseConvert, VxParseErrors::BaseConvertArguments,
                                    VxExecErrors::BaseConvertNumber, VxExecErrors::BaseConvertSourceBase,
                                    VxExecErrors::BaseConvertDestinationBase)
        .evaluatedInOrder(3, 2, 1),
    function<evalRound<VxMathEvalRound, VxMathEvalRoundToPrecision>>(VxFunctionId::Round, VxParseErrors::RoundArguments,
                                                                     VxExecErrors::RandomOrRoundOperand)
        .describedBy(VxExecMethod<&VxMathEvalRoundToPrecision>, &VxExecMethod<&VxMathEvalRound>)
        .reportedAtWord(),
    function<evalRound<VxMathEvalStatRound, VxMathEvalStatRoundToPrecision>>(
        VxFunctionId::StatRound, VxParseErrors::RoundArguments, VxExecErrors::RandomOrRoundOperand)
        .describedBy(VxExecMethod<&VxMathEvalStatRoundToPrecision>, &VxExecMethod<&VxMathEvalStatRound>)
        .reportedAtWord(),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Math, kFunctionRows);
