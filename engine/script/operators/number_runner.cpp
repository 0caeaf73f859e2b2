// The runners of number programs: the threaded loop that follows the instructions of a tree or of a body's
// statements, the loop that runs iteration after iteration over a loop's steps, and the nodes and statements that run
// them in place of the trees they were written from. Locals are read here, as each instruction that loads one asks.

#include "engine/script/operators/number_code.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/script/control/loops.h"
#include "engine/script/literal.h"
#include "engine/script/operators/operator.h"
#include "engine/script/statement.h"
#include "engine/script/variable_reference.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <array>
#include <cstring>

namespace {

using namespace VxNumberCode;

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

[[gnu::always_inline]] inline const VxExecValue& localAt(const VxVariable* slots, uint32_t place)
{
    return reinterpret_cast<const VxVariable*>(reinterpret_cast<const char*>(slots) + place)->value();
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

#define VX_LABEL_ADDRESS(label, kind) &&label,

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
    // A truth is 1 or 0; anything else, as the NaN of a comparison that could not tell, sends the "if" to its tree.
    if constexpr (Outcome::kRunsStatements) {
        if (const double truth = registers[at->target]; truth != 0) {
            if (truth == 1) [[likely]]
                return outcome.guarded(*at);
            return outcome.stopped(at);
        }
        if (Vxstatementflags.any()) [[unlikely]]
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
    using Statement = VxNumberCode::StatementCode;

    explicit VxNumberStatements(VxNumberCode::StatementsCode code)
        : m_program(std::move(code.program)),
          m_statements(std::move(code.statements)),
          m_sum(code.sum),
          m_sumSlot(code.sumSlot),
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

    size_t size() const override { return m_statements.size(); }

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
    static constexpr uint32_t kHead = VxNumberCode::LoopCode::kHead;

    explicit VxNumberLoop(VxNumberCode::LoopCode code)
        : m_program(std::move(code.program)), m_statementOfStep(std::move(code.statementOfStep))
    {
        const std::optional<uint32_t> counter = code.counter; // The slot of a "repeat with" variable.
        for (const Step& step : m_program.steps) {
            const bool isNew =
                std::ranges::none_of(m_stores, [&](const auto& known) { return known.second == step.target; });
            if (step.kind == VxNumberStep::Store && isNew)
                m_stores.emplace_back(m_program.stores[step.right].slot, step.target);
            else if (step.kind == VxNumberStep::CountUp && isNew)
                m_stores.emplace_back(*counter, step.target);
            const bool readsMark = step.kind == VxNumberStep::Exact;
            const bool marks = step.kind == VxNumberStep::CountUp || step.kind == VxNumberStep::Store ||
                               step.kind == VxNumberStep::StoreWritten;
            if (const VxNumberRegister local = readsMark ? step.left : step.target;
                (readsMark || marks) && std::ranges::find(m_marked, local) == m_marked.end())
                m_marked.push_back(local);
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
            std::ranges::copy(loop.m_program.registers, m_registers);
            for (const VxNumberRegister local : loop.m_marked) {
                m_exact[local] = Mark::Off;
                m_stored[local] = Mark::Off;
            }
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
        // has yet to reach its slot. Only those of VxNumberLoop::m_marked and of the loads are ever read.
        Mark m_exact[VxNumberProgram::kMaxRegisters];
        Mark m_stored[VxNumberProgram::kMaxRegisters];
    };

    VxNumberProgram m_program;
    std::vector<uint32_t> m_statementOfStep;
    std::vector<std::pair<uint32_t, VxNumberRegister>> m_stores; // The slot and register of each local stored.
    // The registers whose marks a step reads or sets, which a run clears as it begins; the loads set their own.
    std::vector<VxNumberRegister> m_marked;
};

} // namespace

std::unique_ptr<VxFlatStatements> VxCompileNumberStatements(std::span<const std::unique_ptr<VxStatement>> body)
{
    std::optional<VxNumberCode::StatementsCode> code = VxNumberCode::writeStatements(body);
    return code ? std::make_unique<VxNumberStatements>(std::move(*code)) : nullptr;
}

std::unique_ptr<VxFlatLoop> VxCompileNumberLoop(const VxNumberLoopHead& head,
                                                std::span<const std::unique_ptr<VxStatement>> body)
{
    std::optional<VxNumberCode::LoopCode> code = VxNumberCode::writeLoop(head, body);
    return code ? std::make_unique<VxNumberLoop>(std::move(*code)) : nullptr;
}

void VxInstallNumberPrograms(VxExpressionPtr& expression)
{
    auto* root = dynamic_cast<VxOperator*>(expression.get());
    if (root == nullptr)
        return;
    std::optional<VxNumberProgram> program = VxNumberCode::writeProgram(*root);
    if (!program || !VxNumberCode::isWorthRunning(*program))
        return root->installNumberPrograms();
    expression = std::make_unique<VxNumberProgramExpression>(std::move(expression), std::move(*program));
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

#undef VX_LABEL_ADDRESS
#undef VX_COMPUTING_STEPS
