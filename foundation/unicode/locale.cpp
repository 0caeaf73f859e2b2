/*
 * Keeps reference-counted locales and lends out ICU break iterators through them. Creating an
 * iterator takes the idle one of its type from the locale, or opens one; releasing puts it back
 * for the next user. In between, the iterator holds a reference to the locale and its own text,
 * which ICU reads in place. A new iterator stands on empty text, so a text has to be set before
 * boundaries are asked for.
 */
#include "foundation/unicode/locale.h"

#include "foundation/core/kinds.h"
#include "foundation/string.h"
#include "foundation/unicode/locale_state.h"

VxLocaleRef kVxBasicLocale;

struct __VxBreakIterator {
    VxOwnedLocale locale;
    // Refers into the array in `locale`, which the reference held above keeps alive.
    VxICUBreakIterator& idlePlace;
    VxICUBreakIterator boundaries;
    std::u16string text;
};

namespace {

static_assert(kVxBreakIteratorDone == UBRK_DONE);
static_assert(static_cast<int>(VxBreakIteratorType::Sentence) == UBRK_SENTENCE);

bool setText(VxBreakIteratorRef iterator, std::u16string text)
{
    // ICU keeps a pointer to the units, so the text has to be in its final place before
    // ubrk_setText sees it.
    iterator->text = std::move(text);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator->boundaries.get(), iterator->text.data(), static_cast<int32_t>(iterator->text.size()),
                 &status);
    return U_SUCCESS(status);
}

int32_t toICUOffset(uint32_t offset)
{
    // Larger offsets would turn negative in the cast, so they are clamped.
    return offset < INT32_MAX ? static_cast<int32_t>(offset) : INT32_MAX;
}

bool holdsWordPart(const std::u16string& text, uint32_t start, uint32_t end)
{
    for (uint32_t index = start; index < end;) {
        const char32_t codepoint = VxUnicodeCodepointAt(text.data(), end, index);
        if (VxStringCodepointIsWordPart(codepoint))
            return true;
        index += VxUnicodeCodepointWidth(codepoint);
    }
    return false;
}

} // namespace

bool VxLocaleCreateWithName(VxStringRef identifier, VxLocaleRef& locale)
{
    locale = new __VxLocale{VxStringConvertToNative(identifier)};
    return true;
}

VxLocaleRef VxLocaleRetain(VxLocaleRef locale)
{
    ++locale->references;
    return locale;
}

void VxLocaleRelease(VxLocaleRef locale)
{
    if (locale != nullptr && --locale->references == 0)
        delete locale;
}

const char* VxLocaleGetICULocale(VxLocaleRef locale)
{
    return locale->identifier.c_str();
}

bool VxLocaleBreakIteratorCreate(VxLocaleRef locale, VxBreakIteratorType type, VxOwnedBreakIterator& iterator)
{
    VxICUBreakIterator& idle = locale->idleBreakIterators[static_cast<size_t>(type)];
    if (idle == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        idle.reset(ubrk_open(static_cast<UBreakIteratorType>(type), VxLocaleGetICULocale(locale), nullptr, 0, &status));
        if (idle == nullptr)
            return false;
    }
    // Moving leaves the locale's place empty, so a second iterator of the same type opens its own
    // while this one lives.
    iterator.reset(new __VxBreakIterator{VxOwnedLocale(VxLocaleRetain(locale)), idle, std::move(idle)});
    // The last user's text is gone.
    return setText(iterator.get(), {});
}

void VxLocaleBreakIteratorRelease(VxBreakIteratorRef iterator)
{
    // Has to come before the delete, which drops the reference to the locale that idlePlace lies
    // in. If another iterator was put back earlier, this one replaces and closes it.
    if (iterator != nullptr)
        iterator->idlePlace = std::move(iterator->boundaries);
    delete iterator;
}

bool VxLocaleBreakIteratorSetText(VxBreakIteratorRef iterator, VxStringRef text)
{
    return setText(iterator, VxStringConvertToUnicode(text));
}

int32_t VxLocaleBreakIteratorAdvance(VxBreakIteratorRef iterator)
{
    return ubrk_next(iterator->boundaries.get());
}

int32_t VxLocaleBreakIteratorAdvanceBy(VxBreakIteratorRef iterator, uint32_t count)
{
    int32_t offset = ubrk_current(iterator->boundaries.get());
    for (; count > 0 && offset != kVxBreakIteratorDone; --count)
        offset = VxLocaleBreakIteratorAdvance(iterator);
    return offset;
}

bool VxLocaleBreakIteratorIsBoundary(VxBreakIteratorRef iterator, uint32_t offset)
{
    return ubrk_isBoundary(iterator->boundaries.get(), toICUOffset(offset));
}

int32_t VxLocaleBreakIteratorPreceding(VxBreakIteratorRef iterator, uint32_t offset)
{
    return ubrk_preceding(iterator->boundaries.get(), toICUOffset(offset));
}

int32_t VxLocaleBreakIteratorFollowing(VxBreakIteratorRef iterator, uint32_t offset)
{
    return ubrk_following(iterator->boundaries.get(), toICUOffset(offset));
}

bool VxLocaleWordBreakIteratorAdvance(VxBreakIteratorRef iterator, VxRange& word)
{
    // Relies on the iterator standing at word.end(). In "Hi, you" the boundaries 2, 3, 4 and 7
    // give {0, 2} first; the comma and the space hold no word part, so {4, 3} follows. At the end
    // of the text `word` is left as it was.
    uint32_t start = word.end();
    for (int32_t boundary; (boundary = VxLocaleBreakIteratorAdvance(iterator)) != kVxBreakIteratorDone;) {
        const auto end = static_cast<uint32_t>(boundary);
        if (holdsWordPart(iterator->text, start, end)) {
            word = {start, end - start};
            return true;
        }
        start = end;
    }
    return false;
}

// ICU loads its data when it is first used.
bool VxLocaleInitialize()
{
    return VxLocaleCreateWithName(VxSTR("en_US"), kVxBasicLocale);
}

void VxLocaleFinalize()
{
    VxLocaleRelease(std::exchange(kVxBasicLocale, nullptr));
}
