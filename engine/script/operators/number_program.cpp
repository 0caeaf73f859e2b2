#include "engine/script/operators/number_program.h"

#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/exec/control/loops.h"
#include "engine/exec/logic.h"
#include "engine/exec/math/arithmetic.h"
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

// A local that holds no number but a written one, kept as a name which remembers what it reads as (VxNumberOrOther).
[[gnu::noinline]] double readNumericName(const VxExecValue& value)
{
    double number;
    if (value.kind() == VxExecValueKind::NameRef && VxStringGetNumericValue(VxNameGetString(value.asName()), number))
        return number;
    return kVxNoNumber;
}

[[gnu::always_inline]] inline double readLocal(const VxExecValue& value, bool takesText)
{
    if (value.isDouble()) [[likely]]
        return value.asDouble();
    return takesText ? readNumericName(value) : kVxNoNumber;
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

double power(double base, double exponent)
{
    return std::isfinite(base) ? computeByFinite<VxMathPower>(base, exponent) : kVxNoNumber;
}

bool numbersDiffer(double left, double right)
{
    return !VxLogicNumbersAreEqual(left, right);
}

// A truth is 1 or 0.
template<bool (*test)(double, double)>
[[gnu::always_inline]] inline double compare(double left, double right)
{
    if (!std::isfinite(left) || !std::isfinite(right)) [[unlikely]]
        return kVxNoNumber;
    return test(left, right) ? 1 : 0;
}

// Runs the steps. False, having changed no variable, when the tree must run instead.
[[gnu::always_inline]] inline bool runSteps(const VxNumberProgram& program, const VxVariable* slots, double& answer)
{
    double* const registers = program.registers.data();
    for (const VxNumberProgram::Load& load : program.loads)
        registers[load.target] = readLocal(slots[load.slot].value(), load.takesText);

    using enum VxNumberStep;
    for (const Step *step = program.steps.data(), *end = step + program.steps.size(); step != end; ++step) {
        double& target = registers[step->target];
        const double left = registers[step->left];
        if (step->kind > SubtractProduct)
            __builtin_unreachable(); // Spares the switch its test of the range.
        switch (step->kind) {
        case Add: target = left + registers[step->right]; break;
        case Subtract: target = left - registers[step->right]; break;
        case Multiply: target = left * registers[step->right]; break;
        case Divide: target = computeByFinite<VxMathDivide>(left, registers[step->right]); break;
        case Div: target = computeByFinite<VxMathDiv>(left, registers[step->right]); break;
        case Mod: target = computeByFinite<VxMathMod>(left, registers[step->right]); break;
        case Wrap: target = computeByFinite<VxMathWrap>(left, registers[step->right]); break;
        case Power: target = power(left, registers[step->right]); break;
        case Below: target = compare<VxLogicIsBelow>(left, registers[step->right]); break;
        case AtMost: target = compare<VxLogicIsAtMost>(left, registers[step->right]); break;
        case Above: target = compare<VxLogicIsAbove>(left, registers[step->right]); break;
        case AtLeast: target = compare<VxLogicIsAtLeast>(left, registers[step->right]); break;
        case Equal: target = compare<VxLogicNumbersAreEqual>(left, registers[step->right]); break;
        case NotEqual: target = compare<numbersDiffer>(left, registers[step->right]); break;
        case Not: target = 1 - left; break;
        case Copy: target = left; break;
        case SkipUnlessTrue:
        case SkipIfTrue:
            if (!std::isfinite(left)) [[unlikely]]
                return false;
            target = left;
            if ((left != 0) == (step->kind == SkipIfTrue))
                step += step->right;
            break;
        case MultiplyAdd: target = left * registers[step->right] + registers[step->third]; break;
        case MultiplySubtract: target = left * registers[step->right] - registers[step->third]; break;
        case SubtractProduct: target = registers[step->third] - left * registers[step->right]; break;
        }
    }
    answer = registers[program.answer];
    return std::isfinite(answer);
}

[[gnu::always_inline]] inline bool run(const VxNumberProgram& program, const VxExecutionContext& context,
                                       double& answer)
{
    return runSteps(program, context.frameSlots(), answer);
}

// A tree of numbers with its program. The tree answers whatever the program does not.
class VxNumberProgramExpression final : public VxExpression {
public:
    VxNumberProgramExpression(VxExpressionPtr tree, VxNumberProgram program)
        : m_tree(std::move(tree)), m_program(std::move(program))
    {
        takePositionOf(*m_tree);
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        double answer;
        if (!run(m_program, context, answer))
            return m_tree->eval(context, result);
        if (m_program.kind == VxNumberKind::Number)
            result.setDouble(answer);
        else
            result.setBool(answer != 0);
    }

    double evalNumber(VxExecutionContext& context, VxExecValue& other) override
    {
        double answer;
        if (m_program.kind == VxNumberKind::Number && run(m_program, context, answer)) [[likely]]
            return answer;
        return m_tree->evalNumber(context, other);
    }

    bool evalCondition(VxExecutionContext& context) override
    {
        double answer;
        if (m_program.kind == VxNumberKind::Truth && run(m_program, context, answer)) [[likely]]
            return answer != 0;
        return m_tree->evalCondition(context);
    }

    bool givesNumber() const override { return m_tree->givesNumber(); }
    bool isIndependentOf(const VxVariableReference& variable) const override
    {
        return m_tree->isIndependentOf(variable);
    }
    uint32_t compile(VxSyntaxFactory& factory) const override { return m_tree->compile(factory); }

    const VxExpression& tree() const { return *m_tree; }

private:
    VxExpressionPtr m_tree;
    VxNumberProgram m_program;
};

// Statements that store numbers into plain locals, one program each. They run as the statements would between two
// of which no flag is set: which holds when they begin, and is tested after each.
class VxNumberStatements final : public VxFlatStatements {
public:
    struct Store {
        VxNumberProgram program;
        uint32_t slot;
        VxValueRef written; // Stored as it stands, in place of the program's answer.
    };

    explicit VxNumberStatements(std::vector<Store> stores) : m_stores(std::move(stores)) {}

    size_t run(VxExecutionContext& context) const override
    {
        if (Vxstatementflags.any() || Vxhaswatchedvariables || VxMachineStackExhausted()) [[unlikely]]
            return 0;
        VxVariable* slots = context.frameSlots();
        size_t ran = 0;
        for (const Store& store : m_stores) {
            VxVariable& variable = slots[store.slot];
            if (store.written != nullptr) {
                VxExecValue value;
                value.setValueRef(store.written);
                std::ignore = variable.setExecValue(context, std::move(value));
            } else {
                double number;
                if (!runSteps(store.program, slots, number))
                    break;
                variable.setNumber(number);
                variable.synchronize(context);
            }
            ++ran;
            if (Vxstatementflags.any()) [[unlikely]]
                break;
        }
        return ran;
    }

private:
    std::vector<Store> m_stores;
};

// Whether a skip among the steps may pass over the last of them.
bool mayBeSkipped(std::span<const Step> steps)
{
    for (size_t index = 0; index + 1 < steps.size(); ++index) {
        const Step& step = steps[index];
        const bool isSkip = step.kind == VxNumberStep::SkipUnlessTrue || step.kind == VxNumberStep::SkipIfTrue;
        if (isSkip && index + step.right >= steps.size() - 1)
            return true;
    }
    return false;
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

} // namespace

std::optional<VxNumberRegister> VxNumberProgramWriter::write(const VxOperand& operand, VxNumberKind kind,
                                                             bool takesText)
{
    if (kind == VxNumberKind::Number && operand.isConstantNumber())
        return writeConstant(operand.writtenNumber());
    if (const std::optional<uint32_t> slot = operand.localSlot())
        return kind == VxNumberKind::Number ? writeLocal(*slot, takesText) : std::nullopt;
    return operand ? write(*operand, kind, takesText) : std::nullopt;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::write(const VxExpression& expression, VxNumberKind kind,
                                                             bool takesText)
{
    if (const auto* node = dynamic_cast<const VxOperator*>(&expression))
        return node->writeSteps(*this, kind, takesText);
    if (const auto* programmed = dynamic_cast<const VxNumberProgramExpression*>(&expression))
        return write(programmed->tree(), kind, takesText);
    const auto* local = dynamic_cast<const VxVariableReference*>(&expression);
    if (local != nullptr && local->isPlainLocal() && kind == VxNumberKind::Number)
        return writeLocal(local->slot(), takesText);
    return std::nullopt;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeLocal(uint32_t slot, bool takesText)
{
    for (const VxNumberProgram::Load& load : m_program.loads) {
        if (load.slot == slot && load.takesText == takesText)
            return load.target;
    }
    const std::optional<VxNumberRegister> target = newRegister();
    if (target)
        m_program.loads.push_back({slot, *target, takesText});
    return target;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeConstant(double number)
{
    const std::optional<VxNumberRegister> target = newRegister();
    if (target)
        m_program.registers[*target] = number;
    return target;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeArithmetic(VxNumberStep step, const VxOperand& left,
                                                                       const VxOperand& right)
{
    const std::optional<VxNumberRegister> first = write(left, VxNumberKind::Number);
    return first ? emit(step, first, write(right, VxNumberKind::Number)) : std::nullopt;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeComparison(VxNumberStep step, const VxOperand& left,
                                                                       const VxOperand& right)
{
    // Beside a written number an order test takes only its other side's number, as arithmetic would; otherwise text
    // in a local is compared as the text it is.
    const bool isOrder = step != VxNumberStep::Equal && step != VxNumberStep::NotEqual;
    const std::optional<VxNumberRegister> first =
        write(left, VxNumberKind::Number, isOrder && right.isConstantNumber());
    return first ? emit(step, first, write(right, VxNumberKind::Number, false)) : std::nullopt;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeJunction(bool isAnd, const VxOperand& left,
                                                                     const VxOperand& right)
{
    const std::optional<VxNumberRegister> first = write(left, VxNumberKind::Truth);
    const std::optional<VxNumberRegister> target = first ? newRegister() : std::nullopt;
    if (!target)
        return std::nullopt;
    const size_t skip = m_program.steps.size();
    m_program.steps.push_back({isAnd ? VxNumberStep::SkipUnlessTrue : VxNumberStep::SkipIfTrue, *target, *first, 0, 0});
    const std::optional<VxNumberRegister> second = write(right, VxNumberKind::Truth);
    if (!second)
        return std::nullopt;
    // A comparison or a "not" on the right writes the answer itself; the end of another junction is copied, since
    // its skip leaves its own answer. So is a comparison that ends such a junction, which its skip may pass over.
    Step& last = m_program.steps.back();
    if (last.target == *second && last.kind >= VxNumberStep::Below && last.kind <= VxNumberStep::Not &&
        !mayBeSkipped(std::span(m_program.steps).subspan(skip + 1)))
        last.target = *target;
    else
        m_program.steps.push_back({VxNumberStep::Copy, *target, *second, 0, 0});
    const size_t skipped = m_program.steps.size() - skip - 1;
    if (skipped > UINT8_MAX)
        return std::nullopt;
    m_program.steps[skip].right = static_cast<VxNumberRegister>(skipped);
    return target;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeNot(const VxOperand& operand)
{
    return emit(VxNumberStep::Not, write(operand, VxNumberKind::Truth), 0);
}

std::optional<VxNumberRegister> VxNumberProgramWriter::newRegister()
{
    if (m_program.registers.size() == VxNumberProgram::kMaxRegisters)
        return std::nullopt;
    m_program.registers.push_back(kVxNoNumber);
    return static_cast<VxNumberRegister>(m_program.registers.size() - 1);
}

std::optional<VxNumberRegister> VxNumberProgramWriter::emit(VxNumberStep step, std::optional<VxNumberRegister> left,
                                                            std::optional<VxNumberRegister> right)
{
    const std::optional<VxNumberRegister> target = left && right ? newRegister() : std::nullopt;
    if (target && !fuseWithProduct(step, *target, *left, *right))
        m_program.steps.push_back({step, *target, *left, *right, 0});
    return target;
}

// A sum or difference of the product that the last step made takes its place. Sums are the same either way round.
bool VxNumberProgramWriter::fuseWithProduct(VxNumberStep step, VxNumberRegister target, VxNumberRegister left,
                                            VxNumberRegister right)
{
    if ((step != VxNumberStep::Add && step != VxNumberStep::Subtract) || m_program.steps.empty())
        return false;
    Step& last = m_program.steps.back();
    if (last.kind != VxNumberStep::Multiply || (last.target != left && last.target != right))
        return false;
    const bool productFirst = last.target == left;
    last.third = productFirst ? right : left;
    last.target = target;
    if (step == VxNumberStep::Add)
        last.kind = VxNumberStep::MultiplyAdd;
    else
        last.kind = productFirst ? VxNumberStep::MultiplySubtract : VxNumberStep::SubtractProduct;
    return true;
}

std::unique_ptr<VxFlatStatements> VxCompileNumberStatements(std::span<const std::unique_ptr<VxStatement>> body)
{
    std::vector<VxNumberStatements::Store> stores;
    for (const std::unique_ptr<VxStatement>& statement : body) {
        VxNumberProgram program;
        VxNumberProgramWriter writer(program);
        const std::optional<VxNumberStore> store = statement->writeSteps(writer);
        if (!store)
            break;
        program.answer = store->value;
        stores.push_back({std::move(program), store->slot, store->written});
    }
    if (stores.empty())
        return nullptr;
    return std::make_unique<VxNumberStatements>(std::move(stores));
}

void VxInstallNumberPrograms(VxExpressionPtr& expression)
{
    auto* root = dynamic_cast<VxOperator*>(expression.get());
    if (root == nullptr)
        return;
    std::optional<VxNumberProgram> program = writeProgram(*root);
    if (!program || program->steps.size() < kWorthwhileSteps)
        return root->installNumberPrograms();
    expression = std::make_unique<VxNumberProgramExpression>(std::move(expression), std::move(*program));
}

std::optional<VxSimpleSum> VxSimpleSum::of(const VxExpression& expression)
{
    VxNumberProgram program;
    VxNumberProgramWriter writer(program);
    const std::optional<VxNumberRegister> answer = writer.write(expression, VxNumberKind::Number);
    if (!answer || program.steps.size() != 1)
        return std::nullopt;
    const Step& step = program.steps.front();
    const std::optional<Operand> left = operandOf(program, step.left);
    const std::optional<Operand> right = operandOf(program, step.right);
    const bool isSum = step.kind == VxNumberStep::Add || step.kind == VxNumberStep::Subtract;
    if (!isSum || step.target != *answer || !left || !right)
        return std::nullopt;
    return VxSimpleSum(step.kind == VxNumberStep::Subtract, *left, *right);
}

std::optional<VxSimpleSum::Operand> VxSimpleSum::operandOf(const VxNumberProgram& program, uint8_t place)
{
    for (const VxNumberProgram::Load& load : program.loads) {
        if (load.target == place)
            return Operand{load.slot, kVxNoNumber};
    }
    if (const double number = program.registers[place]; VxIsNumber(number))
        return Operand{kWritten, number};
    return std::nullopt;
}
