// The functions of whole arrays.

#include "engine/exec/arrays/arrays.h"
#include "engine/exec/membership.h"
#include "engine/script/expression_errors.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"

namespace VxParseErrors {
// Given both when "the" is followed by something other than a pasteboard property and when no
// array expression can be read.
constexpr VxParseError KeysOperand{209};
constexpr VxParseError ArrayEncodeArguments{477};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ArrayEncodeOperand{669};
} // namespace VxExecErrors

namespace {

// The six properties whose keys can be asked for without an array expression: three of the
// clipboard and the matching three of a drag.
bool isPasteboard(VxPropertyId id)
{
    using enum VxPropertyId;
    return id == ClipboardData || id == FullClipboardData || id == RawClipboardData || id == DragData ||
           id == FullDragData || id == RawDragData;
}

// The keys of an array, or of the clipboard's or a drag's data.
class VxKeysFunction final : public VxFunction {
public:
    // Reads "keys(X)", "keys of X" and "the keys of X". After "the" a parenthesis is not tried, so
    // "of" is then required.
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        initPosition(reader);
        const bool isParenthesized = !afterThe && reader.accept(VxTokenKind::LeftParenthesis);
        if (!isParenthesized && !reader.require(VxTokenType::Of, VxParseErrors::ArgumentWithoutOf))
            return VxParseStatus::Error;

        // Once "the" has been taken it is not given back to the expression parser, so any property
        // outside isPasteboard fails here instead of being read as an array.
        if (reader.accept(VxSyntaxWord::The)) {
            const std::optional<VxPropertyId> property = reader.acceptAny<VxPropertyId>();
            if (!property || !isPasteboard(*property))
                return reader.fail(VxParseErrors::KeysOperand);
            m_pasteboard = *property;
        } else if (!reader.requireExpression(m_array, VxParseErrors::KeysOperand, VxExpressionForm::Factor)) {
            return VxParseStatus::Error;
        }
        if (isParenthesized)
            reader.accept(VxTokenKind::RightParenthesis);
        return VxParseStatus::Normal;
    }

    // Takes the array if one was parsed and otherwise the pasteboard property.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString keys;
        if (m_array)
            VxArraysEvalKeys(context, context.evalExprAsArrayOrEmpty(*m_array), keys);
        else
            VxPasteboardEvalKeys(context, m_pasteboard, keys);
        result.set(std::move(keys));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        if (m_array)
            return compileWithMethod<&VxArraysEvalKeys>(factory, {m_array});
        // The pasteboard goes into the compiled call as an unsigned constant, not as an operand to
        // evaluate, because it is fixed once the script is parsed.
        return compileWithMethod<&VxPasteboardEvalKeys>(factory, {VxSyntaxUint(m_pasteboard)});
    }

private:
    // Null means that m_pasteboard holds the operand; a successful parse sets exactly one of the
    // two.
    VxExpressionPtr m_array;
    VxPropertyId m_pasteboard{};
};

// Adapts the optional version of the function table to the plain reference of the exec method: an
// omitted version arrives there as null. The row is described by the exec method itself, not by
// this adapter.
void evalArrayEncode(VxExecutionContext& context, VxArrayRef array, std::optional<VxStringRef> version,
                     VxOwnedData& result)
{
    VxArraysEvalArrayEncode(context, array, version.value_or(nullptr), result);
}

using enum VxFunctionId;

constexpr VxFunctionRow kFunctionRows[] = {
    function<evalArrayEncode>(ArrayEncode, VxParseErrors::ArrayEncodeArguments, VxExecErrors::ArrayEncodeOperand)
        .describedBy(VxExecMethod<&VxArraysEvalArrayEncode>),
    functionClass<VxKeysFunction>(Keys),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Array, kFunctionRows);
