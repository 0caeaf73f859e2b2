// A comparison of a plain local with a written number, such as the `n < 2` with which a recursive handler begins:
// decided where it stands, without a call into its node.
//
// It decides only while the local holds a finite number as it stands; otherwise the node decides, and converts or
// reports what it must. It compares with the functions that the node compares numbers with, so both agree.

#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/exec/logic.h"
#include "engine/script/expression.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/variable.h"

class VxSimpleTest {
public:
    enum class Outcome : uint8_t { False, True, Undecided };

    // The test that the expression is; nullopt for any other expression.
    static std::optional<VxSimpleTest> of(const VxExpression& expression);

    // The frame slot of the local.
    uint32_t slot() const { return m_slot; }

    // On the local in a frame.
    [[gnu::always_inline]] Outcome run(const VxVariable* slots) const
    {
        const VxExecValue& value = slots[m_slot].value();
        return value.isDouble() ? decide(value.asDouble()) : Outcome::Undecided;
    }
    // On the number that the local holds, or a NaN for a local that holds none.
    [[gnu::always_inline]] Outcome decide(double local) const
    {
        if (!std::isfinite(local)) [[unlikely]]
            return Outcome::Undecided;
        const bool holds = m_localOnLeft ? compare(local, m_number) : compare(m_number, local);
        return holds ? Outcome::True : Outcome::False;
    }

private:
    VxSimpleTest(VxNumberStep step, uint32_t slot, double number, bool localOnLeft)
        : m_number(number), m_slot(slot), m_step(step), m_localOnLeft(localOnLeft)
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
