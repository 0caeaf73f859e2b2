// The buffers behind strings. Only the string sources use this; it is where the flags are kept true.

#pragma once

#include <cstring>

#include "foundation/string.h"

namespace VxStringStorage {

enum class Form : bool { Native, Unicode };

// Shorter text moves faster than its block is made anew, so that text added before it moves the text after it.
constexpr uint32_t kFrontRoomFrom = 64;

inline Form formOf(VxTextView text)
{
    return text.isNative() ? Form::Native : Form::Unicode;
}
inline Form formOf(VxStringRef self)
{
    return VxStringIsNative(self) ? Form::Native : Form::Unicode;
}

inline bool fitsNative(VxTextView text)
{
    return text.isNative() || VxUnicodeCharsCanBeNative(text.units(), text.length());
}

inline VxNativeChar* nativeChars(VxStringRef self)
{
    return static_cast<VxNativeChar*>(self->chars);
}
inline char16_t* units(VxStringRef self)
{
    return static_cast<char16_t*>(self->chars);
}

// The units of room before the text in the string's own block. Text that grows at its start takes them, as text
// that grows at its end takes the capacity after it, so that adding before a long text takes no move of it.
inline uint32_t frontRoom(VxStringRef self)
{
    uint32_t units = 0;
    if (self->flags & __VxString::kFrontRoom)
        std::memcpy(&units, self->embedded, sizeof units);
    return units;
}
// The units of the gap inside the text, which only a mutable direct string with a block of its own has, or none at its
// end. The text before the gap starts at `chars`, the text after it `length` units later. VxStringGetViewOfRange reads
// the gap where this keeps it.
struct Gap {
    uint32_t offset;
    uint32_t length;
};
inline Gap gapOf(VxStringRef self)
{
    Gap gap{self->length, 0};
    if (self->flags & __VxString::kGap)
        std::memcpy(&gap, self->embedded + sizeof(uint32_t), sizeof gap);
    return gap;
}
// The text and its gap, in units.
inline uint32_t storedLength(VxStringRef self)
{
    return self->length + gapOf(self).length;
}

// Moves the text after the gap to its end, or the text before it to its start, whichever is shorter, and leaves the
// room where the moved text was.
void closeGap(VxStringRef self);

// The start of the string's own block.
inline void* blockOf(VxStringRef self)
{
    const size_t unit = VxStringIsNative(self) ? sizeof(VxNativeChar) : sizeof(char16_t);
    return static_cast<uint8_t*>(self->chars) - size_t(frontRoom(self)) * unit;
}

// A new immutable string whose characters are still to be written. Text longer than the record holds follows the
// record in its block, so a mutable string never has that layout: making one mutable first copies its text.
[[nodiscard]] bool allocate(uint64_t length, Form form, VxStringRef& string);
// The same with a buffer of its own, which can grow and move to another string: for a string about to be made mutable.
[[nodiscard]] bool allocateMovable(uint64_t length, Form form, VxStringRef& string);

// The immutable string of one native character, made at start-up and shared by every text of that character alone, as
// the empty string is by every empty text: `char i of`, single letters and delimiters cost no allocation.
VxStringRef oneNativeCharacter(VxNativeChar character);

// A new immutable string of the text. Native form needs text that fits it.
[[nodiscard]] bool create(VxTextView text, Form form, VxStringRef& string);
[[nodiscard]] bool createMovable(VxTextView text, Form form, VxStringRef& string);

// Writes the text, converted to the string's form, over the units from `offset` on, on either side of a gap.
void write(VxStringRef self, uint32_t offset, VxTextView text);

// The immutable string that holds this string's text. A mutable string hands its buffer to a new one and becomes
// indirect. Null on failure.
VxStringRef snapshot(VxStringRef self);

// Frees the slack of a buffer that is much larger than its text.
void trim(VxStringRef self);

// Frees the converted copy that the string may have lent out.
void dropOtherForm(VxStringRef self);

// Gives a mutable string a buffer of its own, ready to be changed.
[[nodiscard]] bool makeDirect(VxStringRef self);

// The rest take a direct mutable string.

[[nodiscard]] bool widenToUnicode(VxStringRef self);

// Makes the range, which lies inside the text, `length` units long. Those units are not set. A long text that changes
// length inside keeps a gap there, so that the next edits near it move only the text between them.
[[nodiscard]] bool resizeRange(VxStringRef self, VxRange range, uint64_t length);

// Native text put in place of a range that lies wholly inside a native text, neither at its start nor at its end, where
// the text keeps a gap or a range of the same length is written over: the same change as resizing the range, writing
// the text and telling the analysis, done in one step, as a loop that edits chunk after chunk of a long text asks. The
// text must not lie in the string's own block. Nothing is changed when the edit is not of that kind.
enum class InsideEdit : uint8_t { NotInside, Done, Failed };
[[nodiscard]] InsideEdit replaceNativeInside(VxStringRef self, VxRange range, VxTextView text);

// Takes the text of `donor`, a direct string that nothing else refers to, in place of its own.
void takeText(VxStringRef self, VxOwnedString&& donor);

// One of these ends every change. A mutable string forgets the number that it kept.
inline void textChanged(VxStringRef self)
{
    self->flags &= ~(__VxString::kChecked | __VxString::kWatched | __VxString::kWatchedStart | __VxString::kHasNumber |
                     __VxString::kIsIndex);
}
// For text added at the end, which leaves what a watcher saw where it was.
inline void textGrew(VxStringRef self)
{
    constexpr uint32_t kSeen = __VxString::kWatched | __VxString::kWatchedStart;
    const uint32_t flags = self->flags;
    self->flags = (flags & ~(__VxString::kChecked | kSeen | __VxString::kHasNumber | __VxString::kIsIndex)) |
                  ((flags & kSeen) != 0 ? __VxString::kWatchedStart : 0);
}

// What an edit took away: whether the units removed all fit native text tells whether the rest may now fit it.
enum class Removed : uint8_t { Nothing, NativeOnly, NotNative };

// Keeps the analysis, where examining the new units is enough, so that editing in a loop stays linear.
void rangeChanged(VxStringRef self, VxRange written, Removed removed);

} // namespace VxStringStorage
