// Locales, and the break iterators that find character, word, line and sentence boundaries by a
// locale's rules. Offsets are in code units of the text that was last set.
#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <memory>

using VxLocaleRef = struct __VxLocale*;
using VxBreakIteratorRef = struct __VxBreakIterator*;

enum class VxBreakIteratorType : uint8_t { Character = 0, Word = 1, Line = 2, Sentence = 3, Title = 4 };

// What an iterator answers when there is no further boundary.
constexpr int32_t kVxBreakIteratorDone = -1;

// "en_US".
extern VxLocaleRef kVxBasicLocale;

[[nodiscard]] bool VxLocaleCreateWithName(VxStringRef identifier, VxLocaleRef& locale);
VxLocaleRef VxLocaleRetain(VxLocaleRef locale);
void VxLocaleRelease(VxLocaleRef locale);
// The identifier to give to ICU.
const char* VxLocaleGetICULocale(VxLocaleRef locale);

void VxLocaleBreakIteratorRelease(VxBreakIteratorRef iterator);

struct VxLocaleReleaser {
    void operator()(VxLocaleRef locale) const { VxLocaleRelease(locale); }
    void operator()(VxBreakIteratorRef iterator) const { VxLocaleBreakIteratorRelease(iterator); }
};
using VxOwnedLocale = std::unique_ptr<__VxLocale, VxLocaleReleaser>;
using VxOwnedBreakIterator = std::unique_ptr<__VxBreakIterator, VxLocaleReleaser>;

// Cheap after the first of its type, because the locale keeps a released iterator for the next user.
// Iterators that live at the same time are independent.
[[nodiscard]] bool VxLocaleBreakIteratorCreate(VxLocaleRef locale, VxBreakIteratorType type,
                                               VxOwnedBreakIterator& iterator);
// Takes a copy of the text and moves to its start.
[[nodiscard]] bool VxLocaleBreakIteratorSetText(VxBreakIteratorRef iterator, VxStringRef text);

int32_t VxLocaleBreakIteratorAdvance(VxBreakIteratorRef iterator);
int32_t VxLocaleBreakIteratorAdvanceBy(VxBreakIteratorRef iterator, uint32_t count);
// These three also move the iterator.
bool VxLocaleBreakIteratorIsBoundary(VxBreakIteratorRef iterator, uint32_t offset);
int32_t VxLocaleBreakIteratorPreceding(VxBreakIteratorRef iterator, uint32_t offset);
int32_t VxLocaleBreakIteratorFollowing(VxBreakIteratorRef iterator, uint32_t offset);

// Moves `word` on to the next segment that holds a letter or digit. Start with {0, 0} right after
// setting the text.
[[nodiscard]] bool VxLocaleWordBreakIteratorAdvance(VxBreakIteratorRef iterator, VxRange& word);
