// The instruction set and its encoding.
//
// An instruction is a byte with the opcode in its low half and the operand count in its high half, then the operands
// as varints. A count of 15 means that a second byte holds the rest of the count.

#pragma once

#include <cstdint>
#include <vector>

class VxByteReader;

enum class VxScriptOpcode : uint8_t {
    Jump = 0,           // offset
    JumpIfFalse = 1,    // register, offset
    JumpIfTrue = 2,     // register, offset
    AssignConstant = 3, // register, value
    Assign = 4,         // destination, source
    Return = 5,         // [register]
    Invoke = 6,         // definition, result register, argument registers...
    InvokeIndirect = 7, // handler register, result register, argument registers...
    Fetch = 8,          // register, definition
    Store = 9,          // register, definition
    AssignList = 10,    // destination, element registers...
    AssignArray = 11,   // destination, key and value registers...
    // The other four opcodes of a file do nothing.
    End = 16, // Only in linked code: what a handler meets when it runs past its last instruction.
};

constexpr uint32_t kVxScriptMostOperands = 256;
constexpr uint32_t kVxScriptLongOperandCount = 15;

constexpr bool VxScriptOpcodeIsJump(VxScriptOpcode opcode)
{
    return opcode <= VxScriptOpcode::JumpIfTrue;
}

// An offset counts from the first byte of its jump, and keeps its sign in the lowest bit.
constexpr int64_t VxScriptDecodeJumpOffset(uint32_t operand)
{
    return operand & 1 ? -int64_t{operand >> 1} : int64_t{operand >> 1};
}

constexpr uint64_t VxScriptEncodeJumpOffset(int64_t offset)
{
    return offset < 0 ? -offset * 2 + 1 : offset * 2;
}

// False when the instruction is cut short or has too many operands.
[[nodiscard]] bool VxScriptDecodeInstruction(VxByteReader& code, VxScriptOpcode& opcode,
                                             std::vector<uint32_t>& operands);

// The last operand of a jump always takes two bytes, so that no instruction's size depends on where it leads.
constexpr uint32_t kVxScriptGreatestJumpOperand = (1 << 14) - 1;
void VxScriptEncodeInstruction(VxScriptOpcode opcode, const std::vector<uint32_t>& operands,
                               std::vector<uint8_t>& code);
