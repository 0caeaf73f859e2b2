// The builder's handlers: collecting instructions, and assembling them.

#include "foundation/name.h"
#include "script/building/builder.h"

namespace {

using Builder = VxScriptModuleBuilder;
using Opcode = VxScriptOpcode;

// Collects the code of one handler at a time as a list of instructions, and writes it to the
// module's bytecode only when the handler ends. Beginning fills a definition slot and opens the
// handler; instructions, operands and labels are then gathered in the builder. Ending turns the
// labels of the jumps into relative offsets, encodes everything in order and closes the handler.
// Calls that need an open handler test for it first and add nothing without one.
bool hasOpenHandler(Builder& builder)
{
    return builder.require(builder.handler.has_value());
}

// Call this only while a handler is open, as it reads the slot unchecked. The slot must hold a
// handler record, or std::get throws.
VxScriptHandlerRecord& recordOfOpenHandler(Builder& builder)
{
    return std::get<VxScriptHandlerRecord>(builder.module.definitions[builder.handler->slot]);
}

void emit(Builder& builder, Opcode opcode, std::vector<uint32_t> operands)
{
    // The current source position is stored with the instruction, because its address is known
    // only when the handler ends.
    if (hasOpenHandler(builder))
        builder.handler->instructions.push_back({opcode, std::move(operands), builder.source});
}

void addOperand(Builder& builder, uint32_t operand)
{
    // The order matters: the second test reads the open handler, so it may run only after the
    // first has passed.
    if (!hasOpenHandler(builder) || !builder.require(!builder.handler->instructions.empty()))
        return;
    Builder::Instruction& last = builder.handler->instructions.back();
    if (builder.require(last.operands.size() < kVxScriptMostOperands))
        last.operands.push_back(operand);
}

// Labels are numbered from 1.
std::optional<size_t>* findLabel(Builder& builder, uint32_t label)
{
    auto& labels = builder.handler->labels;
    // Label 0, which is also what a failed request for a label returns, is refused. The pointer
    // leads into the vector, so it must not be kept while new labels are added.
    return builder.require(label >= 1 && label <= labels.size()) ? &labels[label - 1] : nullptr;
}

// Where each instruction begins, and last where the code ends.
std::vector<int64_t> addressesOf(std::vector<Builder::Instruction> instructions)
{
    // One entry more than there are instructions, so that a label placed after the last one has an
    // address too.
    std::vector<int64_t> addresses{0};
    std::vector<uint8_t> code;
    for (Builder::Instruction& instruction : instructions) {
        // The last operand of a jump is still a label number here. It is zeroed in this function's
        // own copy, so that the label's size cannot affect the measured length; the final offset
        // must encode to that same length.
        if (VxScriptOpcodeIsJump(instruction.opcode))
            instruction.operands.back() = 0;
        VxScriptEncodeInstruction(instruction.opcode, instruction.operands, code);
        addresses.push_back(static_cast<int64_t>(code.size()));
    }
    return addresses;
}

// Replaces the label in each jump by the distance from the start of the jump to the start of its
// target. A jump at address 4 to a label at address 10 gets the encoding of 6; a jump back gets
// that of a negative distance.
bool resolveJumps(Builder& builder)
{
    auto& instructions = builder.handler->instructions;
    const std::vector<int64_t> addresses = addressesOf(instructions);
    for (size_t index = 0; index < instructions.size(); ++index) {
        if (!VxScriptOpcodeIsJump(instructions[index].opcode))
            continue;
        uint32_t& operand = instructions[index].operands.back();
        const std::optional<size_t>* target = findLabel(builder, operand);
        // A label that was requested but never placed has no value and fails here.
        if (!builder.require(target != nullptr && target->has_value()))
            return false;
        const uint64_t offset = VxScriptEncodeJumpOffset(addresses[**target] - addresses[index]);
        if (!builder.require(offset <= kVxScriptGreatestJumpOperand))
            return false;
        operand = static_cast<uint32_t>(offset);
    }
    return true;
}

void notePosition(VxScriptModuleRecord& module, Builder::SourceLine source)
{
    auto& positions = module.positions;
    // An entry holds until the next one, so a run of instructions from one line needs a single
    // entry. It must be added before the instruction is encoded, while the size of the bytecode is
    // still the instruction's address.
    if (positions.empty() || positions.back().file != source.file || positions.back().line != source.line)
        positions.push_back({static_cast<uint32_t>(module.bytecode.size()), source.file, source.line});
}

} // namespace

void VxScriptBuilderBeginHandler(Builder& builder, VxScriptHandlerScope scope, VxNameRef name, uint32_t type,
                                 uint32_t slot)
{
    const auto start = static_cast<uint32_t>(builder.module.bytecode.size());
    if (builder.require(!builder.handler) &&
        builder.fillSlot(slot, name, VxScriptHandlerRecord{.type = type, .startAddress = start, .scope = scope}))
        builder.handler = Builder::OpenHandler{slot};
}

uint32_t VxScriptBuilderAddParameter(Builder& builder)
{
    return hasOpenHandler(builder) ? builder.handler->parameterCount++ : 0;
}

uint32_t VxScriptBuilderAddLocal(Builder& builder, VxNameRef name, uint32_t type)
{
    if (!hasOpenHandler(builder))
        return 0;
    // Locals are numbered after the parameters: with two parameters the first local is 2. Add all
    // parameters first, as a later one would take a number already given to a local.
    VxScriptHandlerRecord& handler = recordOfOpenHandler(builder);
    handler.localTypes.push_back(type);
    handler.localNames.push_back(VxRetained(name));
    return builder.handler->parameterCount + static_cast<uint32_t>(handler.localTypes.size() - 1);
}

void VxScriptBuilderEndHandler(Builder& builder)
{
    // Jumps are resolved before a byte is written, so a failure leaves the bytecode as it was.
    if (!hasOpenHandler(builder) || !resolveJumps(builder))
        return;
    for (const auto& [opcode, operands, source] : builder.handler->instructions) {
        if (source)
            notePosition(builder.module, *source);
        VxScriptEncodeInstruction(opcode, operands, builder.module.bytecode);
    }
    // The finish address is one past the last byte. It is set before the reset, which forgets the
    // slot.
    recordOfOpenHandler(builder).finishAddress = static_cast<uint32_t>(builder.module.bytecode.size());
    builder.handler.reset();
}

uint32_t VxScriptBuilderNewLabel(Builder& builder)
{
    if (!hasOpenHandler(builder))
        return 0;
    builder.handler->labels.emplace_back();
    return static_cast<uint32_t>(builder.handler->labels.size());
}

void VxScriptBuilderPlaceLabel(Builder& builder, uint32_t label)
{
    // The label marks the instruction emitted next. Jumps read it only at the end of the handler,
    // so they may come before it.
    if (std::optional<size_t>* target = hasOpenHandler(builder) ? findLabel(builder, label) : nullptr)
        *target = builder.handler->instructions.size();
}

void VxScriptBuilderSetPosition(Builder& builder, VxNameRef file, uint32_t line)
{
    auto& files = builder.module.sourceFiles;
    // Names that differ only in case share one index, and the first spelling is kept. The size is
    // read before the file is added, so it is the new file's index.
    const auto [known, isNew] = builder.knownFiles.emplace(VxNameGetCaselessSearchKey(file), files.size());
    if (isNew)
        files.push_back(VxRetained(file));
    builder.source = {known->second, line};
}

void VxScriptBuilderEmitJump(Builder& builder, uint32_t label)
{
    emit(builder, Opcode::Jump, {label});
}

void VxScriptBuilderEmitJumpIfFalse(Builder& builder, uint32_t source, uint32_t label)
{
    // The label has to stay the last operand, where the resolving of jumps looks for it.
    emit(builder, Opcode::JumpIfFalse, {source, label});
}

void VxScriptBuilderEmitJumpIfTrue(Builder& builder, uint32_t source, uint32_t label)
{
    emit(builder, Opcode::JumpIfTrue, {source, label});
}

void VxScriptBuilderEmitAssignConstant(Builder& builder, uint32_t destination, uint32_t value)
{
    emit(builder, Opcode::AssignConstant, {destination, value});
}

void VxScriptBuilderEmitAssign(Builder& builder, uint32_t destination, uint32_t source)
{
    emit(builder, Opcode::Assign, {destination, source});
}

void VxScriptBuilderEmitReturn(Builder& builder, uint32_t source)
{
    emit(builder, Opcode::Return, {source});
}

void VxScriptBuilderEmitReturnNothing(Builder& builder)
{
    // Told apart from a return with a value only by having no operand.
    emit(builder, Opcode::Return, {});
}

void VxScriptBuilderEmitFetch(Builder& builder, uint32_t destination, uint32_t definition)
{
    emit(builder, Opcode::Fetch, {destination, definition});
}

void VxScriptBuilderEmitStore(Builder& builder, uint32_t source, uint32_t definition)
{
    emit(builder, Opcode::Store, {source, definition});
}

void VxScriptBuilderBeginInvoke(Builder& builder, uint32_t definition, uint32_t result)
{
    emit(builder, Opcode::Invoke, {definition, result});
}

void VxScriptBuilderBeginIndirectInvoke(Builder& builder, uint32_t handler, uint32_t result)
{
    emit(builder, Opcode::InvokeIndirect, {handler, result});
}

void VxScriptBuilderContinueInvoke(Builder& builder, uint32_t argument)
{
    // Extends the latest instruction, whichever it is, so nothing else may be emitted between
    // beginning an invocation and its last argument.
    addOperand(builder, argument);
}

void VxScriptBuilderBeginAssignList(Builder& builder, uint32_t destination)
{
    emit(builder, Opcode::AssignList, {destination});
}

void VxScriptBuilderContinueAssignList(Builder& builder, uint32_t element)
{
    addOperand(builder, element);
}

void VxScriptBuilderBeginAssignArray(Builder& builder, uint32_t destination)
{
    emit(builder, Opcode::AssignArray, {destination});
}

void VxScriptBuilderContinueAssignArray(Builder& builder, uint32_t keyOrValue)
{
    addOperand(builder, keyOrValue);
}
