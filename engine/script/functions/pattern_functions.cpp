// The functions that follow a pattern through any number of values or containers: format, binaryEncode, binaryDecode,
// matchText and matchChunk.

#include "engine/exec/filters/binary_format.h"
#include "engine/exec/strings/patterns.h"
#include "engine/exec/strings/templates.h"
#include "engine/exec/variables/container.h"
#include "engine/script/chunk.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/literal.h"
#include "engine/script/parameter.h"
#include "engine/script/script_reader.h"
#include "foundation/name.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>

namespace VxParseErrors {
constexpr VxParseError BinaryDecodeArguments{28};
constexpr VxParseError BinaryEncodeArguments{29};
constexpr VxParseError FormatArguments{140};
constexpr VxParseError MatchArguments{237};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError BinaryDecodeFormat{48};
constexpr VxExecError BinaryEncodeFormat{51};
constexpr VxExecError MatchContainer{299};
constexpr VxExecError MatchSubject{300};
} // namespace VxExecErrors

namespace {

using namespace VxExecErrors;

// A fixed number of leading parameters, and then a list.
class VxPatternFunction : public VxFunction {
public:
    struct Syntax {
        size_t leadingCount;
        VxParseError error;
        bool hasEscapes; // A backslash keeps a quote inside a literal.
    };

    explicit VxPatternFunction(Syntax syntax) : m_syntax(syntax) {}

    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        const bool hadEscapes = reader.escapes();
        reader.setEscapes(hadEscapes || m_syntax.hasEscapes);
        const bool parsed = getParamList(reader, m_parameters);
        reader.setEscapes(hadEscapes);
        if (parsed && m_parameters.size() >= m_syntax.leadingCount)
            return VxParseStatus::Normal;
        Vxparseerrors.add(m_syntax.error, line(), column());
        return VxParseStatus::Error;
    }

protected:
    size_t listLength() const { return m_parameters.size() - m_syntax.leadingCount; }

    // The leading parameters one by one, and the rest as one list.
    uint32_t compileWith(VxSyntaxFactory& factory, const VxExecMethodInfo& method) const
    {
        std::vector<VxSyntaxOperand> operands, list;
        for (size_t index = 0; index < m_parameters.size(); ++index)
            (index < m_syntax.leadingCount ? operands : list).emplace_back(m_parameters[index].expression());
        operands.push_back(VxSyntaxListOf(std::move(list)));
        return compileWithMethod(factory, method, operands);
    }

    bool evalParameter(VxExecutionContext& context, size_t index, VxExecError error, auto& result) const
    {
        VxExecValue value;
        if (m_parameters[index].evalExecValue(context, value) && context.convertExecValue(value, result))
            return true;
        context.throwError(error);
        return false;
    }

    // The values of the list. A few, the common case, need no allocation.
    static constexpr size_t kFewValues = 4;
    struct ListValues {
        std::array<VxOwnedValue, kFewValues> few;
        std::vector<VxOwnedValue> many;
        std::span<VxOwnedValue> values;
    };

    bool evalList(VxExecutionContext& context, VxExecError error, ListValues& list) const
    {
        if (listLength() > kFewValues)
            list.many.resize(listLength());
        list.values = list.many.empty() ? std::span(list.few).first(listLength()) : std::span(list.many);
        for (size_t index = 0; index < list.values.size(); ++index) {
            if (!evalParameter(context, m_syntax.leadingCount + index, error, list.values[index]))
                return false;
        }
        return true;
    }

    // The same as unboxed values, for an operation that takes them so.
    bool evalList(VxExecutionContext& context, VxExecError error, std::span<VxExecValue> values) const
    {
        for (size_t index = 0; index < values.size(); ++index) {
            if (!m_parameters[m_syntax.leadingCount + index].evalExecValue(context, values[index])) {
                context.throwError(error);
                return false;
            }
        }
        return true;
    }

    // The same, where the values whose bits are set in `numbers` are read only as numbers, and may be given as the
    // numbers that they read as.
    bool evalList(VxExecutionContext& context, VxExecError error, std::span<VxExecValue> values, uint32_t numbers) const
    {
        for (size_t index = 0; index < values.size(); ++index) {
            const VxParameter& parameter = m_parameters[m_syntax.leadingCount + index];
            if (!((numbers >> index) & 1 ? parameter.evalExecValueForNumber(context, values[index])
                                         : parameter.evalExecValue(context, values[index]))) {
                context.throwError(error);
                return false;
            }
        }
        return true;
    }

    // The expression of a parameter of the list, or null where it was left empty.
    const VxExpression* listExpression(size_t index) const
    {
        return m_parameters[m_syntax.leadingCount + index].expression();
    }

    // The value of a leading parameter written as quoted text or a word, or null.
    VxStringRef writtenText(size_t index) const
    {
        const auto* literal = dynamic_cast<const VxLiteral*>(m_parameters[index].expression());
        if (literal == nullptr)
            return nullptr;
        const VxValueRef value = literal->value();
        if (VxValueGetTypeCode(value) == VxValueTypeCode::Name)
            return VxNameGetString(static_cast<VxNameRef>(value));
        return VxValueGetTypeCode(value) == VxValueTypeCode::String ? static_cast<VxStringRef>(value) : nullptr;
    }

    bool storeInList(VxExecutionContext& context, size_t index, VxExecError error, VxOwnedValue value) const
    {
        VxContainer container;
        if (m_parameters[m_syntax.leadingCount + index].evalContainer(context, container) &&
            container.setExecValue(context, VxExecValue(std::move(value))))
            return true;
        context.throwError(error);
        return false;
    }

private:
    Syntax m_syntax;
    VxParameterList m_parameters;
};

class VxFormatFunction final : public VxPatternFunction {
public:
    VxFormatFunction() : VxPatternFunction({1, VxParseErrors::FormatArguments, true}) {}

    VxParseStatus parse(VxScriptReader& reader, bool strict) override
    {
        const VxParseStatus status = VxPatternFunction::parse(reader, strict);
        if (status == VxParseStatus::Normal && listLength() <= kFewArguments)
            if (const VxStringRef written = writtenText(0))
                m_prepared = VxStringsPreparedFormat::prepare(written);
        for (size_t index = 0; m_prepared != nullptr && index < listLength(); ++index) {
            const auto* chunk = dynamic_cast<const VxChunk*>(listExpression(index));
            if (chunk != nullptr && chunk->namesPieceOfLocal() && m_prepared->readsAsNumber(index))
                m_piecesReadAsNumbers |= 1u << index;
        }
        return status;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString format, text;
        if (listLength() <= kFewArguments) {
            FewValues values(listLength());
            const std::span<VxExecValue> arguments = values.span();
            if (m_prepared != nullptr) {
                if (evalArguments(context, arguments))
                    m_prepared->eval(context, arguments, text);
            } else if (evalParameter(context, 0, FormatArgument, format) &&
                       evalList(context, FormatArgument, arguments)) {
                VxStringsEvalFormatUnboxed(context, format, arguments, text);
            }
            return result.set(std::move(text));
        }
        ListValues list;
        if (evalParameter(context, 0, FormatArgument, format) && evalList(context, FormatArgument, list))
            VxStringsEvalFormat(context, format, list.values, text);
        result.set(std::move(text));
    }

    // A format written in the script, with few arguments, writes its text straight into a join's.
    bool appendsText() const override { return m_prepared != nullptr && listLength() <= kFewArguments; }
    void appendText(VxExecutionContext& context, VxTextBuilder& text) override
    {
        FewValues values(listLength());
        const std::span<VxExecValue> arguments = values.span();
        if (evalArguments(context, arguments))
            m_prepared->append(context, arguments, text);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWith(factory, VxExecMethod<&VxStringsEvalFormat>);
    }

private:
    // The arguments of a prepared format, with its pieces read as numbers where it has any.
    bool evalArguments(VxExecutionContext& context, std::span<VxExecValue> arguments) const
    {
        return m_piecesReadAsNumbers == 0 ? evalList(context, FormatArgument, arguments)
                                          : evalList(context, FormatArgument, arguments, m_piecesReadAsNumbers);
    }

    // As many as a line of a report takes, which are evaluated unboxed, without an allocation.
    static constexpr size_t kFewArguments = 10;

    // Room for that many on the stack, of which only those that the call has are made: clearing all of it costs
    // more than the format's shortest calls.
    class FewValues {
    public:
        explicit FewValues(size_t count) : m_count(count) { std::uninitialized_default_construct_n(values(), count); }
        ~FewValues() { std::destroy_n(values(), m_count); }
        FewValues(const FewValues&) = delete;
        FewValues& operator=(const FewValues&) = delete;

        std::span<VxExecValue> span() { return {values(), m_count}; }

    private:
        VxExecValue* values() { return std::launder(reinterpret_cast<VxExecValue*>(m_room)); }

        alignas(VxExecValue) std::byte m_room[kFewArguments * sizeof(VxExecValue)];
        size_t m_count;
    };

    std::unique_ptr<const VxStringsPreparedFormat> m_prepared; // For a format written as text.
    // The arguments of such a format that are pieces of locals, as `item 2 of tLine` is, which go to conversions that
    // read numbers: they are read as numbers where they lie, without a text of each.
    uint32_t m_piecesReadAsNumbers = 0;
};

class VxBinaryEncodeFunction final : public VxPatternFunction {
public:
    VxBinaryEncodeFunction() : VxPatternFunction({1, VxParseErrors::BinaryEncodeArguments, false}) {}

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString format;
        ListValues list;
        VxOwnedData bytes;
        if (evalParameter(context, 0, BinaryEncodeFormat, format) && evalList(context, BinaryEncodeValue, list))
            VxFiltersEvalBinaryEncode(context, format, list.values, bytes);
        result.set(std::move(bytes));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWith(factory, VxExecMethod<&VxFiltersEvalBinaryEncode>);
    }
};

// Its value is the number of containers that it has filled.
class VxBinaryDecodeFunction final : public VxPatternFunction {
public:
    VxBinaryDecodeFunction() : VxPatternFunction({2, VxParseErrors::BinaryDecodeArguments, false}) {}

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString format;
        VxOwnedData bytes;
        if (!evalParameter(context, 0, BinaryDecodeFormat, format) ||
            !evalParameter(context, 1, BinaryDecodeData, bytes))
            return;

        std::vector<VxOwnedValue> slots(listLength());
        uint32_t filledCount = 0;
        VxFiltersEvalBinaryDecode(context, format, bytes, slots, filledCount);
        int32_t storedCount = 0;
        for (size_t index = 0; index < filledCount && !context.hasError(); ++index)
            storedCount += slots[index] && storeInList(context, index, BinaryDecodeContainer, std::move(slots[index]));
        result.setInt(storedCount);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWith(factory, VxExecMethod<&VxFiltersEvalBinaryDecode>);
    }
};

template<auto operation>
class VxMatchFunction final : public VxPatternFunction {
public:
    VxMatchFunction() : VxPatternFunction({2, VxParseErrors::MatchArguments, true}) {}

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString text, pattern;
        if (!evalParameter(context, 0, MatchSubject, text) || !evalParameter(context, 1, MatchPattern, pattern))
            return;

        // A few outputs, the common case, need no allocation.
        constexpr size_t kFewOutputs = 4;
        std::array<VxOwnedValue, kFewOutputs> few;
        std::vector<VxOwnedValue> many(listLength() > kFewOutputs ? listLength() : 0);
        const std::span<VxOwnedValue> outputs =
            many.empty() ? std::span(few).first(listLength()) : std::span<VxOwnedValue>(many);
        bool matched = false;
        operation(context, text, pattern, outputs, matched);
        for (size_t index = 0; index < outputs.size() && !context.hasError(); ++index)
            storeInList(context, index, MatchContainer, std::move(outputs[index]));
        result.setBool(matched);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override { return compileWith(factory, VxExecMethod<operation>); }
};

constexpr VxFunctionRow kFunctionRows[] = {
    functionClass<VxBinaryDecodeFunction>(VxFunctionId::BinaryDecode),
    functionClass<VxBinaryEncodeFunction>(VxFunctionId::BinaryEncode),
    functionClass<VxFormatFunction>(VxFunctionId::Format),
    functionClass<VxMatchFunction<VxStringsEvalMatchChunk>>(VxFunctionId::MatchChunk),
    functionClass<VxMatchFunction<VxStringsEvalMatchText>>(VxFunctionId::MatchText),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Pattern, kFunctionRows);
