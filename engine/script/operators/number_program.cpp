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

#include <array>
#include <cstring>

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

using Instruction = VxNumberProgram::Instruction;

Operation loadOperation(const VxNumberProgram::Load& load)
{
    if (load.length)
        return Operation::LoadLength;
    return load.takesText ? Operation::LoadNumeric : Operation::LoadNumber;
}

// Where a load's instruction finds its local: the place of the slot in the frame in bytes, which a run adds to the
// frame as it stands (VxNumberProgram::kMostLoadedSlot keeps it within 32 bits).
uint32_t placeOfSlot(uint32_t slot)
{
    static_assert(sizeof(VxVariable) <= UINT32_MAX / VxNumberProgram::kMostLoadedSlot);
    return slot * static_cast<uint32_t>(sizeof(VxVariable));
}

[[gnu::always_inline]] inline const VxExecValue& localAt(const VxVariable* slots, uint32_t place)
{
    return reinterpret_cast<const VxVariable*>(reinterpret_cast<const char*>(slots) + place)->value();
}

Instruction loadInstruction(const VxNumberProgram::Load& load)
{
    return {static_cast<uint8_t>(loadOperation(load)), load.target, 0, 0, 0, 0, placeOfSlot(load.slot)};
}

bool isComparison(VxNumberStep kind)
{
    return kind >= VxNumberStep::Below && kind <= VxNumberStep::NotEqual;
}

bool isSkip(VxNumberStep kind)
{
    return kind == VxNumberStep::SkipUnlessTrue || kind == VxNumberStep::SkipIfTrue;
}

// The registers that an instruction reads and writes. A field that it does not use holds 0, which names a register
// harmlessly once the registers are numbered anew; a skip's `right` is a count.
struct RegisterUse {
    bool readsLeft = false;
    bool readsRight = false;
    bool readsThird = false;
    bool readsTarget = false;
    bool writesTarget = false;
    bool writesThird = false;
};

RegisterUse registerUse(uint8_t operation)
{
    using enum VxNumberStep;
    const auto is = [&](auto kind) { return operation == static_cast<uint8_t>(kind); };
    const auto within = [&](auto first, auto last) {
        return operation >= static_cast<uint8_t>(first) && operation <= static_cast<uint8_t>(last);
    };
    if (is(Not) || is(Copy) || is(SkipUnlessTrue) || is(SkipIfTrue) || is(Operation::LoadCharacterCode))
        return {.readsLeft = true, .writesTarget = true};
    if (within(Add, ModByWhole))
        return {.readsLeft = true,
                .readsRight = true,
                .readsThird = within(MultiplyAdd, SubtractProduct),
                .writesTarget = true};
    if (within(Operation::LoadNumber, Operation::LoadLength))
        return {.writesTarget = true};
    if (is(Operation::LoadNumericPair))
        return {.writesTarget = true, .writesThird = true};
    if (within(Operation::BelowUnlessTrue, Operation::NotEqualIfTrue))
        return {.readsLeft = true, .readsRight = true, .writesTarget = true, .writesThird = true};
    if (within(Operation::BelowLast, Operation::NotEqualLast))
        return {.readsLeft = true, .readsRight = true};
    if (operation == static_cast<uint8_t>(Operation::StoreWritten) ||
        operation == static_cast<uint8_t>(Operation::Through) ||
        operation == static_cast<uint8_t>(Operation::MoreInputs))
        return {};
    return {.readsTarget = true}; // The end, a store of a number and a guard.
}

// Numbers the registers of the instructions anew, those that an instruction reads and none writes first, and gives
// what those hold as a run begins, so that a run starts by copying a few registers' worth in place of them all.
void numberInputsFirst(VxNumberProgram& program)
{
    const size_t count = program.registers.size();
    // Fields that an instruction does not use name register 0, which a program of no registers lacks.
    std::array<bool, VxNumberProgram::kMaxRegisters> read{};
    std::array<bool, VxNumberProgram::kMaxRegisters> written{};
    for (const Instruction& instruction : program.code) {
        const RegisterUse use = registerUse(instruction.operation);
        read[instruction.left] = read[instruction.left] || use.readsLeft;
        read[instruction.right] = read[instruction.right] || use.readsRight;
        read[instruction.third] = read[instruction.third] || use.readsThird;
        read[instruction.target] = read[instruction.target] || use.readsTarget;
        written[instruction.target] = written[instruction.target] || use.writesTarget;
        written[instruction.third] = written[instruction.third] || use.writesThird;
    }
    std::array<VxNumberRegister, VxNumberProgram::kMaxRegisters> renumbered{};
    program.codeInputs.clear();
    for (size_t index = 0; index < count; ++index) {
        if (read[index] && !written[index]) {
            renumbered[index] = static_cast<VxNumberRegister>(program.codeInputs.size());
            program.codeInputs.push_back(program.registers[index]);
        }
    }
    size_t next = program.codeInputs.size();
    for (size_t index = 0; index < count; ++index) {
        if (!read[index] || written[index])
            renumbered[index] = static_cast<VxNumberRegister>(next++);
    }
    while (program.codeInputs.empty() || program.codeInputs.size() % VxNumberProgram::kCopiedTogether != 0)
        program.codeInputs.push_back(kVxNoNumber);
    std::copy_n(program.codeInputs.begin(), program.firstInputs.size(), program.firstInputs.begin());
    for (Instruction& instruction : program.code) {
        const bool isSkip = instruction.operation == static_cast<uint8_t>(VxNumberStep::SkipUnlessTrue) ||
                            instruction.operation == static_cast<uint8_t>(VxNumberStep::SkipIfTrue);
        instruction.target = renumbered[instruction.target];
        instruction.left = renumbered[instruction.left];
        instruction.third = renumbered[instruction.third];
        if (!isSkip)
            instruction.right = renumbered[instruction.right];
    }
}

// The instructions of a program that is no loop: its first loads, then its steps, each comparison that only a skip
// right after it reads made one with that skip, where no other skip lands on it. A last comparison that gives the
// answer finishes the run where `finishes`, as it does where the program is not a part of a longer one.
void writeCode(VxNumberProgram& program, bool finishes)
{
    const std::span<const Step> steps = program.steps;
    std::vector<bool> landedOn(steps.size() + 1, false);
    for (size_t index = 0; index < steps.size(); ++index) {
        if (isSkip(steps[index].kind))
            landedOn[index + steps[index].right + 1] = true;
    }
    std::vector<Instruction>& code = program.code;
    code.clear();
    // The first loads come two in one where they can; no skip lands among them.
    for (size_t index = 0; index < program.loads.size(); ++index) {
        const VxNumberProgram::Load& load = program.loads[index];
        const VxNumberProgram::Load* const next =
            index + 1 < program.loads.size() ? &program.loads[index + 1] : nullptr;
        if (next != nullptr && loadOperation(load) == Operation::LoadNumeric &&
            loadOperation(*next) == Operation::LoadNumeric && placeOfSlot(next->slot) <= UINT16_MAX) {
            code.push_back({static_cast<uint8_t>(Operation::LoadNumericPair), load.target, 0, 0, next->target,
                            static_cast<uint16_t>(placeOfSlot(next->slot)), placeOfSlot(load.slot)});
            ++index;
            continue;
        }
        code.push_back(loadInstruction(load));
    }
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
    if (finishes && !steps.empty() && isComparison(steps.back().kind)) {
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

bool landsElsewhere(uint8_t operation)
{
    return operation == static_cast<uint8_t>(VxNumberStep::SkipUnlessTrue) ||
           operation == static_cast<uint8_t>(VxNumberStep::SkipIfTrue) ||
           (operation >= static_cast<uint8_t>(Operation::BelowUnlessTrue) &&
            operation <= static_cast<uint8_t>(Operation::NotEqualIfTrue));
}

// Makes the instructions that writeCode wrote, or those of the parts that appendCode joined, ready to run: their
// registers numbered anew, the copy of the inputs that a run does not copy as it begins put first, and each skip told
// how far ahead it lands, so that a run needs no pointer to the first instruction. True where the copy went first.
bool finishCode(VxNumberProgram& program)
{
    numberInputsFirst(program);
    const bool copiesMore = program.codeInputs.size() > VxNumberProgram::kCopiedTogether;
    if (copiesMore) {
        for (Instruction& instruction : program.code) {
            if (landsElsewhere(instruction.operation))
                ++instruction.landing;
        }
        program.code.insert(program.code.begin(), {static_cast<uint8_t>(Operation::MoreInputs), 0, 0, 0, 0, 0, 0});
    }
    for (size_t index = 0; index < program.code.size(); ++index) {
        Instruction& instruction = program.code[index];
        if (landsElsewhere(instruction.operation))
            instruction.landing = static_cast<uint16_t>(instruction.landing - index);
    }
    return copiesMore;
}

void prepare(VxNumberProgram& program)
{
    writeCode(program, true);
    std::ignore = finishCode(program);
}

// Adds the instructions of a program written by writeCode (without finishing) to those of a longer one, its registers
// after the longer one's, its end made the instruction `last`, which takes the register of its answer. False, having
// added nothing, where the longer program would have too many registers or instructions.
bool appendCode(VxNumberProgram& longer, const VxNumberProgram& part, Instruction last)
{
    const size_t base = longer.registers.size();
    const size_t start = longer.code.size();
    if (base + part.registers.size() > VxNumberProgram::kMaxRegisters || start + part.code.size() + 1 > UINT16_MAX)
        return false;
    longer.registers.insert(longer.registers.end(), part.registers.begin(), part.registers.end());
    const auto moved = [&](VxNumberRegister place) { return static_cast<VxNumberRegister>(place + base); };
    for (Instruction instruction : std::span(part.code).first(part.code.size() - 1)) {
        instruction.target = moved(instruction.target);
        instruction.left = moved(instruction.left);
        instruction.third = moved(instruction.third);
        if (landsElsewhere(instruction.operation)) {
            instruction.landing = static_cast<uint16_t>(instruction.landing + start);
            if (instruction.operation >= static_cast<uint8_t>(Operation::BelowUnlessTrue))
                instruction.right = moved(instruction.right);
        } else {
            instruction.right = moved(instruction.right);
        }
        longer.code.push_back(instruction);
    }
    last.target = moved(part.code.back().target);
    longer.code.push_back(last);
    return true;
}

// A comparison that decides a skip: false where an operand is no number.
template<bool (*test)(double, double), bool skipsIfTrue>
[[gnu::always_inline]] inline bool compareAndSkip(const Instruction*& at, double* registers)
{
    const double left = registers[at->left];
    const double right = registers[at->right];
    if (!areComparable(left, right)) [[unlikely]]
        return false;
    const bool holds = test(left, right);
    registers[at->target] = holds ? 1 : 0;
    registers[at->third] = holds ? 1 : 0;
    at += holds == skipsIfTrue ? at->landing : 1;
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
        &&storeNumber, &&storeWritten, &&guard, &&through, &&moreInputs, &&loadNumericPair,
    };
    // clang-format on
    static_assert(std::size(kOperations) == static_cast<size_t>(Operation::LoadNumericPair) + 1);
    using enum VxNumberStep;
    const VxVariable* const slots = frame.slots();
    // The registers of this run, of which only those that no instruction writes are given before it begins.
    double registers[VxNumberProgram::kMaxRegisters];
    constexpr size_t kBlock = VxNumberProgram::kCopiedTogether;
    std::memcpy(registers, program.firstInputs.data(), sizeof(program.firstInputs));
    const Instruction* at = program.code.data();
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
    if (!compareAndSkip<test, skipsIfTrue>(at, registers)) [[unlikely]]                                                \
        return outcome.stopped(at);                                                                                    \
    VX_GO
    VX_GO;
    VX_COMPUTING_STEPS(VX_COMPUTE)
skipUnlessTrue:
skipIfTrue:
    // A skip passes over the steps of a junction's right side where its left decides.
    if (const double left = registers[at->left]; !std::isfinite(left)) [[unlikely]]
        return outcome.stopped(at);
    else {
        registers[at->target] = left;
        at += (left != 0) == (at->operation == static_cast<uint8_t>(VxNumberStep::SkipIfTrue)) ? at->landing : 1;
    }
    VX_GO;
loadNumber:
    registers[at->target] = readLocal(localAt(slots, at->slot), false);
    VX_NEXT;
loadNumeric:
    registers[at->target] = readLocal(localAt(slots, at->slot), true);
    VX_NEXT;
loadLength:
    registers[at->target] = readLength(localAt(slots, at->slot));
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
        return outcome.stopped(at);                                                                                    \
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
        return outcome.stopped(at);
    else
        return outcome.finished(answer);
    // Only the statements of a body run as one program reach the rest. Each ends its statement, after which a flag
    // that is set stops the run.
storeNumber:
    if constexpr (Outcome::kRunsStatements) {
        if (const double number = registers[at->target]; !std::isfinite(number)) [[unlikely]]
            return outcome.stopped(at);
        else if (outcome.storeNumber(*at, number)) [[unlikely]]
            return outcome.after(*at);
        VX_NEXT;
    } else {
        __builtin_unreachable();
    }
storeWritten:
    if constexpr (Outcome::kRunsStatements) {
        if (outcome.storeWritten(*at)) [[unlikely]]
            return outcome.after(*at);
        VX_NEXT;
    } else {
        __builtin_unreachable();
    }
guard:
    if constexpr (Outcome::kRunsStatements) {
        if (const double truth = registers[at->target]; !std::isfinite(truth)) [[unlikely]]
            return outcome.stopped(at);
        else if (truth != 0)
            return outcome.guarded(*at);
        else if (Vxstatementflags.any()) [[unlikely]]
            return outcome.after(*at);
        VX_NEXT;
    } else {
        __builtin_unreachable();
    }
through:
    if constexpr (Outcome::kRunsStatements)
        return outcome.through();
    else
        __builtin_unreachable();
loadNumericPair:
    registers[at->target] = readLocal(localAt(slots, at->slot), true);
    registers[at->third] = readLocal(localAt(slots, at->landing), true);
    VX_NEXT;
moreInputs:
    for (size_t index = kBlock; index < program.codeInputs.size(); index += kBlock)
        std::memcpy(registers + index, program.codeInputs.data() + index, sizeof(double) * kBlock);
    VX_NEXT;
#undef VX_COMPARE_AND_SKIP
#undef VX_COMPUTE
#undef VX_NEXT
#undef VX_GO
}

// The outcome of a run that hands its answer back, in registers of the processor.
struct Answer {
    static constexpr bool kRunsStatements = false;

    static VxNumberRun finished(double number) { return {number, true}; }
    static VxNumberRun stopped(const Instruction*) { return {kVxNoNumber, false}; }
};

template<typename Frame>
bool run(const VxNumberProgram& program, Frame frame, double& answer)
{
    const VxNumberRun run = runSteps(program, frame, Answer{});
    answer = run.answer;
    return run.finished;
}

// The outcomes of a node's run, which its tree gives where the run stops.
struct Condition {
    VxExpression& tree;
    VxExecutionContext& context;

    static bool finished(double truth) { return truth != 0; }
    static constexpr bool kRunsStatements = false;

    bool stopped(const Instruction*) const { return tree.evalCondition(context); }
};

struct Number {
    VxExpression& tree;
    VxExecutionContext& context;
    VxExecValue& other;

    static double finished(double number) { return number; }
    static constexpr bool kRunsStatements = false;

    double stopped(const Instruction*) const { return tree.evalNumber(context, other); }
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

// Statements that store numbers into plain locals, and guards (VxNumberGuard), as one program. They run as the
// statements would between two of which no flag is set: which holds when they begin, and is tested after each. A guard
// whose condition holds ends the run, leaving its status as its "if" would; a statement whose steps stop ends it
// before that statement, which has stored nothing and runs as usual.
class VxNumberStatements final : public VxFlatStatements {
public:
    // What the instructions of a statement end in, by the statement's index in the body.
    struct Statement {
        uint32_t start;               // The statement's first instruction.
        VxValueRef written = nullptr; // Stored as it stands, which the statement owns.
        std::optional<VxNumberGuard> guard = std::nullopt;
    };

    // `sum` is the lone statement's, where it is a sum of two operands, as "put tPos + 1 into tEnd" is, which needs no
    // run while both are at hand.
    VxNumberStatements(VxNumberProgram program, std::vector<Statement> statements, std::optional<VxSimpleSum> sum,
                       uint32_t sumSlot)
        : m_program(std::move(program)),
          m_statements(std::move(statements)),
          m_sum(sum),
          m_sumSlot(sumSlot),
          m_onlyWritten(std::ranges::all_of(m_statements, [](const Statement& each) { return each.written; }))
    {}

    Outcome run(VxExecutionContext& context) const override
    {
        if (Vxstatementflags.any() || Vxhaswatchedvariables || VxMachineStackExhausted()) [[unlikely]]
            return {0};
        if (m_onlyWritten)
            return storeWrittenValues(context);
        if (m_sum) {
            VxVariable* const slots = context.frameSlots();
            if (const double number = m_sum->run(slots); std::isfinite(number)) [[likely]] {
                slots[m_sumSlot].setNumber(number);
                slots[m_sumSlot].synchronize(context);
                return {1};
            }
        }
        return runSteps(m_program, ContextFrame(context), Ran{this, &context});
    }

private:
    // Statements that each store a written value, as "put 0 into tSum" does, need no steps.
    [[gnu::noinline]] Outcome storeWrittenValues(VxExecutionContext& context) const
    {
        VxVariable* const slots = context.frameSlots();
        size_t ran = 0;
        for (const Statement& statement : m_statements) {
            ::storeWritten(context, slots[m_program.code[statement.start].slot], statement.written);
            ++ran;
            if (Vxstatementflags.any()) [[unlikely]]
                break;
        }
        return {ran};
    }

    // The outcome of a run of the statements, which does their stores and reports how many ran.
    struct Ran {
        static constexpr bool kRunsStatements = true;

        // Pointers, which a call passes in the processor's registers.
        const VxNumberStatements* statements;
        VxExecutionContext* context;

        // Each of the following is true where a flag that is set stops the run after the statement.
        bool storeNumber(const Instruction& at, double number) const
        {
            VxVariable& variable = context->frameSlots()[at.slot];
            variable.setNumber(number);
            variable.synchronize(*context);
            return Vxstatementflags.any();
        }
        bool storeWritten(const Instruction& at) const
        {
            ::storeWritten(*context, context->frameSlots()[at.slot], statements->m_statements[at.landing].written);
            return Vxstatementflags.any();
        }

        Outcome after(const Instruction& at) const { return {at.landing + size_t{1}}; }
        Outcome guarded(const Instruction& at) const
        {
            const VxNumberGuard& guard = *statements->m_statements[at.landing].guard;
            context->setPosition(guard.line, guard.column);
            return {at.landing + size_t{1}, guard.status};
        }
        Outcome through() const { return {statements->m_statements.size()}; }
        // The statements before the one whose instruction stopped ran.
        [[gnu::noinline]] Outcome stopped(const Instruction* at) const
        {
            const auto place = static_cast<uint32_t>(at - statements->m_program.code.data());
            const auto after = std::ranges::upper_bound(statements->m_statements, place, {}, &Statement::start);
            return {static_cast<size_t>(after - statements->m_statements.begin()) - 1};
        }
        static Outcome finished(double) { __builtin_unreachable(); } // No statement's program ends so.
    };

    VxNumberProgram m_program;
    std::vector<Statement> m_statements;
    std::optional<VxSimpleSum> m_sum;
    uint32_t m_sumSlot;
    bool m_onlyWritten;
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
        : m_program(std::move(program)), m_statementOfStep(std::move(statementOfStep))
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
    // One run, from the reading of the locals to the storing of their numbers, with its registers and their marks.
    class Run {
    public:
        Run(const VxNumberLoop& loop, VxExecutionContext& context, VxLoopBounds& bounds)
            : m_loop(loop), m_context(context), m_bounds(bounds), m_slots(context.frameSlots())
        {
            const size_t count = loop.m_program.registers.size();
            std::ranges::copy(loop.m_program.registers, m_registers);
            std::fill_n(m_exact, count, Mark::Off);
            std::fill_n(m_stored, count, Mark::Off);
            for (const VxNumberProgram::Load& load : loop.m_program.loads) {
                const VxExecValue& value = m_slots[load.slot].value();
                m_registers[load.target] = readLocal(value, true);
                m_exact[load.target] = value.isDouble() ? Mark::On : Mark::Off;
            }
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        ~Run()
        {
            for (const auto& [slot, local] : m_loop.m_stores) {
                if (m_stored[local] == Mark::On) {
                    m_slots[slot].setNumber(m_registers[local]);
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
            double* const registers = m_registers;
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
        double m_registers[VxNumberProgram::kMaxRegisters];
        // Of each local's register: whether its local holds a number, and whether a number stored since the run began
        // has yet to reach its slot.
        Mark m_exact[VxNumberProgram::kMaxRegisters];
        Mark m_stored[VxNumberProgram::kMaxRegisters];
    };

    VxNumberProgram m_program;
    std::vector<uint32_t> m_statementOfStep;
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
    using Statement = VxNumberStatements::Statement;
    VxNumberProgram program;
    std::vector<Statement> statements;
    std::optional<VxSimpleSum> sum;
    uint32_t sumSlot = 0;
    for (const std::unique_ptr<VxStatement>& each : body) {
        const auto index = static_cast<uint16_t>(statements.size());
        const auto start = static_cast<uint32_t>(program.code.size());
        if (index == UINT16_MAX || start + 1 >= UINT16_MAX)
            break;
        if (const std::optional<VxNumberGuard> guard = each->numberGuard()) {
            VxNumberProgram condition = *guard->condition;
            writeCode(condition, false);
            if (!appendCode(program, condition, {static_cast<uint8_t>(Operation::Guard), 0, 0, 0, 0, index, 0}))
                break;
            statements.push_back({start, nullptr, guard});
            continue;
        }
        VxNumberProgram part;
        VxNumberProgramWriter writer(part);
        const std::optional<VxNumberStore> store = each->writeSteps(writer);
        if (!store)
            break;
        if (store->written != nullptr) {
            program.code.push_back({static_cast<uint8_t>(Operation::StoreWritten), 0, 0, 0, 0, index, store->slot});
            statements.push_back({start, store->written});
            continue;
        }
        part.answer = store->value;
        if (statements.empty()) {
            sum = VxSimpleSum::of(part);
            sumSlot = store->slot;
        }
        writeCode(part, false);
        if (!appendCode(program, part, {static_cast<uint8_t>(Operation::StoreNumber), 0, 0, 0, 0, index, store->slot}))
            break;
        statements.push_back({start});
    }
    if (statements.empty())
        return nullptr;
    if (statements.size() != 1)
        sum.reset();
    program.code.push_back({static_cast<uint8_t>(Operation::Through), 0, 0, 0, 0, 0, 0});
    if (finishCode(program)) {
        for (Statement& statement : statements)
            ++statement.start;
    }
    return std::make_unique<VxNumberStatements>(std::move(program), std::move(statements), sum, sumSlot);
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

std::unique_ptr<const VxNumberProgram> VxWriteArithmeticProgram(const VxExpression& expression)
{
    std::unique_ptr<const VxNumberProgram> program = VxWriteNumberProgramOfAnySize(expression);
    if (program == nullptr)
        return nullptr;
    const auto isArithmetic = [](VxNumberStep kind) {
        using enum VxNumberStep;
        return (kind >= Add && kind <= Power) || (kind >= MultiplyAdd && kind <= ModByWhole);
    };
    const bool answers = std::ranges::any_of(
        program->steps, [&](const Step& step) { return step.target == program->answer && isArithmetic(step.kind); });
    return answers ? std::move(program) : nullptr;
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

VxNumberRun VxRunNumberProgramOn(const VxNumberProgram& program, const VxExecutionContext& context)
{
    return runSteps(program, ContextFrame(context), Answer{});
}

VxNumberRun VxRunNumberProgramOn(const VxNumberProgram& program, const VxVariable* slots)
{
    return runSteps(program, SlotsFrame{slots}, Answer{});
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
