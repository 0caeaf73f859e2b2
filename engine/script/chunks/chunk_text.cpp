// Reads and writes the text that a chunk names.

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
#include "engine/script/chunks/remembered_control.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/variable_reference.h"
#include "foundation/text_chunks.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Descriptors = std::vector<VxChunkDescriptor>;

bool fail(VxExecutionContext& context, VxExecError code)
{
    context.throwError(code);
    return false;
}

// Whether a field's lines are its paragraphs, which no line feed can be inside.
bool linesEndAtLineFeeds(const VxExecutionContext& context)
{
    const VxStringRef delimiter = context.lineDelimiter();
    return VxStringGetLength(delimiter) == 1 && VxStringGetCharAtIndex(delimiter, 0) == '\n';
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

// The piece of the text as a string of its own, for a chunk's value.
void takePiece(VxExecutionContext& context, VxStringRef text, VxRange range, VxExecValue& result)
{
    if (VxOwnedString piece; VxStringCopySubstring(text, range, piece.out()))
        result.setValue(std::move(piece));
    else
        context.setError();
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

// Narrows the mark through two lists, each in order of unit. Where both have a unit, the second's descriptor counts.
bool narrow(VxExecutionContext& context, std::span<const VxChunkDescriptor> own,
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

VxChunkType finestType(const Descriptors& descriptors)
{
    return descriptors.empty() ? VxChunkType::None : descriptors.back().type;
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

[[gnu::always_inline]] inline VxObjectPart VxChunk::findWholeRememberedControl(const VxExecutionContext& context)
{
    if (!namesWholeControlOfThisCard() || !m_elements.empty() || m_destination)
        return {};
    return findRememberedControl(context);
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
