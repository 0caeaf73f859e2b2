/*
 * Converts single instructions between their bytes and an opcode with a list of 32-bit operands,
 * using a pair of varint helpers that put the lowest seven bits first.
 */
#include "vm/bytecode.h"

#include "foundation/bytes.h"

namespace {

constexpr uint8_t kMoreBytes = 0x80;
constexpr uint8_t kVarintBits = 7;
constexpr uint8_t kOpcodeBits = 4;

bool readVarint(VxByteReader& code, uint32_t& number)
{
    uint64_t bits = 0;
    // At most five bytes are read. They carry 35 bits, so the sum is kept in 64 and anything above
    // UINT32_MAX is refused.
    for (int shift = 0; shift < 32; shift += kVarintBits) {
        const auto byte = code.read<uint8_t>();
        bits |= uint64_t(byte & ~kMoreBytes) << shift;
        if (!(byte & kMoreBytes)) {
            number = static_cast<uint32_t>(bits);
            return bits <= UINT32_MAX;
        }
    }
    return false;
}

void writeVarint(uint32_t number, size_t leastBytes, std::vector<uint8_t>& code)
{
    // With leastBytes at 2, the number 5 becomes 0x85 0x00, which readVarint still takes as 5.
    for (size_t written = 1; number >= kMoreBytes || written < leastBytes; ++written, number >>= kVarintBits)
        code.push_back(static_cast<uint8_t>(number | kMoreBytes));
    code.push_back(static_cast<uint8_t>(number));
}

} // namespace

bool VxScriptDecodeInstruction(VxByteReader& code, VxScriptOpcode& opcode, std::vector<uint32_t>& operands)
{
    const auto header = code.read<uint8_t>();
    opcode = static_cast<VxScriptOpcode>(header & ((1 << kOpcodeBits) - 1));
    uint32_t count = header >> kOpcodeBits;
    if (count == kVxScriptLongOperandCount)
        count += code.read<uint8_t>();

    operands.resize(count);
    for (uint32_t& operand : operands) {
        if (!readVarint(code, operand))
            return false;
    }
    // The count can reach 15 + 255 = 270, so the limit needs its own test. On failure the outputs
    // have already been overwritten.
    return code.ok() && count <= kVxScriptMostOperands;
}

void VxScriptEncodeInstruction(VxScriptOpcode opcode, const std::vector<uint32_t>& operands, std::vector<uint8_t>& code)
{
    const size_t count = operands.size();
    code.push_back(std::min<size_t>(count, kVxScriptLongOperandCount) << kOpcodeBits | static_cast<uint8_t>(opcode));
    // Twenty operands put 15 in the header and 5 here.
    if (count >= kVxScriptLongOperandCount)
        code.push_back(count - kVxScriptLongOperandCount);
    for (size_t index = 0; index < count; ++index)
        writeVarint(operands[index], VxScriptOpcodeIsJump(opcode) && index + 1 == count ? 2 : 1, code);
}
