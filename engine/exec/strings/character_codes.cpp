// Between characters and their numbers.

#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/strings/conversions.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cstring>

namespace {

// The code of the only character, or 0 for the empty text.
bool getNativeCode(VxStringRef character, uint32_t& code)
{
    // The length counts UTF-16 units, so a character written as a surrogate pair has length 2 and
    // is refused like any longer text. On refusal `code` is left as it was, and the callers report
    // the error.
    if (VxStringGetLength(character) > 1)
        return false;
    code = VxStringIsEmpty(character) ? 0 : VxStringGetNativeCharAtIndex(character, 0);
    return true;
}

// The text that a value holds as it stands, a string or the spelling of a name (as a written literal is kept), or null.
VxStringRef heldText(const VxExecValue& value)
{
    // The other kinds give null, which sends VxStringsEvalCharToNum the long way, through box()
    // and a conversion to data.
    switch (value.kind()) {
    case VxExecValueKind::StringRef: return value.asString();
    case VxExecValueKind::NameRef: return VxNameGetString(value.asName());
    default: return nullptr;
    }
}

// The first two bytes as one UTF-16 unit in the machine's byte order, the order in which
// VxStringsEvalNumToChar writes them. Data of a single byte gives UINT32_MAX, which no unit can
// equal.
uint32_t firstUnitOf(VxDataRef bytes)
{
    char16_t unit;
    if (VxDataGetLength(bytes) < sizeof unit)
        return UINT32_MAX;
    // Copied rather than read through a cast pointer, since the bytes need not be aligned for a
    // char16_t.
    std::memcpy(&unit, VxDataGetBytePtr(bytes), sizeof unit);
    return unit;
}

} // namespace

// Reads the codepoint at the start and accepts it only if its width in UTF-16 units is the whole
// length of the text. U+1F600 has width 2 and length 2, so it passes; "e" followed by U+0301 has
// length 2 but a first codepoint of width 1, so it gives nothing, as the empty text does.
std::optional<char32_t> VxStringsGetSingleCodepoint(VxStringRef text)
{
    if (VxStringIsEmpty(text))
        return std::nullopt;
    const char32_t codepoint = VxStringGetCodepointAtIndex(text, 0);
    if (VxUnicodeCodepointWidth(codepoint) != VxStringGetLength(text))
        return std::nullopt;
    return codepoint;
}

// With useUnicode() the result is data of two bytes, not a string, and it keeps the low 16 bits of
// the code: 65601 (0x10041) gives the unit 0x0041.
void VxStringsEvalNumToChar(VxExecutionContext& context, uint32_t code, VxOwnedValue& result)
{
    if (context.useUnicode()) {
        const auto unit = static_cast<char16_t>(code);
        VxOwnedData bytes;
        if (!VxDataCreateWithBytes(&unit, sizeof unit, bytes.out()))
            context.setError();
        result = std::move(bytes);
    } else {
        VxOwnedString character;
        // The cast comes before the call, so a large code wraps here instead of becoming the loss
        // character: 321 gives 65, "A", whereas VxStringsEvalNumToNativeChar called with 321 gives
        // kVxNativeLossChar.
        VxStringsEvalNumToNativeChar(context, static_cast<VxNativeChar>(code), character);
        result = std::move(character);
    }
}

// Gives the number of the first byte, or of the first UTF-16 unit with useUnicode(). Anything
// after it is ignored, so "ABC" gives 65 just as "A" does.
void VxStringsEvalCharToNum(VxExecutionContext& context, const VxExecValue& operand, VxExecValue& result)
{
    // Native text is its own bytes, so its first byte needs no data made of the text, and its code no number value.
    if (const VxStringRef text = context.useUnicode() ? nullptr : heldText(operand);
        text != nullptr && VxStringIsNative(text) && !VxStringIsEmpty(text)) {
        result.setUInt(VxStringGetView(text).native()[0]);
        return;
    }
    const VxOwnedValue character = operand.box();
    if (!character)
        return context.setError();
    VxOwnedData bytes;
    if (!context.convertToData(character, bytes))
        return context.setError();
    // Empty input has no first byte to read, so the answer is the empty string and not 0;
    // VxStringsEvalNativeCharToNum and VxStringsEvalUnicodeCharToNum do give 0 for it.
    if (VxDataIsEmpty(bytes)) {
        result.setString(VxRetained(kVxEmptyString));
        return;
    }

    VxOwnedNumber code;
    if (!VxNumberCreateWithUnsignedInteger(context.useUnicode() ? firstUnitOf(bytes) : *VxDataGetBytePtr(bytes),
                                           code.out()))
        context.setError();
    result.setValue(std::move(code));
}

// A code above 255 has no native character and becomes the loss character; it is neither an error
// nor wrapped.
void VxStringsEvalNumToNativeChar(VxExecutionContext& context, uint32_t code, VxOwnedString& result)
{
    const VxNativeChar character = code <= UINT8_MAX ? static_cast<VxNativeChar>(code) : kVxNativeLossChar;
    if (!VxStringCreateWithNativeChars(&character, 1, result.out()))
        context.setError();
}

void VxStringsEvalNativeCharToNum(VxExecutionContext& context, VxStringRef character, uint32_t& result)
{
    if (!getNativeCode(character, result))
        context.setError();
}

// A code beyond the last codepoint becomes the replacement character.
// VxStringsEvalCodepointProperty also uses this to turn a mapped codepoint into text.
void VxStringsEvalNumToUnicodeChar(VxExecutionContext& context, uint32_t code, VxOwnedString& result)
{
    const char32_t codepoint = code <= kVxLastCodepoint ? code : kVxReplacementCharacter;
    char16_t units[2];
    VxUnicodeCodepointToSurrogates(codepoint, units);
    // One codepoint takes one or two units, and the width says how many of them to copy: 65 gives
    // one unit, 128512 (U+1F600) the pair D83D DE00.
    if (!VxStringCreateWithChars(units, VxUnicodeCodepointWidth(codepoint), result.out()))
        context.setError();
}

void VxStringsEvalUnicodeCharToNum(VxExecutionContext& context, VxStringRef character, uint32_t& result)
{
    const std::optional<char32_t> codepoint = VxStringsGetSingleCodepoint(character);
    // VxStringsGetSingleCodepoint gives nothing both for empty text and for text of several
    // codepoints. Only the second is an error; the empty text goes on and gives 0.
    if (!codepoint && !VxStringIsEmpty(character))
        return context.setError();
    result = codepoint.value_or(0);
}

void VxStringsEvalNumToByte(VxExecutionContext& context, uint32_t code, VxOwnedData& result)
{
    // Keeps the low eight bits, so 300 gives the byte 44.
    const auto byte = static_cast<uint8_t>(code);
    if (!VxDataCreateWithBytes(&byte, 1, result.out()))
        context.setError();
}

void VxStringsEvalByteToNum(VxExecutionContext& context, VxStringRef byte, uint32_t& result)
{
    // The byte arrives as a string of at most one character, with 0 for the empty one. A longer
    // text throws an error of its own here, where the native variant only calls setError().
    if (!getNativeCode(byte, result))
        context.throwError(VxExecErrors::ByteToNumSource);
}

namespace VxParseErrors {
constexpr VxParseError CharToNumArguments{31};
constexpr VxParseError NumToCharArguments{257};
constexpr VxParseError ByteToNumArguments{475};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError CharToNumOperand{59};
constexpr VxExecError NumToCharOperand{341};
} // namespace VxExecErrors

namespace {

// The native and codepoint variants carry the same parse and operand errors as the plain function
// they belong to. VxStringsEvalNumToByte has no row in this table.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalCharToNum>(VxFunctionId::CharToNum, VxParseErrors::CharToNumArguments,
                                     VxExecErrors::CharToNumOperand),
    function<VxStringsEvalNativeCharToNum>(VxFunctionId::NativeCharToNum, VxParseErrors::CharToNumArguments,
                                           VxExecErrors::CharToNumOperand),
    function<VxStringsEvalUnicodeCharToNum>(VxFunctionId::CodepointToNum, VxParseErrors::CharToNumArguments,
                                            VxExecErrors::CharToNumOperand),
    function<VxStringsEvalNumToChar>(VxFunctionId::NumToChar, VxParseErrors::NumToCharArguments,
                                     VxExecErrors::NumToCharOperand),
    function<VxStringsEvalNumToNativeChar>(VxFunctionId::NumToNativeChar, VxParseErrors::NumToCharArguments,
                                           VxExecErrors::NumToCharOperand),
    function<VxStringsEvalNumToUnicodeChar>(VxFunctionId::NumToCodepoint, VxParseErrors::NumToCharArguments,
                                            VxExecErrors::NumToCharOperand),
    function<VxStringsEvalByteToNum>(VxFunctionId::ByteToNum, VxParseErrors::ByteToNumArguments,
                                     VxExecErrors::ByteToNumSource),
};

} // namespace

VX_FUNCTION_HOME_ROWS(CharacterCodes, kFunctionRows);
