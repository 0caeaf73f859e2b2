// What handlers and handler lists share in keeping the names that a script declares.

#pragma once

#include <span>
#include <vector>

#include "engine/script/call_frame.h"
#include "engine/script/expression.h"

// These compare caselessly, and answer null when the name is not there.
VxVariable* VxFindNamedVariable(std::span<VxVariable* const> variables, VxNameRef name);
VxExpressionPtr VxFindNamedConstant(std::span<const VxNamedValue> constants, VxNameRef name);

// Adds the engine's global of that name unless it is there already.
void VxDeclareGlobal(std::vector<VxVariable*>& globals, VxNameRef name);

// With commas between them.
[[nodiscard]] bool VxJoinNames(std::span<const VxNameRef> names, VxOwnedString& text);
