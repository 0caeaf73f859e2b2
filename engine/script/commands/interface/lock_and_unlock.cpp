// { lock | unlock } [the] { screen | messages | error dialogs | cursor | menus | moves | recent | clipboard | colormap
// } lock screen for visual effect [in rect RECTANGLE], and unlock screen with EFFECT.

#include "engine/exec/engine/control.h"
#include "engine/exec/interface/showing.h"
#include "engine/exec/legacy/legacy.h"
#include "engine/exec/pasteboard.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError LockNothing{222};
// Also reported when `for` after `lock screen` is not followed by `visual effect`, so that slip
// gives 223 just as an unknown word after `lock` does.
constexpr VxParseError LockBadWord{223};
constexpr VxParseError UnlockEffect{434};
constexpr VxParseError UnlockNothing{435};
constexpr VxParseError UnlockBadWord{436};
constexpr VxParseError LockRectangle{517};
constexpr VxParseError LockWithoutRect{518};
} // namespace VxParseErrors

namespace VxExecErrors {
// Thrown when the rectangle expression parsed well but its value cannot be read as a rectangle; an
// expression that does not parse gives 517 instead.
constexpr VxExecError LockRectangle{754};
}

namespace {

// One class serves both commands, and m_lock tells them apart. parse settles which word was meant
// and, for the screen, reads an area when locking or an effect when unlocking. exec and compile
// then switch on the same stored word and have to name the same engine functions, so a new lock
// word needs a case in both.
class VxLockOrUnlock final : public VxStatement {
public:
    explicit VxLockOrUnlock(bool lock) : m_lock(lock) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        // A missing word and an unknown word are told apart: `lock` alone gives 222 and `unlock`
        // alone 435, while an unknown word gives 223 or 436.
        if (!reader.nextToken())
            return reader.fail(m_lock ? VxParseErrors::LockNothing : VxParseErrors::UnlockNothing);
        const std::optional<VxLockWord> word = reader.lookup<VxLockWord>();
        if (!word)
            return reader.fail(m_lock ? VxParseErrors::LockBadWord : VxParseErrors::UnlockBadWord);
        m_word = *word;
        // A second lock word is taken if one follows, and its value is dropped, so m_word stays
        // ErrorDialogs whether one or two words were written.
        if (m_word == VxLockWord::ErrorDialogs)
            reader.acceptAny<VxLockWord>();
        // Only the screen has a clause of its own, so for the other words parsing ends here with
        // m_area and m_effect still empty.
        if (m_word != VxLockWord::Screen)
            return VxParseStatus::Normal;
        return VxParsedIf(m_lock ? parseEffectArea(reader)
                                 : VxParseEffectClause(reader, m_effect, VxParseErrors::UnlockEffect));
    }

    void exec(VxExecutionContext& context) override
    {
        using enum VxLockWord;
        switch (m_word) {
        // Both arms are void calls, which a void method may return, so no case can fall through
        // into the next.
        case Screen: return m_lock ? lockScreen(context) : VxInterfaceExecUnlockScreen(context, m_effect.get());
        case Messages: return m_lock ? VxEngineExecLockMessages(context) : VxEngineExecUnlockMessages(context);
        case ErrorDialogs: return m_lock ? VxEngineExecLockErrors(context) : VxEngineExecUnlockErrors(context);
        case Clipboard:
            return m_lock ? VxPasteboardExecLockClipboard(context) : VxPasteboardExecUnlockClipboard(context);
        case Cursor: return VxInterfaceExecLockCursor(context, m_lock);
        case Menus: return VxInterfaceExecLockMenus(context, m_lock);
        case Moves: return VxInterfaceExecLockMoves(context, m_lock);
        case Recent: return VxInterfaceExecLockRecent(context, m_lock);
        case Colormap: return m_lock ? VxLegacyExecLockColormap(context) : VxLegacyExecUnlockColormap(context);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        using enum VxLockWord;
        const VxSyntaxOperand lock = VxSyntaxBool(m_lock);
        switch (m_word) {
        case Screen:
            // Unlocking is settled first because m_forEffect and m_area are set only while parsing
            // `lock screen`.
            if (!m_lock)
                return compileCall<&VxInterfaceExecUnlockScreen>(factory, {VxEffectOperand(m_effect)});
            if (m_forEffect)
                return compileCall<&VxInterfaceExecLockScreenForEffect>(factory, {m_area});
            return compileCall<&VxInterfaceExecLockScreen>(factory, {});
        case Messages: return compilePair<&VxEngineExecLockMessages, &VxEngineExecUnlockMessages>(factory);
        case ErrorDialogs: return compilePair<&VxEngineExecLockErrors, &VxEngineExecUnlockErrors>(factory);
        case Clipboard: return compilePair<&VxPasteboardExecLockClipboard, &VxPasteboardExecUnlockClipboard>(factory);
        case Cursor: return compileCall<&VxInterfaceExecLockCursor>(factory, {lock});
        case Menus: return compileCall<&VxInterfaceExecLockMenus>(factory, {lock});
        case Moves: return compileCall<&VxInterfaceExecLockMoves>(factory, {lock});
        case Recent: return compileCall<&VxInterfaceExecLockRecent>(factory, {lock});
        case Colormap: return compilePair<&VxLegacyExecLockColormap, &VxLegacyExecUnlockColormap>(factory);
        }
    }

private:
    // Picks one of two engine functions by m_lock. The operand list is empty, so it suits only
    // pairs that need nothing beyond the context; functions that take the lock state as an
    // argument go through compileCall with `lock`.
    template<auto locking, auto unlocking>
    void compilePair(VxSyntaxFactory& factory) const
    {
        compileCall(factory, m_lock ? VxExecMethod<locking> : VxExecMethod<unlocking>, {});
    }

    // Returns true when there is no `for` at all, since the clause is optional; false means that
    // an error has been reported on the reader.
    bool parseEffectArea(VxScriptReader& reader)
    {
        m_forEffect = reader.accept(VxRepeatWord::For);
        if (!m_forEffect)
            return true;
        if (!reader.require(VxStatementId::Visual, VxParseErrors::LockBadWord) ||
            !reader.require(VxVisualWord::Effect, VxParseErrors::LockBadWord))
            return false;
        // `in` is optional, but once read it commits the script to a rectangle: without the word
        // `rect` the error is 518, and with a bad expression after it 517.
        return !reader.accept(VxPreposition::In) ||
               (reader.require(VxPropertyId::Rectangle, VxParseErrors::LockWithoutRect) &&
                reader.requireExpression(m_area, VxParseErrors::LockRectangle));
    }

    void lockScreen(VxExecutionContext& context) const
    {
        // Stays empty when no rectangle was written. emplace runs only if m_area exists, and gives
        // the evaluation a rectangle to fill; if the evaluation fails, the screen is not locked.
        std::optional<VxRectangle> area;
        if (!m_forEffect)
            VxInterfaceExecLockScreen(context);
        else if (!m_area || context.evalExprAsRectangle(*m_area, VxExecErrors::LockRectangle, area.emplace()))
            VxInterfaceExecLockScreenForEffect(context, area);
    }

    const bool m_lock;
    VxLockWord m_word = VxLockWord::Screen;
    bool m_forEffect = false;
    // Null unless `in rect` was written, which also means that m_forEffect is true.
    VxExpressionPtr m_area;
    VxStatementPtr m_effect;
};

const VxCommandTable kCommands{
    command<VxLockOrUnlock, true>(VxStatementId::Lock),
    command<VxLockOrUnlock, false>(VxStatementId::Unlock),
};

} // namespace
