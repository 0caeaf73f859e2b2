// Numbers: immutable values that hold a 32-bit integer or a double, and remember which.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct __VxNumber : VxValueHeader {
    static constexpr uint32_t kIsReal = 1 << 0;

    union {
        int32_t integer;
        double real;
    };
};

extern VxNumberRef kVxZero;
extern VxNumberRef kVxOne;
extern VxNumberRef kVxMinusOne;

[[nodiscard]] bool VxNumberCreateWithInteger(int32_t value, VxNumberRef& number);
// These two give an integer when the value fits one, else a real.
[[nodiscard]] bool VxNumberCreateWithUnsignedInteger(uint32_t value, VxNumberRef& number);
[[nodiscard]] bool VxNumberCreateWithInteger64(int64_t value, VxNumberRef& number);
// A real, even when the value is integral.
[[nodiscard]] bool VxNumberCreateWithReal(double value, VxNumberRef& number);
// Makes the reference hold a real: the number itself becomes it when nobody else holds it, and so nobody can see the
// change; else the reference is released for a new number.
[[nodiscard]] bool VxNumberReplaceWithReal(VxNumberRef& number, double value);

inline bool VxNumberIsReal(VxNumberRef number)
{
    return (number->flags & __VxNumber::kIsReal) != 0;
}

inline bool VxNumberIsInteger(VxNumberRef number)
{
    return !VxNumberIsReal(number);
}

inline double VxNumberFetchAsReal(VxNumberRef number)
{
    return VxNumberIsReal(number) ? number->real : number->integer;
}

// Rounds half away from zero; what does not fit gives INT32_MIN.
int32_t VxNumberFetchAsInteger(VxNumberRef number);
// Rounds; a negative number gives 0 and a large one its low 32 bits.
uint32_t VxNumberFetchAsUnsignedInteger(VxNumberRef number);

// Decimal and "0x" integers and C reals, after optional white space. Text that is not a number gives
// false with no error pending.
[[nodiscard]] bool VxNumberParse(VxStringRef text, VxNumberRef& number);
[[nodiscard]] bool VxNumberParseOffset(VxStringRef text, uint32_t offset, uint32_t length, VxNumberRef& number);
[[nodiscard]] bool VxNumberParseUnicodeChars(const char16_t* chars, uint32_t count, VxNumberRef& number);
// Reads the number that starts at the offset, whatever follows it. An integer is preferred: "1.5"
// gives 1.
[[nodiscard]] bool VxNumberParseOffsetPartial(VxStringRef text, uint32_t offset, uint32_t& consumed,
                                              VxNumberRef& number);
