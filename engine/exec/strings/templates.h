// Filling in a text: format, with the escapes and conversions of C, and merge, with embedded script.

#pragma once

#include "engine/core/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <span>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError FormatArgument{218};
}

// Arguments that are left over are ignored.
void VxStringsEvalFormat(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> arguments,
                         VxOwnedString& result);

// Replaces "[[expression]]" by its value and "<?statements?>" by the result they leave. A tag that fails stays.
void VxStringsEvalMerge(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalFormat, "Strings.Format");
VX_EXEC_METHOD(VxStringsEvalMerge, "Strings.Merge");
