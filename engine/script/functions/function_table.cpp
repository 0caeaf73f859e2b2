#include "engine/script/functions/function_table.h"

#include "engine/core/exec_errors.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/exec/strings/conversions.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/chunk.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/operators/operator.h"
#include "engine/script/parameter.h"
#include "engine/script/script_reader.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <cassert>

namespace {

// A function with a fixed number of operands.
class VxTableFunction final : public VxFunction {
public:
    explicit VxTableFunction(const VxFunctionRow& row) : m_row(row), m_operands(row.operandCount) {}

    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        if (m_row.form == VxFunctionForm::NoArgument)
            return parseNoArgument(reader, afterThe);
        if (parseOperands(reader, afterThe)) {
            chooseShortcut();
            return VxParseStatus::Normal;
        }
        if (!m_row.parseErrorAtWord)
            return reader.fail(m_row.parseError);
        Vxparseerrors.add(m_row.parseError, line(), column());
        return VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        switch (m_shortcut) {
        case Shortcut::None: break;
        case Shortcut::LengthOfLocal:
            // The length of text in a plain local whose characters are its units is that count, as the operation
            // finds.
            if (const VxExecValue& value = context.frameSlots()[m_slot].value();
                value.kind() == VxExecValueKind::StringRef && VxStringIsTrivial(value.asString())) {
                result.set(VxStringGetLength(value.asString()));
                return;
            } else if (VxExecValueKindIsNumber(value.kind()) && lengthOfNumber(context, value, result)) {
                return;
            } else if (lengthOfWrittenText(value, result)) {
                return;
            }
            break;
        case Shortcut::CodeOfLocal:
            // The code of native text in a plain local is its first character, as the operation finds it.
            if (const VxStringRef text = VxOperand::textOf(context.frameSlots()[m_slot].value());
                text != nullptr && VxStringIsNative(text) && !VxStringIsEmpty(text) && !context.useUnicode()) {
                result.setUInt(VxStringGetViewOfRange(text, {0, 1}).native()[0]);
                return;
            }
            break;
        case Shortcut::CodeOfPiece:
            if (!context.useUnicode() && codeOfPiece(context, result))
                return;
            break;
        case Shortcut::NativeCharacter:
            if (!context.useUnicode())
                return nativeCharacter(context, result);
            break;
        }
        m_row.call(context, m_row, m_operands.data(), result);
    }

    CharacterRead evalNativeCharacter(VxExecutionContext& context, VxNativeChar& character) override
    {
        if (m_shortcut != Shortcut::NativeCharacter || context.useUnicode())
            return CharacterRead::Unavailable;
        uint32_t code = 0;
        if (!evalCode(context, code))
            return CharacterRead::Failed;
        character = static_cast<VxNativeChar>(code);
        return CharacterRead::Found;
    }
    bool tellsNativeCharacter() const override { return m_shortcut == Shortcut::NativeCharacter; }

    CharacterCodeSource characterCodeSource() const override
    {
        if (m_shortcut == Shortcut::CodeOfLocal)
            return {m_slot, 1, nullptr};
        if (m_shortcut == Shortcut::CodeOfPiece)
            return static_cast<const VxChunk&>(*m_operands.front()).characterOfLocal();
        return {};
    }

    // Written text, which a local given a literal holds as it stands, counts as its string does.
    [[gnu::noinline]] static bool lengthOfWrittenText(const VxExecValue& value, VxExecValue& result)
    {
        const VxStringRef text = VxOperand::textOf(value);
        if (text == nullptr || !VxStringIsTrivial(text))
            return false;
        result.set(VxStringGetLength(text));
        return true;
    }

    // A number's text is as many characters as it prints in, without a string made of it.
    [[gnu::noinline]] static bool lengthOfNumber(const VxExecutionContext& context, const VxExecValue& number,
                                                 VxExecValue& result)
    {
        VxNumberBuffer buffer;
        const VxTextSpan printed = VxStringsPrintNumber(context, number, buffer);
        if (printed.empty())
            return false;
        result.set(static_cast<uint32_t>(printed.size()));
        return true;
    }

    uint32_t lengthOfLocal() const override
    {
        const bool ofLocal = m_row.id == VxFunctionId::Length && m_operands.size() == 1 && m_operands.front();
        return ofLocal ? m_operands.front()->localSlot() : kNoLocalSlot;
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        if (!m_row.method)
            return VxFunction::compile(factory);
        if (m_operands.empty())
            return compileNoArgument(factory, *m_row.method);
        if (m_operands.size() == 1)
            return compileOneArgument(factory, *m_row.method, m_operands.front().get());
        if (m_row.methodWithoutLast && !m_operands.back()) {
            const std::vector<VxSyntaxOperand> operands(m_operands.begin(), m_operands.end() - 1);
            return compileWithMethod(factory, *m_row.methodWithoutLast, operands);
        }
        const std::vector<VxSyntaxOperand> operands(m_operands.begin(), m_operands.end());
        return compileWithMethod(factory, *m_row.method, operands);
    }

private:
    bool parseOperands(VxScriptReader& reader, bool afterThe)
    {
        if (m_row.form == VxFunctionForm::IgnoredArgument) {
            initPosition(reader);
            VxExpressionPtr ignored;
            return afterThe || getOptionalParam(reader, ignored, false);
        }
        if (afterThe && m_row.nothingAfterThe) {
            initPosition(reader);
            return true;
        }
        if (afterThe && m_row.requiredOperands == 0)
            return getOptionalParam(reader, m_operands[0], afterThe);
        if (afterThe && m_row.requiredOperands == 1)
            return getParam(reader, m_operands[0], afterThe);
        return getParamsInRange(reader, m_row.requiredOperands, m_operands);
    }

    // What the function can answer without its operation's glue: the length or the code of text in a plain local, the
    // code of a piece of one (as in `charToNum(char i of tKey)`), and numToChar's native character.
    enum class Shortcut : uint8_t { None, LengthOfLocal, CodeOfLocal, CodeOfPiece, NativeCharacter };

    void chooseShortcut()
    {
        if (m_operands.size() != 1 || !m_operands.front())
            return;
        const VxExpression& operand = *m_operands.front();
        m_slot = operand.localSlot();
        const auto* chunk = dynamic_cast<const VxChunk*>(&operand);
        if (m_row.id == VxFunctionId::Length && m_slot != kNoLocalSlot)
            m_shortcut = Shortcut::LengthOfLocal;
        else if (m_row.id == VxFunctionId::CharToNum && m_slot != kNoLocalSlot)
            m_shortcut = Shortcut::CodeOfLocal;
        else if (m_row.id == VxFunctionId::CharToNum && chunk != nullptr && chunk->namesPieceOfLocal())
            m_shortcut = Shortcut::CodeOfPiece;
        else if (m_row.id == VxFunctionId::NumToChar)
            chooseCodeProgram();
    }

    // numToChar's operand, where it is arithmetic on written numbers and plain locals, runs as its number program
    // without the round of an evaluation, a single operation too (`tCode + 1`), which has no program of its own.
    void chooseCodeProgram()
    {
        m_shortcut = Shortcut::NativeCharacter;
        const VxExpression& operand = *m_operands.front();
        if (!operand.givesNumber())
            return;
        m_codeProgram = VxNumberProgramOf(operand);
        if (m_codeProgram == nullptr && (m_ownCodeProgram = VxWriteNumberProgramOfAnySize(operand)))
            m_codeProgram = m_ownCodeProgram.get();
    }

    // The code that numToChar's operand gives, as evaluating it as a code gives it. A program that gives no number
    // leaves the operand to its evaluation, which reports what it must.
    bool evalCode(VxExecutionContext& context, uint32_t& code) const
    {
        if (double number; m_codeProgram != nullptr && VxRunNumberProgram(*m_codeProgram, context, number)) {
            code = VxValueContext::unsignedIntegerOf(number);
            return true;
        }
        return context.evalExprAs(*m_operands.front(), m_row.operandErrors[0], code);
    }

    // The one native character of the low eight bits of the number, as numToChar gives it outside useUnicode.
    void nativeCharacter(VxExecutionContext& context, VxExecValue& result) const
    {
        uint32_t code = 0;
        if (!evalCode(context, code))
            return;
        const auto character = static_cast<VxNativeChar>(code);
        if (VxOwnedString text; VxStringCreateWithNativeChars(&character, 1, text.out()))
            result.setString(std::move(text));
        else
            context.setError();
    }

    // The code of a piece of a local, as charToNum gives it of the piece's text: the first native character where the
    // text is native, or else of the piece as a text of its own. False, having evaluated nothing, when the local holds
    // no text.
    bool codeOfPiece(VxExecutionContext& context, VxExecValue& result) const
    {
        const auto& chunk = static_cast<const VxChunk&>(*m_operands.front());
        if (VxNativeChar character = 0; chunk.peekNativeCharacter(context, character)) [[likely]] {
            result.setUInt(character);
            return true;
        }
        VxStringRef text = nullptr;
        VxRange range;
        VxOwnedString held;
        switch (chunk.findPieceOfLocal(context, text, range, held)) {
        case VxChunk::PieceRead::Unavailable: return false;
        case VxChunk::PieceRead::Failed: context.throwError(m_row.operandErrors[0]); return true;
        case VxChunk::PieceRead::Found: break;
        }
        if (VxStringIsNative(text)) {
            if (range.length == 0)
                result.setString(VxRetained(kVxEmptyString));
            else
                result.setUInt(VxStringGetViewOfRange(text, range).native()[range.offset]);
            return true;
        }
        VxOwnedString piece;
        if (!VxStringCopySubstring(text, range, piece.out())) {
            context.setError();
            return true;
        }
        VxExecValue code;
        VxStringsEvalCharToNum(context, VxExecValue(std::move(piece)), code);
        if (!context.hasError())
            result = std::move(code);
        return true;
    }

    const VxFunctionRow& m_row;
    std::vector<VxExpressionPtr> m_operands;
    Shortcut m_shortcut = Shortcut::None;
    uint32_t m_slot = kNoLocalSlot; // Of the plain local that is the one operand, if any.
    // The number program of numToChar's operand, the node's or else its own; null where the operand has none.
    const VxNumberProgram* m_codeProgram = nullptr;
    std::unique_ptr<const VxNumberProgram> m_ownCodeProgram;
};

// A function of any number of numbers, which may also come as one array or as one text of comma-separated items.
class VxNumberListFunction final : public VxFunction {
public:
    explicit VxNumberListFunction(const VxFunctionRow& row) : m_row(row) {}

    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        if (getParamList(reader, m_parameters))
            return VxParseStatus::Normal;
        Vxparseerrors.add(m_row.parseError, line(), column());
        return VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        std::array<double, kFewNumbers> few;
        std::vector<double> many;
        std::span<double> numbers;
        bool evaluated;
        if (m_parameters.size() == 1) {
            evaluated = evalCollection(context, many);
            numbers = many;
        } else {
            many.resize(m_parameters.size() > few.size() ? m_parameters.size() : 0);
            numbers = {many.empty() ? few.data() : many.data(), m_parameters.size()};
            evaluated = evalEach(context, numbers);
        }
        if (!evaluated) {
            context.throwError(VxExecErrors::FunctionArgument);
            return context.throwError(m_row.operandErrors[0]);
        }

        double answer = 0;
        m_row.listCall(context, numbers, answer);
        if (!context.hasError())
            result.setDouble(answer);
    }

    // The numbers are one list.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        if (!m_row.method)
            return VxFunction::compile(factory);
        return compileNumberList(factory, *m_row.method, m_parameters);
    }

private:
    static constexpr size_t kFewNumbers = 8;

    bool evalEach(VxExecutionContext& context, std::span<double> numbers) const
    {
        for (size_t index = 0; index < numbers.size(); ++index) {
            VxExecValue value;
            if (!m_parameters[index].evalExecValue(context, value) || !context.convertExecValue(value, numbers[index]))
                return false;
        }
        return true;
    }

    bool evalCollection(VxExecutionContext& context, std::vector<double>& numbers) const
    {
        VxExecValue value;
        if (!m_parameters[0].evalExecValue(context, value))
            return false;
        if (value.isArray())
            return readElements(context, value.asArray(), numbers);
        VxOwnedString text;
        return context.convertExecValue(value, text) && readItems(context, text, numbers);
    }

    static bool readElements(VxExecutionContext& context, VxArrayRef array, std::vector<double>& numbers)
    {
        numbers.reserve(VxArrayGetCount(array));
        VxArrayKey key;
        VxValueRef element;
        for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);)
            if (!context.convertToReal(element, numbers.emplace_back()))
                return false;
        return true;
    }

    // The separator is the comma, whatever the itemDelimiter.
    static bool readItems(VxExecutionContext& context, VxStringRef text, std::vector<double>& numbers)
    {
        if (VxStringIsEmpty(text))
            return true;
        const std::vector<VxRange> items = VxStringBreakIntoChunks(text, U',', VxStringOptions::Exact);
        numbers.reserve(items.size());
        for (const VxRange range : items) {
            VxOwnedString item;
            if (!VxStringCopySubstring(text, range, item.out()) || !context.convertToReal(item, numbers.emplace_back()))
                return false;
        }
        return true;
    }

    const VxFunctionRow& m_row;
    VxParameterList m_parameters;
};

} // namespace

// The rows of every home of functions.def. A home that no file gives leaves its rows undefined here, and the program
// does not link. The template objects of Chunk are read by chunk expressions, and the words of None make no function.
constinit const std::span<const VxFunctionRow> kVxFunctionRowsOfChunk;
constinit const std::span<const VxFunctionRow> kVxFunctionRowsOfNone;

#define VX_FUNCTION_HOME(Name, file) extern const std::span<const VxFunctionRow> kVxFunctionRowsOf##Name;
#include "engine/core/vocabulary/functions.def"

namespace {

// By id; null where no home has a row.
const std::array<const VxFunctionRow*, kVxFunctionIdLimit>& rowsById()
{
    static const std::array<const VxFunctionRow*, kVxFunctionIdLimit> rows = [] {
        std::array<const VxFunctionRow*, kVxFunctionIdLimit> byId{};
        for (const std::span<const VxFunctionRow> home : {
#define VX_FUNCTION_HOME(Name, file) kVxFunctionRowsOf##Name,
#include "engine/core/vocabulary/functions.def"
             }) {
            for (const VxFunctionRow& row : home) {
                const VxFunctionRow*& slot = byId[static_cast<size_t>(row.id)];
                assert(slot == nullptr);
                slot = &row;
            }
        }
        return byId;
    }();
    return rows;
}

} // namespace

VxExpressionPtr VxSyntaxCreateFunction(VxFunctionId id)
{
    const size_t index = static_cast<size_t>(id);
    const VxFunctionRow* row = index < kVxFunctionIdLimit ? rowsById()[index] : nullptr;
    return row ? VxSyntaxCreateFunction(*row) : nullptr;
}

VxExpressionPtr VxSyntaxCreateFunction(const VxFunctionRow& row)
{
    switch (row.form) {
    case VxFunctionForm::OwnClass: return row.create();
    case VxFunctionForm::NumberList: return std::make_unique<VxNumberListFunction>(row);
    default: return std::make_unique<VxTableFunction>(row);
    }
}
