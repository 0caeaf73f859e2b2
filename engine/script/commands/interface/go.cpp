// go: finds the card that the statement names, and hands it to one of the navigation operations.

#include "engine/script/commands/interface/go.h"

#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/interface/navigation/navigation.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/exec/interface/widget_commands.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunks/reference_text.h"
#include "engine/script/commands/interface/clauses.h"
#include "foundation/name.h"

namespace VxExecErrors {
constexpr VxExecError GoBackground{226};
constexpr VxExecError GoCard{227};
constexpr VxExecError GoStack{228};
constexpr VxExecError GoNowhere{231};
constexpr VxExecError GoNeedsWidget{879};
} // namespace VxExecErrors

namespace {

using Step = VxGoDestination::Step;

// Finding nothing is no error: the result says so.
class CardFinder {
public:
    CardFinder(VxExecutionContext& context, const VxGoDestination& destination) : m_context(context), m_to(destination)
    {}

    VxCard* find()
    {
        if (!findStack() || (m_to.stacks.size() > 1 && m_stack && !findSubstack(m_to.stacks[1])) || !m_stack)
            return nullptr;
        m_stack->stopEditingBackground();

        VxObjectSelector background, card;
        if (!evalSelector(m_to.background, VxExecErrors::GoBackground, background) ||
            !evalSelector(m_to.card, VxExecErrors::GoCard, card) || !m_stack)
            return nullptr;
        if (m_to.card)
            return findCard(background, card);
        return m_card ? m_card.get() : &m_stack->ensureCurrentCard();
    }

private:
    bool evalSelector(const Step& step, VxExecError code, VxObjectSelector& selector)
    {
        selector.kind = step.kind;
        if (!step.value)
            return true;
        return step.kind == VxChunkType::ById ? m_context.evalExprAsUInt(*step.value, code, selector.id)
                                              : m_context.evalExprAsName(*step.value, code, selector.name);
    }

    bool findStack()
    {
        if (m_to.word == VxGoWord::Home)
            m_stack = Vxdispatcher->getHomeStack();
        else if (m_to.word == VxGoWord::Help)
            m_stack = Vxdefaultstack->findStackByName(VxNAME("help"));
        else if (!m_to.stacks.empty())
            return findNamedStack(m_to.stacks.front());
        else if (m_to.card || m_to.background)
            m_stack = Vxdefaultstack;
        else
            m_context.throwError(VxExecErrors::GoNowhere);
        return !m_context.hasError();
    }

    bool findNamedStack(const Step& step)
    {
        VxObjectSelector selector;
        if (!evalSelector(step, VxExecErrors::GoStack, selector))
            return false;
        if (step.kind == VxChunkType::This)
            m_stack = Vxdefaultstack;
        else if (step.kind == VxChunkType::ById)
            m_stack = Vxdefaultstack->findStackById(selector.id);
        else if (step.kind == VxChunkType::ByExpression)
            findStackFromText(selector.name);
        else
            m_context.setError();
        return !m_context.hasError();
    }

    // False when the text does not look like a stack file.
    bool loadStackFromData(VxNameRef text)
    {
        bool failed = false;
        m_stack = VxInterfaceStackFromData(VxNameGetString(text), failed);
        if (failed)
            VxInterfaceSetResultIfClear("can't build stack from string");
        return m_stack || failed;
    }

    // A whole stack file, the name of a stack, or a reference to a card or a stack.
    void findStackFromText(VxNameRef text)
    {
        if (loadStackFromData(text))
            return;
        m_stack = Vxdefaultstack->findStackByName(text);
        if (m_stack)
            return;

        VxObjectPart named;
        if (VxInterfaceTryToResolveObjectFromString(m_context, VxNameGetString(text), named) &&
            named.object->getOwner() && (named.object->isCard() || named.object->isStack())) {
            m_stack = named.object->getStack();
            m_card = named.object->isCard() ? static_cast<VxCard*>(named.object) : nullptr;
        } else {
            VxInterfaceSetResultIfClear("no such card");
        }
    }

    bool findSubstack(const Step& step)
    {
        VxObjectSelector selector;
        if (!step.value)
            m_context.throwError(VxExecErrors::ChunkBadStack);
        if (!step.value || !evalSelector(step, VxExecErrors::ChunkBadStack, selector) || !m_stack)
            return false;
        m_stack = selector.name ? m_stack->findSubstackByName(selector.name) : m_stack->findSubstackById(selector.id);
        m_card.reset();
        return true;
    }

    VxCard* findCard(const VxObjectSelector& background, const VxObjectSelector& selector)
    {
        const VxGroup* group = m_to.background ? VxInterfaceFindBackground(*m_stack.get(), background) : nullptr;
        if (group || !m_to.background) {
            if (VxCard* card = VxInterfaceFindCard(*m_stack.get(), {group, m_to.marked}, selector))
                return card;
        }
        // What a script calls a card is never loaded as a stack: the name may have come from anywhere.
        if (selector.name && !m_to.saysCard && loadStackFromData(selector.name) && m_stack)
            return &m_stack->ensureCurrentCard();
        if (m_to.card.value)
            VxInterfaceSetResultIfClear("No such a card");
        return nullptr;
    }

    VxExecutionContext& m_context;
    const VxGoDestination& m_to;
    VxHandleOf<VxStack> m_stack;
    VxHandleOf<VxCard> m_card; // When the text for the stack named a card.
};

class VxGo final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxGoParse(reader, m_to);
    }

    void exec(VxExecutionContext& context) override
    {
        context.setTheResultToEmpty();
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
        if (m_to.word == VxGoWord::Home)
            compileCall<&VxInterfaceExecGoHome>(factory, {card});
        else if (m_to.window)
            compileCall<&VxInterfaceExecGoCardInWindow>(factory, {card, m_to.window, visible});
        else
            compileCall<&VxInterfaceExecGoCardAsMode>(
                factory, {card, VxSyntaxUint(m_to.mode), visible, VxSyntaxBool(m_to.inThisWindow)});
    }

private:
    void compileVisit(VxSyntaxFactory& factory) const
    {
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
        if (m_to.word == VxGoWord::Backward)
            VxInterfaceExecGoBackInWidget(context, *widget.object);
        else
            VxInterfaceExecGoForwardInWidget(context, *widget.object);
    }

    void goThroughVisits(VxExecutionContext& context) const
    {
        Vxdefaultstack->stopEditingBackground();
        if (!m_to.word)
            VxInterfaceExecGoRecentCard(context);
        else if (m_to.word == VxGoWord::Start || m_to.word == VxGoWord::Finish)
            VxInterfaceExecGoCardEnd(context, m_to.word == VxGoWord::Start);
        else if (double count = 0; context.evalOptionalExprAsDouble(m_to.count.get(), 1, VxExecErrors::GoCard, count))
            VxInterfaceExecGoCardRelative(context, m_to.word == VxGoWord::Forward, count);
    }

    void goToCard(VxExecutionContext& context) const
    {
        const VxHandleOf<VxCard> card = CardFinder(context, m_to).find();
        VxOwnedString window;
        if (context.hasError() ||
            !context.evalOptionalExprAsString(m_to.window.get(), nullptr, VxExecErrors::GoWindow, window))
            return;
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
