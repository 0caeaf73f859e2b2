// convert, which rewrites a date in another form: in its container, or for any other expression into "it".

#include "engine/exec/context.h"
#include "engine/exec/date_time/conversion.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/variable_reference.h"

#include <optional>

namespace VxParseErrors {
constexpr VxParseError ConvertMisplacedAnd{58};
constexpr VxParseError ConvertOperand{59};
constexpr VxParseError ConvertWithoutForm{60};
constexpr VxParseError ConvertBadForm{61};
constexpr VxParseError ConvertWithoutTo{62};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ConvertOperand{122};
constexpr VxExecError ConvertCannotStore{123};
} // namespace VxExecErrors

namespace {

// A length and a locale, both optional, and then "date" or "time"; or "seconds" or "dateItems".
VxParseError parseForm(VxScriptReader& reader, VxDateForm& form)
{
    using enum VxDateFormatWord;
    VxDateFormatWord length = Short;
    uint32_t locale = 0;
    for (;;) {
        if (!reader.nextToken())
            return VxParseErrors::ConvertWithoutForm;
        const std::optional<VxDateFormatWord> word = reader.lookup<VxDateFormatWord>();
        if (!word)
            return reader.tokenIs(VxOperatorId::And) ? VxParseErrors::ConvertMisplacedAnd
                                                     : VxParseErrors::ConvertBadForm;

        const auto code = static_cast<uint32_t>(*word);
        switch (*word) {
        case Seconds:
        case DateItems: form = VxDateForm::fromCode(code); return VxParseError::None;
        case Time:
        case Date:
            form = VxDateForm::fromCode(code + static_cast<uint32_t>(length) + locale);
            return VxParseError::None;
        case English:
        case System: locale = code; break;
        case Short:
        case Abbreviated:
        case Long:
        case Internet: length = *word;
        }
    }
}

bool standsAlone(VxDateForm form)
{
    return form.kind == VxDateKind::Seconds || form.kind == VxDateKind::DateItems;
}

bool parseForms(VxScriptReader& reader, VxDateForms& forms)
{
    VxParseError error = parseForm(reader, forms.first);
    if (error == VxParseError::None && !standsAlone(forms.first) && reader.accept(VxOperatorId::And))
        error = parseForm(reader, forms.second);
    if (standsAlone(forms.second))
        forms = {.first = forms.second};
    if (error != VxParseError::None)
        reader.fail(error);
    return error == VxParseError::None;
}

class VxConvert final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_container = VxAcceptChunk(reader, true);
        const bool parsed = (m_container || reader.requireExpression(m_source, VxParseErrors::ConvertOperand)) &&
                            (!reader.accept(VxPreposition::From) || parseForms(reader, m_from)) &&
                            reader.require(VxTokenType::To, VxParseErrors::ConvertWithoutTo) &&
                            parseForms(reader, m_to);
        if (m_container && m_container->isPlainVariable() && m_container->destination()->isPlainLocal())
            m_local = m_container->destination()->slot();
        return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text, converted;
        // Text that a plain local holds is converted as it stands, as its evaluation would give it.
        if (const VxExecValue* held = m_local ? &context.frameSlots()[*m_local].value() : nullptr;
            held != nullptr && held->kind() == VxExecValueKind::StringRef)
            text = VxRetained(held->asString());
        else if (!context.evalExprAsString(m_container ? *m_container : *m_source, VxExecErrors::ConvertOperand, text))
            return;
        if (!m_container)
            return VxDateTimeExecConvertIntoIt(context, text, m_from, m_to);
        VxDateTimeExecConvert(context, text, m_from, m_to, converted);
        if (!(m_local ? putIntoLocal(context, converted) : m_container->putString(context, VxPutMode::Into, converted)))
            context.throwError(VxExecErrors::ConvertCannotStore, converted);
    }

    // The converted text goes into a plain local as a put into the container would put it.
    bool putIntoLocal(VxExecutionContext& context, VxStringRef converted) const
    {
        if (!context.frameSlots()[*m_local].setExecValue(context, VxExecValue(VxRetained(converted)), VxPutMode::Into))
            context.setError();
        return !context.hasError();
    }

    // Each set of forms is a list of its two forms, each written as the parser's code.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand from = VxSyntaxListOf({code(m_from.first), code(m_from.second)});
        const VxSyntaxOperand to = VxSyntaxListOf({code(m_to.first), code(m_to.second)});
        if (!m_container)
            return compileCall<&VxDateTimeExecConvertIntoIt>(factory, {m_source, from, to});
        compileCall<&VxDateTimeExecConvert>(factory, {m_container, from, to, VxSyntaxSameAs(0)});
    }

private:
    static VxSyntaxOperand code(VxDateForm form)
    {
        return VxSyntaxUint(static_cast<uint32_t>(form.kind) + 1000 * static_cast<uint32_t>(form.locale));
    }

    std::unique_ptr<VxChunk> m_container;
    VxExpressionPtr m_source;        // Where it is no container.
    std::optional<uint32_t> m_local; // The frame slot of a container that is a plain local.
    VxDateForms m_from;
    VxDateForms m_to;
};

const VxCommandTable kCommands{command<VxConvert>(VxStatementId::Convert)};

} // namespace
