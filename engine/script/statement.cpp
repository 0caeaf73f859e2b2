/*
 * Reads the clauses that many statements have in common, namely targets, arguments, modifier keys
 * and delays, and describes statements to the syntax factory. The clause readers work on one
 * shared reader, and on failure they record an error of their own and return false, leaving the
 * caller to add its error on top. Output parameters may then be partly filled. Describing works
 * the other way round: operands are compiled into registers first, and one operation is then
 * issued with those registers between the factory's begin and end calls.
 */
#include "engine/script/statement.h"

#include "engine/core/input_state.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/statement_parser.h"
#include "engine/script/syntax_factory.h"

namespace VxParseErrors {
constexpr VxParseError BadTarget{391};
constexpr VxParseError BadDelay{392};
constexpr VxParseError BadModifierKey{393};
constexpr VxParseError BadCallArgument{394};
constexpr VxParseError ListWithoutComma{396};
constexpr VxParseError UnreadableModifierKeys{397};
constexpr VxParseError TargetsWithoutAnd{398};
} // namespace VxParseErrors

namespace {

// "else" counts as an end because a statement may stand on the same line before it, as in "if a
// then beep else put 1". It is only looked at here, so the enclosing structure can still read it.
bool atEndOfStatement(const VxScriptReader& reader)
{
    return reader.atEndOfLine() || reader.comesNext(VxControlWord::Else);
}

// Reads items that commas separate, up to the end of the statement. `parseItem` adds its own error.
bool parseCommaList(VxScriptReader& reader, VxParseError unreadable, auto&& parseItem)
{
    // An empty list succeeds without a call of parseItem. A clause that needs at least one item
    // has to test for that beforehand, as parseModifierKeys does.
    if (atEndOfStatement(reader))
        return true;
    // After a comma the loop calls parseItem at once, without testing for the end. In "1, 2," the
    // third call therefore finds nothing left, and parseItem itself must refuse that.
    while (parseItem()) {
        if (atEndOfStatement(reader))
            return true;
        if (!reader.nextToken()) {
            reader.fail(unreadable);
            break;
        }
        if (reader.tokenKind() != VxTokenKind::Comma) {
            reader.fail(VxParseErrors::ListWithoutComma);
            break;
        }
    }
    return false;
}

// Zero stands for a word that is no modifier key, and parseModifierKeys takes it as failure, so no
// real key may map to zero.
uint32_t modifierOf(VxFunctionId key)
{
    switch (key) {
    case VxFunctionId::ShiftKey: return VxModifiers::Shift;
    case VxFunctionId::CommandKey: return VxModifiers::Command;
    case VxFunctionId::OptionKey: return VxModifiers::Option;
    case VxFunctionId::ControlKey: return VxModifiers::Control;
    default: return 0;
    }
}

} // namespace

VxParseStatus VxStatement::parse(VxScriptReader& reader)
{
    initPosition(reader);
    return VxParseStatus::Normal;
}

void VxStatement::initPosition(const VxScriptReader& reader)
{
    m_position = reader.constructPosition();
}

bool VxStatement::parseTargets(VxScriptReader& reader, std::vector<std::unique_ptr<VxChunk>>& targets,
                               bool areDestinations)
{
    // "to" also ends the list, and is left unread for the caller that expects a destination or
    // value after it.
    const auto atEnd = [&] { return atEndOfStatement(reader) || reader.comesNext(VxPreposition::To); };
    if (atEnd())
        return true;
    // The slot is appended before its chunk is read, so after a failure the vector still holds
    // that last entry. A caller must not use the targets when this returns false.
    while (VxRequireChunk(reader, targets.emplace_back(), VxParseErrors::BadTarget, areDestinations)) {
        if (atEnd())
            return true;
        if (!reader.require(VxOperatorId::And, VxParseErrors::TargetsWithoutAnd))
            break;
        // Catches an "and" with nothing after it, before another empty slot is appended.
        if (reader.atEndOfLine()) {
            reader.fail(VxParseErrors::BadTarget);
            break;
        }
    }
    return false;
}

bool VxStatement::parseArguments(VxScriptReader& reader, VxParameterList& arguments)
{
    return parseCommaList(reader, VxParseErrors::ListSeparator, [&] {
        // The test for the end comes first so that a trailing comma adds no parameter: "1, 2,"
        // leaves two entries and fails with BadCallArgument.
        if (!reader.atEndOfLine() && arguments.emplace_back().parse(reader) == VxParseStatus::Normal)
            return true;
        reader.fail(VxParseErrors::BadCallArgument);
        return false;
    });
}

bool VxStatement::parseModifierKeys(VxScriptReader& reader, uint32_t& modifiers)
{
    // The "with" before the list promises at least one key.
    if (atEndOfStatement(reader)) {
        reader.fail(reader.atEndOfLine() ? VxParseErrors::UnreadableModifierKeys : VxParseErrors::BadModifierKey);
        return false;
    }
    return parseCommaList(reader, VxParseErrors::UnreadableModifierKeys, [&] {
        // The status is kept because an unreadable token and a readable word that is no modifier
        // key get different errors below.
        const VxParseStatus status = reader.next();
        const uint32_t modifier = modifierOf(reader.lookup<VxFunctionId>().value_or(VxFunctionId::None));
        if (modifier == 0)
            reader.fail(status == VxParseStatus::Error ? VxParseErrors::UnreadableModifierKeys
                                                       : VxParseErrors::BadModifierKey);
        // Bits are joined with "or", so naming a key twice changes nothing, and a refused word
        // adds zero.
        modifiers |= modifier;
        return modifier != 0;
    });
}

bool VxStatement::parseDelay(VxScriptReader& reader, VxExpressionPtr& delay, VxFunctionId& unit)
{
    // Without "in" this succeeds and touches neither delay nor unit, so the caller's initial
    // values stand.
    if (!reader.accept(VxPreposition::In))
        return true;
    if (!reader.requireExpression(delay, VxParseErrors::BadDelay))
        return false;
    unit = parseTimeUnit(reader);
    return true;
}

VxFunctionId VxStatement::parseTimeUnit(VxScriptReader& reader)
{
    // "second" is an ordinal to the factor table.
    if (reader.accept(VxFunctionId::Seconds) || reader.accept(VxChunkType::Second))
        return VxFunctionId::Seconds;
    if (reader.accept(VxFunctionId::Milliseconds))
        return VxFunctionId::Milliseconds;
    // The answer is ignored on purpose of the grammar: a written "ticks" is consumed, a missing
    // unit consumes nothing, and both mean Ticks.
    reader.accept(VxFunctionId::Ticks);
    return VxFunctionId::Ticks;
}

void VxStatement::compile(VxSyntaxFactory& factory) const
{
    factory.beginStatement(line(), column());
    factory.execUnimplemented();
    factory.endStatement();
}

void VxStatement::compileCall(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                              std::span<const VxSyntaxOperand> operands) const
{
    factory.beginStatement(line(), column());
    std::vector<VxSyntaxRegister> registers;
    registers.reserve(operands.size());
    for (const VxSyntaxOperand& operand : operands) {
        // An operand may name an earlier one by index instead of being compiled again. Each
        // operand adds exactly one register, so indexes match: with a third operand that shares 0,
        // the registers are r0, r1, r0. An index that is not earlier makes at() throw.
        const int32_t shared = operand.sharedOperand();
        registers.push_back(shared >= 0 ? registers.at(static_cast<size_t>(shared)) : operand.compile(factory));
    }
    factory.exec(method, registers);
    factory.endStatement();
}
