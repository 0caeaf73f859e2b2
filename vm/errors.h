// The errors that running a module can raise. Like every throwing function, these return false.

#pragma once

#include "foundation/error.h"
#include "vm/module.h"

struct VxScriptType;

enum class VxScriptError : uint8_t {
    InParameterNotDefined,
    OutParameterNotDefined,
    VariableUsedBeforeDefined,
    ReturnValueType,
    VariableValueType,
    ArgumentValueType,
    NotABooleanValue,
    NotAStringValue,
    WrongNumberOfArguments,
    ForeignHandlerBinding,
    PolymorphicHandlerBinding,
    NoMatchingHandler,
    CannotSetReadOnlyProperty,
    PropertyValueType,
    NotAHandlerValue,
    CannotCallContextHandler,
    HandlerNotFound,
    PropertyNotFound,
};

// The types last for the rest of the run.
[[nodiscard]] bool VxScriptCreateErrorTypes();
VxTypeInfoRef VxScriptGetErrorType(VxScriptError error);

[[gnu::cold]] bool VxScriptThrow(VxScriptError error, VxErrorDetails details);

// Adds the names of the handler and its module to the one further detail, if any.
[[gnu::cold]] bool VxScriptThrowInHandler(VxScriptError error, const VxScriptDefinition& handler,
                                          VxErrorDetail detail = {"", nullptr});

// A value did not fit. The subject says what it was meant for, and the handler may be null.
[[gnu::cold]] bool VxScriptThrowTypeError(VxScriptError error, const VxScriptModule& module,
                                          const VxScriptDefinition* handler, VxErrorDetail subject,
                                          const VxScriptType& expected, VxValueRef value);

[[gnu::cold]] bool VxScriptThrowArgumentTypeError(const VxScriptDefinition& handler, size_t parameter,
                                                  VxValueRef value);
[[gnu::cold]] bool VxScriptThrowMalformedModule(const VxScriptModule& module);
