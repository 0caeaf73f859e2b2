// "global", "local" and "constant". They do all their work while they are parsed, in a handler or outside one.

#include "engine/core/global_names.h"
#include "engine/core/settings/script.h"
#include "engine/script/commands/command.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/statement_parser.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Parses comma-separated declarations and registers each name with the handler being read, or with
// the handler list when there is none. VxDeclaration walks the list and calls declare for each
// name; the subclasses check the name, read an initial value where their form has one, and make
// the entry. Names are registered one by one, before the next is read. Once parsed, the statement
// has no effect when run.
constexpr VxParseError ConstantValue{56};
constexpr VxParseError ConstantWithoutValue{57};
constexpr VxParseError GlobalName{148};
constexpr VxParseError LocalValue{218};
constexpr VxParseError LocalShadows{220};
constexpr VxParseError GlobalShadows{555};
} // namespace VxParseErrors

namespace {

// A list of names between commas.
class VxDeclaration : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) final
    {
        initPosition(reader);
        for (;;) {
            // A line that ends where a name is due ends the list without error, so the bare
            // keyword or a trailing comma is accepted there.
            const VxParseStatus status = reader.next();
            if (status == VxParseStatus::EndOfLine)
                return VxParseStatus::Normal;
            // The handler list must exist, since isVariable and declare use it without a test
            // whenever the reader has no handler.
            if (status != VxParseStatus::Normal || !reader.handlerList() || !VxSyntaxTokenCanNameVariable(reader))
                return reader.fail(m_badName);
            // declare may read on past the name, so the name is held by its own reference. A
            // failure was reported there and is only passed on.
            if (declare(reader, VxRetained(reader.getTokenName())) != VxParseStatus::Normal)
                return VxParseStatus::Error;

            const VxParseStatus after = reader.next();
            if (after == VxParseStatus::EndOfLine || after == VxParseStatus::EndOfText)
                return VxParseStatus::Normal;
            if (after != VxParseStatus::Normal || reader.tokenKind() != VxTokenKind::Comma)
                return reader.fail(VxParseErrors::ListSeparator);
        }
    }

    void exec(VxExecutionContext&) final {}
    bool runsNothing() const final { return true; }

protected:
    explicit VxDeclaration(VxParseError badName) : m_badName(badName) {}

    // Reads whatever belongs to the name, and registers it.
    virtual VxParseStatus declare(VxScriptReader& reader, VxNameRef name) = 0;

    static bool isVariable(const VxScriptReader& reader, VxNameRef name)
    {
        return (reader.handler() ? reader.handler()->findVariable(name)
                                 : reader.handlerList()->findVariable(name, false)) != nullptr;
    }

private:
    VxParseError m_badName;
};

// An initial value is the text of one token, or of a number and its sign; it is never evaluated.
VxOwnedString parseInitialValue(VxScriptReader& reader)
{
    // Null means that no acceptable value was found. Nothing is reported here, so that each caller
    // fails with its own error.
    if (!reader.nextToken())
        return nullptr;
    const bool isNegative = reader.tokenKind() == VxTokenKind::Minus;
    // A minus has its own token kind, while a plus is told by its text. Either needs a number
    // after it: `-5` gives "-5", `+5` gives "5", and `-x` gives null.
    if (isNegative || (reader.tokenKind() == VxTokenKind::Operator && reader.tokenIs("+"))) {
        if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::Number)
            return nullptr;
        return isNegative ? VxStringFormatted("-%@", reader.getToken()) : VxRetained(reader.getToken());
    }

    // With Vxexplicitvariables on, a bare word passes only as a constant whose text is exactly
    // that word. What is kept is the token's text, so a constant with another text would be stored
    // as its name. With the setting off, `local a = b` stores "b".
    if (Vxexplicitvariables && reader.tokenKind() != VxTokenKind::Number && reader.tokenKind() != VxTokenKind::Quoted) {
        const char* constant = reader.lookupConstantText();
        if (constant == nullptr || !VxStringIsEqualToCString(reader.getToken(), constant, VxStringOptions::Exact))
            return nullptr;
    }
    return VxRetained(reader.getToken());
}

class VxGlobal final : public VxDeclaration {
public:
    VxGlobal() : VxDeclaration(VxParseErrors::GlobalName) {}

private:
    VxParseStatus declare(VxScriptReader& reader, VxNameRef name) override
    {
        if (Vxexplicitvariables && isVariable(reader, name))
            return reader.fail(VxParseErrors::GlobalShadows);
        if (reader.handler())
            reader.handler()->newGlobal(name);
        else
            reader.handlerList()->newGlobal(name);
        return VxParseStatus::Normal;
    }
};

class VxLocal final : public VxDeclaration {
public:
    VxLocal() : VxDeclaration(VxParseErrors::VariableName) {}

private:
    VxParseStatus declare(VxScriptReader& reader, VxNameRef name) override
    {
        // A global is checked against variables only under Vxexplicitvariables, a local whatever
        // the setting. `It`, in any letter case, is exempt.
        if (!VxNameIsEqualToCaseless(name, VxNames::It) && isVariable(reader, name))
            return reader.fail(VxParseErrors::LocalShadows);

        const bool hasValue = reader.accept(VxOperatorId::Equal);
        // Without `=` the value is kVxNull, which is not a null pointer, so the error below arises
        // only when a written value is unacceptable.
        const VxOwnedValue value = hasValue ? VxOwnedValue(parseInitialValue(reader)) : VxRetained(kVxNull);
        if (!value)
            return reader.fail(VxParseErrors::LocalValue);
        if (reader.handler())
            reader.handler()->newVariable(name, value);
        else
            reader.handlerList()->newVariable(name, value, hasValue);
        return VxParseStatus::Normal;
    }
};

// A name that is a constant already has been refused as no name at all.
class VxConstant final : public VxDeclaration {
public:
    VxConstant() : VxDeclaration(VxParseErrors::VariableName) {}

private:
    VxParseStatus declare(VxScriptReader& reader, VxNameRef name) override
    {
        // A constant must have its `=`, where a local may go without.
        if (!reader.accept(VxOperatorId::Equal))
            return reader.fail(VxParseErrors::ConstantWithoutValue);
        const VxOwnedString value = parseInitialValue(reader);
        if (!value)
            return reader.fail(VxParseErrors::ConstantValue);
        if (reader.handler())
            reader.handler()->newConstant(name, value);
        else
            reader.handlerList()->newConstant(name, value);
        return VxParseStatus::Normal;
    }
};

const VxCommandTable kCommands{
    command<VxGlobal>(VxStatementId::Global),
    command<VxLocal>(VxStatementId::Local),
    command<VxConstant>(VxStatementId::Constant),
};

} // namespace
