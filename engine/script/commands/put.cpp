// put value [into | after | before container], and the forms that write the response of a server.

#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/assignment.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/literal.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/variable_reference.h"

#include <array>
#include <cstring>

namespace VxParseErrors {
constexpr VxParseError PutBadDestination{300};
constexpr VxParseError PutBadValue{301};
constexpr VxParseError PutBadWord{302};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError PutBadValue{465};
}

namespace {

class VxPut final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        const bool secure = reader.accept(VxServerWord::Secure);
        const bool httpOnly = reader.accept(VxServerWord::HttpOnly);
        if (reader.accept(VxServerWord::Cookie))
            return parseCookie(reader) ? VxParseStatus::Normal : VxParseStatus::Error;
        if (secure || httpOnly || !parseChannel(reader))
            return reader.fail(VxParseErrors::PutBadWord);

        if (!reader.requireExpression(m_value, VxParseErrors::PutBadValue))
            return VxParseStatus::Error;
        if (m_channel != Channel::Output)
            return VxParseStatus::Normal;
        const VxParseStatus status = parseDestination(reader);
        m_shortcut = chooseShortcut();
        return status;
    }

    void exec(VxExecutionContext& context) override
    {
        // A local's text put after a variable's own text, as text built a character at a time is, before anything else.
        if (m_shortcut == Shortcut::LocalTextAfter && appendLocalText(context)) [[likely]]
            return;
        VxExecValue value;
        switch (m_shortcut) {
        case Shortcut::None: m_value->eval(context, value); break;
        case Shortcut::Number:
            if (putNumber(context, value))
                return;
            break;
        case Shortcut::LocalNumber:
            if (copyLocalNumber(context))
                return;
            m_value->eval(context, value);
            break;
        case Shortcut::JoinAfter:
            if (joinInPlace(context))
                return;
            m_value->eval(context, value);
            break;
        case Shortcut::BuiltJoinAfter:
            if (appendBuiltJoin(context, value))
                return;
            break;
        case Shortcut::LocalTextAfter:
        case Shortcut::TextAfter:
            m_value->eval(context, value);
            if (!context.hasError() && appendText(context, value))
                return;
            break;
        case Shortcut::CharacterAfter:
            if (appendCharacter(context, value))
                return;
            break;
        case Shortcut::WrittenTextAround:
            if (putWrittenText(context))
                return;
            m_value->eval(context, value);
            break;
        case Shortcut::WrittenValue:
            if (putWrittenValue(context))
                return;
            m_value->eval(context, value);
            break;
        case Shortcut::ChunkOverOwnText:
            if (static_cast<VxChunk&>(*m_value).evalOverOwnText(context, *m_variable->getVariable(context), value)) {
                m_variable->getVariable(context)->synchronize(context);
                return;
            }
            break;
        case Shortcut::PieceIntoChunk:
            if (putPieceIntoChunk(context, value))
                return;
            break;
        case Shortcut::SharedPlaces:
            VxChunk::forgetSharedPlace();
            m_value->eval(context, value);
            break;
        }
        if (context.hasError()) [[unlikely]]
            return context.throwError(VxExecErrors::PutBadValue);

        if (m_variable == nullptr)
            putElsewhere(context, std::move(value));
        else if (!m_variable->setExecValue(context, std::move(value), m_mode)) [[unlikely]]
            VxExecFailStore(context);
    }

    // The shortcuts that store a number into a plain local, and a written value stored there as eval gives it.
    std::optional<VxNumberStore> writeSteps(VxNumberProgramWriter& writer) const override
    {
        if (m_variable == nullptr || !m_variable->isPlainLocal() || m_mode != VxPutMode::Into)
            return std::nullopt;
        std::optional<VxNumberRegister> value;
        if (m_shortcut == Shortcut::Number)
            value = writer.write(*m_value, VxNumberKind::Number);
        else if (m_shortcut == Shortcut::LocalNumber)
            value = writer.writeLocal(static_cast<const VxVariableReference&>(*m_value).slot(), false);
        else if (const auto* literal = dynamic_cast<const VxLiteral*>(m_value.get()); literal && !m_unicode)
            return VxNumberStore{m_variable->slot(), 0, literal->value()};
        if (!value)
            return std::nullopt;
        return VxNumberStore{m_variable->slot(), *value};
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand mode = VxSyntaxUint(m_mode);
        if (m_destination)
            return compileIntoDestination(factory, mode);
        if (m_channel == Channel::Message)
            return compileCall<&VxIdeExecPutIntoMessage>(factory, {m_value, mode});
        if (m_channel != Channel::Output)
            return VxStatement::compile(factory); // Only a server writes these.
        if (m_unicode)
            return compileCall<&VxEngineExecPutOutputUnicode>(factory, {m_value});
        compileCall<&VxEngineExecPutOutput>(factory, {m_value});
    }

private:
    // Only a server has a response and cookies to write.
    enum class Channel : uint8_t { Output, Message, Response, Cookie };

    // What a put into a variable can do without making a value of its own first: a number from arithmetic or from a
    // local goes straight in, a joined chain grows the variable's text in place, and one chunk of text goes into a
    // local over the text that it alone holds, and text written in the script goes before or after a whole variable
    // without a value made of it; the text that any other value gives is put after the variable's own text, where it
    // grows in place, and a single character that the value's node tells goes there without a string made of it; a
    // chain that may read or change the variable is built first, and its text is put after the variable's own text in
    // the same way. A value written in the script that can never change goes into a whole variable shared, as it is.
    // Chunks of the value and the destination that begin with the same unit of one local find it once, where nothing
    // of the statement runs script before the write.
    enum class Shortcut : uint8_t {
        None,
        Number,
        LocalNumber,
        JoinAfter,
        BuiltJoinAfter,
        LocalTextAfter,
        TextAfter,
        WrittenTextAround,
        WrittenValue,
        ChunkOverOwnText,
        PieceIntoChunk,
        SharedPlaces,
        CharacterAfter
    };

    struct Cookie {
        VxExpressionPtr name;
        VxExpressionPtr path;
        VxExpressionPtr domain;
        VxExpressionPtr expiry;
    };

    bool parseCookie(VxScriptReader& reader)
    {
        const auto factor = [&](VxExpressionPtr& expression) {
            return reader.requireExpression(expression, VxParseErrors::PutBadValue, VxExpressionForm::Factor);
        };
        const auto clause = [&](VxKeyword word, VxExpressionPtr& value) {
            return !reader.accept(word) || factor(value);
        };

        m_channel = Channel::Cookie;
        m_cookie = std::make_unique<Cookie>();
        if (!factor(m_cookie->name) || !clause(VxRepeatWord::For, m_cookie->path) ||
            !clause(VxPreposition::On, m_cookie->domain))
            return false;
        reader.accept(VxRepeatWord::With);
        return factor(m_value) && clause(VxRepeatWord::Until, m_cookie->expiry);
    }

    // False for a channel that takes no UTF-16.
    bool parseChannel(VxScriptReader& reader)
    {
        if (reader.tentative([&] { return reader.accept(VxServerWord::New) && reader.accept(VxServerWord::Header); })) {
            m_channel = Channel::Response;
            return true;
        }
        m_unicode = reader.accept(VxServerWord::Unicode);
        const bool isBytes = reader.accept(VxServerWord::Header) || reader.accept(VxServerWord::Binary);
        if (isBytes || reader.accept(VxServerWord::Content) || reader.accept(VxServerWord::Markup))
            m_channel = Channel::Response;
        return !(isBytes && m_unicode);
    }

    VxParseStatus parseDestination(VxScriptReader& reader)
    {
        if (!reader.accept(VxTokenType::Preposition))
            return VxParseStatus::Normal;
        const auto preposition = reader.lookup(VxKeywordTable::Factor)->as<VxPreposition>();
        if (preposition != VxPreposition::Into && preposition != VxPreposition::After &&
            preposition != VxPreposition::Before)
            return reader.fail(VxParseErrors::PutBadWord);
        m_mode = VxPutModeOf(preposition);

        if (reader.acceptWord("msg") || reader.acceptWord("message")) {
            reader.acceptWord("box");
            m_channel = Channel::Message;
            return VxParseStatus::Normal;
        }
        if (!VxRequireChunk(reader, m_destination, VxParseErrors::PutBadDestination, true))
            return VxParseStatus::Error;
        if (m_destination->isPlainVariable() && !m_unicode)
            m_variable = m_destination->destination();
        return VxParseStatus::Normal;
    }

    // A piece of a plain local put into a chunk of a variable, as `put word 2 of tLine into word 1 of tLine` puts it:
    // the piece goes in from a copy of its few characters, without a string of its own. False, with the value as eval
    // gives it or its failure thrown, where the source is no such piece or the piece is long.
    bool putPieceIntoChunk(VxExecutionContext& context, VxExecValue& value)
    {
        const auto& source = static_cast<const VxChunk&>(*m_value);
        if (m_sharedPlaces != 0 && m_destination->putPieceAtSharedPlace(context, m_mode, source, m_sharedPlaces)) {
            if (context.hasError())
                context.setError();
            return true;
        }
        VxStringRef text = nullptr;
        VxRange range;
        VxOwnedString held;
        switch (source.findPieceOfLocal(context, text, range, held)) {
        case VxChunk::PieceRead::Unavailable: m_value->eval(context, value); return false;
        case VxChunk::PieceRead::Failed: return false;
        case VxChunk::PieceRead::Found: break;
        }
        constexpr size_t kFewUnits = 128;
        const VxTextView piece = VxStringGetViewOfRange(text, range).slice(range);
        if (!piece.isNative() || piece.length() > kFewUnits) {
            // As eval gives the piece.
            if (VxOwnedString string; VxStringCopySubstring(text, range, string.out()))
                value.setValue(std::move(string));
            else
                context.setError();
            return false;
        }
        std::array<VxNativeChar, kFewUnits> copy;
        std::memcpy(copy.data(), piece.native(), piece.length());
        // The local's text is let go first: a second holder of the destination's text would have the put copy it.
        held.reset();
        if (!m_destination->putText(context, m_mode, VxTextView(copy.data(), piece.length())))
            context.setError();
        return true;
    }

    // Text joined after the text that the variable alone holds grows it in place, without a string of the chain's
    // own. False, having done nothing, when the variable holds anything else.
    bool joinInPlace(VxExecutionContext& context)
    {
        VxVariable* variable = m_variable->getVariable(context);
        const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr;
        if (text == nullptr)
            return false;
        const uint32_t length = VxStringGetLength(text);
        if (VxTextJoinAppend(context, *m_value, text)) [[likely]] {
            variable->synchronize(context);
            return true;
        }
        // As when the chain is joined on its own, a failure leaves the variable as it was.
        std::ignore = VxStringRemove(text, {length, VxStringGetLength(text) - length});
        if (context.hasError())
            context.throwError(VxExecErrors::PutBadValue);
        return true;
    }

    // A chain whose pieces may run script or read the variable, as `format(...) & return` or `item 2 of tLine & tab`
    // may, is built first, as evaluating it builds it; its text then goes after the text that the variable alone holds,
    // as appendText puts it there, without a string of the chain's own. False, with the chain's text in `value` or its
    // failure thrown, when the variable holds anything else.
    bool appendBuiltJoin(VxExecutionContext& context, VxExecValue& value)
    {
        VxTextBuilder pieces;
        if (!VxTextJoinBuild(context, *m_value, pieces))
            return false;
        VxVariable* variable = m_variable->getVariable(context);
        if (const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr) {
            if (!pieces.appendTo(text)) [[unlikely]]
                VxExecFailStore(context);
            else
                variable->synchronize(context);
            return true;
        }
        if (VxOwnedString joined; VxStringsEvalFinishText(context, pieces, joined))
            value.set(std::move(joined));
        return false;
    }

    // Text that a plain local holds, put after a variable's own mutable text: it grows in place, as the splice that a
    // put after makes would grow it. False, having done nothing, for any other value or destination.
    bool appendLocalText(VxExecutionContext& context)
    {
        VxVariable* variable = m_variable->getVariable(context);
        const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr;
        const VxExecValue& source = context.frameSlots()[m_value->localSlot()].value();
        if (text == nullptr || source.kind() != VxExecValueKind::StringRef || source.asString() == text)
            return false;
        if (!VxStringAppend(text, source.asString())) [[unlikely]]
            VxExecFailStore(context);
        else
            variable->synchronize(context);
        return true;
    }

    // A value that may be one native character put after a variable: the character that the node tells without a
    // string of it, as numToChar's is, goes after the variable's own mutable text as it stands; any other value is
    // evaluated and its text put there as appendText puts it. False, with the value in `value` as eval gives it or
    // its failure left, where the general way must put it.
    bool appendCharacter(VxExecutionContext& context, VxExecValue& value)
    {
        VxNativeChar character = 0;
        switch (m_value->evalNativeCharacter(context, character)) {
        case VxExpression::CharacterRead::Unavailable:
            m_value->eval(context, value);
            return !context.hasError() && appendText(context, value);
        case VxExpression::CharacterRead::Failed: return false;
        case VxExpression::CharacterRead::Found: break;
        }
        VxVariable* variable = m_variable->getVariable(context);
        if (const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr) [[likely]] {
            if (!VxStringAppendNativeChar(text, character)) [[unlikely]]
                VxExecFailStore(context);
            else
                variable->synchronize(context);
            return true;
        }
        if (VxOwnedString piece; VxStringCreateWithNativeChars(&character, 1, piece.out()))
            value.setString(std::move(piece));
        else
            context.setError();
        return false;
    }

    // The text of a value, put after a variable's own mutable text, grows it in place as the splice of a put after
    // would. False, having done nothing, for any other value or destination.
    bool appendText(VxExecutionContext& context, const VxExecValue& value)
    {
        VxVariable* variable = m_variable->getVariable(context);
        const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr;
        VxStringRef piece = nullptr;
        if (value.kind() == VxExecValueKind::StringRef)
            piece = value.asString();
        else if (value.kind() == VxExecValueKind::NameRef)
            piece = VxNameGetString(value.asName());
        if (text == nullptr || piece == nullptr || piece == text)
            return false;
        if (!VxStringAppend(text, piece)) [[unlikely]]
            VxExecFailStore(context);
        else
            variable->synchronize(context);
        return true;
    }

    // Which container the destination is shows only when it runs; its form tells the likely one.
    void compileIntoDestination(VxSyntaxFactory& factory, const VxSyntaxOperand& mode) const
    {
        const std::initializer_list<VxSyntaxOperand> operands{m_value, mode, m_destination};
        if (m_destination->destination())
            compileCall<&VxEngineExecPutIntoVariable>(factory, operands);
        else if (m_destination->isUrl())
            compileCall<&VxNetworkExecPutIntoUrl>(factory, operands);
        else if (m_unicode)
            compileCall<&VxInterfaceExecPutUnicodeIntoField>(factory, operands);
        else if (m_destination->isTextChunk())
            compileCall<&VxInterfaceExecPutIntoField>(factory, operands);
        else
            compileCall<&VxInterfaceExecPutIntoObject>(factory, operands);
    }

    // The text of a literal value, which the literal keeps; else null.
    VxStringRef writtenText() const
    {
        const auto* literal = dynamic_cast<const VxLiteral*>(m_value.get());
        const VxValueRef value = literal != nullptr ? literal->value() : nullptr;
        if (value == nullptr)
            return nullptr;
        switch (VxValueGetTypeCode(value)) {
        case VxValueTypeCode::String: return static_cast<VxStringRef>(value);
        case VxValueTypeCode::Name: return VxNameGetString(static_cast<VxNameRef>(value));
        default: return nullptr;
        }
    }

    // A written value put into a whole variable, without the round of an evaluation. False, having done nothing, when
    // the destination is an element or a parameter taken by reference.
    bool putWrittenValue(VxExecutionContext& context)
    {
        VxVariable* variable = m_variable->getVariable(context);
        if (variable == nullptr)
            return false;
        variable->assign(VxExecValue(VxRetained(static_cast<const VxLiteral&>(*m_value).value())));
        variable->synchronize(context);
        return true;
    }

    // Written text put before or after a whole variable. False, having done nothing, when the destination is an
    // element or a parameter taken by reference.
    bool putWrittenText(VxExecutionContext& context)
    {
        VxVariable* variable = m_variable->getVariable(context);
        if (variable == nullptr)
            return false;
        if (!variable->putText(context, VxStringGetView(m_writtenText), m_mode)) [[unlikely]]
            VxExecFailStore(context);
        return true;
    }

    Shortcut chooseShortcut()
    {
        if (m_variable == nullptr) {
            const auto* source = dynamic_cast<const VxChunk*>(m_value.get());
            if (!m_destination || !m_destination->isVariableChunk() || m_unicode)
                return Shortcut::None;
            if (source == nullptr)
                return m_destination->shareOuterPlaces(*m_value, true) ? Shortcut::SharedPlaces : Shortcut::None;
            m_sharedPlaces = m_destination->sharedPlacesWith(*source);
            return Shortcut::PieceIntoChunk;
        }
        const auto* source = dynamic_cast<const VxVariableReference*>(m_value.get());
        const bool fromLocal = source != nullptr && source->isPlainLocal();
        if (m_mode == VxPutMode::After && VxTextJoinExtends(*m_value, *m_variable))
            return Shortcut::JoinAfter;
        if (m_mode == VxPutMode::After && VxTextJoinGivesText(*m_value))
            return Shortcut::BuiltJoinAfter;
        if (m_mode == VxPutMode::After && fromLocal)
            return Shortcut::LocalTextAfter;
        if (m_mode != VxPutMode::Into) {
            m_writtenText = writtenText();
            if (m_writtenText != nullptr)
                return Shortcut::WrittenTextAround;
            if (m_mode == VxPutMode::After)
                return m_value->tellsNativeCharacter() ? Shortcut::CharacterAfter : Shortcut::TextAfter;
            return Shortcut::None;
        }
        if (m_value->givesNumber())
            return Shortcut::Number;
        if (dynamic_cast<const VxChunk*>(m_value.get()) != nullptr && m_variable->isPlainLocal())
            return Shortcut::ChunkOverOwnText;
        const bool wholeVariable = m_variable->isPlainLocal() || m_variable->fixedVariable() != nullptr;
        if (const auto* literal = dynamic_cast<const VxLiteral*>(m_value.get());
            literal && wholeVariable && VxLiteralIsUnchanging(literal->value()))
            return Shortcut::WrittenValue;
        return fromLocal ? Shortcut::LocalNumber : Shortcut::None;
    }

    // Arithmetic into a variable: the number goes straight in. False, with the value in `value` as eval would leave
    // it, when there is no number or the variable is an element.
    bool putNumber(VxExecutionContext& context, VxExecValue& value)
    {
        const double number = m_value->evalNumber(context, value);
        if (!VxIsNumber(number))
            return false;
        if (VxVariable* variable = m_variable->getVariable(context)) [[likely]] {
            variable->setNumber(number);
            variable->synchronize(context);
            return true;
        }
        value.setDouble(number);
        return false;
    }

    // A number that a local holds goes straight into the variable. False, having done nothing, for any other value.
    bool copyLocalNumber(VxExecutionContext& context)
    {
        const auto& source = static_cast<const VxVariableReference&>(*m_value);
        const VxExecValue& value = context.frameSlots()[source.slot()].value();
        VxVariable* variable = value.isDouble() ? m_variable->getVariable(context) : nullptr;
        if (variable == nullptr)
            return false;
        variable->setNumber(value.asDouble());
        variable->synchronize(context);
        return true;
    }

    // Kept out of line, so that a put into a variable has a small frame.
    [[gnu::noinline]] void putElsewhere(VxExecutionContext& context, VxExecValue&& value)
    {
        if (m_destination) {
            if (!m_destination->put(context, m_mode, std::move(value), m_unicode))
                context.setError();
            return;
        }

        VxOwnedData data;
        VxOwnedString text;
        const bool asData = m_unicode && m_channel != Channel::Message;
        if (asData ? !context.convertExecValue(value, data) : !context.convertExecValue(value, text))
            return context.throwError(VxExecErrors::ChunkCannotSetText);

        switch (m_channel) {
        case Channel::Output:
            return asData ? VxEngineExecPutOutputUnicode(context, data) : VxEngineExecPutOutput(context, text);
        case Channel::Message: return VxIdeExecPutIntoMessage(context, text, m_mode);
        case Channel::Response: return context.throwError(VxExecErrors::PutCannotOutput);
        case Channel::Cookie: return evalCookie(context);
        }
    }

    // The clauses are evaluated for their effects and errors; the cookie itself has nowhere to go.
    void evalCookie(VxExecutionContext& context) const
    {
        constexpr VxExecError kError = VxExecErrors::PutCannotOutput;
        VxOwnedString text;
        uint32_t expiry = 0;
        if (context.evalExprAsString(*m_cookie->name, kError, text) &&
            context.evalOptionalExprAsUInt(m_cookie->expiry.get(), 0, kError, expiry) &&
            context.evalOptionalExprAsString(m_cookie->path.get(), nullptr, kError, text))
            std::ignore = context.evalOptionalExprAsString(m_cookie->domain.get(), nullptr, kError, text);
    }

    VxExpressionPtr m_value;
    VxVariableReference* m_variable = nullptr; // The destination, when that is a whole variable or element.
    VxPutMode m_mode = VxPutMode::Into;
    Channel m_channel = Channel::Output;
    bool m_unicode = false;
    Shortcut m_shortcut = Shortcut::None;
    VxStringRef m_writtenText = nullptr; // The literal's, for WrittenTextAround.
    // For PieceIntoChunk, how many units the destination shares with the piece, found once for both.
    size_t m_sharedPlaces = 0;
    std::unique_ptr<VxChunk> m_destination;
    std::unique_ptr<Cookie> m_cookie;
};

const VxCommandTable kCommands{command<VxPut>(VxStatementId::Put)};

} // namespace
