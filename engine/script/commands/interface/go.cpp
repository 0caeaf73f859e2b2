// go: evaluates what the statement names and hands it to the navigation operations, which find the card and go there.

#include "engine/script/commands/interface/go.h"

#include "engine/exec/interface/navigation/navigation.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/exec/interface/widget_commands.h"
#include "engine/script/chunks/reference_text.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxExecErrors {
constexpr VxExecError GoNeedsWidget{879};
} // namespace VxExecErrors

namespace {

// The parser fills m_to, and the statement then takes one of three roads: back or forward in a
// widget, through the cards visited, or to a card that has to be found. exec() and compile()
// choose the road with the same tests in the same order, and a change to one must be made in the
// other.
class VxGo final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxGoParse(reader, m_to);
    }

    void exec(VxExecutionContext& context) override
    {
        // Cleared before anything is evaluated, so a result left by an earlier command is not
        // taken for this one's.
        context.setTheResultToEmpty();
        // The widget goes first because `go back in WIDGET` also sets the word, which the next
        // test would accept. That test relies on the order of VxGoWord: Start, Finish, Backward
        // and Forward have to come before Home.
        if (m_to.widget)
            goInWidget(context);
        else if (m_to.card.kind == VxChunkType::Recent || (m_to.word && m_to.word < VxGoWord::Home))
            goThroughVisits(context);
        else
            goToCard(context);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_to.widget)
            return compileCall(factory,
                               m_to.word == VxGoWord::Backward ? VxExecMethod<&VxInterfaceExecGoBackInWidget>
                                                               : VxExecMethod<&VxInterfaceExecGoForwardInWidget>,
                               {m_to.widget});
        if (m_to.card.kind == VxChunkType::Recent || (m_to.word && m_to.word < VxGoWord::Home))
            return compileVisit(factory);
        // The card is found from the steps that the statement names: each its kind and value, the stack's first.
        static const VxGoDestination::Step kNoStep;
        // The card is described by seven operands whatever the statement names. A missing stack is
        // therefore given as an empty step instead of being left out, which would shift the
        // others.
        const VxGoDestination::Step& stack = m_to.stacks.empty() ? kNoStep : m_to.stacks.front();
        const auto step = [](const VxGoDestination::Step& part) {
            return std::pair{VxSyntaxUint(part.kind), VxSyntaxOperand(part.value)};
        };
        const auto [stackKind, stackValue] = step(stack);
        const auto [backgroundKind, backgroundValue] = step(m_to.background);
        const auto [cardKind, cardValue] = step(m_to.card);
        const VxSyntaxOperand card = VxSyntaxListOf(
            {stackKind, stackValue, backgroundKind, backgroundValue, cardKind, cardValue, VxSyntaxBool(m_to.marked)});
        const VxSyntaxOperand visible = VxSyntaxBool(m_to.visible);
        // Same precedence as in goToCard(): Home first, then a named window, and the mode only
        // when there is neither.
        if (m_to.word == VxGoWord::Home)
            compileCall<&VxInterfaceExecGoHome>(factory, {card});
        else if (m_to.window)
            compileCall<&VxInterfaceExecGoCardInWindow>(factory, {card, m_to.window, visible});
        else
            compileCall<&VxInterfaceExecGoCardAsMode>(
                factory, {card, VxSyntaxUint(m_to.mode), visible, VxSyntaxBool(m_to.inThisWindow)});
    }

private:
    // The counterpart of goThroughVisits(). A missing count is described as 1, the default that is
    // also used there.
    void compileVisit(VxSyntaxFactory& factory) const
    {
        // Only a card of kind Recent gets here without a word.
        if (!m_to.word)
            compileCall<&VxInterfaceExecGoRecentCard>(factory, {});
        else if (m_to.word == VxGoWord::Start || m_to.word == VxGoWord::Finish)
            compileCall<&VxInterfaceExecGoCardEnd>(factory, {VxSyntaxBool(m_to.word == VxGoWord::Start)});
        else
            compileCall<&VxInterfaceExecGoCardRelative>(factory,
                                                        {VxSyntaxBool(m_to.word == VxGoWord::Forward),
                                                         m_to.count ? VxSyntaxOperand(m_to.count) : VxSyntaxDouble(1)});
    }

    void goInWidget(VxExecutionContext& context) const
    {
        VxObjectPart widget;
        if (!VxResolveAs(context, *m_to.widget, {VxObjectType::Widget}, VxExecErrors::GoNeedsWidget, widget))
            return;
        // The parser reads a widget only after `back` or `forward`, so whatever is not Backward is
        // Forward.
        if (m_to.word == VxGoWord::Backward)
            VxInterfaceExecGoBackInWidget(context, *widget.object);
        else
            VxInterfaceExecGoForwardInWidget(context, *widget.object);
    }

    void goThroughVisits(VxExecutionContext& context) const
    {
        // Happens before the count is evaluated, and so even when the count turns out to be bad
        // and no move follows.
        VxInterfaceLeaveBackgroundEditing(context);
        // `go back 3` passes false and 3, and a plain `go forward` passes true and 1. If the count
        // cannot be evaluated, the last branch is not entered and the card stays.
        if (!m_to.word)
            VxInterfaceExecGoRecentCard(context);
        else if (m_to.word == VxGoWord::Start || m_to.word == VxGoWord::Finish)
            VxInterfaceExecGoCardEnd(context, m_to.word == VxGoWord::Start);
        else if (double count = 0; context.evalOptionalExprAsDouble(m_to.count.get(), 1, VxExecErrors::GoCard, count))
            VxInterfaceExecGoCardRelative(context, m_to.word == VxGoWord::Forward, count);
    }

    void goToCard(VxExecutionContext& context) const
    {
        // Kept in a handle, not as a bare pointer, because the window expression is evaluated
        // between finding the card and using it.
        const VxHandleOf<VxCard> card = VxInterfaceFindDestinationCard(context, m_to);
        VxOwnedString window;
        // The error test comes first, so the window expression is not evaluated after a failed
        // search for the card.
        if (context.hasError() ||
            !context.evalOptionalExprAsString(m_to.window.get(), nullptr, VxExecErrors::GoWindow, window))
            return;
        // Evaluating the destination and the window can move the position to their own
        // expressions. Setting it back makes the operations below run at the position of the `go`
        // itself.
        context.setPosition(line(), column());
        if (m_to.word == VxGoWord::Home)
            VxInterfaceExecGoHome(context, card.get());
        else if (window)
            VxInterfaceExecGoCardInWindow(context, card.get(), window, m_to.visible);
        else
            VxInterfaceExecGoCardAsMode(context, card.get(), m_to.mode, m_to.visible, m_to.inThisWindow);
    }

    VxGoDestination m_to;
};

const VxCommandTable kCommands{command<VxGo>(VxStatementId::Go)};

} // namespace
