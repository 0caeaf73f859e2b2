// What a locale keeps for its next user, because ICU takes long to build it.
#pragma once

#include <array>
#include <string>
#include <unicode/ubrk.h>

#include "foundation/unicode/collation.h"
#include "foundation/unicode/locale.h"

struct VxICUBreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using VxICUBreakIterator = std::unique_ptr<UBreakIterator, VxICUBreakIteratorCloser>;

struct __VxLocale {
    std::string identifier;
    uint32_t references = 1;
    std::array<VxICUBreakIterator, static_cast<size_t>(VxBreakIteratorType::Title) + 1> idleBreakIterators;
    VxOwnedCollator collator;
    VxUnicodeCollateOptions collatorOptions = 0;
};
