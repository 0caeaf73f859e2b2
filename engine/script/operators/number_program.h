// Whole trees of arithmetic and comparisons, run as one flat program.
//
// When every leaf of a tree of arithmetic, comparisons, "and", "or", "not" and parentheses is a written number, a
// plain local, the length of one or the code of one of its characters, the tree runs as a list of steps over
// registers, without a virtual call per node. The program gives up, having changed nothing, whenever a local holds
// what the tree would not read as a number there, or an operation would throw; the tree then runs as it always does
// and reports what it must. Both ways compute every number with the same functions in the same order, so they give
// the same answers.

#pragma once

#include "engine/core/values/exec_status.h"
#include "engine/script/expression.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class VxFlatLoop;
class VxFlatStatements;
class VxOperand;
class VxStatement;
class VxVariableReference;

enum class VxNumberStep : uint8_t {
    // target = left op right, on numbers.
    Add,
    Subtract,
    Multiply,
    Divide,
    Div,
    Mod,
    Wrap,
    Power,
    // target = 1 or 0, from two numbers.
    Below,
    AtMost,
    Above,
    AtLeast,
    Equal,
    NotEqual,
    // On truths: target = !left, target = left.
    Not,
    Copy,
    // A product and the sum or difference that takes it, as one step: target = left * right + third,
    // left * right - third, third - left * right.
    MultiplyAdd,
    MultiplySubtract,
    SubtractProduct,
    // target = left mod right, where right is a written whole number above 0.
    ModByWhole,
    // target = left, and the next `right` steps are skipped when left is false or true.
    SkipUnlessTrue,
    SkipIfTrue,
    // target = the local of VxNumberProgram::lateLoads[left], read only where the steps reach it.
    Load,
    // target = the code of the native character at place `left` of the text of the local VxNumberProgram::texts[right],
    // as charToNum gives it outside useUnicode; no number where the text is not native or has no character there.
    CharacterCode,
    // Only in loops, whose locals stay in their registers (VxCompileNumberLoop):
    // target = left where left's local holds a number, not text that reads as one; else no number.
    Exact,
    // The loop ends where the truth of left is not `right`.
    Test,
    // The loop of a count ends where no iteration is left, and otherwise counts one more.
    CountDown,
    // The loop of a variable, the local of register `target`, ends where it has reached the last value, and otherwise
    // steps it; a local that holds no number of its own asks for the usual way.
    CountUp,
    // The local of register `target` takes left, a number, or the written value of store `right`, whose number
    // left is.
    Store,
    StoreWritten,
    // Goes back to the first step, the last of a loop's.
    Repeat,
    // The same where a turn may store nothing, as where the part of an "if" that stores is skipped: a statement flag
    // that is set stops the run after the body, as it does after a store.
    RepeatAttentively,
};

// What a tree or a step gives: a number, or a truth held as 1 or 0.
enum class VxNumberKind : uint8_t { Number, Truth };

using VxNumberRegister = uint8_t;

// The steps of one tree, and where its operands come from.
struct VxNumberProgram {
    struct Step {
        VxNumberStep kind;
        VxNumberRegister target;
        VxNumberRegister left;
        VxNumberRegister right; // A count of steps, for the skips.
        VxNumberRegister third;
    };
    // How a local may be read: as a number only, or also as text that reads as one (a variable given a written
    // number holds it as a name, and a piece of a list as text), which arithmetic and comparisons take, and a local
    // copied as it stands, or compared in a loop that keeps its registers, may not.
    // A load of `length` takes the number of characters of the text that the local holds, where that is simply its
    // count of units; for any other value it gives no number.
    struct Load {
        uint32_t slot;
        VxNumberRegister target;
        bool takesText;
        bool length = false;
    };
    // A store of a loop: the local's slot, and the written value that it takes, if any.
    struct LoopStore {
        uint32_t slot;
        VxValueRef written;
    };
    // What a run of a program that is no loop follows (VxPrepareNumberProgram): its loads and its steps in one list
    // that ends in a last instruction, a comparison and the skip that takes its truth made one, and each skip told
    // where it lands.
    struct Instruction {
        uint8_t operation; // Of a list that only the runner knows.
        VxNumberRegister target;
        VxNumberRegister left;
        VxNumberRegister right;
        VxNumberRegister third; // Of the fused steps; of a comparison made one with its skip, the skip's target.
        uint16_t landing;       // Of a skip: how many instructions on it lands.
        uint32_t slot;          // Of a load, the place of its local's slot in bytes; of a store, the slot.
    };
    static constexpr size_t kMaxRegisters = 256;
    // The last slot of a frame that a program that is no loop reads.
    static constexpr uint32_t kMostLoadedSlot = UINT32_MAX / 64;

    // The registers as a run begins: written numbers stand in theirs, and the steps write the others. A run keeps its
    // registers on the machine stack, from a copy of these, so that a program holds nothing of any run.
    std::vector<double> registers;
    // The locals read as a run begins, and those read by a Load step, on a side of "and" or "or" that may be skipped.
    std::vector<Load> loads;
    std::vector<Load> lateLoads;
    std::vector<Step> steps;
    std::vector<LoopStore> stores;
    // The slots of the locals whose characters CharacterCode steps read.
    std::vector<uint32_t> texts;
    std::vector<Instruction> code;
    // The registers that no instruction writes, which `code` numbers first, with what they hold as a run begins, in
    // one block of kCopiedTogether or more: a run copies these and nothing else. The first block stands in the
    // program too, where a run begins by copying it.
    std::vector<double> codeInputs;
    static constexpr size_t kCopiedTogether = 4;
    std::array<double, kCopiedTogether> firstInputs{};
    VxNumberRegister answer = 0;
    VxNumberKind kind = VxNumberKind::Number;
    // Steps on written numbers alone, worked out as the program was written: work that the nodes would do at each
    // run, which counts towards whether the program is worth running in their place.
    uint32_t foldedSteps = 0;
};

// Works out, as the program is written, a step that computes from two written numbers, as "-1" does from 0 and 1: its
// target then stands in its register from the start, as a written number does. Only a finite answer is kept; false,
// and the step is left to give any other at each run, where the answer is not finite or the step is no such step.
bool VxNumberProgramFoldWritten(const VxNumberProgram::Step& step, std::vector<double>& registers);

// Where a statement that only stores a number into a plain local puts it: the number in a register, or a written
// value as it stands, which the statement owns.
struct VxNumberStore {
    uint32_t slot;
    VxNumberRegister value;
    VxValueRef written = nullptr;
};

// An "if" without an else-part whose condition is numbers and whose then-part only leaves a status, as "if tX < 0 then
// next repeat" does: the condition's program, which the statement owns, the status, and where the then-part stands.
struct VxNumberGuard {
    const VxNumberProgram* condition;
    VxExecStatus status;
    uint32_t line;
    uint32_t column;
};

// An "if" whose then-part, and else-part if any, is one statement: its condition and its parts, which a loop's
// program may write as steps where each part only stores a number into a plain local.
struct VxNumberBranches {
    const VxExpression* condition;
    const VxStatement* whenTrue;
    const VxStatement* whenFalse; // Null without an else-part.
};

// What decides whether a loop goes on: the condition of a "repeat while" (`wanted` true) or "repeat until", the
// plain local of a "repeat with", nothing for a "repeat forever", or else the count of a "repeat" a number of times.
struct VxNumberLoopHead {
    const VxExpression* condition = nullptr;
    bool wanted = true;
    const VxVariableReference* variable = nullptr;
    bool forever = false;
};

// What operators and statements write themselves through (VxOperator::writeSteps, VxStatement::writeSteps). Each
// operation answers the register that will hold the value, or nullopt when that cannot be written as steps.
class VxNumberProgramWriter {
public:
    // In a loop's program (`isLoop`), each local has one register, which holds it from one iteration to the next.
    explicit VxNumberProgramWriter(VxNumberProgram& program, bool isLoop = false) : m_program(program), m_isLoop(isLoop)
    {}

    // An operand or an expression as a value of the kind. `takesText` is VxNumberProgram::Load's.
    std::optional<VxNumberRegister> write(const VxOperand& operand, VxNumberKind kind, bool takesText = true);
    std::optional<VxNumberRegister> write(const VxExpression& expression, VxNumberKind kind, bool takesText = true);
    std::optional<VxNumberRegister> writeLocal(uint32_t slot, bool takesText);
    // The length of the text in a local, outside loops.
    std::optional<VxNumberRegister> writeLength(uint32_t slot);
    // The code of a character of the text in a local, at the place of VxExpression::characterCodeSource; outside
    // loops.
    std::optional<VxNumberRegister> writeCharacterCode(const VxExpression::CharacterCodeSource& source);
    std::optional<VxNumberRegister> writeConstant(double number);

    // Arithmetic on two numbers.
    std::optional<VxNumberRegister> writeArithmetic(VxNumberStep step, const VxOperand& left, const VxOperand& right);
    std::optional<VxNumberRegister> writeArithmetic(VxNumberStep step, std::optional<VxNumberRegister> left,
                                                    std::optional<VxNumberRegister> right)
    {
        return emit(step, left, right);
    }
    // A comparison of two numbers. Only an order test beside a written number reads its other side as arithmetic does.
    std::optional<VxNumberRegister> writeComparison(VxNumberStep step, const VxOperand& left, const VxOperand& right);
    // "and" (`isAnd`) or "or", whose right operand runs only when the left does not decide.
    std::optional<VxNumberRegister> writeJunction(bool isAnd, const VxOperand& left, const VxOperand& right);
    std::optional<VxNumberRegister> writeNot(const VxOperand& operand);

    // Of a loop: what tests its head, and a statement of its body, which a store ends, or a store in each part of
    // an "if" (VxNumberBranches).
    [[nodiscard]] bool writeHead(const VxNumberLoopHead& head);
    [[nodiscard]] bool writeStatement(const VxStatement& statement);
    // The step that goes round again, after the last statement.
    [[nodiscard]] bool writeEnd();

private:
    std::optional<VxNumberRegister> loopLocal(uint32_t slot, bool reads);
    [[nodiscard]] bool writeBranches(const VxNumberBranches& branches);
    [[nodiscard]] bool writeGuard(const VxExpression& condition, VxExecStatus status);
    [[nodiscard]] bool writePart(const VxStatement& part);
    // The store of a part of an "if" is `conditional`.
    [[nodiscard]] bool writeStore(const VxNumberStore& store, bool conditional = false);
    std::optional<VxNumberRegister> load(uint32_t slot, bool takesText, bool length);
    std::optional<VxNumberRegister> newRegister();
    std::optional<VxNumberRegister> emit(VxNumberStep step, std::optional<VxNumberRegister> left,
                                         std::optional<VxNumberRegister> right);
    bool fuseWithProduct(VxNumberStep step, VxNumberRegister target, VxNumberRegister left, VxNumberRegister right);

    VxNumberProgram& m_program;
    const bool m_isLoop;
    // Of a loop: each local's slot and register, and the registers of the locals that the statements written so far
    // have given a number of their own.
    std::vector<std::pair<uint32_t, VxNumberRegister>> m_locals;
    std::vector<VxNumberRegister> m_numbered;
    // Of a loop: the skips of "next repeat", which land on the step that goes round again, and whether every turn
    // that goes round stores something.
    std::vector<size_t> m_nextRepeats;
    bool m_storesEveryTurn = false;
    // Outside loops: how many sides of "and" and "or" that may be skipped enclose the steps being written, and the
    // late loads that have run by then wherever the run reaches them.
    uint32_t m_skippable = 0;
    std::vector<uint8_t> m_lateLoadsRun;
};

// The first statements of a body that each only store a number into a plain local or are guards (VxNumberGuard), as
// programs; null when the first statement is none of them.
std::unique_ptr<VxFlatStatements> VxCompileNumberStatements(std::span<const std::unique_ptr<VxStatement>> body);

// A loop whose head and every statement of whose body can run as programs, as one program that runs iteration after
// iteration; null where they cannot.
std::unique_ptr<VxFlatLoop> VxCompileNumberLoop(const VxNumberLoopHead& head,
                                                std::span<const std::unique_ptr<VxStatement>> body);

// Replaces a tree that can run as a program by a node that runs it so; otherwise does the same for the operands of an
// operator at the root.
void VxInstallNumberPrograms(VxExpressionPtr& expression);

// The tree that a program runs in place of, where the expression is one that VxInstallNumberPrograms put in; else
// null.
const VxExpression* VxNumberProgramTreeOf(const VxExpression& expression);
// The program of a node that VxInstallNumberPrograms made, where it gives a number; otherwise null.
const VxNumberProgram* VxNumberProgramOf(const VxExpression& expression);
// A program of the tree that gives a value of the kind, also where it is a single step, which VxInstallNumberPrograms
// leaves to the node: for a caller that runs it in place of evaluating the node, where that saves the calls of an
// evaluation and of making its value. Null where the tree cannot run as a program or gives the other kind.
std::unique_ptr<const VxNumberProgram> VxWriteNumberProgramOfAnySize(const VxExpression& expression,
                                                                     VxNumberKind kind = VxNumberKind::Number);
// The same of a number whose last step is arithmetic, which gives a number of no kind of its own, as the tree's does:
// null for a character's code, which charToNum gives as a whole number that prints without the numberFormat, and for a
// number that the tree gives as it was written.
std::unique_ptr<const VxNumberProgram> VxWriteArithmeticProgram(const VxExpression& expression);
// Runs it on the context's frame, or on the slots of the frame of a handler's run, where useUnicode is off as every run
// begins: whether the run finished, and its answer if so, which come back in the processor's registers. A run that
// does not finish has changed nothing, and the node must be evaluated instead.
struct VxNumberRun {
    double answer;
    bool finished;
};
VxNumberRun VxRunNumberProgramOn(const VxNumberProgram& program, const VxExecutionContext& context);
VxNumberRun VxRunNumberProgramOn(const VxNumberProgram& program, const VxVariable* slots);

inline bool VxRunNumberProgram(const VxNumberProgram& program, const VxExecutionContext& context, double& answer)
{
    const VxNumberRun run = VxRunNumberProgramOn(program, context);
    answer = run.answer;
    return run.finished;
}

inline bool VxRunNumberProgram(const VxNumberProgram& program, const VxVariable* slots, double& answer)
{
    const VxNumberRun run = VxRunNumberProgramOn(program, slots);
    answer = run.answer;
    return run.finished;
}

// The number that a local holding no number of its own reads as, as programs read it: a whole number a function gave,
// an element's shared number, or text or a name that remembers a number or is plain decimal text, which then
// remembers it. kVxNoNumber for empty text, for text that reads as no number and for text that only the whole
// conversion can judge (digits after a leading zero, which convertOctals may read as octal; text that is not native).
double VxReadNumberOfLocal(const VxExecValue& value);

// The program of such a node that gives a truth, held as 1 or 0, and the tree that answers where it stops; otherwise
// null.
struct VxNumberCondition {
    const VxNumberProgram* program;
    VxExpression* tree;
};
VxNumberCondition VxNumberConditionOf(VxExpression& expression);
