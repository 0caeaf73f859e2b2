// Replacing every occurrence of a pattern, in one pass.

#include <algorithm>
#include <span>

#include "foundation/string/matching.h"
#include "foundation/string/storage.h"

namespace {

// Overwrites in place and keeps the length, so it needs no memory and cannot fail. The text must
// already be direct and native. The gap is closed first because the span takes `length` characters
// in a row, and would otherwise cover the gap and miss the end.
void replaceNativeChar(VxStringRef self, VxNativeChar from, VxNativeChar to, bool caseless)
{
    VxStringStorage::closeGap(self);
    const std::span chars(VxStringStorage::nativeChars(self), self->length);
    if (caseless) {
        const VxNativeChar lower = VxNativeCharLowercase(from);
        // Each character is lowered for the comparison only, and `to` is written as given: 'A' to
        // 'x' turns "aAb" into "xxb".
        std::ranges::replace(chars, lower, to, VxNativeCharLowercase);
    } else {
        std::ranges::replace(chars, from, to);
    }
    VxStringStorage::textChanged(self);
}

// The text is built apart and taken over at the end, so a failure on the way leaves the characters
// of `self` as they were.
bool rebuild(VxStringRef self, VxTextView pattern, VxTextView replacement, VxStringOptions options)
{
    const VxTextView text = VxStringGetView(self);
    VxTextMatching::Occurrences matches(text, kVxWholeRange, pattern, options);
    if (!matches.next())
        return true;

    VxOwnedString result;
    if (!VxStringMutableCopySubstring(self, {0, 0}, result.out()))
        return false;
    uint32_t copied = 0;
    do {
        // With ", " replaced by ";" in "one, two, six", `copied` goes from 0 to 5 to 10, and "six"
        // is added after the loop. The walk reads the old text, so a replacement that contains the
        // pattern is not replaced again.
        if (!VxStringAppendText(result, text.slice({copied, matches.last().offset - copied})) ||
            !VxStringAppendText(result, replacement))
            return false;
        copied = matches.last().end();
    } while (matches.next());
    if (!VxStringAppendText(result, text.from(copied)))
        return false;
    // This frees the buffer that `text` and `matches` look into, so nothing may read them
    // afterwards.
    VxStringStorage::takeText(self, std::move(result));
    return true;
}

bool createWithCodepoint(char32_t codepoint, VxOwnedString& string)
{
    return VxStringCreateMutable(0, string.out()) && VxStringAppendCodepoint(string, codepoint);
}

} // namespace

bool VxStringFindAndReplace(VxStringRef self, VxStringRef pattern, VxStringRef replacement, VxStringOptions options)
{
    // The characters may be shared with a snapshot, which must not see the edit.
    if (!VxStringStorage::makeDirect(self))
        return false;
    if (VxStringIsNative(self) && VxStringCantBeEqualToNative(pattern, options))
        return true;

    if (!VxStringIsNative(self) || !VxStringIsNative(pattern) || !VxStringIsNative(replacement)) {
        if (!VxStringStorage::widenToUnicode(self))
            return false;
    } else if (pattern->length == 1 && replacement->length == 1) {
        replaceNativeChar(self, VxStringGetNativeCharAtIndex(pattern, 0), VxStringGetNativeCharAtIndex(replacement, 0),
                          VxStringOptionsFoldCase(options));
        return true;
    }
    return rebuild(self, VxStringGetView(pattern), VxStringGetView(replacement), options);
}

bool VxStringFindAndReplaceChar(VxStringRef self, char32_t from, char32_t to, VxStringOptions options)
{
    if (options != VxStringOptions::Exact || std::max(from, to) > kVxLastSingleUnitCodepoint) {
        VxOwnedString pattern;
        VxOwnedString replacement;
        return createWithCodepoint(from, pattern) && createWithCodepoint(to, replacement) &&
               VxStringFindAndReplace(self, pattern, replacement, options);
    }

    // Looking first spares a string without `from` the copy that `makeDirect` may make. It also
    // ensures that `from` has a native form, on which the lossy mapping below relies.
    if (uint32_t offset; VxStringIsNative(self) && !VxStringFirstIndexOfChar(self, from, 0, options, offset))
        return true;
    if (!VxStringStorage::makeDirect(self))
        return false;
    if (VxNativeChar native = 0; VxStringIsNative(self) && VxUnicodeCharMapToNative(char16_t(to), native)) {
        replaceNativeChar(self, VxUnicodeCharMapToNativeLossy(char16_t(from)), native, false);
        return true;
    }
    if (!VxStringStorage::widenToUnicode(self))
        return false;
    // Text that was wide already comes through the widening untouched, and may still have a gap.
    VxStringStorage::closeGap(self);
    std::ranges::replace(std::span(VxStringStorage::units(self), self->length), char16_t(from), char16_t(to));
    VxStringStorage::textChanged(self);
    return true;
}
