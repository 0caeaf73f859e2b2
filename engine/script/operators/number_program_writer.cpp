#include "engine/script/operators/number_program.h"

#include "engine/script/expression.h"
#include "engine/script/operators/operator.h"
#include "engine/script/statement.h"
#include "engine/script/variable_reference.h"

// How the operators and statements of a tree write themselves as the steps of a number program: registers for
// written numbers and locals, steps for what they compute, and the skips of "and" and "or".

namespace {

using Step = VxNumberProgram::Step;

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
    if (const VxExpression* tree = VxNumberProgramTreeOf(expression))
        return write(*tree, kind, takesText);
    const auto* local = dynamic_cast<const VxVariableReference*>(&expression);
    if (local != nullptr && local->isPlainLocal() && kind == VxNumberKind::Number)
        return writeLocal(local->slot(), takesText);
    if (const uint32_t slot = expression.lengthOfLocal();
        slot != VxExpression::kNoLocalSlot && kind == VxNumberKind::Number)
        return writeLength(slot);
    if (const VxExpression::CharacterCodeSource code = expression.characterCodeSource();
        code.textSlot != VxExpression::kNoLocalSlot && kind == VxNumberKind::Number)
        return writeCharacterCode(code);
    return std::nullopt;
}

// The place is read as arithmetic reads it, and a place that is no whole number from 1 to the length gives no number,
// so that the node answers there: it rounds a fraction, and finds no character outside the text.
std::optional<VxNumberRegister>
VxNumberProgramWriter::writeCharacterCode(const VxExpression::CharacterCodeSource& source)
{
    if (m_isLoop || m_program.texts.size() > UINT8_MAX)
        return std::nullopt;
    std::optional<VxNumberRegister> at;
    if (source.writtenPlace != 0)
        at = writeConstant(source.writtenPlace);
    else if (source.place != nullptr)
        at = write(*source.place, VxNumberKind::Number);
    const std::optional<VxNumberRegister> target = at ? newRegister() : std::nullopt;
    if (!target)
        return std::nullopt;
    const auto text = static_cast<VxNumberRegister>(m_program.texts.size());
    m_program.texts.push_back(source.textSlot);
    m_program.steps.push_back({VxNumberStep::CharacterCode, *target, *at, text, 0});
    return target;
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeLength(uint32_t slot)
{
    // A loop keeps one register for each local, which a length has no place among.
    if (m_isLoop)
        return std::nullopt;
    return load(slot, false, true);
}

std::optional<VxNumberRegister> VxNumberProgramWriter::writeLocal(uint32_t slot, bool takesText)
{
    if (m_isLoop) {
        // A local that has not had a number stored in this iteration yet may hold text that reads as one.
        const std::optional<VxNumberRegister> local = loopLocal(slot, true);
        if (!local || takesText || std::ranges::find(m_numbered, *local) != m_numbered.end())
            return local;
        const std::optional<VxNumberRegister> exact = newRegister();
        if (exact)
            m_program.steps.push_back({VxNumberStep::Exact, *exact, *local, 0, 0});
        return exact;
    }
    return load(slot, takesText, false);
}

// Outside loops a local is read as the run begins, unless the steps that need it may be skipped: it is then read where
// they begin, and only steps that the read is sure to have reached by then take its register.
std::optional<VxNumberRegister> VxNumberProgramWriter::load(uint32_t slot, bool takesText, bool length)
{
    if (slot > VxNumberProgram::kMostLoadedSlot)
        return std::nullopt;
    const auto same = [&](const VxNumberProgram::Load& load) {
        return load.slot == slot && load.length == length && (length || load.takesText == takesText);
    };
    if (const auto known = std::ranges::find_if(m_program.loads, same); known != m_program.loads.end())
        return known->target;
    for (const uint8_t index : m_lateLoadsRun) {
        if (same(m_program.lateLoads[index]))
            return m_program.lateLoads[index].target;
    }
    const std::optional<VxNumberRegister> target = newRegister();
    if (!target)
        return std::nullopt;
    const VxNumberProgram::Load load{slot, *target, takesText && !length, length};
    if (m_skippable == 0) {
        m_program.loads.push_back(load);
        return target;
    }
    // There are fewer loads than registers.
    const auto index = static_cast<uint8_t>(m_program.lateLoads.size());
    m_program.lateLoads.push_back(load);
    m_lateLoadsRun.push_back(index);
    m_program.steps.push_back({VxNumberStep::Load, *target, index, 0, 0});
    return target;
}

// A local of a loop is read from its slot as the run begins only where a statement reads it before one stores it.
std::optional<VxNumberRegister> VxNumberProgramWriter::loopLocal(uint32_t slot, bool reads)
{
    for (const auto& [known, local] : m_locals) {
        if (known == slot)
            return local;
    }
    const std::optional<VxNumberRegister> local = newRegister();
    if (!local)
        return std::nullopt;
    m_locals.emplace_back(slot, *local);
    if (reads)
        m_program.loads.push_back({slot, *local, true});
    return local;
}

bool VxNumberProgramWriter::writeHead(const VxNumberLoopHead& head)
{
    if (head.forever)
        return true;
    if (head.variable != nullptr) {
        const std::optional<VxNumberRegister> local =
            head.variable->isPlainLocal() ? loopLocal(head.variable->slot(), true) : std::nullopt;
        if (!local)
            return false;
        m_program.steps.push_back({VxNumberStep::CountUp, *local, 0, 0, 0});
        m_numbered.push_back(*local);
        return true;
    }
    if (head.condition == nullptr) {
        m_program.steps.push_back({VxNumberStep::CountDown, 0, 0, 0, 0});
        return true;
    }
    const std::optional<VxNumberRegister> truth = write(*head.condition, VxNumberKind::Truth);
    if (truth)
        m_program.steps.push_back({VxNumberStep::Test, 0, *truth, head.wanted, 0});
    return truth.has_value();
}

bool VxNumberProgramWriter::writeStatement(const VxStatement& statement)
{
    if (const std::optional<VxNumberBranches> branches = statement.numberBranches())
        return writeBranches(*branches);
    const std::optional<VxNumberStore> store = statement.writeSteps(*this);
    if (!store || !writeStore(*store))
        return false;
    m_storesEveryTurn = true;
    return true;
}

// An "if" of a part or two that each store a number: its condition, a skip over the then-part where it does not hold,
// and one over the else-part where it does. Where a step stops, the statement has stored nothing yet, since each part
// is one store that ends it, and so runs again the usual way.
bool VxNumberProgramWriter::writeBranches(const VxNumberBranches& branches)
{
    if (const std::optional<VxExecStatus> left =
            branches.whenFalse == nullptr ? branches.whenTrue->leftStatus() : std::nullopt;
        left == VxExecStatus::NextRepeat || left == VxExecStatus::ExitRepeat)
        return writeGuard(*branches.condition, *left);
    const std::optional<VxNumberRegister> truth = write(*branches.condition, VxNumberKind::Truth);
    const std::optional<VxNumberRegister> skipped = truth ? newRegister() : std::nullopt;
    if (!skipped)
        return false;
    const auto skipTo = [&](size_t skip) {
        const size_t passed = m_program.steps.size() - skip - 1;
        m_program.steps[skip].right = static_cast<VxNumberRegister>(passed);
        return passed <= UINT8_MAX;
    };
    // The locals given a number of their own in this iteration are those of the part that runs.
    const std::vector<VxNumberRegister> numberedBefore = m_numbered;
    const size_t thenSkip = m_program.steps.size();
    m_program.steps.push_back({VxNumberStep::SkipUnlessTrue, *skipped, *truth, 0, 0});
    if (!writePart(*branches.whenTrue))
        return false;
    // Those that both ways give a number keep it after the statement.
    const std::vector<VxNumberRegister> numberedThen = std::exchange(m_numbered, numberedBefore);
    const auto keepCommon = [&] {
        std::erase_if(m_numbered, [&](VxNumberRegister local) { return std::ranges::count(numberedThen, local) == 0; });
    };
    if (branches.whenFalse == nullptr) {
        keepCommon();
        return skipTo(thenSkip);
    }
    const size_t elseSkip = m_program.steps.size();
    m_program.steps.push_back({VxNumberStep::SkipIfTrue, *skipped, *truth, 0, 0});
    if (!skipTo(thenSkip) || !writePart(*branches.whenFalse))
        return false;
    keepCommon();
    m_storesEveryTurn = true; // One part or the other.
    return skipTo(elseSkip);
}

// "if ... then exit repeat" ends the loop where its condition holds, as the test of a head does, and "if ... then next
// repeat" skips the rest of the body to the step that goes round again.
bool VxNumberProgramWriter::writeGuard(const VxExpression& condition, VxExecStatus status)
{
    const std::optional<VxNumberRegister> truth = write(condition, VxNumberKind::Truth);
    if (!truth)
        return false;
    if (status == VxExecStatus::ExitRepeat) {
        m_program.steps.push_back({VxNumberStep::Test, 0, *truth, 0, 0});
        return true;
    }
    const std::optional<VxNumberRegister> skipped = newRegister();
    if (!skipped)
        return false;
    m_nextRepeats.push_back(m_program.steps.size());
    m_program.steps.push_back({VxNumberStep::SkipIfTrue, *skipped, *truth, 0, 0});
    return true;
}

bool VxNumberProgramWriter::writeEnd()
{
    const size_t end = m_program.steps.size();
    const bool storesEveryTurn = m_storesEveryTurn && m_nextRepeats.empty();
    m_program.steps.push_back({storesEveryTurn ? VxNumberStep::Repeat : VxNumberStep::RepeatAttentively, 0, 0, 0, 0});
    for (const size_t skip : m_nextRepeats) {
        const size_t passed = end - skip - 1;
        if (passed > UINT8_MAX)
            return false;
        m_program.steps[skip].right = static_cast<VxNumberRegister>(passed);
    }
    return true;
}

bool VxNumberProgramWriter::writePart(const VxStatement& part)
{
    const std::optional<VxNumberStore> store = part.writeSteps(*this);
    return store && writeStore(*store, true);
}

// A written value leaves its local holding text, read as the number that it spells, if any. A local whose first store
// may be skipped is read as the run begins, so that its register holds what the local does where the store is skipped.
bool VxNumberProgramWriter::writeStore(const VxNumberStore& store, bool conditional)
{
    const size_t index = m_program.stores.size();
    const std::optional<VxNumberRegister> local =
        index <= UINT8_MAX ? loopLocal(store.slot, conditional) : std::nullopt;
    if (!local)
        return false;
    m_program.stores.push_back({store.slot, store.written});
    if (store.written == nullptr) {
        m_program.steps.push_back({VxNumberStep::Store, *local, store.value, static_cast<uint8_t>(index), 0});
        m_numbered.push_back(*local);
        return true;
    }
    VxExecValue written;
    written.setValueRef(store.written);
    const std::optional<VxNumberRegister> number = writeConstant(VxReadNumberOfLocal(written));
    if (!number)
        return false;
    m_program.steps.push_back({VxNumberStep::StoreWritten, *local, *number, static_cast<uint8_t>(index), 0});
    std::erase(m_numbered, *local);
    return true;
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
    // Text in a local that reads as a number is compared as that number, as the tree compares it: beside a written
    // number or a number, and beside other such text, while empty text never reads as one. A loop keeps that to an
    // order test beside a written number, which takes only the number of its other side, as arithmetic would.
    const bool isOrder = step != VxNumberStep::Equal && step != VxNumberStep::NotEqual;
    const bool leftTakesText = !m_isLoop || (isOrder && right.isConstantNumber());
    const std::optional<VxNumberRegister> first = write(left, VxNumberKind::Number, leftTakesText);
    return first ? emit(step, first, write(right, VxNumberKind::Number, !m_isLoop)) : std::nullopt;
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
    // What the right side reads where it begins, the steps after it cannot count on.
    const size_t lateLoadsRun = m_lateLoadsRun.size();
    ++m_skippable;
    const std::optional<VxNumberRegister> second = write(right, VxNumberKind::Truth);
    --m_skippable;
    m_lateLoadsRun.resize(lateLoadsRun);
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
    if (!target || fuseWithProduct(step, *target, *left, *right))
        return target;
    // Only a written number stands in its register before the program runs.
    if (const double divisor = m_program.registers[*right];
        step == VxNumberStep::Mod && divisor > 0 && divisor < 0x1p53 && divisor == std::trunc(divisor))
        step = VxNumberStep::ModByWhole;
    const Step written{step, *target, *left, *right, 0};
    if (VxNumberProgramFoldWritten(written, m_program.registers))
        ++m_program.foldedSteps;
    else
        m_program.steps.push_back(written);
    return target;
}

// A sum or difference of the product that the last step made takes its place. Sums are the same either way round.
bool VxNumberProgramWriter::fuseWithProduct(VxNumberStep step, VxNumberRegister target, VxNumberRegister left,
                                            VxNumberRegister right)
{
    if (step != VxNumberStep::Add && step != VxNumberStep::Subtract)
        return false;
    // Loads of the other operand may follow the product; the fused step goes after them.
    auto product = m_program.steps.end();
    while (product != m_program.steps.begin() && (product - 1)->kind == VxNumberStep::Load)
        --product;
    if (product == m_program.steps.begin())
        return false;
    Step fused = *--product;
    if (fused.kind != VxNumberStep::Multiply || (fused.target != left && fused.target != right))
        return false;
    const bool productFirst = fused.target == left;
    fused.third = productFirst ? right : left;
    fused.target = target;
    if (step == VxNumberStep::Add)
        fused.kind = VxNumberStep::MultiplyAdd;
    else
        fused.kind = productFirst ? VxNumberStep::MultiplySubtract : VxNumberStep::SubtractProduct;
    m_program.steps.erase(product);
    m_program.steps.push_back(fused);
    return true;
}
