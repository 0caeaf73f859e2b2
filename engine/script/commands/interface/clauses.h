// What the commands on objects share in reading and evaluating their operands.

#pragma once

#include "engine/exec/context.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/objects/stack/stack_types.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"

#include <optional>

namespace VxExecErrors {
constexpr VxExecError MixedTargets{640};
constexpr VxExecError SessionOutsideServer{749};
} // namespace VxExecErrors

using VxChunkPtr = std::unique_ptr<VxChunk>;
using VxChunkList = std::vector<VxChunkPtr>;

constexpr VxParseStatus VxParsedIf(bool succeeded)
{
    return succeeded ? VxParseStatus::Normal : VxParseStatus::Error;
}

bool VxAtEndOfStatement(const VxScriptReader& reader);
// Reads an expression if one comes next. Otherwise answers null, and leaves neither an error nor the reader moved.
VxExpressionPtr VxAcceptExpression(VxScriptReader& reader);
// An optional "with [visual] effect ...".
[[nodiscard]] bool VxParseEffectClause(VxScriptReader& reader, VxStatementPtr& effect, VxParseError code);

// The effect that the clause read, as an operand of a description: nil when there is none.
VxSyntaxOperand VxEffectOperand(const VxStatementPtr& effect);

// For "palette", "modal" and their kin.
std::optional<VxStackMode> VxStackModeOfCommand(VxStatementId command);

// Throws the error for a target that names no object; with None, only fails.
[[nodiscard]] bool VxResolveAll(VxExecutionContext& context, const VxChunkList& targets, VxExecError code,
                                VxHeldObjects& objects);
// Null, having thrown the one error or the other, unless the chunk names an object of the type.
VxObject* VxResolveExactly(VxExecutionContext& context, VxChunk& chunk, VxObjectType type, VxExecError missing,
                           VxExecError otherType);
[[nodiscard]] bool VxEvalOptionalPoint(VxExecutionContext& context, VxExpression* expression, VxExecError code,
                                       std::optional<VxPoint>& point);
