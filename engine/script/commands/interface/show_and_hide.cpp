// { show | hide } { OBJECT [at POINT] [with EFFECT] | groups | menubar | taskbar | message box }
// show { all | marked | COUNT } cards
//
// The windows and pictures that only old documents had can still be named, and nothing happens to them.

#include "engine/exec/interface/showing.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError HideEffect{178};
constexpr VxParseError HideObject{179};
constexpr VxParseError ShowEffect{379};
constexpr VxParseError ShowPoint{380};
constexpr VxParseError ShowObject{381};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError HideNoObject{246};
constexpr VxExecError ShowCount{545};
constexpr VxExecError ShowPoint{546};
constexpr VxExecError ShowNoObject{547};
} // namespace VxExecErrors

namespace {

class VxShowOrHide final : public VxStatement {
public:
    explicit VxShowOrHide(bool show) : m_show(show) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        using enum VxShowWord;
        initPosition(reader);
        const VxScriptReader start = reader;
        m_word = reader.acceptAny<VxShowWord>();
        if ((m_word == Card || m_word == Background) && (reader.accept(Picture) || reader.accept(Window))) {
            m_word = Picture;
            return VxParseStatus::Normal;
        }
        if (m_word == Card || m_word == Background || m_word == Window) {
            reader = start;
            m_word.reset();
        }
        if (m_word == Picture)
            reader.accept(VxTokenType::Of);
        if (!m_word || m_word == Picture)
            return parseObject(reader);
        if (m_show && (m_word == All || m_word == Marked))
            return VxParsedIf(reader.require(Card, VxParseErrors::ShowObject));
        while (m_word != Groups && reader.acceptAny<VxShowWord>()) {
        }
        return VxParsedIf(m_word == Groups || parsePoint(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_word)
            m_show ? showObject(context) : hideObject(context);
        else if (m_word == VxShowWord::Groups)
            VxInterfaceExecShowGroups(context, m_show);
        else if (m_word == VxShowWord::Menubar)
            VxInterfaceExecShowMenuBar(context, m_show);
        else if (m_word == VxShowWord::Taskbar)
            VxInterfaceExecShowTaskBar(context, m_show);
        else if (m_word == VxShowWord::Message)
            VxIdeExecShowMessageBox(context, m_show);
        else if (m_show)
            showCards(context);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand show = VxSyntaxBool(m_show);
        if (!m_word && m_show)
            return compileCall<&VxInterfaceExecShowObject>(factory, {m_object, m_at, VxEffectOperand(m_effect)});
        if (!m_word)
            return compileCall<&VxInterfaceExecHideObject>(factory, {m_object, VxEffectOperand(m_effect)});
        if (m_word == VxShowWord::Groups)
            return compileCall<&VxInterfaceExecShowGroups>(factory, {show});
        if (m_word == VxShowWord::Menubar)
            return compileCall<&VxInterfaceExecShowMenuBar>(factory, {show});
        if (m_word == VxShowWord::Taskbar)
            return compileCall<&VxInterfaceExecShowTaskBar>(factory, {show});
        if (m_word == VxShowWord::Message)
            return compileCall<&VxIdeExecShowMessageBox>(factory, {show});
        if (m_show && m_word == VxShowWord::All)
            return compileCall<&VxInterfaceExecShowAllCards>(factory, {});
        if (m_show && m_word == VxShowWord::Marked)
            return compileCall<&VxInterfaceExecShowMarkedCards>(factory, {});
        if (m_show && m_word == VxShowWord::Card)
            return compileCall<&VxInterfaceExecShowCards>(factory, {m_object});
        VxStatement::compile(factory); // The forms that do nothing.
    }

private:
    bool parsePoint(VxScriptReader& reader)
    {
        return !m_show || !reader.accept(VxPreposition::At) || reader.requireExpression(m_at, VxParseErrors::ShowPoint);
    }

    VxParseStatus parseObject(VxScriptReader& reader)
    {
        if (!VxRequireChunk(reader, m_object, m_show ? VxParseErrors::ShowObject : VxParseErrors::HideObject) ||
            !parsePoint(reader))
            return VxParseStatus::Error;
        if (m_show && !m_at && reader.accept(VxShowWord::Card))
            m_word = VxShowWord::Card;
        return VxParsedIf(
            VxParseEffectClause(reader, m_effect, m_show ? VxParseErrors::ShowEffect : VxParseErrors::HideEffect));
    }

    void showObject(VxExecutionContext& context) const
    {
        VxObjectPart object;
        if (!VxResolveAs(context, *m_object, {}, VxExecErrors::ShowNoObject, object))
            return;
        const VxObjectHandle held = object.object;
        std::optional<VxPoint> at;
        if (!VxEvalOptionalPoint(context, m_at.get(), VxExecErrors::ShowPoint, at))
            return;
        if (held)
            VxInterfaceExecShowObject(context, object, at, m_effect.get());
        else
            context.throwError(VxExecErrors::ShowNoObject);
    }

    void hideObject(VxExecutionContext& context) const
    {
        if (VxObjectPart object; VxResolveAs(context, *m_object, {}, VxExecErrors::HideNoObject, object))
            VxInterfaceExecHideObject(context, *object.object, m_effect.get());
    }

    void showCards(VxExecutionContext& context) const
    {
        uint32_t count = 0;
        if (m_word == VxShowWord::All)
            VxInterfaceExecShowAllCards(context);
        else if (m_word == VxShowWord::Marked)
            VxInterfaceExecShowMarkedCards(context);
        else if (m_word == VxShowWord::Card && context.evalExprAsUInt(*m_object, VxExecErrors::ShowCount, count))
            VxInterfaceExecShowCards(context, count);
    }

    const bool m_show;
    std::optional<VxShowWord> m_word; // Absent for an object.
    VxChunkPtr m_object;              // Or the number of cards.
    VxExpressionPtr m_at;
    VxStatementPtr m_effect;
};

const VxCommandTable kCommands{
    command<VxShowOrHide, true>(VxStatementId::Show),
    command<VxShowOrHide, false>(VxStatementId::Hide),
};

} // namespace
