#include "vm/errors.h"

#include "foundation/string.h"
#include "vm/loaded_module.h"

namespace {

struct ErrorTypeRow {
    const char* name;
    const char* message;
};

// In the order of VxScriptError.
constexpr ErrorTypeRow kErrorTypes[] = {
    {"norvane.lang.InParameterNotDefinedError",
     "In parameters must be defined before calling - parameter %{parameter} of %{module}.%{handler}"},
    {"norvane.lang.OutParameterNotDefinedError",
     "Out parameters must be defined before returning - parameter %{parameter} of %{module}.%{handler}"},
    {"norvane.lang.VariableUsedBeforeDefinedError",
     "Variables must be defined before being used - variable %{variable} in %{module}.%{handler}"},
    {"norvane.lang.ReturnValueTypeError",
     "Value is not of correct type for return - expected type %{type} when returning from %{module}.%{handler}"},
    {"norvane.lang.VariableValueTypeError",
     "Value is not of correct type for assignment to variable - expected type %{type} for assigning to variable "
     "%{variable} in %{module}.%{handler}"},
    {"norvane.lang.ArgumentValueTypeError",
     "Value is not of correct type for passing as argument - expected type %{type} for passing to parameter "
     "%{parameter} of %{module}.%{handler}"},
    {"norvane.lang.NotABooleanValueError", "Value is not a boolean"},
    {"norvane.lang.NotAStringValueError", "Value is not a string"},
    {"norvane.lang.WrongNumberOfArgumentsError", "Wrong number of arguments passed to handler %{module}.%{handler}"},
    {"norvane.lang.ForeignHandlerBindingError", "Unable to bind foreign handler %{module}.%{handler}"},
    {"norvane.lang.PolymorphicHandlerBindingError", "Unable to bind appropriate handler"},
    {"norvane.lang.NoMatchingHandlerError",
     "No matching handler for arguments with types (%{types}) - possible handlers (%{handlers})"},
    {"norvane.lang.CannotSetReadOnlyPropertyError", "Cannot set read-only property %{module}.%{property}"},
    {"norvane.lang.PropertyValueTypeError",
     "Value is not of correct type for setting property - expected type %{type} for setting property "
     "%{module}.%{property}"},
    {"norvane.lang.NotAHandlerValueError", "Value is not a handler"},
    {"norvane.lang.CannotCallContextHandlerError", "Cannot call context handler"},
    {"norvane.lang.HandlerNotFoundError", "No handler %{handler} in module %{module}"},
    {"norvane.lang.PropertyNotFoundError", "No property %{property} in module %{module}"},
};

VxTypeInfoRef errorTypes[std::size(kErrorTypes)];

} // namespace

bool VxScriptCreateErrorTypes()
{
    for (size_t index = 0; index < std::size(kErrorTypes); ++index) {
        const auto [name, message] = kErrorTypes[index];
        if (errorTypes[index] == nullptr && !VxNamedErrorTypeInfoCreate(VxNameInternLiteral(name), VxNAME("runtime"),
                                                                        VxStringFromNative(message), errorTypes[index]))
            return false;
    }
    return true;
}

VxTypeInfoRef VxScriptGetErrorType(VxScriptError error)
{
    return errorTypes[static_cast<size_t>(error)];
}

bool VxScriptThrow(VxScriptError error, VxErrorDetails details)
{
    return VxErrorCreateAndThrow(VxScriptGetErrorType(error), details);
}

bool VxScriptThrowInHandler(VxScriptError error, const VxScriptDefinition& handler, VxErrorDetail detail)
{
    return VxScriptThrow(error, {{"module", handler.module->record.name.get()}, {"handler", handler.name}, detail});
}

bool VxScriptThrowTypeError(VxScriptError error, const VxScriptModule& module, const VxScriptDefinition* handler,
                            VxErrorDetail subject, const VxScriptType& expected, VxValueRef value)
{
    return VxScriptThrow(error, {{"module", module.record.name.get()},
                                 {"handler", handler != nullptr ? handler->name : nullptr},
                                 subject,
                                 {"type", VxScriptNameOfType(expected.info)},
                                 {"value", VxScriptValueOrNull(value)}});
}

bool VxScriptThrowArgumentTypeError(const VxScriptDefinition& handler, size_t parameter, VxValueRef value)
{
    const VxScriptType::Parameter& declared = handler.type->parameters[parameter];
    return VxScriptThrowTypeError(VxScriptError::ArgumentValueType, *handler.module, &handler,
                                  {"parameter", declared.name}, *declared.type, value);
}

bool VxScriptThrowMalformedModule(const VxScriptModule& module)
{
    return VxErrorThrowGenericWithMessage(VxSTR("%{name} is not valid - malformed bytecode"),
                                          {{"name", module.record.name.get()}});
}
