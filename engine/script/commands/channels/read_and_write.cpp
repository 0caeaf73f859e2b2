// read, write and seek. "read at" counts from 1; "write at" and "seek" count from 0.

#include "engine/exec/context.h"
#include "engine/exec/engine/control.h"
#include "engine/exec/files/streams.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/expression.h"
#include "engine/script/literal.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/variable_reference.h"
#include "foundation/name.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace VxParseErrors {
constexpr VxParseError ReadPosition{305};
constexpr VxParseError ReadAmount{306};
constexpr VxParseError ReadCallback{307};
constexpr VxParseError ReadName{308};
constexpr VxParseError ReadBadSource{309};
constexpr VxParseError ReadNoCondition{310};
constexpr VxParseError ReadWithoutFrom{311};
constexpr VxParseError ReadBadCondition{312};
constexpr VxParseError ReadNoSource{313};
constexpr VxParseError SeekBadDirection{357};
constexpr VxParseError SeekName{358};
constexpr VxParseError SeekNotInFile{359};
constexpr VxParseError SeekPosition{360};
constexpr VxParseError SeekWithoutIn{361};
constexpr VxParseError SeekNoDirection{362};
constexpr VxParseError SeekNoFile{363};
constexpr VxParseError WriteClause{453};
constexpr VxParseError WriteData{454};
constexpr VxParseError WriteName{455};
constexpr VxParseError WriteBadTarget{456};
constexpr VxParseError WriteWithoutTo{457};
constexpr VxParseError WriteNoTarget{458};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ReadBadCondition{472};
constexpr VxExecError ReadTime{473};
constexpr VxExecError ReadSentinel{476};
constexpr VxExecError ReadCount{478};
constexpr VxExecError SeekName{521};
constexpr VxExecError WriteOperand{629};
} // namespace VxExecErrors

namespace {

constexpr double kUnlimitedSeconds = UINT32_MAX;

// The end of the file, or a number.
std::optional<VxFilePosition> positionOf(VxExecutionContext& context, VxStringRef text)
{
    if ((!VxStringIsEmpty(text) && VxStringGetCharAtIndex(text, 0) == kVxEndOfText) ||
        VxStringIsEqualToCString(text, "eof", VxStringOptions::Caseless))
        return VxFilePosition{0, VxSeekOrigin::End};
    if (double number; context.convertToReal(text, number))
        return VxFilePosition::absolute(VxTruncate<int64_t>(number));
    return std::nullopt;
}

// A count written as a whole number reads the same every time, whatever the settings.
std::optional<uint32_t> writtenCount(const VxExpression& amount)
{
    const auto* literal = dynamic_cast<const VxLiteral*>(&amount);
    const double number = literal ? literal->number() : kVxNoNumber;
    if (!VxIsNumber(number) || number < 0 || number > UINT32_MAX || number != std::floor(number))
        return std::nullopt;
    return static_cast<uint32_t>(number);
}

// An "at" clause, if there is one.
bool evalPosition(VxExecutionContext& context, VxExpression* clause, VxExecError code,
                  std::optional<VxFilePosition>& position)
{
    VxOwnedString text;
    if (clause == nullptr || !context.evalExprAsString(*clause, code, text))
        return clause == nullptr;
    position = positionOf(context, text);
    if (!position)
        context.setTheResultToCString("error seeking in file");
    return position.has_value();
}

bool parseCallback(VxScriptReader& reader, VxExpressionPtr& callback, VxParseError code)
{
    reader.accept(VxShowWord::Message);
    return reader.requireExpression(callback, code);
}

// The name that a written text stands for, made once; null for any other expression. A quoted text is a name already.
VxOwnedName writtenNameOf(const VxExpression* expression)
{
    VxOwnedName name;
    const auto* literal = dynamic_cast<const VxLiteral*>(expression);
    const VxValueTypeCode type = literal ? VxValueGetTypeCode(literal->value()) : VxValueTypeCode::Null;
    if (type == VxValueTypeCode::Name)
        name = VxRetained(static_cast<VxNameRef>(literal->value()));
    else if (type == VxValueTypeCode::String)
        std::ignore = VxNameCreate(static_cast<VxStringRef>(literal->value()), name.out());
    return name;
}

// The name of the file, process or socket that a statement reads or writes. Written, it is made once; a local that
// holds the same unchanging text as last time names the same thing again, and the text kept here makes any change to
// the variable's value a new value. Text that can change where it lies, as a chunk put into the local leaves it, is
// compared with the name's own each time. A conversation over a socket names it by the parameter of each message.
class VxChannelName {
public:
    void parse(const VxExpression* expression)
    {
        if (const auto* variable = dynamic_cast<const VxVariableReference*>(expression);
            variable && variable->isPlainLocal())
            m_slot = variable->slot();
        m_written = writtenNameOf(expression);
    }

    // Whether the name can be known without evaluating anything.
    bool isKnowable() const { return m_slot || m_written; }

    bool eval(VxExecutionContext& context, VxExpression* expression, VxExecError code, VxOwnedName& name)
    {
        if (const VxNameRef known = this->known(context)) {
            name = VxRetained(known);
            return true;
        }
        if (!context.evalOptionalExprAsName(expression, nullptr, code, name))
            return false;
        const VxExecValue* held = m_slot ? &context.frameSlots()[*m_slot].value() : nullptr;
        const bool isText =
            held && (held->kind() == VxExecValueKind::NameRef || held->kind() == VxExecValueKind::StringRef);
        m_lastText = isText && !isChangeable(*held) ? VxRetained(held->asValue()) : nullptr;
        m_lastName = isText ? name : nullptr;
        return true;
    }

    // The name without evaluating anything: written, or held by the local as the same text as last time. Else null.
    VxNameRef known(const VxExecutionContext& context) const
    {
        if (m_written)
            return m_written;
        const VxExecValue* held = m_slot ? &context.frameSlots()[*m_slot].value() : nullptr;
        if (held == nullptr || !m_lastName || !held->isValueRef())
            return nullptr;
        if (m_lastText)
            return held->asValue() == m_lastText.get() ? m_lastName.get() : nullptr;
        // A name stands for exactly one text.
        return isChangeable(*held) && isSpelledAs(held->asString(), VxNameGetString(m_lastName)) ? m_lastName.get()
                                                                                                 : nullptr;
    }

private:
    static bool isChangeable(const VxExecValue& held)
    {
        return held.kind() == VxExecValueKind::StringRef && VxStringIsMutable(held.asString());
    }

    // The name's text is a copy of the local's, which shares its units until the local changes.
    static bool isSpelledAs(VxStringRef text, VxStringRef spelling)
    {
        const VxTextView view = VxStringGetView(text);
        const VxTextView other = VxStringGetView(spelling);
        if (view.storage() == other.storage() && view.length() == other.length() && view.isNative() == other.isNative())
            return true;
        return VxStringIsEqualTo(text, spelling, VxStringOptions::Exact);
    }

    std::optional<uint32_t> m_slot;
    VxOwnedName m_written;
    VxOwnedValue m_lastText;
    VxOwnedName m_lastName;
};

class VxRead final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        if (!reader.require(VxPreposition::From, ReadWithoutFrom) ||
            !VxRequireAny(reader, m_kind, ReadNoSource, ReadBadSource) ||
            (m_kind != VxFileWord::StandardInput && !reader.requireExpression(m_name, ReadName)) ||
            (reader.accept(VxPreposition::At) && !reader.requireExpression(m_position, ReadPosition)) ||
            !VxRequireAny(reader, m_condition, ReadNoCondition, ReadBadCondition))
            return VxParseStatus::Error;

        m_channel.parse(m_name.get());
        if (m_condition != VxRepeatWord::With) {
            if (!parseAmount(reader) ||
                (reader.accept(VxRepeatWord::With) && !parseCallback(reader, m_callback, ReadCallback)))
                return VxParseStatus::Error;
        } else {
            if (m_kind == VxFileWord::Socket)
                m_condition = VxRepeatWord::Until;
            if (!parseCallback(reader, m_callback, ReadCallback))
                return VxParseStatus::Error;
        }
        // A conversation names its next message in writing each time.
        m_writtenCallback = writtenNameOf(m_callback.get());
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_readsPieces || !takeArrivedPiece(context))
            read(context);
    }

private:
    // Out of line, so that a piece that has arrived costs no more than its own test.
    [[gnu::noinline]] void read(VxExecutionContext& context)
    {
        VxReadRequest request{.sentinel = nullptr, .unit = m_unit};
        if (!context.evalOptionalExprAsDouble(m_time.get(), kUnlimitedSeconds, VxExecErrors::ReadTime, request.seconds))
            return;
        request.seconds = VxDurationInSeconds(request.seconds, m_timeUnit);
        context.setTheResultToEmpty();

        VxOwnedName name;
        if (!m_channel.eval(context, m_name.get(), VxExecErrors::OpenOperand, name))
            return;
        if (m_kind == VxFileWord::File || m_kind == VxFileWord::Driver)
            return readFile(context, name, request);
        if (m_kind == VxFileWord::Socket)
            return readSocket(context, name, request);
        if (!evalAmount(context, request))
            return;
        if (m_kind == VxFileWord::Process)
            VxFilesExecReadFromProcess(context, name, request);
        else if (m_kind == VxFileWord::StandardInput)
            VxFilesExecReadFromStdin(context, request);
    }

public:
    // What to read is the condition, the sentinel or count, its unit and the time allowed.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand request =
            VxSyntaxListOf({VxSyntaxUint(m_condition), VxSyntaxOperand(m_amount), VxSyntaxUint(m_unit),
                            VxSyntaxOperand(m_time), VxSyntaxUint(m_timeUnit)});
        if (m_kind == VxFileWord::File || m_kind == VxFileWord::Driver)
            compileCall<&VxFilesExecReadFromFileOrDriver>(factory, {m_name, m_position, request});
        else if (m_kind == VxFileWord::Socket && m_condition == VxRepeatWord::For)
            compileCall<&VxNetworkExecReadFromSocketFor>(factory, {m_name, m_amount, VxSyntaxUint(m_unit), m_callback});
        else if (m_kind == VxFileWord::Socket)
            compileCall<&VxNetworkExecReadFromSocketUntil>(factory, {m_name, m_amount, m_callback});
        else if (m_kind == VxFileWord::Process)
            compileCall<&VxFilesExecReadFromProcess>(factory, {m_name, request});
        else if (m_kind == VxFileWord::StandardInput)
            compileCall<&VxFilesExecReadFromStdin>(factory, {request});
        else
            VxStatement::compile(factory);
    }

private:
    bool parseAmount(VxScriptReader& reader)
    {
        if (reader.accept(VxOperatorId::Not))
            reader.accept(VxOptionWord::Filler);
        else if (!reader.requireExpression(m_amount, VxParseErrors::ReadAmount))
            return false;
        if (m_condition == VxRepeatWord::For) {
            m_unit = reader.acceptAny<VxUnitWord>().value_or(m_unit);
            m_writtenCount = m_amount ? writtenCount(*m_amount) : std::nullopt;
        }
        if (!parseDelay(reader, m_time, m_timeUnit))
            return VxRefuse(reader, VxParseErrors::WaitOperand);
        m_pieceUnit = pieceUnit();
        m_writtenSentinel = writtenSentinel();
        m_readsPieces = (m_kind == VxFileWord::File || m_kind == VxFileWord::Driver || m_kind == VxFileWord::Process) &&
                        m_channel.isKnowable() && !m_position && !m_time && m_pieceUnit;
        return true;
    }

    // The bytes of a socket's sentinel that is written, which reads the same every time.
    std::optional<std::string> writtenSentinel() const
    {
        const auto* literal = dynamic_cast<const VxLiteral*>(m_amount.get());
        if (m_kind != VxFileWord::Socket || m_condition != VxRepeatWord::Until || !literal)
            return std::nullopt;
        const VxValueRef value = literal->value();
        if (VxValueGetTypeCode(value) == VxValueTypeCode::Name)
            return VxStringConvertToNative(VxNameGetString(static_cast<VxNameRef>(value)));
        if (VxValueGetTypeCode(value) == VxValueTypeCode::String)
            return VxStringConvertToNative(static_cast<VxStringRef>(value));
        return std::nullopt;
    }

    // Reading one line or item, or until a written line feed or comma, which reads the same.
    std::optional<VxUnitWord> pieceUnit() const
    {
        if (m_condition == VxRepeatWord::For)
            return m_writtenCount == 1u && (m_unit == VxUnitWord::Line || m_unit == VxUnitWord::Item)
                       ? std::optional(m_unit)
                       : std::nullopt;
        const auto* literal = dynamic_cast<const VxLiteral*>(m_amount.get());
        if (m_condition != VxRepeatWord::Until || !literal ||
            VxValueGetTypeCode(literal->value()) != VxValueTypeCode::String)
            return std::nullopt;
        const auto sentinel = static_cast<VxStringRef>(literal->value());
        if (VxStringIsEqualToCString(sentinel, "\n", VxStringOptions::Exact))
            return VxUnitWord::Line;
        if (VxStringIsEqualToCString(sentinel, ",", VxStringOptions::Exact))
            return VxUnitWord::Item;
        return std::nullopt;
    }

    // One line or item of a file or process whose name is known: nothing that the full read evaluates could turn
    // out differently, and nothing needs to wait.
    bool takeArrivedPiece(VxExecutionContext& context)
    {
        const VxNameRef name = m_channel.known(context);
        if (name == nullptr)
            return false;
        return m_kind == VxFileWord::Process ? VxFilesExecTakeArrivedProcessPiece(context, name, *m_pieceUnit)
                                             : VxFilesExecTakeArrivedPiece(context, name, *m_pieceUnit, m_file);
    }

    bool evalAmount(VxExecutionContext& context, VxReadRequest& request) const
    {
        const VxStringRef unwritten = m_kind == VxFileWord::Socket ? nullptr : VxSTR("end");
        if (m_condition == VxRepeatWord::Until)
            return context.evalOptionalExprAsString(m_amount.get(), unwritten, VxExecErrors::ReadSentinel,
                                                    request.sentinel);
        if (m_condition == VxRepeatWord::For && m_writtenCount) {
            request.count = *m_writtenCount;
            return true;
        }
        if (m_condition == VxRepeatWord::For && m_amount)
            return context.evalExprAsUInt(*m_amount, VxExecErrors::ReadCount, request.count);
        context.throwError(m_condition == VxRepeatWord::For ? VxExecErrors::ReadCount : VxExecErrors::ReadBadCondition);
        return false;
    }

    void readFile(VxExecutionContext& context, VxNameRef name, VxReadRequest& request) const
    {
        std::optional<VxFilePosition> at;
        if (!evalPosition(context, m_position.get(), VxExecErrors::ReadPosition, at)) {
            // A position that is no number reads nothing.
            if (!context.hasError())
                context.setItToEmpty();
            return;
        }
        if (!evalAmount(context, request))
            return;
        if (at && at->origin == VxSeekOrigin::Start)
            --at->offset;
        VxFilesExecReadFromFileOrDriver(context, name, at, request);
    }

    void readSocket(VxExecutionContext& context, VxNameRef name, VxReadRequest& request) const
    {
        VxOwnedName evaluated;
        if (!m_writtenCallback &&
            !context.evalOptionalExprAsName(m_callback.get(), nullptr, VxExecErrors::WriteOperand, evaluated))
            return;
        const VxNameRef callback = m_writtenCallback ? m_writtenCallback.get() : evaluated.get();
        if (m_writtenSentinel)
            return VxNetworkExecReadFromSocketUntilBytes(context, name, *m_writtenSentinel, callback);
        if (!evalAmount(context, request))
            return;
        if (m_condition == VxRepeatWord::For)
            VxNetworkExecReadFromSocketFor(context, name, request.count, m_unit, callback);
        else
            VxNetworkExecReadFromSocketUntil(context, name, request.sentinel, callback);
    }

    VxFileWord m_kind{};
    VxRepeatWord m_condition{};
    VxUnitWord m_unit = VxUnitWord::Character;
    VxFunctionId m_timeUnit = VxFunctionId::None;
    VxExpressionPtr m_name;
    VxChannelName m_channel;
    VxExpressionPtr m_position;
    VxExpressionPtr m_amount; // The sentinel or the count.
    std::optional<uint32_t> m_writtenCount;
    VxExpressionPtr m_time;
    VxExpressionPtr m_callback;
    VxOwnedName m_writtenCallback;
    std::optional<std::string> m_writtenSentinel;
    bool m_readsPieces = false; // One line or item of a file named by a local or in writing, with no position or time.
    std::optional<VxUnitWord> m_pieceUnit;
    VxOpenFileCache m_file;
};

class VxWrite final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        if (!reader.requireExpression(m_data, WriteData) || !reader.require(VxPreposition::To, WriteWithoutTo) ||
            !VxRequireAny(reader, m_kind, WriteNoTarget, WriteBadTarget))
            return VxParseStatus::Error;
        const bool hasName = m_kind != VxFileWord::StandardOutput && m_kind != VxFileWord::StandardError;
        if ((hasName && !reader.requireExpression(m_name, WriteName)) ||
            (reader.accept(VxPreposition::At) && !reader.requireExpression(m_position, WriteClause)) ||
            (!m_position && reader.accept(VxRepeatWord::With) && !parseCallback(reader, m_callback, WriteClause)))
            return VxParseStatus::Error;
        m_channel.parse(m_name.get());
        if (reader.accept(VxTokenType::Preposition))
            m_unit = reader.acceptAny<VxUnitWord>().value_or(m_unit);
        m_joinsToFile = (m_kind == VxFileWord::File || m_kind == VxFileWord::Driver) && VxTextJoinIsChain(*m_data);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_kind == VxFileWord::Socket)
            return execSocket(context);
        if (m_joinsToFile)
            return execJoinToFile(context);
        constexpr VxExecError kError = VxExecErrors::WriteOperand;
        VxOwnedString data;
        VxOwnedName name;
        // The data may be "the result".
        if (!context.evalExprAsString(*m_data, kError, data) || !m_channel.eval(context, m_name.get(), kError, name))
            return;
        context.setTheResultToEmpty();

        switch (m_kind) {
        case VxFileWord::StandardOutput: return VxFilesExecWriteToStdout(context, data, m_unit);
        case VxFileWord::StandardError: return VxFilesExecWriteToStderr(context, data, m_unit);
        case VxFileWord::Process: return VxFilesExecWriteToProcess(context, name, data, m_unit);
        case VxFileWord::File:
        case VxFileWord::Driver:
            if (std::optional<VxFilePosition> at; evalPosition(context, m_position.get(), kError, at))
                VxFilesExecWriteToFileOrDriver(context, name, at, data, m_unit);
            return;
        case VxFileWord::Socket: // Taken by execSocket before any text is made.
        case VxFileWord::Folder:
        case VxFileWord::Printing:
        case VxFileWord::StandardInput: return;
        }
    }

    // A chain of & and &&, as most lines written to a file are, goes out from where it is built, without a string of
    // its own. It is evaluated, and fails, as its text would be for the general way.
    void execJoinToFile(VxExecutionContext& context)
    {
        constexpr VxExecError kError = VxExecErrors::WriteOperand;
        VxTextBuilder text;
        VxTextView built(std::string_view{});
        if (!VxTextJoinBuild(context, *m_data, text) || !VxStringsEvalPeekBuilt(context, text, built))
            return context.throwError(kError);
        VxOwnedName name;
        if (!m_channel.eval(context, m_name.get(), kError, name))
            return;
        context.setTheResultToEmpty();
        if (std::optional<VxFilePosition> at; evalPosition(context, m_position.get(), kError, at))
            VxFilesExecWriteTextToFileOrDriver(context, name, at, built, m_unit);
    }

    // Binary data, such as a line that a read gave, goes out as its bytes stand; anything else as text.
    void execSocket(VxExecutionContext& context)
    {
        constexpr VxExecError kError = VxExecErrors::WriteOperand;
        VxExecValue data;
        if (!context.evalExpr(*m_data, kError, data))
            return;
        const bool isData = data.kind() == VxExecValueKind::DataRef;
        VxOwnedString text;
        if (!isData && !context.convertExecValue(data, text))
            return context.throwError(kError);
        VxOwnedName name;
        if (!m_channel.eval(context, m_name.get(), kError, name))
            return;
        context.setTheResultToEmpty();
        VxOwnedName callback;
        if (!context.evalOptionalExprAsName(m_callback.get(), nullptr, kError, callback))
            return;
        if (isData)
            return VxNetworkExecWriteBytesToSocket(context, name, data.asData(), callback);
        VxNetworkExecWriteToSocket(context, name, text, callback);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand unit = VxSyntaxUint(m_unit);
        switch (m_kind) {
        case VxFileWord::StandardOutput: return compileCall<&VxFilesExecWriteToStdout>(factory, {m_data, unit});
        case VxFileWord::StandardError: return compileCall<&VxFilesExecWriteToStderr>(factory, {m_data, unit});
        case VxFileWord::Process: return compileCall<&VxFilesExecWriteToProcess>(factory, {m_name, m_data, unit});
        case VxFileWord::File:
        case VxFileWord::Driver:
            return compileCall<&VxFilesExecWriteToFileOrDriver>(factory, {m_name, m_position, m_data, unit});
        case VxFileWord::Socket: return compileCall<&VxNetworkExecWriteToSocket>(factory, {m_name, m_data, m_callback});
        case VxFileWord::Folder:
        case VxFileWord::Printing:
        case VxFileWord::StandardInput: return VxStatement::compile(factory);
        }
    }

private:
    VxFileWord m_kind{};
    VxUnitWord m_unit = VxUnitWord::Character;
    bool m_joinsToFile = false; // The data is a chain of & and &&, written to a file or driver.
    VxExpressionPtr m_data;
    VxExpressionPtr m_name;
    VxChannelName m_channel;
    VxExpressionPtr m_position;
    VxExpressionPtr m_callback;
};

class VxSeek final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        if (reader.atEndOfLine())
            return reader.fail(SeekNoDirection);
        m_isRelative = reader.accept(VxPreposition::Relative) || reader.accept(VxPreposition::From);
        if ((!m_isRelative && !reader.require(VxPreposition::To, SeekBadDirection)) ||
            !reader.requireExpression(m_position, SeekPosition) || !reader.require(VxPreposition::In, SeekWithoutIn))
            return VxParseStatus::Error;
        return VxParseStatusOf(reader.require(VxFileWord::File, reader.atEndOfLine() ? SeekNoFile : SeekNotInFile) &&
                               reader.requireExpression(m_name, SeekName));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedName name;
        VxOwnedString text;
        if (!context.evalExprAsName(*m_name, VxExecErrors::SeekName, name) ||
            !context.evalExprAsString(*m_position, VxExecError::None, text))
            return;
        std::optional<VxFilePosition> position = positionOf(context, text);
        if (!position)
            return context.throwError(VxExecErrors::SeekFailed);
        const bool isEndOfFile = position->origin == VxSeekOrigin::End && position->offset == 0;
        if (m_isRelative && !isEndOfFile)
            position->origin = VxSeekOrigin::Current;
        VxFilesExecSeekInFile(context, name, *position);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxFilesExecSeekInFile>(
            factory, {m_name, VxSyntaxListOf({VxSyntaxOperand(m_position), VxSyntaxBool(m_isRelative)})});
    }

private:
    VxExpressionPtr m_position;
    VxExpressionPtr m_name;
    bool m_isRelative = false;
};

const VxCommandTable kCommands{
    command<VxRead>(VxStatementId::Read),
    command<VxWrite>(VxStatementId::Write),
    command<VxSeek>(VxStatementId::Seek),
};

} // namespace
