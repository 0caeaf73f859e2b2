// Every insertion and removal is the replacement of a range.

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "foundation/memory.h"
#include "foundation/string/storage.h"
#include "foundation/unicode/case_mapping.h"

namespace {

constexpr uint32_t kEnd = UINT32_MAX;

// Whether changing the string could move or free the text.
bool dependsOn(VxTextView text, VxStringRef self)
{
    if ((self->flags & __VxString::kIndirect) && (self->direct->flags & __VxString::kHasOtherForm))
        return true;
    const size_t unit = VxStringIsNative(self) ? sizeof(VxNativeChar) : sizeof(char16_t);
    return uintptr_t(text.storage()) - uintptr_t(self->chars) < VxStringStorage::storedLength(self) * unit;
}

bool prepareToHold(VxStringRef self, VxTextView text)
{
    return VxStringStorage::makeDirect(self) &&
           (!VxStringIsNative(self) || VxStringStorage::fitsNative(text) || VxStringStorage::widenToUnicode(self));
}

bool insert(VxStringRef self, uint32_t index, VxTextView text)
{
    return VxStringReplaceWithText(self, {index, 0}, text);
}

bool changeCase(VxStringRef self, const std::array<VxNativeChar, 256>& nativeTable, auto mapUnits)
{
    if (!VxStringIsNative(self)) {
        std::u16string mapped;
        return mapUnits(VxStringGetView(self).unitsView(), mapped) &&
               VxStringReplaceWithText(self, kVxWholeRange, VxTextView(mapped));
    }
    if (!VxStringStorage::makeDirect(self))
        return false;
    VxStringStorage::closeGap(self);
    for (VxNativeChar& character : std::span(VxStringStorage::nativeChars(self), self->length))
        character = nativeTable[character];
    VxStringStorage::textChanged(self);
    return true;
}

// Writes native text over the whole of a native string that has room for it; out of line, so that a lone character
// written over costs only its tests.
[[gnu::noinline]] bool overwriteNativeChars(VxStringRef self, VxTextView text)
{
    VxNativeChar* const chars = VxStringStorage::nativeChars(self);
    std::memcpy(chars, text.native(), text.length());
    chars[text.length()] = 0;
    self->length = text.length();
    VxStringStorage::textChanged(self);
    return true;
}

// The whole text of a native string that has a buffer of its own, written over in place: a variable filled again and
// again, as by a loop that reads line after line, keeps its buffer.
bool overwrittenInPlace(VxStringRef self, VxRange range, VxTextView text)
{
    if (range.offset != 0 || range.length < self->length || !text.isNative() || !VxStringIsNative(self) ||
        (self->flags & __VxString::kIndirect) || text.length() > self->capacity || dependsOn(text, self))
        return false;
    // A gap in the old text is room like any other.
    self->flags &= ~__VxString::kGap;
    // A lone character, as a loop over characters hands its variable, is written without a call.
    if (text.length() != 1)
        return overwriteNativeChars(self, text);
    VxNativeChar* const chars = VxStringStorage::nativeChars(self);
    chars[0] = text.native()[0];
    chars[1] = 0;
    self->length = 1;
    VxStringStorage::textChanged(self);
    return true;
}

VxStringStorage::Removed removalIn(VxStringRef self, VxRange range)
{
    using enum VxStringStorage::Removed;
    if (range.length == 0)
        return Nothing;
    if (VxStringIsNative(self))
        return NativeOnly;
    const VxTextView removed = VxStringGetViewOfRange(self, range).slice(range);
    return VxStringStorage::fitsNative(removed) ? NativeOnly : NotNative;
}

// Out of line, so that the whole text rewritten in place costs no more than its own test.
[[gnu::noinline]] bool replaceRange(VxStringRef self, VxRange range, VxTextView text)
{
    VxOwnedString independent;
    if (dependsOn(text, self)) {
        if (!VxStringCreateWithText(text, independent.out()))
            return false;
        text = VxStringGetView(independent);
    }
    range = range.clampedTo(self->length);
    const VxStringStorage::Removed removed = removalIn(self, range);
    if (!prepareToHold(self, text) || !VxStringStorage::resizeRange(self, range, text.length()))
        return false;
    VxStringStorage::write(self, range.offset, text);
    VxStringStorage::rangeChanged(self, {range.offset, text.length()}, removed);
    return true;
}

// Native text before a short native text with room after it, as a number is padded with zeros a character at a time:
// the text moves up in its block, as the general way moves text that short.
[[gnu::noinline]] bool prependNativeChars(VxStringRef self, VxTextView text)
{
    VxNativeChar* const chars = VxStringStorage::nativeChars(self);
    std::memmove(chars + text.length(), chars, self->length + 1);
    std::memcpy(chars, text.native(), text.length());
    self->length += text.length();
    self->flags &= ~__VxString::kGapJoined;
    VxStringStorage::rangeChanged(self, {0, text.length()}, VxStringStorage::Removed::Nothing);
    return true;
}

bool prependedInPlace(VxStringRef self, VxRange range, VxTextView text)
{
    constexpr uint32_t kNeedsCare = __VxString::kIndirect | __VxString::kNotNative | __VxString::kGap;
    return range.offset == 0 && range.length == 0 && !(self->flags & kNeedsCare) && text.isNative() &&
           self->length < VxStringStorage::kFrontRoomFrom && text.length() <= self->capacity - self->length &&
           !dependsOn(text, self) && prependNativeChars(self, text);
}

} // namespace

bool VxStringReplaceWithText(VxStringRef self, VxRange range, VxTextView text)
{
    // The ways without the general layers: the whole text written over or text put before a short one, both from the
    // start, and an edit inside.
    if (range.offset == 0) {
        if (overwrittenInPlace(self, range, text) || prependedInPlace(self, range, text))
            return true;
    } else {
        using enum VxStringStorage::InsideEdit;
        switch (VxStringStorage::replaceNativeInside(self, range, text)) {
        case Done: return true;
        case Failed: return false;
        case NotInside: break;
        }
    }
    return replaceRange(self, range, text);
}

bool VxStringSetToNativeChar(VxStringRef self, VxNativeChar character)
{
    // A native string with a buffer of its own takes it where it lies; the character is no part of the old text.
    if ((self->flags & (__VxString::kIndirect | __VxString::kNotNative)) || self->capacity == 0) [[unlikely]]
        return VxStringReplaceWithText(self, kVxWholeRange, {&character, 1});
    VxNativeChar* const chars = VxStringStorage::nativeChars(self);
    chars[0] = character;
    chars[1] = 0;
    self->length = 1;
    self->flags &= ~__VxString::kGap; // A gap in the old text is room like any other.
    VxStringStorage::textChanged(self);
    return true;
}

bool VxStringSetToNativeText(VxStringRef self, VxTextView text)
{
    // Moved, not copied: the text may lie in the string's own block, which the general replacement would copy first.
    if ((self->flags & (__VxString::kIndirect | __VxString::kNotNative)) || !text.isNative() ||
        text.length() > self->capacity) [[unlikely]]
        return VxStringReplaceWithText(self, kVxWholeRange, text);
    VxNativeChar* const chars = VxStringStorage::nativeChars(self);
    VxMemoryMove(chars, text.native(), text.length()); // A loop's pieces are mostly short: no call for them.
    chars[text.length()] = 0;
    self->length = text.length();
    self->flags &= ~__VxString::kGap;
    VxStringStorage::textChanged(self);
    return true;
}

bool VxStringReplace(VxStringRef self, VxRange range, VxStringRef replacement)
{
    return VxStringReplaceWithText(self, range, VxStringGetView(replacement));
}

bool VxStringRemove(VxStringRef self, VxRange range)
{
    return VxStringReplace(self, range, kVxEmptyString);
}

bool VxStringSubstring(VxStringRef self, VxRange range)
{
    range = range.clampedTo(self->length);
    return VxStringRemove(self, {range.end(), kEnd}) && VxStringRemove(self, {0, range.offset});
}

bool VxStringPad(VxStringRef self, uint32_t index, uint32_t count, VxStringRef pad)
{
    if (count == 0 || VxStringIsEmpty(pad))
        return true;
    VxOwnedString fixedPad;
    if (!VxStringCopy(pad, fixedPad.out()))
        return false;
    const VxTextView text = VxStringGetView(fixedPad);
    index = std::min(index, self->length);
    if (!prepareToHold(self, text) || !VxStringStorage::resizeRange(self, {index, 0}, uint64_t(count) * text.length()))
        return false;
    const uint32_t padLength = count * text.length();
    VxStringStorage::write(self, index, text);
    // Each copy doubles what is written, so that a long pad costs a few block copies rather than one per delimiter.
    for (uint64_t written = text.length(); written < padLength; written *= 2) {
        const VxTextView copies = VxStringGetViewOfRange(self, {index, uint32_t(written)});
        const auto more = uint32_t(std::min<uint64_t>(written, padLength - written));
        VxStringStorage::write(self, uint32_t(index + written), copies.slice({index, more}));
    }
    VxStringStorage::rangeChanged(self, {index, padLength}, VxStringStorage::Removed::Nothing);
    return true;
}

namespace {

// The ways of appending that keep registers, out of line, so that one character appended costs only its tests.
[[gnu::noinline]] bool appendCarefully(VxStringRef self, VxTextView text)
{
    return insert(self, kEnd, text);
}

[[gnu::noinline]] bool appendNativeChars(VxStringRef self, VxTextView text)
{
    VxNativeChar* const end = VxStringStorage::nativeChars(self) + self->length;
    VxMemoryCopy(end, text.native(), text.length());
    end[text.length()] = 0;
    self->length += text.length();
    VxStringStorage::textGrew(self);
    return true;
}

} // namespace

bool VxStringAppendText(VxStringRef self, VxTextView text)
{
    // Native text onto native text, with room to spare, is the commonest change of all.
    constexpr uint32_t kNeedsCare = __VxString::kIndirect | __VxString::kNotNative | __VxString::kGap;
    if ((self->flags & kNeedsCare) || !text.isNative() || text.length() > self->capacity - self->length)
        return appendCarefully(self, text);
    if (text.length() != 1)
        return appendNativeChars(self, text);
    // One character, as a text built a character at a time grows, needs no call to copy it.
    VxNativeChar* const end = VxStringStorage::nativeChars(self) + self->length;
    end[0] = text.native()[0];
    end[1] = 0;
    self->length += 1;
    VxStringStorage::textGrew(self);
    return true;
}

bool VxStringAppend(VxStringRef self, VxStringRef suffix)
{
    return VxStringAppendText(self, VxStringGetView(suffix));
}

bool VxStringAppendSubstring(VxStringRef self, VxStringRef source, VxRange range)
{
    return VxStringAppendText(self, VxStringGetView(source).slice(range));
}

bool VxStringAppendNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count)
{
    return VxStringAppendText(self, {chars, count});
}

bool VxStringAppendNativeChars(VxStringRef self, const char* chars, uint32_t count)
{
    return VxStringAppendNative(self, {chars, count});
}

bool VxStringAppendNative(VxStringRef self, std::string_view native)
{
    return VxStringAppendText(self, VxTextView(native));
}

bool VxStringAppendChars(VxStringRef self, const char16_t* units, uint32_t count)
{
    return insert(self, kEnd, {units, count});
}

bool VxStringAppendNativeChar(VxStringRef self, VxNativeChar character)
{
    return VxStringAppendText(self, {&character, 1});
}

bool VxStringAppendChar(VxStringRef self, char16_t unit)
{
    return unit < kVxFirstNonAscii ? VxStringAppendNativeChar(self, VxNativeChar(unit))
                                   : insert(self, kEnd, {&unit, 1});
}

bool VxStringAppendCodepoint(VxStringRef self, char32_t codepoint)
{
    return VxStringInsertCodepoint(self, kEnd, codepoint);
}

bool VxStringPrepend(VxStringRef self, VxStringRef prefix)
{
    return VxStringInsert(self, 0, prefix);
}

bool VxStringPrependSubstring(VxStringRef self, VxStringRef source, VxRange range)
{
    return VxStringInsertSubstring(self, 0, source, range);
}

bool VxStringPrependNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count)
{
    return insert(self, 0, {chars, count});
}

bool VxStringPrependChars(VxStringRef self, const char16_t* units, uint32_t count)
{
    return insert(self, 0, {units, count});
}

bool VxStringPrependNativeChar(VxStringRef self, VxNativeChar character)
{
    return insert(self, 0, {&character, 1});
}

bool VxStringPrependChar(VxStringRef self, char16_t unit)
{
    return insert(self, 0, {&unit, 1});
}

bool VxStringPrependCodepoint(VxStringRef self, char32_t codepoint)
{
    return VxStringInsertCodepoint(self, 0, codepoint);
}

bool VxStringInsert(VxStringRef self, uint32_t index, VxStringRef source)
{
    return insert(self, index, VxStringGetView(source));
}

bool VxStringInsertSubstring(VxStringRef self, uint32_t index, VxStringRef source, VxRange range)
{
    return insert(self, index, VxStringGetView(source).slice(range));
}

bool VxStringInsertNativeChars(VxStringRef self, uint32_t index, const VxNativeChar* chars, uint32_t count)
{
    return insert(self, index, {chars, count});
}

bool VxStringInsertChars(VxStringRef self, uint32_t index, const char16_t* units, uint32_t count)
{
    return insert(self, index, {units, count});
}

bool VxStringInsertNativeChar(VxStringRef self, uint32_t index, VxNativeChar character)
{
    return insert(self, index, {&character, 1});
}

bool VxStringInsertChar(VxStringRef self, uint32_t index, char16_t unit)
{
    return insert(self, index, {&unit, 1});
}

bool VxStringInsertCodepoint(VxStringRef self, uint32_t index, char32_t codepoint)
{
    char16_t units[2];
    VxUnicodeCodepointToSurrogates(codepoint, units);
    return insert(self, index, {units, VxUnicodeCodepointWidth(codepoint)});
}

bool VxStringFold(VxStringRef self, VxStringOptions options)
{
    return !VxStringOptionsFoldCase(options) || changeCase(self, kVxNativeLowercaseTable, VxUnicodeFold);
}

bool VxStringLowercase(VxStringRef self, VxLocaleRef locale)
{
    return changeCase(self, kVxNativeLowercaseTable, std::bind_front(VxUnicodeLowercase, locale));
}

bool VxStringUppercase(VxStringRef self, VxLocaleRef locale)
{
    return changeCase(self, kVxNativeUppercaseTable, std::bind_front(VxUnicodeUppercase, locale));
}

bool VxStringNativize(VxStringRef self)
{
    if (!VxStringIsMutable(self) || VxStringIsNative(self))
        return true;
    VxOwnedString native;
    if (!VxStringNativeCopy(self, native.out()) || !VxStringMakeMutable(native) ||
        !VxStringStorage::makeDirect(native) || !VxStringStorage::makeDirect(self))
        return false;
    VxStringStorage::takeText(self, std::move(native));
    return true;
}
