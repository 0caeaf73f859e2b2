// The base of every command and control structure.
//
// A statement is made empty, parses the rest of its line once, and is then run any number of times, recursively too: it
// keeps nothing of one run for the next. It owns its operands. Its outcome is the context's status.

#pragma once

#include "engine/core/function_id.h"
#include "engine/core/statement_id.h"
#include "engine/core/values/exec_status.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/parameter.h"
#include "engine/script/parse_status.h"
#include "engine/script/syntax_operand.h"

#include <initializer_list>
#include <span>

#include <memory>
#include <vector>

class VxChunk;
class VxSyntaxFactory;
struct VxEarlyReturn;

class VxStatement {
public:
    VxStatement() = default;
    VxStatement(const VxStatement&) = delete;
    VxStatement& operator=(const VxStatement&) = delete;
    virtual ~VxStatement() = default;

    // Reads what follows the statement's first word. The base records the position and reads nothing.
    virtual VxParseStatus parse(VxScriptReader& reader);
    virtual void exec(VxExecutionContext& context) = 0;
    // Describes the statement: the base names no operation.
    virtual void compile(VxSyntaxFactory& factory) const;
    // Writes a statement that only stores a number into a plain local as number-program steps, answering where it
    // stores which register; nullopt for any other statement, as the base answers.
    virtual std::optional<VxNumberStore> writeSteps(VxNumberProgramWriter&) const { return std::nullopt; }
    // The frame slot of the plain local that a "return" of that local alone gives back; nullopt for any other
    // statement, as the base answers. Such a return cannot fail and runs nothing.
    virtual std::optional<uint32_t> returnedLocal() const { return std::nullopt; }
    // The written value, a literal or a constant, that a "return" of it alone gives back, borrowed from the
    // statement; null for any other statement, as the base answers.
    virtual VxValueRef returnedWritten() const { return nullptr; }
    // The expression whose value a "return" gives back, where it gives back nothing else; null for any other
    // statement, as the base answers.
    virtual const VxExpression* returnedValue() const { return nullptr; }
    // For an "if" that only returns a plain local or a written value when a plain local compares so with a written
    // number or another plain local, and does nothing otherwise, that test and what it returns, which a handler that
    // begins with it may decide before it runs; null for any other statement, as the base answers.
    virtual const VxEarlyReturn* earlyReturn() const { return nullptr; }
    // Whether running the statement does nothing at all, as with a declaration, which does its work when the script
    // is read. The base says no.
    virtual bool runsNothing() const { return false; }
    // For a statement that does nothing but leave a status, as "next repeat" and "exit repeat" do, that status;
    // nullopt for any other statement, as the base answers.
    virtual std::optional<VxExecStatus> leftStatus() const { return std::nullopt; }
    // For an "if" whose condition is numbers and that only leaves a status where it holds, what VxNumberGuard
    // gathers; nullopt for any other statement, as the base answers.
    virtual std::optional<VxNumberGuard> numberGuard() const { return std::nullopt; }
    // For an "if" whose parts are one statement each, its condition and parts (VxNumberBranches); nullopt for any
    // other statement, as the base answers.
    virtual std::optional<VxNumberBranches> numberBranches() const { return std::nullopt; }
    // What takes the place of the statement once it is parsed, given the statement itself: a statement of a class of
    // its own for a form that parsing found, which holds this one and runs it with nothing left to choose at each
    // run. The base gives the statement back.
    virtual std::unique_ptr<VxStatement> settle(std::unique_ptr<VxStatement> self) { return self; }

    void initPosition(const VxScriptReader& reader);
    VxScriptPosition position() const { return m_position; }
    uint32_t line() const { return m_position.line; }
    uint32_t column() const { return m_position.column; }

protected:
    void takePositionOf(const VxStatement& other) { m_position = other.m_position; }

    // Describes a statement that calls one operation, with its operands in the order of the operation's parameters.
    void compileCall(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                     std::span<const VxSyntaxOperand> operands) const;
    void compileCall(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                     std::initializer_list<VxSyntaxOperand> operands) const
    {
        compileCall(factory, method, std::span(operands.begin(), operands.size()));
    }
    template<auto operation>
    void compileCall(VxSyntaxFactory& factory, std::initializer_list<VxSyntaxOperand> operands) const
    {
        static_assert(VxExecHasMethod<operation>, "the operation has no record");
        compileCall(factory, VxExecMethod<operation>, operands);
    }

    // Clauses that several statements share. Each adds its own error; the caller adds another.

    // Chunks joined by "and", up to "else", "to" or the end of the line. There may be none.
    [[nodiscard]] static bool parseTargets(VxScriptReader& reader, std::vector<std::unique_ptr<VxChunk>>& targets,
                                           bool areDestinations);
    // Expressions separated by commas, up to "else" or the end of the line. There may be none.
    [[nodiscard]] static bool parseArguments(VxScriptReader& reader, VxParameterList& arguments);
    // "shiftKey, commandKey" and so on, added to the modifier bits.
    [[nodiscard]] static bool parseModifierKeys(VxScriptReader& reader, uint32_t& modifiers);
    // An optional "in 5 seconds". The unit is Milliseconds, Seconds or, when none is written, Ticks.
    [[nodiscard]] static bool parseDelay(VxScriptReader& reader, VxExpressionPtr& delay, VxFunctionId& unit);
    // The optional unit word after a time.
    static VxFunctionId parseTimeUnit(VxScriptReader& reader);

private:
    VxScriptPosition m_position;
};

using VxStatementPtr = std::unique_ptr<VxStatement>;
using VxStatementList = std::vector<VxStatementPtr>;

// An empty statement of the class registered for the id. Never null: for an id without a class, its parse fails.
VxStatementPtr VxSyntaxCreateStatement(VxStatementId id);
