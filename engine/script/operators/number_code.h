// The instructions of a number program, which the code writer (number_code.cpp) lays out from the steps and the
// runners (number_runner.cpp) follow: what each step that computes gives, the operations that only instructions have,
// where a load finds its local, and what the code of a body's statements and of a loop is made of. Only those two
// files include it; everything else reaches number programs through number_program.h.

#pragma once

#include "engine/exec/logic.h"
#include "engine/exec/math/arithmetic.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/operators/simple_sum.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class VxOperator;

namespace VxNumberCode {

using Step = VxNumberProgram::Step;
using Instruction = VxNumberProgram::Instruction;

// A NaN is what a step gives where the tree would not give a number: an operand that the program cannot read, an
// operation that would throw, or a NaN that the tree makes. Arithmetic carries it to the answer, and the other steps
// stop at it, so that the tree then runs instead. An infinity takes the same road, so that sums and products need no
// test of their own: the tree throws where one overflowed, and gives the infinity where an operand brought it in.

// An operation sets its result only where it does not throw.
template<VxExecError (*operation)(double, double, double&)>
[[gnu::always_inline]] inline double compute(double left, double right)
{
    double result = kVxNoNumber;
    std::ignore = operation(left, right, result);
    return result;
}

// A divisor, a modulus or an exponent that is no finite number could hide where it came from: x / inf is 0,
// pow(1, NaN) is 1.
template<VxExecError (*operation)(double, double, double&)>
[[gnu::always_inline]] inline double computeByFinite(double left, double right)
{
    return std::isfinite(right) ? compute<operation>(left, right) : kVxNoNumber;
}

// The remainder that VxMathMod gives, by a divisor known to be whole and above 0: only the dividend needs its tests.
[[gnu::always_inline]] inline double modByWhole(double left, double right)
{
    constexpr double kExactLimit = 0x1p53;
    if (left > 0 && left < kExactLimit) [[likely]] {
        const auto dividend = static_cast<int64_t>(left);
        if (static_cast<double>(dividend) == left)
            return static_cast<double>(dividend % static_cast<int64_t>(right));
    }
    return computeByFinite<VxMathMod>(left, right);
}

inline double power(double base, double exponent)
{
    return std::isfinite(base) ? computeByFinite<VxMathPower>(base, exponent) : kVxNoNumber;
}

[[gnu::always_inline]] inline bool numbersDiffer(double left, double right)
{
    return !VxLogicNumbersAreEqual(left, right);
}

// Whether both operands of a comparison are finite numbers, by one test: the difference of two such is finite unless
// it overflows, which sends the comparison to its node as any other operand that is no number would.
[[gnu::always_inline]] inline bool areComparable(double left, double right)
{
    return std::isfinite(left - right);
}

// A truth is 1 or 0.
template<bool (*test)(double, double)>
[[gnu::always_inline]] inline double compare(double left, double right)
{
    if (!areComparable(left, right)) [[unlikely]]
        return kVxNoNumber;
    return test(left, right) ? 1 : 0;
}

// What a step that only computes gives, into its target.
template<VxNumberStep kind, typename Operands>
[[gnu::always_inline]] inline void compute(const Operands& step, double* registers)
{
    using enum VxNumberStep;
    double& target = registers[step.target];
    const double left = registers[step.left];
    const double right = registers[step.right]; // A count or nothing for the steps that take one operand.
    if constexpr (kind == Add)
        target = left + right;
    else if constexpr (kind == Subtract)
        target = left - right;
    else if constexpr (kind == Multiply)
        target = left * right;
    else if constexpr (kind == Divide)
        target = computeByFinite<VxMathDivide>(left, right);
    else if constexpr (kind == Div)
        target = computeByFinite<VxMathDiv>(left, right);
    else if constexpr (kind == Mod)
        target = computeByFinite<VxMathMod>(left, right);
    else if constexpr (kind == Wrap)
        target = computeByFinite<VxMathWrap>(left, right);
    else if constexpr (kind == Power)
        target = power(left, right);
    else if constexpr (kind == Below)
        target = compare<VxLogicIsBelow>(left, right);
    else if constexpr (kind == AtMost)
        target = compare<VxLogicIsAtMost>(left, right);
    else if constexpr (kind == Above)
        target = compare<VxLogicIsAbove>(left, right);
    else if constexpr (kind == AtLeast)
        target = compare<VxLogicIsAtLeast>(left, right);
    else if constexpr (kind == Equal)
        target = compare<VxLogicNumbersAreEqual>(left, right);
    else if constexpr (kind == NotEqual)
        target = compare<numbersDiffer>(left, right);
    else if constexpr (kind == Not)
        target = 1 - left;
    else if constexpr (kind == Copy)
        target = left;
    else if constexpr (kind == MultiplyAdd)
        target = left * right + registers[step.third];
    else if constexpr (kind == MultiplySubtract)
        target = left * right - registers[step.third];
    else if constexpr (kind == SubtractProduct)
        target = registers[step.third] - left * right;
    else if constexpr (kind == ModByWhole)
        target = modByWhole(left, right);
    else
        static_assert(kind == Add, "a step that does more than compute");
}

// The steps that compute, in the order of VxNumberStep: the label of each in a runner, and its kind.
// clang-format off
#define VX_COMPUTING_STEPS(X)                                                                                          \
    X(add, Add) X(subtract, Subtract) X(multiply, Multiply) X(divide, Divide) X(div, Div) X(mod, Mod) X(wrap, Wrap)    \
    X(power, Power) X(below, Below) X(atMost, AtMost) X(above, Above) X(atLeast, AtLeast) X(equal, Equal)              \
    X(notEqual, NotEqual) X(negation, Not) X(copy, Copy) X(multiplyAdd, MultiplyAdd)                                   \
    X(multiplySubtract, MultiplySubtract) X(subtractProduct, SubtractProduct) X(modByWhole, ModByWhole)

// What the runner of a program that is no loop does at each instruction: a step of the program, a load, a comparison
// and the skip that takes its truth as one, or the end, whose target holds the answer. The steps come first, each
// with the value of its VxNumberStep, so that a step is its own instruction; the rest follow them.
enum class Operation : uint8_t {
    // The local at `slot`: as a number only, also as text that reads as one, or the length of its text.
    LoadNumber = static_cast<uint8_t>(VxNumberStep::SkipIfTrue) + 1,
    LoadNumeric,
    LoadLength,
    // The code of a character of the local of `slot`, at the place in register `left` (VxNumberStep::CharacterCode).
    LoadCharacterCode,
    // A comparison whose truth the next step of the program, a skip, takes: both targets get the truth, and the
    // skip's jump is taken where it decides.
    BelowUnlessTrue,
    AtMostUnlessTrue,
    AboveUnlessTrue,
    AtLeastUnlessTrue,
    EqualUnlessTrue,
    NotEqualUnlessTrue,
    BelowIfTrue,
    AtMostIfTrue,
    AboveIfTrue,
    AtLeastIfTrue,
    EqualIfTrue,
    NotEqualIfTrue,
    // A comparison whose truth is the answer, where it finishes the run.
    BelowLast,
    AtMostLast,
    AboveLast,
    AtLeastLast,
    EqualLast,
    NotEqualLast,
    End,
    // Of the statements of a body run as one program (VxNumberStatements), each in place of the end of a statement's
    // program; the statement's index is `landing`. The number in register `target` goes into the local of `slot`; the
    // statement's written value goes into it; a guard ends the body where the truth in `target` holds.
    StoreNumber,
    StoreWritten,
    Guard,
    // After the last statement.
    Through,
    // The first instruction of a program whose registers that no instruction writes (VxNumberProgram::codeInputs)
    // are more than the run copies before it begins: copies the others.
    MoreInputs,
    // Two locals as LoadNumeric reads them, one at `slot` into `target` and one at `landing` into `third`.
    LoadNumericPair,
};

// Where a load's instruction finds its local: the place of the slot in the frame in bytes, which a run adds to the
// frame as it stands (VxNumberProgram::kMostLoadedSlot keeps it within 32 bits).
inline uint32_t placeOfSlot(uint32_t slot)
{
    static_assert(sizeof(VxVariable) <= UINT32_MAX / VxNumberProgram::kMostLoadedSlot);
    return slot * static_cast<uint32_t>(sizeof(VxVariable));
}

// The program of the root that gives a number, or else a truth; nullopt where it cannot be written as steps.
std::optional<VxNumberProgram> writeProgram(const VxOperator& root);
// Whether a program does enough work to run in place of the nodes of its tree.
bool isWorthRunning(const VxNumberProgram& program);
// Lays out the instructions of a program that is no loop and makes them ready to run.
void prepare(VxNumberProgram& program);

// What the instructions of a statement of a body end in, by the statement's index in the body.
struct StatementCode {
    uint32_t start;               // The statement's first instruction.
    VxValueRef written = nullptr; // Stored as it stands, which the statement owns.
    std::optional<VxNumberGuard> guard = std::nullopt;
};

// The first statements of a body that store numbers or are guards, as one program (VxCompileNumberStatements).
// `sum` is the lone statement's, where it is a sum of two operands, as "put tPos + 1 into tEnd" is, which needs no run
// while both are at hand; `sumSlot` is where it goes.
struct StatementsCode {
    VxNumberProgram program;
    std::vector<StatementCode> statements;
    std::optional<VxSimpleSum> sum;
    uint32_t sumSlot = 0;
};
// Nullopt where the first statement is none of them.
std::optional<StatementsCode> writeStatements(std::span<const std::unique_ptr<VxStatement>> body);

// A loop as one program (VxCompileNumberLoop): its steps, the statement of the body that each belongs to (kHead for
// those of the head, the body's size for the step that goes round again), and the slot of a "repeat with" variable.
struct LoopCode {
    static constexpr uint32_t kHead = UINT32_MAX;

    VxNumberProgram program;
    std::vector<uint32_t> statementOfStep;
    std::optional<uint32_t> counter;
};
// Nullopt where the head or a statement of the body cannot run as steps.
std::optional<LoopCode> writeLoop(const VxNumberLoopHead& head, std::span<const std::unique_ptr<VxStatement>> body);

} // namespace VxNumberCode
