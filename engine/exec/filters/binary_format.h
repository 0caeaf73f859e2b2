// binaryEncode and binaryDecode, and the formats that they share.
//
// A format is a run of directives: a letter, perhaps a text encoding in braces, and perhaps a count or "*".
//
//     a A    native text, padded with zeros or spaces      c C    8 bits, signed or unsigned
//     u U    text in the encoding, likewise                s S    16 bits in host order; n m big-endian
//     b B    bits, from the low or the high end            i I    32 bits in host order; N M big-endian
//     h H    hexadecimal digits, likewise                  f d    a float or a double
//     x      bytes that are skipped, or zeros

#pragma once

#include "engine/core/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <bit>
#include <optional>
#include <span>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError BinaryDecodeContainer{45};
constexpr VxExecError BinaryDecodeData{47};
constexpr VxExecError BinaryEncodeValue{50};
} // namespace VxExecErrors

void VxFiltersEvalBinaryEncode(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> values,
                               VxOwnedData& result);

// Ends where the data does. "x" counts as filling a slot, which it leaves null.
void VxFiltersEvalBinaryDecode(VxExecutionContext& context, VxStringRef format, VxDataRef data,
                               std::span<VxOwnedValue> slots, uint32_t& filledCount);

struct VxBinaryDirective {
    char16_t letter = 0;
    VxStringEncoding encoding = VxStringEncoding::Native;
    std::optional<uint64_t> count = 1; // None for "*".

    bool doesNothing() const { return count == uint64_t{0} && letter != u'@'; }
};

// Reads the directive at the position, which is before the end. False for a bad encoding.
[[nodiscard]] bool VxFiltersParseBinaryFormat(VxStringRef format, uint32_t& position, VxBinaryDirective& directive);

struct VxBinaryNumberForm {
    enum class Type : uint8_t { Signed, Unsigned, Real };

    char16_t letter;
    uint8_t size;
    Type type;
    std::endian order;
};

// Null for a letter that stands for no number.
const VxBinaryNumberForm* VxFiltersFindBinaryNumberForm(char16_t letter);

// How the digits of "b", "B", "h" and "H" lie in their bytes.
class VxBinaryDigitLayout {
public:
    explicit VxBinaryDigitLayout(char16_t letter)
        : m_bits(letter == u'b' || letter == u'B' ? 1 : 4), m_highFirst(letter == u'B' || letter == u'H')
    {}

    int base() const { return 1 << m_bits; }
    uint32_t digitsInByte() const { return 8 / m_bits; }
    uint64_t bytesFor(uint64_t digits) const { return (digits + digitsInByte() - 1) / digitsInByte(); }
    uint32_t shiftOf(uint64_t digit) const
    {
        const uint32_t place = digit % digitsInByte();
        return (m_highFirst ? digitsInByte() - 1 - place : place) * m_bits;
    }

private:
    uint32_t m_bits;
    bool m_highFirst;
};

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxFiltersEvalBinaryDecode, "Filters.BinaryDecode");
VX_EXEC_METHOD(VxFiltersEvalBinaryEncode, "Filters.BinaryEncode");
