/*
 * Compares text and makes sort keys with ICU collators. VxUnicodeCreateCollator opens one for the
 * locale and then configures its strength and flags. VxUnicodeCollate keeps it in the locale
 * together with the options it was made for, and makes a new one when other options are asked for.
 * Sort keys are made with a collator that the caller passes in.
 */
#include "foundation/unicode/collation.h"

#include <unicode/ucol.h>

#include "foundation/data.h"
#include "foundation/unicode/locale_state.h"

namespace {

VxCollatorRef openCollator(const char* identifier)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_open(identifier, &status);
}

void configure(VxCollatorRef collator, VxUnicodeCollateOptions options)
{
    // Each call gets a fresh status, because an ICU function does nothing when it is handed a
    // failed one. An attribute that cannot be set is passed over.
    const auto set = [&](UColAttribute attribute, UColAttributeValue value) {
        UErrorCode status = U_ZERO_ERROR;
        ucol_setAttribute(collator, attribute, value, &status);
    };
    switch (options & kVxCollateStrengthMask) {
    case kVxCollatePrimary: set(UCOL_STRENGTH, UCOL_PRIMARY); break;
    case kVxCollateSecondary: set(UCOL_STRENGTH, UCOL_SECONDARY); break;
    case kVxCollateTertiary: set(UCOL_STRENGTH, UCOL_TERTIARY); break;
    case kVxCollateQuaternary: set(UCOL_STRENGTH, UCOL_QUATERNARY); break;
    case kVxCollateIdentical: set(UCOL_STRENGTH, UCOL_IDENTICAL); break;
    }
    if (options & kVxCollateNormalize)
        set(UCOL_NORMALIZATION_MODE, UCOL_ON);
    if (options & kVxCollateNumeric)
        set(UCOL_NUMERIC_COLLATION, UCOL_ON);
    if (options & kVxCollateIgnorePunctuation)
        set(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED);
}

} // namespace

VxUnicodeCollateOptions VxUnicodeCollateOptionsForStringOptions(VxStringOptions options)
{
    switch (options) {
    case VxStringOptions::Exact: return kVxCollateIdentical;
    case VxStringOptions::Normalized: return kVxCollateIdentical | kVxCollateNormalize;
    case VxStringOptions::CaselessNormalized: return kVxCollateTertiary;
    default: return kVxCollateSecondary | kVxCollateNormalize;
    }
}

bool VxUnicodeCreateCollator(VxLocaleRef locale, VxUnicodeCollateOptions options, VxOwnedCollator& collator)
{
    collator.reset(openCollator(VxLocaleGetICULocale(locale)));
    // If ICU cannot open a collator for the locale, the one of ICU's default locale is used
    // instead.
    if (collator == nullptr)
        collator.reset(openCollator(uloc_getDefault()));
    if (collator == nullptr)
        return false;
    configure(collator.get(), options);
    return true;
}

void VxUnicodeDestroyCollator(VxCollatorRef collator)
{
    ucol_close(collator);
}

int VxUnicodeCollate(VxLocaleRef locale, VxUnicodeCollateOptions options, std::u16string_view left,
                     std::u16string_view right)
{
    if (locale->collator == nullptr || locale->collatorOptions != options) {
        if (!VxUnicodeCreateCollator(locale, options, locale->collator))
            return 0;
        // Written only after success. After a failure the collator is null, so the next call tries
        // again whatever the options say.
        locale->collatorOptions = options;
    }
    return ucol_strcoll(locale->collator.get(), left.data(), static_cast<int32_t>(left.size()), right.data(),
                        static_cast<int32_t>(right.size()));
}

bool VxUnicodeCreateSortKeyWithCollator(VxCollatorRef collator, std::u16string_view text, VxDataRef& key)
{
    const auto writeKey = [&](uint8_t* bytes, int32_t size) {
        return ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()), bytes, size);
    };
    // Most keys are short, and are computed only once.
    uint8_t shortKey[256];
    const int32_t length = writeKey(shortKey, sizeof shortKey);
    // ICU answers the whole key's length even when the buffer is too small: 256 bytes still fit,
    // 257 take the path below, and 0 means failure.
    if (length <= std::ssize(shortKey))
        return length > 0 && VxDataCreateWithBytes(shortKey, static_cast<size_t>(length), key);

    VxOwnedData longKey;
    uint8_t* bytes;
    return VxDataCreateMutable(static_cast<uint32_t>(length), longKey.out()) &&
           VxDataGetMutableBytePtr(longKey, bytes) && writeKey(bytes, length) == length && VxDataCopy(longKey, key);
}
