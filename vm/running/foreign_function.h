// Foreign handlers: finding their C functions, and calling them.

#pragma once

#include "foundation/foreign.h"
#include "vm/loaded_module.h"

// A bound C function, and the plan for calling it. Offsets lead into the scratch block of one call.
struct VxScriptForeignFunction {
    // How a parameter or the result crosses to C.
    struct Passage {
        enum class Form : uint8_t { Reference, Datum, FunctionPointer };
        Form form;
        VxScriptParameterMode mode;
        const VxScriptType* type;
        const VxForeignTypeDescriptor* descriptor; // Of a datum.
        size_t offset;
    };

    void (*address)();
    void* callInterface;
    std::vector<Passage> parameters;
    Passage result;
    size_t scratchSize;
};

// Unless `mustExist`, a library or function that cannot be found is no error.
[[nodiscard]] bool VxScriptBindForeignHandler(VxScriptDefinition& handler, bool mustExist, bool& isBound);

[[nodiscard]] inline bool VxScriptEnsureForeignHandlerIsBound(VxScriptDefinition& handler)
{
    bool isBound;
    return handler.function != nullptr || VxScriptBindForeignHandler(handler, true, isBound);
}

// The handler must be bound, and the arguments must fit it. They are owned as for any call of an instance, but here
// nothing may go in and come out as null.
[[nodiscard]] bool VxScriptCallForeignHandler(VxScriptModule& caller, const VxScriptDefinition& handler,
                                              std::span<VxValueRef> arguments, VxOwnedValue& result);
