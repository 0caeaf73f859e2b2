// A control of the current card named by its number, as `button i` names one, found again from the card's last lookup
// while that still holds; or named by its id, as `button id tId` names one, found through the stack's index of ids.
// Inline, since a loop that reads and sets the properties of such controls asks it each time.

#pragma once

#include "engine/exec/context.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/card/card_memo.h"
#include "engine/objects/object_globals.h"
#include "engine/script/chunk.h"

#include <cstdint>

// The whole number from 1 to 65535 that the plain local in the slot holds, where the number format prints it as its
// digits, read where it lies, which runs nothing that could change what the lookup reaches; else 0.
inline uint32_t VxChunkPlaceInSlot(const VxExecutionContext& context, uint32_t slot)
{
    const VxExecValue& value = context.frameSlots()[slot].value();
    // A loop's counter holds a fraction's kind, so that comes first.
    double number = 0;
    if (value.kind() == VxExecValueKind::Double)
        number = value.asDouble();
    else if (value.kind() == VxExecValueKind::UInt)
        number = value.asUInt();
    else if (value.kind() == VxExecValueKind::Int)
        number = value.asInt();
    if (!(number >= 1 && number <= UINT16_MAX) || context.numberFormat() != VxNumberFormat{})
        return 0;
    const auto place = static_cast<uint32_t>(number);
    return place == number ? place : 0;
}

// The same for the local that the expression is, if it is one.
inline uint32_t VxChunkPlaceInLocal(const VxExecutionContext& context, const VxExpression& expression)
{
    const uint32_t slot = expression.localSlot();
    return slot == VxExpression::kNoLocalSlot ? 0 : VxChunkPlaceInSlot(context, slot);
}

// The control of the card with the id that the descriptor's plain local holds as a whole number, where the stack's
// index of ids finds it on the card; else none. Apart, so that the lookups by number stay as small as they are.
[[gnu::noinline]] VxObjectPart VxChunkFindControlByIdInLocal(const VxExecutionContext& context, VxCard* card,
                                                             const VxChunkDescriptor& descriptor);

inline VxObjectPart VxChunk::findRememberedControl(const VxExecutionContext& context)
{
    if (!m_isControlOfThisCard)
        return {};
    VxCard* card = Vxdefaultstack ? Vxdefaultstack->getCurrentCard() : nullptr;
    uint32_t place = m_writtenControlNumber;
    if (m_controlPlaceSlot != VxExpression::kNoLocalSlot)
        place = VxChunkPlaceInSlot(context, m_controlPlaceSlot);
    else if (place == 0)
        return findRememberedControlOtherwise(context, card);
    if (card == nullptr || place == 0 || context.hasError())
        return {};
    VxControl* control = card->findRemembered(place, m_controls.front().type, m_controlFilter, m_lookupMemo);
    return control ? VxObjectPart{control, card->getId()} : VxObjectPart{};
}
