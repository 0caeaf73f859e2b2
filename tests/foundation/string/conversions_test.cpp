/*
 * Drives the string conversions through tables of cases: bytes to text and back, UTF-8 buffers,
 * normal forms, printf-like formats, and numbers in text. Small helpers wrap the calls that return
 * success and fill an out parameter, so that a refusal becomes an ordinary value and a row needs a
 * single comparison. The number tests read one text in two ways, narrow and wide, or as a piece
 * and as a string of its own, and expect the same answer from both. One test compares random
 * decimals with strtod instead of using a table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "foundation/foundation.h"
#include "foundation/unicode/utf8.h"
#include "tests/support/files.h"
#include "tests/support/sample_strings.h"

namespace {

using Encoding = VxStringEncoding;

// The text is kept as UTF-16 units, so a row can hold a lone surrogate, which no valid code point
// escape could write. The bytes are spelled in hex and go through fromHex before use.
struct EncodingCase {
    Encoding encoding;
    std::u16string_view text;
    std::string_view hex;
};

// A refusal is recorded without ending the test, so rows that hold bad bytes also assert that
// decoding succeeds.
std::u16string decoded(Encoding encoding, std::string_view bytes)
{
    VxOwnedString string;
    EXPECT_TRUE(VxStringCreateWithBytes(bytes.data(), bytes.size(), encoding, string.out()));
    return unitsOf(string);
}

// A refusal comes back as the word "failed", so no row should expect bytes that spell that word.
std::string encoded(Encoding encoding, std::u16string_view text)
{
    VxOwnedData data;
    return VxStringEncode(stringOf(text), encoding, data.out()) ? std::string(VxDataGetView(data)) : "failed";
}

TEST(StringEncodings, RoundTrip)
{
    // Both directions are checked, so a row belongs here only if its bytes and its text give each
    // other exactly. U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower
    // ten DE00, hence D8 3D DE 00. A lone D800 is kept as the three bytes ED A0 80, and a byte
    // order mark stays in the text as U+FEFF.
    const EncodingCase cases[] = {
        {Encoding::Native, u"A\u00C4\u20AC\uF8FF", "41 80 DB F0"},
        {Encoding::Latin1, u"A\u00E9\u0080", "41 E9 80"},
        {Encoding::Windows1252, u"\u20AC\u0081\u0178\u00E9", "80 81 9F E9"},
        {Encoding::Utf8, u"plain text", "70 6C 61 69 6E 20 74 65 78 74"},
        {Encoding::Utf8, u"\u00E9", "C3 A9"},
        {Encoding::Utf8, u"\u4E2D\U0001F600\xD800", "E4 B8 AD F0 9F 98 80 ED A0 80"},
        {Encoding::Utf16LittleEndian, u"\uFEFFA", "FF FE 41 00"},
        {Encoding::Utf16BigEndian, u"\U0001F600", "D8 3D DE 00"},
        {Encoding::Utf32LittleEndian, u"\u00E9\U0001F600", "E9 00 00 00 00 F6 01 00"},
        {Encoding::Utf32BigEndian, u"A\xD800", "00 00 00 41 00 00 D8 00"},
    };
    for (const auto& [encoding, text, hex] : cases) {
        EXPECT_EQ(decoded(encoding, fromHex(hex)), text) << hex;
        EXPECT_EQ(encoded(encoding, text), fromHex(hex)) << hex;
    }
}

TEST(StringEncodings, DecodeWhatTheyCanOfBadBytes)
{
    // Bytes that form no character are dropped and reading goes on. In the first UTF-8 row 80
    // continues nothing, C3 lacks its second byte, FF starts nothing and E4 B8 is cut short, which
    // leaves A. F4 90 80 80 would be 0x110000, just past the last code point, and goes as a whole.
    // UTF-32 marks that same value with U+FFFD instead, and a unit cut off at the end is ignored.
    // An ASCII byte above 7F is read as native text.
    const EncodingCase cases[] = {
        {Encoding::Ascii, u"\u00C4A", "80 41"},
        {Encoding::Utf8, u"A", "80 C3 41 FF E4 B8"},
        {Encoding::Utf8, u"/", "C0 AF"},
        {Encoding::Utf8, u"AB", "41 F4 90 80 80 42"},
        {Encoding::Utf16LittleEndian, u"A", "41 00 42"},
        {Encoding::Utf32BigEndian, u"\uFFFD", "00 11 00 00 41"},
    };
    for (const auto& [encoding, text, hex] : cases)
        EXPECT_EQ(decoded(encoding, fromHex(hex)), text) << hex;
}

TEST(StringEncodings, MarkOrRefuseWhatTheyCannotEncode)
{
    EXPECT_EQ(encoded(Encoding::Ascii, u"\u00C4A"), "?A");
    // One mark is written for each UTF-16 unit: the accent gives one and the surrogate pair two.
    EXPECT_EQ(encoded(Encoding::Native, u"e\u0301\U0001F600"), "e???");
    EXPECT_EQ(encoded(Encoding::Windows1252, u"\u0080\u0416"), "??");
    EXPECT_EQ(encoded(Encoding::Utf32, u"\xD800\x41"), "failed");
    EXPECT_EQ(encoded(Encoding(11), u"A"), "failed");
    // The refusals above are told by the return value alone; a caller that looks for a pending
    // error would miss them.
    EXPECT_FALSE(VxErrorIsPending());
}

TEST(StringEncodings, StopBeforeACodepointThatDoesNotFit)
{
    // A character goes in whole or not at all. After the a three bytes are left, but U+1F600 needs
    // four, so the count is 1. The other way round, one unit is left where a surrogate pair needs
    // two.
    uint8_t bytes[4];
    EXPECT_EQ(VxUnicodeCharsToUTF8(u"a\U0001F600", 3, bytes, sizeof bytes), 1u);
    char16_t units[2];
    EXPECT_EQ(VxUnicodeCharsFromUTF8(reinterpret_cast<const uint8_t*>("a\xF0\x9F\x98\x80"), 5, units, 2), 1u);
}

TEST(StringNormalForms, ApplyToNativeTextToo)
{
    // Both characters have a native byte. NFKC splits the ligature into f and i and keeps the
    // accented letter whole; NFD splits the letter but leaves the ligature, whose mapping is only
    // one of compatibility. The source must still be native afterwards.
    const VxOwnedString native = stringOf(u"\uFB01\u00E9");
    VxOwnedString copy;
    ASSERT_TRUE(VxStringNormalizedCopyNFKC(native, copy.out()));
    EXPECT_EQ(unitsOf(copy), u"fi\u00E9");
    ASSERT_TRUE(VxStringNormalizedCopyNFD(native, copy.out()));
    EXPECT_EQ(unitsOf(copy), u"\uFB01e\u0301");
    EXPECT_TRUE(VxStringIsNative(native));

    // The copy now holds a separate accent, which has no native byte. Composing it with the e
    // first is what lets the text come out as two bytes, DE and 8E.
    std::string composed;
    ASSERT_TRUE(VxStringNormalizeAndConvertToNative(copy, composed));
    EXPECT_EQ(composed, "\xDE\x8E");
}

// A refused format gives "failed", as in the encoding helper above.
template<typename... Arguments>
std::string formatted(const char* format, Arguments... arguments)
{
    VxOwnedString string;
    return VxStringFormat(string.out(), format, arguments...) ? VxStringConvertToUTF8(string) : "failed";
}

TEST(StringFormat, KeepsArgumentsInStep)
{
    const VxOwnedString text = stringOf(u"\u0416bcd");
    const VxRange middle{1, 2};
    // A star right after the percent sign takes a range pointer ahead of the string, so {1, 2}
    // picks "bc". Were either argument not consumed, the conversions after it would read the wrong
    // ones.
    EXPECT_EQ(formatted("%d|%@|%*@|%@|%%", INT32_MIN, text.get(), &middle, text.get(), kVxTrue),
              "-2147483648|Жbcd|bc|true|%");
    // The star after the point takes no argument here, and the width adds no padding to a string
    // object. 257 cut to one byte prints as 1.
    EXPECT_EQ(formatted("%lld %Lf %lf %zu %hhd %-5.*@", -5000000000LL, 1.5L, 2.5, size_t(7), 257, text.get()),
              "-5000000000 1.500000 2.500000 7 1 Жbcd");
    // Bytes given to %s are read as native text, which is why 8E prints as an accented e.
    EXPECT_EQ(formatted("%*.*f|%-4s|%.2s|%04X|%c|%s", 7, 2, 3.14159, "a", "xyz", 255, 'q', "\x8E"),
              "   3.14|a   |xy|00FF|q|é");
    EXPECT_EQ(formatted("%100d", 1), std::string(99, ' ') + "1");
    EXPECT_EQ(formatted("%g", -std::nan("")), "nan");
    for (const char* bad : {"100%", "%n", "%D", "%5"})
        EXPECT_EQ(formatted(bad, 0), "failed") << bad;
}

TEST(StringNumbers, AreReadFromTheWholeText)
{
    struct Case {
        std::string text;
        // An empty optional means that the conversion must refuse the text. The two readers
        // differ: "12 abc" is 12 as an integer but no real, while "12abc" is neither.
        std::optional<double> real;
        std::optional<int32_t> integer;
    };
    // Hexadecimal keeps its low 32 bits as a signed value, so 0XFFFFFFFF is -1 and 0x100000001 is
    // 1. A fraction is allowed in an integer only if it is zero, as in 12.000. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so it rounds to the even neighbour below.
    const Case cases[] = {
        {" +42\t", 42, 42},
        {"-42", -42, -42},
        {"017", 17, 17},
        {"0x1F", 31, 31},
        {"0XFFFFFFFF", -1, -1},
        {"0x100000001", 1, 1},
        {"12.000", 12, 12},
        {".", 0, 0},
        {"0.125", 0.125, {}},
        {"-12.5", -12.5, {}},
        {"5.", 5, 5},
        {"-5.", -5, -5},
        {"-.5", -0.5, {}},
        {"123456789012345", 123456789012345.0, {}},
        {"9007199254740993", 9007199254740992.0, {}},
        {"1.2.3", {}, {}},
        {"1..", {}, {}},
        {"-.", 0, 0},
        {"- 5", {}, 0},
        {"12.5 ", 12.5, {}},
        {"+1e3", 1000, {}},
        {"0x1.8p1", 3, {}},
        {"0", 0, 0},
        {"7", 7, 7},
        {"123456789", 123456789, 123456789},
        {"1234567890", 1234567890, 1234567890},
        {"12345678901", 12345678901.0, {}},
        {"2147483647", 2147483647.0, {}},
        {"inf", INFINITY, {}},
        {"-Infinity", -INFINITY, {}},
        {"+.5", 0.5, {}},
        {"word", {}, {}},
        {" x1", {}, {}},
        {"e5", {}, {}},
        {"\t.5", 0.5, {}},
        {"Inf", INFINITY, {}},
        {" INF ", INFINITY, {}},
        {"-iNfInItY", -INFINITY, {}},
        {"infinite", {}, {}},
        {"Info", {}, {}},
        {"in", {}, {}},
        {"name", {}, {}},
        {"Nab", {}, {}},
        {"+n", {}, {}},
        {"-x1", {}, {}},
        {"1e999", INFINITY, {}},
        {"12 abc", {}, 12},
        {"12abc", {}, {}},
        {"0x", {}, {}},
        {"0x.8", {}, {}},
        {"-", {}, {}},
        {"", {}, {}},
        {" ", {}, {}},
        {"--1", {}, {}},
        {"1Ж", {}, {}},
        {std::string("1.5\0", 4), {}, {}},
        {"1." + std::string(400, '5') + "x", {}, {}},
    };
    for (const Case& test : cases) {
        const VxOwnedString narrow = VxStringFromUTF8(test.text);
        for (const VxOwnedString& string : {narrow, wideStringOf(unitsOf(narrow))}) {
            double real = 0;
            int32_t integer = 0;
            EXPECT_EQ(VxTypeConvertStringToReal(string, real) ? std::optional(real) : std::nullopt, test.real)
                << test.text;
            EXPECT_EQ(VxTypeConvertStringToLongInteger(string, integer) ? std::optional(integer) : std::nullopt,
                      test.integer)
                << test.text;
        }
    }

    // NaN is unequal to itself, so these texts cannot be rows of the table.
    for (const char* text : {"nan", "NaN", "-nAn", " nan "}) {
        double real = 0;
        EXPECT_TRUE(VxTypeConvertStringToReal(VxStringFromUTF8(text), real) && std::isnan(real)) << text;
    }

    double octal = 0;
    // With the flag a leading 0 means base 8, and a 9 still counts as nine: 1 * 8 + 9 = 17.
    EXPECT_TRUE(VxTypeConvertStringToReal(VxSTR("019"), octal, true));
    EXPECT_EQ(octal, 17);

    bool truth = false;
    EXPECT_TRUE(VxTypeConvertStringToBool(VxSTR("TRUE"), truth) && truth);
    EXPECT_TRUE(VxTypeConvertStringToBool(VxSTR("False"), truth) && !truth);
    EXPECT_FALSE(VxTypeConvertStringToBool(VxSTR("yes"), truth));
}

// Short decimal text is read without the C library; it must give its double to the last bit, and +0 for any zero, as
// the integer scan does.
TEST(StringNumbers, PlainDecimalsReadAsTheCLibraryReadsThem)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(26);
    for (int count = 0; count < 20000; ++count) {
        std::string text = count % 3 == 0 ? "-" : "";
        const int digits = std::uniform_int_distribution<int>(1, 17)(random);
        // -1 puts in no point and 0 puts it before the first digit. A value equal to the digit
        // count is not reached by the loop below, so it too means no point.
        const int point = std::uniform_int_distribution<int>(-1, digits)(random);
        for (int index = 0; index < digits; ++index) {
            if (index == point)
                text += '.';
            // Each fifth text is made of 0 and 1 only, which brings up zeros and leading zeros
            // more often.
            text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, count % 5 == 0 ? 1 : 9)(random));
        }
        double real = -1;
        ASSERT_TRUE(VxTypeConvertStringToReal(VxStringFromUTF8(text), real)) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(real, expected) << text;
        // +0 and -0 compare equal, so the sign needs its own check. strtod reads "-0" as -0, and
        // the second condition turns that into the +0 expected here.
        EXPECT_EQ(std::signbit(real), std::signbit(expected) && expected != 0) << text;
    }
}

TEST(StringNumbers, AreReadFromAPieceOfTextAsFromAStringOfItsOwn)
{
    struct Case {
        std::string text;
        VxRange piece;
        bool convertOctals;
    };
    // The piece taken from it ends just before the x, so a reader that ran past the end would meet
    // a character that spoils the number.
    const std::string longDigits = "1" + std::string(70, '0') + "x";
    // The last rows are pieces of a few digits, read in line, beside those that only look like them.
    const Case cases[] = {
        {"x12345y", {1, 5}, false},     {"1.5e3", {0, 3}, false},  {"a,010,b", {2, 3}, true},
        {"a,010,b", {2, 3}, false},     {"a,019,b", {2, 3}, true}, {"0x1Fz", {0, 4}, false},
        {" 12 abc", {0, 4}, false},     {"12abc", {0, 3}, false},  {"-7,", {0, 2}, false},
        {longDigits, {0, 71}, false},   {"9", {0, 0}, false},      {"a,007,b", {2, 3}, true},
        {"a,007,b", {2, 3}, false},     {"a,0,b", {2, 1}, true},   {"123456789x", {0, 9}, false},
        {"1234567890", {0, 10}, false}, {"x9a", {1, 2}, false},    {"12 ", {0, 3}, false},
    };
    for (const Case& test : cases) {
        const VxOwnedString narrow = VxStringFromUTF8(test.text);
        for (const VxOwnedString& string : {narrow, wideStringOf(unitsOf(narrow))}) {
            VxOwnedString alone;
            ASSERT_TRUE(VxStringCopySubstring(string, test.piece, alone.out()));
            // The piece is read in place, with the rest of the text right behind it: {0, 3} of
            // "1.5e3" must give 1.5, not 1500. Refusals are compared as well, since both results
            // become optionals.
            double fromPiece = -1, fromString = -1;
            const bool readPiece =
                VxTypeConvertTextToReal(VxStringGetView(string).slice(test.piece), fromPiece, test.convertOctals);
            const bool readString = VxTypeConvertStringToReal(alone, fromString, test.convertOctals);
            EXPECT_EQ(readPiece ? std::optional(fromPiece) : std::nullopt,
                      readString ? std::optional(fromString) : std::nullopt)
                << test.text;
        }
    }
}

TEST(StringNumbers, ConvertBetweenBases)
{
    struct Case {
        const char* text;
        uint32_t from, to;
        const char* result;
    };
    // Sign and magnitude are kept apart, so -FFFFFFFF fits in 32 bits and prints as 32 ones
    // without wrapping. 100000001 in base 16 is 2^32 + 1 and wraps to 1. A sign alone reads as 0,
    // but empty text is malformed.
    const Case cases[] = {
        {"ff", 16, 10, "255"},
        {"-1010", 2, 36, "-A"},
        {"z", 36, 16, "23"},
        {"+", 10, 2, "0"},
        {"12", 2, 10, "bad"},
        {"1A", 10, 10, "bad"},
        {"", 10, 10, "bad"},
        {"100000001", 16, 10, "1 wrapped"},
        {"-FFFFFFFF", 16, 2, "-11111111111111111111111111111111"},
    };
    for (const Case& test : cases) {
        bool negative = false, malformed = false, wrapped = false;
        uint32_t magnitude = 0;
        // Stays "bad" if parsing fails, which is what the malformed rows expect.
        VxOwnedString result = VxStringFromNative("bad");
        if (VxNumberParseIntegerInBase(VxStringFromNative(test.text), test.from, negative, magnitude, malformed,
                                       &wrapped))
            ASSERT_TRUE(VxNumberFormatIntegerInBase(magnitude, negative, test.to, result.out()));
        else
            EXPECT_TRUE(malformed);
        EXPECT_EQ(VxStringConvertToUTF8(result) + (wrapped ? " wrapped" : ""), test.result);
    }
}

} // namespace
