// Text as a run of chunks between delimiters.

#include <vector>

#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/string/matching.h"

using namespace VxTextMatching;

namespace {

// The result works on views of both strings, so neither may be changed while it is in use.
Occurrences delimitersIn(VxStringRef self, VxRange range, VxStringRef delimiter, VxStringOptions options)
{
    const VxTextView needle = VxStringGetView(delimiter);
    return {VxStringGetView(self), range, needle, optionsForDelimiter(needle, options)};
}

// Needs start to be no greater than end, as the unsigned difference would otherwise wrap.
constexpr VxRange between(uint32_t start, uint32_t end)
{
    return {start, end - start};
}

// Stops, with false, when `visit` fails for a chunk.
bool forEachChunk(Occurrences delimiters, auto visit)
{
    // The rest begins after the last delimiter found, so a delimiter at the very end adds no empty
    // chunk: "a,b," gives "a" and "b", while ",a" gives "" and "a". An empty range gives no chunk
    // at all.
    while (delimiters.rest().length != 0) {
        // Kept before next() moves the rest on, because the chunk starts where the old rest did.
        const VxRange rest = delimiters.rest();
        if (!delimiters.next())
            return visit(rest);
        if (!visit(between(rest.offset, delimiters.last().offset)))
            return false;
    }
    return true;
}

// Copies what lies before the gap and what lies after it, leaving out the gap itself. A gap at or
// past the end leaves the whole string as head and an empty tail.
bool divideAround(VxStringRef self, VxRange gap, VxStringRef& head, VxStringRef& tail)
{
    gap = gap.clampedTo(self->length);
    // Held here until the tail is made too, so that head is not set when the second copy fails.
    VxOwnedString first;
    if (!VxStringCopySubstring(self, gap.offset < self->length ? VxRange{0, gap.offset} : kVxWholeRange, first.out()) ||
        !VxStringCopySubstring(self, between(gap.end(), self->length), tail))
        return false;
    head = first.take();
    return true;
}

// The keys and values of the elements, held in the order of the text, to be stored at once.
struct Pairs {
    Pairs() = default;
    // The destructor releases every key and value, so a copy would release them a second time.
    Pairs(const Pairs&) = delete;
    Pairs& operator=(const Pairs&) = delete;
    ~Pairs()
    {
        for (const VxNameRef key : keys)
            VxValueRelease(key);
        for (const VxValueRef value : values)
            VxValueRelease(value);
    }

    std::vector<VxNameRef> keys;
    std::vector<VxValueRef> values;
};

bool readPair(Pairs& pairs, VxStringRef self, VxRange element, VxStringRef keyDelimiter, VxStringOptions options)
{
    // The key delimiter has only to begin inside the element.
    VxRange gap;
    // The search runs past the element by the delimiter's length, and a match that starts outside
    // is then refused. In "k=,v" split at "," with key delimiter "=,", the element is {0, 2} and
    // the match {1, 2}: the key is "k", and the value, cut off at the element's end, is empty.
    // Without a match the whole element is the key and the value is empty.
    if (!VxStringFind(self, {element.offset, element.length + keyDelimiter->length}, keyDelimiter, options, gap) ||
        gap.offset >= element.end())
        gap = {element.end(), 0};

    // The key's name is found by its text where it lies, which makes a string only for a name that is new.
    const VxTextView keyText = VxStringGetView(self).slice(between(element.offset, gap.offset));
    VxOwnedName key;
    VxOwnedString value;
    if (!(keyText.isNative() ? VxNameCreateWithNativeChars(keyText.native(), keyText.length(), key.out())
                             : VxNameCreateWithChars(keyText.units(), keyText.length(), key.out())) ||
        !VxStringCopySubstring(self, between(std::min(gap.end(), element.end()), element.end()), value.out()))
        return false;
    // Both are pushed only once both exist, so the lists stay equally long; the store in
    // VxStringSplit passes the values as a bare pointer, with no count of their own.
    pairs.keys.push_back(key.take());
    pairs.values.push_back(value.take());
    return true;
}

} // namespace

// The unit at the index falls into neither part: "abcd" at 1 gives "a" and "cd".
bool VxStringDivideAtIndex(VxStringRef self, uint32_t index, VxStringRef& head, VxStringRef& tail)
{
    return divideAround(self, {index, 1}, head, tail);
}

bool VxStringDivideAtChar(VxStringRef self, char32_t codepoint, VxStringOptions options, VxStringRef& head,
                          VxStringRef& tail)
{
    const VxTextView text = VxStringGetView(self);
    VxRange gap;
    // When the character is absent, an empty gap at the end makes head the whole text and tail
    // empty.
    if (!find(text, kVxWholeRange, CodepointNeedle(codepoint, text), options, gap))
        gap = {text.length(), 0};
    return divideAround(self, gap, head, tail);
}

std::vector<VxRange> VxStringBreakIntoChunks(VxStringRef self, char32_t delimiter, VxStringOptions options)
{
    // Empty text is answered here with one empty chunk, since forEachChunk would visit none.
    const VxTextView text = VxStringGetView(self);
    if (text.empty())
        return {VxRange{0, 0}};
    std::vector<VxRange> chunks;
    forEachChunk({text, kVxWholeRange, CodepointNeedle(delimiter, text), options}, [&](VxRange chunk) {
        chunks.push_back(chunk);
        return true;
    });
    return chunks;
}

// Finds the needle after `skip` delimiters and sets index to the number of delimiters before it,
// counted from the start of the range. In "a,b,c" with skip 1, "c" matches at 4, one more
// delimiter is passed and index is 2. The pointers found, before and after may each be null.
bool VxStringDelimitedOffset(VxStringRef self, VxRange range, VxStringRef needle, VxStringRef delimiter, uint32_t skip,
                             VxStringOptions options, uint32_t& index, VxRange* found, VxRange* before, VxRange* after)
{
    if (VxStringIsEmpty(needle))
        return false;
    Occurrences skipped = delimitersIn(self, range, delimiter, options);
    VxRange match;
    if (skipped.skip(skip) < skip || !VxStringFind(self, skipped.rest(), needle, options, match))
        return false;

    Occurrences passed = delimitersIn(self, between(skipped.rest().offset, match.offset), delimiter, options);
    index = skip + passed.skip();
    if (found)
        *found = match;
    // The delimiter nearest before the match is among those just passed, if there were any;
    // otherwise it is the last one skipped.
    if (before)
        *before = index > skip ? passed.last() : skipped.last();
    // With no delimiter after the match, `after` becomes an empty range at the end of the region.
    const uint32_t end = skipped.rest().end();
    if (after && !VxStringFind(self, between(match.end(), end), delimiter, options, *after))
        *after = {end, 0};
    return true;
}

VxRange VxStringForwardDelimitedRegion(VxStringRef self, VxRange range, VxStringRef delimiter, uint32_t first,
                                       uint32_t count, VxStringOptions options)
{
    Occurrences delimiters = delimitersIn(self, range, delimiter, options);
    // With too few delimiters to reach the first chunk, the answer is an empty range at the
    // region's end.
    if (delimiters.skip(first) < first)
        return {delimiters.rest().end(), 0};
    if (count == 0)
        return {0, 0};
    // Saved before the second skip moves it. For "a,b,c,d" with first 1 and count 2, the rest
    // starts at 2 and the last delimiter passed is at 5, giving {2, 3}, "b,c". If fewer than count
    // delimiters remain, the region runs to the end.
    const VxRange rest = delimiters.rest();
    return delimiters.skip(count) < count ? rest : between(rest.offset, delimiters.last().offset);
}

bool VxStringSplit(VxStringRef self, VxStringRef elementDelimiter, VxStringRef keyDelimiterOrNull,
                   VxStringOptions options, VxArrayRef& array)
{
    if (VxStringIsEmpty(self))
        return VxArrayCopy(kVxEmptyArray, array);

    VxOwnedArray elements;
    const Occurrences delimiters = delimitersIn(self, kVxWholeRange, elementDelimiter, options);
    if (keyDelimiterOrNull != nullptr) {
        Pairs pairs;
        const auto read = [&](VxRange element) { return readPair(pairs, self, element, keyDelimiterOrNull, options); };
        // Keys are compared with case, as they are in every split.
        return forEachChunk(delimiters, read) && VxArrayCreateMutable(elements.out()) &&
               VxArrayStoreValues(elements, true, pairs.keys, pairs.values.data()) && VxArrayCopy(elements, array);
    }
    // Raised before each store, so the elements are numbered from 1.
    int32_t index = 0;
    const auto store = [&](VxRange element) {
        VxOwnedString value;
        return VxStringCopySubstring(self, element, value.out()) && VxArrayStoreValueAtIndex(elements, ++index, value);
    };
    // The array must exist before the first chunk is stored, and it is copied out last, so a
    // failure on the way leaves `array` unset.
    return VxArrayCreateMutable(elements.out()) && forEachChunk(delimiters, store) && VxArrayCopy(elements, array);
}

bool VxStringSplitByDelimiter(VxStringRef self, VxStringRef delimiter, VxStringOptions options, VxProperListRef& list)
{
    if (VxStringIsEmpty(self))
        return VxProperListCopy(kVxEmptyProperList, list);

    VxOwnedProperList elements;
    const auto push = [&](VxRange element) {
        VxOwnedString value;
        return VxStringCopySubstring(self, element, value.out()) && VxProperListPushElementOntoBack(elements, value);
    };
    // Same order as in VxStringSplit: create, fill, then copy out.
    return VxProperListCreateMutable(elements.out()) &&
           forEachChunk(delimitersIn(self, kVxWholeRange, delimiter, options), push) &&
           VxProperListCopy(elements, list);
}
