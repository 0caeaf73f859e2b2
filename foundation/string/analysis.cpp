// What is known about UTF-16 text, so that the common cases can treat units as characters.

#include "foundation/string/storage.h"
#include "foundation/unicode/properties.h"

namespace {

constexpr uint32_t kFacts = __VxString::kBasic | __VxString::kTrivial | __VxString::kCanBeNative;

// No two characters below the combining marks form one grapheme.
constexpr char16_t kFirstCombiningMark = 0x300;

// Those of the facts that the text does not contradict.
uint32_t confirmFacts(VxTextView text, uint32_t facts)
{
    if ((facts & __VxString::kCanBeNative) && VxStringStorage::fitsNative(text))
        return facts;
    facts &= ~__VxString::kCanBeNative;
    for (uint32_t index = 1; index < text.length() && facts != 0; ++index) {
        const char16_t before = text.units()[index - 1];
        const char16_t after = text.units()[index];
        if (before < kFirstCombiningMark && after < kFirstCombiningMark)
            continue;
        if (VxUnicodeIsSurrogatePair(before, after))
            return 0;
        if ((facts & __VxString::kTrivial) && !VxUnicodeIsGraphemeClusterBoundary(before, after))
            facts &= ~__VxString::kTrivial;
    }
    return facts;
}

// Whether every unit fits native text, looked for first beside the written units: a unit that does not is likeliest
// there when a text is changed a character at a time, from either end.
bool fitsNativeAround(VxTextView text, VxRange written)
{
    const char16_t* const units = text.units();
    uint32_t before = written.offset;
    uint32_t after = written.end();
    VxNativeChar character = 0;
    while (before > 0 || after < text.length()) {
        if (after < text.length() && !VxUnicodeCharMapToNative(units[after++], character))
            return false;
        if (before > 0 && !VxUnicodeCharMapToNative(units[--before], character))
            return false;
    }
    return VxUnicodeCharsCanBeNative(units + written.offset, written.length);
}

void recordFacts(VxStringRef self, uint32_t facts)
{
    self->flags = (self->flags & ~kFacts) | facts | __VxString::kChecked;
}

} // namespace

uint32_t VxStringAnalyze(VxStringRef self)
{
    if (self->flags & __VxString::kIndirect)
        self = self->direct;
    if (!(self->flags & __VxString::kChecked))
        recordFacts(self, confirmFacts(VxStringGetView(self), kFacts));
    return self->flags;
}

void VxStringStorage::rangeChanged(VxStringRef self, VxRange written, Removed removed)
{
    const bool removedAny = removed != Removed::Nothing;
    const uint32_t before = self->flags;
    // An edit anywhere but at the end may undo the very pair or cluster that made a fact false.
    const bool appended = !removedAny && written.end() == self->length;
    if (appended)
        textGrew(self);
    else
        textChanged(self);

    if (VxStringIsNative(self) || !(before & __VxString::kChecked) || !(appended || (before & __VxString::kTrivial)))
        return;

    const uint32_t start = written.offset == 0 ? 0 : written.offset - 1;
    const VxRange around{start, written.end() + 1 - start};
    uint32_t facts = confirmFacts(VxStringGetViewOfRange(self, around).slice(around), before & kFacts);
    // Only the removal of a unit that native text lacks can make the rest fit it.
    if (removed == Removed::NotNative && !(before & __VxString::kCanBeNative) &&
        fitsNativeAround(VxStringGetView(self), written))
        facts = kFacts;
    recordFacts(self, facts);
}
