/*
 * Makes, parses, converts and describes number values, which hold either a 32-bit integer or a
 * double, told apart by a flag. Parsing ends in the creating functions, which choose the kind by
 * range and hand out shared numbers for small whole values. The shared tables fill as values are
 * first asked for and hold a reference of their own to each number, until VxNumberModuleFinalize
 * lets them go.
 */
#include "foundation/number.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/core/kinds.h"
#include "foundation/hash.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

VxNumberRef kVxZero;
VxNumberRef kVxOne;
VxNumberRef kVxMinusOne;

namespace {

enum class Extent { Whole, Prefix };

// Whole numbers of modest size are made once and shared, as the elements of an array and the counts of a tally hold
// the same few again and again: no allocation, and no memory of their own to wait for. A shared number is never
// changed in place, since VxNumberReplaceWithReal changes only one with a single holder.
constexpr int32_t kFirstShared = -128;
constexpr int32_t kEndShared = 1024;
using SharedNumbers = std::array<VxNumberRef, kEndShared - kFirstShared>;
SharedNumbers sharedIntegers;
// Kept apart from the integers, since a real 5 and an integer 5 differ in their flag and in the
// field that holds the value.
SharedNumbers sharedReals;

// The slot of a whole number, which must lie from kFirstShared up to but not including kEndShared:
// -128 has slot 0, 0 has slot 128 and 1023 has slot 1151, the last.
VxNumberRef& sharedNumber(SharedNumbers& numbers, int32_t whole)
{
    return numbers[static_cast<size_t>(whole - kFirstShared)];
}

// The copy has one char for each unit, so offsets into it are offsets into the text, and
// std::string puts after it the zero that parse needs, even where the text is a slice out of the
// middle of a string.
std::string nativeCharsOf(VxTextView text)
{
    if (text.isNative())
        return std::string(text.nativeView());
    std::string chars(text.length(), '\0');
    VxUnicodeCharsMapToNative(text.units(), text.length(), reinterpret_cast<VxNativeChar*>(chars.data()));
    return chars;
}

// A zero must follow the text.
bool parse(std::string_view text, Extent extent, uint32_t& consumed, VxNumberRef& number)
{
    const bool isHexadecimal = text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"));
    const char* const digits = text.data() + (isHexadecimal ? 2 : 0);
    char* end;
    const auto endsWell = [&] { return extent == Extent::Whole ? end == text.data() + text.size() : end != digits; };

    // An integer too long for 64 bits comes back as the nearest limit, which fails the range test
    // below, and so is read again as a real.
    const int64_t integer = std::strtoll(digits, &end, isHexadecimal ? 16 : 10);
    if (endsWell() && integer >= -int64_t{UINT32_MAX} && integer <= int64_t{UINT32_MAX}) {
        if (!VxNumberCreateWithInteger64(integer, number))
            return false;
    } else {
        // strtod sets errno but never clears it, and strtoll may just have left ERANGE there.
        // Hexadecimal text gets no second chance as a real: 0xFFFFFFFF is read above, but
        // 0x100000000 fails.
        errno = 0;
        const double real = std::strtod(digits, &end);
        if (isHexadecimal || errno == ERANGE || !endsWell() || !VxNumberCreateWithReal(real, number))
            return false;
    }
    // Counted from the start of the text, so a 0x is included: the prefix of "0x1F;" gives 31 with
    // 4 consumed.
    consumed = static_cast<uint32_t>(end - text.data());
    return true;
}

bool parseWhole(VxTextView text, VxNumberRef& number)
{
    uint32_t consumed;
    return parse(nativeCharsOf(text), Extent::Whole, consumed, number);
}

} // namespace

bool VxNumberCreateWithInteger(int32_t value, VxNumberRef& number)
{
    const bool isShared = value >= kFirstShared && value < kEndShared;
    if (isShared && sharedNumber(sharedIntegers, value) != nullptr) {
        number = VxValueRetain(sharedNumber(sharedIntegers, value));
        return true;
    }
    if (!VxValueAllocateNumber(number))
        return false;
    number->integer = value;
    // The table takes a second reference, so the number outlives its callers and never looks
    // singly held to VxNumberReplaceWithReal.
    if (isShared)
        sharedNumber(sharedIntegers, value) = VxValueRetain(number);
    return true;
}

bool VxNumberCreateWithUnsignedInteger(uint32_t value, VxNumberRef& number)
{
    return VxNumberCreateWithInteger64(value, number);
}

bool VxNumberCreateWithInteger64(int64_t value, VxNumberRef& number)
{
    if (std::in_range<int32_t>(value))
        return VxNumberCreateWithInteger(static_cast<int32_t>(value), number);
    // Past 32 bits the number becomes a real, as 3000000000 does; a double is exact for whole
    // numbers up to 2^53 and rounds beyond that.
    return VxNumberCreateWithReal(static_cast<double>(value), number);
}

bool VxNumberCreateWithReal(double value, VxNumberRef& number)
{
    // Negative zero equals zero and would otherwise share its slot and lose its sign. NaN fails
    // the comparisons, and the range is tested before the cast below, which is undefined for a
    // double that does not fit.
    const bool isShared = value >= kFirstShared && value < kEndShared && value == std::trunc(value) &&
                          !(value == 0 && std::signbit(value));
    const int32_t whole = isShared ? static_cast<int32_t>(value) : 0;
    if (isShared && sharedNumber(sharedReals, whole) != nullptr) {
        number = VxValueRetain(sharedNumber(sharedReals, whole));
        return true;
    }
    if (!VxValueAllocateNumber(number))
        return false;
    number->flags |= __VxNumber::kIsReal;
    number->real = value;
    if (isShared)
        sharedNumber(sharedReals, whole) = VxValueRetain(number);
    return true;
}

bool VxNumberReplaceWithReal(VxNumberRef& number, double value)
{
    if (!VxValueHasOneHolder(VxValueOf(number))) {
        VxNumberRef made;
        if (!VxNumberCreateWithReal(value, made))
            return false;
        // The old number is released only once the new one exists, so on failure the caller still
        // holds what it had.
        VxValueRelease(std::exchange(number, made));
        return true;
    }
    number->flags |= __VxNumber::kIsReal;
    number->real = value;
    return true;
}

int32_t VxNumberFetchAsInteger(VxNumberRef number)
{
    if (VxNumberIsInteger(number))
        return number->integer;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return VxTruncate<int32_t>(number->real + (number->real < 0 ? -0.5 : 0.5));
}

uint32_t VxNumberFetchAsUnsignedInteger(VxNumberRef number)
{
    const double value = VxNumberFetchAsReal(number);
    return value < 0 ? 0 : VxTruncate<uint32_t>(value + 0.5);
}

bool VxNumberParse(VxStringRef text, VxNumberRef& number)
{
    return parseWhole(VxStringGetView(text), number);
}

bool VxNumberParseOffset(VxStringRef text, uint32_t offset, uint32_t length, VxNumberRef& number)
{
    return parseWhole(VxStringGetView(text).slice({offset, length}), number);
}

bool VxNumberParseUnicodeChars(const char16_t* chars, uint32_t count, VxNumberRef& number)
{
    return parseWhole({chars, count}, number);
}

bool VxNumberParseOffsetPartial(VxStringRef text, uint32_t offset, uint32_t& consumed, VxNumberRef& number)
{
    const VxTextView rest = VxStringGetView(text).from(offset);
    // The rest runs to the end of the string, so native text is read where it lies, without a
    // copy, relying on a zero after the string's own characters.
    if (rest.isNative())
        return parse(rest.nativeView(), Extent::Prefix, consumed, number);
    return parse(nativeCharsOf(rest), Extent::Prefix, consumed, number);
}

uint32_t VxNumberHash(VxNumberRef number)
{
    return VxNumberIsReal(number) ? VxHashDouble(number->real) : VxHashInteger(number->integer);
}

bool VxNumberCopyDescription(VxNumberRef number, VxStringRef& description)
{
    if (VxNumberIsInteger(number))
        return VxStringFormat(description, "%d", number->integer);
    // The sign of a NaN is an accident of the processor.
    return VxStringFormat(description, "%lf", std::isnan(number->real) ? std::fabs(number->real) : number->real);
}

// These three also land in sharedIntegers, so each has two references, one for the table and one
// for the constant, and VxNumberModuleFinalize releases both.
bool VxNumberModuleInitialize()
{
    return VxNumberCreateWithInteger(0, kVxZero) && VxNumberCreateWithInteger(1, kVxOne) &&
           VxNumberCreateWithInteger(-1, kVxMinusOne);
}

void VxNumberModuleFinalize()
{
    for (SharedNumbers* numbers : {&sharedIntegers, &sharedReals}) {
        for (VxNumberRef& number : *numbers)
            VxValueReleaseAndClear(number);
    }
    VxValueReleaseAndClear(kVxMinusOne);
    VxValueReleaseAndClear(kVxOne);
    VxValueReleaseAndClear(kVxZero);
}
