#include "vm/instance.h"

#include "vm/errors.h"
#include "vm/running/foreign_function.h"
#include "vm/running/handler_value.h"
#include "vm/running/interpreter.h"

namespace {

bool checkArguments(const VxScriptDefinition& handler, std::span<const VxValueRef> arguments)
{
    const auto& parameters = handler.type->parameters;
    if (arguments.size() != parameters.size())
        return VxScriptThrowInHandler(VxScriptError::WrongNumberOfArguments, handler);
    for (size_t index = 0; index < parameters.size(); ++index) {
        const auto& [mode, type, name] = parameters[index];
        if (mode == VxScriptParameterMode::Out)
            continue;
        if (arguments[index] == nullptr)
            return VxScriptThrowInHandler(VxScriptError::InParameterNotDefined, handler, {"parameter", name});
        if (!type->accepts(arguments[index]))
            return VxScriptThrowArgumentTypeError(handler, index, arguments[index]);
    }
    return true;
}

bool callForeign(VxScriptInstance& instance, VxScriptDefinition& handler, std::span<VxValueRef> arguments,
                 VxOwnedValue& result)
{
    const VxScriptInstanceRef keepAlive = instance.shared_from_this();
    if (!VxScriptEnsureForeignHandlerIsBound(handler) ||
        !VxScriptCallForeignHandler(*instance.module, handler, arguments, result))
        return false;
    for (VxValueRef& argument : arguments) {
        if (argument == nullptr)
            argument = VxValueRetain(kVxNull);
    }
    result = VxRetained(VxScriptValueOrNull(result));
    return true;
}

bool throwForProperty(VxScriptError error, const VxScriptInstance& instance, VxNameRef name)
{
    return VxScriptThrow(error, {{"module", instance.module->record.name.get()}, {"property", name}});
}

} // namespace

VxScriptInstance::VxScriptInstance(VxScriptModule& itsModule)
    : module(itsModule.shared_from_this()), variables(itsModule.variableCount)
{
    if (!VxScriptIsModuleAWidget(*module))
        module->sharedInstance = this;
}

VxScriptInstance::~VxScriptInstance()
{
    if (module->sharedInstance == this)
        module->sharedInstance = nullptr;
    for (const auto& [definition, value] : handlerValues) {
        if (value != nullptr)
            VxScriptTargetOfHandlerValue(value)->instance = nullptr;
    }
}

bool VxScriptCreateInstanceOfModule(VxScriptModule& module, VxScriptInstanceRef& instance)
{
    if (module.state != VxScriptModule::State::Usable)
        return false;
    instance = module.sharedInstance != nullptr ? module.sharedInstance->shared_from_this()
                                                : std::make_shared<VxScriptInstance>(module);
    return true;
}

bool VxScriptCallHandlerDefinition(VxScriptInstance& instance, VxScriptDefinition& handler,
                                   std::span<VxValueRef> arguments, VxOwnedValue& result)
{
    if (handler.code.scope == VxScriptHandlerScope::Context)
        return VxScriptThrowInHandler(VxScriptError::CannotCallContextHandler, handler);
    if (!checkArguments(handler, arguments))
        return false;
    return handler.kind == VxScriptDefinitionKind::Handler ? VxScriptExecute(instance, handler, arguments, result)
                                                           : callForeign(instance, handler, arguments, result);
}

bool VxScriptCallHandlerOfInstance(VxScriptInstance& instance, VxNameRef name, std::span<VxValueRef> arguments,
                                   VxOwnedValue& result)
{
    if (VxScriptDefinition* handler = VxScriptLookupHandlerDefinitionInModule(*instance.module, name))
        return VxScriptCallHandlerDefinition(instance, *handler, arguments, result);
    return VxScriptThrow(VxScriptError::HandlerNotFound,
                         {{"module", instance.module->record.name.get()}, {"handler", name}});
}

bool VxScriptCallHandlerOfInstanceIfFound(VxScriptInstance& instance, VxNameRef name, std::span<VxValueRef> arguments,
                                          VxOwnedValue& result)
{
    if (VxScriptDefinition* handler = VxScriptLookupHandlerDefinitionInModule(*instance.module, name))
        return VxScriptCallHandlerDefinition(instance, *handler, arguments, result);
    result = VxRetained(kVxNull);
    return true;
}

bool VxScriptGetPropertyOfInstance(VxScriptInstance& instance, VxNameRef name, VxOwnedValue& value)
{
    const VxScriptDefinition* property = VxScriptLookupPropertyDefinitionInModule(*instance.module, name);
    if (property == nullptr || property->getter == nullptr)
        return throwForProperty(VxScriptError::PropertyNotFound, instance, name);
    if (property->getter->isHandler())
        return VxScriptExecute(instance, *property->getter, {}, value);
    value = VxRetained(VxScriptValueOrNull(instance.variables[property->getter->slot]));
    return true;
}

bool VxScriptSetPropertyOfInstance(VxScriptInstance& instance, VxNameRef name, VxValueRef value)
{
    const VxScriptDefinition* property = VxScriptLookupPropertyDefinitionInModule(*instance.module, name);
    if (property == nullptr)
        return throwForProperty(VxScriptError::PropertyNotFound, instance, name);
    const VxScriptDefinition* setter = property->setter;
    if (setter == nullptr)
        return throwForProperty(VxScriptError::CannotSetReadOnlyProperty, instance, name);

    const VxScriptType& type = setter->isHandler() ? *setter->type->parameters[0].type : *setter->type;
    if (!type.accepts(value))
        return VxScriptThrowTypeError(VxScriptError::PropertyValueType, *instance.module, nullptr, {"property", name},
                                      type, value);
    if (setter->isHandler()) {
        VxOwnedValue ignored;
        return VxScriptExecute(instance, *setter, {&value, 1}, ignored);
    }
    instance.variables[setter->slot] = VxRetained(value);
    return true;
}
