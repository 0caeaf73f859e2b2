// Equality, order and search on strings.

#include "foundation/string.h"
#include "foundation/string/matching.h"
#include "foundation/unicode/native_charset.h"
#include "foundation/unicode/text_compare.h"

using namespace VxTextMatching;

namespace {

VxTextView view(VxStringRef self)
{
    return VxStringGetView(self);
}

// `measure` is `sharedPrefix` or `sharedSuffix`, which share one signature. `matched` may be null,
// and is written only when all of the affix agrees.
bool hasAffix(decltype(sharedPrefix) measure, VxStringRef self, VxTextView affix, VxStringOptions options,
              uint32_t* matched = nullptr)
{
    uint32_t length;
    if (!measure(view(self), affix, options, length))
        return false;
    if (matched)
        *matched = length;
    return true;
}

// The search gets the whole text and the range apart, not a slice, so `offset` counts from the
// start of the string. It is left as it was when nothing is found.
bool indexOf(decltype(find) search, VxStringRef self, VxRange range, VxTextView needle, VxStringOptions options,
             uint32_t& offset)
{
    VxRange found;
    if (!search(view(self), range, needle, options, found))
        return false;
    offset = found.offset;
    return true;
}

// Apart from the short texts' way, so that comparing those saves no registers for it.
[[gnu::noinline]] bool isEqualOutOfLine(VxStringRef self, VxStringRef other, VxStringOptions options)
{
    return isEqual(view(self), view(other), options);
}

} // namespace

bool VxStringIsEqualTo(VxStringRef self, VxStringRef other, VxStringOptions options)
{
    // A mutable string and the snapshot taken of it point at the same characters, so this answers
    // for them without reading any.
    if (self->chars == other->chars)
        return true;
    // Short native texts, as labels, names and words mostly are, are compared where they lie, a character at a time,
    // as matching compares native texts: of one length, and each character the same, or the same in lower case when
    // case does not count.
    constexpr uint32_t kShortText = 16;
    // Joining the flags tests both strings at once: a wide text or a gap in either rules out plain
    // indexing. Only the length of `self` is tested, since a longer `other` fails the next check:
    // 5 against 40 ends there, while 40 against 5 goes out of line.
    if (((self->flags | other->flags) & (__VxString::kNotNative | __VxString::kGap)) == 0 &&
        self->length <= kShortText) {
        // Lengths may decide only because both texts are native, where lower case maps one
        // character to one character. Other texts must not be turned away like this, so they are
        // left to matching.
        if (self->length != other->length)
            return false;
        const auto* left = static_cast<const VxNativeChar*>(self->chars);
        const auto* right = static_cast<const VxNativeChar*>(other->chars);
        const bool caseless = VxStringOptionsFoldCase(options);
        for (uint32_t index = 0; index < self->length; ++index) {
            // The table is read only for characters that differ: 'A' and 'a' both give 'a' and
            // pass when case is ignored.
            if (left[index] != right[index] &&
                (!caseless || VxNativeCharLowercase(left[index]) != VxNativeCharLowercase(right[index])))
                return false;
        }
        return true;
    }
    return isEqualOutOfLine(self, other, options);
}

bool VxStringIsEqualToNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count, VxStringOptions options)
{
    return isEqual(view(self), {chars, count}, options);
}

bool VxStringIsEqualToCString(VxStringRef self, std::string_view native, VxStringOptions options)
{
    return isEqual(view(self), VxTextView(native), options);
}

// The range has to equal the whole of `other`; beginning with it or containing it is not enough.
bool VxStringSubstringIsEqualTo(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options)
{
    return isEqual(view(self).slice(range), view(other), options);
}

bool VxStringSubstringIsEqualToSubstring(VxStringRef self, VxRange range, VxStringRef other, VxRange otherRange,
                                         VxStringOptions options)
{
    return isEqual(view(self).slice(range), view(other).slice(otherRange), options);
}

// True is certain, false means only that equality is possible. With options other than `Exact` the
// answer is false whatever the characters are, so a caller may skip work on true but must still
// compare on false.
bool VxStringCantBeEqualToNative(VxStringRef self, VxStringOptions options)
{
    return options == VxStringOptions::Exact && !VxStringCanBeNative(self);
}

int32_t VxStringCompareTo(VxStringRef self, VxStringRef other, VxStringOptions options)
{
    return compare(view(self), view(other), options);
}

uint32_t VxStringHash(VxStringRef self, VxStringOptions options)
{
    return VxUnicodeHash(view(self), options);
}

bool VxStringBeginsWith(VxStringRef self, VxStringRef prefix, VxStringOptions options, uint32_t* matched)
{
    return hasAffix(sharedPrefix, self, view(prefix), options, matched);
}

bool VxStringEndsWith(VxStringRef self, VxStringRef suffix, VxStringOptions options, uint32_t* matched)
{
    return hasAffix(sharedSuffix, self, view(suffix), options, matched);
}

bool VxStringBeginsWithCString(VxStringRef self, std::string_view native, VxStringOptions options)
{
    return hasAffix(sharedPrefix, self, VxTextView(native), options);
}

bool VxStringEndsWithCString(VxStringRef self, std::string_view native, VxStringOptions options)
{
    return hasAffix(sharedSuffix, self, VxTextView(native), options);
}

// Here `matched` is of use on failure too, unlike in `VxStringBeginsWith`: "abcd" against "abx"
// answers false with 2 matched. It counts from the start of the range, not of the string.
bool VxStringSharedPrefix(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options,
                          uint32_t& matched)
{
    return sharedPrefix(view(self).slice(range), view(other), options, matched);
}

// `matched` counts back from the end of the range: "abcd" against "xcd" answers false with 2.
bool VxStringSharedSuffix(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options,
                          uint32_t& matched)
{
    return sharedSuffix(view(self).slice(range), view(other), options, matched);
}

bool VxStringContains(VxStringRef self, VxStringRef needle, VxStringOptions options)
{
    return VxStringSubstringContains(self, kVxWholeRange, needle, options);
}

bool VxStringSubstringContains(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options)
{
    VxRange found;
    // The null test must stay first, so that no view is taken of a missing needle; a null needle
    // is simply not contained.
    return needle != nullptr && find(view(self), range, view(needle), options, found);
}

bool VxStringFind(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options, VxRange& found)
{
    // A delimiter such as "," is matched exactly even if the caller ignores case, while "a" keeps
    // the caller's options. The index functions below pass their options on unchanged.
    return find(view(self), range, view(needle), optionsForDelimiter(view(needle), options), found);
}

// A match may begin at `after` itself, and the largest length stands for the rest of the text: "a"
// in "banana" after 2 is found at 3.
bool VxStringFirstIndexOf(VxStringRef self, VxStringRef needle, uint32_t after, VxStringOptions options,
                          uint32_t& offset)
{
    return indexOf(find, self, {after, UINT32_MAX}, view(needle), options, offset);
}

bool VxStringFirstIndexOfStringInRange(VxStringRef self, VxStringRef needle, VxRange range, VxStringOptions options,
                                       uint32_t& offset)
{
    return indexOf(find, self, range, view(needle), options, offset);
}

// A match must end at or before `before`, not just begin there: "na" in "banana" before 5 is found
// at 2, as the one at 4 ends at 6.
bool VxStringLastIndexOf(VxStringRef self, VxStringRef needle, uint32_t before, VxStringOptions options,
                         uint32_t& offset)
{
    return indexOf(findLast, self, {0, before}, view(needle), options, offset);
}

bool VxStringLastIndexOfStringInRange(VxStringRef self, VxStringRef needle, VxRange range, VxStringOptions options,
                                      uint32_t& offset)
{
    return indexOf(findLast, self, range, view(needle), options, offset);
}

bool VxStringFirstIndexOfChar(VxStringRef self, char32_t codepoint, uint32_t after, VxStringOptions options,
                              uint32_t& offset)
{
    return VxStringFirstIndexOfCharInRange(self, codepoint, {after, UINT32_MAX}, options, offset);
}

// The needle is built in the storage form of `self`, and is empty when native text cannot hold the
// code point, which makes the answer false. It is a temporary that the view points into, and it
// lives until the search has returned.
bool VxStringFirstIndexOfCharInRange(VxStringRef self, char32_t codepoint, VxRange range, VxStringOptions options,
                                     uint32_t& offset)
{
    return indexOf(find, self, range, CodepointNeedle(codepoint, view(self)), options, offset);
}

bool VxStringLastIndexOfChar(VxStringRef self, char32_t codepoint, uint32_t before, VxStringOptions options,
                             uint32_t& offset)
{
    return indexOf(findLast, self, {0, before}, CodepointNeedle(codepoint, view(self)), options, offset);
}

// Occurrences are counted without overlap, so "aa" is found twice in "aaaa" and once in "aaa".
uint32_t VxStringCount(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options)
{
    return Occurrences(view(self), range, view(needle), optionsForDelimiter(view(needle), options)).skip();
}

uint32_t VxStringCountChar(VxStringRef self, VxRange range, char32_t codepoint, VxStringOptions options)
{
    // `Occurrences` keeps a view into the needle, so both have to live in this one expression. A
    // named `Occurrences` made from a temporary needle would outlive the character that it looks
    // for.
    return Occurrences(view(self), range, CodepointNeedle(codepoint, view(self)), options).skip();
}

bool VxStringWildcardMatch(VxStringRef self, VxRange range, VxStringRef pattern, VxStringOptions options)
{
    // The matcher sees the slice alone, so the pattern cannot reach text outside the range.
    return VxUnicodeWildcardMatch(view(self).slice(range), view(pattern), options);
}
