// Reads the text that a chunk names, and marks it for the commands that change it.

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

// Whether a field's lines are its paragraphs, which no line feed can be inside.
bool linesEndAtLineFeeds(const VxExecutionContext& context)
{
    const VxStringRef delimiter = context.lineDelimiter();
    return VxStringGetLength(delimiter) == 1 && VxStringGetCharAtIndex(delimiter, 0) == '\n';
}

// The piece of the text as a string of its own, for a chunk's value.
void takePiece(VxExecutionContext& context, VxStringRef text, VxRange range, VxExecValue& result)
{
    if (VxOwnedString piece; VxStringCopySubstring(text, range, piece.out()))
        result.setValue(std::move(piece));
    else
        context.setError();
}

[[gnu::always_inline]] inline bool evalStart(VxExecutionContext& context, const VxChunkDescriptor& descriptor,
                                             int32_t& place)
{
    return takeStart(context, descriptor, place) || evalPlace(context, *descriptor.start, place);
}

// A number that is evaluated may fail, and the debugger that is offered the failure may let the script's variables
// change before it is evaluated again; so text borrowed from a local is first held in `hold`, when that is given.
[[gnu::always_inline]] inline bool evalStartHolding(VxExecutionContext& context, const VxChunkDescriptor& descriptor,
                                                    int32_t& place, VxStringRef text, VxOwnedString* hold)
{
    if (takeStart(context, descriptor, place))
        return true;
    if (hold != nullptr && !*hold)
        *hold = VxRetained(text);
    return evalPlace(context, *descriptor.start, place);
}

bool narrowOnce(VxExecutionContext& context, const VxChunkDescriptor& descriptor, VxMarkPurpose purpose,
                VxMarkedText& mark)
{
    if (descriptor.kind != VxChunkType::ByExpression && descriptor.kind != VxChunkType::Range)
        return VxStringsMarkTextChunkByOrdinal(context, descriptor.type, descriptor.kind, purpose, mark);

    int32_t first = 0;
    if (!evalStart(context, descriptor, first))
        return false;
    int32_t last = first;
    if (descriptor.end && !context.evalExprAsInt(*descriptor.end, VxExecErrors::ChunkBadRangeEnd, last))
        return false;
    if (!descriptor.end && first >= 1 &&
        VxStringsMarkTextChunkAtPlace(context, descriptor.type, static_cast<uint32_t>(first), purpose, mark))
        return true;
    return VxStringsMarkTextChunkByRange(context, descriptor.type, first, last, purpose, mark);
}

bool namesPlace(VxChunkType kind)
{
    using enum VxChunkType;
    return (kind >= First && kind <= Last) || kind == Middle || kind == Any || kind == ByExpression || kind == Range;
}

} // namespace

bool VxChunkPlaces::narrow(VxExecutionContext& context, std::span<const VxChunkDescriptor> own,
                           std::span<const VxChunkDescriptor> replacing, VxMarkPurpose purpose, VxMarkedText& mark)
{
    while (!own.empty() || !replacing.empty()) {
        auto& from = replacing.empty() || (!own.empty() && own[0].type < replacing[0].type) ? own : replacing;
        const VxChunkDescriptor& descriptor = from[0];
        from = from.subspan(1);
        if (!own.empty() && own[0].type == descriptor.type)
            own = own.subspan(1);

        // Reading takes the ordinals that name a chunk by its place, and refuses "next" and the like in silence.
        if (purpose == VxMarkPurpose::Read && !namesPlace(descriptor.kind)) {
            context.throwError(VxExecErrors::ChunkBadExtents);
            return false;
        }
        const bool finerFollows = !own.empty() || !replacing.empty();
        if (!narrowOnce(context, descriptor,
                        finerFollows && purpose == VxMarkPurpose::Delete ? VxMarkPurpose::Read : purpose, mark))
            return false;
    }
    return true;
}

namespace {
// Bytes are the finest unit, so nothing else is then asked of the value.
bool startsWithBytes(const Descriptors& descriptors)
{
    return descriptors.front().type == VxChunkType::Byte;
}

bool markWhole(VxExecutionContext& context, const VxExecValue& value, bool asData, VxMarkedText& mark)
{
    if (asData) {
        VxOwnedData data;
        if (!context.convertExecValue(value, data))
            return false;
        mark = VxMarkedText(std::move(data));
    } else {
        VxOwnedString text;
        if (!context.convertExecValue(value, text))
            return false;
        mark = VxMarkedText(std::move(text));
    }
    return true;
}

bool evalUrl(VxExecutionContext& context, const VxChunkDescriptor& descriptor, VxExecError code, VxOwnedString& url)
{
    return descriptor.start ? context.evalExprAsString(*descriptor.start, code, url) : fail(context, code);
}

bool fetchUrl(VxExecutionContext& context, VxStringRef url, VxExecValue& value)
{
    VxOwnedValue contents;
    VxUtilGetUrl(context, url, contents);
    value.setValue(std::move(contents));
    return !context.hasError();
}

} // namespace

void VxChunk::eval(VxExecutionContext& context, VxExecValue& result)
{
    if (const VxStringRef text = textOfLocalSource(context)) [[likely]] {
        const VxRange range = VxStringsFindChunkAtPlace(context, m_text.front().type, m_writtenPlace, text);
        takePiece(context, text, range, result);
        return;
    }
    if (const VxStringRef text = textOfPlaceSource(context)) {
        VxOwnedString held;
        if (VxRange range; findOnePlace(context, text, range, &held))
            takePiece(context, text, range, result);
        return;
    }
    if (const VxObjectPart control = findWholeRememberedControl(context); control.object) {
        if (VxOwnedString text; VxInterfaceEvalTextOfContainer(context, control, text))
            result.setValue(std::move(text));
        return;
    }
    if (!m_elements.empty())
        return context.throwError(VxExecErrors::ChunkNotContainer);
    Resolution resolution;
    if (evalWholeText(context, result, resolution))
        narrowWholeText(context, resolution, result);
}

double VxChunk::numberOfControlText(VxExecutionContext& context, VxObjectPart control, VxExecValue& other)
{
    VxOwnedString text;
    if (!VxInterfaceEvalTextOfContainer(context, control, text))
        return kVxNoNumber;
    // A field keeps the very string that a put gave it, and a number put there remembers what it reads as; any other
    // text goes to the caller's conversion, as the text of the general way does.
    if (double number; VxStringGetNumericValue(text, number) && VxIsNumber(number))
        return number;
    other.setValue(std::move(text));
    return kVxNoNumber;
}

VxChunk::PieceRead VxChunk::findPieceOfLocal(VxExecutionContext& context, VxStringRef& text, VxRange& range,
                                             VxOwnedString& held) const
{
    if ((text = textOfLocalSource(context)) != nullptr) {
        range = VxStringsFindChunkAtPlace(context, m_text.front().type, m_writtenPlace, text);
        return PieceRead::Found;
    }
    if ((text = textOfPlaceSource(context)) == nullptr)
        return PieceRead::Unavailable;
    // A character by a place that is at hand, in text whose every character is one unit, is that unit.
    if (const VxChunkDescriptor& descriptor = m_text.front();
        m_text.size() == 1 && descriptor.type == VxChunkType::Character &&
        descriptor.kind == VxChunkType::ByExpression && !descriptor.end && VxStringIsTrivial(text)) {
        if (int32_t place = 0; takeStart(context, descriptor, place) && place >= 1) {
            range = VxRange{static_cast<uint32_t>(place) - 1, 1}.clampedTo(VxStringGetLength(text));
            return PieceRead::Found;
        }
    }
    return findOnePlace(context, text, range, &held) ? PieceRead::Found : PieceRead::Failed;
}

uint32_t VxChunk::wholeLocalSlot() const
{
    const auto* source = dynamic_cast<const VxVariableReference*>(m_source.get());
    if (source == nullptr || !source->isPlainLocal() || !m_text.empty() || !m_elements.empty() ||
        hasObjectDescriptors() || m_url || m_owned || m_destination)
        return kNoLocalSlot;
    return source->slot();
}

[[gnu::always_inline]] inline bool VxChunk::findNativeCharacterAtHand(const VxExecutionContext& context,
                                                                      VxStringRef& text, uint32_t& offset) const
{
    if (m_characterPlace != CharacterPlace::AtHand) [[unlikely]] {
        if (m_characterPlace != CharacterPlace::Computed)
            return false;
        const NativeCharacterPlace computed = findNativeCharacterComputed(context);
        text = computed.text;
        offset = computed.offset;
        return computed.isFound;
    }
    text = textOfPlaceSource(context);
    if (text == nullptr || !VxStringIsNative(text))
        return false;
    // The place is written, or else read from its local, as takeStart reads it.
    const VxChunkDescriptor& descriptor = m_text.front();
    const uint32_t length = VxStringGetLength(text);
    if (descriptor.writtenPlace != 0) {
        offset = static_cast<uint32_t>(descriptor.writtenPlace) - 1;
        return offset < length;
    }
    const VxExecValue& value = context.frameSlots()[descriptor.placeSlot].value();
    if (!value.isDouble())
        return false;
    const double number = value.asDouble();
    if (!(number >= 1 && number <= length))
        return false;
    const auto place = static_cast<uint32_t>(number);
    offset = place - 1;
    return place == number;
}

// The program reads locals alone and changes nothing, so a place that it cannot give, or gives as a fraction (which the
// general way rounds), is left to evaluating the place there as if it had never run.
[[gnu::noinline]] VxChunk::NativeCharacterPlace
VxChunk::findNativeCharacterComputed(const VxExecutionContext& context) const
{
    const VxStringRef text = textOfPlaceSource(context);
    if (text == nullptr || !VxStringIsNative(text))
        return {};
    double number = 0;
    if (!VxRunNumberProgram(*m_text.front().placeProgram, context, number) ||
        !(number >= 1 && number <= VxStringGetLength(text)))
        return {};
    const auto place = static_cast<uint32_t>(number);
    return {text, place - 1, place == number};
}

bool VxChunk::peekNativeCharacter(const VxExecutionContext& context, VxNativeChar& character) const
{
    VxStringRef text = nullptr;
    uint32_t offset = 0;
    if (!findNativeCharacterAtHand(context, text, offset))
        return false;
    character = VxStringGetViewOfRange(text, {offset, 1}).native()[offset];
    return true;
}

// `item 2 of tLine` in arithmetic reads the number where it lies, without a string of its own.
double VxChunk::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    if (const VxStringRef text = textOfLocalSource(context)) [[likely]]
        return numberOfPiece(context, text,
                             VxStringsFindChunkAtPlace(context, m_text.front().type, m_writtenPlace, text), other);
    if (const VxObjectPart control = findWholeRememberedControl(context); control.object)
        return numberOfControlText(context, control, other);
    if (!m_isOnePlace || !m_elements.empty())
        return VxExpression::evalNumber(context, other);
    if (const VxStringRef text = textOfPlaceSource(context)) {
        VxOwnedString held;
        VxRange range;
        if (!findOnePlace(context, text, range, &held))
            return kVxNoNumber;
        return numberOfPiece(context, text, range, other);
    }
    Resolution resolution;
    if (!evalWholeText(context, other, resolution))
        return kVxNoNumber;
    const VxStringRef text = namedText(resolution).empty() ? textOf(other) : nullptr;
    if (text == nullptr) {
        // A chunk is text, which the caller converts.
        narrowWholeText(context, resolution, other);
        return kVxNoNumber;
    }
    VxRange range;
    if (!findPlaceInWholeText(context, resolution, text, range))
        return kVxNoNumber;
    return numberOfPiece(context, text, range, other);
}

double VxChunk::numberOfPiece(VxExecutionContext& context, VxStringRef text, VxRange range, VxExecValue& other)
{
    // An empty chunk reads as zero, as an empty string does.
    const VxTextView units = VxStringGetViewOfRange(text, range).slice(range);
    double number = 0;
    if (units.empty() || (VxTypeConvertTextToReal(units, number, context.convertOctals()) && VxIsNumber(number))) {
        other.clear();
        return number;
    }
    takePiece(context, text, range, other);
    return kVxNoNumber;
}

bool VxChunk::evalOverOwnText(VxExecutionContext& context, VxVariable& target, VxExecValue& result)
{
    if (const VxStringRef text = textOfLocalSource(context); text != nullptr && VxStringIsNative(text)) [[likely]]
        return putPieceOver(context, target, text,
                            VxStringsFindChunkAtPlace(context, m_text.front().type, m_writtenPlace, text), result);
    uint32_t offset = 0;
    if (VxStringRef text = nullptr; findNativeCharacterAtHand(context, text, offset))
        return putPieceOver(context, target, text, {offset, 1}, result);
    if (!m_isOnePlace || !m_elements.empty()) {
        eval(context, result);
        return false;
    }
    if (const VxStringRef text = textOfPlaceSource(context); text != nullptr && VxStringIsNative(text)) {
        VxOwnedString held;
        VxRange range;
        return findOnePlace(context, text, range, &held) && putPieceOver(context, target, text, range, result);
    }
    Resolution resolution;
    if (!evalWholeText(context, result, resolution))
        return false;
    const VxStringRef text = namedText(resolution).empty() ? textOf(result) : nullptr;
    if (text == nullptr || !VxStringIsNative(text)) {
        narrowWholeText(context, resolution, result);
        return false;
    }
    // Finding the place may run script, which may change the variable: what it holds is asked only afterwards.
    VxRange range;
    if (!findPlaceInWholeText(context, resolution, text, range))
        return false;
    return putPieceOver(context, target, text, range, result);
}

bool VxChunk::putPieceOver(VxExecutionContext& context, VxVariable& target, VxStringRef text, VxRange range,
                           VxExecValue& result)
{
    // Text much longer than the chunk is let go, with its block, as a put of a new string lets it go.
    constexpr uint32_t kKeptSlack = 64;
    const VxStringRef own = target.ownMutableText();
    if (own != nullptr && VxStringIsNative(own) && own != text &&
        VxStringGetLength(own) <= 2 * uint64_t(range.length) + kKeptSlack) {
        // A native piece is moved over the old text where the block has room for it, without the general
        // replacement's layers.
        const VxTextView piece = VxStringGetViewOfRange(text, range).slice(range);
        if (!piece.isNative()     ? VxStringReplaceWithText(own, kVxWholeRange, piece)
            : piece.length() == 1 ? VxStringSetToNativeChar(own, piece.native()[0])
                                  : VxStringSetToNativeText(own, piece))
            return true;
        context.setError();
        return false;
    }
    VxOwnedString piece;
    if (!VxStringMutableCopySubstring(text, range, piece.out()))
        context.setError();
    else
        result.setValue(std::move(piece));
    return false;
}

void VxChunk::narrowWholeText(VxExecutionContext& context, const Resolution& resolution, VxExecValue& value) const
{
    const std::span<const VxChunkDescriptor> named = namedText(resolution);
    if ((m_text.empty() && named.empty()) || resolution.isNarrowed)
        return;
    if (const VxStringRef text = m_isOnePlace && named.empty() ? textOf(value) : nullptr) {
        if (VxRange range; findOnePlace(context, text, range))
            takePiece(context, text, range, value);
        return;
    }

    VxMarkedText mark;
    VxOwnedValue text;
    if (markWhole(context, value, named.empty() && startsWithBytes(m_text), mark) &&
        narrow(context, m_text, named, VxMarkPurpose::Read, mark) && VxStringsCopyMarkedText(context, mark, text))
        value.setValue(std::move(text));
}

VxStringRef VxChunk::textOf(const VxExecValue& value)
{
    if (value.kind() == VxExecValueKind::NameRef)
        return VxNameGetString(value.asName());
    return value.kind() == VxExecValueKind::StringRef ? value.asString() : nullptr;
}

// `line 2 of tText`, `word i of tText` or `item 2 of line i of tText` of a text held as a string needs only to find the
// chunk, and no marking on the way. Places from the end are marked as any other chunk is, with the number evaluated
// once. False, with the error thrown, when the number or the marking fails.
bool VxChunk::findOnePlace(VxExecutionContext& context, VxStringRef text, VxRange& range, VxOwnedString* hold) const
{
    if (m_text.front().kind == VxChunkType::Range)
        return findCharacterRange(context, text, range);
    const VxChunkType type = m_text.front().type;
    int32_t place = 0;
    if (!evalStartHolding(context, m_text.front(), place, text, hold))
        return false;
    if (place >= 1 && m_isCharacterOfLocal && VxStringIsTrivial(text)) {
        // Where every character is one unit, the character is that unit, as finding it would answer.
        range = VxRange{static_cast<uint32_t>(place) - 1, 1}.clampedTo(VxStringGetLength(text));
        return true;
    }
    if (place >= 1) {
        if (!m_sharesOuterPlace) {
            range = VxStringsFindChunkAtPlace(context, type, static_cast<uint32_t>(place), text);
        } else {
            range = findSharedOuterPlace(context, static_cast<uint32_t>(place), text);
            if (m_keepsPlace && keepSharedPiece(context, text, range))
                return true;
        }
    } else if (place != -1 ||
               !VxChunkWalker::findLastSimpleChunk(context, type, text, {0, VxStringGetLength(text)}, range)) {
        VxMarkedText mark(VxRetained(text));
        if (!VxStringsMarkTextChunkByRange(context, type, place, place, VxMarkPurpose::Read, mark))
            return false;
        range = mark.range();
    }
    return findPlacesInside(context, text, range, hold);
}

bool VxChunk::findPlacesInside(VxExecutionContext& context, VxStringRef text, VxRange& range, VxOwnedString* hold) const
{
    if (m_text.size() == 1)
        return true;
    // Units inside whose places are written are found here, and only what they leave is found the general way.
    size_t level = 1;
    if (m_writtenInnerCount != 0 && (level = findNativePlacesFrom(context, 1, text, false, range)) == m_text.size())
        return true;
    return findInnerPlaces(context, text, range, hold, level);
}

size_t VxChunk::findNativePlacesFrom(const VxExecutionContext& context, size_t level, VxStringRef text, bool toWrite,
                                     VxRange& range) const
{
    if (level == 1 && m_writtenInnerCount != 0)
        return level + VxChunkWalker::findNativePlaces(
                           context, std::span(m_writtenInnerPlaces).first(m_writtenInnerCount), text, toWrite, range);
    return findNativePlacesBefore(context, level, m_text.size(), text, toWrite, range);
}

size_t VxChunk::findNativePlacesBefore(const VxExecutionContext& context, size_t level, size_t end, VxStringRef text,
                                       bool toWrite, VxRange& range) const
{
    constexpr size_t kMostUnits = 4;
    std::array<VxChunkPlace, kMostUnits> places;
    size_t count = 0;
    for (; count < places.size() && level + count < end; ++count) {
        const VxChunkDescriptor& descriptor = m_text[level + count];
        int32_t place = 0;
        if (descriptor.kind != VxChunkType::ByExpression || descriptor.end || !takeStart(context, descriptor, place) ||
            place < 1)
            break;
        places[count] = {descriptor.type, static_cast<uint32_t>(place)};
    }
    if (count == 0)
        return level;
    return level + VxChunkWalker::findNativePlaces(context, std::span(places).first(count), text, toWrite, range);
}

// Each number is evaluated once the unit around it is found, as marking the text evaluates them.
bool VxChunk::findInnerPlaces(VxExecutionContext& context, VxStringRef text, VxRange& range, VxOwnedString* hold,
                              size_t level) const
{
    for (const VxChunkDescriptor& descriptor :
         std::span(m_text).subspan(findNativePlacesFrom(context, level, text, false, range))) {
        int32_t place = 0;
        if (!evalStartHolding(context, descriptor, place, text, hold))
            return false;
        range = range.clampedTo(VxStringGetLength(text));
        if (place >= 1) {
            range = VxStringsFindChunkAtPlaceIn(context, descriptor.type, static_cast<uint32_t>(place), text, range);
            continue;
        }
        if (place == -1 && VxChunkWalker::findLastSimpleChunk(context, descriptor.type, text, range, range))
            continue;
        VxMarkedText mark(VxRetained(text));
        mark.start = range.offset;
        mark.finish = range.end();
        if (!VxStringsMarkTextChunkByRange(context, descriptor.type, place, place, VxMarkPurpose::Read, mark))
            return false;
        range = mark.range();
    }
    return true;
}

// `char 1 to 3 of tText` or `char 2 to -1 of tText`: where every character is one unit, the range is the characters'
// own, counted from either end of the text; otherwise the text is marked as any other chunk is, with the numbers
// evaluated once.
bool VxChunk::findCharacterRange(VxExecutionContext& context, VxStringRef text, VxRange& range) const
{
    const VxChunkDescriptor& descriptor = m_text.front();
    auto [first, last] = m_writtenRange;
    if ((first == 0 && !context.evalExprAsInt(*descriptor.start, VxExecErrors::ChunkBadRangeStart, first)) ||
        (last == 0 && !context.evalExprAsInt(*descriptor.end, VxExecErrors::ChunkBadRangeEnd, last)))
        return false;
    const uint32_t length = VxStringGetLength(text);
    if (VxStringIsTrivial(text)) {
        VxRange characters;
        if (VxChunkResolveRangeWithCount(length, first, last, {}, characters)) {
            range = characters.clampedTo(length);
            return true;
        }
    }
    VxMarkedText mark(VxRetained(text));
    if (!VxStringsMarkTextChunkByRange(context, VxChunkType::Character, first, last, VxMarkPurpose::Read, mark))
        return false;
    range = mark.range();
    return true;
}

bool VxChunk::findPlaceInWholeText(VxExecutionContext& context, const Resolution& resolution, VxStringRef text,
                                   VxRange& range) const
{
    if (!resolution.isNarrowed)
        return findOnePlace(context, text, range);
    range = {0, VxStringGetLength(text)};
    return true;
}

VxChunk::FieldLineSearch VxChunk::findFieldLine(VxExecutionContext& context, const Resolution& resolution,
                                                VxFieldLine& line) const
{
    if (resolution.named || resolution.object.object->getType() != VxObjectType::Field || !linesEndAtLineFeeds(context))
        return FieldLineSearch::Unavailable;
    // Every number is evaluated, in the order that marking evaluates them, before the paragraph is borrowed: evaluating
    // one runs no script, but its failure is offered to the debugger, which may. Finding the place evaluates them once
    // more, with the same answers.
    int32_t number = -1; // The last line.
    for (size_t level = m_text.front().kind == VxChunkType::Last ? 1 : 0; level < m_text.size(); ++level) {
        int32_t place = 0;
        if (!evalStart(context, m_text[level], place))
            return FieldLineSearch::Failed;
        if (level == 0)
            number = place;
    }
    return VxFieldChunkFindLine(resolution.object, number, line) ? FieldLineSearch::Found
                                                                 : FieldLineSearch::Unavailable;
}

bool VxChunk::evalFieldLinePiece(VxExecutionContext& context, Resolution& resolution, VxExecValue& value) const
{
    // A text that is only read keeps the places of its lines, which find one faster than the paragraphs do.
    if (VxFieldChunkKeepsUnpatchedText(resolution.object))
        return false;
    VxFieldLine line;
    const FieldLineSearch search = findFieldLine(context, resolution, line);
    if (search == FieldLineSearch::Unavailable)
        return false;
    VxRange range{0, search == FieldLineSearch::Found ? VxStringGetLength(line.text) : 0};
    if (search == FieldLineSearch::Found && findPlacesInside(context, line.text, range, nullptr))
        takePiece(context, line.text, range, value);
    resolution.isNarrowed = true;
    return true;
}

bool VxChunk::markFieldLine(VxExecutionContext& context, const Resolution& resolution, VxMarkPurpose purpose,
                            VxObjectChunk& chunk) const
{
    VxFieldLine line;
    const FieldLineSearch search = findFieldLine(context, resolution, line);
    if (search == FieldLineSearch::Unavailable)
        return false;
    if (search == FieldLineSearch::Failed) {
        context.throwError(VxExecErrors::ChunkCannotMark);
        return true;
    }
    static_cast<VxObjectPart&>(chunk) = resolution.object;
    chunk.type = finestType(m_text);
    chunk.markOffset = line.start;
    chunk.mark = VxMarkedText(VxRetained(line.text));
    if (!narrow(context, std::span(m_text).subspan(1), {}, purpose, chunk.mark))
        context.throwError(VxExecErrors::ChunkCannotMark);
    // The change may edit the paragraph's text where it lies.
    chunk.mark.text.reset();
    // A line deleted whole takes the line feed after it, or else the one before it.
    if (m_text.size() == 1 && purpose == VxMarkPurpose::Delete) {
        if (line.isLast && line.start > 0)
            --chunk.markOffset;
        if (!line.isLast || line.start > 0)
            ++chunk.mark.finish;
    }
    return true;
}

bool VxChunk::evalWholeText(VxExecutionContext& context, VxExecValue& value, Resolution& resolution)
{
    if (m_source && !hasObjectDescriptors())
        return context.evalExpr(*m_source, VxExecErrors::ChunkCannotGetSource, value);
    if (m_destination)
        return context.evalExpr(*m_destination, VxExecErrors::ChunkCannotGetDestination, value);

    if (m_owned && !hasObjectDescriptors()) {
        const auto [object, part] = m_owned->resolveObject(context);
        if (object == nullptr)
            return fail(context, VxExecErrors::ChunkBadObject);
        return object->getProperty(context, part, VxPropertyId::Owner, nullptr, false, value);
    }
    if (isUrl()) {
        VxOwnedString url;
        return evalUrl(context, *m_url, VxExecErrors::ChunkCannotGetDestination, url) && fetchUrl(context, url, value);
    }

    resolution = resolve(context);
    if (resolution.object.object == nullptr)
        return fail(context, VxExecErrors::ChunkCannotFindObject);
    if (m_isQuietLinePlace && evalFieldLinePiece(context, resolution, value))
        return !context.hasError();
    return evalTextOfResolved(context, resolution, value);
}

bool VxChunk::evalTextOfResolved(VxExecutionContext& context, const Resolution& resolution, VxExecValue& value) const
{
    VxOwnedString text;
    if (hasTextFunctionHead())
        VxFieldChunkEvalFunction(context, m_function, text);
    else if (!VxInterfaceEvalTextOfContainer(context, resolution.object, text))
        return false;
    value.setValue(std::move(text));
    return !context.hasError();
}

void VxChunk::evalCountingFieldLines(VxExecutionContext& context, VxExecValue& value, std::optional<uint32_t>& lines)
{
    const Resolution resolution = resolve(context);
    if (resolution.object.object == nullptr)
        return (void)fail(context, VxExecErrors::ChunkCannotFindObject);
    // A reference held as text may go on to a piece of the text, which the general way narrows to.
    if (uint32_t count = 0;
        !resolution.named && linesEndAtLineFeeds(context) && VxFieldChunkCountLines(resolution.object, count)) {
        lines = count;
        return;
    }
    if (evalTextOfResolved(context, resolution, value))
        narrowWholeText(context, resolution, value);
}

bool VxChunk::markVariable(VxExecutionContext& context, VxMarkPurpose purpose, VxVariableChunk& chunk)
{
    if (!m_destination)
        return fail(context, VxExecErrors::ChunkBadContainer);
    // The subscripts are evaluated once, so that the element that was marked is the one that is changed.
    if (!m_destination->evalContainer(context, chunk.container))
        return fail(context, VxExecErrors::ChunkCannotGetVariable);
    chunk.type = finestType(m_text);
    if (m_text.empty())
        return true;

    if (purpose == VxMarkPurpose::Write)
        chunk.container.variable()->clearNeverAssigned();
    if (!markWhole(context, chunk.container.evalExecValue(context), startsWithBytes(m_text), chunk.mark))
        return fail(context, VxExecErrors::ChunkCannotGetVariable);
    return narrow(context, m_text, {}, purpose, chunk.mark) || fail(context, VxExecErrors::ChunkCannotMark);
}

bool VxChunk::markUrl(VxExecutionContext& context, VxMarkPurpose purpose, VxUrlChunk& chunk)
{
    if (!m_url)
        return fail(context, VxExecErrors::ChunkBadExpression);
    if (!evalUrl(context, *m_url, VxExecErrors::ChunkBadExpression, chunk.url))
        return false;
    chunk.type = finestType(m_text);
    if (m_text.empty())
        return true;

    VxExecValue contents;
    VxOwnedString text;
    if (fetchUrl(context, chunk.url, contents) && context.convertExecValue(contents, text)) {
        chunk.mark = VxMarkedText(std::move(text));
        if (narrow(context, m_text, {}, purpose, chunk.mark))
            return true;
    }
    return fail(context, VxExecErrors::ChunkCannotMark);
}

std::span<const VxChunkDescriptor> VxChunk::namedText(const Resolution& resolution)
{
    if (!resolution.named)
        return {};
    return resolution.named->m_text;
}

bool VxChunk::namesText(const Resolution& resolution) const
{
    return isTextChunk() || !namedText(resolution).empty();
}

bool VxChunk::namesWholeLines(const VxObjectChunk& chunk) const
{
    using enum VxFunctionId;
    if (m_text.empty() && m_head == VxChunkHead::Function)
        return m_function == ClickLine || m_function == FoundLine || m_function == MouseLine ||
               m_function == SelectedLine;
    return chunk.type == VxChunkType::Line;
}

bool VxChunk::markObject(VxExecutionContext& context, VxMarkPurpose purpose, VxObjectChunk& chunk)
{
    const Resolution resolution = resolve(context);
    if (resolution.object.object == nullptr)
        return fail(context, VxExecErrors::ChunkCannotFindObject);
    return markResolved(context, resolution, purpose, chunk);
}

bool VxChunk::markObjectToChange(VxExecutionContext& context, VxMarkPurpose purpose, VxObjectChunk& chunk)
{
    const Resolution resolution = resolve(context);
    if (resolution.object.object == nullptr)
        return fail(context, VxExecErrors::ChunkCannotFindObject);
    return markResolvedRange(context, resolution, purpose, chunk);
}

bool VxChunk::markResolvedRange(VxExecutionContext& context, const Resolution& resolution, VxMarkPurpose purpose,
                                VxObjectChunk& chunk)
{
    if (m_isQuietLinePlace && markFieldLine(context, resolution, purpose, chunk))
        return !context.hasError();
    if (!markResolved(context, resolution, purpose, chunk))
        return false;
    // A field is changed by the range alone. Letting go of its text here leaves the text that the field keeps with the
    // field alone, which can then patch it where it lies instead of copying it.
    if (chunk.object->getType() == VxObjectType::Field)
        chunk.mark.text.reset();
    return true;
}

bool VxChunk::markResolved(VxExecutionContext& context, const Resolution& resolution, VxMarkPurpose purpose,
                           VxObjectChunk& chunk)
{
    static_cast<VxObjectPart&>(chunk) = resolution.object;
    if (!namesText(resolution))
        return true;
    if (!VxObjectTypeHasText(chunk.object->getType()))
        return fail(context, VxExecErrors::ChunkNotContainer);

    VxOwnedString text;
    if (!VxInterfaceEvalTextOfContainer(context, chunk, text))
        return false;
    chunk.mark = VxMarkedText(std::move(text));
    const std::span<const VxChunkDescriptor> named = namedText(resolution);
    chunk.type = std::max(finestType(m_text), named.empty() ? VxChunkType::None : named.back().type);

    if (hasTextFunctionHead()) {
        chunk.type = VxChunkType::Character;
        if (chunk.object->getType() == VxObjectType::Field) {
            const VxRange range = VxFieldChunkOfFunction(chunk, m_function).clampedTo(chunk.mark.finish);
            chunk.mark.start = range.offset;
            chunk.mark.finish = range.end();
        }
    }
    // Evaluating the chunk numbers may run a handler that deletes the object.
    const VxObjectHandle object = chunk.object;
    return (narrow(context, m_text, named, purpose, chunk.mark) && object) ||
           fail(context, VxExecErrors::ChunkCannotMark);
}
