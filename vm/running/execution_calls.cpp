// The instructions that call and return.

#include "foundation/handler.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "vm/errors.h"
#include "vm/running/execution.h"
#include "vm/running/foreign_function.h"
#include "vm/running/handler_value.h"

namespace {

using Mode = VxScriptParameterMode;

// Larger than any sum of real distances, so the first member that fits at all beats it.
constexpr uint32_t kNoMatch = UINT32_MAX;

// 0 for a value of the very type, 1 for one that merely conforms.
uint32_t distance(VxValueRef value, const VxScriptType& type)
{
    if (!type.accepts(value))
        return kNoMatch;
    // Nothing counts as an exact match wherever the type accepts it.
    if (VxScriptIsNothing(value) || VxValueGetTypeInfo(value) == type.valueType())
        return 0;
    VxResolvedTypeInfo resolved;
    // Two different type infos that resolve to the same type are still an exact match. If
    // resolving fails, the value merely conforms.
    return VxTypeInfoResolve(VxValueGetTypeInfo(value), resolved) && resolved.type == type.resolved.type ? 0 : 1;
}

// Adds up the distances of the arguments: two exact ones and one that merely conforms give 0 + 0 +
// 1 = 1. A single misfit, or a different number of arguments, rules the signature out.
uint32_t distance(const VxOwnedValue* registers, std::span<const uint32_t> arguments, const VxScriptType& signature)
{
    if (signature.parameters.size() != arguments.size())
        return kNoMatch;
    uint32_t sum = 0;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const VxScriptType::Parameter& parameter = signature.parameters[index];
        // What an out parameter's register holds before the call is not passed on, so it has no
        // say in the choice.
        const uint32_t own = parameter.mode == Mode::Out ? 0 : distance(registers[arguments[index]], *parameter.type);
        if (own == kNoMatch)
            return kNoMatch;
        sum += own;
    }
    return sum;
}

VxOwnedString joinNames(const auto& things, auto nameOf)
{
    std::u16string text;
    for (const auto& thing : things)
        text += u"," + VxStringConvertToUnicode(VxNameGetString(nameOf(thing)));
    // Every name brought a comma along, so the first is dropped: ",a,b" becomes "a,b". With no
    // names the text is empty, and erasing from it does nothing.
    return VxStringFromUTF16(text.erase(0, 1));
}

} // namespace

bool VxScriptExecution::invoke(VxScriptDefinition& definition, uint32_t result, Operands arguments)
{
    VxScriptDefinition* handler = definition.isHandler() ? &definition : chooseFromGroup(definition, arguments);
    // The owner is looked up for the chosen handler and not for the group, since the two may
    // belong to different modules. When there is no handler, chooseFromGroup has already thrown.
    return handler != nullptr && invokeDefinition(ownerOf(*handler), *handler, result, arguments);
}

// Of equally good members the first wins.
VxScriptDefinition* VxScriptExecution::chooseFromGroup(const VxScriptDefinition& group, Operands arguments)
{
    VxScriptDefinition* best = nullptr;
    uint32_t least = kNoMatch;
    for (VxScriptDefinition* member : group.members) {
        const uint32_t own = distance(m_registers, arguments, *member->type);
        // Nothing can be better than 0, so the remaining members need not be measured.
        if (own == 0)
            return member;
        // Strictly less, which keeps the earlier of two equals: sums of 2, 1 and 1 choose the
        // second member.
        if (own < least) {
            best = member;
            least = own;
        }
    }
    if (best == nullptr) {
        const VxOwnedString types = joinNames(arguments, [&](uint32_t argument) {
            return VxScriptNameOfType(VxValueGetTypeInfo(VxScriptValueOrNull(m_registers[argument])));
        });
        const VxOwnedString handlers = joinNames(group.members, [](auto* member) { return member->name; });
        VxScriptThrow(VxScriptError::NoMatchingHandler, {{"types", types.get()}, {"handlers", handlers.get()}});
    }
    return best;
}

bool VxScriptExecution::invokeIndirect(uint32_t index, uint32_t result, Operands arguments)
{
    if (!checkDefined(index))
        return false;
    const VxValueRef value = VxScriptValueOrNull(m_registers[index]);
    if (VxValueGetTypeCode(value) != VxValueTypeCode::Handler)
        return VxScriptThrow(VxScriptError::NotAHandlerValue, {{"value", value}});
    // Held for the whole call, because the register may be emptied if it is also an in-out
    // argument, or overwritten if it also takes the result.
    const VxOwnedHandler handler = VxRetained(static_cast<VxHandlerRef>(value));

    const VxScriptHandlerTarget* target = VxScriptTargetOfHandlerValue(handler);
    // A value without a script target can only be called through the general interface of handler
    // values.
    if (target == nullptr)
        return callHandlerValue(handler, result, arguments);
    if (target->instance == nullptr)
        return VxScriptThrowInstanceIsGone(*target);

    VxScriptInstanceRef instance = target->instance->shared_from_this();
    if (!invokeDefinition(*instance, *target->handler, result, arguments))
        return false;
    // By now the last frame is that of the callee, which keeps its instance until it returns. A
    // foreign handler has already finished and left no frame, so the local reference was enough.
    if (target->handler->kind == VxScriptDefinitionKind::Handler)
        frame().keepAlive = std::move(instance);
    return true;
}

// The result register is not handed to enterHandler: returnToCaller finds it again in the operands
// of the invoke, at which the caller's frame keeps standing.
bool VxScriptExecution::invokeDefinition(VxScriptInstance& instance, VxScriptDefinition& handler, uint32_t result,
                                         Operands arguments)
{
    if (handler.kind == VxScriptDefinitionKind::Handler)
        return checkArguments(handler, arguments) && enterHandler(instance, handler, arguments);
    return VxScriptEnsureForeignHandlerIsBound(handler) && checkArguments(handler, arguments) &&
           callForeign(handler, result, arguments);
}

// Must run before the callee's frame is pushed, as the arguments are numbers of the caller's
// registers.
bool VxScriptExecution::checkArguments(const VxScriptDefinition& handler, Operands arguments)
{
    const auto& parameters = handler.type->parameters;
    if (arguments.size() != parameters.size())
        return VxScriptThrowInHandler(VxScriptError::WrongNumberOfArguments, handler);
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (parameters[index].mode == Mode::Out)
            continue;
        if (!checkDefined(arguments[index]))
            return false;
        if (!parameters[index].type->accepts(m_registers[arguments[index]]))
            return VxScriptThrowArgumentTypeError(handler, index, m_registers[arguments[index]]);
    }
    return true;
}

bool VxScriptExecution::enterHandler(VxScriptInstance& instance, const VxScriptDefinition& handler, Operands arguments)
{
    // Kept as a position and not as a pointer, because pushFrame may move the registers. If the
    // caller starts at 10, its argument register 3 is found at 13 afterwards.
    const size_t firstOfCaller = frame().firstRegister;
    // Read before the push, after which frame() is the callee. If one register is passed twice,
    // moving it out for one parameter would leave the other with nothing.
    const bool mayMove = !frame().instruction->repeatsArgument;
    if (!pushFrame(instance, handler))
        return false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        VxOwnedValue& argument = m_allRegisters[firstOfCaller + arguments[index]];
        const Mode mode = handler.type->parameters[index].mode;
        if (mode == Mode::InOut && mayMove)
            m_registers[index] = std::move(argument);
        else if (mode != Mode::Out)
            m_registers[index] = argument;
    }
    return true;
}

// Each slot of m_arguments follows the mode: an in argument is borrowed from its register, an
// in-out argument is owned by the slot, and an out argument starts as null.
bool VxScriptExecution::callForeign(const VxScriptDefinition& handler, uint32_t result, Operands arguments)
{
    const auto& parameters = handler.type->parameters;
    const bool mayMove = !frame().instruction->repeatsArgument;
    // Only ever grows here; the call is given just the slots that it needs.
    if (m_arguments.size() < arguments.size())
        m_arguments.resize(arguments.size());
    for (size_t index = 0; index < arguments.size(); ++index) {
        VxOwnedValue& argument = m_registers[arguments[index]];
        switch (parameters[index].mode) {
        case Mode::In: m_arguments[index] = argument; break;
        // When the register must keep its value, the slot gets a second reference of its own, from
        // a copy.
        case Mode::InOut: m_arguments[index] = mayMove ? argument.take() : VxOwnedValue(argument).take(); break;
        default: m_arguments[index] = nullptr; break;
        }
    }

    VxOwnedValue value;
    bool succeeded =
        VxScriptCallForeignHandler(*frame().handler->module, handler, {m_arguments.data(), arguments.size()}, value);
    // Runs to the end even after a failure, since whatever the slots of in-out and out parameters
    // own has to be adopted to be released.
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (parameters[index].mode != Mode::In) {
            VxOwnedValue changed = VxAdopted(m_arguments[index]);
            succeeded = succeeded && store(arguments[index], std::move(changed));
        }
    }
    if (!succeeded)
        return false;
    // Not left to store, which would report a misfit of a variable instead of a wrong return
    // value.
    if (m_types[result] != nullptr && !m_types[result]->accepts(value))
        return VxScriptThrowTypeError(VxScriptError::ReturnValueType, *handler.module, &handler, {"", nullptr},
                                      *m_types[result], value);
    m_registers[result] = std::move(value);
    ++frame().instruction;
    return true;
}

bool VxScriptExecution::callHandlerValue(VxHandlerRef handler, uint32_t result, Operands arguments)
{
    const auto count = static_cast<uint32_t>(arguments.size());
    // Arguments beyond the declared parameters count as in, so they must be defined and are never
    // written back.
    const auto modeOf = [&](uint32_t index) {
        return index < VxHandlerTypeInfoGetParameterCount(handler->type)
                   ? VxHandlerTypeInfoGetParameterMode(handler->type, index)
                   : VxHandlerParameterMode::In;
    };
    // Finished before anything is retained, so that returning early leaves nothing to release.
    for (uint32_t index = 0; index < count; ++index) {
        if (modeOf(index) != VxHandlerParameterMode::Out && !checkDefined(arguments[index]))
            return false;
    }

    m_arguments.clear();
    for (const uint32_t argument : arguments)
        m_arguments.push_back(VxValueRetain(VxScriptValueOrNull(m_registers[argument])));
    VxOwnedValue value;
    bool succeeded = VxHandlerInvoke(handler, m_arguments.data(), count, value.out());
    // Each argument was retained above, whatever its mode, so each is adopted here, also when the
    // call or an earlier store has failed.
    for (uint32_t index = 0; index < count; ++index) {
        VxOwnedValue argument = VxAdopted(m_arguments[index]);
        if (succeeded && modeOf(index) != VxHandlerParameterMode::In)
            succeeded = store(arguments[index], std::move(argument));
    }
    if (!succeeded || !store(result, std::move(value)))
        return false;
    ++frame().instruction;
    return true;
}

bool VxScriptExecution::checkReturn(Operands returned)
{
    if (!returned.empty() && !checkDefined(returned[0]))
        return false;
    const VxScriptDefinition& handler = *frame().handler;
    // A return without an operand counts as null, which the return type must accept.
    const VxValueRef value = returned.empty() ? nullptr : m_registers[returned[0]].get();
    if (!handler.type->returnType->accepts(value))
        return VxScriptThrowTypeError(VxScriptError::ReturnValueType, *handler.module, &handler, {"", nullptr},
                                      *handler.type->returnType, value);

    const auto& parameters = handler.type->parameters;
    for (size_t index = 0; index < parameters.size(); ++index) {
        const auto& [mode, type, name] = parameters[index];
        // Parameters are the first registers of the frame, so the index of a parameter is also
        // that of its register.
        if (mode == Mode::Out && VxScriptIsNothing(m_registers[index]) && !type->acceptsNothing())
            return VxScriptThrowInHandler(VxScriptError::OutParameterNotDefined, handler, {"parameter", name});
    }
    return true;
}

bool VxScriptExecution::returnToCaller(Operands returned)
{
    // Copied before the parameters are moved out, as the returned register may itself be one of
    // them.
    VxOwnedValue value = returned.empty() ? nullptr : m_registers[returned[0]];
    // Stays valid after the frame is popped, because the registers are not cut back until the end.
    VxOwnedValue* const finished = m_registers;
    const Frame callee = std::move(frame());
    m_frames.pop_back();
    focusOnLastFrame();

    // These are now the operands of the caller's invoke. With 7 3 5 6, the result goes to register
    // 3, the first parameter to 5 and the second to 6.
    const Operands call = operands();
    const auto& parameters = callee.handler->type->parameters;
    for (size_t index = 0; index < parameters.size(); ++index) {
        if (parameters[index].mode != Mode::In && !store(call[2 + index], std::move(finished[index])))
            return false;
    }
    // Stored last, so the result wins if its register is also an in-out or out argument.
    if (!store(call[1], std::move(value)))
        return false;
    // Releases what the callee left behind. Shrinking a vector does not move it, so m_registers
    // still points at the caller's registers.
    m_allRegisters.resize(callee.firstRegister);
    ++frame().instruction;
    return true;
}
