/*
 * Turns bytes into comma-separated numbers and a number into bytes. The functions here pass a
 * generic lambda to withTypeOf, whose switch picks the C++ type, so width and conversion both
 * follow from the unit. A unit that is no number never runs the lambda: the size stays 0, the text
 * stays empty and nothing is appended.
 */
#include "engine/exec/files/binary_numbers.h"

#include "foundation/numeric.h"

#include <algorithm>

namespace {

// Calls the action with a zero of the unit's type, if it has one.
void withTypeOf(VxUnitWord unit, auto action)
{
    switch (unit) {
    case VxUnitWord::Int1: return action(int8_t{});
    case VxUnitWord::Int2: return action(int16_t{});
    case VxUnitWord::Int4: return action(int32_t{});
    case VxUnitWord::Int8: return action(int64_t{});
    case VxUnitWord::UInt1: return action(uint8_t{});
    case VxUnitWord::UInt2: return action(uint16_t{});
    case VxUnitWord::UInt4: return action(uint32_t{});
    case VxUnitWord::UInt8: return action(uint64_t{});
    case VxUnitWord::Real4: return action(float{});
    case VxUnitWord::Real8: return action(double{});
    case VxUnitWord::Element:
    case VxUnitWord::Key:
    case VxUnitWord::Line:
    case VxUnitWord::Paragraph:
    case VxUnitWord::Sentence:
    case VxUnitWord::Item:
    case VxUnitWord::TrueWord:
    case VxUnitWord::Word:
    case VxUnitWord::Token:
    case VxUnitWord::Character:
    case VxUnitWord::Codepoint:
    case VxUnitWord::Codeunit:
    case VxUnitWord::Byte: return;
    }
}

} // namespace

size_t VxBinaryNumberSize(VxUnitWord unit)
{
    size_t size = 0;
    withTypeOf(unit, [&](auto zero) { size = sizeof zero; });
    return size;
}

std::string VxBinaryNumbersFormat(VxBytes bytes, VxUnitWord unit, uint32_t count)
{
    std::string text;
    withTypeOf(unit, [&](auto zero) {
        for (uint32_t index = 0; index < count && text.size() <= INT32_MAX; ++index) {
            auto number = zero;
            // On a little-endian host, the bytes 01 00 02 read as two unsigned two-byte numbers
            // give "1,2": the second copy finds one byte, and the zero it starts from supplies the
            // other.
            const size_t size = std::min(sizeof number, bytes.size());
            std::copy_n(bytes.begin(), size, reinterpret_cast<uint8_t*>(&number));
            bytes = bytes.subspan(size);
            text += (index == 0 ? "" : ",") + std::to_string(number);
        }
    });
    return text;
}

void VxBinaryNumberAppend(std::vector<uint8_t>& bytes, double number, VxUnitWord unit)
{
    withTypeOf(unit, [&]<typename Number>(Number) {
        VxByteWriter writer(bytes, std::endian::big);
        if constexpr (std::floating_point<Number>) {
            const auto real = static_cast<Number>(number);
            // Appended as the bytes lie in memory, so the writer's big-endian order does not touch
            // them.
            writer.append({reinterpret_cast<const uint8_t*>(&real), sizeof real});
        } else if (std::same_as<Number, uint64_t> && number > 0) {
            // Only a positive number for the widest unsigned type saturates; a negative one or NaN
            // fails the test and goes to VxTruncate.
            writer.write<Number>(VxSaturate<Number>(number));
        } else {
            writer.write<Number>(VxTruncate<Number>(number));
        }
    });
}
