// The instruction loop, and the instructions that stay within their frame.

#include "vm/running/execution.h"

#include <algorithm>

#include "foundation/array.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "vm/errors.h"

namespace {

using Kind = VxScriptDefinitionKind;
using Opcode = VxScriptOpcode;

// Runaway recursion ends in an error, before memory or the machine stack does.
constexpr size_t kMostFrames = 1 << 20;
// Compared with the registers already in use, before the new frame adds its own, so the last
// handler admitted may take the total past this number.
constexpr size_t kMostRegisters = 1 << 25;
// Each nested execution uses the machine stack, unlike a call between script handlers, which only
// adds a frame.
constexpr int kMostNestedExecutions = 1000;
int nestedExecutions = 0;

bool throwTooDeep()
{
    return VxErrorThrowGeneric(VxSTR("handlers are nested too deeply"));
}

// The positions must be sorted by address. The one that applies is the last that starts at or
// before the address: with positions at 0, 4 and 9, address 6 stops the search at 9, and the step
// before it is 4.
bool addUnwindingStep(VxErrorRef error, const VxScriptModuleRecord& module, uint32_t address)
{
    // The search starts at the second position so that there is one before whatever it finds. That
    // needs at least one position; a module without any gets no step, which is not a failure.
    if (module.positions.empty())
        return true;
    const auto later = std::partition_point(module.positions.begin() + 1, module.positions.end(),
                                            [=](const auto& position) { return position.address <= address; });
    return VxErrorUnwind(error, module.sourceFiles[later[-1].file].get(), later[-1].line, 1);
}

} // namespace

bool VxScriptExecute(VxScriptInstance& instance, const VxScriptDefinition& handler, std::span<VxValueRef> arguments,
                     VxOwnedValue& result)
{
    // Tested before counting, so that a refused call leaves the count balanced.
    if (nestedExecutions == kMostNestedExecutions)
        return throwTooDeep();
    ++nestedExecutions;
    // The frames hold a plain pointer to the instance, and the handler may cause the last other
    // reference to it to be dropped while it runs.
    const VxScriptInstanceRef keepAlive = instance.shared_from_this();
    // The execution is a temporary, so its registers are released at the end of this statement,
    // while the instance is still held.
    const bool succeeded = VxScriptExecution().run(instance, handler, arguments, result);
    --nestedExecutions;
    return succeeded;
}

// Expects one argument for each parameter and does not check their types. The slots of in-out and
// out parameters must hold references that may be released here. On failure neither the arguments
// nor the result are touched.
bool VxScriptExecution::run(VxScriptInstance& instance, const VxScriptDefinition& handler,
                            std::span<VxValueRef> arguments, VxOwnedValue& result)
{
    if (!pushFrame(instance, handler))
        return false;
    const auto& parameters = handler.type->parameters;
    for (size_t index = 0; index < parameters.size(); ++index) {
        // Parameters occupy the first registers, in order. The register of an out parameter stays
        // empty, which lets checkReturn notice that the handler never set it.
        if (parameters[index].mode != VxScriptParameterMode::Out)
            m_registers[index] = VxRetained(arguments[index]);
    }

    if (!runToLastReturn()) {
        unwind();
        return false;
    }

    for (size_t index = 0; index < parameters.size(); ++index) {
        // The new value is retained before the old one is released, as both may be the same
        // object.
        if (parameters[index].mode != VxScriptParameterMode::In)
            VxValueRelease(std::exchange(arguments[index], VxValueRetain(VxScriptValueOrNull(m_registers[index]))));
    }
    // The outermost frame still stands at its return instruction, so these are the operands of
    // that return. One without an operand yields null.
    result = VxRetained(operands().empty() ? kVxNull : VxScriptValueOrNull(m_registers[operands()[0]]));
    return true;
}

// Stops at the return of the outermost frame, which is left standing.
bool VxScriptExecution::runToLastReturn()
{
    for (;;) {
        // Looked up again in each round, because calls and returns change which frame is last, and
        // a push may move the vector.
        Frame& running = frame();
        VxScriptModule& module = *running.handler->module;
        const Opcode opcode = running.instruction->opcode;
        const Operands operand = operands();

        bool succeeded = true;
        switch (opcode) {
        case Opcode::Jump:
        case Opcode::JumpIfFalse:
        case Opcode::JumpIfTrue: {
            bool truth = false;
            if (opcode != Opcode::Jump && !test(operand[0], truth))
                return false;
            // A plain jump leaves truth false and so is always taken. JumpIfFalse with a true
            // value compares true with false, which differ, and falls through to the next
            // instruction.
            if (truth != (opcode == Opcode::JumpIfTrue))
                break;
            // The target is the last operand, with or without a condition before it, and counts
            // instructions from the start of the handler.
            running.instruction = &running.handler->code.instructions[operand.back()];
            continue;
        }
        case Opcode::Invoke:
            // The operands are the definition, the register for the result, then the registers of
            // the arguments. returnToCaller relies on this layout.
            if (!invoke(*module.definitions[operand[0]].target, operand[1], operand.subspan(2)))
                return false;
            continue;
        case Opcode::InvokeIndirect:
            if (!invokeIndirect(operand[0], operand[1], operand.subspan(2)))
                return false;
            continue;
        case Opcode::Return:
            // Comes before the test for the outermost frame, so that what goes back to C++ is
            // checked as well.
            if (!checkReturn(operand))
                return false;
            if (m_frames.size() == 1)
                return true;
            if (!returnToCaller(operand))
                return false;
            continue;
        case Opcode::AssignConstant: succeeded = store(operand[0], module.record.values[operand[1]]); break;
        case Opcode::Assign: succeeded = checkDefined(operand[1]) && store(operand[0], m_registers[operand[1]]); break;
        case Opcode::Fetch: succeeded = fetch(operand[0], *module.definitions[operand[1]].target); break;
        case Opcode::Store: succeeded = storeVariable(operand[0], *module.definitions[operand[1]].target); break;
        case Opcode::AssignList: succeeded = assignList(operand[0], operand.subspan(1)); break;
        case Opcode::AssignArray: succeeded = assignArray(operand[0], operand.subspan(1)); break;
        case Opcode::End: return VxScriptThrowMalformedModule(module);
        }
        if (!succeeded)
            return false;
        ++running.instruction;
    }
}

// Frames and registers

bool VxScriptExecution::pushFrame(VxScriptInstance& instance, const VxScriptDefinition& handler)
{
    const size_t first = m_allRegisters.size();
    if (m_frames.size() == kMostFrames || first > kMostRegisters)
        return throwTooDeep();
    // May move every register, which leaves m_registers stale until focusOnLastFrame has run.
    m_allRegisters.resize(first + handler.code.registerTypes.size());
    m_frames.push_back({&instance, &handler, first, handler.code.instructions.data()});
    focusOnLastFrame();
    return true;
}

// Must follow each change of the last frame, since store and checkDefined pair the registers with
// the types found here.
void VxScriptExecution::focusOnLastFrame()
{
    m_registers = m_allRegisters.data() + frame().firstRegister;
    m_types = frame().handler->code.registerTypes.data();
}

bool VxScriptExecution::throwUndefined(uint32_t index)
{
    const VxScriptDefinition& handler = *frame().handler;
    return VxScriptThrowInHandler(VxScriptError::VariableUsedBeforeDefined, handler,
                                  {"variable", VxScriptGetNameOfLocalInModule(handler, index)});
}

bool VxScriptExecution::throwMisfit(uint32_t index, VxValueRef value)
{
    const VxScriptDefinition& handler = *frame().handler;
    return VxScriptThrowTypeError(VxScriptError::VariableValueType, *handler.module, &handler,
                                  {"variable", VxScriptGetNameOfLocalInModule(handler, index)}, *m_types[index], value);
}

// Takes the pending error, adds a step for each frame from the innermost outwards, and throws it
// again. The frames must therefore still be standing.
void VxScriptExecution::unwind()
{
    VxOwnedError error;
    if (!VxErrorCatch(error.out()))
        return;
    for (auto each = m_frames.rbegin(); each != m_frames.rend(); ++each) {
        // A caller is reported where it would have gone on.
        const VxScriptInstruction* instruction = each->instruction + (each != m_frames.rbegin());
        if (!addUnwindingStep(error, each->handler->module->record, instruction->address))
            return;
    }
    VxErrorThrow(error);
}

// Instructions

bool VxScriptExecution::test(uint32_t index, bool& truth)
{
    const VxValueRef value = m_registers[index];
    // The two constants are settled by comparing pointers; any other boolean has its contents read
    // below.
    truth = value == kVxTrue;
    if (truth || value == kVxFalse)
        return true;
    if (!checkDefined(index))
        return false;
    // A null can get past checkDefined when the register is untyped or its type accepts nothing.
    if (value == nullptr || VxValueGetTypeInfo(value) != kVxBoolTypeInfo)
        return VxScriptThrow(VxScriptError::NotABooleanValue, {{"value", VxScriptValueOrNull(value)}});
    truth = *static_cast<uint8_t*>(VxForeignValueGetContentsPtr(value)) != 0;
    return true;
}

// The running module holds the instances of all the others that it can name.
VxScriptInstance& VxScriptExecution::ownerOf(const VxScriptDefinition& definition)
{
    return definition.module == frame().handler->module ? *frame().instance : *definition.module->sharedInstance;
}

// A handler of context scope works on the values of its direct caller, or on its own when it is
// the outermost. The reference holds only until another value is added to that frame or the frames
// move.
VxOwnedValue& VxScriptExecution::contextValueOf(const VxScriptDefinition& variable)
{
    const bool isCallers = frame().handler->code.scope == VxScriptHandlerScope::Context && m_frames.size() > 1;
    std::vector<ContextValue>& values = m_frames.end()[isCallers ? -2 : -1].contextValues;
    const auto found = std::ranges::find(values, &variable, &ContextValue::variable);
    if (found != values.end())
        return found->value;
    // Even a mere read adds an entry. It is empty, and fetch gives the default of the variable for
    // as long as it stays so.
    values.push_back({&variable});
    return values.back().value;
}

bool VxScriptExecution::fetch(uint32_t index, VxScriptDefinition& definition)
{
    switch (definition.kind) {
    case Kind::Constant: return store(index, VxRetained(definition.value));
    case Kind::Variable: {
        const VxOwnedValue& value = ownerOf(definition).variables[definition.slot];
        // An unset variable may be read only if its type accepts nothing.
        if (!VxScriptIsNothing(value) || definition.type->acceptsNothing())
            return store(index, value);
        return VxScriptThrow(VxScriptError::VariableUsedBeforeDefined,
                             {{"module", definition.module->record.name.get()}, {"variable", definition.name}});
    }
    case Kind::ContextVariable: {
        const VxValueRef value = contextValueOf(definition);
        return store(index, VxRetained(VxScriptIsNothing(value) ? definition.value : value));
    }
    case Kind::Handler:
    case Kind::ForeignHandler: {
        VxHandlerRef value;
        return VxScriptGetHandlerValue(ownerOf(definition), definition, value) && store(index, VxRetained(value));
    }
    default: return true;
    }
}

bool VxScriptExecution::storeVariable(uint32_t index, const VxScriptDefinition& variable)
{
    if (!checkDefined(index))
        return false;
    const VxOwnedValue& value = m_registers[index];
    // Checked against the type of the variable, which may be narrower than that of the register.
    if (!variable.type->accepts(value))
        return VxScriptThrowTypeError(VxScriptError::VariableValueType, *variable.module, nullptr,
                                      {"variable", variable.name}, *variable.type, value);
    (variable.kind == Kind::Variable ? ownerOf(variable).variables[variable.slot] : contextValueOf(variable)) = value;
    return true;
}

bool VxScriptExecution::assignList(uint32_t index, Operands elements)
{
    m_arguments.clear();
    for (const uint32_t element : elements) {
        if (!checkDefined(element))
            return false;
        // Borrowed, not retained: the registers keep the elements alive while the list is made.
        m_arguments.push_back(VxScriptValueOrNull(m_registers[element]));
    }
    VxOwnedProperList list;
    return VxProperListCreate(m_arguments.data(), static_cast<uint32_t>(elements.size()), list.out()) &&
           store(index, std::move(list));
}

bool VxScriptExecution::assignArray(uint32_t index, Operands keysAndValues)
{
    VxOwnedArray entries, array;
    if (!VxArrayCreateMutable(entries.out()))
        return false;
    // Keys and values alternate, so their number must be even. Operands 4 5 6 7 make two entries,
    // with the keys in registers 4 and 6.
    for (Operands pair = keysAndValues; !pair.empty(); pair = pair.subspan(2)) {
        if (!checkDefined(pair[0]) || !checkDefined(pair[1]))
            return false;
        const VxValueRef key = VxScriptValueOrNull(m_registers[pair[0]]);
        if (VxValueGetTypeCode(key) != VxValueTypeCode::String)
            return VxScriptThrow(VxScriptError::NotAStringValue, {{"value", key}});
        VxOwnedName name;
        if (!VxNameCreate(static_cast<VxStringRef>(key), name.out()) ||
            !VxArrayStoreValue(entries, false, name, VxScriptValueOrNull(m_registers[pair[1]])))
            return false;
    }
    return VxArrayCopy(entries, array.out()) && store(index, std::move(array));
}
