/*
 * Runs ICU's ready-made normalizers over UTF-16 text. The four public conversions pick a form and
 * hand it to one shared routine, which fails if ICU has no such form. The two boundary questions
 * go straight to the NFC instance and build no string.
 */
#include "foundation/unicode/normalization.h"

#include <unicode/unorm2.h>

#include "foundation/unicode/icu_output.h"

namespace {

// Null when ICU lacks its data.
template<const UNormalizer2* (*getInstance)(UErrorCode*)>
const UNormalizer2* normalizer()
{
    // Each template argument has its own static, so ICU is asked once per form and a failed first
    // request stays null for good.
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* const instance = getInstance(&status);
    return instance;
}

bool normalize(const UNormalizer2* form, std::u16string_view text, std::u16string& result)
{
    return form != nullptr &&
           VxUnicodeTransform(text, result, [&](auto... arguments) { return unorm2_normalize(form, arguments...); });
}

} // namespace

bool VxUnicodeNormalizeNFC(std::u16string_view text, std::u16string& result)
{
    return normalize(normalizer<unorm2_getNFCInstance>(), text, result);
}

bool VxUnicodeNormalizeNFD(std::u16string_view text, std::u16string& result)
{
    return normalize(normalizer<unorm2_getNFDInstance>(), text, result);
}

bool VxUnicodeNormalizeNFKC(std::u16string_view text, std::u16string& result)
{
    return normalize(normalizer<unorm2_getNFKCInstance>(), text, result);
}

bool VxUnicodeNormalizeNFKD(std::u16string_view text, std::u16string& result)
{
    return normalize(normalizer<unorm2_getNFKDInstance>(), text, result);
}

// The data of NFC is built into ICU's code, so that form is always there.
size_t VxUnicodeSpanNFC(std::u16string_view text)
{
    // The "ab" of "abe" followed by U+0301 counts, giving 2: the mark may compose with the e, so
    // the span ends before both.
    UErrorCode status = U_ZERO_ERROR;
    return static_cast<size_t>(unorm2_spanQuickCheckYes(normalizer<unorm2_getNFCInstance>(), text.data(),
                                                        static_cast<int32_t>(text.size()), &status));
}

bool VxUnicodeHasNFCBoundaryBefore(char32_t codepoint)
{
    return unorm2_hasBoundaryBefore(normalizer<unorm2_getNFCInstance>(), static_cast<UChar32>(codepoint));
}
