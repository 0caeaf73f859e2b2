// Text in the character sets that came before Unicode. Where ICU lacks a classic Mac set, the nearest one stands in.

#include "engine/core/services.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <map>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace {

// The classic numbers of text encodings.
enum class Encoding : uint32_t {
    Roman = 0,
    Japanese = 1,
    TraditionalChinese = 2,
    Korean = 3,
    Arabic = 4,
    Hebrew = 5,
    Greek = 6,
    Cyrillic = 7,
    Thai = 21,
    SimplifiedChinese = 25,
    CentralEuropean = 29,
    Vietnamese = 30,
    Turkish = 35,
    Johab = 1296,
    // The subtractions in encodingOf() cannot reach this value, so it never clashes with a real
    // number.
    None = UINT32_MAX,
};

// Ids fall into two ranges. From 1024 up to 65535 an id is a classic number plus 1024; from 65536
// on it is a code page plus 65536.
constexpr uint32_t kFirstEncodingId = 1024;
constexpr uint32_t kFirstCodePageId = 0x10000;
constexpr uint32_t kFirstMacCodePage = 10000;

struct KnownEncoding {
    Encoding encoding;
    uint32_t codePage;
    const char* converter;
};

constexpr KnownEncoding mac(Encoding encoding, const char* converter)
{
    // The code page follows from the classic number: Greek, 6, gets 10006. encodingOf() relies on
    // the same sum to go back without the table.
    return {encoding, kFirstMacCodePage + static_cast<uint32_t>(encoding), converter};
}

// Searched by encoding to open a converter and by code page to read an id. Roman has no row
// because encode() and decode() treat it as native text. The row for Johab serves the search by
// code page, since decode() turns to the C library before any converter is opened.
constexpr KnownEncoding kKnownEncodings[] = {
    mac(Encoding::Japanese, "Shift_JIS"),
    mac(Encoding::TraditionalChinese, "Big5"),
    mac(Encoding::Korean, "EUC-KR"),
    mac(Encoding::Arabic, "ISO-8859-6"),
    mac(Encoding::Hebrew, "ISO-8859-8"),
    mac(Encoding::Greek, "x-mac-greek"),
    mac(Encoding::Cyrillic, "x-mac-cyrillic"),
    mac(Encoding::Thai, "windows-874"),
    mac(Encoding::SimplifiedChinese, "GB2312"),
    mac(Encoding::CentralEuropean, "x-mac-ce"),
    mac(Encoding::Vietnamese, "windows-1258"),
    mac(Encoding::Turkish, "x-mac-turkish"),
    {Encoding{1024}, 437, "cp437"},
    {Encoding{1040}, 850, "cp850"},
    {Encoding{1053}, 874, "windows-874"},
    {Encoding{1056}, 932, "windows-932"},
    {Encoding{1057}, 936, "windows-936"},
    {Encoding{1058}, 949, "windows-949"},
    {Encoding{1059}, 950, "windows-950"},
    {Encoding{1280}, 1252, "windows-1252"},
    {Encoding{1281}, 1250, "windows-1250"},
    {Encoding{1282}, 1251, "windows-1251"},
    {Encoding{1283}, 1253, "windows-1253"},
    {Encoding{1284}, 1254, "windows-1254"},
    {Encoding{1285}, 1255, "windows-1255"},
    {Encoding{1286}, 1256, "windows-1256"},
    {Encoding{1287}, 1257, "windows-1257"},
    {Encoding{1288}, 1258, "windows-1258"},
    {Encoding::Johab, 1361, "JOHAB"},
};

Encoding encodingOf(VxCharset charset)
{
    using enum VxCharset;
    switch (charset) {
    case Japanese: return Encoding::Japanese;
    case Chinese: return Encoding::TraditionalChinese;
    case Korean: return Encoding::Korean;
    case Arabic: return Encoding::Arabic;
    case Hebrew: return Encoding::Hebrew;
    case Russian:
    case Turkish: // Odd, but stored texts were made this way.
    case Bulgarian:
    case Ukrainian: return Encoding::Cyrillic;
    case Polish:
    case Lithuanian: return Encoding::CentralEuropean;
    case Greek: return Encoding::Greek;
    case SimpleChinese: return Encoding::SimplifiedChinese;
    case Thai: return Encoding::Thai;
    case Vietnamese: return Encoding::Vietnamese;
    // A charset not named above counts as Roman, whereas an id that cannot be placed becomes None.
    default: return Encoding::Roman;
    }
}

// Examples: id 1030 is 1030 - 1024 = 6, Greek. Id 75542 is code page 10006, which is 6 again. Id
// 66788 is code page 1252, found in the table as 1280. The subtractions do not check that the
// number has a row; converterFor() turns such numbers away.
Encoding encodingOf(VxTextEncodingId encoding)
{
    const auto id = static_cast<uint32_t>(encoding);
    if (id < kFirstCodePageId)
        return id < kFirstEncodingId ? Encoding::None : Encoding{id - kFirstEncodingId};
    const uint32_t codePage = id - kFirstCodePageId;
    if (codePage >= kFirstMacCodePage)
        return Encoding{codePage - kFirstMacCodePage};
    const auto* known = std::ranges::find(kKnownEncodings, codePage, &KnownEncoding::codePage);
    return known == std::end(kKnownEncodings) ? Encoding::None : known->encoding;
}

// Kept, because RTF is decoded a character at a time.
std::map<Encoding, icu::LocalUConverterPointer> converters;

// ICU wants its converters closed before it is cleaned up itself, so they are not left to the
// destruction of statics.
const VxShutdownStep dropConverters{VxShutdownStage::Libraries, [] { converters.clear(); }};

// Null for an unknown encoding.
UConverter* converterFor(Encoding encoding)
{
    const auto* known = std::ranges::find(kKnownEncodings, encoding, &KnownEncoding::encoding);
    if (known == std::end(kKnownEncodings))
        return nullptr;
    icu::LocalUConverterPointer& converter = converters[encoding];
    if (converter.isNull()) {
        UErrorCode status = U_ZERO_ERROR;
        converter.adoptInstead(ucnv_open(known->converter, &status));
        // Characters that the set lacks come out as "?" instead of the converter's own substitute.
        // If opening failed, `status` already holds the error and this call does nothing; null is
        // returned, and the next call tries to open it again.
        ucnv_setSubstChars(converter.getAlias(), "?", 1, &status);
    }
    return converter.getAlias();
}

// The one encoding that only the C library knows.
std::u16string decodeJohab(std::string source)
{
    // Naming the byte order keeps iconv from putting a byte-order mark in front.
    const iconv_t converter = iconv_open("UTF-16LE//IGNORE", "JOHAB");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    // One unit for each source byte is enough, since a Johab character takes one or two bytes and
    // gives one unit.
    std::u16string unicode(source.size(), 0);
    char* input = source.data();
    auto* output = reinterpret_cast<char*>(unicode.data());
    size_t inputLeft = source.size(), outputLeft = unicode.size() * sizeof(char16_t);
    iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    // The room left tells how much was written. Two syllables of two bytes each reserve 4 units,
    // or 8 bytes; 4 bytes stay unused, so 4 - 4 / 2 = 2 units remain.
    unicode.resize(unicode.size() - outputLeft / sizeof(char16_t));
    return unicode;
}

// An unknown encoding decodes to nothing.
std::u16string decode(Encoding encoding, std::string_view bytes)
{
    if (encoding == Encoding::Roman)
        return VxStringConvertToUnicode(VxStringFromNative(bytes));
    if (encoding == Encoding::Johab)
        return decodeJohab(std::string(bytes));
    UConverter* converter = converterFor(encoding);
    if (converter == nullptr || bytes.empty() || bytes.size() > kVxStringMaxLength)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU resets the converter here, so a character cut short in an earlier call does not spill
    // over into this one.
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    return U_SUCCESS(status) ? std::u16string(text.getBuffer(), static_cast<size_t>(text.length())) : std::u16string();
}

bool encode(Encoding encoding, std::u16string_view text, std::string& bytes)
{
    if (encoding == Encoding::Roman) {
        bytes = VxStringConvertToNative(VxStringFromUTF16(text));
        return true;
    }
    UConverter* converter = converterFor(encoding);
    if (converter == nullptr)
        return false;
    // Room for the worst case: 5 units at 2 bytes each reserve 10 bytes, and the real length cuts
    // that down below.
    bytes.resize(text.size() * static_cast<size_t>(ucnv_getMaxCharSize(converter)));
    // Empty text succeeds with no bytes, and text that needs too much room fails. The test also
    // comes before the sizes are narrowed to 32 bits.
    if (bytes.empty() || bytes.size() > kVxStringMaxLength)
        return bytes.empty();
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()), text.data(),
                                           static_cast<int32_t>(text.size()), &status);
    // Output that fills the buffer exactly leaves no room for a final NUL. ICU only warns of that,
    // and a warning counts as success.
    bytes.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return U_SUCCESS(status);
}

} // namespace

// Unicode here means UTF-16 in the host's byte order, carried as plain bytes. A pair without
// Unicode on either side matches no branch, so `converted` stays empty and the answer is still
// true.
bool VxLinuxSystemInterface::convertText(std::string_view bytes, VxCharset from, VxCharset to, std::string& converted)
{
    converted.clear();
    if (from == VxCharset::Unicode && to == VxCharset::Unicode) {
        converted = bytes;
    } else if (from == VxCharset::Unicode) {
        // An odd last byte is dropped: 5 bytes make 2 units, and 4 bytes are copied. Copying also
        // spares the source from having to be aligned for char16_t.
        std::u16string text(bytes.size() / sizeof(char16_t), 0);
        bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(char16_t));
        return encode(encodingOf(to), text, converted);
    } else if (to == VxCharset::Unicode) {
        const std::u16string text = decode(encodingOf(from), bytes);
        converted.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    }
    return true;
}

bool VxLinuxSystemInterface::decodeText(VxTextEncodingId encoding, std::string_view bytes, std::u16string& unicode)
{
    // An encoding that is unknown, or bytes that fail to decode, show only as empty text, since
    // the answer is true either way.
    unicode = decode(encodingOf(encoding), bytes);
    return true;
}
