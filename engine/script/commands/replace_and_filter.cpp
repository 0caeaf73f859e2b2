// replace and filter, which rewrite the text of a container.

#include "engine/exec/context.h"
#include "engine/exec/interface/sort_and_replace.h"
#include "engine/exec/strings/patterns.h"
#include "engine/exec/strings/searching.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"

namespace VxParseErrors {
// Reported for three failures: a missing "of" after "items" or "lines", a source that does not
// parse, and a bad container after "into".
constexpr VxParseError FilterContainer{127};
constexpr VxParseError FilterPattern{128};
constexpr VxParseError FilterWithoutSense{129};
constexpr VxParseError ReplaceContainer{340};
// Shared by the pattern and the replacement, so the code alone does not tell which of the two
// failed to parse.
constexpr VxParseError ReplaceOperand{341};
constexpr VxParseError ReplaceWithoutStyles{570};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError FilterSource{206};
constexpr VxExecError FilterPattern{207};
// Covers both an error raised by the filtering and a failure to store its result.
constexpr VxExecError FilterFailed{208};
// Thrown when the pattern cannot be evaluated as a string, and also when it evaluates to an empty
// one.
constexpr VxExecError ReplacePattern{498};
constexpr VxExecError ReplaceReplacement{499};
constexpr VxExecError ReplaceContainer{500};
constexpr VxExecError ReplaceStylesNeedField{884};
} // namespace VxExecErrors

namespace {

// Parsing settles which of two routes a replace takes. Without a styles clause the container's
// text is read, changed and put back as a whole; with one, the container must resolve to a field,
// which is changed directly.
class VxReplace final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.requireExpression(m_pattern, VxParseErrors::ReplaceOperand))
            return VxParseStatus::Error;
        // The result is ignored, so the word may be left out; the same goes for "in" below.
        reader.accept(VxRepeatWord::With);
        if (!reader.requireExpression(m_replacement, VxParseErrors::ReplaceOperand))
            return VxParseStatus::Error;
        reader.accept(VxPreposition::In);
        if (!VxRequireChunk(reader, m_container, VxParseErrors::ReplaceContainer, true))
            return VxParseStatus::Error;

        m_preservesStyles = reader.accept(VxOptionWord::Preserving);
        // Either word makes the replace styled, but only "preserving" sets both flags: "replacing
        // styles" leaves m_isStyled true and m_preservesStyles false. Once one of them is read,
        // "styles" must follow.
        m_isStyled = m_preservesStyles || reader.accept(VxOptionWord::Replacing);
        if (m_isStyled && !reader.require(VxOptionWord::Styles, VxParseErrors::ReplaceWithoutStyles))
            return VxParseStatus::Error;
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString pattern, replacement;
        if (!context.evalExprAsString(*m_pattern, VxExecErrors::ReplacePattern, pattern))
            return;
        // Checked before the replacement is evaluated, so an empty pattern stops the statement
        // without running any script that the replacement calls.
        if (VxStringIsEmpty(pattern))
            return context.throwError(VxExecErrors::ReplacePattern);
        if (!context.evalExprAsString(*m_replacement, VxExecErrors::ReplaceReplacement, replacement))
            return;
        if (m_isStyled)
            replaceInField(context, pattern, replacement);
        else
            replaceInText(context, pattern, replacement);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_isStyled)
            return compileCall<&VxInterfaceExecReplaceInField>(
                factory, {m_pattern, m_replacement, m_container, VxSyntaxBool(m_preservesStyles)});
        compileCall<&VxStringsExecReplace>(factory, {m_pattern, m_replacement, m_container});
    }

private:
    // Works on a string held here and writes it back only if the replacing raised no error, so a
    // failure there never reaches the container's put.
    void replaceInText(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement) const
    {
        VxOwnedString text;
        if (!context.evalExprAsMutableString(*m_container, VxExecErrors::ReplaceContainer, text))
            return;
        VxStringsExecReplace(context, pattern, replacement, text);
        if (!context.hasError() && !m_container->put(context, VxPutMode::Into, VxExecValue(std::move(text))))
            context.setError();
    }

    void replaceInField(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement) const
    {
        VxObjectChunk field;
        // The order matters: field.object is read only after markObject has succeeded. A container
        // that resolves to any other type of object gives the same error as one that cannot be
        // resolved.
        if (!m_container->markObject(context, VxMarkPurpose::Read, field) ||
            field.object->getType() != VxObjectType::Field)
            return context.throwError(VxExecErrors::ReplaceStylesNeedField);
        VxInterfaceExecReplaceInField(context, pattern, replacement, field, m_preservesStyles);
    }

    VxExpressionPtr m_pattern;
    VxExpressionPtr m_replacement;
    std::unique_ptr<VxChunk> m_container;
    bool m_isStyled = false;
    bool m_preservesStyles = false;
};

// What is kept goes into the container after "into", or else back into the source, or else into "it".
class VxFilter final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!parseSource(reader))
            return VxParseStatus::Error;
        if (!parseSense(reader))
            return reader.fail(VxParseErrors::FilterWithoutSense);

        // The wildcard operation is the member's default, so "wildcard" is read only to be
        // skipped, as "pattern" is after it.
        if (reader.accept(VxOptionWord::Regex))
            m_operation = VxStringsExecFilterRegex;
        else
            reader.accept(VxOptionWord::Wildcard);
        reader.accept(VxOptionWord::Pattern);
        if (!reader.requireExpression(m_pattern, VxParseErrors::FilterPattern) ||
            (reader.accept(VxPreposition::Into) &&
             !VxRequireChunk(reader, m_target, VxParseErrors::FilterContainer, true)))
            return VxParseStatus::Error;
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text, pattern, kept;
        if (!context.evalExprAsString(m_container ? *m_container : *m_source, VxExecErrors::FilterSource, text) ||
            !context.evalExprAsString(*m_pattern, VxExecErrors::FilterPattern, pattern))
            return;
        m_operation(context, text, pattern, m_without, m_byLines, kept);

        // A target after "into" wins over the source container. Null remains only when the source
        // is a plain expression and no "into" was given.
        VxChunk* target = m_target ? m_target.get() : m_container.get();
        // The error test comes first, so after a failed filtering putString is not called and the
        // target keeps its text.
        if (context.hasError() || (target != nullptr && !target->putString(context, VxPutMode::Into, kept)))
            context.throwError(VxExecErrors::FilterFailed);
        else if (target == nullptr)
            context.setItToValue(kept);
    }

    // What is kept goes to the register of its container, which is nil for "it".
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxExpression* source = m_container ? m_container.get() : m_source.get();
        // Operand 0 is the source, so without "into" the result shares the source container's
        // register.
        const VxSyntaxOperand kept = m_target      ? VxSyntaxOperand(m_target)
                                     : m_container ? VxSyntaxSameAs(0)
                                                   : VxSyntaxNil();
        compileCall(factory,
                    m_operation == VxStringsExecFilterRegex ? VxExecMethod<&VxStringsExecFilterRegex>
                                                            : VxExecMethod<&VxStringsExecFilterWildcard>,
                    {source, m_pattern, VxSyntaxBool(m_without), VxSyntaxBool(m_byLines), kept});
    }

private:
    bool parseSource(VxScriptReader& reader)
    {
        // "items of x" gives false and "lines of x" gives true, both needing "of"; a bare "x" also
        // gives true, with no "of" asked for.
        m_byLines = !reader.accept(VxSortWord::Items);
        if ((!m_byLines || reader.accept(VxSortWord::Lines)) &&
            !reader.require(VxTokenType::Of, VxParseErrors::FilterContainer))
            return false;
        // A container is tried first because the result can be written back to it; after a
        // successful parse exactly one of m_container and m_source is set.
        m_container = VxAcceptChunk(reader, true);
        return m_container ||
               reader.requireExpression(m_source, VxParseErrors::FilterContainer, VxExpressionForm::Factor);
    }

    bool parseSense(VxScriptReader& reader)
    {
        if (reader.accept(VxRepeatWord::With) || reader.accept(VxOptionWord::Matching))
            return true;
        // Set before the words are checked, since every form still accepted here, "without" or
        // "not matching", negates. If neither follows, parse fails.
        m_without = true;
        return reader.accept(VxSyntaxWord::Without) ||
               (reader.accept(VxOperatorId::Not) && reader.accept(VxOptionWord::Matching));
    }

    std::unique_ptr<VxChunk> m_container;
    VxExpressionPtr m_source; // Where it is no container.
    VxExpressionPtr m_pattern;
    std::unique_ptr<VxChunk> m_target;
    // Also tells compile which method to name, by comparing this pointer with the regex function.
    VxFilterOperation* m_operation = VxStringsExecFilterWildcard;
    bool m_byLines = true;
    bool m_without = false;
};

const VxCommandTable kCommands{
    command<VxFilter>(VxStatementId::Filter),
    command<VxReplace>(VxStatementId::Replace),
};

} // namespace
