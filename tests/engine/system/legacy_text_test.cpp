/*
 * Decodes short byte strings under numeric encoding ids and compares the UTF-16 text. Ids lie in
 * two ranges: code pages count from 0x10000, so 1252 is 66788, and encoding numbers count from
 * 1024.
 */
#include "engine/system/text_encodings.h"

#include <gtest/gtest.h>

TEST(LegacyText, IsDecodedByCodePageOrEncodingNumber)
{
    constexpr uint32_t kCodePage = 0x10000, kEncoding = 1024;
    const struct {
        uint32_t id;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {kCodePage + 1252, "\x80", u"\u20AC"},
        {kCodePage + 437, "\x9B", u"\u00A2"},
        {kCodePage + 850, "\x9B", u"\u00F8"},
        {kCodePage + 932, "\x82\xA0", u"\u3042"},
        {kCodePage + 936, "\xD6\xD0", u"\u4E2D"},
        {kCodePage + 949, "\xB0\xA1", u"\uAC00"},
        {kCodePage + 950, "\xA4\xA4", u"\u4E2D"},
        {kCodePage + 1361, "\x88\x61", u"\uAC00"},
        {kCodePage + 10007, "\x80", u"\u0410"},
        {kEncoding, "\x8E", u"\u00E9"},
        {kEncoding + 1282, "\xC0", u"\u0410"},
        {kCodePage + 9999, "a", u""},
        {kEncoding - 1, "a", u""},
    };
    for (const auto& [id, bytes, text] : cases) {
        std::u16string decoded;
        // An id that stands for no encoding, as in the last two rows, still returns true and
        // yields an empty text.
        EXPECT_TRUE(VxUtilBytesToUnicode(VxTextEncodingId{id}, bytes, decoded) && decoded == text) << id;
    }
}
