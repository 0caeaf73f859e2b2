// Strings: the text type of the whole system.
//
// Text is stored either as native characters or as UTF-16 units, and always ends in a zero unit. Creation picks native
// storage whenever the text allows it; a mutable string is widened by the first character that needs it, and stays so.
// Scripts can tell the forms apart, through case mapping and ordering.
//
// Neither the text nor the storage of an immutable string ever changes. Copies between mutable and immutable strings
// take constant time: they share the text until the mutable one next changes.
//
// Lengths, offsets and ranges count code units. Ranges are clamped; indices of single characters are not checked.
// A false result of a call that allocates leaves the out-of-memory error pending. Queries never fail.

#pragma once

#include <cstdarg>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/unicode/text_view.h"
#include "foundation/value.h"

using VxLocaleRef = struct __VxLocale*;

constexpr uint32_t kVxStringMaxLength = 0x7FFFFFFE;

// Public only so that the accessors can be inline.
struct __VxString : VxValueHeader {
    static constexpr uint32_t kIndirect = 1 << 0; // Mutable, and showing the text of the immutable string `direct`.
    static constexpr uint32_t kMutable = 1 << 1;
    static constexpr uint32_t kNotNative = 1 << 2;
    static constexpr uint32_t kBasic = 1 << 3;
    static constexpr uint32_t kChecked = 1 << 4; // kBasic, kTrivial and kCanBeNative describe the UTF-16 text.
    static constexpr uint32_t kTrivial = 1 << 5;
    static constexpr uint32_t kHasNumber = 1 << 6;
    static constexpr uint32_t kCanBeNative = 1 << 7;
    static constexpr uint32_t kHasOtherForm = 1 << 8; // A copy in the other storage form has been lent out.
    static constexpr uint32_t kWatched = 1 << 9;
    static constexpr uint32_t kCharsFollow = 1 << 10;  // Immutable, with the text after the record in its block.
    static constexpr uint32_t kFrontRoom = 1 << 11;    // Own block that starts before `chars`; `embedded` says how far.
    static constexpr uint32_t kWatchedStart = 1 << 12; // Watched, and since then only added to at its end.
    static constexpr uint32_t kPooledRecord = 1 << 13; // The record alone, in a block of the pool of string records.
    // Mutable and direct, with unused units inside its block between two parts of the text; `embedded` says where.
    static constexpr uint32_t kGap = 1 << 14;
    static constexpr uint32_t kGapJoined = 1 << 15; // A reading of the whole text closed the gap since the last edit.
    // Spelling the integer key held in `number`, which is then the number it stands for too. Never indirect.
    static constexpr uint32_t kIsIndex = 1 << 16;

    uint32_t length;
    uint32_t capacity; // In units, the terminator not counted.
    void* chars;       // `embedded`, a heap block, the block's tail, or the storage of `direct`.
    union {
        double number;
        VxStringRef direct;
    };
    alignas(char16_t) uint8_t embedded[24];
};

extern VxStringRef kVxEmptyString;
extern VxStringRef kVxTrueString;
extern VxStringRef kVxFalseString;
extern VxStringRef kVxMixedString;
extern VxStringRef kVxCommaString;
extern VxStringRef kVxLineEndString;
extern VxStringRef kVxTabString;

// ---- Creation. Empty text gives kVxEmptyString.

[[nodiscard]] bool VxStringCreateWithText(VxTextView text, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithNativeChars(const VxNativeChar* chars, uint32_t count, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithNativeChars(const char* chars, uint32_t count, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithCString(const char* nativeOrNull, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithPascalString(const uint8_t* lengthAndChars, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithChars(const char16_t* units, uint32_t count, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithWString(const char16_t* units, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithUTF8(std::string_view utf8, VxStringRef& string);

// One unit for each byte, in UTF-16 storage whatever the bytes are.
[[nodiscard]] bool VxStringCreateWithLatin1Data(VxDataRef data, VxStringRef& string);

// On success the string has taken over the buffer, which came from VxMemoryAllocate.
[[nodiscard]] bool VxStringCreateWithNativeCharBufferAndRelease(VxNativeChar* buffer, uint32_t count,
                                                                uint32_t bufferSize, VxStringRef& string);
[[nodiscard]] bool VxStringCreateWithNativeCharsAndRelease(VxNativeChar* buffer, uint32_t count, VxStringRef& string);

// The result is native only when all of its parts are.
[[nodiscard]] bool VxStringCreateWithStrings(VxStringRef& string, VxStringRef first, VxStringRef second);
[[nodiscard]] bool VxStringCreateWithStringsAndSeparator(VxStringRef& string, char16_t separator, VxStringRef first,
                                                         VxStringRef second);
// A run of native characters, one of the pieces of a text. A plain aggregate, so that a row of them costs nothing
// until it is filled.
struct VxNativePiece {
    const char* chars;
    size_t length;
};
// The pieces one after another, in one allocation of their length.
[[nodiscard]] bool VxStringCreateWithNativePieces(std::span<const VxNativePiece> pieces, VxStringRef& string);

// The decimal digits of a whole number, keeping the number. Below the limit they are one immutable string that every
// such text shares, as each text of one character does: made on first use, then given again with no allocation. One
// digit is the shared string of its character, which keeps no number.
constexpr uint32_t kVxSharedWholeNumberLimit = 4096;
[[nodiscard]] bool VxStringCreateWithSharedWholeNumber(uint32_t number, VxStringRef& string);

// Like printf, with native text for the format and "%s". "%@" takes a string, or any other value for its description;
// "%*@" takes a `const VxRange*` and then the value. Pass plain references, not VxOwned handles. An unknown conversion
// fails with no error pending.
[[nodiscard]] bool VxStringFormat(VxStringRef& string, const char* format, ...);
[[nodiscard]] bool VxStringFormatV(VxStringRef& string, const char* format, va_list arguments);

// For callers with no way to report a failure: these give the empty string in its place.
VxOwnedString VxStringFromUTF8(std::string_view utf8);
VxOwnedString VxStringFromNative(std::string_view native);
VxOwnedString VxStringFromUTF16(std::u16string_view units);
VxOwnedString VxStringFormatted(const char* format, ...);

// ---- Reading

inline uint32_t VxStringGetLength(VxStringRef self)
{
    return self->length;
}
inline bool VxStringIsEmpty(VxStringRef selfOrNull)
{
    return selfOrNull == nullptr || selfOrNull->length == 0;
}
inline bool VxStringIsMutable(VxStringRef self)
{
    return self->flags & __VxString::kMutable;
}
inline bool VxStringIsNative(VxStringRef self)
{
    return !(self->flags & __VxString::kNotNative);
}

// A long text edited inside keeps the room that the edits leave or need at the last of them, so that the text after
// them stays where it lies. These close that gap, or move it out of the range, for the views below.
void VxStringJoinText(VxStringRef self);
VxTextView VxStringGetViewAroundGap(VxStringRef self, VxRange range);

// The text as it is stored. The view of a mutable string lasts until the string is next changed or copied.
inline VxTextView VxStringGetView(VxStringRef self)
{
    if (self->flags & __VxString::kGap) [[unlikely]]
        VxStringJoinText(self);
    return {self->chars, self->length, VxStringIsNative(self)};
}

// The same, for reading only the units of the range, by their offsets in the whole text. Where a long text was edited,
// this moves less of it than a view of all of it. The view lasts as long, or until another view of the string is taken.
inline VxTextView VxStringGetViewOfRange(VxStringRef self, VxRange range)
{
    if (self->flags & __VxString::kGap) [[unlikely]] {
        // A range on one side of the gap is read where it lies; only one across it moves the gap. The gap's offset and
        // length follow the room count in `embedded`, as the storage keeps them.
        uint32_t gap[2];
        std::memcpy(gap, self->embedded + sizeof(uint32_t), sizeof gap);
        const VxRange clamped = range.clampedTo(self->length);
        const bool isNative = VxStringIsNative(self);
        if (clamped.offset >= gap[0])
            return {static_cast<uint8_t*>(self->chars) + size_t(gap[1]) * (isNative ? 1 : sizeof(char16_t)),
                    self->length, isNative};
        if (clamped.end() <= gap[0])
            return {self->chars, self->length, isNative};
        return VxStringGetViewAroundGap(self, range);
    }
    return {self->chars, self->length, VxStringIsNative(self)};
}

// Examines UTF-16 text, once, and answers the string's flags.
uint32_t VxStringAnalyze(VxStringRef self);

// Every unit has a native equivalent.
inline bool VxStringCanBeNative(VxStringRef self)
{
    return VxStringIsNative(self) || (VxStringAnalyze(self) & __VxString::kCanBeNative);
}

// Every code point is one unit.
inline bool VxStringIsBasic(VxStringRef self)
{
    return VxStringIsNative(self) || (VxStringAnalyze(self) & __VxString::kBasic);
}

// Every grapheme is one unit.
inline bool VxStringIsTrivial(VxStringRef self)
{
    return VxStringIsNative(self) || (VxStringAnalyze(self) & __VxString::kTrivial);
}

inline char16_t VxStringGetCharAtIndex(VxStringRef self, uint32_t index)
{
    return VxStringGetViewOfRange(self, {index, 1})[index];
}

inline VxNativeChar VxStringGetNativeCharAtIndex(VxStringRef self, uint32_t index)
{
    const VxTextView text = VxStringGetViewOfRange(self, {index, 1});
    return text.isNative() ? text.native()[index] : VxUnicodeCharMapToNativeLossy(text.units()[index]);
}

inline char32_t VxStringGetCodepointAtIndex(VxStringRef self, uint32_t index)
{
    return VxStringGetViewOfRange(self, {index, 2}).codepointAt(index);
}

bool VxStringIsValidSurrogatePair(VxStringRef self, uint32_t index);

// These copy the range and answer how many characters that was.
uint32_t VxStringGetChars(VxStringRef self, VxRange range, char16_t* units);
uint32_t VxStringGetNativeChars(VxStringRef self, VxRange range, VxNativeChar* chars);

// Null when the storage is UTF-16.
inline const VxNativeChar* VxStringGetNativeCharPtr(VxStringRef self)
{
    return VxStringIsNative(self) ? VxStringGetView(self).native() : nullptr;
}

// The zero-terminated text in the form asked for, or null on failure. Where that is not the stored form, the string
// keeps a converted copy until it changes or dies. The native form has one character for each grapheme.
const char16_t* VxStringGetCharPtr(VxStringRef self);
const VxNativeChar* VxStringGetNativeCharPtrAndLength(VxStringRef self, uint32_t& length);
const char* VxStringGetCString(VxStringRef selfOrNull);

// A mark that new strings lack and that every change of the text clears. It tells the keeper of a cache about a string
// that the string at that address is still the one it saw.
inline bool VxStringIsWatched(VxStringRef self)
{
    return self->flags & __VxString::kWatched;
}
inline void VxStringSetWatched(VxStringRef self)
{
    self->flags = (self->flags & ~__VxString::kWatchedStart) | __VxString::kWatched;
}
// Where text added at the end took the mark away, this one stays, until any other change: what the keeper saw is still
// there, as far as the text went then.
inline bool VxStringIsWatchedAtStart(VxStringRef self)
{
    return self->flags & (__VxString::kWatched | __VxString::kWatchedStart);
}

// True unless the first strong character outside isolates runs right to left.
bool VxStringResolvesLeftToRight(VxStringRef self);

// ---- Numbers

// Remembers the number that the text stands for. A string that could change under the number refuses.
inline bool VxStringSetNumericValue(VxStringRef self, double number)
{
    if (self->flags & __VxString::kIndirect)
        self = self->direct;
    if (VxStringIsMutable(self))
        return false;
    self->number = number;
    self->flags = (self->flags & ~__VxString::kIsIndex) | __VxString::kHasNumber;
    return true;
}

// Remembers a number that the text reads as whatever the convertOctals flag says, as plain decimal text that begins
// with no zero does: a mutable string too, until its text next changes.
inline void VxStringKeepNumericValue(VxStringRef self, double number)
{
    if (self->flags & __VxString::kIndirect)
        self = self->direct;
    self->number = number;
    self->flags = (self->flags & ~__VxString::kIsIndex) | __VxString::kHasNumber;
}

// A text that spells an integer key can remember it, so that a text looked up by again and again, as a key read from
// a list of keys is, is read as digits once. A mutable string forgets it when its text next changes, as it forgets its
// number; one showing another's text does not remember it. Only text that stands for that very number remembers it: a
// number already kept for the text must be the same.
inline void VxStringRememberIndex(VxStringRef self, int32_t index)
{
    if (self->flags & __VxString::kIndirect)
        return;
    if (!(self->flags & __VxString::kHasNumber))
        self->number = index;
    else if (self->number != index)
        return;
    self->flags |= __VxString::kIsIndex;
}

[[nodiscard]] inline bool VxStringGetRememberedIndex(VxStringRef self, int32_t& index)
{
    if (!(self->flags & __VxString::kIsIndex))
        return false;
    index = static_cast<int32_t>(self->number);
    return true;
}

[[nodiscard]] inline bool VxStringGetNumericValue(VxStringRef self, double& number)
{
    if (self->flags & __VxString::kIndirect)
        self = self->direct;
    if (!(self->flags & __VxString::kHasNumber))
        return false;
    number = self->number;
    return true;
}

[[nodiscard]] bool VxTypeConvertStringToReal(VxStringRef self, double& real, bool convertOctals = false);
// The same for a run of text anywhere in a string, as if it were a string of its own; the general way of it.
[[nodiscard]] bool VxTypeConvertOtherTextToReal(VxTextView text, double& real, bool convertOctals);
// A few digits alone, the most common number in the text of a table, are read in line, as the general way reads them.
[[nodiscard]] inline bool VxTypeConvertTextToReal(VxTextView text, double& real, bool convertOctals = false)
{
    constexpr uint32_t kFewDigits = 9; // Fewer than overflow 32 bits.
    if (text.isNative() && text.length() - 1 < kFewDigits && (!convertOctals || text.native()[0] != '0')) {
        const VxNativeChar* const digits = text.native();
        uint32_t value = 0;
        uint32_t index = 0;
        for (; index < text.length(); ++index) {
            const auto digit = static_cast<uint32_t>(digits[index] - '0');
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        if (index == text.length()) {
            real = value;
            return true;
        }
    }
    return VxTypeConvertOtherTextToReal(text, real, convertOctals);
}
// Plain decimal text alone, the most common number in text: an optional minus, at most fifteen digits and at most one
// decimal point, read as the two above read it. False for any other text, which they may still read.
[[nodiscard]] bool VxTypeConvertPlainDecimalToReal(std::string_view text, double& real, bool convertOctals = false);
[[nodiscard]] bool VxTypeConvertStringToLongInteger(VxStringRef self, int32_t& integer);
[[nodiscard]] bool VxTypeConvertStringToBool(VxStringRef self, bool& truth);

// Bases run from 2 to 36. The magnitude wraps at 32 bits, which `wrapped` reports. Bad text sets `malformed`.
[[nodiscard]] bool VxNumberParseIntegerInBase(VxStringRef self, uint32_t base, bool& negative, uint32_t& magnitude,
                                              bool& malformed, bool* wrapped = nullptr);
[[nodiscard]] bool VxNumberFormatIntegerInBase(uint32_t magnitude, bool negative, uint32_t base, VxStringRef& string);

// ---- Copies

[[nodiscard]] bool VxStringCreateMutable(uint32_t capacity, VxStringRef& string);

[[nodiscard]] bool VxStringCopy(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringCopyAndRelease(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringMutableCopy(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringMutableCopyAndRelease(VxStringRef self, VxStringRef& copy);

// These two exchange the handle's reference for its copy, and leave it alone when they fail.
[[nodiscard]] bool VxStringMakeImmutable(VxOwnedString& string);
[[nodiscard]] bool VxStringMakeMutable(VxOwnedString& string);

[[nodiscard]] bool VxStringCopySubstring(VxStringRef self, VxRange range, VxStringRef& copy);
[[nodiscard]] bool VxStringCopySubstringAndRelease(VxStringRef self, VxRange range, VxStringRef& copy);
[[nodiscard]] bool VxStringMutableCopySubstring(VxStringRef self, VxRange range, VxStringRef& copy);
[[nodiscard]] bool VxStringMutableCopySubstringAndRelease(VxStringRef self, VxRange range, VxStringRef& copy);

// One native character for each grapheme of the composed text, "?" where there is none.
[[nodiscard]] bool VxStringNativeCopy(VxStringRef self, VxStringRef& copy);

[[nodiscard]] bool VxStringNormalizedCopyNFC(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringNormalizedCopyNFD(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringNormalizedCopyNFKC(VxStringRef self, VxStringRef& copy);
[[nodiscard]] bool VxStringNormalizedCopyNFKD(VxStringRef self, VxStringRef& copy);

// ---- Encodings. Decoding never fails on bad bytes; a byte-order mark is an ordinary character. Encoding writes "?"
// for what the encoding lacks. An unknown encoding, or UTF-32 of an unpaired lead surrogate, fails with no error
// pending.

[[nodiscard]] bool VxStringCreateWithBytes(const void* bytes, size_t count, VxStringEncoding encoding,
                                           VxStringRef& string);
// On success the buffer, which came from VxMemoryAllocate, has been taken over or freed.
[[nodiscard]] bool VxStringCreateWithBytesAndRelease(void* bytes, size_t count, VxStringEncoding encoding,
                                                     VxStringRef& string);
[[nodiscard]] bool VxStringConvertToBytes(VxStringRef self, VxStringEncoding encoding, std::string& bytes);

[[nodiscard]] bool VxStringEncode(VxStringRef self, VxStringEncoding encoding, VxDataRef& data);
[[nodiscard]] bool VxStringEncodeAndRelease(VxStringRef self, VxStringEncoding encoding, VxDataRef& data);
[[nodiscard]] bool VxStringDecode(VxDataRef data, VxStringEncoding encoding, VxStringRef& string);
[[nodiscard]] bool VxStringDecodeAndRelease(VxDataRef data, VxStringEncoding encoding, VxStringRef& string);

std::string VxStringConvertToUTF8(VxStringRef self);
std::string VxStringConvertToAscii(VxStringRef self);
std::string VxStringConvertToNative(VxStringRef self); // One character for each unit.
std::u16string VxStringConvertToUnicode(VxStringRef self);
[[nodiscard]] bool VxStringConvertToUTF32(VxStringRef self, std::u32string& codepoints);
[[nodiscard]] bool VxStringNormalizeAndConvertToNative(VxStringRef self, std::string& native);

// ---- Equality, order and hash

bool VxStringIsEqualTo(VxStringRef self, VxStringRef other, VxStringOptions options);
bool VxStringIsEqualToNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count, VxStringOptions options);
bool VxStringIsEqualToCString(VxStringRef self, std::string_view native, VxStringOptions options);
bool VxStringSubstringIsEqualTo(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options);
bool VxStringSubstringIsEqualToSubstring(VxStringRef self, VxRange range, VxStringRef other, VxRange otherRange,
                                         VxStringOptions options);

// Only exact comparison can rule native text out: folding and composing may each turn other text into it.
bool VxStringCantBeEqualToNative(VxStringRef self, VxStringOptions options);

// Two native strings are ordered by their bytes, any others by their code points.
int32_t VxStringCompareTo(VxStringRef self, VxStringRef other, VxStringOptions options);

uint32_t VxStringHash(VxStringRef self, VxStringOptions options);

// ---- Search. Offsets count from the start of the string, not of the range. An empty needle is never found.

bool VxStringBeginsWith(VxStringRef self, VxStringRef prefix, VxStringOptions options, uint32_t* matched = nullptr);
bool VxStringEndsWith(VxStringRef self, VxStringRef suffix, VxStringOptions options, uint32_t* matched = nullptr);
bool VxStringBeginsWithCString(VxStringRef self, std::string_view native, VxStringOptions options);
bool VxStringEndsWithCString(VxStringRef self, std::string_view native, VxStringOptions options);

// `matched` is always written: how much of the range agrees with `other`. True when that is all of `other`.
bool VxStringSharedPrefix(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options,
                          uint32_t& matched);
bool VxStringSharedSuffix(VxStringRef self, VxRange range, VxStringRef other, VxStringOptions options,
                          uint32_t& matched);

bool VxStringContains(VxStringRef self, VxStringRef needle, VxStringOptions options);
bool VxStringSubstringContains(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options);

// The match may differ in length from the needle: always go on from `found.end()`.
bool VxStringFind(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options, VxRange& found);

bool VxStringFirstIndexOf(VxStringRef self, VxStringRef needle, uint32_t after, VxStringOptions options,
                          uint32_t& offset);
bool VxStringFirstIndexOfStringInRange(VxStringRef self, VxStringRef needle, VxRange range, VxStringOptions options,
                                       uint32_t& offset);
bool VxStringLastIndexOf(VxStringRef self, VxStringRef needle, uint32_t before, VxStringOptions options,
                         uint32_t& offset);
bool VxStringLastIndexOfStringInRange(VxStringRef self, VxStringRef needle, VxRange range, VxStringOptions options,
                                      uint32_t& offset);
bool VxStringFirstIndexOfChar(VxStringRef self, char32_t codepoint, uint32_t after, VxStringOptions options,
                              uint32_t& offset);
bool VxStringFirstIndexOfCharInRange(VxStringRef self, char32_t codepoint, VxRange range, VxStringOptions options,
                                     uint32_t& offset);
bool VxStringLastIndexOfChar(VxStringRef self, char32_t codepoint, uint32_t before, VxStringOptions options,
                             uint32_t& offset);

// The first unit of the range, which lies inside the text, that is `unit`, an ASCII one, compared exactly. The text is
// read where it lies.
bool VxStringFindAsciiUnitAroundGap(VxStringRef self, char16_t unit, VxRange range, uint32_t& offset);
inline bool VxStringFindAsciiUnit(VxStringRef self, char16_t unit, VxRange range, uint32_t& offset)
{
    if (self->flags & __VxString::kGap) [[unlikely]]
        return VxStringFindAsciiUnitAroundGap(self, unit, range, offset);
    size_t found;
    if (VxStringIsNative(self))
        found = std::string_view(static_cast<const char*>(self->chars) + range.offset, range.length).find(char(unit));
    else
        found = std::u16string_view(static_cast<const char16_t*>(self->chars) + range.offset, range.length).find(unit);
    offset = found == std::string_view::npos ? range.end() : range.offset + uint32_t(found);
    return found != std::string_view::npos;
}

// Occurrences do not overlap.
uint32_t VxStringCount(VxStringRef self, VxRange range, VxStringRef needle, VxStringOptions options);
uint32_t VxStringCountChar(VxStringRef self, VxRange range, char32_t codepoint, VxStringOptions options);

bool VxStringWildcardMatch(VxStringRef self, VxRange range, VxStringRef pattern, VxStringOptions options);

// ---- Delimited text. A delimiter at the very end starts no further chunk.

// The unit at the index, or the first occurrence of the code point, goes into neither part.
[[nodiscard]] bool VxStringDivideAtIndex(VxStringRef self, uint32_t index, VxStringRef& head, VxStringRef& tail);
[[nodiscard]] bool VxStringDivideAtChar(VxStringRef self, char32_t codepoint, VxStringOptions options,
                                        VxStringRef& head, VxStringRef& tail);

// The empty string has one empty chunk.
std::vector<VxRange> VxStringBreakIntoChunks(VxStringRef self, char32_t delimiter, VxStringOptions options);

// Finds the needle after the first `skip` delimiters. `index` counts all the delimiters of the range before it.
// `before` and `after` are the delimiters nearest to it, or empty ranges at the ends of the range.
bool VxStringDelimitedOffset(VxStringRef self, VxRange range, VxStringRef needle, VxStringRef delimiter, uint32_t skip,
                             VxStringOptions options, uint32_t& index, VxRange* found = nullptr,
                             VxRange* before = nullptr, VxRange* after = nullptr);

// The text of `count` chunks that follow the first `first` delimiters of the range.
VxRange VxStringForwardDelimitedRegion(VxStringRef self, VxRange range, VxStringRef delimiter, uint32_t first,
                                       uint32_t count, VxStringOptions options);

// Without a key delimiter the elements are numbered from 1. Keys are stored case-sensitively.
[[nodiscard]] bool VxStringSplit(VxStringRef self, VxStringRef elementDelimiter, VxStringRef keyDelimiterOrNull,
                                 VxStringOptions options, VxArrayRef& array);
[[nodiscard]] bool VxStringSplitByDelimiter(VxStringRef self, VxStringRef delimiter, VxStringOptions options,
                                            VxProperListRef& list);

// ---- Changing a mutable string. Indices are clamped. The new text may be the string's own.

[[nodiscard]] bool VxStringAppendText(VxStringRef self, VxTextView text);
[[nodiscard]] bool VxStringAppend(VxStringRef self, VxStringRef suffix);
[[nodiscard]] bool VxStringAppendSubstring(VxStringRef self, VxStringRef source, VxRange range);
[[nodiscard]] bool VxStringAppendNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count);
[[nodiscard]] bool VxStringAppendNativeChars(VxStringRef self, const char* chars, uint32_t count);
[[nodiscard]] bool VxStringAppendNative(VxStringRef self, std::string_view native);
[[nodiscard]] bool VxStringAppendChars(VxStringRef self, const char16_t* units, uint32_t count);
[[nodiscard]] bool VxStringAppendNativeChar(VxStringRef self, VxNativeChar character);
[[nodiscard]] bool VxStringAppendChar(VxStringRef self, char16_t unit);
[[nodiscard]] bool VxStringAppendCodepoint(VxStringRef self, char32_t codepoint);
[[nodiscard]] bool VxStringAppendFormat(VxStringRef self, const char* format, ...);
[[nodiscard]] bool VxStringAppendFormatV(VxStringRef self, const char* format, va_list arguments);

[[nodiscard]] bool VxStringPrepend(VxStringRef self, VxStringRef prefix);
[[nodiscard]] bool VxStringPrependSubstring(VxStringRef self, VxStringRef source, VxRange range);
[[nodiscard]] bool VxStringPrependNativeChars(VxStringRef self, const VxNativeChar* chars, uint32_t count);
[[nodiscard]] bool VxStringPrependChars(VxStringRef self, const char16_t* units, uint32_t count);
[[nodiscard]] bool VxStringPrependNativeChar(VxStringRef self, VxNativeChar character);
[[nodiscard]] bool VxStringPrependChar(VxStringRef self, char16_t unit);
[[nodiscard]] bool VxStringPrependCodepoint(VxStringRef self, char32_t codepoint);

[[nodiscard]] bool VxStringInsert(VxStringRef self, uint32_t index, VxStringRef source);
[[nodiscard]] bool VxStringInsertSubstring(VxStringRef self, uint32_t index, VxStringRef source, VxRange range);
[[nodiscard]] bool VxStringInsertNativeChars(VxStringRef self, uint32_t index, const VxNativeChar* chars,
                                             uint32_t count);
[[nodiscard]] bool VxStringInsertChars(VxStringRef self, uint32_t index, const char16_t* units, uint32_t count);
[[nodiscard]] bool VxStringInsertNativeChar(VxStringRef self, uint32_t index, VxNativeChar character);
[[nodiscard]] bool VxStringInsertChar(VxStringRef self, uint32_t index, char16_t unit);
[[nodiscard]] bool VxStringInsertCodepoint(VxStringRef self, uint32_t index, char32_t codepoint);

[[nodiscard]] bool VxStringReplaceWithText(VxStringRef self, VxRange range, VxTextView text);
// The whole text becomes the one character, as the variable of a loop over characters is given each in turn.
[[nodiscard]] bool VxStringSetToNativeChar(VxStringRef self, VxNativeChar character);
// The whole text becomes the native text, written over in place where the string has room, as a loop of reads fills
// its variable line after line.
[[nodiscard]] bool VxStringSetToNativeText(VxStringRef self, VxTextView text);
[[nodiscard]] bool VxStringReplace(VxStringRef self, VxRange range, VxStringRef replacement);
[[nodiscard]] bool VxStringRemove(VxStringRef self, VxRange range);
[[nodiscard]] bool VxStringSubstring(VxStringRef self, VxRange range); // Keeps only the range.
[[nodiscard]] bool VxStringPad(VxStringRef self, uint32_t index, uint32_t count, VxStringRef pad);

[[nodiscard]] bool VxStringFindAndReplace(VxStringRef self, VxStringRef pattern, VxStringRef replacement,
                                          VxStringOptions options);
[[nodiscard]] bool VxStringFindAndReplaceChar(VxStringRef self, char32_t from, char32_t to, VxStringOptions options);

// Native text is mapped character for character, whatever the locale.
[[nodiscard]] bool VxStringFold(VxStringRef self, VxStringOptions options);
[[nodiscard]] bool VxStringLowercase(VxStringRef self, VxLocaleRef locale);
[[nodiscard]] bool VxStringUppercase(VxStringRef self, VxLocaleRef locale);

// Gives a mutable string the text of its VxStringNativeCopy. An immutable string is left as it is.
[[nodiscard]] bool VxStringNativize(VxStringRef self);

// ---- Larger units. "Map" turns a range of such units into code units, "unmap" does the reverse.

enum class VxCharUnitKind : uint32_t { Codeunit = 0, Codepoint = 1, Grapheme = 2 };

// Where the kind's units are code units in this string, the range comes back as it is, unclamped.
[[nodiscard]] bool VxStringMapIndices(VxStringRef self, VxCharUnitKind kind, VxRange range, VxRange& units);
[[nodiscard]] bool VxStringUnmapIndices(VxStringRef self, VxCharUnitKind kind, VxRange units, VxRange& range);

VxRange VxStringMapCodepointIndices(VxStringRef self, VxRange codepoints);
VxRange VxStringMapGraphemeIndices(VxStringRef self, VxRange graphemes);
VxRange VxStringUnmapGraphemeIndices(VxStringRef self, VxRange units);

// These unmappings fail for units that reach past the end.
[[nodiscard]] bool VxStringUnmapCodepointIndices(VxStringRef self, VxRange units, VxRange& codepoints);
[[nodiscard]] bool VxStringMapTrueWordIndices(VxStringRef self, VxLocaleRef locale, VxRange words, VxRange& units);
[[nodiscard]] bool VxStringUnmapTrueWordIndices(VxStringRef self, VxLocaleRef locale, VxRange units, VxRange& words);
[[nodiscard]] bool VxStringMapSentenceIndices(VxStringRef self, VxLocaleRef locale, VxRange sentences, VxRange& units);
[[nodiscard]] bool VxStringUnmapSentenceIndices(VxStringRef self, VxLocaleRef locale, VxRange units,
                                                VxRange& sentences);

// What the two steps answer in place of the start or the end of the string.
constexpr uint32_t kVxNoGraphemeBreak = UINT32_MAX;

uint32_t VxStringNextGraphemeBreak(VxStringRef self, uint32_t index);
uint32_t VxStringPreviousGraphemeBreak(VxStringRef self, uint32_t index);
bool VxStringIsGraphemeClusterBoundary(VxStringRef self, uint32_t index);

// Steps back over one code point; false at the start.
bool VxStringCodepointBefore(VxStringRef self, uint32_t& position, char32_t& codepoint);

// A letter or a decimal digit: what makes a segment a true word.
bool VxStringCodepointIsWordPart(char32_t codepoint);
