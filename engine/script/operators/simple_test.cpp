/*
 * Compiles the expression into a throwaway number program and accepts it only when that is one
 * comparison step over one or two plain locals, whose slots the test keeps.
 */
#include "engine/script/operators/simple_test.h"

std::optional<VxSimpleTest> VxSimpleTest::of(const VxExpression& expression)
{
    VxNumberProgram program;
    VxNumberProgramWriter writer(program);
    const std::optional<VxNumberRegister> answer = writer.write(expression, VxNumberKind::Truth);
    if (!answer || program.steps.size() != 1 || program.loads.empty() || program.loads.size() > 2)
        return std::nullopt;
    const VxNumberProgram::Step& step = program.steps.front();
    // Relies on the comparison kinds lying together in the enum: another kind placed among them
    // would pass, and compare() would treat it as NotEqual.
    const bool isComparison = step.kind >= VxNumberStep::Below && step.kind <= VxNumberStep::NotEqual;
    if (!isComparison || step.target != *answer)
        return std::nullopt;
    if (program.loads.size() == 2) {
        // Two locals: the first load is the left operand's.
        const VxNumberProgram::Load& left = program.loads[0];
        const VxNumberProgram::Load& right = program.loads[1];
        if (left.length || right.length || left.target != step.left || right.target != step.right)
            return std::nullopt;
        return VxSimpleTest(step.kind, left.slot, kVxNoNumber, true, right.slot);
    }

    const VxNumberProgram::Load& local = program.loads.front();
    if (local.length)
        return std::nullopt;
    const bool localOnLeft = step.left == local.target;
    const VxNumberRegister written = localOnLeft ? step.right : step.left;
    // For `2 > n` this reads 2 from the left register; when both sides are the local's own
    // register, the NaN makes the check below refuse.
    const double number = written == local.target ? kVxNoNumber : program.registers[written];
    if (!std::isfinite(number))
        return std::nullopt;
    return VxSimpleTest(step.kind, local.slot, number, localOnLeft);
}
