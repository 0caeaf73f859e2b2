// The last step of linking. The code that leaves here can be run without checking a single operand.

#include <algorithm>

#include "foundation/bytes.h"
#include "vm/errors.h"
#include "vm/linking/link_steps.h"

namespace {

using Kind = VxScriptDefinitionKind;
using Opcode = VxScriptOpcode;

// Far more than any compiler needs, and few enough that a few bytes cannot ask for gigabytes.
constexpr uint32_t kMostRegisters = 1 << 16;
constexpr size_t kMostRegistersOfModule = 1 << 24;

class HandlerDecoder {
public:
    HandlerDecoder(const VxScriptModule& module, VxScriptCode& code) : m_module(module), m_code(code) {}

    bool decode(const VxScriptHandlerRecord& handler)
    {
        m_code.scope = handler.scope;
        for (const auto& parameter : m_module.types[handler.type].parameters)
            m_code.registerTypes.push_back(parameter.type);
        for (const uint32_t type : handler.localTypes)
            m_code.registerTypes.push_back(&m_module.types[type]);

        VxByteReader reader(VxBytes(m_module.record.bytecode).first(handler.finishAddress), std::endian::little);
        for (reader.seek(handler.startAddress); reader.remaining() != 0;) {
            const auto address = static_cast<uint32_t>(reader.position());
            Opcode opcode;
            if (!VxScriptDecodeInstruction(reader, opcode, m_operands) || !checkOperands(opcode))
                return false;
            append(opcode, address);
        }
        m_operands.clear();
        append(Opcode::End, handler.finishAddress);
        return std::ranges::all_of(m_code.instructions, [this](const auto& each) { return resolveJump(each); });
    }

private:
    bool checkOperands(Opcode opcode)
    {
        const size_t count = m_operands.size();
        switch (opcode) {
        case Opcode::Jump: return count == 1;
        case Opcode::JumpIfFalse:
        case Opcode::JumpIfTrue: return count == 2 && useRegisters(0, 1);
        case Opcode::AssignConstant:
            return count == 2 && useRegisters(0, 1) && m_operands[1] < m_module.record.values.size();
        case Opcode::Assign: return count == 2 && useRegisters(0, count);
        case Opcode::Return: return count <= 1 && useRegisters(0, count);
        case Opcode::Invoke:
            return count >= 2 && useRegisters(1, count) &&
                   isOneOf(m_operands[0], {Kind::Handler, Kind::ForeignHandler, Kind::Group});
        case Opcode::InvokeIndirect: return count >= 2 && useRegisters(0, count);
        case Opcode::Fetch: return count == 2 && useRegisters(0, 1) && m_operands[1] < m_module.definitions.size();
        case Opcode::Store:
            return count == 2 && useRegisters(0, 1) && isOneOf(m_operands[1], {Kind::Variable, Kind::ContextVariable});
        case Opcode::AssignList: return count >= 1 && useRegisters(0, count);
        case Opcode::AssignArray: return count % 2 == 1 && useRegisters(0, count);
        default: return true;
        }
    }

    bool useRegisters(size_t firstOperand, size_t endOperand)
    {
        for (size_t index = firstOperand; index < endOperand; ++index) {
            if (m_operands[index] >= kMostRegisters)
                return false;
            if (m_operands[index] >= m_code.registerTypes.size())
                m_code.registerTypes.resize(m_operands[index] + 1);
        }
        return true;
    }

    bool isOneOf(uint32_t definition, std::initializer_list<Kind> kinds) const
    {
        return definition < m_module.definitions.size() &&
               std::ranges::find(kinds, m_module.definitions[definition].target->kind) != kinds.end();
    }

    bool repeatsArgument() const
    {
        std::vector<uint32_t> arguments(m_operands.begin() + 2, m_operands.end());
        std::ranges::sort(arguments);
        return std::ranges::adjacent_find(arguments) != arguments.end();
    }

    void append(Opcode opcode, uint32_t address)
    {
        const bool isInvoke = opcode == Opcode::Invoke || opcode == Opcode::InvokeIndirect;
        m_code.instructions.push_back({opcode, isInvoke && repeatsArgument(), static_cast<uint16_t>(m_operands.size()),
                                       static_cast<uint32_t>(m_code.operands.size()), address});
        m_code.operands.insert(m_code.operands.end(), m_operands.begin(), m_operands.end());
    }

    bool resolveJump(const VxScriptInstruction& jump)
    {
        if (!VxScriptOpcodeIsJump(jump.opcode))
            return true;
        uint32_t& operand = m_code.operands[jump.firstOperand + jump.operandCount - 1];
        const int64_t address = jump.address + VxScriptDecodeJumpOffset(operand);
        const auto target = std::ranges::lower_bound(m_code.instructions, address, {},
                                                     [](const auto& each) { return int64_t{each.address}; });
        operand = static_cast<uint32_t>(target - m_code.instructions.begin());
        return target != m_code.instructions.end() && target->address == address;
    }

    const VxScriptModule& m_module;
    VxScriptCode& m_code;
    std::vector<uint32_t> m_operands;
};

void connect(VxScriptModule& module, VxScriptDefinition& definition, const auto& record)
{
    const auto accessor = [&](uint32_t indexPlusOne) {
        return indexPlusOne != 0 ? &module.definitions[indexPlusOne - 1] : nullptr;
    };
    constexpr Kind kind = std::remove_cvref_t<decltype(record)>::kPickleTag;

    if constexpr (requires { record.type; })
        definition.type = &module.types[record.type];
    if constexpr (kind == Kind::Constant) {
        definition.value = module.record.values[record.value];
    } else if constexpr (kind == Kind::ContextVariable) {
        definition.value = module.record.values[record.defaultValue];
    } else if constexpr (kind == Kind::Variable) {
        definition.slot = module.variableCount++;
    } else if constexpr (kind == Kind::Property) {
        definition.getter = accessor(record.getter);
        definition.setter = accessor(record.setter);
    } else if constexpr (kind == Kind::Group) {
        for (const uint32_t member : record.handlers)
            definition.members.push_back(module.definitions[member].target);
    } else {
        std::ignore = accessor;
    }
}

} // namespace

bool VxScriptValidateModule(VxScriptModule& module)
{
    size_t registerCount = 0;
    for (VxScriptDefinition& definition : module.definitions) {
        const VxScriptDefinitionRecord& record = module.record.definitions[definition.index];
        std::visit([&](const auto& fields) { connect(module, definition, fields); }, record);

        const auto* handler = std::get_if<VxScriptHandlerRecord>(&record);
        if (handler != nullptr && !HandlerDecoder(module, definition.code).decode(*handler))
            return VxScriptThrowMalformedModule(module);
        registerCount += definition.code.registerTypes.size();
        if (registerCount > kMostRegistersOfModule)
            return VxScriptThrowMalformedModule(module);
    }
    return true;
}
