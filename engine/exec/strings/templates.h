// Filling in a text: format, with the escapes and conversions of C, and merge, with embedded script.

#pragma once

#include "engine/core/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"

#include <memory>
#include <span>
#include <vector>

class VxExecutionContext;
class VxExecValue;

namespace VxExecErrors {
constexpr VxExecError FormatArgument{218};
}

// Arguments that are left over are ignored.
void VxStringsEvalFormat(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> arguments,
                         VxOwnedString& result);

// The same, arguments taken as unboxed values.
void VxStringsEvalFormatUnboxed(VxExecutionContext& context, VxStringRef format, std::span<const VxExecValue> arguments,
                                VxOwnedString& result);

// A format written in the script, read once: its text with the escapes worked out, and its conversions. It writes what
// VxStringsEvalFormat writes, arguments taken as unboxed values.
class VxTextBuilder;

class VxStringsPreparedFormat {
public:
    // Null for a format that a measure "*", an unknown conversion or text beyond native characters keeps from being
    // read ahead of its arguments; VxStringsEvalFormat takes it each time.
    static std::unique_ptr<const VxStringsPreparedFormat> prepare(VxStringRef format);

    VxStringsPreparedFormat();
    ~VxStringsPreparedFormat();

    void eval(VxExecutionContext& context, std::span<const VxExecValue> arguments, VxOwnedString& result) const;
    // The same text added to a builder. A failure is thrown, and leaves some of the text there.
    void append(VxExecutionContext& context, std::span<const VxExecValue> arguments, VxTextBuilder& text) const;
    // Whether the argument of this number goes to a conversion that reads it as a number, which is all that is asked
    // of it there.
    bool readsAsNumber(size_t argument) const;

    struct Step; // Known to the reader alone.

private:
    std::vector<Step> m_steps;
};

// Replaces "[[expression]]" by its value and "<?statements?>" by the result they leave. A tag that fails stays.
void VxStringsEvalMerge(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalFormat, "Strings.Format");
VX_EXEC_METHOD(VxStringsEvalMerge, "Strings.Merge");
