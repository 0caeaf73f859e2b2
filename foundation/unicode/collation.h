// Ordering text the way a locale's readers expect.
#pragma once

#include "foundation/unicode/locale.h"
#include "foundation/value.h"

#include <cstdint>
#include <memory>
#include <string_view>

// One strength, plus any of the flags. An unknown strength leaves the locale's own.
using VxUnicodeCollateOptions = uint32_t;
constexpr VxUnicodeCollateOptions kVxCollatePrimary = 1;
constexpr VxUnicodeCollateOptions kVxCollateSecondary = 2;
constexpr VxUnicodeCollateOptions kVxCollateTertiary = 3;
constexpr VxUnicodeCollateOptions kVxCollateQuaternary = 4;
constexpr VxUnicodeCollateOptions kVxCollateIdentical = 15;
constexpr VxUnicodeCollateOptions kVxCollateStrengthMask = 0x0F;
constexpr VxUnicodeCollateOptions kVxCollateNormalize = 0x10;
constexpr VxUnicodeCollateOptions kVxCollateNumeric = 0x20;           // runs of digits compare by value
constexpr VxUnicodeCollateOptions kVxCollateIgnorePunctuation = 0x40; // and spaces

VxUnicodeCollateOptions VxUnicodeCollateOptionsForStringOptions(VxStringOptions options);

struct UCollator;
using VxCollatorRef = UCollator*;

void VxUnicodeDestroyCollator(VxCollatorRef collator);

struct VxCollatorDestroyer {
    void operator()(VxCollatorRef collator) const { VxUnicodeDestroyCollator(collator); }
};
using VxOwnedCollator = std::unique_ptr<UCollator, VxCollatorDestroyer>;

[[nodiscard]] bool VxUnicodeCreateCollator(VxLocaleRef locale, VxUnicodeCollateOptions options,
                                           VxOwnedCollator& collator);

// -1, 0 or 1; 0 too when no collator can be made. The locale keeps the collator for the next call.
int VxUnicodeCollate(VxLocaleRef locale, VxUnicodeCollateOptions options, std::u16string_view left,
                     std::u16string_view right);

// Keys order under VxDataCompareTo as their texts do under the collator.
[[nodiscard]] bool VxUnicodeCreateSortKeyWithCollator(VxCollatorRef collator, std::u16string_view text, VxDataRef& key);
