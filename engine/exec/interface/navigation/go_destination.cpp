/*
 * Turns the steps of a destination into one card, narrowing from the stack to a substack and then
 * to a card in it. The find method drives the search, and its helpers pass what they found on
 * through m_stack and m_card, so the stack must be settled before a card is looked for. Operands
 * are evaluated in evalSelector, and a failure there ends the search with null. A step that merely
 * finds nothing also gives null, mostly with a text left in the result.
 */
#include "engine/exec/interface/navigation/go_destination.h"

#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/interface/navigation/navigation.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

namespace {

using Step = VxCardDestination::Step;

// Serves a single search. It keeps references to the context and the destination, so both must
// outlive it.
class CardFinder {
public:
    CardFinder(VxExecutionContext& context, const VxCardDestination& destination)
        : m_context(context), m_to(destination)
    {}

    VxCard* find()
    {
        // findStack returns true when no error was raised, even if it found no stack, so m_stack
        // is tested separately. For stacks [a, b], b is looked up inside a, and its operand stays
        // unevaluated when a is missing.
        if (!findStack() || (m_to.stacks.size() > 1 && m_stack && !findSubstack(m_to.stacks[1])) || !m_stack)
            return nullptr;
        m_stack->stopEditingBackground();

        VxObjectSelector background, card;
        // m_stack is tested once more because evaluating the operands may have taken the stack
        // away.
        if (!evalSelector(m_to.background, VxExecErrors::GoBackground, background) ||
            !evalSelector(m_to.card, VxExecErrors::GoCard, card) || !m_stack)
            return nullptr;
        if (m_to.card)
            return findCard(background, card);
        // A card that the stack's own text named comes before the stack's current card.
        return m_card ? m_card.get() : &m_stack->ensureCurrentCard();
    }

private:
    bool evalSelector(const Step& step, VxExecError code, VxObjectSelector& selector)
    {
        selector.kind = step.kind;
        // An ordinal has no operand, so its kind alone describes it.
        if (!step.value)
            return true;
        // Everything but an id is read as a name, so a card number given by an expression travels
        // as text.
        return step.kind == VxChunkType::ById ? m_context.evalExprAsUInt(*step.value, code, selector.id)
                                              : m_context.evalExprAsName(*step.value, code, selector.name);
    }

    bool findStack()
    {
        // The word decides first, then the named stacks. A bare card or background is looked for
        // in the default stack.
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
        // The kinds not handled here put the context in error instead of leaving an empty result.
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
        // Data that looked like a stack file but could not be built still counts as dealt with, so
        // the caller does not go on to search for a stack of that name.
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
            // A reference to a card also settles the card, which find returns if no card step
            // follows.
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
        // The name is set for every kind except an id, so its presence tells which lookup to use.
        // A miss leaves m_stack null, which find checks.
        m_stack = selector.name ? m_stack->findSubstackByName(selector.name) : m_stack->findSubstackById(selector.id);
        // The remembered card belonged to the outer stack.
        m_card.reset();
        return true;
    }

    VxCard* findCard(const VxObjectSelector& background, const VxObjectSelector& selector)
    {
        // A background that was asked for but not found skips the card search below, so that the
        // card is not taken from some other background.
        const VxGroup* group = m_to.background ? VxInterfaceFindBackground(*m_stack.get(), background) : nullptr;
        if (group || !m_to.background) {
            if (VxCard* card = VxInterfaceFindCard(*m_stack.get(), {group, m_to.marked}, selector))
                return card;
        }
        // What a script calls a card is never loaded as a stack: the name may have come from anywhere.
        if (selector.name && !m_to.saysCard && loadStackFromData(selector.name) && m_stack)
            return &m_stack->ensureCurrentCard();
        // An ordinal that finds nothing stays silent. A text set earlier, such as the one for a
        // stack that could not be built, is kept.
        if (m_to.card.value)
            VxInterfaceSetResultIfClear("No such a card");
        return nullptr;
    }

    VxExecutionContext& m_context;
    const VxCardDestination& m_to;
    VxHandleOf<VxStack> m_stack;
    VxHandleOf<VxCard> m_card; // When the text for the stack named a card.
};

} // namespace

VxCard* VxInterfaceFindDestinationCard(VxExecutionContext& context, const VxCardDestination& destination)
{
    return CardFinder(context, destination).find();
}

void VxInterfaceLeaveBackgroundEditing(VxExecutionContext&)
{
    Vxdefaultstack->stopEditingBackground();
}
