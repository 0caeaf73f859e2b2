// Regular expressions and wildcards: matchText, matchChunk, replaceText and the filter command.

#pragma once

#include "engine/core/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <span>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError MatchPattern{301};
constexpr VxExecError ReplaceTextPattern{501};
} // namespace VxExecErrors

// These three are always case-sensitive. Every output is filled; a group that took no part gives empty ones.

// One output for each group: its text.
void VxStringsEvalMatchText(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                            std::span<VxOwnedValue> outputs, bool& matched);
// Two outputs for each group: the numbers of its first and last code unit.
void VxStringsEvalMatchChunk(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                             std::span<VxOwnedValue> outputs, bool& matched);
// The replacement is literal. An empty match ends the replacing.
void VxStringsEvalReplaceText(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                              VxStringRef replacement, VxOwnedString& result);

// Keeps the lines or items that match, or with `without` the others. An empty one after the last delimiter counts.
using VxFilterOperation = void(VxExecutionContext& context, VxStringRef text, VxStringRef pattern, bool without,
                               bool byLines, VxOwnedString& result);
VxFilterOperation VxStringsExecFilterWildcard;
VxFilterOperation VxStringsExecFilterRegex;

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalMatchChunk, "Strings.MatchChunk");
VX_EXEC_METHOD(VxStringsEvalMatchText, "Strings.MatchText");
VX_EXEC_METHOD(VxStringsEvalReplaceText, "Strings.ReplaceText");
VX_EXEC_METHOD(VxStringsExecFilterRegex, "Strings.FilterRegex");
VX_EXEC_METHOD(VxStringsExecFilterWildcard, "Strings.FilterWildcard");
