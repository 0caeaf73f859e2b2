// The operators that join texts and look for one in another.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/util/number_format.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/membership.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/script/call_frame.h"
#include "engine/script/chunk.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/operators/operator_families.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/script_reader.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError BeginsOrEndsWithoutWith{473};
}

namespace VxExecErrors {
constexpr VxExecError ConcatSpaceLeft{116};
constexpr VxExecError ConcatSpaceRight{117};
constexpr VxExecError ConcatLeft{118};
constexpr VxExecError ConcatRight{119};
constexpr VxExecError ContainsLeft{120};
constexpr VxExecError ContainsRight{121};
constexpr VxExecError BeginsOrEndsRight{648};
constexpr VxExecError BeginsOrEndsLeft{649};
} // namespace VxExecErrors

namespace {

using namespace VxExecErrors;

// A number that an array holds prints as its conversion to text prints it: a real by the numberFormat, an integer in
// the default format, as the unboxed kinds do.
VxExecValue unboxed(VxNumberRef number)
{
    VxExecValue value;
    if (VxNumberIsReal(number))
        value = VxExecValue(VxNumberFetchAsReal(number));
    else
        value.setInt(VxNumberFetchAsInteger(number));
    return value;
}

// & and &&. A chain of them is built in one text, instead of a new string for each operator: data joined to data stays
// data, but the text of data is its bytes as native characters, so that data joined to the text of anything is the
// same text as each piece's text joined. The chain's value, and the codes that a failure throws, are those of the
// operators run one by one.
class VxTextJoinOperator : public VxOperator {
public:
    VxTextJoinOperator(char16_t separator, VxOperandErrors errors) : m_errors(errors), m_separator(separator) {}

    void eval(VxExecutionContext& context, VxExecValue& result) final
    {
        if (m_pieces.empty()) [[unlikely]]
            gatherPieces();
        if (m_writtenJoin) {
            result.setValueRef(m_writtenJoin.get());
            return;
        }
        if (m_isWritten)
            return joinWritten(context, result);
        if (m_plain == Plain::Locals && joinPlain<Plain::Locals>(context, result))
            return;
        if (m_plain == Plain::WithPrograms && joinPlain<Plain::WithPrograms>(context, result))
            return;
        if (m_plain == Plain::RememberedLocals && joinRemembering(context, result))
            return;
        VxTextBuilder text;
        VxExecValue data;
        if (!appendTo(context, text, &data))
            return;
        if (data.kind() == VxExecValueKind::DataRef) {
            result = std::move(data);
            return;
        }
        VxOwnedString joined;
        if (VxStringsEvalFinishText(context, text, joined))
            result.set(std::move(joined));
    }

    bool isIndependentOf(const VxVariableReference& variable) const final { return operandsAreIndependentOf(variable); }
    bool gatherPiecesOfLocals(std::vector<VxChunk*>& pieces) final { return operandsGatherPieces(pieces); }

    // See VxTextJoinWrittenBeforeSpace.
    VxStringRef writtenBeforeSpace() const
    {
        return m_leftJoin == nullptr && m_separator == u' ' && m_rightText == nullptr ? m_leftText : nullptr;
    }

    // See VxTextJoinPeekAfterSpace. The right operand is read as appendOperand would read it.
    bool peekLast(const VxExecutionContext& context, VxNumberBuffer& buffer, VxTextView& text, int32_t& index)
    {
        if (m_pieces.empty()) [[unlikely]]
            gatherPieces();
        if (context.hasError())
            return false;
        const Piece& piece = m_pieces.back();
        if (const VxExecValue* local = piece.operand->peekLocal(context))
            return peekValue(context, *local, buffer, text, index);
        double number;
        return piece.numbers != nullptr && VxRunNumberProgram(*piece.numbers, context, number) &&
               peekValue(context, VxExecValue(number), buffer, text, index);
    }

    bool beginsWithText() const { return m_beginsWithText; }

    static constexpr double kMostPeekedIndex = 999; // Written with three digits at most.

    // See VxTextJoinRemember.
    void remember(uint32_t place)
    {
        m_memoryPlace = place;
        m_remembers = true;
    }

    // Adds the text of one operand after the separator, a number as it prints, failing with the code as evaluating the
    // operand to a string would.
    static bool appendOperandText(VxExecutionContext& context, const VxOperand& operand, VxExecError code,
                                  char16_t separator, VxTextBuilder& text)
    {
        return appendOperand(context, operand, code, separator, text);
    }

    // Adds the text of the chain that ends here to a builder. False, with the codes thrown, when something fails. The
    // pieces are walked in order, as the operators one inside the other would add them, and each is added before the
    // next is evaluated; a piece that fails throws its own code and then the left code of every operator around the
    // one it belongs to.
    // Where the chain can be data, `data` is given the value when it is.
    bool appendTo(VxExecutionContext& context, VxTextBuilder& text, VxExecValue* data = nullptr)
    {
        if (m_pieces.empty()) [[unlikely]]
            gatherPieces();
        const Piece* const first = m_pieces.data();
        const Piece* const end = first + m_pieces.size();
        const Piece* piece = first;
        if (m_holdsFirst && !appendHeld(context, text, data, piece)) [[unlikely]]
            return failAt(context, piece - first);
        for (; piece != end; ++piece) {
            bool added = true;
            if (piece->written != nullptr)
                text.appendAfter(piece->separator, VxStringGetView(piece->written));
            else
                added = appendOperand(context, *piece, text);
            // A written text that opens the chain is followed by the next piece before any failure counts, as a lone
            // operator adds its left and right before it looks.
            if (!added || (piece != first && context.hasError())) [[unlikely]]
                return failAt(context, piece - first);
        }
        return true;
    }

protected:
    void operandsSet() final
    {
        m_leftJoin = dynamic_cast<VxTextJoinOperator*>(m_left.operator->());
        m_leftText = m_left.writtenText();
        m_rightText = m_right.writtenText();
        m_beginsWithText =
            (m_leftJoin != nullptr && m_leftJoin->m_beginsWithText) || m_leftText != nullptr || m_rightText != nullptr;
    }

    VxOperandErrors m_errors;

private:
    struct Piece;
    // Whether every piece is written text or a plain local, or else such a piece or arithmetic that runs as a program;
    // RememberedLocals is Locals for a chain that remembers its last text (VxTextJoinRemember).
    enum class Plain : uint8_t { None, Locals, WithPrograms, RememberedLocals };

    // A piece that fails throws its own code and then the left code of every operator around the one it belongs to.
    bool failAt(VxExecutionContext& context, size_t failed) const
    {
        for (size_t level = std::max<size_t>(failed, 1); level < m_chain.size(); ++level)
            context.throwError(m_chain[level]->m_errors.left);
        return false;
    }

    // The value of a piece that is evaluated, as the operator it belongs to would have it.
    static bool evalPiece(VxExecutionContext& context, const Piece& piece, VxExecValue& value)
    {
        if (const VxExecValue* local = piece.operand->peekLocal(context)) {
            value = *local;
            return true;
        }
        if (double number; piece.numbers != nullptr && !context.hasError() &&
                           VxRunNumberProgram(*piece.numbers, context, number)) [[likely]] {
            value.setDouble(number);
            return true;
        }
        return context.evalExpr(**piece.operand, piece.code, value);
    }

    // The first & of a chain looks at its operands only once it has both, and its value is data where both are data,
    // as the value of each & after it is while it joins data to data. Leaves `piece` at the next piece to add, or at
    // the one that failed. Only the first piece can fail to be text: data always is.
    bool appendHeld(VxExecutionContext& context, VxTextBuilder& text, VxExecValue* data, const Piece*& piece) const
    {
        const Piece* const first = piece;
        const Piece* const end = m_pieces.data() + m_pieces.size();
        // A piece of a local, or an operand that writes its own text, is text, which need not wait for the next piece.
        if (first->appendsText) {
            piece += appendTextOf(context, *first, text) ? 1 : 0;
            return piece != first;
        }
        if (first->operand->pieceOfLocal() != nullptr && !context.hasError()) {
            if (const VxChunk::PieceRead read = appendPieceOfLocal(context, *first, text);
                read != VxChunk::PieceRead::Unavailable) {
                piece += read == VxChunk::PieceRead::Found ? 1 : 0;
                return read == VxChunk::PieceRead::Found;
            }
        }
        VxExecValue held;
        if (!evalPiece(context, *first, held))
            return false;
        for (++piece; piece != end && piece->written == nullptr; ++piece) {
            VxExecValue next;
            if (!evalPiece(context, *piece, next))
                return false;
            if (held.kind() != VxExecValueKind::DataRef || next.kind() != VxExecValueKind::DataRef ||
                piece->separator != 0) {
                if (!appendValue(context, held, first->code, 0, text)) {
                    piece = first;
                    return false;
                }
                if (!appendValue(context, next, piece->code, piece->separator, text) || context.hasError())
                    return false;
                ++piece;
                return true;
            }
            VxOwnedData joined;
            VxStringsEvalConcatenateBytes(context, held.asData(), next.asData(), joined);
            if (!joined)
                return false;
            held.set(std::move(joined));
        }
        if (piece == end && data != nullptr) {
            *data = std::move(held);
            return true;
        }
        if (!appendValue(context, held, first->code, 0, text)) {
            piece = first;
            return false;
        }
        return true;
    }
    // Adds one operand's text after the separator. A plain local is read where it lies, since reading it runs nothing
    // and cannot fail.
    static bool appendOperand(VxExecutionContext& context, const VxOperand& operand, VxExecError code,
                              char16_t separator, VxTextBuilder& text)
    {
        if (const VxExecValue* local = operand.peekLocal(context))
            return appendValue(context, *local, code, separator, text);
        VxExecValue value;
        if (!context.evalExpr(*operand, code, value))
            return false;
        return appendValue(context, value, code, separator, text);
    }

    // The same for a piece of the chain. Arithmetic that runs as a program goes in as the number that its node would
    // give.
    static bool appendOperand(VxExecutionContext& context, const Piece& piece, VxTextBuilder& text)
    {
        const VxOperand& operand = *piece.operand;
        if (const VxExecValue* local = operand.peekLocal(context))
            return appendValue(context, *local, piece.code, piece.separator, text);
        if (operand.pieceOfLocal() != nullptr && !context.hasError()) {
            if (const VxChunk::PieceRead read = appendPieceOfLocal(context, piece, text);
                read != VxChunk::PieceRead::Unavailable)
                return read == VxChunk::PieceRead::Found;
        }
        if (piece.appendsText)
            return appendTextOf(context, piece, text);
        if (double number; piece.numbers != nullptr && !context.hasError() &&
                           VxRunNumberProgram(*piece.numbers, context, number)) [[likely]]
            return appendValue(context, VxExecValue(number), piece.code, piece.separator, text);
        return appendOperand(context, operand, piece.code, piece.separator, text);
    }

    // An operand that writes its own text goes in without a string of it, failing as its evaluation would.
    static bool appendTextOf(VxExecutionContext& context, const Piece& piece, VxTextBuilder& text)
    {
        text.appendAfter(piece.separator, VxStringGetView(kVxEmptyString));
        (*piece.operand)->appendText(context, text);
        if (!context.hasError()) [[likely]]
            return true;
        context.throwError(piece.code);
        return false;
    }

    // A piece of a plain local, as in `item 2 of tLine`, goes in from where it lies, without a string of its own.
    // Unavailable, having done nothing, where the local holds no text.
    static VxChunk::PieceRead appendPieceOfLocal(VxExecutionContext& context, const Piece& piece, VxTextBuilder& text)
    {
        VxStringRef whole = nullptr;
        VxRange range;
        VxOwnedString held;
        const VxChunk::PieceRead read = piece.operand->pieceOfLocal()->findPieceOfLocal(context, whole, range, held);
        // Only the piece is read, so a long text that is being edited keeps the room it has inside for the edits.
        if (read == VxChunk::PieceRead::Found)
            text.appendAfter(piece.separator, VxStringGetViewOfRange(whole, range).slice(range));
        else if (read == VxChunk::PieceRead::Failed)
            context.throwError(piece.code);
        return read;
    }

    // A number goes in as printed and text as it stands, neither with a string of its own.
    static bool appendValue(VxExecutionContext& context, const VxExecValue& value, VxExecError code, char16_t separator,
                            VxTextBuilder& text)
    {
        if (const VxStringRef piece = VxOperand::textOf(value)) {
            text.appendAfter(separator, VxStringGetView(piece));
            return true;
        }
        if (value.kind() == VxExecValueKind::NumberRef)
            return appendValue(context, unboxed(value.asNumber()), code, separator, text);
        if (VxExecValueKindIsNumber(value.kind())) {
            VxNumberBuffer buffer;
            if (const VxTextSpan printed = VxStringsPrintNumber(context, value, buffer); !printed.empty()) {
                text.appendAfter(separator, VxTextView(printed));
                return true;
            }
        }
        VxOwnedString piece;
        if (!context.convertExecValue(value, piece)) {
            context.throwError(code);
            return false;
        }
        text.appendAfter(separator, VxStringGetView(piece));
        return true;
    }

    // Whether an unboxed number prints as its digits alone where it is whole, as VxStringsPrintNumber prints it: the
    // integer kinds in the default format, a double in the context's.
    static bool printsWholeAsDigits(const VxExecutionContext& context, const VxExecValue& value)
    {
        const VxExecValueKind kind = value.kind();
        return kind == VxExecValueKind::Int || kind == VxExecValueKind::UInt ||
               (kind == VxExecValueKind::Double && VxUtilPrintsWholeAsDigits(context.numberFormat()));
    }

    // The text that appendValue would add for text or an unboxed number, without adding it; for a whole number that
    // would print as the digits of an index, the index alone, with nothing printed.
    static bool peekValue(const VxExecutionContext& context, const VxExecValue& value, VxNumberBuffer& buffer,
                          VxTextView& text, int32_t& index)
    {
        index = -1;
        if (const VxStringRef piece = VxOperand::textOf(value)) {
            text = VxStringGetView(piece);
            return true;
        }
        if (value.kind() == VxExecValueKind::NumberRef || !VxExecValueKindIsNumber(value.kind()))
            return false;
        if (const double number = value.numberAsDouble(); number >= 0 && number <= kMostPeekedIndex &&
                                                          !std::signbit(number) && number == std::trunc(number) &&
                                                          printsWholeAsDigits(context, value)) {
            index = static_cast<int32_t>(number);
            return true;
        }
        const VxTextSpan printed = VxStringsPrintNumber(context, value, buffer);
        text = VxTextView(printed);
        return !printed.empty();
    }

    // A chain of written texts, plain locals and arithmetic that runs as a program runs nothing while it is read, so
    // that its pieces can all be looked at before any is copied, and the text made in one allocation of its length.
    // False, having done nothing, when a piece is neither native text nor a number that prints in a few characters, or
    // its program cannot answer: the pieces are then added one by one.
    template<Plain kPieces>
    [[gnu::always_inline]] bool joinPlain(VxExecutionContext& context, VxExecValue& result) const
    {
        constexpr bool kWithPrograms = kPieces == Plain::WithPrograms;
        std::array<VxNativePiece, 2 * kMostPlainPieces> texts;
        size_t count = 0;
        std::array<char, 128> printed; // The numbers' text, one after another.
        size_t printedLength = 0;
        VxNumberBuffer buffer;
        const VxExecValue* lastNumber = nullptr;
        [[maybe_unused]] double answer = 0; // Of the last piece that runs as a program.
        size_t numbers = 0;
        size_t otherLength = 0; // Of the pieces that are not numbers.
        for (const Piece& piece : m_pieces) {
            if (piece.separator == u' ') {
                texts[count++] = {" ", 1};
                ++otherLength;
            } else if (piece.separator != 0)
                return false;
            const VxStringRef text = piece.operand->peekText(context);
            if (text != nullptr) {
                if (!VxStringIsNative(text))
                    return false;
                const std::string_view native = VxStringGetView(text).nativeView();
                texts[count++] = {native.data(), native.size()};
                otherLength += native.size();
                continue;
            }
            lastNumber = piece.operand->peekLocal(context);
            ++numbers;
            const VxTextSpan number = !kWithPrograms || lastNumber != nullptr
                                          ? VxStringsPrintNumber(context, *lastNumber, buffer)
                                          : printAnswer(context, *piece.numbers, buffer, answer);
            if (number.empty() || number.size() > printed.size() - printedLength)
                return false;
            texts[count++] = {std::copy(number.begin(), number.end(), printed.data() + printedLength) - number.size(),
                              number.size()};
            printedLength += number.size();
        }
        VxOwnedString joined;
        if (!VxStringsEvalJoinTexts(context, std::span(texts).first(count), joined))
            return true;
        // A number joined to empty text, the usual way of making it text, reads back without the reader.
        if (numbers == 1 && otherLength == 0) {
            const bool isAnswer = kWithPrograms && lastNumber == nullptr;
            rememberNumber(context, isAnswer ? answer : lastNumber->numberAsDouble(),
                           isAnswer || lastNumber->isDouble(), {printed.data(), printedLength}, joined);
        }
        result.set(std::move(joined));
        return true;
    }

    // Written texts alone make the same text in every context and at every run: it is made once, immutable, and
    // given again from then on. A text that cannot be made immutable is given as it is, and made again next time.
    void joinWritten(VxExecutionContext& context, VxExecValue& result)
    {
        VxTextBuilder text;
        VxOwnedString joined;
        if (!appendTo(context, text) || !VxStringsEvalFinishText(context, text, joined))
            return;
        if (!VxStringMakeImmutable(joined)) {
            VxErrorDiscard();
            result.set(std::move(joined));
            return;
        }
        m_writtenJoin = std::move(joined);
        result.setValueRef(m_writtenJoin.get());
    }

    // Only a short text is remembered: it and the locals' values stay alive until the loop starts again or the run
    // ends, which a long one would do for memory that the next start may never ask for.
    static constexpr uint32_t kLongestRememberedText = 1024;

    // Whether a local still holds what it held when the text was made: the same number, or the same name or text.
    static bool holdsSame(const VxExecValue& now, const VxExecValue& then)
    {
        using Kind = VxExecValueKind;
        if (now.kind() != then.kind())
            return false;
        if (now.kind() == Kind::Double)
            return std::bit_cast<uint64_t>(now.asDouble()) == std::bit_cast<uint64_t>(then.asDouble());
        if (now.kind() == Kind::Int || now.kind() == Kind::UInt)
            return now.asUInt() == then.asUInt();
        return now.asValue() == then.asValue();
    }

    // What may be remembered: a number, or text that no one can change where it lies.
    static bool isSteady(const VxExecValue& value)
    {
        using Kind = VxExecValueKind;
        const Kind kind = value.kind();
        return kind == Kind::Double || kind == Kind::Int || kind == Kind::UInt || kind == Kind::NameRef ||
               (kind == Kind::StringRef && !VxStringIsMutable(value.asString()));
    }

    // As joinPlain, giving the text made last time in the run again while every local holds what it held then.
    bool joinRemembering(VxExecutionContext& context, VxExecValue& result) const
    {
        VxCallFrame* const frame = context.frame();
        VxCallFrame::LoopHeadText* const last = frame != nullptr ? frame->loopHeadText(m_memoryPlace) : nullptr;
        if (last == nullptr) [[unlikely]]
            return joinPlain<Plain::Locals>(context, result);
        if (!holdsLast(context, *last))
            return joinAndRemember(context, *last, result);
        result.set(VxRetained(last->text.get()));
        return true;
    }

    // Whether the text made last time is still the text that the chain makes.
    bool holdsLast(const VxExecutionContext& context, const VxCallFrame::LoopHeadText& last) const
    {
        if (last.head != this || last.format != context.numberFormat() || context.hasError())
            return false;
        const VxExecValue* then = last.locals.data();
        for (const Piece& piece : m_pieces) {
            if (piece.written == nullptr && !holdsSame(*piece.operand->peekLocal(context), *then++))
                return false;
        }
        return true;
    }

    [[gnu::noinline]] bool joinAndRemember(VxExecutionContext& context, VxCallFrame::LoopHeadText& last,
                                           VxExecValue& result) const
    {
        last.head = nullptr;
        last.text.reset();
        last.locals.clear();
        last.pieces.clear();
        if (!joinPlain<Plain::Locals>(context, result))
            return false;
        if (context.hasError() || result.kind() != VxExecValueKind::StringRef || VxStringIsMutable(result.asString()) ||
            result.asString()->length > kLongestRememberedText)
            return true;
        for (const Piece& piece : m_pieces) {
            if (piece.written == nullptr) {
                const VxExecValue& local = *piece.operand->peekLocal(context);
                if (!isSteady(local)) {
                    last.locals.clear();
                    return true;
                }
                last.locals.push_back(local);
            }
        }
        last.head = this;
        last.format = context.numberFormat();
        last.text = VxRetained(result.asString());
        return true;
    }

    // The text of the number that arithmetic running as a program gives, as appendOperand would print it. Empty, having
    // done nothing that can be seen, where the program cannot answer: it reads locals alone.
    static VxTextSpan printAnswer(VxExecutionContext& context, const VxNumberProgram& program, VxNumberBuffer& buffer,
                                  double& answer)
    {
        if (context.hasError() || !VxRunNumberProgram(program, context, answer))
            return {};
        return VxStringsPrintNumber(context, VxExecValue(answer), buffer);
    }

    // Lets the string of a number's text alone keep the number, when the text says all of it and so reads back as it
    // (whole numbers of the integer kinds print in full). Not a string of one character, which is shared, nor one that
    // begins with a zero, which convertOctals reads in base 8.
    static void rememberNumber(const VxExecutionContext& context, double value, bool isReal, std::string_view printed,
                               VxStringRef text)
    {
        const size_t first = printed.front() == '-' ? 1 : 0;
        if (printed.size() < 2 || (printed[first] == '0' && printed.size() > first + 1 && printed[first + 1] >= '0' &&
                                   printed[first + 1] <= '9'))
            return;
        // A whole number prints in full. The text of a fraction in full ends in 5, since its last binary decimal is a
        // half, which turns most others away at once.
        const bool isWhole = !isReal || value == std::trunc(value);
        if (isWhole ? std::isfinite(value)
                    : printed.back() == '5' && VxUtilPrintsExactly(value, context.numberFormat()))
            VxStringSetNumericValue(text, value == 0 ? 0 : value);
    }

    // One operand or written text of the chain, with the separator before it and the code its failure throws.
    struct Piece {
        const VxOperand* operand;
        VxStringRef written; // Borrowed from the operand's literal; null for an operand that is evaluated.
        char16_t separator;
        VxExecError code;
        const VxNumberProgram* numbers = nullptr; // Of an operand that runs as a program.
        bool appendsText = false;                 // VxExpression::appendsText.
    };

    // The chain's pieces, and its operators from the innermost to this one: piece n > 0 is the right operand of
    // operator n - 1. Gathered when the chain is first run, so that only its outermost operator keeps them.
    void gatherPieces()
    {
        for (const VxTextJoinOperator* join = this; join != nullptr; join = join->m_leftJoin)
            m_chain.push_back(join);
        std::reverse(m_chain.begin(), m_chain.end());
        const VxTextJoinOperator& innermost = *m_chain.front();
        m_pieces.push_back({&innermost.m_left, innermost.m_leftText, 0, innermost.m_errors.left});
        for (const VxTextJoinOperator* join : m_chain)
            m_pieces.push_back({&join->m_right, join->m_rightText, join->m_separator, join->m_errors.right});
        for (Piece& piece : m_pieces) {
            if (piece.written == nullptr && *piece.operand) {
                piece.numbers = VxNumberProgramOf(**piece.operand);
                // Arithmetic of one step, as "n" & i + 1 has, is no program of its own, but printed as a program's
                // answer it takes the chain's quick way.
                if (piece.numbers == nullptr) {
                    if (std::unique_ptr<const VxNumberProgram> own = VxWriteArithmeticProgram(**piece.operand))
                        piece.numbers = m_ownPrograms.emplace_back(std::move(own)).get();
                }
                piece.appendsText = (*piece.operand)->appendsText();
            }
        }
        m_holdsFirst = m_pieces[0].written == nullptr && m_pieces[1].separator == 0;
        const auto isPlain = [](const Piece& piece, bool withPrograms) {
            return piece.written != nullptr || piece.operand->localSlot().has_value() ||
                   (withPrograms && piece.numbers != nullptr);
        };
        m_isWritten = std::ranges::all_of(m_pieces, [](const Piece& piece) { return piece.written != nullptr; });
        if (m_pieces.size() > kMostPlainPieces)
            m_plain = Plain::None;
        else if (std::ranges::all_of(m_pieces, [&](const Piece& piece) { return isPlain(piece, false); }))
            m_plain = m_remembers ? Plain::RememberedLocals : Plain::Locals;
        else if (std::ranges::all_of(m_pieces, [&](const Piece& piece) { return isPlain(piece, true); }))
            m_plain = Plain::WithPrograms;
    }

    static constexpr size_t kMostPlainPieces = 16;

    char16_t m_separator;
    std::vector<Piece> m_pieces;
    std::vector<std::unique_ptr<const VxNumberProgram>> m_ownPrograms; // Of pieces that are no program of their own.
    std::vector<const VxTextJoinOperator*> m_chain;
    VxTextJoinOperator* m_leftJoin = nullptr;
    VxStringRef m_leftText = nullptr;  // Borrowed from the left operand, when that is written text.
    VxStringRef m_rightText = nullptr; // The same for the right one.
    bool m_beginsWithText = false;
    Plain m_plain = Plain::None;
    bool m_holdsFirst = false;   // The chain opens with an & whose left operand is evaluated (appendHeld).
    bool m_remembers = false;    // The chain gives its last text again (VxTextJoinRemember),
    uint32_t m_memoryPlace = 0;  // kept at this place of each run's memory.
    bool m_isWritten = false;    // Every piece is written text,
    VxOwnedString m_writtenJoin; // which make this text, once it has been made (joinWritten).
};

class VxConcatOperator final : public VxTextJoinOperator {
public:
    VxConcatOperator() : VxTextJoinOperator(0, {ConcatLeft, ConcatRight}) {}
    // Described as the join of two texts, which is the common case.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethod<&VxStringsEvalConcatenate>);
    }
};

class VxConcatSpaceOperator final : public VxTextJoinOperator {
public:
    VxConcatSpaceOperator() : VxTextJoinOperator(' ', {ConcatSpaceLeft, ConcatSpaceRight}) {}
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethod<&VxStringsEvalConcatenateWithSpace>);
    }
};

class VxJoinOperator final : public VxOperator {
public:
    using Operation = void(VxExecutionContext&, VxStringRef, VxStringRef, VxOwnedString&);

    VxJoinOperator(Operation* operation, const VxExecMethodInfo& method, VxOperandErrors errors)
        : m_operation(operation), m_method(method), m_errors(errors)
    {}

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString left, right, joined;
        if (isComma()) {
            VxTextBuilder text;
            if (appendCommaJoin(context, text) && VxStringsEvalFinishText(context, text, joined))
                result.set(std::move(joined));
            return;
        }
        if (!evalOperands(context, m_errors, left, right))
            return;
        m_operation(context, left, right, joined);
        result.set(std::move(joined));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override { return compileWithMethod(factory, m_method); }

    bool isComma() const { return m_operation == VxStringsEvalConcatenateWithComma; }

    // See VxCommaJoinPairParts.
    std::optional<std::array<VxCommaJoinPart, 2>> pairParts() const
    {
        std::array<VxCommaJoinPart, 2> parts;
        if (m_leftComma != nullptr || !pairPart(m_left, parts[0]) || !pairPart(m_right, parts[1]))
            return std::nullopt;
        return parts;
    }

    // See VxCommaJoinPrintPlain. A chain of commas leans to the left.
    bool printPlain(const VxExecutionContext& context, VxPlainKeyText& text) const
    {
        if (!(m_leftComma != nullptr ? m_leftComma->printPlain(context, text) : printPlain(context, m_left, text)) ||
            text.length == text.chars.size())
            return false;
        text.chars[text.length++] = ',';
        return printPlain(context, m_right, text);
    }

private:
    // The text of a chain of commas goes into one builder, each side as it prints, without a string for each side and
    // for each comma. A side that fails throws its own code and then the left code of every comma around it, as
    // evaluating each side to a string would.
    bool appendCommaJoin(VxExecutionContext& context, VxTextBuilder& text) const
    {
        if (m_leftComma != nullptr) {
            if (!m_leftComma->appendCommaJoin(context, text)) {
                context.throwError(m_errors.left);
                return false;
            }
        } else if (!VxTextJoinOperator::appendOperandText(context, m_left, m_errors.left, 0, text)) {
            return false;
        }
        return VxTextJoinOperator::appendOperandText(context, m_right, m_errors.right, u',', text);
    }

    void operandsSet() override
    {
        const auto* left = dynamic_cast<const VxJoinOperator*>(m_left.operator->());
        m_leftComma = left != nullptr && left->isComma() && isComma() ? left : nullptr;
    }

    // A written number stands for its value where its text is the one that its value prints as.
    static bool pairPart(const VxOperand& operand, VxCommaJoinPart& part)
    {
        if (const std::optional<uint32_t> slot = operand.localSlot()) {
            part.slot = *slot;
            return true;
        }
        const double number = operand.writtenNumber();
        const VxStringRef written = operand.writtenText();
        if (!(std::fabs(number) <= INT32_MAX) || number != std::trunc(number) || written == nullptr ||
            !VxStringIsNative(written))
            return false;
        part.written = static_cast<int32_t>(number);
        const std::string digits = std::to_string(part.written);
        return VxStringGetView(written).nativeView() == std::string_view(digits);
    }

    // A whole number in a local, as a counted loop leaves it, is written straight in.
    static bool printPlain(const VxExecutionContext& context, const VxOperand& operand, VxPlainKeyText& text)
    {
        constexpr size_t kMostWholeLength = 17;
        const VxExecValue* local = operand.peekLocal(context);
        int64_t whole;
        bool isReal = false;
        if (local == nullptr || text.chars.size() - text.length < kMostWholeLength ||
            !VxCommaJoinWholeNumber(*local, whole, isReal) ||
            (isReal && !VxUtilPrintsWholeAsDigits(context.numberFormat())))
            return printOtherPlain(context, operand, text);
        char* first = text.chars.data() + text.length;
        if (whole < 0)
            *first++ = '-';
        const auto magnitude = static_cast<uint64_t>(whole < 0 ? -whole : whole);
        // Subscripts are mostly below a hundred.
        constexpr uint64_t kTen = 10;
        constexpr uint64_t kHundred = 100;
        if (magnitude < kTen) {
            *first++ = static_cast<char>('0' + magnitude);
        } else if (magnitude < kHundred) {
            std::memcpy(first, &kVxDigitPairs[2 * magnitude], 2);
            first += 2;
        } else {
            first = VxUtilWriteDigits(first, magnitude);
        }
        text.length = static_cast<uint32_t>(first - text.chars.data());
        return true;
    }

    [[gnu::noinline]] static bool printOtherPlain(const VxExecutionContext& context, const VxOperand& operand,
                                                  VxPlainKeyText& text)
    {
        VxNumberBuffer buffer;
        std::string_view piece;
        if (const VxExecValue* local = operand.peekLocal(context)) {
            const VxExecValue number =
                local->kind() == VxExecValueKind::NumberRef ? unboxed(local->asNumber()) : VxExecValue();
            const VxExecValue& printed = number.isNumber() ? number : *local;
            if (VxExecValueKindIsNumber(printed.kind())) {
                piece = VxStringsPrintNumber(context, printed, buffer);
                if (piece.empty())
                    return false;
            } else if (const VxStringRef string = VxOperand::textOf(printed); string && VxStringIsNative(string)) {
                piece = VxStringGetView(string).nativeView();
            } else {
                return false;
            }
        } else if (const VxStringRef written = operand.writtenText(); written && VxStringIsNative(written)) {
            piece = VxStringGetView(written).nativeView();
        } else {
            return false;
        }
        const auto isPlain = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ','; };
        if (piece.size() > text.chars.size() - text.length || !std::ranges::all_of(piece, isPlain))
            return false;
        std::ranges::copy(piece, text.chars.data() + text.length);
        text.length += static_cast<uint32_t>(piece.size());
        return true;
    }

    Operation* m_operation;
    const VxExecMethodInfo& m_method;
    VxOperandErrors m_errors;
    const VxJoinOperator* m_leftComma = nullptr; // The left operand, when it is a comma too.
};

class VxSearchOperator : public VxPredicateOperator {
public:
    using Operation = void(VxExecutionContext&, VxStringRef, VxStringRef, bool&);

    VxSearchOperator(Operation* operation, const VxExecMethodInfo& method, VxOperandErrors errors)
        : m_operation(operation), m_method(method), m_errors(errors)
    {}

    // Texts that can be had without evaluating anything are searched where they lie.
    bool evalCondition(VxExecutionContext& context) override
    {
        bool found = false;
        if (const VxStringRef text = m_left.peekText(context)) {
            if (const VxStringRef needle = m_right.peekText(context)) {
                m_operation(context, text, needle, found);
                return found;
            }
        }
        VxOwnedString text, needle;
        if (evalOperands(context, m_errors, text, needle))
            m_operation(context, text, needle, found);
        return found;
    }

    uint32_t compile(VxSyntaxFactory& factory) const override { return compileWithMethod(factory, m_method); }

private:
    Operation* m_operation;
    const VxExecMethodInfo& m_method;
    VxOperandErrors m_errors;
};

class VxBeginsOrEndsWithOperator final : public VxSearchOperator {
public:
    VxBeginsOrEndsWithOperator(Operation* operation, const VxExecMethodInfo& method)
        : VxSearchOperator(operation, method, {BeginsOrEndsLeft, BeginsOrEndsRight})
    {}

    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
        return reader.accept(VxRepeatWord::With) ? VxParseStatus::Normal
                                                 : reader.fail(VxParseErrors::BeginsOrEndsWithoutWith);
    }
};

} // namespace

bool VxTextJoinExtends(const VxExpression& expression, const VxVariableReference& destination)
{
    const auto* chain = dynamic_cast<const VxTextJoinOperator*>(&expression);
    return chain != nullptr && chain->beginsWithText() && chain->isIndependentOf(destination);
}

// The pieces are gathered first, which is quicker than growing the string by each, and leaves it as it was when one
// fails.
bool VxTextJoinAppend(VxExecutionContext& context, VxExpression& chain, VxStringRef text)
{
    VxTextBuilder pieces;
    return static_cast<VxTextJoinOperator&>(chain).appendTo(context, pieces) &&
           VxStringsEvalAppendBuilt(context, text, pieces);
}

bool VxTextJoinIsChain(const VxExpression& expression)
{
    return dynamic_cast<const VxTextJoinOperator*>(&expression) != nullptr;
}

bool VxTextJoinGivesText(const VxExpression& expression)
{
    const auto* chain = dynamic_cast<const VxTextJoinOperator*>(&expression);
    return chain != nullptr && chain->beginsWithText();
}

// Data joined to data is added as its bytes' text, which is the text of the data that evaluating the chain gives.
bool VxTextJoinBuild(VxExecutionContext& context, VxExpression& chain, VxTextBuilder& text)
{
    return static_cast<VxTextJoinOperator&>(chain).appendTo(context, text);
}

void VxTextJoinRemember(VxExpression& chain, uint32_t place)
{
    if (auto* join = dynamic_cast<VxTextJoinOperator*>(&chain))
        join->remember(place);
}

VxStringRef VxTextJoinWrittenBeforeSpace(const VxExpression& expression)
{
    const auto* join = dynamic_cast<const VxTextJoinOperator*>(&expression);
    return join != nullptr ? join->writtenBeforeSpace() : nullptr;
}

bool VxTextJoinPeekAfterSpace(const VxExecutionContext& context, VxExpression& join, VxNumberBuffer& buffer,
                              VxTextView& text, int32_t& index)
{
    return static_cast<VxTextJoinOperator&>(join).peekLast(context, buffer, text, index);
}

bool VxCommaJoinIs(const VxExpression& expression)
{
    const auto* join = dynamic_cast<const VxJoinOperator*>(&expression);
    return join != nullptr && join->isComma();
}

std::optional<std::array<VxCommaJoinPart, 2>> VxCommaJoinPairParts(const VxExpression& comma)
{
    return static_cast<const VxJoinOperator&>(comma).pairParts();
}

bool VxCommaJoinPrintPlain(const VxExecutionContext& context, const VxExpression& comma, VxPlainKeyText& text)
{
    text.length = 0;
    return static_cast<const VxJoinOperator&>(comma).printPlain(context, text);
}

VxOperatorPtr VxCreateTextOperator(VxOperatorId id)
{
    switch (id) {
    case VxOperatorId::Concat: return std::make_unique<VxConcatOperator>();
    case VxOperatorId::ConcatSpace: return std::make_unique<VxConcatSpaceOperator>();
    case VxOperatorId::Contains:
        return std::make_unique<VxSearchOperator>(VxStringsEvalContains, VxExecMethod<&VxStringsEvalContains>,
                                                  VxOperandErrors{ContainsLeft, ContainsRight});
    case VxOperatorId::BeginsWith:
        return std::make_unique<VxBeginsOrEndsWithOperator>(VxStringsEvalBeginsWith,
                                                            VxExecMethod<&VxStringsEvalBeginsWith>);
    case VxOperatorId::EndsWith:
        return std::make_unique<VxBeginsOrEndsWithOperator>(VxStringsEvalEndsWith,
                                                            VxExecMethod<&VxStringsEvalEndsWith>);
    default: return nullptr;
    }
}

VxOperatorPtr VxSyntaxCreateCommaOperator()
{
    auto node = std::make_unique<VxJoinOperator>(VxStringsEvalConcatenateWithComma,
                                                 VxExecMethod<&VxStringsEvalConcatenateWithComma>,
                                                 VxOperandErrors{ConcatLeft, ConcatRight});
    node->setRank(VxOperatorRank::Concatenation);
    return node;
}
