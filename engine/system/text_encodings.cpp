/*
 * Converts text between the legacy character sets, UTF-16 and UTF-8, and evens out line endings.
 * UTF-8 goes through the string library, while the other sets go to `Vxsystem`, which must exist
 * by then. Splitting Unicode text into native and non-native runs works on whole clusters, a code
 * point with its combining marks, so that a mark is never parted from its base. No state is kept
 * between calls.
 */
#include "engine/system/text_encodings.h"

#include "engine/core/global_names.h"
#include "engine/core/util/c_strings.h"
#include "engine/system/system_interface.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <optional>

namespace {

struct CharsetName {
    // A reference to the global name variable, so a lookup sees what it holds at that time, not
    // what it held when the table was built.
    const VxNameRef& name;
    VxCharset charset;
};

// The first row of each set has its primary name.
const CharsetName kCharsetNames[] = {
    {VxNames::Ansi, VxCharset::Ansi},           {VxNames::Arabic, VxCharset::Arabic},
    {VxNames::Bulgarian, VxCharset::Bulgarian}, {VxNames::Chinese, VxCharset::Chinese},
    {VxNames::English, VxCharset::Ansi},        {VxNames::Greek, VxCharset::Greek},
    {VxNames::Hebrew, VxCharset::Hebrew},       {VxNames::Japanese, VxCharset::Japanese},
    {VxNames::Korean, VxCharset::Korean},       {VxNames::Lithuanian, VxCharset::Lithuanian},
    {VxNames::Polish, VxCharset::Polish},       {VxNames::Roman, VxCharset::Roman},
    {VxNames::Russian, VxCharset::Russian},     {VxNames::SimpleChinese, VxCharset::SimpleChinese},
    {VxNames::Thai, VxCharset::Thai},           {VxNames::Turkish, VxCharset::Turkish},
    {VxNames::Ukrainian, VxCharset::Ukrainian}, {VxNames::Unicode, VxCharset::Unicode},
    {VxNames::Utf8, VxCharset::Utf8},           {VxNames::Vietnamese, VxCharset::Vietnamese},
    {VxNames::W, VxCharset::Unicode},
};

constexpr char32_t kFirstCombiningMark = 0x300;
// Pairs whose second unit lies above this are not tried for a native form.
constexpr char16_t kLastComposingMark = 0x327;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool recode(VxDataRef source, VxStringEncoding from, VxStringEncoding to, VxOwnedData& result)
{
    VxOwnedString text;
    return VxStringDecode(source, from, text.out()) && VxStringEncode(text, to, result.out());
}

bool convertLegacy(VxDataRef source, VxCharset from, VxCharset to, VxOwnedData& result)
{
    std::string bytes;
    return Vxsystem->convertText(VxDataGetView(source), from, to, bytes) &&
           VxDataCreateWithBytes(bytes.data(), bytes.size(), result.out());
}

// A code point and the combining marks that follow it.
std::u16string_view leadingCluster(std::u16string_view text)
{
    // `text` must not be empty, as its first code point is read unchecked; the loop in
    // VxUtilUnicodeToNativeRun sees to that. Lengths are in UTF-16 units: "e", U+0301, "x" gives
    // 2.
    const VxTextView view(text);
    uint32_t length = VxUnicodeCodepointWidth(view.codepointAt(0));
    while (length < view.length()) {
        const char32_t following = view.codepointAt(length);
        if (following < kFirstCombiningMark || !VxUnicodeIsCombiningMark(following))
            break;
        length += VxUnicodeCodepointWidth(following);
    }
    return text.substr(0, length);
}

std::optional<VxNativeChar> nativeFormOf(std::u16string_view cluster)
{
    VxNativeChar character;
    if (cluster.size() == 1 && VxUnicodeCharMapToNative(cluster[0], character))
        return character;
    // A surrogate pair also has two units, but its second is at least 0xDC00 and so fails the
    // limit on marks. Longer clusters have no native form here.
    if (cluster.size() == 2 && cluster[1] <= kLastComposingMark &&
        VxUnicodeMapPairToNative(cluster[0], cluster[1], character))
        return character;
    return std::nullopt;
}

// CR LF, LF CR and CR are each one line end. A CR between two LFs belongs to the second.
template<typename Char>
std::basic_string<Char> withLineFeeds(std::basic_string_view<Char> source)
{
    // The result is never longer than the source, so the copy is overwritten from the front and
    // then cut to length.
    std::basic_string<Char> text(source);
    size_t length = 0;
    for (size_t index = 0; index < source.size(); ++index) {
        const Char character = source[index];
        // CR LF is one line end, and so is LF CR unless the CR begins a CR LF.
        const bool isCrLf = character == '\r' && source.substr(index + 1, 1).starts_with('\n');
        // The look two places ahead happens only once a CR is found at the next place, which keeps
        // the position within the text. In LF CR LF the first LF stands alone and the CR LF after
        // it makes the second line end.
        const bool isLfCr = character == '\n' && source.substr(index + 1, 1).starts_with('\r') &&
                            !source.substr(index + 2, 1).starts_with('\n');
        if (isCrLf || isLfCr)
            ++index;
        text[length++] = character == '\r' ? Char('\n') : character;
    }
    text.resize(length);
    return text;
}

} // namespace

VxCharset VxUtilCharsetNameToId(VxStringRef name)
{
    for (const CharsetName& row : kCharsetNames) {
        if (VxStringIsEqualTo(name, VxNameGetString(row.name), VxStringOptions::CaselessNormalized))
            return row.charset;
    }
    return VxCharset::Ansi;
}

VxNameRef VxUtilCharsetIdToName(VxCharset charset)
{
    // The first match wins, so row order matters: Ansi must stay ahead of English, and Unicode
    // ahead of W, which share their numbers.
    for (const CharsetName& row : kCharsetNames) {
        if (row.charset == charset)
            return row.name;
    }
    return kVxEmptyName;
}

bool VxUtilCharsetDataToUnicode(VxDataRef data, VxCharset charset, VxOwnedData& unicode)
{
    if (charset == VxCharset::Utf8)
        return recode(data, VxStringEncoding::Utf8, VxStringEncoding::Utf16, unicode);
    return convertLegacy(data, charset, VxCharset::Unicode, unicode);
}

bool VxUtilUnicodeDataToCharset(VxDataRef unicode, VxCharset charset, VxOwnedData& data)
{
    if (charset == VxCharset::Utf8)
        return recode(unicode, VxStringEncoding::Utf16, VxStringEncoding::Utf8, data);
    return convertLegacy(unicode, VxCharset::Unicode, charset, data);
}

bool VxUtilBytesToUnicode(VxTextEncodingId encoding, std::string_view bytes, std::u16string& unicode)
{
    unicode.clear();
    if (encoding == VxTextEncodingId::Undefined)
        return true;
    if (encoding != VxTextEncodingId::Latin1)
        return Vxsystem->decodeText(encoding, bytes, unicode);
    for (const char byte : bytes)
        unicode += static_cast<uint8_t>(byte);
    return true;
}

size_t VxUtilUnicodeToNativeRun(std::u16string_view text, std::string& native)
{
    native.clear();
    size_t consumed = 0;
    while (consumed < text.size()) {
        const std::u16string_view cluster = leadingCluster(text.substr(consumed));
        const std::optional<VxNativeChar> character = nativeFormOf(cluster);
        // The first cluster sets the kind of run, and from then on an empty `native` means a run
        // without native forms. The two sides are equal exactly when this cluster is of the other
        // kind: after two mapped clusters, an unmapped one compares false with false and ends the
        // run.
        if (consumed > 0 && character.has_value() == native.empty())
            break;
        if (character)
            native += static_cast<char>(*character);
        // Counts units of the source, not native characters: "e" with U+0301 adds 2 even where it
        // gives one byte.
        consumed += cluster.size();
    }
    return consumed;
}

uint32_t VxUtilFoldCharCode(uint32_t code)
{
    // Only the low byte is folded and the tag is put back, so 0x1000041 becomes 0x1000061.
    if (code >= kVxNativeCharCodeTag && code < 2 * kVxNativeCharCodeTag)
        return kVxNativeCharCodeTag + VxCharToLower(static_cast<uint8_t>(code));
    return VxCharToLower(code);
}

bool VxUtilStringLineEndingsToCR(VxStringRef text, VxOwnedString& converted)
{
    // Works on a mutable copy, so `text` is untouched, and seals it last because the replacement
    // needs it mutable.
    return VxStringMutableCopy(text, converted.out()) &&
           VxStringFindAndReplaceChar(converted, '\n', '\r', VxStringOptions::Exact) &&
           VxStringMakeImmutable(converted);
}

bool VxUtilStringNormalizeLineEndings(VxStringRef text, VxOwnedString& normalized)
{
    const VxTextView view = VxStringGetView(text);
    if (view.isNative()) {
        // Every line end that needs changing in native text contains a CR, so without one a plain
        // copy will do.
        if (view.nativeView().find('\r') == std::string_view::npos)
            return VxStringCopy(text, normalized.out());
        return VxStringCreateWithText(VxTextView(std::string_view(withLineFeeds(view.nativeView()))), normalized.out());
    }

    std::u16string units = withLineFeeds(view.unitsView());
    // Must follow withLineFeeds: if U+2029 became LF first, a CR before it would pair with it and
    // two line ends would shrink to one.
    std::replace(units.begin(), units.end(), kLineSeparator, u'\v');
    std::replace(units.begin(), units.end(), kParagraphSeparator, u'\n');
    return VxStringCreateWithText(VxTextView(std::u16string_view(units)), normalized.out());
}
