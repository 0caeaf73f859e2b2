// Finds the object that a chunk names: from its head, through stacks, background, card and groups, to the control.

#include "engine/core/machine_stack.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/reference_text.h"
#include "engine/script/chunks/remembered_control.h"
#include "engine/script/variable_reference.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <cmath>
#include <cstdint>
#include <optional>

class VxChunkResolver {
public:
    VxChunkResolver(VxChunk& chunk, VxExecutionContext& context, bool evaluateHeads)
        : m_chunk(chunk), m_context(context), m_evaluateHeads(evaluateHeads)
    {}

    VxChunk::Resolution resolve()
    {
        if (m_chunk.m_isControlOfThisCard)
            return findControlOfThisCard() && !m_context.hasError() ? VxChunk::Resolution{m_current}
                                                                    : VxChunk::Resolution{};
        if (!findStart() || !walk() || m_context.hasError())
            return {};
        return {m_current, std::move(m_named)};
    }

private:
    // The walk that findStart and walk take for such a chunk, with the chunk's last lookup by number to start from.
    bool findControlOfThisCard()
    {
        VxStack* stack = Vxdefaultstack;
        if (stack == nullptr)
            return fail(VxExecErrors::ChunkNoStack);
        VxCard& card = stack->ensureCurrentCard();
        m_current = {&card, card.getId()};
        const VxChunkDescriptor& descriptor = m_chunk.m_controls.front();
        const VxControlQuery query{descriptor.type, VxControlFilterOf(descriptor.filter), true};
        VxObjectSelector selector;
        if (m_chunk.m_writtenControlNumber != 0) {
            selector.kind = descriptor.kind;
            selector.number = m_chunk.m_writtenControlNumber;
        } else if (!evalSelector(descriptor, VxExecErrors::ChunkBadObject, selector, true)) {
            return false;
        }
        const VxExecError missing =
            query.type == VxObjectType::Group ? VxExecErrors::ChunkNoBackground : VxExecErrors::ChunkNoObject;
        // A written name is looked up as the card's container would, and what the index of names finds is remembered.
        if (selector.number == 0 && descriptor.writtenName) {
            if (VxControl* control = card.getObjectByName(selector.name, query.type, query.filter, m_chunk.m_nameMemo))
                return moveTo({control, m_current.part});
            return fail(missing);
        }
        if (selector.number == 0)
            return moveTo(VxInterfaceEvalControlOfContainer(m_context, m_current, query, selector));
        if (VxControl* control =
                card.getObjectByNumber(selector.number, query.type, query.filter, m_chunk.m_lookupMemo))
            return moveTo({control, m_current.part});
        return fail(missing);
    }

    // Each step answers false when there is nothing to go on from.
    bool moveTo(VxObjectPart next)
    {
        m_current = next;
        return next.object != nullptr;
    }

    bool fail(VxExecError code, VxValueRef hint = nullptr)
    {
        m_context.throwError(code, hint);
        return false;
    }

    bool findStart()
    {
        switch (m_chunk.m_head) {
        case VxChunkHead::None: return m_chunk.hasObjectDescriptors() && findStartingStack();
        case VxChunkHead::Variable: return m_evaluateHeads && findNamedBy(*m_chunk.m_destination);
        case VxChunkHead::Expression: return m_evaluateHeads && findNamedBy(*m_chunk.m_source);
        case VxChunkHead::Me:
            if (m_context.parentScriptUse())
                return moveTo({m_context.object(), m_context.partId()});
            [[fallthrough]];
        case VxChunkHead::ThisMe: return moveTo({m_chunk.m_scriptOwner}) || fail(VxExecErrors::ChunkNoTarget);
        case VxChunkHead::Owner:
            if (!moveTo(m_chunk.m_owned->resolveObject(m_context, m_evaluateHeads)))
                return fail(VxExecErrors::ChunkBadObject);
            return moveTo(VxEngineEvalOwnerAsObject(m_context, m_current));
        default: return moveTo(VxInterfaceEvalFunctionAsObject(m_context, m_chunk.m_function));
        }
    }

    bool findStartingStack()
    {
        if (!m_chunk.m_url)
            return moveTo(VxInterfaceEvalDefaultStackAsObject(m_context));
        if (!m_chunk.m_url->start || m_chunk.m_stacks.empty() || m_chunk.m_stacks[0].kind != VxChunkType::ByExpression)
            return false;
        VxOwnedString data;
        return m_context.evalExprAsString(*m_chunk.m_url->start, VxExecErrors::ChunkBadStack, data) &&
               moveTo(VxInterfaceEvalBinaryStackAsObject(m_context, data));
    }

    bool findNamedBy(VxExpression& expression)
    {
        VxOwnedString text;
        if (!m_context.evalExprAsString(expression, VxExecErrors::ChunkBadObject, text))
            return false;
        // The text may hold an expression that leads back to the same text.
        if (!VxRecursionLimitReached())
            m_named = VxChunkFromText(m_context, text, true);
        return (m_named && moveTo(m_named->resolveObject(m_context, false))) ||
               fail(VxExecErrors::ChunkBadObject, text);
    }

    bool walk()
    {
        if (!holdsObjects(m_current.object->getType())) {
            const VxCard* card = m_current.object->getCard(m_current.part);
            m_current.part = card ? card->getId() : m_current.part;
            return true;
        }
        if (!findStacks())
            return false;
        if (!m_chunk.m_controls.empty() && VxChunkTypeIsClip(m_chunk.m_controls[0].type))
            return findClip(m_chunk.m_controls[0]);
        if (m_chunk.m_card ? !findCard() : m_chunk.m_background && !findBackground())
            return false;
        if (m_chunk.m_groups.empty() && m_chunk.m_controls.empty())
            return true;

        if (m_current.object->isStack() && !moveTo(VxInterfaceEvalThisCardOfStack(m_context, stack())))
            return false;
        return findControls(m_chunk.m_groups, !m_chunk.m_card && m_chunk.namesStack(),
                            VxExecErrors::ChunkBadBackground) &&
               findControls(m_chunk.m_controls, !m_chunk.m_card, VxExecErrors::ChunkBadObject);
    }

    // Descriptors after a head of any other type are ignored.
    static bool holdsObjects(VxObjectType type)
    {
        using enum VxChunkType;
        return type == Stack || type == Card || type == Group || type == Widget;
    }

    VxStack& stack() const { return *m_current.object->getStack(); }

    // Evaluating runs scripts, which may delete the object reached so far.
    // A control may be asked for by a whole number, which then needs no name.
    bool evalSelector(const VxChunkDescriptor& descriptor, VxExecError code, VxObjectSelector& selector,
                      bool ofControl = false)
    {
        selector.kind = descriptor.kind;
        if (!descriptor.start)
            return true;
        if (descriptor.writtenName) {
            selector.name = descriptor.writtenName;
            return true;
        }
        if (ofControl && descriptor.kind == VxChunkType::ByExpression) {
            selector.number = VxChunkPlaceInLocal(m_context, *descriptor.start);
            if (selector.number != 0)
                return true;
        }
        const VxObjectHandle reached = m_current.object;
        const bool evaluated = descriptor.kind == VxChunkType::ById
                                   ? m_context.evalExprAsStrictUInt(*descriptor.start, code, selector.id)
                                   : evalName(*descriptor.start, code, selector, ofControl);
        return evaluated && (reached || fail(code));
    }

    // As evalExprAsName; a whole number, as in "button i", takes the name of its digits without being printed, and
    // where it asks for a control by its position it stays a number, which is how the lookups read such a name.
    bool evalName(VxExpression& expression, VxExecError code, VxObjectSelector& selector, bool ofControl)
    {
        VxExecValue value;
        if (!m_context.evalExpr(expression, code, value))
            return false;
        const std::optional<int32_t> number = wholeNumber(value);
        if (ofControl && number && *number <= UINT16_MAX) {
            selector.number = static_cast<uint32_t>(*number);
            return true;
        }
        if (number && VxNameCreateWithIndex(*number, selector.name.out()))
            return true;
        return m_context.convertExecValue(value, selector.name) || fail(code);
    }

    // Only where the number format prints a whole number as its bare digits; not below 1, where a zero may have a sign.
    std::optional<int32_t> wholeNumber(const VxExecValue& value) const
    {
        if (!value.isNumber() || value.kind() == VxExecValueKind::Float || m_context.numberFormat() != VxNumberFormat{})
            return std::nullopt;
        const double number = value.numberAsDouble();
        if (!(number >= 1 && number <= INT32_MAX) || number != std::floor(number))
            return std::nullopt;
        return static_cast<int32_t>(number);
    }

    bool findStacks()
    {
        for (size_t level = 0; level < std::min<size_t>(m_chunk.m_stacks.size(), 2); ++level) {
            const VxChunkDescriptor& descriptor = m_chunk.m_stacks[level];
            if (!descriptor.start && descriptor.kind != VxChunkType::This)
                return fail(VxExecErrors::ChunkBadStack);
            const auto find = level == 0 ? VxInterfaceEvalStackOfStack : VxInterfaceEvalSubstackOfStack;
            VxObjectSelector selector;
            if (!evalSelector(descriptor, VxExecErrors::ChunkBadStack, selector) ||
                !moveTo(find(m_context, stack(), selector)))
                return false;
        }
        return true;
    }

    bool findClip(const VxChunkDescriptor& descriptor)
    {
        VxObjectSelector selector;
        return evalSelector(descriptor, VxExecErrors::ChunkBadObject, selector) &&
               moveTo(VxInterfaceEvalClipOfStack(m_context, stack(), descriptor.type, selector));
    }

    bool findBackground()
    {
        VxObjectSelector selector;
        return evalSelector(*m_chunk.m_background, VxExecErrors::ChunkBadBackground, selector) &&
               moveTo(VxInterfaceEvalBackgroundOfStack(m_context, stack(), selector));
    }

    // A background, or a group reached so far, restricts the lookup to the cards that show it.
    bool findCard()
    {
        VxHandleOf<VxGroup> background = VxAsGroup(m_current.object);
        if (m_chunk.m_background) {
            VxObjectSelector selector;
            if (!evalSelector(*m_chunk.m_background, VxExecErrors::ChunkBadBackground, selector))
                return false;
            background = VxInterfaceFindBackground(stack(), selector);
        }
        VxObjectSelector selector;
        if (!evalSelector(*m_chunk.m_card, VxExecErrors::ChunkBadCard, selector))
            return false;
        const VxCardFilters filters{background.get(), m_chunk.m_marked && !m_chunk.m_background};
        return moveTo(VxInterfaceEvalCardOfStack(m_context, stack(), filters, selector));
    }

    bool findControls(const std::vector<VxChunkDescriptor>& descriptors, bool idsSpanStack, VxExecError code)
    {
        for (const VxChunkDescriptor& descriptor : descriptors) {
            if (descriptor.type == VxChunkType::Menu && !moveTo(VxInterfaceEvalMenubarAsObject(m_context)))
                return false;
            if (!m_current.object->isCard() && !m_current.object->isGroup())
                return fail(VxExecErrors::ChunkNotContainer);
            const VxControlQuery query{descriptor.type, VxControlFilterOf(descriptor.filter), idsSpanStack};
            VxObjectSelector selector;
            if (!evalSelector(descriptor, code, selector, true) ||
                !moveTo(VxInterfaceEvalControlOfContainer(m_context, m_current, query, selector)))
                return false;
        }
        return true;
    }

    VxChunk& m_chunk;
    VxExecutionContext& m_context;
    bool m_evaluateHeads;
    VxObjectPart m_current;
    std::shared_ptr<VxChunk> m_named;
};

namespace {

// The id that a plain local holds as a whole number from 1 on, unboxed or boxed, read where it lies; else 0. Text is
// left to the conversion, which may read it in other ways.
uint32_t idInLocal(const VxExecutionContext& context, const VxExpression& expression)
{
    const uint32_t slot = expression.localSlot();
    if (slot == VxExpression::kNoLocalSlot)
        return 0;
    const VxExecValue& value = context.frameSlots()[slot].value();
    double number = 0;
    if (value.kind() == VxExecValueKind::UInt)
        return value.asUInt();
    if (value.kind() == VxExecValueKind::Double)
        number = value.asDouble();
    else if (value.kind() == VxExecValueKind::NumberRef)
        number = VxNumberFetchAsReal(value.asNumber());
    if (!(number >= 1 && number <= UINT32_MAX))
        return 0;
    const auto id = static_cast<uint32_t>(number);
    return id == number ? id : 0;
}

} // namespace

VxObjectPart VxChunkFindControlByIdInLocal(const VxExecutionContext& context, VxCard* card,
                                           const VxChunkDescriptor& descriptor)
{
    const uint32_t id = idInLocal(context, *descriptor.start);
    VxControl* control = card != nullptr && id != 0 && !context.hasError()
                             ? card->findIndexedById(id, descriptor.type, VxControlFilterOf(descriptor.filter))
                             : nullptr;
    return control ? VxObjectPart{control, card->getId()} : VxObjectPart{};
}

VxObjectPart VxChunk::findRememberedControlOtherwise(const VxExecutionContext& context, VxCard* card)
{
    const VxChunkDescriptor& descriptor = m_controls.front();
    if (descriptor.kind == VxChunkType::ById)
        return VxChunkFindControlByIdInLocal(context, card, descriptor);
    if (!descriptor.writtenName)
        return {};
    VxControl* named = card != nullptr && !context.hasError()
                           ? card->findRememberedByName(descriptor.type, m_controlFilter, m_nameMemo)
                           : nullptr;
    return named ? VxObjectPart{named, card->getId()} : VxObjectPart{};
}

VxChunk::Resolution VxChunk::resolve(VxExecutionContext& context, bool evaluateHeads)
{
    // What needs no evaluating is tried against the last lookup first; the walk does the rest, and reports failures.
    if (const VxObjectPart remembered = findRememberedControl(context); remembered.object)
        return {remembered};
    return VxChunkResolver(*this, context, evaluateHeads).resolve();
}

VxObjectPart VxChunk::resolveObject(VxExecutionContext& context, bool evaluateHeads)
{
    // As resolve does, without making a resolution for what the last lookup finds again.
    if (const VxObjectPart remembered = findRememberedControl(context); remembered.object)
        return remembered;
    return VxChunkResolver(*this, context, evaluateHeads).resolve().object;
}

bool VxChunk::getObject(VxExecutionContext& context, VxObjectPart& object, bool evaluateHeads)
{
    // Asked for every message sent to `button i`: what the last lookup finds again is taken here, without a call.
    object = findRememberedControl(context);
    if (object.object == nullptr)
        object = resolveObject(context, evaluateHeads);
    if (object.object == nullptr)
        context.setError();
    return object.object != nullptr;
}
