// A comparison of a plain local with a written number or with another plain local, such as the `n < 2` or `y >= x`
// with which a recursive handler begins: decided where it stands, without a call into its node.
//
// It decides only while each local holds a finite number, as it stands or as the name of a written number, which every
// comparison reads as the number that the name remembers; otherwise the node decides, and converts or reports what it
// must. It compares with the functions that the node compares numbers with, so both agree.

#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/exec/logic.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/expression.h"
#include "engine/script/number_operand.h"
#include "engine/script/operators/number_program.h"

class VxSimpleTest {
public:
    enum class Outcome : uint8_t { False, True, Undecided };

    // The test that the expression is; nullopt for any other expression.
    static std::optional<VxSimpleTest> of(const VxExpression& expression);

    static constexpr uint32_t kWritten = UINT32_MAX;

    // The frame slot of the local, and that of the other operand, or kWritten for a written number.
    uint32_t slot() const { return m_slot; }
    uint32_t otherSlot() const { return m_otherSlot; }

    // The number that a comparison takes of a local's value: a number as it stands, or the number that a written
    // number, which a local holds as a name, reads as; else a NaN.
    [[gnu::always_inline]] static double numberIn(const VxExecValue& value)
    {
        if (value.isDouble()) [[likely]]
            return value.asDouble();
        return VxNumberOfWrittenName(value);
    }

    // On the locals in a frame.
    [[gnu::always_inline]] Outcome run(const VxVariable* slots) const
    {
        const double local = numberIn(slots[m_slot].value());
        return m_otherSlot == kWritten ? decide(local) : decide(local, numberIn(slots[m_otherSlot].value()));
    }
    // On the number that the local holds beside the written number, a NaN for a local that holds none.
    [[gnu::always_inline]] Outcome decide(double local) const
    {
        if (!std::isfinite(local)) [[unlikely]]
            return Outcome::Undecided;
        const bool holds = m_localOnLeft ? compare(local, m_number) : compare(m_number, local);
        return holds ? Outcome::True : Outcome::False;
    }
    // On the numbers that the local and the other local hold.
    [[gnu::always_inline]] Outcome decide(double local, double other) const
    {
        if (!std::isfinite(local) || !std::isfinite(other)) [[unlikely]]
            return Outcome::Undecided;
        return compare(local, other) ? Outcome::True : Outcome::False;
    }

private:
    VxSimpleTest(VxNumberStep step, uint32_t slot, double number, bool localOnLeft, uint32_t otherSlot = kWritten)
        : m_number(number), m_slot(slot), m_otherSlot(otherSlot), m_step(step), m_localOnLeft(localOnLeft)
    {}

    [[gnu::always_inline]] bool compare(double left, double right) const
    {
        switch (m_step) {
        case VxNumberStep::Below: return VxLogicIsBelow(left, right);
        case VxNumberStep::AtMost: return VxLogicIsAtMost(left, right);
        case VxNumberStep::Above: return VxLogicIsAbove(left, right);
        case VxNumberStep::AtLeast: return VxLogicIsAtLeast(left, right);
        case VxNumberStep::Equal: return VxLogicNumbersAreEqual(left, right);
        default: return !VxLogicNumbersAreEqual(left, right); // NotEqual, the only other step that `of` takes.
        }
    }

    double m_number;
    uint32_t m_slot;
    uint32_t m_otherSlot;
    VxNumberStep m_step;
    bool m_localOnLeft;
};

// An "if" without an else whose only statement returns a plain local or a written value: when the test holds it
// leaves that value as the result and returns, and otherwise it does nothing (VxStatement::earlyReturn).
struct VxEarlyReturn {
    VxSimpleTest test;
    VxValueRef written; // Borrowed from the return statement; null when the local of `returnedSlot` is returned.
    uint32_t returnedSlot;

    // The value that it returns from a frame.
    VxExecValue returnedFrom(const VxVariable* slots) const
    {
        return written != nullptr ? VxExecValue(VxRetained(written)) : VxExecValue(slots[returnedSlot].value());
    }
};
