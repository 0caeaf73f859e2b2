/*
 * Switches a stack to another card for the lifetime of an object and back in its destructor, with
 * messages locked during each switch but not in between.
 */
#include "engine/objects/stack/card_visit.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/stack.h"

VxCardVisit::VxCardVisit(VxStack& stack, VxCard& card) : m_stack(stack), m_earlier(stack.getCurrentCard())
{
    if (m_earlier == &card)
        return;
    const VxScopedValue silent(Vxlockmessages, true);
    m_stack.setCard(card, false);
    // setCard may leave the current card as it was, and then there is nothing to undo.
    m_visiting = m_stack.getCurrentCard() != m_earlier;
}

VxCardVisit::~VxCardVisit()
{
    if (!m_visiting || m_earlier == nullptr)
        return;
    const VxScopedValue silent(Vxlockmessages, true);
    m_stack.setCard(*m_earlier, false);
}
