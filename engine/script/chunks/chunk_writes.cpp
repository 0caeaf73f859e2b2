// Writes the text that a chunk names: puts, and the changes of a local's text made where the chunk lies in it.

#include "engine/core/property_id.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/field_chunks.h"
#include "engine/exec/context.h"
#include "engine/exec/network/url_io.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/chunk_places.h"
#include "engine/script/chunks/remembered_control.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/variable_reference.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace VxChunkPlaces;

namespace {

bool putIntoObject(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode, bool unicode,
                   const VxObjectChunk& chunk)
{
    const VxObjectType type = chunk.object->getType();
    if (type == VxObjectType::Field)
        (unicode ? VxInterfaceExecPutUnicodeIntoField : VxInterfaceExecPutIntoField)(context, std::move(value), mode,
                                                                                     chunk);
    else if (unicode)
        context.throwError(VxExecErrors::ChunkUnicodeNeedsField);
    else if (VxObjectTypeHasText(type))
        VxInterfaceExecPutIntoObject(context, std::move(value), mode, chunk);
    else
        context.throwError(VxExecErrors::ChunkCannotBeSet);
    return !context.hasError();
}

} // namespace

bool VxChunk::put(VxExecutionContext& context, VxPutMode mode, VxExecValue&& value, bool unicode)
{
    if (!m_elements.empty())
        return fail(context, VxExecErrors::ChunkCannotBeSet);
    if (unicode && (m_destination || isUrl()))
        return fail(context, VxExecErrors::ChunkUnicodeNeedsField);

    if (isPlainVariable()) {
        if (!m_destination->setExecValue(context, std::move(value), mode))
            context.setError();
    } else if (m_destination) {
        if (m_isVariablePlace && putAtOwnPlace(context, mode, value))
            return !context.hasError();
        if (VxRange range; m_isVariableCharacters) {
            if (VxVariable* const variable = findOwnCharacters(context, value, range)) {
                std::ignore = spliceOwnText(context, *variable, range, mode, value);
                return !context.hasError();
            }
        }
        if (VxVariableChunk chunk; markVariable(context, VxMarkPurpose::Write, chunk))
            VxEngineExecPutIntoVariable(context, std::move(value), mode, chunk);
    } else if (isUrl()) {
        if (VxUrlChunk chunk; markUrl(context, VxMarkPurpose::Write, chunk))
            VxNetworkExecPutIntoUrl(context, value, mode, chunk);
    } else if (const VxObjectPart control = findWholeRememberedControl(context); control.object) {
        // The whole text of the control is changed, which marks nothing of it.
        VxObjectChunk chunk;
        static_cast<VxObjectPart&>(chunk) = control;
        return putIntoObject(context, std::move(value), mode, unicode, chunk);
    } else if (VxObjectChunk chunk; markObjectToChange(context, VxMarkPurpose::Write, chunk)) {
        return putIntoObject(context, std::move(value), mode, unicode, chunk);
    }
    return !context.hasError();
}

[[gnu::always_inline]] inline VxVariable* VxChunk::ownTextVariable(VxExecutionContext& context,
                                                                   const VxExecValue& value) const
{
    VxVariable* const variable = m_destination->getVariable(context);
    const VxExecValue& held = variable->value();
    // A value that is the variable's own text is left to the marking, which keeps it apart from the text it changes.
    if (held.kind() != VxExecValueKind::StringRef || variable->isNeverAssigned() || Vxhaswatchedvariables ||
        (value.isValueRef() && value.asValue() == held.asValue()))
        return nullptr;
    return variable;
}

[[gnu::always_inline]] inline bool VxChunk::spliceOwnText(VxExecutionContext& context, VxVariable& variable,
                                                          VxRange range, VxPutMode mode, const VxExecValue& value,
                                                          const VxTextView* given)
{
    // A number goes in as its printed digits, without a string made of them.
    VxNumberBuffer buffer;
    const VxTextSpan digits = given ? VxTextSpan() : VxStringsPrintNumber(context, value, buffer);
    VxOwnedString converted;
    if (!given && digits.empty() && !context.convertExecValue(value, converted))
        return true;
    const VxTextView units = given ? *given : digits.empty() ? VxStringGetView(converted) : VxTextView(digits);
    const VxRange replaced =
        mode == VxPutMode::Into ? range : VxRange{mode == VxPutMode::After ? range.end() : range.offset, 0};
    const VxChunkIndexEdit edit(variable.value().asString(), replaced, units);
    if (!variable.replaceRangeWithText(context, replaced, units)) {
        VxExecFailStore(context);
        return false;
    }
    if (variable.value().isValueRef())
        edit.finish(variable.value().asValue());
    return true;
}

bool VxChunk::putAtOwnPlace(VxExecutionContext& context, VxPutMode mode, VxExecValue& value, const VxTextView* units)
{
    VxVariable* const variable = ownTextVariable(context, value);
    if (variable == nullptr)
        return false;
    const VxStringRef text = variable->value().asString();

    // The numbers read nothing of the variable, and run no script, so nothing else changes its text while they are
    // evaluated; but for the debugger, which is offered a number that fails. Where a piece of the statement read this
    // place of the text as it stands, nothing is left to find.
    VxOwnedString held;
    VxRange range{0, VxStringGetLength(text)};
    const bool isRead = m_pieceSource != nullptr && findPieceRead(text, range);
    for (size_t level = isRead ? m_text.size() : 0; level < m_text.size();) {
        const VxChunkDescriptor& descriptor = m_text[level];
        int32_t place = 0;
        if (!takeStart(context, descriptor, place)) {
            // Only a local's slot is sure to outlast what evaluating may offer the debugger.
            if (!m_destination->isPlainLocal())
                return false;
            if (!held)
                held = VxRetained(text);
            if (!evalPlace(context, *descriptor.start, place)) {
                context.throwError(VxExecErrors::ChunkCannotMark);
                return true;
            }
        }
        if (place >= 1 &&
            ((level == 0 && m_sharesOuterPlace &&
              findSharedOuterPlaceToWrite(static_cast<uint32_t>(place), text, range)) ||
             VxStringsFindChunkToWrite(context, descriptor.type, static_cast<uint32_t>(place), text, range, range))) {
            // The units inside the first are found within it at once, where they can be.
            level = level == 0 ? findNativePlacesFrom(context, 1, text, true, range) : level + 1;
            continue;
        }
        // A place from the end, or one that needs delimiters added.
        putFromLevel(context, level, place, text, range, mode, value, held, units);
        return true;
    }
    // A text that is no longer the variable's is written as marking writes it: the range into what it holds.
    if (held && variable->value().asValue() != held.get()) {
        putFromLevel(context, m_text.size(), 0, text, range, mode, value, held, units);
        return true;
    }
    held.reset();
    std::ignore = spliceOwnText(context, *variable, range, mode, value, units);
    return true;
}

bool VxChunk::findQuietPlace(const VxExecutionContext& context, VxStringRef text, VxRange& range) const
{
    range = {0, VxStringGetLength(text)};
    return findQuietPlaces(context, text, 0, m_text.size(), range);
}

bool VxChunk::findQuietPlaces(const VxExecutionContext& context, VxStringRef text, size_t from, size_t to,
                              VxRange& range) const
{
    for (size_t level = from; level < to;) {
        // Units inside the outermost are found within the range at once, where they can be.
        const size_t next = level == 0            ? level
                            : to == m_text.size() ? findNativePlacesFrom(context, level, text, true, range)
                                                  : findNativePlacesBefore(context, level, to, text, true, range);
        if (next != level) {
            level = next;
            continue;
        }
        const VxChunkDescriptor& descriptor = m_text[level];
        int32_t place = 0;
        if (!takeStart(context, descriptor, place) || place < 1)
            return false;
        if ((level != 0 || !m_sharesOuterPlace ||
             !findSharedOuterPlaceToWrite(static_cast<uint32_t>(place), text, range)) &&
            !VxStringsFindChunkToWrite(context, descriptor.type, static_cast<uint32_t>(place), text, range, range))
            return false;
        ++level;
    }
    return true;
}

// Where the source and this destination each go one unit further than the units that they share, as `word 2 of item 4
// of line i` and `word 1 of item 4 of line i` do, the shared units inside the outermost and the two units in them are
// found in one go.
bool VxChunk::findLastPlacePair(const VxExecutionContext& context, const VxChunk& source, size_t shared,
                                VxStringRef text, VxRange outermost, VxRange& piece, VxRange& place) const
{
    constexpr size_t kMostShared = 3;
    if (shared == 0 || shared > kMostShared || source.m_text.size() != shared + 1 || m_text.size() != shared + 1)
        return false;
    std::array<VxChunkPlace, kMostShared - 1> around;
    for (size_t level = 1; level < shared; ++level) {
        int32_t at = 0;
        if (!takeStart(context, m_text[level], at) || at < 1)
            return false;
        around[level - 1] = {m_text[level].type, static_cast<uint32_t>(at)};
    }
    int32_t from = 0;
    int32_t to = 0;
    if (!takeStart(context, source.m_text[shared], from) || from < 1 || !takeStart(context, m_text[shared], to) ||
        to < 1)
        return false;
    return VxChunkWalker::findNativePlacePair(
        context, std::span(around).first(shared - 1), {source.m_text[shared].type, static_cast<uint32_t>(from)},
        {m_text[shared].type, static_cast<uint32_t>(to)}, text, true, outermost, piece, place);
}

size_t VxChunk::sharedPlacesWith(const VxChunk& source) const
{
    if (!m_isVariablePlace || !m_elements.empty() || !m_destination->isPlainLocal() ||
        source.m_placeSource != m_destination->slot())
        return 0;
    // Each place written, or read from a local other than the text's, as takeStart reads it.
    const auto isAtHand = [](const VxChunkDescriptor& descriptor) {
        return descriptor.kind == VxChunkType::ByExpression && !descriptor.end &&
               (descriptor.writtenPlace != 0 || descriptor.placeSlot != kNoLocalSlot);
    };
    if (!std::ranges::all_of(m_text, isAtHand) || !std::ranges::all_of(source.m_text, isAtHand))
        return 0;
    size_t shared = 0;
    for (; shared < m_text.size() && shared < source.m_text.size(); ++shared) {
        const VxChunkDescriptor& mine = m_text[shared];
        const VxChunkDescriptor& theirs = source.m_text[shared];
        if (mine.type != theirs.type || mine.writtenPlace != theirs.writtenPlace || mine.placeSlot != theirs.placeSlot)
            break;
    }
    return shared;
}

bool VxChunk::putPieceAtSharedPlace(VxExecutionContext& context, VxPutMode mode, const VxChunk& source, size_t shared)
{
    VxVariable* const variable = ownTextVariable(context, VxExecValue());
    if (variable == nullptr)
        return false;
    const VxStringRef text = variable->value().asString();
    if (text != source.textOfPlaceSource(context) || !VxStringIsNative(text))
        return false;
    // Nothing is evaluated and nothing changes the text until the piece is written, so the units that the two share
    // lie where they were found for both. Each place is found as a write finds it, which, for a unit that is there,
    // is where a read finds it too.
    VxRange around{0, VxStringGetLength(text)};
    if (!findQuietPlaces(context, text, 0, 1, around))
        return false;
    VxRange piece;
    VxRange place;
    if (!findLastPlacePair(context, source, shared, text, around, piece, place)) {
        if (!findQuietPlaces(context, text, 1, shared, around))
            return false;
        piece = around;
        place = around;
        if (!source.findQuietPlaces(context, text, shared, source.m_text.size(), piece) ||
            !findQuietPlaces(context, text, shared, m_text.size(), place))
            return false;
    }
    constexpr uint32_t kFewUnits = 128;
    if (piece.length > kFewUnits)
        return false;
    // The piece is copied first, since the write may move the text.
    std::array<VxNativeChar, kFewUnits> copy;
    std::memcpy(copy.data(), VxStringGetViewOfRange(text, piece).slice(piece).native(), piece.length);
    const VxTextView units(copy.data(), piece.length);
    std::ignore = spliceOwnText(context, *variable, place, mode, VxExecValue(), &units);
    return true;
}

bool VxChunk::changeNumberAtOwnPlace(VxExecutionContext& context, VxVariable::NumberOperation operation, double amount,
                                     VxExecError storeError)
{
    if (!m_isVariablePlace)
        return false;
    VxVariable* const variable = ownTextVariable(context, VxExecValue());
    VxRange range;
    if (variable == nullptr || !findQuietPlace(context, variable->value().asString(), range))
        return false;
    // Read as arithmetic reads the piece: an empty one is zero.
    const VxStringRef text = variable->value().asString();
    const VxTextView units = VxStringGetViewOfRange(text, range).slice(range);
    double number = 0;
    if (!units.empty() && (!VxTypeConvertTextToReal(units, number, context.convertOctals()) || !VxIsNumber(number)))
        return false;

    double result = 0;
    operation(context, number, amount, result);
    if (context.hasError())
        return true;
    if (!spliceOwnText(context, *variable, range, VxPutMode::Into, VxExecValue(result)))
        context.throwError(storeError);
    return true;
}

bool VxChunk::deleteAtOwnPlace(VxExecutionContext& context)
{
    using enum VxChunkType;
    if (m_isVariableCharacters)
        return deleteCharactersAtOwnPlace(context);
    const VxChunkType finest = m_text.empty() ? None : m_text.back().type;
    if (!m_isVariablePlace || (finest != Line && finest != Item && finest != Character && finest != Word))
        return false;
    VxVariable* const variable = ownTextVariable(context, VxExecValue());
    if (variable == nullptr || !VxStringIsNative(variable->value().asString()))
        return false;
    const VxStringRef text = variable->value().asString();

    // Each unit within the one around it, as marking finds those that are there; the last within `around`. A word is
    // found apart, within the range of the units around it.
    VxRange around;
    VxRange range{0, VxStringGetLength(text)};
    for (const VxChunkDescriptor& descriptor : std::span(m_text).first(m_text.size() - (finest == Word ? 1 : 0))) {
        int32_t place = 0;
        if (!takeStart(context, descriptor, place) || place < 1)
            return false;
        around = range;
        if (!VxStringsFindChunkToWrite(context, descriptor.type, static_cast<uint32_t>(place), text, around, range))
            return false;
    }
    if (finest == Word)
        return deleteWordAtOwnPlace(context, *variable, text, range);
    if (finest != Character) {
        // The delimiter after the line or item goes with it, or the one before the last.
        const int delimiter = VxChunkDelimiterByte(finest == Line ? context.lineDelimiter() : context.itemDelimiter());
        if (delimiter < 0)
            return false;
        const VxNativeChar* const chars = VxStringGetViewOfRange(text, around).native();
        if (range.end() < around.end()) {
            if (chars[range.end()] != delimiter)
                return false;
            ++range.length;
        } else if (range.offset > around.offset) {
            if (chars[range.offset - 1] != delimiter)
                return false;
            --range.offset;
            ++range.length;
        }
    }

    removeOwnText(context, *variable, range);
    return true;
}

bool VxChunk::deleteWordAtOwnPlace(VxExecutionContext& context, VxVariable& variable, VxStringRef text, VxRange around)
{
    // A quoted word is left to the marking, as is one past the first few of a long range, which the walker finds by
    // the text's index.
    int32_t place = 0;
    VxRange word;
    if (!takeStart(context, m_text.back(), place) || place < 1 ||
        (around.length >= VxChunkWalker::kShortText && static_cast<uint32_t>(place) - 1 >= VxChunkWalker::kFewChunks) ||
        !VxChunkFindNativeWord(text, around, static_cast<uint32_t>(place) - 1, word) || word.length == 0)
        return false;
    // The word goes with the white space after it, or, where none follows it, with the white space before it.
    const auto isSpace = [text](uint32_t offset) {
        return VxUnicodeIsWhitespace(VxStringGetCharAtIndex(text, offset));
    };
    uint32_t start = word.offset;
    uint32_t finish = word.end();
    while (finish < around.end() && isSpace(finish))
        ++finish;
    if (finish == around.end()) {
        while (start > around.offset && isSpace(start - 1))
            --start;
    }
    removeOwnText(context, variable, {start, finish - start});
    return true;
}

VxVariable* VxChunk::findOwnCharacters(VxExecutionContext& context, const VxExecValue& value, VxRange& range) const
{
    int32_t first = m_writtenRange[0];
    int32_t last = m_writtenRange[1];
    const VxChunkDescriptor& descriptor = m_text.front();
    if ((first == 0 && !takeLocalPlace(context, descriptor.placeSlot, first)) ||
        (last == 0 && !takeLocalPlace(context, descriptor.end->localSlot(), last)))
        return nullptr;
    VxVariable* const variable = ownTextVariable(context, value);
    if (variable == nullptr)
        return nullptr;
    // Where each character is one unit, the range is counted as reading it counts it.
    const VxStringRef text = variable->value().asString();
    const uint32_t length = VxStringGetLength(text);
    if (!VxStringIsTrivial(text) || !VxChunkResolveRangeWithCount(length, first, last, {}, range))
        return nullptr;
    range = range.clampedTo(length);
    return variable;
}

bool VxChunk::deleteCharactersAtOwnPlace(VxExecutionContext& context)
{
    VxRange range;
    VxVariable* const variable = findOwnCharacters(context, VxExecValue(), range);
    if (variable == nullptr)
        return false;
    removeOwnText(context, *variable, range);
    return true;
}

void VxChunk::removeOwnText(VxExecutionContext& context, VxVariable& variable, VxRange range)
{
    const VxTextView nothing = VxStringGetView(kVxEmptyString);
    const VxChunkIndexEdit edit(variable.value().asString(), range, nothing);
    if (!variable.replaceRangeWithText(context, range, nothing)) {
        VxExecFailStore(context);
        return;
    }
    if (variable.value().isValueRef())
        edit.finish(variable.value().asValue());
}

void VxChunk::putFromLevel(VxExecutionContext& context, size_t level, int32_t place, VxStringRef text, VxRange range,
                           VxPutMode mode, VxExecValue& value, VxOwnedString& held, const VxTextView* units)
{
    VxVariableChunk chunk;
    if (!markFromLevel(context, level, place, text, range, chunk))
        return;
    // The mark holds the text now, and lets it go before writing; a second holder would have the write copy it whole.
    held.reset();
    if (VxOwnedString string; units != nullptr) {
        if (!VxStringCreateWithText(*units, string.out()))
            return context.setError();
        value.setValue(std::move(string));
    }
    VxEngineExecPutIntoVariable(context, std::move(value), mode, chunk);
}

bool VxChunk::markFromLevel(VxExecutionContext& context, size_t level, int32_t place, VxStringRef text, VxRange range,
                            VxVariableChunk& chunk)
{
    if (!m_destination->evalContainer(context, chunk.container))
        return fail(context, VxExecErrors::ChunkCannotGetVariable);
    chunk.type = finestType(m_text);
    chunk.mark = VxMarkedText(VxRetained(text));
    chunk.mark.start = range.offset;
    chunk.mark.finish = range.end();
    VxMarkedText& mark = chunk.mark;
    if (level == m_text.size())
        return true;
    const VxChunkDescriptor& descriptor = m_text[level];
    const bool marked =
        (place >= 1 && VxStringsMarkTextChunkAtPlace(context, descriptor.type, static_cast<uint32_t>(place),
                                                     VxMarkPurpose::Write, mark)) ||
        VxStringsMarkTextChunkByRange(context, descriptor.type, place, place, VxMarkPurpose::Write, mark);
    return (marked && narrow(context, std::span(m_text).subspan(level + 1), {}, VxMarkPurpose::Write, mark)) ||
           fail(context, VxExecErrors::ChunkCannotMark);
}

bool VxChunk::putString(VxExecutionContext& context, VxPutMode mode, VxStringRef value)
{
    return put(context, mode, VxExecValue(VxRetained(value)));
}

bool VxChunk::putText(VxExecutionContext& context, VxPutMode mode, VxTextView units)
{
    VxExecValue value;
    if (m_isVariablePlace && m_elements.empty() && putAtOwnPlace(context, mode, value, &units))
        return !context.hasError();
    // Elsewhere the put takes a string, which putAtOwnPlace, having done nothing, is asked for again.
    VxOwnedString string;
    if (!VxStringCreateWithText(units, string.out())) {
        context.setError();
        return false;
    }
    value.setValue(std::move(string));
    return put(context, mode, std::move(value));
}
