// What reading a chunk's text (chunk_text.cpp) and writing it (chunk_writes.cpp) share: how a chunk's place is
// taken or evaluated, narrowing a mark through the chunk's units, and the texts at hand that a chunk reads from. Only
// those two files include it.

#pragma once

#include "engine/exec/context.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/remembered_control.h"

#include <span>
#include <vector>

namespace VxChunkPlaces {

using Descriptors = std::vector<VxChunkDescriptor>;

inline bool fail(VxExecutionContext& context, VxExecError code)
{
    context.throwError(code);
    return false;
}

// The place of one chunk, as an integer. Arithmetic gives its number without a value in between, which converts as the
// value would, since arithmetic gives no unsigned integer.
[[gnu::always_inline]] inline bool evalPlace(VxExecutionContext& context, VxExpression& expression, int32_t& place)
{
    if (!expression.givesNumber())
        return context.evalExprAsInt(expression, VxExecErrors::ChunkBadRangeStart, place);
    VxExecValue value;
    if (const double number = expression.evalNumber(context, value); VxIsNumber(number)) {
        place = VxValueContext::integerOf(number);
        return true;
    }
    if (context.hasError())
        return fail(context, VxExecErrors::ChunkBadRangeStart);
    return context.convertExecValue(value, place) || fail(context, VxExecErrors::ChunkBadRangeStart);
}

// The whole number that the plain local in the slot holds, as evaluating it would give it: one from arithmetic, or a
// count such as `the length of` gives.
[[gnu::always_inline]] inline bool takeLocalPlace(const VxExecutionContext& context, uint32_t slot, int32_t& place)
{
    if (slot == VxExpression::kNoLocalSlot)
        return false;
    const VxExecValue& value = context.frameSlots()[slot].value();
    if (value.isDouble()) {
        // A whole number in range is the one that its truncation gives back.
        const double number = value.asDouble();
        if (number >= INT32_MIN && number <= INT32_MAX && static_cast<int32_t>(number) == number) {
            place = static_cast<int32_t>(number);
            return true;
        }
    } else if (value.kind() == VxExecValueKind::UInt && value.asUInt() <= INT32_MAX) {
        place = static_cast<int32_t>(value.asUInt());
        return true;
    }
    return false;
}

// The place where the descriptor names it without evaluating anything: written, or held by a plain local as a whole
// number, as evaluating it would give it.
[[gnu::always_inline]] inline bool takeStart(const VxExecutionContext& context, const VxChunkDescriptor& descriptor,
                                             int32_t& place)
{
    if (descriptor.writtenPlace != 0) {
        place = descriptor.writtenPlace;
        return true;
    }
    return takeLocalPlace(context, descriptor.placeSlot, place);
}

// Narrows the mark through two lists, each in order of unit. Where both have a unit, the second's descriptor counts.
bool narrow(VxExecutionContext& context, std::span<const VxChunkDescriptor> own,
            std::span<const VxChunkDescriptor> replacing, VxMarkPurpose purpose, VxMarkedText& mark);

inline VxChunkType finestType(const Descriptors& descriptors)
{
    return descriptors.empty() ? VxChunkType::None : descriptors.back().type;
}

} // namespace VxChunkPlaces

[[gnu::always_inline]] inline VxStringRef VxChunk::textOfLocalSource(const VxExecutionContext& context) const
{
    if (m_localSource == kNoLocalSource)
        return nullptr;
    return textOf(context.frameSlots()[m_localSource].value());
}

[[gnu::always_inline]] inline VxStringRef VxChunk::textOfPlaceSource(const VxExecutionContext& context) const
{
    if (m_placeSource == kNoLocalSource)
        return nullptr;
    return textOf(context.frameSlots()[m_placeSource].value());
}

[[gnu::always_inline]] inline VxObjectPart VxChunk::findWholeRememberedControl(const VxExecutionContext& context)
{
    if (!namesWholeControlOfThisCard() || !m_elements.empty() || m_destination)
        return {};
    return findRememberedControl(context);
}
