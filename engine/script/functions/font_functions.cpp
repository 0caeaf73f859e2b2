// The functions that tell of fonts, and measure text in them.

#include "engine/core/parse_errors.h"
#include "engine/exec/text/font_operations.h"
#include "engine/objects/object.h"
#include "engine/objects/properties/value_types.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression_errors.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError FontStylesArguments{139};
constexpr VxParseError MeasureTextObject{531};
constexpr VxParseError MeasureTextText{532};
constexpr VxParseError MeasureTextMode{533};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MeasureTextOperand{73};
constexpr VxExecError FontNamesType{214};
constexpr VxExecError FontStylesFont{216};
constexpr VxExecError FontStylesSize{217};
constexpr VxExecError MeasureTextObject{797};
} // namespace VxExecErrors

namespace {

// The size comes wrapped as VxStrictUInt, and the operation takes the bare number, so this adapter
// stands between the row and the operation.
void evalFontStyles(VxExecutionContext& context, VxStringRef font, VxStrictUInt size, VxOwnedString& styles)
{
    VxTextEvalFontStyles(context, font, size.value, styles);
}

// The type of font that may be named makes no difference.
class VxFontNamesFunction final : public VxFunction {
public:
    // After "the" the test short-circuits: nothing more is read and m_type stays null. Otherwise
    // an optional operand is read, and a failure there is reported as FontNamesArgument.
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        initPosition(reader);
        return afterThe || getOptionalParam(reader, m_type, false) ? VxParseStatus::Normal
                                                                   : reader.fail(VxParseErrors::FontNamesArgument);
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString type, names;
        // The type is evaluated though its value goes unused, so an operand that cannot be
        // evaluated still stops the function with FontNamesType before the names are asked for.
        if (!context.evalOptionalExprAsString(m_type.get(), kVxEmptyString, VxExecErrors::FontNamesType, type))
            return;
        VxTextEvalFontNames(context, names);
        result.set(std::move(names));
    }

    // The type makes no difference, and the operation takes none.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxTextEvalFontNames>(factory, {});
    }

private:
    VxExpressionPtr m_type;
};

// measureText(text, object) and measureText(text, object, mode).
class VxMeasureTextFunction final : public VxFunction {
public:
    // The flag comes from the template argument of the row: false for MeasureText, true for
    // MeasureUnicodeText.
    explicit VxMeasureTextFunction(bool isUnicode) : m_isUnicode(isUnicode) {}

    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        // The first step that fails ends the chain. A missing comma after the text is reported as
        // MeasureTextObject, the same as a bad object.
        if (!reader.require(VxTokenKind::LeftParenthesis, ArgumentsNotOpened) ||
            !reader.requireExpression(m_text, MeasureTextText, VxExpressionForm::Argument) ||
            !reader.require(VxTokenKind::Comma, MeasureTextObject) ||
            !VxRequireChunk(reader, m_object, MeasureTextObject))
            return VxParseStatus::Error;
        // Once the second comma is taken a mode must follow; without it m_mode stays null, and
        // eval falls back to "width".
        if (reader.accept(VxTokenKind::Comma) &&
            !reader.requireExpression(m_mode, MeasureTextMode, VxExpressionForm::Argument))
            return VxParseStatus::Error;
        return reader.accept(VxTokenKind::RightParenthesis) ? VxParseStatus::Normal : reader.fail(ArgumentsNotClosed);
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart found;
        // The object is found before the text and mode are evaluated, so a missing object is the
        // error reported even when the text is bad too.
        if (!m_object->getObject(context, found))
            return context.throwError(VxExecErrors::MeasureTextObject);
        // The pin is held to the end of the method, because the operands are evaluated between
        // finding the object and measuring with it.
        const VxObjectPin pin(*found.object);
        VxOwnedString text, mode, measure;
        if (!evalText(context, text) ||
            !context.evalOptionalExprAsString(m_mode.get(), VxSTR("width"), VxExecErrors::MeasureTextOperand, mode))
            return;
        VxTextEvalMeasureText(context, *found.object, text, mode, measure);
        if (!context.hasError())
            result.set(std::move(measure));
    }

private:
    // The Unicode form takes its operand as binary data and decodes it into a string, so the
    // measuring operation gets ordinary text in both forms. False means that evaluation or
    // decoding failed, and eval then returns without measuring.
    bool evalText(VxExecutionContext& context, VxOwnedString& text)
    {
        if (!m_isUnicode)
            return context.evalExprAs(*m_text, VxExecErrors::MeasureTextOperand, text);
        VxOwnedData units;
        return context.evalExprAs(*m_text, VxExecErrors::MeasureTextOperand, units) &&
               VxInterfaceDecodeUnicode(context, units, text);
    }

    const bool m_isUnicode;
    VxExpressionPtr m_text;
    std::unique_ptr<VxChunk> m_object;
    VxExpressionPtr m_mode;
};

using enum VxFunctionId;

// FontStyles has no class of its own: a table function evaluates its operands and calls the
// adapter. The adapter is not the operation itself, so describedBy names the operation's record
// for compilation.
constexpr VxFunctionRow kFunctionRows[] = {
    functionClass<VxFontNamesFunction>(FontNames),
    function<evalFontStyles>(FontStyles, VxParseErrors::FontStylesArguments, VxExecErrors::FontStylesFont,
                             VxExecErrors::FontStylesSize)
        .describedBy(VxExecMethod<&VxTextEvalFontStyles>),
    functionClass<VxMeasureTextFunction, false>(MeasureText),
    functionClass<VxMeasureTextFunction, true>(MeasureUnicodeText),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Font, kFunctionRows);
