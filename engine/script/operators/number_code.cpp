// How the steps of a program become the instructions that a run follows: the loads first, a comparison and the skip
// that takes its truth made one, the registers numbered so that a run copies only those that no instruction writes,
// the parts of a body's statements joined into one program; and the steps worked out from written numbers alone as
// the program is written.

#include "engine/script/operators/number_code.h"

#include "engine/script/operators/operator.h"
#include "engine/script/statement.h"
#include "engine/script/variable_reference.h"

#include <algorithm>
#include <array>
#include <bit>

namespace VxNumberCode {

namespace {

Operation loadOperation(const VxNumberProgram::Load& load)
{
    if (load.length)
        return Operation::LoadLength;
    return load.takesText ? Operation::LoadNumeric : Operation::LoadNumber;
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
    // Inputs that hold the same number share one register, as the 0 and 1 that several statements compare with do, so
    // that a run has fewer to copy.
    const auto sameInput = [&](size_t index) {
        return std::ranges::find_if(program.codeInputs, [&](double input) {
            return std::bit_cast<uint64_t>(input) == std::bit_cast<uint64_t>(program.registers[index]);
        });
    };
    for (size_t index = 0; index < count; ++index) {
        if (read[index] && !written[index]) {
            const auto same = sameInput(index);
            renumbered[index] = static_cast<VxNumberRegister>(same - program.codeInputs.begin());
            if (same == program.codeInputs.end())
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

// Where each register of a part goes in the longer program that it joins.
using Places = std::array<VxNumberRegister, VxNumberProgram::kMaxRegisters>;

// Adds the instructions of a program written by writeCode (without finishing) to those of a longer one, each register
// at its place, its end made the instruction `last`, which takes the register of its answer. False, having added
// nothing, where the longer program would have too many registers or instructions.
bool appendCode(VxNumberProgram& longer, const VxNumberProgram& part, const Places& places, Instruction last)
{
    const size_t start = longer.code.size();
    if (longer.registers.size() + part.registers.size() > VxNumberProgram::kMaxRegisters ||
        start + part.code.size() + 1 > UINT16_MAX)
        return false;
    longer.registers.insert(longer.registers.end(), part.registers.begin(), part.registers.end());
    const auto moved = [&](VxNumberRegister place) { return places[place]; };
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

// What the locals hold where the next of a body's statements begins, as far as the run of their program knows: the
// register that an earlier statement read a local into, the way it read it, or the number that it stored there. No
// statement of the program changes a local but by its store, so a later statement takes the register in place of
// reading the slot again.
class KnownLocals {
public:
    std::optional<VxNumberRegister> find(const VxNumberProgram::Load& load) const
    {
        const auto known = std::ranges::find_if(m_known, [&](const Known& each) {
            return each.slot == load.slot && each.takesText == load.takesText && each.length == load.length;
        });
        return known != m_known.end() ? std::optional(known->place) : std::nullopt;
    }

    void read(const VxNumberProgram::Load& load, VxNumberRegister place)
    {
        m_known.push_back({load.slot, load.takesText, load.length, place});
    }

    // A statement stored the number in the register, or a written value where there is none. A local that holds a
    // number reads as that number whether text may be read or not; it has no length.
    void stored(uint32_t slot, std::optional<VxNumberRegister> number)
    {
        std::erase_if(m_known, [&](const Known& each) { return each.slot == slot; });
        if (number) {
            m_known.push_back({slot, false, false, *number});
            m_known.push_back({slot, true, false, *number});
        }
    }

private:
    struct Known {
        uint32_t slot;
        bool takesText;
        bool length;
        VxNumberRegister place;
    };
    std::vector<Known> m_known;
};

// Adds the instructions of a statement's program to those of the body's, ending in `last`: its first loads of locals
// that the run knows already become that register, and the others tell the statements after it what they read.
bool appendStatement(VxNumberProgram& longer, VxNumberProgram part, KnownLocals& known, Instruction last)
{
    Places places{};
    const size_t base = longer.registers.size();
    for (size_t place = 0; place < part.registers.size(); ++place)
        places[place] = static_cast<VxNumberRegister>(base + place);
    std::erase_if(part.loads, [&](const VxNumberProgram::Load& load) {
        const std::optional<VxNumberRegister> register_ = known.find(load);
        if (register_)
            places[load.target] = *register_;
        return register_.has_value();
    });
    writeCode(part, false);
    if (!appendCode(longer, part, places, last))
        return false;
    for (const VxNumberProgram::Load& load : part.loads)
        known.read(load, places[load.target]);
    return true;
}

// Fewer steps than this gain nothing over the nodes' own ways with written numbers and locals.
constexpr size_t kWorthwhileSteps = 2;

} // namespace

// The length of a local counts as a step, since the node finds it only through the function's own evaluation, and so
// does a step worked out as the program was written ("-1"), which the nodes would work out at each run. A product fused
// with its sum stands for the two nodes that it does the work of.
bool isWorthRunning(const VxNumberProgram& program)
{
    std::ptrdiff_t nodes = 0;
    for (const Step& step : program.steps) {
        using enum VxNumberStep;
        if (step.kind != Load)
            nodes += step.kind == MultiplyAdd || step.kind == MultiplySubtract || step.kind == SubtractProduct ? 2 : 1;
    }
    return nodes + static_cast<std::ptrdiff_t>(program.foldedSteps) +
               std::ranges::count_if(program.loads, [](const VxNumberProgram::Load& load) { return load.length; }) +
               std::ranges::count_if(program.lateLoads,
                                     [](const VxNumberProgram::Load& load) { return load.length; }) >=
           static_cast<std::ptrdiff_t>(kWorthwhileSteps);
}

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

void prepare(VxNumberProgram& program)
{
    writeCode(program, true);
    std::ignore = finishCode(program);
}

std::optional<StatementsCode> writeStatements(std::span<const std::unique_ptr<VxStatement>> body)
{
    StatementsCode code;
    VxNumberProgram& program = code.program;
    std::vector<StatementCode>& statements = code.statements;
    KnownLocals known;
    for (const std::unique_ptr<VxStatement>& each : body) {
        const auto index = static_cast<uint16_t>(statements.size());
        const auto start = static_cast<uint32_t>(program.code.size());
        if (index == UINT16_MAX || start + 1 >= UINT16_MAX)
            break;
        if (const std::optional<VxNumberGuard> guard = each->numberGuard()) {
            if (!appendStatement(program, *guard->condition, known,
                                 {static_cast<uint8_t>(Operation::Guard), 0, 0, 0, 0, index, 0}))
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
            known.stored(store->slot, std::nullopt);
            continue;
        }
        part.answer = store->value;
        if (statements.empty()) {
            code.sum = VxSimpleSum::of(part);
            code.sumSlot = store->slot;
        }
        if (!appendStatement(program, std::move(part), known,
                             {static_cast<uint8_t>(Operation::StoreNumber), 0, 0, 0, 0, index, store->slot}))
            break;
        known.stored(store->slot, program.code.back().target);
        statements.push_back({start});
    }
    if (statements.empty())
        return std::nullopt;
    if (statements.size() != 1)
        code.sum.reset();
    program.code.push_back({static_cast<uint8_t>(Operation::Through), 0, 0, 0, 0, 0, 0});
    if (finishCode(program)) {
        for (StatementCode& statement : statements)
            ++statement.start;
    }
    return code;
}

std::optional<LoopCode> writeLoop(const VxNumberLoopHead& head, std::span<const std::unique_ptr<VxStatement>> body)
{
    LoopCode code;
    VxNumberProgram& program = code.program;
    VxNumberProgramWriter writer(program, true);
    if (!writer.writeHead(head))
        return std::nullopt;
    std::vector<uint32_t>& statementOfStep = code.statementOfStep;
    statementOfStep.assign(program.steps.size(), LoopCode::kHead);
    for (const std::unique_ptr<VxStatement>& statement : body) {
        if (!writer.writeStatement(*statement))
            return std::nullopt;
        statementOfStep.resize(program.steps.size(), static_cast<uint32_t>(&statement - body.data()));
    }
    if (!writer.writeEnd())
        return std::nullopt;
    statementOfStep.push_back(static_cast<uint32_t>(body.size()));
    code.counter = head.variable ? std::optional(head.variable->slot()) : std::nullopt;
    return code;
}

} // namespace VxNumberCode

using namespace VxNumberCode;

namespace {

// The steps that compute, each as a function, by their VxNumberStep.
using Computation = void (*)(const Step&, double*);
#define VX_COMPUTATION(label, kind) &compute<VxNumberStep::kind, Step>,
constexpr Computation kComputations[] = {VX_COMPUTING_STEPS(VX_COMPUTATION)};
#undef VX_COMPUTATION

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

#undef VX_COMPUTING_STEPS
