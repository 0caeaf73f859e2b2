// The functions through which a script looks at the engine and at itself.

#include "engine/exec/engine/evaluation.h"
#include "engine/exec/engine/foreign_scripts.h"
#include "engine/exec/engine/introspection.h"
#include "engine/program/command_line.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/reference_text.h"
#include "engine/script/expression_errors.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"
#include "foundation/array.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError TheMe{242};
// ValueText and ValueObject exist in both namespaces: here for an argument that cannot be parsed,
// in VxExecErrors for one that parses but cannot be evaluated or found.
constexpr VxParseError ValueText{440};
constexpr VxParseError ValueObject{441};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ValueText{617};
constexpr VxExecError ValueObject{619};
constexpr VxExecError CommandArgumentIndex{862};
} // namespace VxExecErrors

namespace {

// Evaluates text as an expression, optionally in the context of an object, as in "value(X,
// OBJECT)". It has its own class because the second argument is a chunk reference, not an
// expression.
class VxValueFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The form with "the" takes only the text, so m_object stays null and the value is
        // evaluated without an object.
        if (afterThe)
            return getParam(reader, m_text, true) ? VxParseStatus::Normal : reader.fail(VxParseErrors::ValueText);

        initPosition(reader);
        // The text is read as an argument, so that the comma before the object ends it instead of
        // becoming part of it.
        if (!reader.require(VxTokenKind::LeftParenthesis, VxParseErrors::ArgumentsNotOpened) ||
            !reader.requireExpression(m_text, VxParseErrors::ValueText, VxExpressionForm::Argument))
            return VxParseStatus::Error;

        if (reader.accept(VxTokenKind::Comma)) {
            // Created only after a comma, since a null m_object is how eval and compile know that
            // no object was named.
            m_object = std::make_unique<VxChunk>();
            if (m_object->parse(reader, false) != VxParseStatus::Normal)
                return reader.fail(VxParseErrors::ValueObject);
        }
        const bool isClosed = reader.nextToken() && (reader.tokenKind() == VxTokenKind::RightParenthesis ||
                                                     reader.tokenKind() == VxTokenKind::Comma);
        return isClosed ? VxParseStatus::Normal : reader.fail(VxParseErrors::ArgumentsNotClosed);
    }

    // The text is evaluated before the object is looked up, so a failing text returns first and
    // the object is never resolved.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString text;
        if (!context.evalOptionalExprAsString(m_text.get(), kVxEmptyString, VxExecErrors::ValueText, text))
            return;

        VxObjectPart object;
        VxOwnedValue value;
        // Three outcomes: no object named, an object that is found, and an object that was named
        // but cannot be found. The last is an error and does not fall back to evaluating without
        // an object.
        if (!m_object)
            VxEngineEvalValue(context, text, value);
        else if (m_object->getObject(context, object))
            VxEngineEvalValueWithObject(context, text, *object.object, value);
        else
            context.throwError(VxExecErrors::ValueObject);
        result.setValue(std::move(value));
    }

    // Makes the same choice on m_object as eval, so the compiled call names the method that eval
    // would run.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        if (m_object)
            return compileWithMethod<&VxEngineEvalValueWithObject>(factory, {m_text, m_object});
        return compileWithMethod<&VxEngineEvalValue>(factory, {m_text});
    }

private:
    VxExpressionPtr m_text;
    std::unique_ptr<VxChunk> m_object;
};

// The word "me" used as a value. It takes no operand, so parsing reads nothing further and only
// refuses "the me".
class VxMeFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        initPosition(reader);
        return afterThe ? reader.fail(VxParseErrors::TheMe) : VxParseStatus::Normal;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString text;
        VxEngineEvalMe(context, text);
        result.set(std::move(text));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxEngineEvalMe>(factory, {});
    }
};

// "the target" and "target()" are its name; "target" alone is its contents.
class VxTargetFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The "(" is consumed by this test, and only when there was no "the". "target" finds no
        // parenthesis and wants the contents; "target()" takes the "(", so the flag is false and a
        // ")" must follow; "the target" makes the flag false without reading anything.
        m_wantsContents = !afterThe && !reader.accept(VxTokenKind::LeftParenthesis);
        if (!afterThe && !m_wantsContents &&
            !reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed))
            return VxParseStatus::Error;
        initPosition(reader);
        return VxParseStatus::Normal;
    }

    // Both methods share one signature, so the flag simply picks which of them to call.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString text;
        (m_wantsContents ? VxEngineEvalTargetContents : VxEngineEvalTarget)(context, text);
        result.set(std::move(text));
    }

    // Must test the same flag as eval, or the compiled call would give the name where the script
    // asked for the contents, or the reverse.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(
            factory, m_wantsContents ? VxExecMethod<&VxEngineEvalTargetContents> : VxExecMethod<&VxEngineEvalTarget>,
            {});
    }

private:
    bool m_wantsContents = false;
};

// "the existence of X" and "exists(X)": whether the object can be found, as "there is" tells.
class VxExistenceFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        initPosition(reader);
        // The third argument asks for an object that must be there: eval follows m_object without
        // a null test. VxSelectionFunction passes false and does test for null.
        return getObjectParam(reader, afterThe, true, m_object) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    // Hands over the chunk unresolved, because an object that cannot be found is an answer here
    // and not an error. VxOwnerFunction has to resolve its chunk first.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        bool exists = false;
        VxInterfaceEvalThereIsAnObject(context, *m_object, exists);
        result.set(exists);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxInterfaceEvalThereIsAnObject>(factory, {m_object});
    }

private:
    std::unique_ptr<VxChunk> m_object;
};

// "the owner of X" and "owner(X)": the name of the object's owner.
class VxOwnerFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        initPosition(reader);
        return getObjectParam(reader, afterThe, true, m_object) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    // Resolves the chunk to an object and its part, and passes the whole VxObjectPart on instead
    // of just the object in it.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart object;
        // A failed resolution has already given its own error.
        if (!m_object->getObject(context, object))
            return context.setError();
        VxOwnedString owner;
        VxEngineEvalOwner(context, object, owner);
        result.set(std::move(owner));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxEngineEvalOwner>(factory, {m_object});
    }

private:
    std::unique_ptr<VxChunk> m_object;
};

// Without a parameter this gives the whole array of command arguments, with one the single
// argument stored under that number.
class VxCommandArgumentsFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The parameter may be missing, in which case m_index stays null and eval returns the
        // array.
        if (getOptionalParam(reader, m_index, afterThe))
            return VxParseStatus::Normal;
        Vxparseerrors.add(VxParseErrors::BadArgument, line(), column());
        return VxParseStatus::Error;
    }

    // When the index does not evaluate to an integer, the CommandArgumentIndex error is given and
    // the result is left untouched.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        int32_t index;
        if (!m_index) {
            result.setArray(Vxcommandarguments);
        } else if (context.evalExprAsInt(*m_index, VxExecErrors::CommandArgumentIndex, index)) {
            // The number is made into an array key, so the arguments are looked up by key and not
            // by position.
            const VxValueRef argument = VxArrayFindValue(Vxcommandarguments, false, VxArrayKey(index));
            // An index with no argument gives empty, not an error. With arguments stored under 1
            // and 2, asking for 3 finds null and returns the empty string.
            result.setValueRef(argument ? argument : kVxEmptyString);
        }
    }

private:
    VxExpressionPtr m_index;
};

// Copies out the global name of the command; it needs nothing from the context and cannot fail.
void evalCommandName(VxExecutionContext&, VxOwnedString& name)
{
    name = Vxcommandname;
}

using enum VxFunctionId;

// Functions that read their own syntax or keep parsed operands have a class, made by
// functionClass; a plain evaluator such as evalCommandName is enough where there is no operand.
constexpr VxFunctionRow kFunctionRows[] = {
    functionClass<VxCommandArgumentsFunction>(CommandArguments),
    function<evalCommandName>(CommandName),
    functionClass<VxExistenceFunction>(Exists),
    functionClass<VxMeFunction>(Me),
    functionClass<VxOwnerFunction>(Owner),
    functionClass<VxTargetFunction>(Target),
    functionClass<VxValueFunction>(Value),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Engine, kFunctionRows);
