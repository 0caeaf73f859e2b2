// The builder's handlers: collecting instructions, and assembling them.

#include "foundation/name.h"
#include "vm/building/builder.h"

namespace {

using Builder = VxScriptModuleBuilder;
using Opcode = VxScriptOpcode;

// The handler being built. Outside one there is none, and the builder becomes invalid.
Builder::OpenHandler* openHandler(Builder& builder)
{
    Builder::OpenHandler* const open = builder.handler ? &*builder.handler : nullptr;
    // In a builder that is already invalid this gives null even while a handler is open, so after
    // the first error the calls that follow do nothing.
    return builder.require(open != nullptr) ? open : nullptr;
}

// The slot was filled with a handler record when the handler was begun and cannot be filled again,
// so the std::get finds the right kind.
VxScriptHandlerRecord& recordOf(Builder& builder, const Builder::OpenHandler& handler)
{
    return std::get<VxScriptHandlerRecord>(builder.module.definitions[handler.slot]);
}

// Instructions are only collected here, not encoded, because a jump may lead to a label whose
// place is not known yet. Each takes along the source position in force at this moment.
void emit(Builder& builder, Opcode opcode, std::vector<uint32_t> operands)
{
    if (Builder::OpenHandler* const handler = openHandler(builder))
        handler->instructions.push_back({opcode, std::move(operands), builder.source});
}

// Extends whichever instruction was emitted last, without looking at its opcode. The calls that
// continue an invoke, a list or an array must therefore follow their beginning directly; an
// instruction emitted in between would receive the operands instead.
void addOperand(Builder& builder, uint32_t operand)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    if (handler == nullptr || !builder.require(!handler->instructions.empty()))
        return;
    Builder::Instruction& last = handler->instructions.back();
    if (builder.require(last.operands.size() < kVxScriptMostOperands))
        last.operands.push_back(operand);
}

// Labels are numbered from 1.
std::optional<size_t>* findLabel(Builder& builder, Builder::OpenHandler& handler, uint32_t label)
{
    auto& labels = handler.labels;
    // Label 1 is labels[0]. Label 0, which VxScriptBuilderNewLabel returns when it fails, is
    // refused here.
    return builder.require(label >= 1 && label <= labels.size()) ? &labels[label - 1] : nullptr;
}

// Where each instruction begins, and last where the code ends.
std::vector<int64_t> addressesOf(std::vector<Builder::Instruction> instructions)
{
    // The result has one entry more than there are instructions. Instructions of 3 and 5 bytes
    // give 0, 3 and 8, so a label placed after the last instruction has an address too.
    std::vector<int64_t> addresses{0};
    std::vector<uint8_t> code;
    for (Builder::Instruction& instruction : instructions) {
        // A jump still holds its label number here, so it is measured with 0 instead. The
        // addresses are right only if a jump takes as many bytes with its final offset as with 0.
        // The instructions were passed by value, so the labels survive in the handler.
        if (VxScriptOpcodeIsJump(instruction.opcode))
            instruction.operands.back() = 0;
        VxScriptEncodeInstruction(instruction.opcode, instruction.operands, code);
        addresses.push_back(static_cast<int64_t>(code.size()));
    }
    return addresses;
}

// Replaces the label in each jump's last operand by an encoded offset, in place. It must run only
// once for a handler, since afterwards the operands no longer name labels.
bool resolveJumps(Builder& builder, Builder::OpenHandler& handler)
{
    auto& instructions = handler.instructions;
    const std::vector<int64_t> addresses = addressesOf(instructions);
    for (size_t index = 0; index < instructions.size(); ++index) {
        if (!VxScriptOpcodeIsJump(instructions[index].opcode))
            continue;
        uint32_t& operand = instructions[index].operands.back();
        const std::optional<size_t>* const label = findLabel(builder, handler, operand);
        const std::optional<size_t> target = label != nullptr ? *label : std::nullopt;
        if (!target)
            return builder.require(false); // A label that was never placed.
        // The distance is counted from the start of the jump itself, not from its end: a jump at
        // address 8 to address 20 has the distance 12, and one back to address 2 has -6.
        const uint64_t offset = VxScriptEncodeJumpOffset(addresses[*target] - addresses[index]);
        // Checked while the offset still has 64 bits, before the cast below could cut it short.
        if (!builder.require(offset <= kVxScriptGreatestJumpOperand))
            return false;
        operand = static_cast<uint32_t>(offset);
    }
    return true;
}

// An entry holds until the next one, so it is added only when the file or line changes: three
// instructions from one line give one entry. Call it before encoding the instruction, while the
// size of the bytecode is still that instruction's address.
void notePosition(VxScriptModuleRecord& module, Builder::SourceLine source)
{
    auto& positions = module.positions;
    if (positions.empty() || positions.back().file != source.file || positions.back().line != source.line)
        positions.push_back({static_cast<uint32_t>(module.bytecode.size()), source.file, source.line});
}

} // namespace

void VxScriptBuilderBeginHandler(Builder& builder, VxScriptHandlerScope scope, VxNameRef name, uint32_t type,
                                 uint32_t slot)
{
    // This stays correct while the handler is open, because code reaches module.bytecode only when
    // a handler ends and no second one can be begun in the meantime.
    const auto start = static_cast<uint32_t>(builder.module.bytecode.size());
    // Checked first, so that a handler begun inside another does not use up its slot.
    if (builder.require(!builder.handler) &&
        builder.fillSlot(slot, name, VxScriptHandlerRecord{.type = type, .startAddress = start, .scope = scope}))
        builder.handler = Builder::OpenHandler{slot};
}

uint32_t VxScriptBuilderAddParameter(Builder& builder)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    // Parameters take the registers from 0 upwards.
    return handler != nullptr ? handler->parameterCount++ : 0;
}

uint32_t VxScriptBuilderAddLocal(Builder& builder, VxNameRef name, uint32_t type)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    if (handler == nullptr)
        return 0;
    VxScriptHandlerRecord& record = recordOf(builder, *handler);
    record.localTypes.push_back(type);
    record.localNames.push_back(VxRetained(name));
    // Locals are numbered after the parameters: with two parameters the first local is 2 and the
    // next 3. All parameters must be added before the first local, or numbers clash: after one
    // parameter and one local, which are 0 and 1, another parameter would also get 1.
    return handler->parameterCount + static_cast<uint32_t>(record.localTypes.size() - 1);
}

// Jumps are resolved before the first byte is written, so a handler with a bad jump adds nothing
// to the bytecode. It then stays open, in a builder that is invalid.
void VxScriptBuilderEndHandler(Builder& builder)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    if (handler == nullptr || !resolveJumps(builder, *handler))
        return;
    for (const auto& [opcode, operands, source] : handler->instructions) {
        if (source)
            notePosition(builder.module, *source);
        VxScriptEncodeInstruction(opcode, operands, builder.module.bytecode);
    }
    // One past the handler's last byte, and so the start address of the handler begun next.
    recordOf(builder, *handler).finishAddress = static_cast<uint32_t>(builder.module.bytecode.size());
    builder.handler.reset();
}

// The label may be used in jumps at once and placed later, which is how jumps forward are made.
// Labels belong to the open handler, and their numbers start again in the next one.
uint32_t VxScriptBuilderNewLabel(Builder& builder)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    if (handler == nullptr)
        return 0;
    handler->labels.emplace_back();
    return static_cast<uint32_t>(handler->labels.size());
}

void VxScriptBuilderPlaceLabel(Builder& builder, uint32_t label)
{
    Builder::OpenHandler* const handler = openHandler(builder);
    // Marks the instruction that will be emitted next, by index: after four instructions the
    // target is 4, the fifth one. If none follows, it means the end of the code.
    if (std::optional<size_t>* const target = handler != nullptr ? findLabel(builder, *handler, label) : nullptr)
        *target = handler->instructions.size();
}

// The position holds for all instructions emitted from here on, in later handlers too, until it is
// set again. Files are told apart without regard to case.
void VxScriptBuilderSetPosition(Builder& builder, VxNameRef file, uint32_t line)
{
    auto& files = builder.module.sourceFiles;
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
    // The label has to be the last operand, because resolveJumps rewrites only that one.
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
    // The lack of an operand is what tells this from returning a value.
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
    // The definition and the result come first and count towards kVxScriptMostOperands, so two
    // fewer arguments fit than that limit.
    emit(builder, Opcode::Invoke, {definition, result});
}

void VxScriptBuilderBeginIndirectInvoke(Builder& builder, uint32_t handler, uint32_t result)
{
    emit(builder, Opcode::InvokeIndirect, {handler, result});
}

void VxScriptBuilderContinueInvoke(Builder& builder, uint32_t argument)
{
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
