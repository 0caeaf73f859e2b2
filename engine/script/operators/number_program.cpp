#include "engine/script/operators/number_program.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/exec/logic.h"
#include "engine/exec/math/arithmetic.h"
#include "engine/script/control/loops.h"
#include "engine/script/literal.h"
#include "engine/script/operators/operator.h"
#include "engine/script/operators/simple_sum.h"
#include "engine/script/statement.h"
#include "engine/script/variable_reference.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

using Step = VxNumberProgram::Step;

// Fewer steps than this gain nothing over the nodes' own ways with written numbers and locals.
constexpr size_t kWorthwhileSteps = 2;

// A NaN is what a step gives where the tree would not give a number: an operand that the program cannot read, an
// operation that would throw, or a NaN that the tree makes. Arithmetic carries it to the answer, and the other steps
// stop at it, so that the tree then runs instead. An infinity takes the same road, so that sums and products need no
// test of their own: the tree throws where one overflowed, and gives the infinity where an operand brought it in.

// Digits alone, as most pieces of a list of numbers are, read in line as the reader of plain decimal text reads them:
// "-0" is 0. False for any other text, which may still be plain decimal text.
[[gnu::always_inline]] inline bool readShortWholeNumber(std::string_view digits, bool negative, double& number)
{
    constexpr size_t kMostDigits = 9; // Fits 32 bits.
    if (digits.empty() || digits.size() > kMostDigits)
        return false;
    uint32_t value = 0;
    for (const char digit : digits) {
        const auto place = static_cast<uint32_t>(digit - '0');
        if (place > 9)
            return false;
        value = value * 10 + place;
    }
    number = negative && value != 0 ? -static_cast<double>(value) : static_cast<double>(value);
    return true;
}

// A local that holds no number but text that reads as one: a written number, kept as a name that remembers what it
// reads as (VxNumberOrOther), text that remembers its number, or plain decimal text, as the pieces of a list are, read
// as every conversion reads it, which the text then remembers until it changes. Empty text means something of its own
// to each operation, and digits after a leading zero are octal where convertOctals asks, so the tree reads those.
// This reads text that has characters and remembers no number.
[[gnu::noinline]] double readNumericText(VxStringRef text)
{
    const VxTextView view = VxStringGetView(text);
    if (!view.isNative())
        return kVxNoNumber;
    const std::string_view native = view.nativeView();
    const size_t first = native.starts_with('-') ? 1 : 0;
    if (native.size() > first + 1 && native[first] == '0' && native[first + 1] >= '0' && native[first + 1] <= '9')
        return kVxNoNumber;
    double number;
    if (!readShortWholeNumber(native.substr(first), first != 0, number) &&
        !VxTypeConvertPlainDecimalToReal(native, number))
        return kVxNoNumber;
    VxStringKeepNumericValue(text, number);
    return number;
}

// What a local that holds no number of its own reads as where text that reads as a number may be read: a whole number
// that a function gave, such as charToNum's code, or a number that an element shares, each reads as the number that it
// is, though the local holds no number to copy as it stands. Text that remembers no number is read only where
// `readsText`.
template<bool readsText>
[[gnu::always_inline]] inline double readNumeric(const VxExecValue& value)
{
    if (const double number = VxOperand::peekWholeNumber(value); VxIsNumber(number))
        return number;
    // An element put into a local shares the number that the array holds, which reads as that number.
    if (value.kind() == VxExecValueKind::NumberRef)
        return VxNumberFetchAsReal(value.asNumber());
    if (value.kind() != VxExecValueKind::StringRef && value.kind() != VxExecValueKind::NameRef)
        return kVxNoNumber;
    // Text that has been read as a number before, as a loop's piece is by the first condition that reads it, or a
    // written number held as a name, remembers it: read here, without a call.
    const VxStringRef text =
        value.kind() == VxExecValueKind::NameRef ? VxNameGetString(value.asName()) : value.asString();
    if (VxStringIsEmpty(text))
        return kVxNoNumber;
    if (double number; VxStringGetNumericValue(text, number))
        return number;
    return readsText ? readNumericText(text) : kVxNoNumber;
}

[[gnu::always_inline]] inline double readLocal(const VxExecValue& value, bool takesText)
{
    if (value.isDouble()) [[likely]]
        return value.asDouble();
    return takesText ? readNumeric<true>(value) : kVxNoNumber;
}

// The length of text whose characters are its units, as the length function counts them; the function answers for
// any other text or value.
[[gnu::always_inline]] inline double readLength(const VxExecValue& value)
{
    if (value.kind() != VxExecValueKind::StringRef || !VxStringIsTrivial(value.asString())) [[unlikely]]
        return kVxNoNumber;
    return VxStringGetLength(value.asString());
}

// The code of the native character at a place of the text that a local holds, as charToNum gives it of that character
// outside useUnicode; no number where the text is not native, or the place is no whole number from 1 to its length.
[[gnu::always_inline]] inline double readCharacterCode(const VxExecValue& value, double place)
{
    const VxStringRef text = VxOperand::textOf(value);
    if (text == nullptr || !VxStringIsNative(text) || !(place >= 1 && place <= VxStringGetLength(text)))
        return kVxNoNumber;
    const uint32_t offset = static_cast<uint32_t>(place) - 1;
    if (offset + 1 != place)
        return kVxNoNumber;
    return VxStringGetViewOfRange(text, {offset, 1}).native()[offset];
}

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

double power(double base, double exponent)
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

// A skip passes over the steps of a junction's right side where its left decides. False where left is no number.
[[gnu::always_inline]] inline bool skip(const Step*& step, double* registers)
{
    const double left = registers[step->left];
    if (!std::isfinite(left)) [[unlikely]]
        return false;
    registers[step->target] = left;
    if ((left != 0) == (step->kind == VxNumberStep::SkipIfTrue))
        step += step->right;
    return true;
}

// The steps that compute, in the order of VxNumberStep: the label of each in a runner, and its kind.
// clang-format off
#define VX_COMPUTING_STEPS(X)                                                                                          \
    X(add, Add) X(subtract, Subtract) X(multiply, Multiply) X(divide, Divide) X(div, Div) X(mod, Mod) X(wrap, Wrap)    \
    X(power, Power) X(below, Below) X(atMost, AtMost) X(above, Above) X(atLeast, AtLeast) X(equal, Equal)              \
    X(notEqual, NotEqual) X(negation, Not) X(copy, Copy) X(multiplyAdd, MultiplyAdd)                                   \
    X(multiplySubtract, MultiplySubtract) X(subtractProduct, SubtractProduct) X(modByWhole, ModByWhole)
// clang-format on
#define VX_LABEL_ADDRESS(label, kind) &&label,

// The steps that compute, each as a function, by their VxNumberStep.
using Computation = void (*)(const Step&, double*);
#define VX_COMPUTATION(label, kind) &compute<VxNumberStep::kind, Step>,
constexpr Computation kComputations[] = {VX_COMPUTING_STEPS(VX_COMPUTATION)};
#undef VX_COMPUTATION

// What the runner of a program that is no loop does at each instruction: a step of the program, a load, a comparison
// and the skip that takes its truth as one, or the end, whose target holds the answer. The steps come first, each
// with the value of its VxNumberStep, so that a step is its own instruction; the rest follow them.
enum class Operation : uint8_t {
    // The local of `slot`: as a number only, also as text that reads as one, or the length of its text.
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
};

using Instruction = VxNumberProgram::Instruction;

Operation loadOperation(const VxNumberProgram::Load& load)
{
    if (load.length)
        return Operation::LoadLength;
    return load.takesText ? Operation::LoadNumeric : Operation::LoadNumber;
}

Instruction loadInstruction(const VxNumberProgram::Load& load)
{
    return {static_cast<uint8_t>(loadOperation(load)), load.target, 0, 0, 0, 0, load.slot};
}

bool isComparison(VxNumberStep kind)
{
    return kind >= VxNumberStep::Below && kind <= VxNumberStep::NotEqual;
}

bool isSkip(VxNumberStep kind)
{
    return kind == VxNumberStep::SkipUnlessTrue || kind == VxNumberStep::SkipIfTrue;
}

// The instructions of a program that is no loop: its first loads, then its steps, each comparison that only a skip
// right after it reads made one with that skip, where no other skip lands on it.
void prepare(VxNumberProgram& program)
{
    const std::span<const Step> steps = program.steps;
    std::vector<bool> landedOn(steps.size() + 1, false);
    for (size_t index = 0; index < steps.size(); ++index) {
        if (isSkip(steps[index].kind))
            landedOn[index + steps[index].right + 1] = true;
    }
    std::vector<Instruction>& code = program.code;
    code.clear();
    for (const VxNumberProgram::Load& load : program.loads)
        code.push_back(loadInstruction(load));
    // Where each step begins among the instructions, and the skips whose landing is a step's index for now.
    std::vector<size_t> placeOf(steps.size() + 1, 0);
    std::vector<size_t> skips;
    for (size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        placeOf[index] = code.size();
        if (step.kind == VxNumberStep::Load) {
            code.push_back(loadInstruction(program.lateLoads[step.left]));
            continue;
        }
        if (step.kind == VxNumberStep::CharacterCode) {
            code.push_back({static_cast<uint8_t>(Operation::LoadCharacterCode), step.target, step.left, 0, 0, 0,
                            program.texts[step.right]});
            continue;
        }
        const size_t next = index + 1;
        if (isComparison(step.kind) && next < steps.size() && isSkip(steps[next].kind) &&
            steps[next].left == step.target && !landedOn[next]) {
            const Step& skip = steps[next];
            const auto offset = static_cast<uint8_t>(step.kind) - static_cast<uint8_t>(VxNumberStep::Below);
            const Operation first =
                skip.kind == VxNumberStep::SkipUnlessTrue ? Operation::BelowUnlessTrue : Operation::BelowIfTrue;
            skips.push_back(code.size());
            code.push_back({static_cast<uint8_t>(static_cast<uint8_t>(first) + offset), step.target, step.left,
                            step.right, skip.target, static_cast<uint16_t>(next + skip.right + 1), 0});
            placeOf[next] = code.size() - 1;
            ++index;
            continue;
        }
        Instruction instruction{static_cast<uint8_t>(step.kind), step.target, step.left, step.right, step.third, 0, 0};
        if (isSkip(step.kind)) {
            instruction.landing = static_cast<uint16_t>(index + step.right + 1);
            skips.push_back(code.size());
        }
        code.push_back(instruction);
    }
    // A last comparison that gives the answer finishes the run; the skips that land on the end still find it there.
    if (!steps.empty() && isComparison(steps.back().kind)) {
        Instruction& last = code.back(); // Of the last step, which no skip follows.
        if (last.operation == static_cast<uint8_t>(steps.back().kind) && last.target == program.answer) {
            const auto offset = last.operation - static_cast<uint8_t>(VxNumberStep::Below);
            last.operation = static_cast<uint8_t>(static_cast<uint8_t>(Operation::BelowLast) + offset);
        }
    }
    placeOf[steps.size()] = code.size();
    code.push_back({static_cast<uint8_t>(Operation::End), program.answer, 0, 0, 0, 0, 0});
    for (const size_t skip : skips)
        code[skip].landing = static_cast<uint16_t>(placeOf[code[skip].landing]);
}

// A comparison that decides a skip: false where an operand is no number.
template<bool (*test)(double, double), bool skipsIfTrue>
[[gnu::always_inline]] inline bool compareAndSkip(const Instruction*& at, const Instruction* code, double* registers)
{
    const double left = registers[at->left];
    const double right = registers[at->right];
    if (!areComparable(left, right)) [[unlikely]]
        return false;
    const bool holds = test(left, right);
    registers[at->target] = holds ? 1 : 0;
    registers[at->third] = holds ? 1 : 0;
    at = holds == skipsIfTrue ? code + at->landing : at + 1;
    return true;
}

// What a run reads: the locals of a frame, and whether useUnicode is on there, which changes what the code of a
// character is. A context's frame, or the slots of the frame of a handler's run that has no context yet, where
// useUnicode is off, as it is where every run begins.
struct ContextFrame {
    // The slots come apart from the context, which the caller has at hand, so that a run reads its first local at
    // once; the context is asked only by a code of a character.
    const VxVariable* frameSlots;
    const VxExecutionContext* context;

    explicit ContextFrame(const VxExecutionContext& of) : frameSlots(of.frameSlots()), context(&of) {}
    const VxVariable* slots() const { return frameSlots; }
    bool useUnicode() const { return context->useUnicode(); }
};

struct SlotsFrame {
    const VxVariable* frameSlots;

    const VxVariable* slots() const { return frameSlots; }
    static bool useUnicode() { return false; }
};

// Runs the instructions of a program that is no loop over the frame, and gives what `outcome` makes of the answer, or
// of a run that stops, having changed no variable, where the tree must answer instead. Each instruction jumps to the
// next itself, so that the processor can foresee each jump from the ones before. A node runs its program in a frame
// of its own.
template<typename Outcome, typename Frame>
[[gnu::noinline]] auto runSteps(const VxNumberProgram& program, Frame frame, Outcome outcome)
{
    // clang-format off
    static const void* const kOperations[] = {
        VX_COMPUTING_STEPS(VX_LABEL_ADDRESS) &&skipUnlessTrue, &&skipIfTrue,
        &&loadNumber, &&loadNumeric, &&loadLength, &&loadCharacterCode,
        &&belowUnlessTrue, &&atMostUnlessTrue, &&aboveUnlessTrue, &&atLeastUnlessTrue, &&equalUnlessTrue,
        &&notEqualUnlessTrue, &&belowIfTrue, &&atMostIfTrue, &&aboveIfTrue, &&atLeastIfTrue, &&equalIfTrue,
        &&notEqualIfTrue, &&belowLast, &&atMostLast, &&aboveLast, &&atLeastLast, &&equalLast, &&notEqualLast, &&end,
    };
    // clang-format on
    static_assert(std::size(kOperations) == static_cast<size_t>(Operation::End) + 1);
    using enum VxNumberStep;
    const VxVariable* const slots = frame.slots();
    double* const registers = program.registers.data();
    const Instruction* const code = program.code.data();
    const Instruction* at = code;
#define VX_GO goto* kOperations[at->operation]
#define VX_NEXT                                                                                                        \
    ++at;                                                                                                              \
    VX_GO
#define VX_COMPUTE(name, kind)                                                                                         \
    name:                                                                                                              \
    compute<kind>(*at, registers);                                                                                     \
    VX_NEXT;
#define VX_COMPARE_AND_SKIP(name, test, skipsIfTrue)                                                                   \
    name:                                                                                                              \
    if (!compareAndSkip<test, skipsIfTrue>(at, code, registers)) [[unlikely]]                                          \
        return outcome.stopped();                                                                                      \
    VX_GO
    VX_GO;
    VX_COMPUTING_STEPS(VX_COMPUTE)
skipUnlessTrue:
skipIfTrue:
    // A skip passes over the steps of a junction's right side where its left decides.
    if (const double left = registers[at->left]; !std::isfinite(left)) [[unlikely]]
        return outcome.stopped();
    else {
        registers[at->target] = left;
        at = (left != 0) == (at->operation == static_cast<uint8_t>(VxNumberStep::SkipIfTrue)) ? code + at->landing
                                                                                              : at + 1;
    }
    VX_GO;
loadNumber:
    registers[at->target] = readLocal(slots[at->slot].value(), false);
    VX_NEXT;
loadNumeric:
    registers[at->target] = readLocal(slots[at->slot].value(), true);
    VX_NEXT;
loadLength:
    registers[at->target] = readLength(slots[at->slot].value());
    VX_NEXT;
loadCharacterCode:
    // Under useUnicode a code is of the text's first two bytes, which the node gives.
    registers[at->target] =
        frame.useUnicode() ? kVxNoNumber : readCharacterCode(slots[at->slot].value(), registers[at->left]);
    VX_NEXT;
    VX_COMPARE_AND_SKIP(belowUnlessTrue, VxLogicIsBelow, false);
    VX_COMPARE_AND_SKIP(atMostUnlessTrue, VxLogicIsAtMost, false);
    VX_COMPARE_AND_SKIP(aboveUnlessTrue, VxLogicIsAbove, false);
    VX_COMPARE_AND_SKIP(atLeastUnlessTrue, VxLogicIsAtLeast, false);
    VX_COMPARE_AND_SKIP(equalUnlessTrue, VxLogicNumbersAreEqual, false);
    VX_COMPARE_AND_SKIP(notEqualUnlessTrue, numbersDiffer, false);
    VX_COMPARE_AND_SKIP(belowIfTrue, VxLogicIsBelow, true);
    VX_COMPARE_AND_SKIP(atMostIfTrue, VxLogicIsAtMost, true);
    VX_COMPARE_AND_SKIP(aboveIfTrue, VxLogicIsAbove, true);
    VX_COMPARE_AND_SKIP(atLeastIfTrue, VxLogicIsAtLeast, true);
    VX_COMPARE_AND_SKIP(equalIfTrue, VxLogicNumbersAreEqual, true);
    VX_COMPARE_AND_SKIP(notEqualIfTrue, numbersDiffer, true);
#define VX_COMPARE_LAST(name, test)                                                                                    \
    name:                                                                                                              \
    if (const double left = registers[at->left], right = registers[at->right]; !areComparable(left, right))            \
        [[unlikely]]                                                                                                   \
        return outcome.stopped();                                                                                      \
    else                                                                                                               \
        return outcome.finished(test(left, right) ? 1 : 0);
    VX_COMPARE_LAST(belowLast, VxLogicIsBelow);
    VX_COMPARE_LAST(atMostLast, VxLogicIsAtMost);
    VX_COMPARE_LAST(aboveLast, VxLogicIsAbove);
    VX_COMPARE_LAST(atLeastLast, VxLogicIsAtLeast);
    VX_COMPARE_LAST(equalLast, VxLogicNumbersAreEqual);
    VX_COMPARE_LAST(notEqualLast, numbersDiffer);
#undef VX_COMPARE_LAST
end:
    if (const double answer = registers[at->target]; !std::isfinite(answer)) [[unlikely]]
        return outcome.stopped();
    else
        return outcome.finished(answer);
#undef VX_COMPARE_AND_SKIP
#undef VX_COMPUTE
#undef VX_NEXT
#undef VX_GO
}

// The outcome of a run that hands its answer back: false where the run stopped.
struct Answer {
    double& answer;

    bool finished(double number) const
    {
        answer = number;
        return true;
    }
    static bool stopped() { return false; }
};

template<typename Frame>
bool run(const VxNumberProgram& program, Frame frame, double& answer)
{
    return runSteps(program, frame, Answer{answer});
}

// The outcomes of a node's run, which its tree gives where the run stops.
struct Condition {
    VxExpression& tree;
    VxExecutionContext& context;

    static bool finished(double truth) { return truth != 0; }
    bool stopped() const { return tree.evalCondition(context); }
};

struct Number {
    VxExpression& tree;
    VxExecutionContext& context;
    VxExecValue& other;

    static double finished(double number) { return number; }
    double stopped() const { return tree.evalNumber(context, other); }
};

// A tree of numbers with its program. The tree answers whatever the program does not.
class VxNumberProgramExpression final : public VxExpression {
public:
    VxNumberProgramExpression(VxExpressionPtr tree, VxNumberProgram program)
        : m_tree(std::move(tree)), m_program(std::move(program))
    {
        prepare(m_program);
        takePositionOf(*m_tree);
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        double answer;
        if (!run(m_program, ContextFrame(context), answer))
            return m_tree->eval(context, result);
        if (m_program.kind == VxNumberKind::Number)
            result.setDouble(answer);
        else
            result.setBool(answer != 0);
    }

    double evalNumber(VxExecutionContext& context, VxExecValue& other) override
    {
        if (m_program.kind == VxNumberKind::Number) [[likely]]
            return runSteps(m_program, ContextFrame(context), Number{*m_tree, context, other});
        return m_tree->evalNumber(context, other);
    }

    bool evalCondition(VxExecutionContext& context) override
    {
        if (m_program.kind == VxNumberKind::Truth) [[likely]]
            return runSteps(m_program, ContextFrame(context), Condition{*m_tree, context});
        return m_tree->evalCondition(context);
    }

    bool givesNumber() const override { return m_tree->givesNumber(); }
    bool isIndependentOf(const VxVariableReference& variable) const override
    {
        return m_tree->isIndependentOf(variable);
    }
    uint32_t compile(VxSyntaxFactory& factory) const override { return m_tree->compile(factory); }

    const VxExpression& tree() const { return *m_tree; }
    VxExpression& tree() { return *m_tree; }
    const VxNumberProgram& program() const { return m_program; }

private:
    VxExpressionPtr m_tree;
    VxNumberProgram m_program;
};

// A written value goes into a local as a store would leave it: shared where it cannot change.
void storeWritten(VxExecutionContext& context, VxVariable& variable, VxValueRef written)
{
    if (VxLiteralIsUnchanging(written)) [[likely]] {
        variable.assign(VxExecValue(VxRetained(written)));
        variable.synchronize(context);
        return;
    }
    VxExecValue value;
    value.setValueRef(written);
    std::ignore = variable.setExecValue(context, std::move(value));
}

// Statements that store numbers into plain locals, and guards (VxNumberGuard), one program each. They run as the
// statements would between two of which no flag is set: which holds when they begin, and is tested after each. A
// guard whose condition holds ends the run, leaving its status as its "if" would.
class VxNumberStatements final : public VxFlatStatements {
public:
    struct Statement {
        VxNumberProgram program;
        uint32_t slot;
        VxValueRef written; // Stored as it stands, in place of the program's answer.
        // The program when it is a sum of two operands, as "put tPos + 1 into tEnd" has, which needs no run.
        std::optional<VxSimpleSum> sum = VxSimpleSum::of(program);
        // Of a guard, which stores nothing.
        std::optional<VxNumberGuard> guard = std::nullopt;
    };

    explicit VxNumberStatements(std::vector<Statement> statements) : m_statements(std::move(statements)) {}

    Outcome run(VxExecutionContext& context) const override
    {
        if (Vxstatementflags.any() || Vxhaswatchedvariables || VxMachineStackExhausted()) [[unlikely]]
            return {0};
        VxVariable* slots = context.frameSlots();
        size_t ran = 0;
        for (const Statement& statement : m_statements) {
            if (statement.guard) {
                double truth;
                if (!runSteps(*statement.guard->condition, ContextFrame(context), Answer{truth}))
                    break;
                if (truth != 0) {
                    context.setPosition(statement.guard->line, statement.guard->column);
                    return {ran + 1, statement.guard->status};
                }
            } else if (!store(context, slots, statement)) {
                break;
            }
            ++ran;
            if (Vxstatementflags.any()) [[unlikely]]
                break;
        }
        return {ran};
    }

private:
    // False, having stored nothing, where the statement must run as usual.
    [[gnu::always_inline]] static bool store(VxExecutionContext& context, VxVariable* slots, const Statement& store)
    {
        VxVariable& variable = slots[store.slot];
        if (store.written != nullptr) {
            storeWritten(context, variable, store.written);
            return true;
        }
        double number = store.sum ? store.sum->run(slots) : kVxNoNumber;
        if (!std::isfinite(number) && !runSteps(store.program, ContextFrame(context), Answer{number}))
            return false;
        variable.setNumber(number);
        variable.synchronize(context);
        return true;
    }

    std::vector<Statement> m_statements;
};

// Of each local's register in a loop: whether its local holds a number, or whether a number stored has yet to reach
// its slot. A type of its own, which stores cannot confuse with the run's other fields, as they could bytes.
enum class Mark : uint8_t { Off = 0, On = 1 };

// A "repeat while" or "repeat until" as one program, whose locals stay in their registers from one iteration to the
// next: each is read from its slot as a run begins, and a number stored into one reaches its slot as the run ends.
// Nothing that a run calls can run a script or the debugger, so no one looks at those slots meanwhile. A statement
// stores once at most, in its last step, or in the last step of the part of an "if" that runs; so a run that stops at
// a step stops before the statement of the step, which has stored nothing yet, or before the test.
class VxNumberLoop final : public VxFlatLoop {
public:
    // What a step belongs to: the head of the loop, or a statement of the body, by its index.
    static constexpr uint32_t kHead = UINT32_MAX;

    // `counter` is the slot of a "repeat with" variable.
    VxNumberLoop(VxNumberProgram program, std::vector<uint32_t> statementOfStep, std::optional<uint32_t> counter)
        : m_program(std::move(program)),
          m_statementOfStep(std::move(statementOfStep)),
          m_exact(m_program.registers.size()),
          m_stored(m_program.registers.size())
    {
        for (const Step& step : m_program.steps) {
            const bool isNew =
                std::ranges::none_of(m_stores, [&](const auto& known) { return known.second == step.target; });
            if (step.kind == VxNumberStep::Store && isNew)
                m_stores.emplace_back(m_program.stores[step.right].slot, step.target);
            else if (step.kind == VxNumberStep::CountUp && isNew)
                m_stores.emplace_back(*counter, step.target);
        }
    }

    Outcome run(VxExecutionContext& context, VxLoopBounds& bounds) const override
    {
        if (Vxstatementflags.any() || Vxhaswatchedvariables || VxMachineStackExhausted()) [[unlikely]]
            return {Stop::BeforeCondition};
        return Run(*this, context, bounds).go();
    }

private:
    // One run, from the reading of the locals to the storing of their numbers.
    class Run {
    public:
        Run(const VxNumberLoop& loop, VxExecutionContext& context, VxLoopBounds& bounds)
            : m_loop(loop),
              m_context(context),
              m_bounds(bounds),
              m_slots(context.frameSlots()),
              m_exact(loop.m_exact.data()),
              m_stored(loop.m_stored.data())
        {
            double* const registers = loop.m_program.registers.data();
            for (const VxNumberProgram::Load& load : loop.m_program.loads) {
                const VxExecValue& value = m_slots[load.slot].value();
                registers[load.target] = readLocal(value, true);
                m_exact[load.target] = value.isDouble() ? Mark::On : Mark::Off;
            }
            for (const auto& [slot, local] : loop.m_stores)
                m_stored[local] = Mark::Off;
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        ~Run()
        {
            const double* const registers = m_loop.m_program.registers.data();
            for (const auto& [slot, local] : m_loop.m_stores) {
                if (m_stored[local] == Mark::On) {
                    m_slots[slot].setNumber(registers[local]);
                    m_slots[slot].synchronize(m_context);
                }
            }
        }

        // Runs iterations until a step stops them. Each step jumps to the next itself, so that the processor can
        // foresee each jump from the ones before it; the last step goes back to the first.
        [[gnu::noinline]] Outcome go()
        {
            // The first turn goes back to the first step through a label of its own, which notes that the run went
            // round and takes the other turns to the usual label, so that they pay nothing for the note.
            // clang-format off
#define VX_LOOP_STEPS(repeatLabel, repeatAttentivelyLabel)                                                             \
    VX_COMPUTING_STEPS(VX_LABEL_ADDRESS) &&skipUnlessTrue, &&skipIfTrue, &&load, &&characterCode,                      \
    &&exact, &&test, &&countDown, &&countUp, &&store, &&storeWritten, &&repeatLabel, &&repeatAttentivelyLabel,
            // clang-format on
            static const void* const kSteps[] = {VX_LOOP_STEPS(repeat, repeatAttentively)};
            static const void* const kFirstTurnSteps[] = {VX_LOOP_STEPS(firstRepeat, firstRepeatAttentively)};
#undef VX_LOOP_STEPS
            static_assert(std::size(kSteps) == static_cast<size_t>(VxNumberStep::RepeatAttentively) + 1);
            const void* const* labels = kFirstTurnSteps;
            bool wentRound = false;
            using enum VxNumberStep;
            // The bounds that a step reads, apart from the registers that the steps write.
            const VxLoopBounds bounds = m_bounds;
            const Step* const first = m_loop.m_program.steps.data();
            double* const registers = m_loop.m_program.registers.data();
            const Step* step = first;
#define VX_NEXT_STEP goto* labels[static_cast<size_t>((++step)->kind)]
#define VX_COMPUTE(name, kind)                                                                                         \
    name:                                                                                                              \
    compute<kind>(*step, registers);                                                                                   \
    VX_NEXT_STEP;
            goto* labels[static_cast<size_t>(step->kind)];
            VX_COMPUTING_STEPS(VX_COMPUTE)
        skipUnlessTrue:
        skipIfTrue:
            if (!skip(step, registers)) [[unlikely]]
                return stoppedAt(step, wentRound);
            VX_NEXT_STEP;
        load:
            __builtin_unreachable(); // A loop reads its locals as the run begins.
        characterCode:
            __builtin_unreachable(); // A loop reads no text.
        exact:
            registers[step->target] = m_exact[step->left] == Mark::On ? registers[step->left] : kVxNoNumber;
            VX_NEXT_STEP;
        test:
            if (const double truth = registers[step->left]; !std::isfinite(truth)) [[unlikely]]
                return stoppedAt(step, wentRound);
            else if ((truth != 0) != (step->right != 0))
                return {Stop::Over};
            VX_NEXT_STEP;
        countDown:
            if (m_bounds.remaining <= 0)
                return {Stop::Over};
            --m_bounds.remaining;
            VX_NEXT_STEP;
        countUp:
            if (m_exact[step->target] == Mark::Off) [[unlikely]]
                return stoppedAt(step, wentRound);
            if (const double value = registers[step->target]; !bounds.reachesNext(value))
                return {Stop::Over};
            else
                registers[step->target] = value + bounds.increment;
            m_stored[step->target] = Mark::On;
            VX_NEXT_STEP;
        store:
            if (const double number = registers[step->left]; !std::isfinite(number)) [[unlikely]]
                return stoppedAt(step, wentRound);
            else
                registers[step->target] = number;
            m_exact[step->target] = Mark::On;
            m_stored[step->target] = Mark::On;
            if (Vxstatementflags.any()) [[unlikely]]
                return afterStore(step, wentRound);
            VX_NEXT_STEP;
        storeWritten:
            storeWritten(step, registers);
            if (Vxstatementflags.any()) [[unlikely]]
                return afterStore(step, wentRound);
            VX_NEXT_STEP;
        firstRepeatAttentively:
            wentRound = true;
            labels = kSteps;
        repeatAttentively:
            if (Vxstatementflags.any()) [[unlikely]]
                return {Stop::InBody, statementOf(step), wentRound};
            goto repeat;
        firstRepeat:
            wentRound = true;
            labels = kSteps;
        repeat:
            if (Vxscreen->checkAbortKey()) [[unlikely]]
                return {Stop::Aborted};
            step = first;
            goto* labels[static_cast<size_t>(step->kind)];
#undef VX_COMPUTE
#undef VX_NEXT_STEP
        }

    private:
        // A written value goes into its slot at once, since the register holds only the number that it reads as.
        void storeWritten(const Step* step, double* registers)
        {
            registers[step->target] = registers[step->left];
            m_exact[step->target] = Mark::Off;
            m_stored[step->target] = Mark::Off;
            const VxNumberProgram::LoopStore& store = m_loop.m_program.stores[step->right];
            ::storeWritten(m_context, m_slots[store.slot], store.written);
        }

        // A store ends its statement, after which a flag that is set stops the run.
        [[gnu::noinline]] Outcome afterStore(const Step* step, bool wentRound) const
        {
            return {Stop::InBody, statementOf(step) + 1, wentRound};
        }

        // Before a step that gives no number: in the head, or before the statement of the step, which has stored
        // nothing yet.
        [[gnu::noinline]] Outcome stoppedAt(const Step* step, bool wentRound) const
        {
            const uint32_t statement = statementOf(step);
            return statement == kHead ? Outcome{Stop::BeforeCondition, 0, wentRound}
                                      : Outcome{Stop::InBody, statement, wentRound};
        }

        uint32_t statementOf(const Step* step) const
        {
            return m_loop.m_statementOfStep[static_cast<size_t>(step - m_loop.m_program.steps.data())];
        }

        const VxNumberLoop& m_loop;
        VxExecutionContext& m_context;
        VxLoopBounds& m_bounds;
        VxVariable* const m_slots;
        Mark* const m_exact;
        Mark* const m_stored;
    };

    VxNumberProgram m_program;
    std::vector<uint32_t> m_statementOfStep;
    // Of each local's register: whether its local holds a number, and whether a number stored since the run began
    // has yet to reach its slot.
    mutable std::vector<Mark> m_exact;
    mutable std::vector<Mark> m_stored;
    std::vector<std::pair<uint32_t, VxNumberRegister>> m_stores; // The slot and register of each local stored.
};

std::optional<VxNumberProgram> writeProgram(const VxOperator& root)
{
    for (const VxNumberKind kind : {VxNumberKind::Number, VxNumberKind::Truth}) {
        VxNumberProgram program;
        VxNumberProgramWriter writer(program);
        if (const std::optional<VxNumberRegister> answer = root.writeSteps(writer, kind, true)) {
            program.answer = *answer;
            program.kind = kind;
            return program;
        }
    }
    return std::nullopt;
}

} // namespace

bool VxNumberProgramFoldWritten(const VxNumberProgram::Step& step, std::vector<double>& registers)
{
    const bool readsTwo = step.kind <= VxNumberStep::NotEqual || step.kind == VxNumberStep::ModByWhole;
    const auto kind = static_cast<size_t>(step.kind);
    if (!readsTwo || kind >= std::size(kComputations) || !std::isfinite(registers[step.left]) ||
        !std::isfinite(registers[step.right]))
        return false;
    kComputations[kind](step, registers.data());
    if (std::isfinite(registers[step.target]))
        return true;
    registers[step.target] = kVxNoNumber;
    return false;
}

std::unique_ptr<VxFlatStatements> VxCompileNumberStatements(std::span<const std::unique_ptr<VxStatement>> body)
{
    std::vector<VxNumberStatements::Statement> statements;
    for (const std::unique_ptr<VxStatement>& statement : body) {
        if (const std::optional<VxNumberGuard> guard = statement->numberGuard()) {
            statements.push_back({.program = {}, .slot = 0, .written = nullptr, .sum = std::nullopt, .guard = guard});
            continue;
        }
        VxNumberProgram program;
        VxNumberProgramWriter writer(program);
        const std::optional<VxNumberStore> store = statement->writeSteps(writer);
        if (!store)
            break;
        program.answer = store->value;
        prepare(program);
        statements.push_back({std::move(program), store->slot, store->written});
    }
    if (statements.empty())
        return nullptr;
    return std::make_unique<VxNumberStatements>(std::move(statements));
}

std::unique_ptr<VxFlatLoop> VxCompileNumberLoop(const VxNumberLoopHead& head,
                                                std::span<const std::unique_ptr<VxStatement>> body)
{
    VxNumberProgram program;
    VxNumberProgramWriter writer(program, true);
    if (!writer.writeHead(head))
        return nullptr;
    std::vector<uint32_t> statementOfStep(program.steps.size(), VxNumberLoop::kHead);
    for (const std::unique_ptr<VxStatement>& statement : body) {
        if (!writer.writeStatement(*statement))
            return nullptr;
        statementOfStep.resize(program.steps.size(), static_cast<uint32_t>(&statement - body.data()));
    }
    if (!writer.writeEnd())
        return nullptr;
    statementOfStep.push_back(static_cast<uint32_t>(body.size()));
    const std::optional<uint32_t> counter = head.variable ? std::optional(head.variable->slot()) : std::nullopt;
    return std::make_unique<VxNumberLoop>(std::move(program), std::move(statementOfStep), counter);
}

void VxInstallNumberPrograms(VxExpressionPtr& expression)
{
    auto* root = dynamic_cast<VxOperator*>(expression.get());
    if (root == nullptr)
        return;
    std::optional<VxNumberProgram> program = writeProgram(*root);
    // The length of a local counts as a step, since the node finds it only through the function's own evaluation, and
    // so does a step worked out as the program was written ("-1"), which the nodes would work out at each run. A
    // product fused with its sum stands for the two nodes that it does the work of.
    const auto worthwhile = [](const VxNumberProgram& program) {
        std::ptrdiff_t nodes = 0;
        for (const Step& step : program.steps) {
            using enum VxNumberStep;
            if (step.kind != Load)
                nodes +=
                    step.kind == MultiplyAdd || step.kind == MultiplySubtract || step.kind == SubtractProduct ? 2 : 1;
        }
        return nodes + static_cast<std::ptrdiff_t>(program.foldedSteps) +
                   std::ranges::count_if(program.loads, [](const VxNumberProgram::Load& load) { return load.length; }) +
                   std::ranges::count_if(program.lateLoads,
                                         [](const VxNumberProgram::Load& load) { return load.length; }) >=
               static_cast<std::ptrdiff_t>(kWorthwhileSteps);
    };
    if (!program || !worthwhile(*program))
        return root->installNumberPrograms();
    expression = std::make_unique<VxNumberProgramExpression>(std::move(expression), std::move(*program));
}

std::unique_ptr<const VxNumberProgram> VxWriteNumberProgramOfAnySize(const VxExpression& expression, VxNumberKind kind)
{
    const auto* root = dynamic_cast<const VxOperator*>(&expression);
    if (root == nullptr)
        return nullptr;
    std::optional<VxNumberProgram> program = writeProgram(*root);
    if (!program || program->kind != kind)
        return nullptr;
    // Parentheses around a local or a written number give the value as it stands, text that prints as it is written,
    // not a number of their own, which the program would print by the numberFormat.
    const VxNumberRegister answer = program->answer;
    const bool computes = std::ranges::any_of(
        program->steps, [&](const Step& step) { return step.kind != VxNumberStep::Load && step.target == answer; });
    if (!computes && program->foldedSteps == 0)
        return nullptr;
    prepare(*program);
    return std::make_unique<const VxNumberProgram>(std::move(*program));
}

const VxNumberProgram* VxNumberProgramOf(const VxExpression& expression)
{
    const auto* node = dynamic_cast<const VxNumberProgramExpression*>(&expression);
    return node != nullptr && node->program().kind == VxNumberKind::Number ? &node->program() : nullptr;
}

const VxExpression* VxNumberProgramTreeOf(const VxExpression& expression)
{
    const auto* node = dynamic_cast<const VxNumberProgramExpression*>(&expression);
    return node != nullptr ? &node->tree() : nullptr;
}

bool VxRunNumberProgram(const VxNumberProgram& program, const VxExecutionContext& context, double& answer)
{
    return run(program, ContextFrame(context), answer);
}

bool VxRunNumberProgram(const VxNumberProgram& program, const VxVariable* slots, double& answer)
{
    return run(program, SlotsFrame{slots}, answer);
}

VxNumberCondition VxNumberConditionOf(VxExpression& expression)
{
    auto* node = dynamic_cast<VxNumberProgramExpression*>(&expression);
    if (node == nullptr || node->program().kind != VxNumberKind::Truth)
        return {nullptr, nullptr};
    return {&node->program(), &node->tree()};
}

double VxReadNumberOfLocal(const VxExecValue& value)
{
    return readNumeric<true>(value);
}

double VxSimpleSum::readHeld(const VxExecValue& value)
{
    if (value.isValueRef() && VxValueGetTypeCode(value.asValue()) == VxValueTypeCode::Name)
        return VxNumberOfWrittenValue(value);
    return readNumeric<false>(value);
}

std::optional<VxSimpleSum> VxSimpleSum::of(const VxExpression& expression)
{
    VxNumberProgram program;
    VxNumberProgramWriter writer(program);
    const std::optional<VxNumberRegister> answer = writer.write(expression, VxNumberKind::Number);
    if (!answer)
        return std::nullopt;
    program.answer = *answer;
    return of(program);
}

std::optional<VxSimpleSum> VxSimpleSum::of(const VxNumberProgram& program)
{
    if (program.steps.size() != 1 || program.kind != VxNumberKind::Number)
        return std::nullopt;
    const Step& step = program.steps.front();
    const std::optional<Operand> left = operandOf(program, step.left);
    const std::optional<Operand> right = operandOf(program, step.right);
    const bool isSum = step.kind == VxNumberStep::Add || step.kind == VxNumberStep::Subtract;
    if (!isSum || step.target != program.answer || !left || !right)
        return std::nullopt;
    return VxSimpleSum(step.kind == VxNumberStep::Subtract, *left, *right);
}

std::optional<VxSimpleSum::Operand> VxSimpleSum::operandOf(const VxNumberProgram& program, uint8_t place)
{
    for (const VxNumberProgram::Load& load : program.loads) {
        if (load.target == place)
            return load.length || !load.takesText ? std::nullopt : std::optional(Operand{load.slot, kVxNoNumber});
    }
    if (const double number = program.registers[place]; VxIsNumber(number))
        return Operand{kWritten, number};
    return std::nullopt;
}

#undef VX_LABEL_ADDRESS
#undef VX_COMPUTING_STEPS
