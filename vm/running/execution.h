// One run of the interpreter, from a call out of C++ until that handler returns. Handlers call each other without
// using the machine stack: their frames and registers lie in two vectors.
//
// Bytecode cannot catch an error, so a failure ends every frame, and what it leaves in the registers does not matter.
// That lets an in-out argument be moved out of its register, which is what keeps appending to a list or a string cheap.

#pragma once

#include "vm/running/interpreter.h"

class VxScriptExecution {
public:
    [[nodiscard]] bool run(VxScriptInstance& instance, const VxScriptDefinition& handler,
                           std::span<VxValueRef> arguments, VxOwnedValue& result);

private:
    using Operands = std::span<const uint32_t>;

    struct ContextValue {
        const VxScriptDefinition* variable;
        VxOwnedValue value;
    };

    struct Frame {
        VxScriptInstance* instance;
        const VxScriptDefinition* handler;
        size_t firstRegister;
        // While the frame waits for a handler that it called, this is the invoke.
        const VxScriptInstruction* instruction;
        // Set when no frame further out is sure to hold the instance.
        VxScriptInstanceRef keepAlive;
        std::vector<ContextValue> contextValues;
    };

    // Frames and registers
    Frame& frame() { return m_frames.back(); }
    Operands operands() const
    {
        const Frame& running = m_frames.back();
        return {running.handler->code.operands.data() + running.instruction->firstOperand,
                running.instruction->operandCount};
    }
    bool pushFrame(VxScriptInstance& instance, const VxScriptDefinition& handler);
    void focusOnLastFrame();
    bool checkDefined(uint32_t index)
    {
        return !VxScriptIsNothing(m_registers[index]) || m_types[index] == nullptr ||
               m_types[index]->acceptsNothing() || throwUndefined(index);
    }
    bool store(uint32_t index, VxOwnedValue value)
    {
        if (m_types[index] != nullptr && !m_types[index]->accepts(value))
            return throwMisfit(index, value);
        m_registers[index] = std::move(value);
        return true;
    }
    bool throwUndefined(uint32_t index);
    bool throwMisfit(uint32_t index, VxValueRef value);
    void unwind();

    // Instructions
    bool runToLastReturn();
    bool test(uint32_t index, bool& truth);
    bool fetch(uint32_t index, VxScriptDefinition& definition);
    bool storeVariable(uint32_t index, const VxScriptDefinition& variable);
    bool assignList(uint32_t index, Operands elements);
    bool assignArray(uint32_t index, Operands keysAndValues);
    VxScriptInstance& ownerOf(const VxScriptDefinition& definition);
    VxOwnedValue& contextValueOf(const VxScriptDefinition& variable);

    // Calls. Each goes on to the next instruction itself, which may be the first of another handler.
    bool invoke(VxScriptDefinition& definition, uint32_t result, Operands arguments);
    bool invokeIndirect(uint32_t index, uint32_t result, Operands arguments);
    bool invokeDefinition(VxScriptInstance& instance, VxScriptDefinition& handler, uint32_t result, Operands arguments);
    bool enterHandler(VxScriptInstance& instance, const VxScriptDefinition& handler, Operands arguments);
    bool callForeign(const VxScriptDefinition& handler, uint32_t result, Operands arguments);
    bool callHandlerValue(VxHandlerRef handler, uint32_t result, Operands arguments);
    VxScriptDefinition* chooseFromGroup(const VxScriptDefinition& group, Operands arguments);
    bool checkArguments(const VxScriptDefinition& handler, Operands arguments);
    bool checkReturn(Operands returned);
    bool returnToCaller(Operands returned);

    std::vector<Frame> m_frames;
    std::vector<VxOwnedValue> m_allRegisters;
    std::vector<VxValueRef> m_arguments; // Of the call into C that is under way.

    // Of the last frame.
    VxOwnedValue* m_registers = nullptr;
    const VxScriptType* const* m_types = nullptr;
};
