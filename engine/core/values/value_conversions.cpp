// The rules by which one kind of value is read as another.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/util/color.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/value_helpers.h"
#include "engine/core/values/type_infos.h"
#include "engine/core/values/value_context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/number.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError EnumValue{855};
} // namespace VxExecErrors

namespace {

using Kind = VxExecValueKind;
using Type = VxValueTypeCode;

// A string remembers its number, unless that depends on convertOctals. Plain decimal text that begins with no zero
// reads the same whatever convertOctals says, so even a mutable string, such as the variable of a loop over items,
// keeps that number until its text changes.
bool textToReal(VxStringRef text, bool convertOctals, double& number)
{
    // The remembered number comes first and may be more exact than the text: formatReal gives a
    // third written as 0.333333 the full number, so reading it back loses nothing.
    if (VxStringGetNumericValue(text, number))
        return true;
    // Empty text is 0 and not a failure, just as null is in convertToReal.
    if (VxStringIsEmpty(text)) {
        number = 0;
        return true;
    }
    if (const VxTextView view = VxStringGetView(text);
        view.isNative() && VxTypeConvertPlainDecimalToReal(view.nativeView(), number, true)) {
        VxStringKeepNumericValue(text, number);
        return true;
    }
    if (!VxTypeConvertStringToReal(text, number, convertOctals))
        return false;
    if (!convertOctals)
        VxStringSetNumericValue(text, number);
    return true;
}

// A loop names the same file or socket with the same string over and over, so the last strings that cannot change
// keep their names: two, for a conversation between two sockets. Holding them keeps them from being made mutable in
// place.
struct RecentName {
    // Entries match by address, not by content. Holding the string also keeps its address from
    // being reused by another string while the entry still refers to it.
    VxOwnedString text;
    VxOwnedName name;
};

std::array<RecentName, 2> recentNames; // The latest first.

// Releases both pairs at the Objects stage of shutdown, ahead of the destruction of static
// objects.
const VxShutdownStep kDropRecentNames{VxShutdownStage::Objects, [] { recentNames = {}; }};

bool stringToName(VxStringRef text, VxOwnedName& name)
{
    // A mutable string can change its text at the same address, so it is neither looked up nor
    // kept; a match by address could give the name of its earlier text.
    if (!VxStringIsMutable(text)) {
        for (const RecentName& recent : recentNames) {
            if (text == recent.text.get()) {
                name = VxRetained(recent.name.get());
                return true;
            }
        }
    }
    if (!VxNameCreate(text, name.out()))
        return false;
    if (!VxStringIsMutable(text)) {
        // The front moves back before it is overwritten. A hit moves nothing, so entries leave in
        // the order in which they came: after A, B and C the array holds C and B, even if A was
        // asked for again just before C.
        recentNames.back() = std::move(recentNames.front());
        recentNames.front() = {VxRetained(text), VxRetained(name.get())};
    }
    return true;
}

// convertToBool asks this before it makes any text, so numbers, null, arrays and lists are refused
// without being formatted.
bool isText(VxValueRef value)
{
    const Type type = VxValueGetTypeCode(value);
    return type == Type::String || type == Type::Name || type == Type::Data;
}

} // namespace

// Foundation values

bool VxValueContext::convertToString(VxValueRef value, VxOwnedString& string) const
{
    VxOwnedString made; // The value may be the one that `string` holds.
    switch (VxValueGetTypeCode(value)) {
    case Type::String: made = VxRetained(static_cast<VxStringRef>(value)); break;
    case Type::Name: made = VxRetained(VxNameGetString(static_cast<VxNameRef>(value))); break;
    case Type::Null:
    // An array counts as empty text and not as a failure, so a caller that must tell the two apart
    // has to check the type first.
    case Type::Array: made = VxRetained(kVxEmptyString); break;
    case Type::Boolean: made = VxRetained(value == kVxTrue ? kVxTrueString : kVxFalseString); break;
    case Type::Data: made = VxStringFromNative(VxDataGetView(static_cast<VxDataRef>(value))); break;
    case Type::Number: {
        // Reals go by this context's number format, integers by the default one.
        const auto number = static_cast<VxNumberRef>(value);
        return VxNumberIsReal(number) ? formatReal(VxNumberFetchAsReal(number), string)
                                      : formatInteger(VxNumberFetchAsInteger(number), string);
    }
    case Type::List:
        if (!VxListCopyAsString(static_cast<VxListRef>(value), made.out()))
            return false;
        break;
    default: return false;
    }
    string = std::move(made);
    return true;
}

bool VxValueContext::convertToMutableString(VxValueRef value, VxOwnedString& string) const
{
    VxOwnedString text;
    // convertToString may hand back the very string it was given, or a shared one, so a caller
    // that means to change the text needs this copy.
    return convertToString(value, text) && VxStringMutableCopy(text, string.out());
}

bool VxValueContext::convertToName(VxValueRef value, VxOwnedName& name) const
{
    if (VxValueGetTypeCode(value) == Type::Name) {
        name = VxRetained(static_cast<VxNameRef>(value));
        return true;
    }
    if (VxValueGetTypeCode(value) == Type::String)
        return stringToName(static_cast<VxStringRef>(value), name);

    // A name is shared by all who use its text, so it must not remember the digits that the number format drops.
    VxOwnedString text;
    // For a third shown as 0.333333, formatReal would attach the full number to the text, and
    // other users of that name would read it instead of the six digits. Calling VxUtilFormatReal
    // directly leaves that step out.
    const bool isReal = VxValueGetTypeCode(value) == Type::Number && VxNumberIsReal(static_cast<VxNumberRef>(value));
    const bool hasText =
        isReal ? VxUtilFormatReal(VxNumberFetchAsReal(static_cast<VxNumberRef>(value)), m_numberFormat, text)
               : convertToString(value, text);
    return hasText && VxNameCreate(text, name.out());
}

bool VxValueContext::convertToData(VxValueRef value, VxOwnedData& data) const
{
    if (VxValueGetTypeCode(value) == Type::Data) {
        data = VxRetained(static_cast<VxDataRef>(value));
        return true;
    }
    VxOwnedString text;
    return convertToString(value, text) && VxDataConvertStringToData(text, data.out());
}

bool VxValueContext::convertToArray(VxValueRef value, VxOwnedArray& array, bool strict) const
{
    if (VxUtilValueIsArray(value)) {
        array = VxRetained(static_cast<VxArrayRef>(value));
        return true;
    }
    // The two modes differ for text: "abc" becomes the empty array when strict is false and fails
    // when it is true, while an empty string passes both ways.
    const bool hasText = VxValueGetTypeCode(value) <= Type::List;
    if (strict ? !VxUtilValueIsEmpty(value) : !hasText)
        return false;
    array = VxRetained(kVxEmptyArray);
    return true;
}

bool VxValueContext::convertToReal(VxValueRef value, double& number) const
{
    // Booleans, arrays and lists have no case here, so they are not numbers, while null is 0.
    switch (VxValueGetTypeCode(value)) {
    case Type::Number: number = VxNumberFetchAsReal(static_cast<VxNumberRef>(value)); return true;
    case Type::Null: number = 0; return true;
    case Type::String: return textToReal(static_cast<VxStringRef>(value), m_convertOctals, number);
    case Type::Name: return textToReal(VxNameGetString(static_cast<VxNameRef>(value)), m_convertOctals, number);
    case Type::Data:
        return textToReal(VxStringFromNative(VxDataGetView(static_cast<VxDataRef>(value))), m_convertOctals, number);
    default: return false;
    }
}

bool VxValueContext::convertToNumber(VxValueRef value, VxOwnedNumber& number) const
{
    // A number is passed on as it is, whether integer or real; whatever else reads as a number is
    // built anew from a double.
    if (VxValueGetTypeCode(value) == Type::Number) {
        number = VxRetained(static_cast<VxNumberRef>(value));
        return true;
    }
    double real;
    return convertToReal(value, real) && VxNumberCreateWithReal(real, number.out());
}

bool VxValueContext::convertToInteger(VxValueRef value, int32_t& number) const
{
    double real;
    if (!convertToReal(value, real))
        return false;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The output is written only on
    // success.
    number = integerOf(real);
    return true;
}

bool VxValueContext::convertToUnsignedInteger(VxValueRef value, uint32_t& number) const
{
    double real;
    if (!convertToReal(value, real))
        return false;
    // Negative numbers become 0 and do not fail: -7 gives 0, and 2.5 gives 3.
    number = unsignedIntegerOf(real);
    return true;
}

bool VxValueContext::convertToBool(VxValueRef value, bool& truth) const
{
    if (VxValueGetTypeCode(value) == Type::Boolean) {
        truth = value == kVxTrue;
        return true;
    }
    VxOwnedString text;
    if (!isText(value) || !convertToString(value, text))
        return false;
    // Case is ignored, so "TRUE" counts. Text that is neither word, such as "1" or "yes", fails
    // and leaves truth unwritten.
    const bool isTrue = VxStringIsEqualTo(text, kVxTrueString, VxStringOptions::CaselessNormalized);
    if (!isTrue && !VxStringIsEqualTo(text, kVxFalseString, VxStringOptions::CaselessNormalized))
        return false;
    truth = isTrue;
    return true;
}

bool VxValueContext::convertToBoolean(VxValueRef value, VxOwnedBoolean& truth) const
{
    bool isTrue;
    if (!convertToBool(value, isTrue))
        return false;
    truth = VxRetained(isTrue ? kVxTrue : kVxFalse);
    return true;
}

bool VxValueContext::convertToChar(VxValueRef value, uint8_t& nativeChar) const
{
    VxOwnedString text;
    // The character is taken from the text: the number 7 gives the digit's character, not code 7,
    // and 12 fails because it has two characters. Null and arrays have empty text and so give 0.
    if (!convertToString(value, text) || VxStringGetLength(text) > 1)
        return false;
    nativeChar = VxStringIsEmpty(text) ? 0 : VxStringGetNativeCharAtIndex(text, 0);
    return true;
}

bool VxValueContext::convertToPoint(VxValueRef value, VxPoint& point) const
{
    VxOwnedString text;
    return convertToString(value, text) && VxUtilStringToPoint(text, point);
}

bool VxValueContext::convertToColor(VxValueRef value, VxColor& color) const
{
    VxOwnedString text;
    // The screen device reads the text, so Vxscreen must exist before a colour is converted.
    return convertToString(value, text) && Vxscreen->parseColor(text, color);
}

bool VxValueContext::convertToRectangle(VxValueRef value, int32_t minimumSize, VxRectangle& rectangle) const
{
    VxOwnedString text;
    int16_t left, top, right, bottom;
    if (!convertToString(value, text) || !VxUtilStringToRect(text, left, top, right, bottom))
        return false;
    // The text gives four edges, the rectangle holds an origin and a size. The subtraction is done
    // in int, and the widest span, 32767 - (-32768) = 65535, just fits uint16_t. "10,20,50,20"
    // gives a width of 40 and a height of 0, which a minimum of 1 raises to 1.
    rectangle = {left, top, static_cast<uint16_t>(std::max(right - left, minimumSize)),
                 static_cast<uint16_t>(std::max(bottom - top, minimumSize))};
    return true;
}

bool VxValueContext::convertToRectangle(VxValueRef value, VxRectangle& rectangle) const
{
    return convertToRectangle(value, 1, rectangle);
}

bool VxValueContext::tryConvertToRectangle(VxValueRef value, VxRectangle& rectangle) const
{
    // With INT32_MIN as the minimum no difference is raised. A right edge that lies 40 before the
    // left one gives -40, which the cast to uint16_t turns into 65496.
    return convertToRectangle(value, INT32_MIN, rectangle);
}

// Formatting

bool VxValueContext::formatReal(double number, VxOwnedString& text) const
{
    // Most numbers that become text are small whole ones, which print as their digits alone in the usual formats: those
    // take the one string that each shares (-0 prints as 0 too).
    if (number >= 0 && number < kVxSharedWholeNumberLimit && number == std::trunc(number) &&
        VxUtilPrintsWholeAsDigits(m_numberFormat))
        return VxStringCreateWithSharedWholeNumber(static_cast<uint32_t>(number), text.out());
    // Fractions, negative numbers, not-a-number and whole numbers from the limit upwards come
    // here, as does any number under a format that prints more than the digits.
    if (!VxUtilFormatReal(number, m_numberFormat, text))
        return false;
    // Every text of one character is one shared string, which must not take a number that its character only rounds.
    if (VxStringGetLength(text) > 1)
        VxStringSetNumericValue(text, number);
    return true;
}

bool VxValueContext::formatInteger(int32_t number, VxOwnedString& text) const
{
    // The fresh default context means that integers ignore the number format set on this one. A
    // double holds each int32_t exactly, so nothing is lost on the way.
    return VxValueContext().formatReal(number, text);
}

bool VxValueContext::formatUnsignedInteger(uint32_t number, VxOwnedString& text) const
{
    return VxValueContext().formatReal(number, text);
}

bool VxValueContext::formatColor(const VxColor& color, VxOwnedString& text) const
{
    // Going through a boxed exec value gives the same text that a Color gets when convertExecValue
    // makes a string of it.
    VxExecValue value;
    value.setColor(color);
    const VxOwnedValue boxed = value.box();
    return boxed && convertToString(boxed, text);
}

// Exec values. Unboxed numbers and booleans take short cuts; everything else goes by the rules above.

template<typename To>
bool VxValueContext::convertBoxed(const VxExecValue& from, bool (VxValueContext::*rule)(VxValueRef, To&) const, To& to)
{
    // A held reference goes straight to the rule; other kinds are boxed first, and the box must
    // live until the rule returns. A null box counts as a failure. The rules are const and leave
    // the status alone, so failUnless is what sets it.
    if (from.isValueRef())
        return failUnless((this->*rule)(from.asValue(), to));
    const VxOwnedValue boxed = from.box();
    return failUnless(boxed && (this->*rule)(boxed, to));
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedValue& to)
{
    // The target is overwritten even when boxing fails, and is then null.
    to = from.box();
    return failUnless(to != nullptr);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedBoolean& to)
{
    return convertBoxed(from, &VxValueContext::convertToBoolean, to);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedString& to)
{
    if (from.kind() == Kind::StringRef) {
        to = VxRetained(from.asString());
        return true;
    }
    // A double goes by the handler's number format, while the Int and UInt below go by the default
    // one, so a computed 3 and an integer 3 can read differently under a format with fixed
    // decimals.
    if (from.isDouble())
        return failUnless(formatReal(from.asDouble(), to));
    if (from.kind() == Kind::Int || from.kind() == Kind::UInt)
        return failUnless(VxValueContext().formatReal(from.numberAsDouble(), to));
    // As the boxed truth value reads.
    if (from.kind() == Kind::Bool) {
        to = VxRetained(from.asBool() ? kVxTrueString : kVxFalseString);
        return true;
    }
    return convertBoxed(from, &VxValueContext::convertToString, to);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedName& to)
{
    return convertBoxed(from, &VxValueContext::convertToName, to);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedData& to)
{
    return convertBoxed(from, &VxValueContext::convertToData, to);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedArray& to)
{
    // convertToArray has a third parameter and so does not fit the rule pointer of convertBoxed.
    // That parameter stays false here, so plain text gives the empty array and no error.
    const VxOwnedValue boxed = from.box();
    return failUnless(boxed && convertToArray(boxed, to));
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxOwnedNumber& to)
{
    return convertBoxed(from, &VxValueContext::convertToNumber, to);
}

bool VxValueContext::tryConvertToReal(const VxExecValue& value, double& number) const
{
    if (value.isNumber()) {
        number = value.numberAsDouble();
        return true;
    }
    if (value.isValueRef()) {
        // Written numbers are names that remember what they read as.
        const VxValueRef ref = value.asValue();
        // A shortcut past the type switch and textToReal, which would look for the same number
        // first. A name that remembers none falls through and is parsed.
        if (VxValueGetTypeCode(ref) == Type::Name &&
            VxStringGetNumericValue(VxNameGetString(static_cast<VxNameRef>(ref)), number))
            return true;
        return convertToReal(ref, number);
    }
    // A Bool boxes to a Boolean, for which convertToReal has no case, so truth values do not count
    // as numbers.
    const VxOwnedValue boxed = value.box();
    return boxed && convertToReal(boxed.get(), number);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, double& to)
{
    // A computed number, as most values given to numeric properties are, is taken as it is, without the call that
    // reads text.
    if (from.isNumber()) {
        to = from.numberAsDouble();
        return true;
    }
    return failUnless(tryConvertToReal(from, to));
}

bool VxValueContext::convertExecValue(const VxExecValue& from, float& to)
{
    double number;
    if (!convertExecValue(from, number))
        return false;
    to = static_cast<float>(number);
    return true;
}

// Between the two kinds of integer the bits are kept.
bool VxValueContext::convertExecValue(const VxExecValue& from, uint32_t& to)
{
    double number;
    if (!convertExecValue(from, number))
        return false;
    // The reading as a double comes first because it decides whether the conversion fails. An Int
    // of -1 then gives 4294967295, while a double of -1 goes through unsignedIntegerOf and gives
    // 0.
    to = from.kind() == Kind::Int ? from.asUInt() : unsignedIntegerOf(number);
    return true;
}

bool VxValueContext::convertExecValue(const VxExecValue& from, int32_t& to)
{
    double number;
    if (!convertExecValue(from, number))
        return false;
    // A UInt of 4294967295 gives -1 here, while a double is rounded, 2.5 giving 3.
    to = from.kind() == Kind::UInt ? from.asInt() : integerOf(number);
    return true;
}

bool VxValueContext::convertExecValue(const VxExecValue& from, bool& to)
{
    // Numbers are not truth values: an Int of 1 is boxed, turns out to be no text, and fails with
    // the error status set.
    if (from.kind() != Kind::Bool)
        return convertBoxed(from, &VxValueContext::convertToBool, to);
    to = from.asBool();
    return true;
}

bool VxValueContext::convertExecValue(const VxExecValue& from, uint8_t& nativeChar)
{
    return convertBoxed(from, &VxValueContext::convertToChar, nativeChar);
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxPoint& to)
{
    if (from.kind() != Kind::Point)
        return convertBoxed(from, &VxValueContext::convertToPoint, to);
    to = from.asPoint();
    return true;
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxColor& to)
{
    if (from.kind() != Kind::Color)
        return convertBoxed(from, &VxValueContext::convertToColor, to);
    to = from.asColor();
    return true;
}

bool VxValueContext::convertExecValue(const VxExecValue& from, VxRectangle& to)
{
    if (from.kind() != Kind::Rectangle)
        return convertBoxed<VxRectangle>(from, &VxValueContext::convertToRectangle, to);
    to = from.asRectangle();
    return true;
}

bool VxValueContext::convertExecValueToKind(VxExecValue& value, VxExecValueKind kind)
{
    // The argument stands for a type: it picks the overload of convertExecValue and receives the
    // result. The value is set only after success, so a failure leaves it as it was, with the
    // error status set.
    const auto convertTo = [&](auto converted) {
        if (!convertExecValue(value, converted))
            return false;
        // To the compiler uint8_t is just a small unsigned integer, so the character kind has to
        // be asked for by calling setChar.
        if constexpr (std::is_same_v<decltype(converted), uint8_t>)
            value.setChar(converted);
        else
            value.set(std::move(converted));
        return true;
    };

    switch (kind) {
    case Kind::None: value.clear(); return true;
    case Kind::ValueRef: return convertTo(VxOwnedValue());
    case Kind::BooleanRef: return convertTo(VxOwnedBoolean());
    case Kind::StringRef: return convertTo(VxOwnedString());
    case Kind::NameRef: return convertTo(VxOwnedName());
    case Kind::DataRef: return convertTo(VxOwnedData());
    case Kind::ArrayRef: return convertTo(VxOwnedArray());
    case Kind::NumberRef: return convertTo(VxOwnedNumber());
    case Kind::UInt: return convertTo(uint32_t());
    case Kind::Int: return convertTo(int32_t());
    case Kind::Bool: return convertTo(bool());
    case Kind::Double: return convertTo(double());
    case Kind::Float: return convertTo(float());
    case Kind::Char: return convertTo(uint8_t());
    case Kind::Point: return convertTo(VxPoint());
    case Kind::Color: return convertTo(VxColor());
    case Kind::Rectangle: return convertTo(VxRectangle());
    }
    // A kind without a case above ends here, with the value untouched and the error status set.
    return failUnless(false);
}

bool VxValueContext::convertOperand(VxExecValue& value) const
{
    // The inline caller has already let doubles through. An array stays as it is, whatever it
    // holds.
    if (value.isArray())
        return true;
    // A Char is not tried as a number, not even when it is a digit. The text "12" becomes the
    // double 12, and null or empty text becomes 0, since convertToReal reads them so; the empty
    // array is left for a value that is empty but gave no number.
    if (double number; value.kind() != Kind::Char && tryConvertToReal(value, number))
        value.setDouble(number);
    else if (value.isEmpty())
        value.setArray(VxRetained(kVxEmptyArray));
    else
        return false;
    return true;
}

bool VxValueContext::parseEnumValue(const VxExecValue& text, const VxExecEnumTypeInfo& type, int32_t& value)
{
    VxOwnedString name;
    // A value without a text fails with the status alone, while a name that matches nothing also
    // records EnumValue at the current position.
    if (!convertExecValue(text, name))
        return false;
    for (const VxExecEnumElement& element : type.elements) {
        // A read-only name is passed over and so ends like an unknown one. Elements are tried in
        // order and the first match wins; the output is written only then.
        if (!element.readOnly && VxStringIsEqualToCString(name, element.name, VxStringOptions::CaselessNormalized)) {
            value = element.value;
            return true;
        }
    }
    throwError(VxExecErrors::EnumValue);
    return false;
}
