#include "engine/script/control/loops.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/exec_errors.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/script/call_frame.h"
#include "engine/script/retry.h"
#include "engine/script/variable_reference.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/native_charset.h"

namespace VxExecErrors {
constexpr VxExecError RepeatOperand{489};
constexpr VxExecError RepeatBody{490};
constexpr VxExecError RepeatCondition{491};
constexpr VxExecError RepeatBound{494};
constexpr VxExecError RepeatStep{495};
constexpr VxExecError RepeatVariable{496};
} // namespace VxExecErrors

namespace {

// The rest of a body of which `ran` statements have run in one go, the last of them leaving the status `left`.
[[gnu::noinline]] VxExecStatus runRestOfBody(VxStatementSpan body, VxExecutionContext& context, size_t ran,
                                             VxExecStatus left = VxExecStatus::Normal)
{
    return VxRunRestOfStatements(body, context, ran, left, VxExecErrors::RepeatBody);
}

// Runs the body as VxExecStatementList does, its first statements in one go where they can.
[[gnu::always_inline]] inline VxExecStatus runBody(VxStatementSpan body, VxExecutionContext& context,
                                                   const VxFlatStatements& flat)
{
    const auto [ran, left] = flat.run(context);
    if (ran == body.size() && left == VxExecStatus::Normal && !Vxstatementflags.any()) [[likely]]
        return VxExecStatus::Normal;
    return runRestOfBody(body, context, ran, left);
}

// What every form does with its body.
class Loop {
public:
    Loop(VxExecutionContext& context, VxStatementSpan body, const VxFlatStatements* flat = nullptr)
        : m_context(context), m_body(body), m_flat(flat), m_line(context.line()), m_column(context.column())
    {}

    // Runs the body once. False when the loop is over, with its outcome in the context.
    [[gnu::always_inline]] bool iterate() const
    {
        return finish(m_flat != nullptr ? runBody(m_body, m_context, *m_flat)
                                        : VxExecStatementList(m_body, m_context, VxExecErrors::RepeatBody));
    }

    // Ends an iteration whose body has left the status.
    [[gnu::always_inline]] bool finish(VxExecStatus status) const
    {
        if (status != VxExecStatus::NextRepeat && (status != VxExecStatus::Normal || Vxexittop)) {
            m_context.setStatus(status == VxExecStatus::ExitRepeat ? VxExecStatus::Normal : status);
            return false;
        }
        if (Vxscreen->checkAbortKey()) [[unlikely]] {
            m_context.throwError(VxExecErrors::RepeatAborted);
            return false;
        }
        m_context.setPosition(m_line, m_column);
        if (VxDebuggerIsActive()) [[unlikely]] {
            VxDebuggerTraceHook(m_context, m_line, m_column);
            return !Vxexittop;
        }
        return true;
    }

private:
    VxExecutionContext& m_context;
    const VxStatementSpan m_body;
    const VxFlatStatements* const m_flat;
    const uint32_t m_line;
    const uint32_t m_column;
};

// A loop that hands pieces to its variable.
class PieceLoop {
public:
    PieceLoop(VxExecutionContext& context, VxStatementSpan body, VxVariableReference& variable,
              const VxFlatStatements* flat)
        : m_loop(context, body, flat),
          m_context(context),
          m_variable(variable),
          m_local(variable.isPlainLocal() ? variable.getVariable(context) : nullptr)
    {}

    bool iterate(VxOwnedValue piece) const { return store(std::move(piece)) && m_loop.iterate(); }

    // The same for a piece that can no longer change and that others hold, as an element of the array walked is, or
    // a key of it.
    [[gnu::always_inline]] bool iterateWithImmutable(VxValueRef piece) const
    {
        if (m_local == nullptr) [[unlikely]]
            return iterate(VxRetained(piece));
        holdImmutable(piece);
        return m_loop.iterate();
    }

    // After the last iteration the variable holds the last piece, whatever the body did to it.
    [[gnu::always_inline]] bool iterateWithImmutableAndRestore(VxValueRef piece, bool isLast) const
    {
        if (!isLast)
            return iterateWithImmutable(piece);
        if (m_local == nullptr) [[unlikely]]
            return iterateAndRestore(VxRetained(piece), true);
        iterateWithImmutable(piece);
        if (!m_context.hasError())
            holdImmutable(piece);
        return false;
    }

    // The variable, where it alone holds native text that the next piece may replace in place, and that text.
    struct OwnText {
        VxVariable* variable = nullptr;
        VxStringRef text = nullptr;
        explicit operator bool() const { return text != nullptr; }
    };
    OwnText ownNativeText() const
    {
        VxVariable* variable = m_variable.getVariable(m_context);
        const VxStringRef text = variable != nullptr ? variable->ownMutableText() : nullptr;
        return text != nullptr && VxStringIsNative(text) ? OwnText{variable, text} : OwnText{};
    }

    // The number that the variable's own text remembers, where the variable still holds that text and it is still the
    // piece; else kVxNoNumber.
    double numberOfPiece(const OwnText& own, VxTextView piece) const
    {
        double number;
        if (m_context.hasError() || ownNativeText().text != own.text || !holdsText(own.text, piece) ||
            !VxStringGetNumericValue(own.text, number))
            return kVxNoNumber;
        return number;
    }

    // Runs the body once the variable's own text has become the next piece.
    [[gnu::always_inline]] bool iterateInPlace(VxVariable& variable) const
    {
        variable.synchronize(m_context);
        return m_loop.iterate();
    }

    // After the last iteration the variable holds the last piece again, whatever the body did to it: in place while
    // it alone holds native text, as during the walk.
    void restore(VxTextView piece) const
    {
        if (m_context.hasError())
            return;
        // Where the body left the piece as it was, as it mostly does, the text stays, with the number that it may
        // remember.
        if (const OwnText own = ownNativeText();
            own && (holdsText(own.text, piece) || VxStringSetToNativeText(own.text, piece))) {
            own.variable->synchronize(m_context);
            return;
        }
        VxOwnedString text;
        if (!VxStringCreateWithNativeChars(piece.native(), piece.length(), text.out()))
            return m_context.throwError(VxExecErrors::RepeatVariable);
        store(std::move(text));
    }

    // After the last iteration the variable holds the last piece, whatever the body did to it.
    bool iterateAndRestore(VxOwnedValue piece, bool isLast) const
    {
        if (!isLast)
            return iterate(std::move(piece));
        iterate(piece);
        if (!m_context.hasError())
            store(std::move(piece));
        return false;
    }

private:
    void holdImmutable(VxValueRef piece) const
    {
        m_local->holdImmutable(piece);
        m_local->synchronize(m_context);
    }

    // Whether native text holds exactly the native piece.
    static bool holdsText(VxStringRef text, VxTextView piece)
    {
        return VxStringGetLength(text) == piece.length() && VxStringGetView(text).nativeView() == piece.nativeView();
    }

    bool store(VxOwnedValue piece) const
    {
        if (m_variable.setExecValue(m_context, VxExecValue(std::move(piece))))
            return true;
        m_context.throwError(VxExecErrors::RepeatVariable);
        return false;
    }

    const Loop m_loop;
    VxExecutionContext& m_context;
    VxVariableReference& m_variable;
    // The variable where it is a plain local, which keeps its slot of the frame for the whole loop; else null.
    VxVariable* const m_local;
};

// Tests the condition and runs the body once. False when the loop is over.
[[gnu::always_inline]] inline bool testAndIterate(const Loop& loop, VxExecutionContext& context,
                                                  VxExpression& condition, bool wanted)
{
    bool holds;
    return VxExecEvalConditionWithRetry(context, condition, VxExecErrors::RepeatCondition, holds) && holds == wanted &&
           loop.iterate();
}

// What follows a run of the flat loop that did not end the loop, until it is over: `head` tests the head of the loop
// and runs the body once, and answers whether the loop goes on. A run that stops before it has gone round once, as one
// does at every turn where a local that the body copies holds text, costs more than the usual way of the turn that it
// gives up; after such a run the loop goes round the usual way for a while, twice as long after each such run in a
// row, before it tries the flat loop again.
template<typename Head>
[[gnu::noinline]] void repeatAfterStop(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                       VxLoopBounds& bounds, const VxFlatLoop& flatLoop, Head head,
                                       VxFlatLoop::Outcome outcome)
{
    constexpr uint32_t kLongestPause = 63;
    for (uint32_t pause = 0;; outcome = flatLoop.run(context, bounds)) {
        using enum VxFlatLoop::Stop;
        switch (outcome.stop) {
        case Over: return;
        case Aborted: return context.throwError(VxExecErrors::RepeatAborted);
        case BeforeCondition:
            if (!head())
                return;
            break;
        case InBody:
            if (!loop.finish(runRestOfBody(body, context, outcome.ran)))
                return;
            break;
        }
        pause = outcome.wentRound ? 0 : std::min(2 * pause + 1, kLongestPause);
        for (uint32_t turn = 0; turn < pause; ++turn) {
            if (!head())
                return;
        }
    }
}

// Runs the loop in one go, and each iteration that it cannot run so as usual (repeatAfterStop).
template<typename Head>
[[gnu::always_inline]] inline void repeatInOneGo(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                                 VxLoopBounds& bounds, const VxFlatLoop& flatLoop, Head head)
{
    const VxFlatLoop::Outcome outcome = flatLoop.run(context, bounds);
    if (outcome.stop != VxFlatLoop::Stop::Over) [[unlikely]]
        repeatAfterStop(loop, context, body, bounds, flatLoop, head, outcome);
}

[[gnu::noinline]] void repeatFlatly(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                    VxExpression& condition, bool wanted, const VxFlatLoop& flatLoop)
{
    VxLoopBounds unbounded;
    repeatInOneGo(loop, context, body, unbounded, flatLoop,
                  [&] { return testAndIterate(loop, context, condition, wanted); });
}

// The same for a loop without a head.
[[gnu::noinline]] void repeatForeverFlatly(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                           const VxFlatLoop& flatLoop)
{
    VxLoopBounds unbounded;
    repeatInOneGo(loop, context, body, unbounded, flatLoop, [&] { return loop.iterate(); });
}

// The same for a count, of which the flat loop takes one as each iteration begins.
[[gnu::noinline]] void repeatCountFlatly(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                         int64_t count, const VxFlatLoop& flatLoop)
{
    VxLoopBounds bounds{.remaining = count};
    repeatInOneGo(loop, context, body, bounds, flatLoop, [&] { return bounds.remaining-- > 0 && loop.iterate(); });
}

void repeatOnCondition(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition, bool wanted,
                       const VxFlatStatements* flat, const VxFlatLoop* flatLoop)
{
    const Loop loop(context, body, flat);
    if (flatLoop != nullptr)
        return repeatFlatly(loop, context, body, condition, wanted, *flatLoop);
    while (testAndIterate(loop, context, condition, wanted)) {
    }
}

bool walkBytes(VxExecutionContext& context, const PieceLoop& loop, VxValueRef container)
{
    VxOwnedData data;
    if (!context.convertToData(container, data))
        return false;
    const uint32_t length = VxDataGetLength(data);
    for (uint32_t index = 0; index < length; ++index) {
        VxOwnedData byte;
        if (!VxDataCopyRange(data, {index, 1}, byte.out()))
            return false;
        if (!loop.iterateAndRestore(std::move(byte), index + 1 == length))
            break;
    }
    return true;
}

// The text of an integer key whose name nobody has asked for: a string of its digits, which costs a fraction of making
// the name and keeping it in the table of names for as long as the key lives. It remembers the integer, so that looking
// the key up again by it reads no digits.
bool textOfIndex(int32_t index, VxOwnedString& text)
{
    char digits[std::numeric_limits<int32_t>::digits10 + 2];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
    if (!VxStringCreateWithNativeChars(digits, static_cast<uint32_t>(end - digits), text.out()))
        return false;
    VxStringRememberIndex(text, index);
    return true;
}

bool walkKeys(VxExecutionContext& context, const PieceLoop& loop, VxValueRef container)
{
    VxOwnedArray array;
    if (!context.convertToArray(container, array))
        return false;
    uint32_t remaining = VxArrayGetCount(array);
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        const bool isLast = --remaining == 0;
        if (key.name() != nullptr) {
            if (!loop.iterateWithImmutableAndRestore(key.name(), isLast))
                break;
            continue;
        }
        VxOwnedString text;
        if (!textOfIndex(key.index(), text))
            return false;
        if (!loop.iterateWithImmutableAndRestore(text, isLast))
            break;
    }
    return true;
}

[[gnu::always_inline]] inline bool walkElements(VxExecutionContext& context, const PieceLoop& loop,
                                                VxValueRef container)
{
    VxOwnedArray array;
    if (!context.convertToArray(container, array))
        return false;
    // Every element of an array that can no longer change is immutable, and the array holds it while the walk lasts.
    VxValueRef element;
    if (VxArrayIsSequence(array)) {
        // In the order of the keys, which is that of the values where the keys came in order.
        const std::span<const VxValueRef> run = VxArrayGetValuesOfRun(array);
        if (!run.empty() || VxArrayIsEmpty(array)) {
            for (const VxValueRef value : run) {
                if (!loop.iterateWithImmutable(value))
                    break;
            }
            return true;
        }
        for (int32_t index = 1; VxArrayFetchValueAtIndex(array, index, element) && loop.iterateWithImmutable(element);)
            ++index;
    } else {
        for (uint32_t cursor = 0; VxArrayIterateValues(array, cursor, element) && loop.iterateWithImmutable(element);) {
        }
    }
    return true;
}

// The units that only files have are walked as characters.
VxChunkType chunkTypeOf(VxUnitWord unit)
{
    return VxUnitChunkType(unit).value_or(VxChunkType::Character);
}

// What a text loop does with each piece: `Next` runs the body and goes on, `Done` ends the walk, `Failed` ends it with
// the operand's error.
enum class PieceStep : uint8_t { Next, Done, Failed };

// What the pieces of a text that the run keeps as a loop's head read as (VxCallFrame::LoopHeadText::pieces), for a
// walk of its lines or items: a piece that an earlier walk read as a number is given its number with it, as the text
// that it becomes remembers it, and a piece met for the first time is learnt once the body has run. The text cannot
// change, and a number that the variable's own text remembers is one that it reads as whatever the settings say. The
// memory stays where it is while the loop runs: the run's memory of loop heads is made with a place for each head of
// the handler at once.
class PieceNumbers {
public:
    using Piece = VxCallFrame::LoopHeadText::Piece;

    explicit PieceNumbers(std::vector<Piece>& pieces) : m_pieces(pieces) {}

    // Whether the walk's next piece is known, and then its number, kVxNoNumber where it read as none. A piece other
    // than the one that the walk met there before, as after the body has set another delimiter, forgets those from
    // there on.
    [[gnu::always_inline]] bool recall(const Piece& piece, double& number)
    {
        m_at = m_next++;
        if (m_at < m_pieces.size()) {
            const Piece& known = m_pieces[m_at];
            if (known.start == piece.start && known.end == piece.end && known.delimiter == piece.delimiter) {
                number = known.number;
                return true;
            }
            m_pieces.resize(m_at);
        }
        return false;
    }

    // The text of the walk's next piece, where the walk met it before at this start and with this delimiter in the same
    // text, and where it ends; null otherwise, or where its text cannot be made. The text is made the first time that
    // it is asked for, as the piece would become a string of its own in the variable, and given the number that the
    // piece read as; from then on each walk hands over that very text.
    VxStringRef knownText(const VxNativeChar* chars, uint32_t start, int delimiter, uint32_t& end)
    {
        if (m_next >= m_pieces.size())
            return nullptr;
        Piece& known = m_pieces[m_next];
        if (known.start != start || known.delimiter != delimiter)
            return nullptr;
        if (!known.text) {
            // A string of its own, so that the number that it remembers belongs to it alone.
            VxOwnedString text;
            const uint32_t length = known.end - known.start;
            if (!VxStringCreateMutable(length, text.out()) ||
                !VxStringAppendText(text, VxTextView(chars + start, length, true)) || !VxStringMakeImmutable(text)) {
                VxErrorDiscard();
                return nullptr;
            }
            if (VxIsNumber(known.number))
                VxStringKeepNumericValue(text, known.number);
            known.text = std::move(text);
        }
        m_at = m_next++;
        end = known.end;
        return known.text.get();
    }

    // For the piece that recall did not know.
    void learn(Piece piece)
    {
        if (m_at == m_pieces.size() && m_at < kMostPieces)
            m_pieces.push_back(piece);
    }

private:
    // A remembered head is short text, but its pieces may be many.
    static constexpr size_t kMostPieces = 64;

    std::vector<Piece>& m_pieces;
    size_t m_next = 0;
    size_t m_at = 0;
};

[[gnu::always_inline]] inline PieceStep handPiece(const PieceLoop& loop, VxTextView piece, bool isLast,
                                                  const VxTextChunkIterator* chunks, PieceNumbers* numbers = nullptr,
                                                  const PieceNumbers::Piece& place = {})
{
    // A short piece of Unicode text that native text can hold, as most characters and words of accented text are,
    // becomes native text here, as a string made of it would.
    constexpr uint32_t kShortPiece = 64;
    VxNativeChar mapped[kShortPiece];
    if (!piece.isNative() && piece.length() <= kShortPiece &&
        VxUnicodeCharsCanBeNative(piece.units(), piece.length())) {
        VxUnicodeCharsMapToNative(piece.units(), piece.length(), mapped);
        piece = VxTextView(mapped, piece.length(), true);
    }
    // Native pieces are made mutable, so that while the variable alone holds one, the next takes its place without a
    // string of its own. The last piece is restored after the body.
    if (piece.isNative()) {
        if (const PieceLoop::OwnText own = loop.ownNativeText()) {
            const bool replaced = piece.length() == 1 ? VxStringSetToNativeChar(own.text, piece.native()[0])
                                                      : VxStringSetToNativeText(own.text, piece);
            if (!replaced)
                return PieceStep::Failed;
            bool learns = false;
            if (double number; numbers != nullptr && !(learns = !numbers->recall(place, number)) && VxIsNumber(number))
                VxStringKeepNumericValue(own.text, number);
            const bool goesOn = loop.iterateInPlace(*own.variable);
            if (learns)
                numbers->learn({place.start, place.end, place.delimiter, loop.numberOfPiece(own, piece)});
            if (!isLast)
                return goesOn ? PieceStep::Next : PieceStep::Done;
            loop.restore(piece);
            return PieceStep::Done;
        }
    }
    // The last piece is made immutable at once, as storing it would make it.
    VxOwnedString chunk;
    bool made;
    if (!piece.isNative())
        made = chunks->copyString(chunk.out());
    else if (isLast)
        made = VxStringCreateWithNativeChars(piece.native(), piece.length(), chunk.out());
    else
        made = VxStringCreateMutable(piece.length(), chunk.out()) && VxStringAppendText(chunk, piece);
    if (!made)
        return PieceStep::Failed;
    return loop.iterateAndRestore(std::move(chunk), isLast) ? PieceStep::Next : PieceStep::Done;
}

// The byte that a delimiter is looked for as (VxChunkDelimiterByte), worked out again only when the delimiter is
// another string. A delimiter once set never changes (the context keeps an immutable copy), and the one held here
// cannot be freed for another to take its address.
class DelimiterByte {
public:
    int of(VxStringRef delimiter)
    {
        if (delimiter != m_delimiter.get()) [[unlikely]] {
            m_delimiter = VxRetained(delimiter);
            m_byte = VxChunkDelimiterByte(delimiter);
        }
        return m_byte;
    }

private:
    VxOwnedString m_delimiter;
    int m_byte = -1;
};

// Lines and items of native text whose delimiter is looked for as a byte (VxChunkDelimiterByte), found as an iterator
// finds them but without one. The delimiter is read before each step, as the body may change it. Answers Next where the
// walk is to go on from `from` with an iterator, as after the body has set a delimiter that is no such byte.
PieceStep walkDelimitedBytes(VxExecutionContext& context, const PieceLoop& loop, VxStringRef text, VxChunkType type,
                             uint32_t& from, PieceNumbers* numbers)
{
    const VxTextView view = VxStringGetView(text);
    const VxNativeChar* const chars = view.native();
    const uint32_t length = view.length();
    DelimiterByte delimiter;
    while (from < length) {
        const int unit = delimiter.of(type == VxChunkType::Item ? context.itemDelimiter() : context.lineDelimiter());
        if (unit < 0)
            return PieceStep::Next;
        // A piece that an earlier walk of this text met, as the walks of a loop head's short list meet them again and
        // again, needs neither to be looked for nor written into the variable's text.
        if (numbers != nullptr) {
            uint32_t end;
            // The memory of pieces changes only as this walk goes on, so that the text lives while the body runs.
            if (const VxStringRef known = numbers->knownText(chars, from, unit, end)) {
                from = end < length ? end + 1 : length;
                if (!loop.iterateWithImmutableAndRestore(known, from == length))
                    return PieceStep::Done;
                continue;
            }
        }
        const void* const match = std::memchr(chars + from, unit, length - from);
        const uint32_t end =
            match != nullptr ? static_cast<uint32_t>(static_cast<const VxNativeChar*>(match) - chars) : length;
        const uint32_t start = std::exchange(from, match != nullptr ? end + 1 : length);
        const VxTextView piece(chars + start, end - start, true);
        const PieceStep step = numbers == nullptr ? handPiece(loop, piece, from == length, nullptr)
                                                  : handPiece(loop, piece, from == length, nullptr, numbers,
                                                              {start, end, unit, kVxNoNumber});
        if (step != PieceStep::Next)
            return step;
    }
    return PieceStep::Done;
}

// Words of native text, found as a word iterator finds them but without one: a word reaches the end of the text when it
// is the last that the iterator would know of. Answers Next where the walk is to go on from `from` with an iterator, at
// a word in quotes, whose end the line delimiter may decide.
PieceStep walkNativeWords(const PieceLoop& loop, VxStringRef text, uint32_t& from)
{
    const VxTextView view = VxStringGetView(text);
    const uint32_t length = view.length();
    while (from < length) {
        VxRange word;
        if (!VxChunkFindNativeWordIn(view.native(), {from, length - from}, 0, word))
            return PieceStep::Next;
        if (word.length == 0)
            return PieceStep::Done;
        from = word.end();
        const PieceStep step = handPiece(loop, view.slice(word), from == length, nullptr);
        if (step != PieceStep::Next)
            return step;
    }
    return PieceStep::Done;
}

// Each character of native text is one unit: it is walked by its index, without an iterator. While the variable alone
// holds native text, every character but the last is written over it where it lies, as handPiece would write it.
bool walkNativeCharacters(const PieceLoop& loop, VxTextView units)
{
    const VxNativeChar* const chars = units.native();
    const uint32_t length = units.length();
    for (uint32_t index = 0; index < length; ++index) {
        if (const PieceLoop::OwnText own = index + 1 < length ? loop.ownNativeText() : PieceLoop::OwnText{}) {
            if (!VxStringSetToNativeChar(own.text, chars[index])) [[unlikely]]
                return false;
            if (!loop.iterateInPlace(*own.variable))
                return true;
            continue;
        }
        const PieceStep step = handPiece(loop, units.slice({index, 1}), index + 1 == length, nullptr);
        if (step != PieceStep::Next)
            return step == PieceStep::Done;
    }
    return true;
}

// The pieces that an iterator finds, each handed to the loop.
bool walkChunks(VxExecutionContext& context, const PieceLoop& loop, VxTextChunkIterator& chunks)
{
    while (VxStringsStepChunkIterator(context, chunks)) {
        const VxTextView piece = VxStringGetView(chunks.text()).slice(chunks.range());
        const PieceStep step = handPiece(loop, piece, chunks.isExhausted(), &chunks);
        if (step != PieceStep::Next)
            return step == PieceStep::Done;
    }
    return true;
}

[[gnu::always_inline]] inline bool walkText(VxExecutionContext& context, const PieceLoop& loop, VxValueRef container,
                                            VxChunkType type, VxCallFrame::LoopHeadText* head)
{
    VxOwnedString text;
    if (!context.convertToString(container, text))
        return false;
    if (type == VxChunkType::Character && VxStringIsNative(text))
        return walkNativeCharacters(loop, VxStringGetView(text));
    uint32_t from = 0;
    if ((type == VxChunkType::Item || type == VxChunkType::Line) && VxStringIsNative(text)) {
        std::optional<PieceNumbers> numbers;
        if (head != nullptr && head->head != nullptr && head->text.get() == text.get())
            numbers.emplace(head->pieces);
        const PieceStep step = walkDelimitedBytes(context, loop, text, type, from, numbers ? &*numbers : nullptr);
        if (step != PieceStep::Next)
            return step == PieceStep::Done;
    } else if (type == VxChunkType::Word && VxStringIsNative(text)) {
        // Words keep the line delimiter of the walk's start, at which a word in quotes may end, whatever the body sets:
        // the iterator that takes over at such a word is made with it.
        const VxOwnedString lineDelimiter = VxRetained(context.lineDelimiter());
        const PieceStep step = walkNativeWords(loop, text, from);
        if (step != PieceStep::Next)
            return step == PieceStep::Done;
        const std::unique_ptr<VxTextChunkIterator> words =
            VxChunkCreateTextChunkIterator(text, {from, VxStringGetLength(text) - from}, VxTextChunkType::Word,
                                           lineDelimiter, context.itemDelimiter(), context.compareOptions());
        return walkChunks(context, loop, *words);
    }
    const std::unique_ptr<VxTextChunkIterator> chunks =
        VxStringsCreateChunkIterator(context, text, type, {from, VxStringGetLength(text) - from});
    return walkChunks(context, loop, *chunks);
}

// The variable of "repeat with". A plain one is stored and read without ceremony.
class Counter {
public:
    Counter(VxExecutionContext& context, VxVariableReference& reference)
        : m_context(context), m_reference(reference), m_variable(reference.getVariable(context))
    {}

    [[gnu::always_inline]] bool store(double number) const
    {
        if (m_variable == nullptr) [[unlikely]]
            return m_context.storeNumberWithRetry(m_reference, VxExecErrors::RepeatVariable, number);
        m_variable->setNumber(number);
        m_variable->synchronize(m_context);
        return true;
    }

    [[gnu::always_inline]] bool read(double& number) const
    {
        if (m_variable != nullptr && m_variable->value().isDouble()) [[likely]] {
            number = m_variable->value().asDouble();
            return true;
        }
        double converted = 0;
        const bool succeeded =
            m_context.evalExprAsNumberKindWithRetry(m_reference, VxExecErrors::RepeatVariable, converted);
        number = converted;
        return succeeded;
    }

    // Tests the value that the variable has before the next iteration, and steps it. False when the loop is over.
    [[gnu::always_inline]] bool goesOn(const VxLoopBounds& bounds) const
    {
        double value;
        return read(value) && bounds.reachesNext(value) && store(value + bounds.increment);
    }

private:
    VxExecutionContext& m_context;
    VxVariableReference& m_reference;
    VxVariable* const m_variable;
};

// The same for "repeat with", whose flat loop steps the variable itself.
[[gnu::noinline]] void repeatWithFlatly(const Loop& loop, VxExecutionContext& context, VxStatementSpan body,
                                        const Counter& counter, VxLoopBounds bounds, const VxFlatLoop& flatLoop)
{
    repeatInOneGo(loop, context, body, bounds, flatLoop, [&] { return counter.goesOn(bounds) && loop.iterate(); });
}

} // namespace

void VxExecRepeatForever(VxExecutionContext& context, VxStatementSpan body, const VxFlatStatements* flat,
                         const VxFlatLoop* flatLoop)
{
    const Loop loop(context, body, flat);
    if (flatLoop != nullptr)
        return repeatForeverFlatly(loop, context, body, *flatLoop);
    while (loop.iterate()) {
    }
}

void VxExecRepeatWhile(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat, const VxFlatLoop* loop)
{
    repeatOnCondition(context, body, condition, true, flat, loop);
}

void VxExecRepeatUntil(VxExecutionContext& context, VxStatementSpan body, VxExpression& condition,
                       const VxFlatStatements* flat, const VxFlatLoop* loop)
{
    repeatOnCondition(context, body, condition, false, flat, loop);
}

void VxExecRepeatCount(VxExecutionContext& context, VxStatementSpan body, VxExpression& count,
                       const VxFlatStatements* flat, const VxFlatLoop* flatLoop, double writtenCount)
{
    const Loop loop(context, body, flat);
    double times = writtenCount;
    if (!VxIsNumber(times)) {
        VxOwnedValue value;
        if (!context.evalExprAsValueWithRetry(count, VxExecErrors::RepeatOperand, value))
            return;
        times = 0;
        if (!context.convertToReal(value, times) && VxDebuggerWantsErrors())
            VxDebuggerTraceError(context, context.line(), context.column(), VxExecErrors::RepeatOperand);
    }
    // Rounded half away from zero, as any integer; a count past the 32 bits of one still counts.
    int64_t remaining = VxSaturate<int64_t>(times < 0 ? times - 0.5 : times + 0.5);
    if (flatLoop != nullptr)
        return repeatCountFlatly(loop, context, body, remaining, *flatLoop);
    while (remaining > 0 && loop.iterate())
        --remaining;
}

void VxExecRepeatWith(VxExecutionContext& context, VxStatementSpan body, VxExpression& start, VxExpression& end,
                      VxExpression* step, VxVariableReference& variable, double defaultStep,
                      const VxFlatStatements* flat, const VxFlatLoop* flatLoop)
{
    const Loop loop(context, body, flat);
    const Counter counter(context, variable);
    double increment = defaultStep;
    if (step != nullptr && !context.evalExprAsNumberKindWithRetry(*step, VxExecErrors::RepeatStep, increment))
        return;
    if (increment == 0)
        return context.throwError(VxExecErrors::RepeatStep);

    double first, last;
    if (!context.evalExprAsNumberKindWithRetry(start, VxExecErrors::RepeatBound, first) ||
        !counter.store(first - increment) ||
        !context.evalExprAsNumberKindWithRetry(end, VxExecErrors::RepeatBound, last))
        return;

    const VxLoopBounds bounds{.first = first, .last = last, .increment = increment};
    if (flatLoop != nullptr)
        return repeatWithFlatly(loop, context, body, counter, bounds, *flatLoop);
    while (counter.goesOn(bounds) && loop.iterate()) {
    }
}

void VxExecRepeatForEach(VxExecutionContext& context, VxStatementSpan body, VxExpression& container,
                         VxVariableReference& variable, VxUnitWord unit, const VxFlatStatements* flat,
                         std::optional<uint32_t> headPlace)
{
    const PieceLoop loop(context, body, variable, flat);
    VxExecValue value;
    if (!context.evalExprWithRetry(container, VxExecErrors::RepeatOperand, value))
        return;

    VxOwnedValue snapshot;
    const auto walk = [&] {
        if (unit == VxUnitWord::Byte)
            return walkBytes(context, loop, snapshot);
        if (unit == VxUnitWord::Key)
            return walkKeys(context, loop, snapshot);
        if (unit == VxUnitWord::Element)
            return walkElements(context, loop, snapshot);
        VxCallFrame* const frame = headPlace ? context.frame() : nullptr;
        return walkText(context, loop, snapshot, chunkTypeOf(unit),
                        frame != nullptr ? frame->keptLoopHeadText(*headPlace) : nullptr);
    };
    VxOwnedValue boxed = value.takeValue();
    // An array that can no longer change is its own snapshot, as an element of another array is.
    if (boxed && VxValueGetTypeCode(boxed) == VxValueTypeCode::Array &&
        !VxArrayIsMutable(static_cast<VxArrayRef>(boxed.get())))
        snapshot = std::move(boxed);
    else if (!boxed || !VxValueCopy(boxed, snapshot.out()))
        return context.throwError(VxExecErrors::RepeatOperand);
    if (!walk())
        context.throwError(VxExecErrors::RepeatOperand);
}
