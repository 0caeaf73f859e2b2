// A sum or difference of two operands that are each a written number or a plain local, such as the `n - 1` of a call
// that recurses: worked out where it stands, without a call into its node.
//
// It answers only when both operands are at hand as numbers (a local's own, one that it shares with an element, or the
// one that a written number or text that it holds remembers reading as) and the answer is a finite one; otherwise the
// node answers, and reports what it must (an infinity may be an overflow). Both add and subtract the same doubles, so
// they give the same answers.

#pragma once

#include <cstdint>
#include <optional>

#include "engine/exec/variables/variable.h"
#include "engine/script/expression.h"
#include "engine/script/number_operand.h"

struct VxNumberProgram;

class VxSimpleSum {
public:
    // The sum that the expression is; nullopt for any other expression.
    static std::optional<VxSimpleSum> of(const VxExpression& expression);
    // The same for a program of numbers, whose loads all take text that reads as a number.
    static std::optional<VxSimpleSum> of(const VxNumberProgram& program);

    // The answer, which the caller takes only when it is finite. An operand that is not at hand reads as a NaN,
    // which the sum carries to the answer.
    [[gnu::always_inline]] double run(const VxVariable* slots) const
    {
        const double left = read(m_left, slots);
        const double right = read(m_right, slots);
        return m_subtracts ? left - right : left + right;
    }

private:
    static constexpr uint32_t kWritten = UINT32_MAX;

    // A local (`slot`), or a written number.
    struct Operand {
        uint32_t slot;
        double number;
    };

    VxSimpleSum(bool subtracts, Operand left, Operand right) : m_left(left), m_right(right), m_subtracts(subtracts) {}

    [[gnu::always_inline]] static double read(const Operand& operand, const VxVariable* slots)
    {
        if (operand.slot == kWritten)
            return operand.number;
        // Arithmetic reads a variable given a written number as the number that its name remembers.
        const VxExecValue& value = slots[operand.slot].value();
        if (value.isDouble()) [[likely]]
            return value.asDouble();
        if (value.kind() == VxExecValueKind::NameRef)
            return VxNumberOfWrittenName(value);
        if (value.kind() == VxExecValueKind::NumberRef)
            return VxNumberFetchAsReal(value.asNumber());
        if (value.kind() != VxExecValueKind::StringRef)
            return readHeld(value);
        // Text that has been read as a number before, as a loop's piece has, remembers it.
        double number;
        const VxStringRef text = value.asString();
        return !VxStringIsEmpty(text) && VxStringGetNumericValue(text, number) ? number : kVxNoNumber;
    }
    // The number of a value that is neither a number of its own, a name, a boxed number nor text, where it is at hand;
    // else kVxNoNumber.
    static double readHeld(const VxExecValue& value);

    // The operand that a register of a program of one step stands for.
    static std::optional<Operand> operandOf(const VxNumberProgram& program, uint8_t place);

    Operand m_left;
    Operand m_right;
    bool m_subtracts;
};
