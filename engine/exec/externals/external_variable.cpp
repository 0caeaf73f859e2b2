/*
 * Converts values between the engine's own types and the C forms a plug-in asks for, in both
 * directions. The options word chooses the C form and the details of number text; where it leaves
 * a choice open, the settings of the running context decide. Storing builds an engine value from
 * the C data, while fetching and appending mostly go through text, with shortcuts for numbers and
 * booleans. Native text is lent out from a buffer inside the variable, but UTF-8 and UTF-16 text
 * is handed over in malloc memory that the plug-in must free. Results are error codes, with 0 for
 * success.
 */
#include "engine/exec/externals/external_variable.h"

#include "engine/core/run_state.h"
#include "engine/core/util/c_strings.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/context.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

enum Format : uint32_t { ContextFormat = 0, Decimal = 1, Scientific = 2, General = 3 };

// Text in a buffer of the C library's allocator, which the library frees.
template<typename Char>
Char* copyToMalloc(const Char* text, size_t count, bool terminate)
{
    // One unit more than needed is requested even without a terminator. This also keeps an empty
    // text from asking for 0 bytes, where malloc may return null and the caller would report a
    // lack of memory.
    auto* copy = static_cast<Char*>(std::malloc((count + 1) * sizeof(Char)));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text, count * sizeof(Char));
    if (terminate)
        copy[count] = 0;
    return copy;
}

// A format of 0, or one not listed here, uses the number format of the current settings. With 2.5,
// Decimal gives "2.500000" and General gives "2.5".
bool formatNumber(VxExternalOptions options, double number, VxOwnedString& text)
{
    switch (options.numberFormat()) {
    case Decimal: return VxStringFormat(text.out(), "%f", number);
    case Scientific: return VxStringFormat(text.out(), "%e", number);
    case General: return VxStringFormat(text.out(), "%0.16g", number);
    default: return VxExternalCurrentSettings().formatReal(number, text);
    }
}

// Prefers the normalized form, so that characters built from several code points can match a
// single native one. If that conversion fails, the plain conversion is used, so the caller gets
// text in either case.
std::string nativeOf(VxStringRef text)
{
    std::string native;
    return VxStringNormalizeAndConvertToNative(text, native) ? native : VxStringConvertToNative(text);
}

// Builds text from the C form that type names. For data types, value points to a span with a
// length; for string types, it points to a pointer to zero-terminated text. Types that are no text
// end in an error, which makes this the last resort of store and append for unknown types.
VxExternalError makeText(uint8_t type, const void* value, VxOwnedString& text)
{
    switch (type) {
    case VX_EXTERNAL_VALUE_C_DATA: {
        const auto& span = *static_cast<const VxExternalString*>(value);
        return VxStringCreateWithNativeChars(span.buffer, span.length, text.out()) ? 0
                                                                                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_C_STRING: {
        const char* string = *static_cast<const char* const*>(value);
        return VxStringCreateWithCString(string, text.out()) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_UTF8_DATA: {
        const auto& span = *static_cast<const VxExternalString*>(value);
        return VxStringCreateWithBytes(span.buffer, span.length, VxStringEncoding::Utf8, text.out())
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_UTF8_STRING: {
        const char* string = *static_cast<const char* const*>(value);
        // A null pointer is given the length 0, since strlen must not be called on it.
        return VxStringCreateWithBytes(string, string ? std::strlen(string) : 0, VxStringEncoding::Utf8, text.out())
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_UTF16_DATA: {
        const auto& span = *static_cast<const VxExternalUTF16String*>(value);
        return VxStringCreateWithChars(reinterpret_cast<const char16_t*>(span.buffer), span.length, text.out())
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_UTF16_STRING: {
        const auto* units = *static_cast<const char16_t* const*>(value);
        // Counts 16-bit units up to the terminating zero, not characters: one outside the basic
        // plane counts as 2. A null pointer gives 0.
        uint32_t count = 0;
        while (units && units[count] != 0)
            ++count;
        return VxStringCreateWithChars(units, count, text.out()) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_CHAR:
        // A single char has no terminator, so the length of 1 is given explicitly.
        return VxStringCreateWithNativeChars(static_cast<const char*>(value), 1, text.out())
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    default: return VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE;
    }
}

// The value of a digit of any base up to 16, or 99 for a character that is none.
uint32_t digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0');
    if (c >= 'a' && c <= 'f')
        return uint32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return uint32_t(c - 'A' + 10);
    // 99 is above every base in use, so a test for "less than the base" also ends the number at
    // any character that is no digit.
    return 99;
}

bool onlySpaceFrom(std::string_view text, size_t at)
{
    for (; at < text.size(); ++at) {
        // The cast matters where char is signed: a byte above 127 would otherwise reach the test
        // as a negative number.
        if (!VxCharIsSpace(static_cast<unsigned char>(text[at])))
            return false;
    }
    return true;
}

// Gives the plug-in the text in UTF-8 or UTF-16, as a string or as data, in a copy of the C library's allocator.
VxExternalError copyUnicodeText(VxStringRef text, uint8_t type, void* destination)
{
    if (type == VX_EXTERNAL_VALUE_UTF8_DATA || type == VX_EXTERNAL_VALUE_UTF8_STRING) {
        const std::string utf8 = VxStringConvertToUTF8(text);
        char* copy = copyToMalloc(utf8.data(), utf8.size(), type == VX_EXTERNAL_VALUE_UTF8_STRING);
        if (copy == nullptr)
            return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        if (type == VX_EXTERNAL_VALUE_UTF8_STRING)
            *static_cast<char**>(destination) = copy;
        else
            *static_cast<VxExternalString*>(destination) = {copy, uint32_t(utf8.size())};
        return 0;
    }
    // The length is in UTF-16 units, and the buffer gets its full size first because
    // VxStringGetChars writes straight into it.
    std::u16string units(VxStringGetLength(text), u'\0');
    VxStringGetChars(text, {0, uint32_t(units.size())}, units.data());
    auto* copy = copyToMalloc(reinterpret_cast<const uint16_t*>(units.data()), units.size(),
                              type == VX_EXTERNAL_VALUE_UTF16_STRING);
    if (copy == nullptr)
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    if (type == VX_EXTERNAL_VALUE_UTF16_STRING)
        *static_cast<uint16_t**>(destination) = copy;
    else
        *static_cast<VxExternalUTF16String*>(destination) = {copy, uint32_t(units.size())};
    return 0;
}

// Passes the leading white space and a sign; false when no digits can follow.
bool skipSpaceAndSign(std::string_view text, size_t& at, bool& negative)
{
    while (at < text.size() && VxCharIsSpace(static_cast<unsigned char>(text[at])))
        ++at;
    // A sign ends the skipping, so space after it is not passed over. For " -12" the position ends
    // at 2 with negative set. Without a sign, negative keeps the value the caller gave it.
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    // When this is true, callers may read the character at the position without another test.
    // Empty text, mere space and a lone sign all give false.
    return at < text.size();
}

} // namespace

// Conversions can be asked for while no context is running; a context with default settings stands
// in then. It is made once and lives until the program ends, so the reference stays valid.
const VxExecutionContext& VxExternalCurrentSettings()
{
    static const VxExecutionContext defaults;
    return Vxcurrentcontext != nullptr ? *Vxcurrentcontext : defaults;
}

// Bits 28 and 29 hold the choice: 0 follows the current settings, 1 is yes, 2 and 3 are no. A word
// of 0x10000000 gives 1, so octals are converted whatever the settings say.
bool VxExternalOptions::convertOctals() const
{
    switch ((word >> 28) & 3) {
    case 0: return VxExternalCurrentSettings().convertOctals();
    case 1: return true;
    default: return false;
    }
}

// Works like convertOctals, but on bits 30 and 31. A word of 0x80000000 gives 2, so case is
// ignored whatever the settings say.
bool VxExternalOptions::caseSensitive() const
{
    switch ((word >> 30) & 3) {
    case 0: return VxExternalCurrentSettings().caseSensitive();
    case 1: return true;
    default: return false;
    }
}

// Numbers out of text

VxExternalError VxExternalStringToInteger(VxExternalOptions options, VxStringRef string, uint32_t& bits)
{
    // The steps run in a fixed order: space and sign, base, digits, fraction, trailing space, then
    // range. bits is written only on success and holds the two's complement pattern for signed
    // numbers, so "-1" gives 0xFFFFFFFF.
    const std::string text = VxStringConvertToNative(string);
    size_t at = 0;
    bool negative = false;
    if (!skipSpaceAndSign(text, at, negative))
        return VX_EXTERNAL_ERROR_NOT_A_NUMBER;

    uint32_t base = 10;
    if (text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        // Passes the prefix, so that the digit loop starts on the first real digit. "0x1F" is read
        // as 1 * 16 + 15 = 31.
        at += 2;
    } else if (text[at] == '0' && options.convertOctals()) {
        // With octals on, "017" gives 15. "08" is refused, because 8 is no digit of this base and
        // is left over as trailing text.
        base = 8;
        at += 1;
    }
    const size_t digits = at;
    uint64_t value = 0;
    bool overflows = false;
    for (; at < text.size() && digitValue(text[at]) < base; ++at) {
        value = value * base + digitValue(text[at]);
        // The flag must stay set once raised, because value itself can wrap around with long
        // input: "18446744073709551616" ends at 0 in 64 bits. The loop still goes on to the end of
        // the digits so that what follows them is checked too.
        overflows = overflows || value > std::numeric_limits<uint32_t>::max();
    }
    bool hasFraction = false;
    if (base == 10) {
        if (at == digits && text.compare(at, std::string::npos, ".") == 0)
            return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
        if (at == digits && !(at < text.size() && text[at] == '.'))
            return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
        if (at < text.size() && text[at] == '.') {
            // A fraction of zeros is accepted, so "12.00" gives 12, while "12.50" is noted here
            // and refused below.
            for (++at; at < text.size() && VxCharIsDigit(static_cast<unsigned char>(text[at])); ++at)
                hasFraction = hasFraction || text[at] != '0';
        }
    }
    // Text that is no number is reported ahead of a fraction, and a fraction ahead of an overflow.
    // "99999999999.5" therefore gives VX_EXTERNAL_ERROR_NOT_AN_INTEGER.
    if (!onlySpaceFrom(text, at))
        return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
    if (hasFraction)
        return VX_EXTERNAL_ERROR_NOT_AN_INTEGER;
    if (overflows)
        return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;

    if (options.isSigned()) {
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
        // The limits are computed in 64 bits, since 1 << 31 does not fit a signed 32-bit int.
        if (value > (negative ? uint64_t(1) << 31 : (uint64_t(1) << 31) - 1))
            return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
        bits = uint32_t(negative ? -int64_t(value) : int64_t(value));
    } else {
        if (negative)
            return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
        bits = uint32_t(value);
    }
    return 0;
}

VxExternalError VxExternalNumberToInteger(VxExternalOptions options, double number, uint32_t& bits)
{
    constexpr double kTolerance = 2.220446049250313e-15;
    // Infinity and NaN have to go first, because the range comparisons below are all false for NaN
    // and would let it through to the cast.
    if (!std::isfinite(number))
        return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
    double whole;
    const double fraction = std::modf(std::fabs(number), &whole);
    // Small rounding errors on either side of a whole number are forgiven. 2.9999999999999996 has
    // a fraction just under 1, so whole goes from 2 to 3; 2.5 is far from both neighbours and is
    // refused.
    if (fraction >= kTolerance) {
        if (1 - fraction >= kTolerance)
            return VX_EXTERNAL_ERROR_NOT_AN_INTEGER;
        whole += 1;
    }
    const double value = number < 0 ? -whole : whole;
    if (options.isSigned()) {
        // The range is checked before the cast, because converting a double that does not fit the
        // integer type is undefined in C++.
        if (value < -2147483648.0 || value > 2147483647.0)
            return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
        bits = uint32_t(int32_t(value));
    } else {
        if (number < 0 || value > 4294967295.0)
            return VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
        bits = uint32_t(value);
    }
    return 0;
}

VxExternalError VxExternalStringToReal(VxExternalOptions options, VxStringRef string, double& number)
{
    // The whole text is read, so that nothing after a long number can hide.
    const std::string text = VxStringConvertToNative(string);
    size_t at = 0;
    bool negative = false;
    if (!skipSpaceAndSign(text, at, negative))
        return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
    const std::string_view rest = std::string_view(text).substr(at);
    const bool isHex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    // Hexadecimal and octal text is left to the integer conversion, so it is limited to 32 bits
    // and takes no fraction.
    if (isHex || (rest[0] == '0' && options.convertOctals())) {
        uint32_t bits;
        // Clears the type code in the low byte but keeps the other options, so the octal choice
        // stays the same. The sign was already taken off and is put back afterwards: "-0x10" is
        // read as 16 and becomes -16.
        VxExternalOptions unsignedOptions{options.word & ~0xFFu};
        VxOwnedString digits = VxStringFromNative(rest);
        if (const VxExternalError error = VxExternalStringToInteger(unsignedOptions, digits, bits))
            return error;
        number = negative ? -double(bits) : double(bits);
        return 0;
    }
    // strtod would skip space and accept a sign of its own, so without this test "+-5" and "- 5"
    // would pass as numbers.
    if (rest[0] == '-' || rest[0] == '+' || VxCharIsSpace(static_cast<unsigned char>(rest[0])))
        return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
    const std::string digits(rest);
    char* end = nullptr;
    const double read = std::strtod(digits.c_str(), &end);
    // An unmoved end means that no number was read. Otherwise only white space may follow it, so
    // "1.5 " is accepted and "1.5x" is not.
    if (end == digits.c_str() || !onlySpaceFrom(digits, size_t(end - digits.c_str())))
        return VX_EXTERNAL_ERROR_NOT_A_NUMBER;
    number = negative ? -read : read;
    return 0;
}

// Only the two boolean words count, in any case. Other text is an error and leaves truth
// unchanged.
VxExternalError VxExternalStringToBoolean(VxStringRef text, bool& truth)
{
    if (VxStringIsEqualTo(text, kVxTrueString, VxStringOptions::CaselessNormalized))
        truth = true;
    else if (VxStringIsEqualTo(text, kVxFalseString, VxStringOptions::CaselessNormalized))
        truth = false;
    else
        return VX_EXTERNAL_ERROR_NOT_A_BOOLEAN;
    return 0;
}

// VxExternalVariable

void VxExternalVariable::release()
{
    // A variable that belongs to a call is not deleted here, however low its count falls. For
    // others the object may be gone after this line, so no member may be touched after it.
    if (--m_references <= 0 && !m_belongsToCall)
        delete this;
}

// Groups the value types into the format numbers that query passes on: 1 for what reads as text, 2
// for numbers, 4 for arrays and 0 for the rest.
uint32_t VxExternalVariable::getFormat()
{
    switch (VxValueGetTypeCode(getValueRef())) {
    case VxValueTypeCode::Null:
    case VxValueTypeCode::Boolean:
    case VxValueTypeCode::Name:
    case VxValueTypeCode::String:
    case VxValueTypeCode::Data: return 1;
    case VxValueTypeCode::Number: return 2;
    case VxValueTypeCode::Array: return 4;
    default: return 0;
    }
}

// The common path from a value to text, used by fetch and append. Null becomes empty text, and
// data is read as native characters. Types with no text form, arrays among them, give
// VX_EXTERNAL_ERROR_NOT_A_STRING.
VxExternalError VxExternalVariable::convertToString(VxExternalOptions options, VxOwnedString& text)
{
    const VxValueRef value = getValueRef();
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: text = VxRetained(kVxEmptyString); return 0;
    case VxValueTypeCode::Boolean: text = VxRetained(value == kVxTrue ? kVxTrueString : kVxFalseString); return 0;
    case VxValueTypeCode::Name: text = VxRetained(VxNameGetString(static_cast<VxNameRef>(value))); return 0;
    case VxValueTypeCode::String: text = VxRetained(static_cast<VxStringRef>(value)); return 0;
    case VxValueTypeCode::Data: {
        const auto bytes = VxDataGetBytes(static_cast<VxDataRef>(value));
        return VxStringCreateWithNativeChars(bytes.data(), uint32_t(bytes.size()), text.out())
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VxValueTypeCode::Number:
        return formatNumber(options, VxNumberFetchAsReal(static_cast<VxNumberRef>(value)), text)
                   ? 0
                   : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    default: return VX_EXTERNAL_ERROR_NOT_A_STRING;
    }
}

// The type in options says what value points to, so the two must agree. A handle, too, is passed
// by its address, and both that address and the handle itself are checked for null.
VxExternalError VxExternalVariable::store(VxExternalOptions options, const void* value)
{
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    switch (options.valueType()) {
    case VX_EXTERNAL_VALUE_VARIABLE: {
        auto* other = from(*static_cast<const VxExternalVariableRef*>(value));
        return other ? storeValue(other->getValueRef()) : VxExternalError(VX_EXTERNAL_ERROR_NO_VARIABLE);
    }
    case VX_EXTERNAL_VALUE_BOOLEAN: return storeValue(*static_cast<const bool*>(value) ? kVxTrue : kVxFalse);
    case VX_EXTERNAL_VALUE_INTEGER:
    case VX_EXTERNAL_VALUE_CARDINAL:
    case VX_EXTERNAL_VALUE_REAL: {
        const uint8_t type = options.valueType();
        // All three C types end up as a double, which holds every 32-bit integer exactly, so
        // nothing is lost for integers and cardinals.
        const double number = type == VX_EXTERNAL_VALUE_INTEGER    ? *static_cast<const int32_t*>(value)
                              : type == VX_EXTERNAL_VALUE_CARDINAL ? *static_cast<const uint32_t*>(value)
                                                                   : *static_cast<const double*>(value);
        VxOwnedNumber made;
        return VxNumberCreateWithReal(number, made.out()) ? storeValue(made)
                                                          : VxExternalError(VX_EXTERNAL_ERROR_OUT_OF_MEMORY);
    }
    default: {
        VxOwnedString text;
        if (const VxExternalError error = makeText(options.valueType(), value, text))
            return error;
        return storeValue(text);
    }
    }
}

// Leaves the native text in m_buffer, where fetch points the plug-in to it. Each successful call
// replaces the buffer, so a pointer from an earlier native fetch on this variable must no longer
// be used.
VxExternalError VxExternalVariable::fetchNativeText(VxExternalOptions options, bool asCString)
{
    VxOwnedString text;
    if (const VxExternalError error = convertToString(options, text))
        return error;
    std::string native = nativeOf(text);
    // A C string ends at its first zero, so text with a zero inside would arrive cut short and is
    // refused. The same text can be fetched as C data, which carries its length.
    if (asCString && native.find('\0') != std::string::npos) {
        m_buffer.reset();
        return VX_EXTERNAL_ERROR_NOT_A_C_STRING;
    }
    m_buffer = std::move(native);
    return 0;
}

// Who owns the result depends on the type. C strings and C data point into this variable and must
// not be freed; UTF-8 and UTF-16 results are copies that the plug-in frees. Numbers, booleans and
// single characters are written straight into the destination.
VxExternalError VxExternalVariable::fetch(VxExternalOptions options, void* destination)
{
    if (destination == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    const VxValueRef value = getValueRef();
    const uint8_t type = options.valueType();
    switch (type) {
    case VX_EXTERNAL_VALUE_VARIABLE: {
        // The destination must hold a valid handle before the call, because the value is put into
        // that variable and no new one is made.
        auto* other = from(*static_cast<VxExternalVariableRef*>(destination));
        return other == nullptr            ? VX_EXTERNAL_ERROR_NO_VARIABLE
               : other->setValueRef(value) ? 0
                                           : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_BOOLEAN: {
        // A real boolean is answered directly. Any other value has to read as one of the boolean
        // words once it is turned into text.
        if (VxValueGetTypeCode(value) == VxValueTypeCode::Boolean) {
            *static_cast<bool*>(destination) = value == kVxTrue;
            return 0;
        }
        VxOwnedString text;
        if (const VxExternalError error = convertToString(options, text))
            return error;
        return VxExternalStringToBoolean(text, *static_cast<bool*>(destination));
    }
    case VX_EXTERNAL_VALUE_INTEGER:
    case VX_EXTERNAL_VALUE_CARDINAL: {
        // The type code doubles as the signedness of the conversion.
        const VxExternalOptions integer{(options.word & ~0xFFu) | type};
        uint32_t bits;
        VxExternalError error;
        // Numbers are converted directly. Going through text would apply the number format first,
        // which could round a fraction away and hide that the value is no integer.
        if (VxValueGetTypeCode(value) == VxValueTypeCode::Number) {
            error = VxExternalNumberToInteger(integer, VxNumberFetchAsReal(static_cast<VxNumberRef>(value)), bits);
        } else {
            VxOwnedString text;
            error = convertToString(options, text);
            if (error == 0)
                error = VxExternalStringToInteger(integer, text, bits);
        }
        // The destination is written only on success, so a failed fetch keeps the plug-in's old
        // number.
        if (error == 0)
            *static_cast<uint32_t*>(destination) = bits;
        return error;
    }
    case VX_EXTERNAL_VALUE_REAL: {
        if (VxValueGetTypeCode(value) == VxValueTypeCode::Number) {
            *static_cast<double*>(destination) = VxNumberFetchAsReal(static_cast<VxNumberRef>(value));
            return 0;
        }
        VxOwnedString text;
        if (const VxExternalError error = convertToString(options, text))
            return error;
        return VxExternalStringToReal(options, text, *static_cast<double*>(destination));
    }
    case VX_EXTERNAL_VALUE_C_DATA:
    case VX_EXTERNAL_VALUE_C_STRING: {
        if (const VxExternalError error = fetchNativeText(options, type == VX_EXTERNAL_VALUE_C_STRING))
            return error;
        if (type == VX_EXTERNAL_VALUE_C_STRING)
            *static_cast<const char**>(destination) = m_buffer->c_str();
        else
            *static_cast<VxExternalString*>(destination) = {m_buffer->data(), uint32_t(m_buffer->size())};
        return 0;
    }
    case VX_EXTERNAL_VALUE_CHAR: {
        VxOwnedString text;
        if (const VxExternalError error = convertToString(options, text))
            return error;
        // Empty text gives the character 0 rather than whatever lies past its end.
        const std::string native = nativeOf(text);
        *static_cast<char*>(destination) = native.empty() ? '\0' : native.front();
        return 0;
    }
    case VX_EXTERNAL_VALUE_UTF8_DATA:
    case VX_EXTERNAL_VALUE_UTF8_STRING:
    case VX_EXTERNAL_VALUE_UTF16_DATA:
    case VX_EXTERNAL_VALUE_UTF16_STRING: {
        VxOwnedString text;
        if (const VxExternalError error = convertToString(options, text))
            return error;
        return copyUnicodeText(text, type, destination);
    }
    default: return VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE;
    }
}

// Joins into a new string and stores it, so a number or a boolean becomes text when something is
// appended. A variable holding an array fails at the first step and keeps its value.
VxExternalError VxExternalVariable::appendText(VxExternalOptions options, VxStringRef tail)
{
    VxOwnedString head;
    if (const VxExternalError error = convertToString(options, head))
        return error;
    VxOwnedString joined;
    if (!VxStringCreateWithStrings(joined.out(), head, tail))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    return storeValue(joined);
}

// Makes text of the new part first, then lets appendText join it to the current value. Because the
// part is complete before anything is stored, a variable can be appended to itself: "ab" becomes
// "abab".
VxExternalError VxExternalVariable::append(VxExternalOptions options, const void* value)
{
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    VxOwnedString tail;
    VxExternalError error = 0;
    switch (options.valueType()) {
    case VX_EXTERNAL_VALUE_VARIABLE: {
        auto* other = from(*static_cast<const VxExternalVariableRef*>(value));
        error = other ? other->convertToString(options, tail) : VxExternalError(VX_EXTERNAL_ERROR_NO_VARIABLE);
        break;
    }
    case VX_EXTERNAL_VALUE_BOOLEAN:
        tail = VxRetained(*static_cast<const bool*>(value) ? kVxTrueString : kVxFalseString);
        break;
    case VX_EXTERNAL_VALUE_INTEGER:
        // Integers are written in plain decimal and ignore the number format in options, which
        // applies to reals only among the C number types.
        error =
            VxStringFormat(tail.out(), "%d", *static_cast<const int32_t*>(value)) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        break;
    case VX_EXTERNAL_VALUE_CARDINAL:
        error = VxStringFormat(tail.out(), "%u", *static_cast<const uint32_t*>(value))
                    ? 0
                    : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        break;
    case VX_EXTERNAL_VALUE_REAL:
        error = formatNumber(options, *static_cast<const double*>(value), tail) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        break;
    default: error = makeText(options.valueType(), value, tail); break;
    }
    // An error while making the tail ends the call before the variable is touched.
    return error != 0 ? error : appendText(options, tail);
}
