/*
 * Converts text for scripts: its case, its encoding to and from data, its normal form, its length
 * in graphemes, its direction and whether it is ASCII. Encodings and normal forms are chosen by
 * name from small tables, and an unknown name throws an error of its own. VxStringsLookupEncoding
 * serves both decoding and encoding and must succeed before the encoding is used. Results go into
 * the last parameter, and failures are left on the context for the caller to find.
 */
#include "engine/exec/strings/conversions.h"

#include "engine/core/util/value_helpers.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "foundation/string.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/native_charset.h"

namespace VxExecErrors {
constexpr VxExecError TextDecodeFailed{834};
constexpr VxExecError TextEncodeFailed{837};
} // namespace VxExecErrors

namespace {

struct EncodingName {
    VxTextSpan name;
    VxStringEncoding encoding;
};

// Names must be stored as reduceEncodingName leaves them, in lower case, without punctuation or
// leading zeros, since the comparison is exact: a row "utf-8" would never match. Several names may
// share an encoding, as "macroman" and "native" do.
constexpr EncodingName kEncodingNames[] = {
    {"ascii", VxStringEncoding::Ascii},
    {"iso88591", VxStringEncoding::Latin1},
    {"macroman", VxStringEncoding::Native},
    {"native", VxStringEncoding::Native},
    {"utf16", VxStringEncoding::Utf16},
    {"utf16be", VxStringEncoding::Utf16BigEndian},
    {"utf16le", VxStringEncoding::Utf16LittleEndian},
    {"utf32", VxStringEncoding::Utf32},
    {"utf32be", VxStringEncoding::Utf32BigEndian},
    {"utf32le", VxStringEncoding::Utf32LittleEndian},
    {"utf8", VxStringEncoding::Utf8},
    {"cp1252", VxStringEncoding::Windows1252},
};

// A form's name and the function that makes a normalized copy in that form, returning false on
// failure.
struct NormalForm {
    VxTextSpan name;
    bool (*copy)(VxStringRef, VxStringRef&);
};

constexpr NormalForm kNormalForms[] = {
    {"NFC", VxStringNormalizedCopyNFC},
    {"NFD", VxStringNormalizedCopyNFD},
    {"NFKC", VxStringNormalizedCopyNFKC},
    {"NFKD", VxStringNormalizedCopyNFKD},
};

// Keeps letters, in lower case, and digits other than leading zeros.
std::string reduceEncodingName(VxStringRef name)
{
    std::string reduced;
    bool inNumber = false;
    for (const char16_t unit : VxStringConvertToUnicode(name)) {
        if (unit > kVxFirstNonAscii) {
            inNumber = false;
        } else if (VxCharIsLetter(unit) || (VxCharIsDigit(unit) && (unit != '0' || inNumber))) {
            reduced += static_cast<char>(VxCharToLower(unit));
            inNumber = VxCharIsDigit(unit);
        }
    }
    return reduced;
}

// Short native text, as a line or a word, is mapped through the native table that the general way applies to a
// mutable copy of it, straight into the new string.
void mapCase(VxExecutionContext& context, VxStringRef text, const std::array<VxNativeChar, 256>& nativeTable,
             bool (*map)(VxStringRef, VxLocaleRef), VxOwnedString& result)
{
    // The limit is also the size of the buffer on the stack, so a text of exactly 256 characters
    // still fits.
    constexpr uint32_t kShort = 256;
    if (const VxTextView view = VxStringGetView(text); view.isNative() && view.length() <= kShort) {
        VxNativeChar mapped[kShort];
        // The table gives one character for each character, so the length can't change. It must
        // agree with `map`, or a text would be converted differently once it grew past the limit.
        for (uint32_t index = 0; index < view.length(); ++index)
            mapped[index] = nativeTable[view.native()[index]];
        if (!VxStringCreateWithNativeChars(mapped, view.length(), result.out()))
            context.setError();
        return;
    }
    // The steps depend on their order: `map` works in place and needs a mutable string, and the
    // result is made immutable only afterwards. The first step that fails skips the rest.
    if (!VxStringMutableCopy(text, result.out()) || !map(result, kVxBasicLocale) || !VxStringMakeImmutable(result))
        context.setError();
}

// True only if there is at least one character and all lie below the first non-ASCII one, so empty
// text gives false.
bool isAscii(VxTextView text)
{
    for (uint32_t index = 0; index < text.length(); ++index) {
        if (text[index] >= kVxFirstNonAscii)
            return false;
    }
    return !text.empty();
}

} // namespace

void VxStringsEvalToLower(VxExecutionContext& context, VxStringRef text, VxOwnedString& result)
{
    mapCase(context, text, kVxNativeLowercaseTable, VxStringLowercase, result);
}

void VxStringsEvalToUpper(VxExecutionContext& context, VxStringRef text, VxOwnedString& result)
{
    mapCase(context, text, kVxNativeUppercaseTable, VxStringUppercase, result);
}

// Reduces the name and looks for its row. On false `encoding` is not written, so callers must not
// read it.
bool VxStringsLookupEncoding(VxStringRef name, VxStringEncoding& encoding)
{
    const std::string reduced = reduceEncodingName(name);
    for (const EncodingName& row : kEncodingNames) {
        if (row.name == reduced) {
            encoding = row.encoding;
            return true;
        }
    }
    return false;
}

void VxStringsEvalTextDecode(VxExecutionContext& context, VxDataRef data, VxStringRef encodingName,
                             VxOwnedString& result)
{
    VxStringEncoding encoding;
    // The else-if keeps the decoder from running with an encoding that was never set, and keeps an
    // unknown name and undecodable data as two separate errors.
    if (!VxStringsLookupEncoding(encodingName, encoding))
        context.throwError(VxExecErrors::TextDecodeUnknownEncoding);
    else if (!VxStringDecode(data, encoding, result.out()))
        context.throwError(VxExecErrors::TextDecodeFailed);
}

void VxStringsEvalTextEncode(VxExecutionContext& context, VxStringRef text, VxStringRef encodingName,
                             VxOwnedData& result)
{
    VxStringEncoding encoding;
    if (!VxStringsLookupEncoding(encodingName, encoding))
        context.throwError(VxExecErrors::TextEncodeUnknownEncoding);
    else if (!VxStringEncode(text, encoding, result.out()))
        context.throwError(VxExecErrors::TextEncodeFailed);
}

void VxStringsEvalNormalizeText(VxExecutionContext& context, VxStringRef text, VxStringRef form, VxOwnedString& result)
{
    for (const NormalForm& row : kNormalForms) {
        // The form's name may be in any case, so "nfc" finds the first row.
        if (!VxStringIsEqualToCString(form, row.name, VxStringOptions::CaselessNormalized))
            continue;
        if (!row.copy(text, result.out()))
            context.setError();
        // Leaves even when the copy failed, so that a known form is not also reported as unknown
        // below.
        return;
    }
    context.throwError(VxExecErrors::NormalizeTextUnknownForm);
}

void VxStringsEvalLength(VxExecutionContext&, VxStringRef text, uint32_t& result)
{
    // Starts from the number of UTF-16 units, which is already the answer for a trivial string.
    // Otherwise the range of all units is mapped to a range of graphemes, whose length is taken:
    // "e" followed by U+0301 is 2 units but gives 1.
    result = VxStringGetLength(text);
    if (!VxStringIsTrivial(text))
        result = VxStringUnmapGraphemeIndices(text, {0, result}).length;
}

void VxStringsEvalBidiDirection(VxExecutionContext&, VxStringRef text, VxOwnedString& result)
{
    result = VxRetained(VxStringResolvesLeftToRight(text) ? VxSTR("ltr") : VxSTR("rtl"));
}

void VxStringsEvalIsAscii(VxExecutionContext& context, VxValueRef value, bool& result)
{
    VxOwnedString text;
    // The order matters: an array is answered before any conversion is tried, and the text is
    // looked at only if the conversion succeeded. A number such as 12 is judged by its text, "12",
    // and gives true.
    result = !VxUtilValueIsArray(value) && context.convertToString(value, text) && isAscii(VxStringGetView(text));
}

void VxStringsEvalIsNotAscii(VxExecutionContext& context, VxValueRef value, bool& result)
{
    VxStringsEvalIsAscii(context, value, result);
    // As a plain negation this is true for arrays, for empty text and for values that don't
    // convert to a string, not just for text with other characters.
    result = !result;
}

namespace VxParseErrors {
constexpr VxParseError BidiDirectionArguments{552};
constexpr VxParseError LengthArguments{213};
constexpr VxParseError ToLowerArguments{420};
constexpr VxParseError ToUpperArguments{422};
constexpr VxParseError NormalizeTextArguments{544};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError BidiDirectionOperand{844};
constexpr VxExecError LengthOperand{281};
constexpr VxExecError ToLowerOperand{597};
constexpr VxExecError ToUpperOperand{599};
constexpr VxExecError NormalizeTextOperand{839};
} // namespace VxExecErrors

namespace {

// NormalizeText has one error more than the others, the one it throws for an unknown form.
// Encoding, decoding and the ASCII tests have no rows in this table.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalBidiDirection>(VxFunctionId::BidiDirection, VxParseErrors::BidiDirectionArguments,
                                         VxExecErrors::BidiDirectionOperand),
    function<VxStringsEvalLength>(VxFunctionId::Length, VxParseErrors::LengthArguments, VxExecErrors::LengthOperand),
    function<VxStringsEvalToLower>(VxFunctionId::ToLower, VxParseErrors::ToLowerArguments,
                                   VxExecErrors::ToLowerOperand),
    function<VxStringsEvalToUpper>(VxFunctionId::ToUpper, VxParseErrors::ToUpperArguments,
                                   VxExecErrors::ToUpperOperand),
    function<VxStringsEvalNormalizeText>(VxFunctionId::NormalizeText, VxParseErrors::NormalizeTextArguments,
                                         VxExecErrors::NormalizeTextOperand, VxExecErrors::NormalizeTextUnknownForm),
};

} // namespace

VX_FUNCTION_HOME_ROWS(StringConversions, kFunctionRows);
