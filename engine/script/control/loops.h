// The forms of "repeat". Each expects the context's position to be that of its statement, and leaves its outcome as the
// context's status.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/script/control/statement_runner.h"
#include <cmath>
#include <limits>
#include <optional>

class VxVariableReference;

// The first statements of a loop's body or of a part of an "if", or all of them, run in one go without a call per
// node; the rest run as usual. The syntax that knows such statements implements it.
class VxFlatStatements {
public:
    // How many statements ran, and the status that the last of them left where that ends the body, as "next repeat"
    // does; Normal otherwise.
    struct Outcome {
        size_t ran;
        VxExecStatus left = VxExecStatus::Normal;
    };

    virtual ~VxFlatStatements() = default;
    // Runs statements from the first, each as it would have run on its own, leaving the context's status Normal.
    // Stops before a statement that it cannot run, after one that leaves a statement flag set, and after one that
    // leaves a status other than Normal.
    virtual Outcome run(VxExecutionContext& context) const = 0;
    // How many statements a run can run at most.
    virtual size_t size() const = 0;
};

// What the head of a loop that counts leaves to the rest of it: the iterations yet to begin of a "repeat" a number of
// times, or the first and last values and the step of a "repeat with".
struct VxLoopBounds {
    int64_t remaining = 0;
    double first = 0;
    double last = 0;
    double increment = 0;

    // Whether a "repeat with" whose variable holds `value` goes on to the value after it: only to one that does not
    // pass the last, so that no step lands beyond it. What the steps lose to binary rounding does not count as passing
    // (1 to 2 step 0.1 ends with 2, and 0 to 100 step 0.01 with 100): each sum so far may have lost half a unit in the
    // last place of the largest value, and a step's billionth is allowed besides.
    [[nodiscard]] bool reachesNext(double value) const
    {
        const double next = value + increment;
        const double beyond = increment > 0 ? next - last : last - next;
        if (beyond <= 0) [[likely]]
            return true;
        const double step = std::fabs(increment);
        const double sums = std::fabs(next - first) / step + 1;
        const double largest = std::fmax(std::fmax(std::fabs(first), std::fabs(last)), std::fabs(next));
        return beyond <= step * 1e-9 + sums * largest * std::numeric_limits<double>::epsilon();
    }
};

// A "repeat while", "repeat until", "repeat with" or "repeat" a number of times whose head and whole body run in one
// go, iteration after iteration.
class VxFlatLoop {
public:
    // Where a run stopped: the loop is over, or the next thing to do is the test of the head (the condition, the
    // count or the variable), the rest of the body from statement `ran`, or the error of an aborted loop.
    enum class Stop : uint8_t { Over, BeforeCondition, InBody, Aborted };
    struct Outcome {
        Stop stop;
        uint32_t ran = 0;
        bool wentRound = false; // Whether the run got back to the test of the head at least once.
    };

    virtual ~VxFlatLoop() = default;
    // Runs the loop from the test of its head, each statement as it would have run on its own, until it ends or
    // something asks for the usual way; the status stays Normal. It stops in the body after a statement that leaves
    // a statement flag set, and before one that it cannot run. A count's loop takes one from the remaining
    // iterations as each begins, and one with a variable steps it before the body.
    virtual Outcome run(VxExecutionContext& context, VxLoopBounds& bounds) const = 0;
};

// `flat`, where given, runs the first statements of the body; `loop`, where given, the whole loop.

void VxExecRepeatForever(VxExecutionContext& context, VxStatementSpan body, const VxFlatStatements* flat = nullptr,
                         const VxFlatLoop* loop = nullptr);
void VxExecRepeatWhile(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat = nullptr, const VxFlatLoop* loop = nullptr);
void VxExecRepeatUntil(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat = nullptr, const VxFlatLoop* loop = nullptr);

// A count that is no number runs nothing; one too large for any integer runs until the loop is left. A count written
// as a number is `writtenCount`, which it is taken as without evaluating it.
void VxExecRepeatCount(VxExecutionContext& context, VxStatementSpan body, VxExpression& count,
                       const VxFlatStatements* flat = nullptr, const VxFlatLoop* loop = nullptr,
                       double writtenCount = kVxNoNumber);

// No step takes the variable beyond the end. The body may change the variable.
void VxExecRepeatWith(VxExecutionContext& context, VxStatementSpan body, VxExpression& start, VxExpression& end,
                      VxExpression* step, VxVariableReference& variable, double defaultStep,
                      const VxFlatStatements* flat = nullptr, const VxFlatLoop* loop = nullptr);

// Walks the value that the container has at the start. A container that keeps its text in the run's memory of loop
// heads gives its place there (VxTextJoinRemember).
void VxExecRepeatForEach(VxExecutionContext& context, VxStatementSpan body, VxExpression& container,
                         VxVariableReference& variable, VxUnitWord unit, const VxFlatStatements* flat = nullptr,
                         std::optional<uint32_t> headPlace = std::nullopt);
