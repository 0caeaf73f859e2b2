// send, call, dispatch, insert, cancel and breakpoint.

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/exec_errors.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/engine/foreign_scripts.h"
#include "engine/exec/engine/libraries.h"
#include "engine/exec/engine/messages.h"
#include "engine/exec/method_infos.h"
#include "engine/exec/printing.h"
#include "engine/script/call_frame.h"
#include "engine/script/call_site.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/literal.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/syntax_factory.h"

#include <algorithm>

namespace VxParseErrors {
// Carries out the statements that send messages to objects or programs, add an object's script at
// the front or back, cancel a message or printing, and enter the debugger. A statement's parse
// stores its operands in fields, exec evaluates them and hands the results to an engine function,
// and compile, where defined, passes the operands on for a call to such a function. Send, call and
// dispatch also work out at parse time whatever the script writes literally, so that exec can skip
// evaluating it. Evaluating an operand can run script that deletes the target, so MessageTarget is
// resolved once and checked again after later operands. kCommands ties the statement words to the
// classes.
constexpr VxParseError CancelId{30};
constexpr VxParseError InsertObject{198};
constexpr VxParseError InsertWithoutInto{199};
constexpr VxParseError InsertPlace{200};
constexpr VxParseError InsertWithoutScript{201};
constexpr VxParseError SendMessage{369};
constexpr VxParseError SendEvent{370};
constexpr VxParseError SendTarget{371};
constexpr VxParseError DispatchMessage{478};
constexpr VxParseError DispatchArguments{479};
constexpr VxParseError DispatchTarget{480};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError CancelId{58};
constexpr VxExecError SendDelay{530};
constexpr VxExecError SendProgram{531};
constexpr VxExecError SendTarget{532};
constexpr VxExecError DispatchMessage{674};
constexpr VxExecError DispatchTarget{676};
} // namespace VxExecErrors

namespace {

// The object that a message goes to. It is held by a handle while further operands, which may delete it, are evaluated;
// where none is (`holds` false), it is only looked at until the message goes, which pins it.
class MessageTarget {
public:
    // With no chunk the target is the context's own object. With a chunk that finds nothing,
    // neither pointer is filled, and check then throws the error given here. On success just one
    // of m_object and m_found is filled, and `holds` is remembered so that get reads that same
    // one.
    bool resolve(VxExecutionContext& context, VxChunk* chunk, VxExecError error, bool holds = true)
    {
        m_error = error;
        m_holds = holds;
        VxObjectPart named{context.object()};
        if (chunk == nullptr || chunk->getObject(context, named)) {
            if (holds)
                m_object = named.object;
            else
                m_found = named.object;
        }
        m_isMe = chunk == nullptr;
        return check(context);
    }

    // Call this again after evaluating anything that comes after resolve: a target deleted in
    // between makes get return null, which becomes the stored error. The context's own object is
    // exempt, so get may still be null after a successful check where no target was written. An
    // error already in the context also gives false.
    bool check(VxExecutionContext& context) const
    {
        if (!m_isMe && get() == nullptr)
            context.throwError(m_error);
        return !context.hasError();
    }

    VxObject* get() const { return m_holds ? m_object.get() : m_found; }

private:
    VxObjectHandle m_object;
    VxObject* m_found = nullptr;
    VxExecError m_error = VxExecError::None;
    bool m_isMe = true;
    bool m_holds = true;
};

// The text of an expression written as quoted text or a word, which evaluates to it as it stands; else null.
VxStringRef writtenTextOf(const VxExpression& expression)
{
    // Any expression but a string or name literal gives null, which leaves the message to be
    // evaluated when the statement runs. The result is a plain reference, not an owned one, so use
    // it only while the expression exists.
    const auto* literal = dynamic_cast<const VxLiteral*>(&expression);
    if (literal == nullptr)
        return nullptr;
    const VxValueRef value = literal->value();
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::String: return static_cast<VxStringRef>(value);
    case VxValueTypeCode::Name: return VxNameGetString(static_cast<VxNameRef>(value));
    default: return nullptr;
    }
}

// One class serves both words, and m_isSend decides which engine function a direct message uses.
// After parse the statement has one of three forms: to a program (m_program set), delayed (m_delay
// set) or direct (neither). Only the direct form may carry m_writtenName, because exec looks at
// that name before it looks at the form.
class VxCallOrSend final : public VxStatement {
public:
    explicit VxCallOrSend(bool isSend) : m_isSend(isSend) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.requireExpression(m_message, VxParseErrors::SendMessage))
            return VxParseStatus::Error;
        // Without "to" or "of", m_target stays null, which MessageTarget takes as the context's
        // own object.
        if (!reader.accept(VxTokenType::To) && !reader.accept(VxTokenType::Of)) {
            splitWrittenMessage();
            return VxParseStatus::Normal;
        }
        // Tried before the chunk, since what follows "program" is an expression for the program
        // and not an object of the engine.
        if (reader.accept(VxDialogKind::Program))
            return parseProgram(reader);
        if (!VxRequireChunk(reader, m_target, VxParseErrors::SendTarget) || !parseDelay(reader, m_delay, m_unit))
            return VxParseStatus::Error;
        // A delayed message must not be split: execWritten does not look at m_delay, so the
        // message would go at once instead of later.
        if (!m_delay)
            splitWrittenMessage();
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        // True also covers a target that could not be found: the error is then already in the
        // context, and going on would evaluate the message and look for the target a second time.
        if (m_writtenName && execWritten(context))
            return;
        VxOwnedString message;
        if (!context.evalExprAsString(*m_message, VxExecErrors::SendFailed, message))
            return;
        if (m_program)
            return sendToProgram(context, message);

        MessageTarget target;
        if (!target.resolve(context, m_target.get(), VxExecErrors::SendTarget))
            return;
        if (m_delay) {
            double delay;
            // The delay is evaluated after the target is resolved and may run script that deletes
            // it, hence the second check before the pointer is taken. If either step fails,
            // nothing is scheduled.
            if (context.evalExprAsDouble(*m_delay, VxExecErrors::SendDelay, delay) && target.check(context))
                VxEngineExecSendInTime(context, message, target.get(), delay, m_unit);
            return;
        }
        context.setPosition(line(), column());
        (m_isSend ? VxEngineExecSend : VxEngineExecCall)(context, message, target.get());
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        // The program form comes first because its m_target is null and would otherwise read as
        // the context's own object. The message operand is passed whole in all the forms; the
        // split made by parse serves exec alone.
        if (m_program)
            return compileCall<&VxScriptingExecSendToProgram>(
                factory, {m_message, m_program, m_event, VxSyntaxBool(m_waitsForReply)});
        if (m_delay)
            return compileCall<&VxEngineExecSendInTime>(factory, {m_message, m_target, m_delay, VxSyntaxUint(m_unit)});
        if (m_isSend)
            return compileCall<&VxEngineExecSend>(factory, {m_message, m_target});
        compileCall<&VxEngineExecCall>(factory, {m_message, m_target});
    }

private:
    // A message written in the script splits the same way each time where none of its arguments needs evaluating
    // ("bump 2"), and so does the word before a lone && ("bump" && n + 1).
    void splitWrittenMessage()
    {
        std::vector<VxOwnedName> words;
        // The joined form is tried first. For "bump" && n + 1 the word is bump, and
        // m_joinsArgument records that the right operand must still be fetched on each run.
        if (const VxStringRef word = VxTextJoinWrittenBeforeSpace(*m_message)) {
            m_joinsArgument = VxEngineMessageNameOfWord(word, m_writtenName);
        } else if (const VxStringRef text = writtenTextOf(*m_message);
                   text == nullptr || !VxEngineSplitWrittenMessage(text, m_writtenName, words)) {
            // The presence of a name is what sends exec to execWritten, so whatever a failed split
            // left in it has to be cleared.
            m_writtenName.reset();
        } else {
            // For "bump 2" the name is bump and `words` holds the single entry 2, which becomes
            // the one argument, stored as a name.
            for (VxOwnedName& word : words) {
                VxExecValue value;
                value.setName(std::move(word));
                m_writtenArguments.add(std::move(value));
            }
        }
    }

    // False, having run nothing, where the argument joined to the word is not written digits: the message is then
    // evaluated as it stands. The statement's own list of written arguments goes with the message, since a script
    // cannot be changed while one of its handlers runs.
    bool execWritten(VxExecutionContext& context)
    {
        VxArgumentList joined;
        if (m_joinsArgument) {
            VxNumberBuffer buffer;
            VxTextView argument(std::string_view{});
            // Stays -1 unless the peek finds the operand to be an index. From 0 up, the number
            // itself is added as the argument; otherwise the text in `argument` is tried. When the
            // peek or the adding fails, false is returned before the target is resolved, so exec
            // can start afresh.
            int32_t index = -1;
            if (!VxTextJoinPeekAfterSpace(context, *m_message, buffer, argument, index) ||
                !(index >= 0 ? VxEngineAddIndexArgument(index, joined) : VxEngineAddWrittenArgument(argument, joined)))
                return false;
        }
        MessageTarget target;
        // The joined argument has been fetched by now and nothing else is evaluated before the
        // message goes, so the target need not be held by a handle.
        if (target.resolve(context, m_target.get(), VxExecErrors::SendTarget, false)) {
            context.setPosition(line(), column());
            VxEngineExecSendSplit(context, m_writtenName, m_joinsArgument ? joined : m_writtenArguments, target.get(),
                                  m_isSend);
        }
        return true;
    }

    VxParseStatus parseProgram(VxScriptReader& reader)
    {
        if (!reader.requireExpression(m_program, VxParseErrors::SendTarget))
            return VxParseStatus::Error;
        // "with reply" only spells out the default, so the word is consumed and m_event stays
        // null. Any other "with" must be followed by the event. Reply is tested first, or it would
        // be read as the start of that expression.
        if (reader.accept(VxRepeatWord::With) && !reader.accept(VxStatementId::Reply) &&
            !reader.requireExpression(m_event, VxParseErrors::SendEvent))
            return VxParseStatus::Error;
        // "without" is enough to clear the flag; "reply" and "waiting" after it are both optional,
        // so "without reply" and "without waiting" mean the same.
        if (reader.accept(VxSyntaxWord::Without)) {
            reader.accept(VxStatementId::Reply);
            reader.accept(VxWaitWord::Waiting);
            m_waitsForReply = false;
        }
        return VxParseStatus::Normal;
    }

    void sendToProgram(VxExecutionContext& context, VxStringRef message)
    {
        // The program is evaluated before the event, and a failure in either sends nothing. An
        // event that was not written takes the null default given here.
        VxOwnedString program, event;
        if (context.evalExprAsString(*m_program, VxExecErrors::SendProgram, program) &&
            context.evalOptionalExprAsString(m_event.get(), nullptr, VxExecErrors::SendFailed, event))
            VxScriptingExecSendToProgram(context, message, program, event, m_waitsForReply);
    }

    VxExpressionPtr m_message;
    std::unique_ptr<VxChunk> m_target;
    VxExpressionPtr m_delay;
    VxExpressionPtr m_program;
    VxExpressionPtr m_event;
    VxFunctionId m_unit = VxFunctionId::Ticks;
    VxOwnedName m_writtenName; // The message's name, where it is split once (splitWrittenMessage).
    VxArgumentList m_writtenArguments;
    bool m_joinsArgument = false; // The name is the word before a lone &&, whose right operand is the argument.
    bool m_waitsForReply = true;
    bool m_isSend;
};

// Chooses between two ways of running. With a written message and no argument to evaluate,
// execWritten reuses the list built by parse; otherwise exec evaluates what is missing and builds
// a new list for that run.
class VxDispatch final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.accept(VxScriptWord::Function))
            m_kind = VxHandlerKind::Function;
        else
            reader.accept(VxScriptWord::Command);

        if (!reader.requireExpression(m_message, VxParseErrors::DispatchMessage))
            return VxParseStatus::Error;
        // Null when the message is an expression, which exec takes as the sign to evaluate
        // m_message.
        m_writtenMessage = VxLiteralNameOf(m_message.get());
        if (reader.accept(VxTokenType::To) && !VxRequireChunk(reader, m_target, VxParseErrors::DispatchTarget))
            return VxParseStatus::Error;
        if (reader.accept(VxRepeatWord::With) && !parseArguments(reader, m_parameters))
            return reader.fail(VxParseErrors::DispatchArguments);
        // One entry is added for each parameter, even when it holds no value, because
        // evalArguments reads both lists by the same index.
        for (const VxParameter& parameter : m_parameters)
            m_writtenArguments.push_back(VxCallFrame::writtenValueOf(parameter));
        // all_of is true for an empty list, so a dispatch without "with" counts as fully written
        // and can take the short path.
        m_argumentsAreWritten = std::ranges::all_of(
            m_writtenArguments, [](const VxExecValue& value) { return value.kind() != VxExecValueKind::None; });
        if (m_argumentsAreWritten) {
            for (const VxExecValue& written : m_writtenArguments)
                m_writtenArgumentList.add(VxExecValue(written));
        }
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_writtenMessage && m_argumentsAreWritten) [[likely]]
            return execWritten(context);
        VxOwnedName message = m_writtenMessage;
        MessageTarget target;
        VxArgumentList arguments;
        // The order matters: message, target, arguments, then the target again, since an argument
        // may have deleted it. The handle is left out when all arguments are written, because then
        // nothing is evaluated between resolving the target and dispatching.
        if ((!message && !context.evalExprAsName(*m_message, VxExecErrors::DispatchMessage, message)) ||
            !target.resolve(context, m_target.get(), VxExecErrors::DispatchTarget, !m_argumentsAreWritten) ||
            !evalArguments(context, arguments) || !target.check(context))
            return;
        context.setPosition(line(), column());
        VxEngineExecDispatch(context, m_kind, message, target.get(), arguments);
    }

private:
    // A written message with written arguments, or none: only the target is evaluated. The statement's own list of
    // arguments goes with the message, since a script cannot be changed while one of its handlers runs.
    void execWritten(VxExecutionContext& context)
    {
        MessageTarget target;
        if (!target.resolve(context, m_target.get(), VxExecErrors::DispatchTarget, false))
            return;
        context.setPosition(line(), column());
        VxEngineExecDispatch(context, m_kind, m_writtenMessage, target.get(), m_writtenArgumentList);
    }

    // A written argument is what its node would give, without evaluating it.
    bool evalArguments(VxExecutionContext& context, VxArgumentList& arguments) const
    {
        // With the arguments 1, x the first entry is written and is copied, while the second has
        // kind None, so x is evaluated straight into the slot from addEmpty. A failure stops the
        // loop, and exec drops the partly filled list.
        arguments.reserve(m_parameters.size());
        for (size_t index = 0; index < m_parameters.size(); ++index) {
            if (const VxExecValue& written = m_writtenArguments[index]; written.kind() != VxExecValueKind::None)
                arguments.add(VxExecValue(written));
            else if (!VxExecEvalArgument(context, m_parameters[index], VxExecErrors::CommandArgument,
                                         arguments.addEmpty()))
                return false;
        }
        return true;
    }

    VxExpressionPtr m_message;
    VxOwnedName m_writtenMessage; // The message's name, when it is written.
    std::unique_ptr<VxChunk> m_target;
    VxParameterList m_parameters;
    std::vector<VxExecValue> m_writtenArguments; // Beside each parameter: its value when it is written, else none.
    VxArgumentList m_writtenArgumentList;        // The arguments, where all of them are written.
    bool m_argumentsAreWritten = true;           // None of them is evaluated.
    VxHandlerKind m_kind = VxHandlerKind::Command;
};

// Reads "insert the script of OBJECT into front" or its back form, where "the" may be left out.
// The three fixed parts have parse errors of their own, so the error tells which of them was
// missing.
class VxInsert final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        if (!reader.accept(VxPropertyId::Script) || !reader.accept(VxTokenType::Of))
            return reader.fail(VxParseErrors::InsertWithoutScript);
        if (!VxRequireChunk(reader, m_object, VxParseErrors::InsertObject) ||
            !reader.require(VxPreposition::Into, VxParseErrors::InsertWithoutInto))
            return VxParseStatus::Error;

        // At the end of the statement nextToken fails and no lookup is made, so a missing word and
        // an unknown one both end in the InsertPlace error.
        const std::optional<VxInsertWord> place = reader.nextToken() ? reader.lookup<VxInsertWord>() : std::nullopt;
        if (!place)
            return reader.fail(VxParseErrors::InsertPlace);
        m_intoFront = place == VxInsertWord::Front;
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart named;
        // Unlike a message target, the object has no default: it must be named, and failing to
        // find it is an error.
        if (!m_object->getObject(context, named))
            return context.throwError(VxExecErrors::InsertScript);
        VxEngineExecInsertScriptOfObjectInto(context, *named.object, m_intoFront);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxEngineExecInsertScriptOfObjectInto>(factory, {m_object, VxSyntaxBool(m_intoFront)});
    }

private:
    std::unique_ptr<VxChunk> m_object;
    bool m_intoFront = false;
};

class VxCancel final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // "printing" is tested first, or it would be read as the id expression. When it is
        // accepted m_id stays null, and exec and compile both tell the two forms apart by that.
        if (reader.accept(VxResetWord::Printing) || reader.requireExpression(m_id, VxParseErrors::CancelId))
            return VxParseStatus::Normal;
        return VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_id)
            return VxPrintingExecCancelPrinting(context);
        // The id is read as a signed number and converted to unsigned, which wraps: -1 would
        // arrive as 4294967295.
        if (int32_t id; context.evalExprAsInt(*m_id, VxExecErrors::CancelId, id))
            VxEngineExecCancelMessage(context, static_cast<uint32_t>(id));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_id)
            return compileCall<&VxPrintingExecCancelPrinting>(factory, {});
        compileCall<&VxEngineExecCancelMessage>(factory, {m_id});
    }

private:
    VxExpressionPtr m_id; // Absent for "cancel printing".
};

// Takes no operands. Its own line and column are what the debugger is given, both when run
// directly and when compiled.
class VxBreakpoint final : public VxStatement {
public:
    void exec(VxExecutionContext& context) override { VxDebuggerBreakpoint(context, line(), column()); }
    void compile(VxSyntaxFactory& factory) const override
    {
        factory.beginStatement(line(), column());
        // The two pushes sit in a braced list, which C++ evaluates from left to right, so the line
        // is pushed before the column.
        factory.exec(VxExecMethods::DebuggingBreakpoint, {factory.pushUint(line()), factory.pushUint(column())});
        factory.endStatement();
    }
};

// The extra true or false becomes the isSend argument of the constructor, which is how one class
// is entered for two words.
const VxCommandTable kCommands{
    command<VxCallOrSend, true>(VxStatementId::Send), command<VxCallOrSend, false>(VxStatementId::Call),
    command<VxDispatch>(VxStatementId::Dispatch),     command<VxInsert>(VxStatementId::Insert),
    command<VxCancel>(VxStatementId::Cancel),         command<VxBreakpoint>(VxStatementId::Breakpoint),
};

} // namespace
