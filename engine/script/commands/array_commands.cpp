// split, combine, union and intersect, which replace the value of a variable or of one of its elements.

#include "engine/exec/arrays/arrays.h"
#include "engine/script/commands/command.h"
#include "engine/script/variable_reference.h"

namespace VxParseErrors {
constexpr VxParseError ArrayCommandVariable{14};
constexpr VxParseError ArrayCommandWithoutBy{15};
constexpr VxParseError ArrayCommandOperand{16};
constexpr VxParseError ArrayCommandAsSet{523};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ArrayCommandOperand{23};
}

namespace {

class VxArrayCommand : public VxStatement {
protected:
    bool parseVariable(VxScriptReader& reader)
    {
        initPosition(reader);
        if (reader.nextToken() && reader.tokenKind() == VxTokenKind::Word)
            m_variable = reader.findVariable(reader.getTokenName());
        if (m_variable && m_variable->parseSubscripts(reader) == VxParseStatus::Normal)
            return true;
        reader.fail(VxParseErrors::ArrayCommandVariable);
        return false;
    }

    static bool acceptWithOrBy(VxScriptReader& reader)
    {
        return reader.accept(VxRepeatWord::With) || reader.accept(VxPreposition::By);
    }

    // A factor, so that "and" is left to the command.
    static bool parseOperand(VxScriptReader& reader, VxExpressionPtr& operand)
    {
        return reader.requireExpression(operand, VxParseErrors::ArrayCommandOperand, VxExpressionForm::Factor);
    }

    // The variable comes first, and the result goes back into its register.
    void compileChange(VxSyntaxFactory& factory, const VxExecMethodInfo& method,
                       std::initializer_list<VxSyntaxOperand> operands) const
    {
        std::vector<VxSyntaxOperand> all{VxSyntaxOperand(m_variable)};
        all.insert(all.end(), operands);
        all.push_back(VxSyntaxSameAs(0));
        compileCall(factory, method, all);
    }

    // `change` gives the new value for the old. The subscripts are evaluated once.
    void changeVariable(VxExecutionContext& context, auto change)
    {
        VxContainer container;
        if (!m_variable->evalContainer(context, container))
            return context.throwError(VxExecErrors::ArrayCommandOperand);
        VxExecValue changed(change(container.evalExecValue(context)));
        if (!context.hasError() && !container.setExecValue(context, std::move(changed)))
            context.setError();
    }

private:
    std::unique_ptr<VxVariableReference> m_variable;
};

class VxCombineOrSplit final : public VxArrayCommand {
public:
    explicit VxCombineOrSplit(bool combines) : m_combines(combines) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        if (!parseVariable(reader))
            return VxParseStatus::Error;
        if (!acceptWithOrBy(reader) && !reader.acceptWord("using"))
            return reader.fail(VxParseErrors::ArrayCommandWithoutBy);

        m_byColumn = reader.acceptWord("column");
        if (!m_byColumn && !reader.acceptWord("row") &&
            (!parseOperand(reader, m_elementDelimiter) ||
             (reader.accept(VxOperatorId::And) && !parseOperand(reader, m_keyDelimiter))))
            return VxParseStatus::Error;

        m_asSet = reader.accept(VxPreposition::As);
        if (m_asSet && (!reader.accept(VxStatementId::Set) || m_keyDelimiter))
            return reader.fail(VxParseErrors::ArrayCommandAsSet);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        constexpr VxExecError kError = VxExecErrors::ArrayCommandOperand;
        const VxStringRef tableDelimiter = m_byColumn ? context.columnDelimiter() : context.rowDelimiter();
        VxOwnedString delimiter, keyDelimiter;
        if (!context.evalOptionalExprAsString(m_elementDelimiter.get(), tableDelimiter, kError, delimiter) ||
            !context.evalOptionalExprAsString(m_keyDelimiter.get(), nullptr, kError, keyDelimiter))
            return;
        changeVariable(context, [&](const VxExecValue& value) {
            return m_combines ? combine(context, value, delimiter, keyDelimiter)
                              : split(context, value, delimiter, keyDelimiter);
        });
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_asSet)
            return compileChange(
                factory, m_combines ? VxExecMethod<&VxArraysExecCombineAsSet> : VxExecMethod<&VxArraysExecSplitAsSet>,
                {m_elementDelimiter});
        if (m_byColumn)
            return compileChange(
                factory,
                m_combines ? VxExecMethod<&VxArraysExecCombineByColumn> : VxExecMethod<&VxArraysExecSplitByColumn>, {});
        compileChange(factory, m_combines ? VxExecMethod<&VxArraysExecCombine> : VxExecMethod<&VxArraysExecSplit>,
                      {m_elementDelimiter, m_keyDelimiter});
    }

private:
    VxOwnedValue combine(VxExecutionContext& context, const VxExecValue& value, VxStringRef delimiter,
                         VxStringRef keyDelimiter) const
    {
        const VxArrayRef array = value.isArray() ? value.asArray() : kVxEmptyArray;
        VxOwnedString text;
        if (m_asSet)
            VxArraysExecCombineAsSet(context, array, delimiter, text);
        else if (m_byColumn)
            VxArraysExecCombineByColumn(context, array, text);
        else
            VxArraysExecCombine(context, array, delimiter, keyDelimiter, text);
        return text;
    }

    VxOwnedValue split(VxExecutionContext& context, const VxExecValue& value, VxStringRef delimiter,
                       VxStringRef keyDelimiter) const
    {
        VxOwnedString text;
        if (!context.convertExecValue(value, text))
            return nullptr;
        VxOwnedArray array;
        if (m_asSet)
            VxArraysExecSplitAsSet(context, text, delimiter, array);
        else if (m_byColumn)
            VxArraysExecSplitByColumn(context, text, array);
        else
            VxArraysExecSplit(context, text, delimiter, keyDelimiter, array);
        return array;
    }

    VxExpressionPtr m_elementDelimiter; // Null for "by row" and "by column".
    VxExpressionPtr m_keyDelimiter;
    bool m_combines;
    bool m_byColumn = false;
    bool m_asSet = false;
};

class VxIntersectOrUnion final : public VxArrayCommand {
public:
    VxIntersectOrUnion(VxArraySetOperation* operation, const VxExecMethodInfo* method)
        : m_operation(operation), m_method(*method)
    {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        if (!parseVariable(reader))
            return VxParseStatus::Error;
        acceptWithOrBy(reader);
        if (!parseOperand(reader, m_other))
            return VxParseStatus::Error;
        m_isRecursive = reader.accept(VxOptionWord::Recursively);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedValue other;
        if (!context.evalExprAsValue(*m_other, VxExecErrors::ArrayCommandOperand, other))
            return;
        changeVariable(context, [&](const VxExecValue& value) {
            VxOwnedValue own, combined;
            if (context.convertExecValue(value, own))
                m_operation(context, own, other, m_isRecursive, combined);
            return combined;
        });
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileChange(factory, m_method, {m_other, VxSyntaxBool(m_isRecursive)});
    }

private:
    VxArraySetOperation* m_operation;
    const VxExecMethodInfo& m_method;
    VxExpressionPtr m_other;
    bool m_isRecursive = false;
};

const VxCommandTable kCommands{
    command<VxCombineOrSplit, true>(VxStatementId::Combine),
    command<VxCombineOrSplit, false>(VxStatementId::Split),
    command<VxIntersectOrUnion, VxArraysExecIntersect, &VxExecMethod<&VxArraysExecIntersect>>(VxStatementId::Intersect),
    command<VxIntersectOrUnion, VxArraysExecUnion, &VxExecMethod<&VxArraysExecUnion>>(VxStatementId::Union),
};

} // namespace
